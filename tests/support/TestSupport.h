#pragma once
// What window tests share: controls found by object name as a user finds
// them on the screen, and message boxes recorded instead of shown.

#include <QEvent>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

#include "MessageBox.h"

namespace testsupport {

// The control called `name` under `root`; a missing one ends the test run
// with its name, rather than a crash on a null pointer later.
template <typename T = QWidget>
T* Find(const QObject* root, const QString& name) {
  T* w = root->findChild<T*>(name);
  if (!w) qFatal("no control %s", qPrintable(name));
  return w;
}

// While it lives, every message box is recorded and answered instead of
// shown (a modal box would stop the test).
class BoxRecorder {
 public:
  // Each box is answered with the next of `answers` (true: Yes/OK), and
  // with Yes/OK once they are used up.
  explicit BoxRecorder(QList<bool> answers = {}) : answers_(std::move(answers)) {
    msgbox::SetHook([this](const msgbox::Request& r) {
      boxes_ << r;
      return answers_.isEmpty() ? true : answers_.takeFirst();
    });
  }
  ~BoxRecorder() { msgbox::SetHook({}); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const QList<msgbox::Request>& Boxes() const { return boxes_; }
  qsizetype Count() const { return boxes_.size(); }
  void Clear() { boxes_.clear(); }
  // The answers to the next boxes, before Yes/OK again.
  void AnswerNext(QList<bool> answers) { answers_ = std::move(answers); }

 private:
  QList<msgbox::Request> boxes_;
  QList<bool> answers_;
};

// Counts the paint events of the widgets it is installed on, by object
// name: a refresh that changed nothing must paint nothing.
class PaintCounter : public QObject {
 public:
  QMap<QString, int> paints;
  void Watch(QWidget* w) { w->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched->objectName()];
    return false;
  }
};

}  // namespace testsupport
