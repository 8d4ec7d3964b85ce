#pragma once
// The dead-man rule of jogging: an axis jogs only while the user holds a jog
// button or key. A jog ends with the release of that button or key, and the
// release can be missed: the window loses the keyboard to another window or
// program, a modal box or a popup takes the mouse, the window or the button
// goes away while held. Every such event stops the jog here, so the status
// polls carry 0 from the next one on. The controller's own watchdog only
// stops a jog when the polls stop, which does not happen in these cases.
//
// A window that jogs owns one guard: it engages the guard when it starts a
// jog and lets go through it when the user releases, and hands it the
// buttons that jog while held.

#include <QObject>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

class JogDeadMan : public QObject {
  Q_OBJECT

 public:
  // `area`: the window or page whose jog this guards; the guard is its
  // child. `stop` sets the jog speeds to 0.
  JogDeadMan(QWidget* area, std::function<void()> stop);

  // A button that jogs while it is held down.
  void WatchButton(QAbstractButton* button);

  // A jog of this area has started: from now on losing the area or a held
  // button stops it.
  void Engage();
  // The user let go: the jog stops.
  void Release();
  bool Engaged() const { return engaged_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The release may have been missed: stop, and show every held button up,
  // so that the screen does not show a jog that no longer runs.
  void Trip();

  QWidget* area_;
  std::function<void()> stop_;
  std::vector<QAbstractButton*> buttons_;
  // Only the jog this area started is stopped: a click into this window
  // while another window is jogging deactivates that window after the press
  // here has started a jog, and must not stop the new jog.
  bool engaged_ = false;
};
