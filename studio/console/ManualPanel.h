#pragma once
// The console page "Sterowanie manualne": the four axes driven by hand. One
// column per axis with its live values, enable / disable / stop / zero, jog
// buttons and ramp boxes; a fifth column acting on all axes; below, the group
// "Sterowanie" that sends speed, position and homing commands to a chosen set
// of axes, and the button that opens the jog window.
//
// The page owns no state besides its controls. Commands go out through the
// connection form; the jog buttons only write the jog speeds that the jog
// window holds and every status poll carries, and the page's dead-man guard
// stops that jog when the release of a held jog button can be missed.

#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>

#include "AxisDisplay.h"
#include "Codes.h"

struct DeviceState;
class IniFile;
class JogDeadMan;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TFEditName;
class TFJog;
class LinkManager;

class ManualPanel : public QWidget {
  Q_OBJECT

 public:
  // `state` receives the ramp parameters sent; it must outlive the page.
  ManualPanel(DeviceState& state, QWidget* parent);
  ~ManualPanel() override;

  // The windows the page works with, made after the console. Until they are
  // given, the page's handlers do nothing.
  void Attach(LinkManager* link, TFJog* jog, TFEditName* nameDialog);

  // The console's top bar "STOP ": stops all four axes from any page.
  void EmergencyStop();

  // The reply to the ramp command named axes whose ramp speed exceeds their
  // maximum: their ramp speed boxes turn light red.
  void MarkRampSpeedOverLimit(std::uint8_t mask);

  // How current the values are. A value that is not live is the last one
  // the controller reported, shown greyed with the time of day it was read
  // (`readAt`, "HH:MM:SS").
  struct Currency {
    bool axesLive = true;      // state, speed, position
    bool encodersLive = true;  // encoder positions
    QString readAt;
  };
  // One refresh of the live values of the four axes (every 50 ms).
  void ShowAxes(const DeviceState& state, const std::array<QString, 4>& units, int decimalPlaces,
                const Currency& currency);
  void ShowAxes(const DeviceState& state, const std::array<QString, 4>& units, int decimalPlaces) {
    ShowAxes(state, units, decimalPlaces, Currency{});
  }
  // No values at all yet: the live boxes show "----" on grey.
  void ShowNoValues();

  // The axis captions in config.ini, section Panel, M1UserName..M4UserName.
  void LoadNames(const IniFile& ini);
  void SaveNames(IniFile& ini) const;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AxisControls {
    QLabel* name;
    QLabel* unit;
    QLabel* status;
    QLabel* speed;
    QLabel* position;
    QLabel* encoder;
    QPushButton* enable;
    QPushButton* disable;
    QPushButton* stop;
    QPushButton* zero;
    QPushButton* jogMinus;
    QPushButton* jogPlus;
    QLineEdit* rampSpeed;
    QLineEdit* rampAccDec;
    // Whether the live boxes are shown as current (not greyed): state,
    // speed and position, and the encoder, which comes in another reply.
    bool valuesLive = true;
    bool encoderLive = true;
    // A blinking state's box shows red in one half of the rhythm and its
    // plain background in the other; this says which half it is in.
    bool statusRed = false;
  };

  // A set button of the group "Sterowanie": the box it reads and what it
  // sends.
  struct SetControl {
    QPushButton* button;
    QLineEdit* box;
    devlink::Cmd code;
    float sign;
  };

  // Layout.
  void BuildAxisColumns(QWidget* parent);
  void BuildControlGroup(QWidget* parent);
  void ConnectHandlers();
  void RetranslateUi();
  void FitStateBoxes();
  void ShowCurrency(QLabel* box, bool live);

  // Handlers.
  void ManualPanel_BtnClick(devlink::Cmd code, std::uint8_t mask);
  void ManualPanel_BtnSetClick(const SetControl& set);
  void Btn_SetRampClick();
  // `direction`: +1 for the plus button, -1 for the minus button.
  void ManualPanel_JogMauseDown(int axis, int direction);
  void ManualPanel_JogMauseUp();
  void ChangeName_Click(int axis);
  void Btn_JogCtrlClick();

  std::uint8_t ChosenAxes() const;

  DeviceState& state_;
  LinkManager* link_ = nullptr;
  TFJog* jog_ = nullptr;
  TFEditName* nameDialog_ = nullptr;
  JogDeadMan* deadMan_;

  // One blink rhythm for all boxes: it advances once per refresh that shows a
  // blinking state, and every blinking box flips when it does.
  Blinker blinker_;
  bool showingNoValues_ = false;
  // Says that the values shown are an old reading, and from when.
  QLabel* Label_StaleValues;

  std::array<AxisControls, 4> axes_{};
  std::array<QLabel*, 10> rowCaptions_{};
  QLabel* allAxesCaption_;
  QPushButton* Btn_Stop_ALL;
  QPushButton* Btn_XZero_ALL;
  QScrollBar* ScrollBar_JogSpeed;
  QPushButton* Btn_SetRamp;

  QGroupBox* controlGroup_;
  QLabel* chooseCaption_;
  std::array<QPushButton*, 4> useAxis_{};
  QPushButton* Btn_Use_All;
  std::array<QLabel*, 7> commandCaptions_{};
  std::array<SetControl, 9> setButtons_{};
  QPushButton* BitBtn22;
};
