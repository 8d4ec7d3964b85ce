#pragma once
// The ways a jog's release goes missing, played on a window that holds a jog
// with a key or a button, for the tests of every window that jogs.

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace jogtest {

// The losses that need no held button.
inline const char* const kWindowLosses[] = {"another window activated", "application inactive", "window hidden",
                                            "modal box", "popup menu"};
// The losses of a held button.
inline const char* const kButtonLosses[] = {"button hidden", "button disabled", "mouse grab lost"};

// Takes the keyboard or the mouse away from a jog held in `window` (`held`:
// the jog button held down, or null for a key) without a release reaching
// it. What it opens stays open while the returned object lives.
inline std::shared_ptr<void> LoseRelease(const QString& how, QWidget& window, QAbstractButton* held) {
  if (how == "another window activated") {
    auto other = std::make_shared<QWidget>();
    other->show();
    other->activateWindow();
    return other;
  }
  if (how == "application inactive") {
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    return nullptr;
  }
  if (how == "window hidden") {
    window.hide();
    return nullptr;
  }
  if (how == "modal box") {
    auto box = std::make_shared<QDialog>();
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
  }
  if (how == "popup menu") {
    auto menu = std::make_shared<QMenu>();
    menu->addAction("x");
    menu->popup(held ? held->mapToGlobal(held->rect().center()) : window.mapToGlobal(QPoint(10, 10)));
    return menu;
  }
  if (how == "button hidden") held->hide();
  if (how == "button disabled") held->setEnabled(false);
  if (how == "mouse grab lost") {
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(held, &ungrab);
  }
  return nullptr;
}

// Holds `button` with the mouse as a user does: the pointer enters it, then
// presses.
inline void Hold(QAbstractButton* button) {
  QTest::mouseMove(button);
  QTest::mousePress(button, Qt::LeftButton);
}

// The mouse button goes up somewhere else, or the next case would start
// with it still down.
inline void LetGoElsewhere() {
  QWidget elsewhere;
  elsewhere.show();
  QTest::mouseRelease(&elsewhere, Qt::LeftButton);
}

}  // namespace jogtest
