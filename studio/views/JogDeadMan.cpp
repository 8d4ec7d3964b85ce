#include "JogDeadMan.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QWidget>

JogDeadMan::JogDeadMan(QWidget* area, std::function<void()> stop)
    : QObject(area), area_(area), stop_(std::move(stop)) {
  area_->installEventFilter(this);
  // Switching to another program deactivates the window too, but not on
  // every platform before the key release is lost.
  if (qGuiApp) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) Trip();
    });
  }
}

void JogDeadMan::WatchButton(QAbstractButton* button) {
  buttons_.push_back(button);
  button->installEventFilter(this);
}

void JogDeadMan::Engage() { engaged_ = true; }

void JogDeadMan::Release() {
  engaged_ = false;
  stop_();
}

void JogDeadMan::Trip() {
  for (QAbstractButton* b : buttons_)
    if (b->isDown()) b->setDown(false);
  if (!engaged_) return;
  Release();
}

namespace {

// The area itself: the release may go to another window or nowhere.
bool AreaLost(const QEvent* event) {
  switch (event->type()) {
    case QEvent::Hide:              // closed, minimised, another page chosen
    case QEvent::WindowDeactivate:  // another window has the keyboard
    case QEvent::WindowBlocked:     // a modal box took input
      return true;
    case QEvent::FocusOut: {
      const auto reason = static_cast<const QFocusEvent*>(event)->reason();
      return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }
    default:
      return false;
  }
}

// A held button: its release may go to a popup or never come. Moving the
// pointer off a held button releases it already.
bool ButtonLost(const QEvent* event) {
  switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::Leave:  // a popup or box opened under the pointer
    case QEvent::Hide:
    case QEvent::EnabledChange:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool JogDeadMan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_) {
    if (AreaLost(event)) Trip();
  } else if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isDown()) {
    if (ButtonLost(event)) Trip();
  }
  return QObject::eventFilter(watched, event);
}
