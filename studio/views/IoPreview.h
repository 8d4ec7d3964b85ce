#pragma once
// "Podgląd i symulacja wejść/wyjść": the controller's front drawn with a lamp
// for every input and output, the drive outputs, the status and port lamps,
// the analog inputs, encoders, speeds, positions and load, refreshed every
// 50 ms from the console's device state. The "X" buttons above the lamps make
// the controller simulate inputs or force outputs; those two commands are
// all the window sends.

#include <QColor>
#include <QWidget>
#include <array>
#include <deque>
#include <cstdint>
#include <functional>

#include "Layouts.h"
#include "PreviewLamps.h"

class LinkManager;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFPreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNarrowWidth = 830;
  static constexpr int kWideWidth = 1060;
  static constexpr int kHeight = 520;

  explicit TFPreview(QWidget* parent = nullptr);

  // What the panel shows and where it sends; start-up hands them in once
  // they exist. `fresh` tells whether the status blocks came since the link
  // was last gained. Any may be null in tests.
  struct Source {
    const devlink::IoStatus* io = nullptr;
    const devlink::AxisStatus* axes = nullptr;
    std::function<bool()> fresh;
  };
  void Attach(LinkManager* link, Source source);
  void SetDecimalPlaces(int places) { decimalPlaces_ = places; }

  // Shows the device state and settles the simulations that ended.
  void TimDisplayTimer();
  // `outputs`: an OUT button, else an IN button; `n` its number (0-based);
  // `down` its state after the click.
  void Btn_X_Click(bool outputs, int n, bool down);
  void Btn_ShowExtIOClick(bool down);

  std::uint32_t InputMask() const { return inputMask_; }
  std::uint32_t OutputMask() const { return outputMask_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFront();
  void RetranslateUi();
  void ShowNote(const QString& text);
  // The timer's tick: a hidden panel only settles its simulations; what it
  // would show is shown when it opens.
  void Tick();
  void ShowDeviceState();
  void SettleSimulations();
  void CommandFailed(std::uint8_t code);
  void CommandRefused(std::uint8_t code);
  void ReplyReceived(const std::uint8_t* payload, std::size_t n);
  // The simulation commands of one kind: what the controller confirmed, and
  // the masks sent and not yet answered, oldest first.
  struct Simulation {
    std::uint32_t confirmed = 0;
    std::deque<std::uint32_t> pending;
  };
  static bool IsSimulation(std::uint8_t code);
  Simulation& SimulationOf(std::uint8_t code);
  // The mask and the buttons of a kind go back to what the controller
  // confirmed (none of the commands sent after it are left to answer).
  void ShowConfirmed(bool outputs);

  LinkManager* link_ = nullptr;
  Source source_;
  int decimalPlaces_ = 2;
  std::uint32_t inputMask_ = 0;
  std::uint32_t outputMask_ = 0;
  Simulation inputSimulation_, outputSimulation_;

  QWidget* front_;
  std::vector<std::pair<QWidget*, std::size_t>> lamps_;  // lamp and its place in LampColours
  std::array<QPushButton*, preview::kInputLamps> inputButtons_{};
  std::array<QPushButton*, preview::kOutputLamps> outputButtons_{};
  std::array<QLabel*, 2> analog_{};
  std::array<QLabel*, devlink::kAxisCount> encoder_{}, encoderPos_{}, speed_{}, position_{};
  QProgressBar* Progress_SystemLoad;
  QPushButton* Btn_ShowExtIO;
  QLabel* Label_Stale;
  QLabel* Label_Note;
  QTimer* TimDisplay;
};
