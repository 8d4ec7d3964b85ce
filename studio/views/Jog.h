#pragma once
// "JOG ": the four axes moved by hand with on-screen buttons or the keyboard.
// The window sends nothing; it holds the jog speeds that every status poll
// carries to the controller. A speed is non-zero only while its button or key
// is held: the window's dead-man guard stops the jog whenever the release
// could be missed (the window deactivated or hidden, a modal box, a popup).

#include <QWidget>
#include <array>
#include <cstdint>

#include "Layouts.h"

class JogDeadMan;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

using devlink::JogSpeeds;  // as the status polls carry them

class TFJog : public QWidget {
  Q_OBJECT

 public:
  explicit TFJog(QWidget* parent = nullptr);
  ~TFJog() override;

  // Read by the poll cycle; the console's own jog buttons write them too.
  const JogSpeeds& Speeds() const { return speeds_; }
  void SetSpeed(int axis, std::int16_t value) { speeds_[axis] = value; }
  void ClearSpeeds() { speeds_ = {}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // `button` indexes the table of jog buttons in Jog.cpp.
  void Btn_MouseDown(int button);
  void Btn_MouseUp();
  void FormKeyDown(QKeyEvent* event);
  void FormKeyUp(QKeyEvent* event);
  void ApplyButton(int button, int divisor);
  void ScrollBarChange(int axis);
  void RetranslateUi();

  JogSpeeds speeds_{};
  JogDeadMan* deadMan_;
  QGroupBox* speedGroup_;
  std::array<QScrollBar*, 4> scrollBars_{};
  std::array<QLabel*, 4> speedLabels_{};
  QPushButton* Btn_SlowSpeed;
};
