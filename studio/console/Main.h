#pragma once
// The console window: connection panel and tool buttons on top, the four
// pages in the middle, the status line at the bottom, and the main menu.

#include <QMainWindow>
#include <functional>
#include <span>

#include "DeviceState.h"
#include "LinkManager.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TFEditName;
class TFJog;
class ManualPanel;

class TFMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFMain(QWidget* parent = nullptr);

  // The link and the windows the console works with, handed in by start-up
  // once they exist (the console is built first). Any of them may be null in
  // tests. The console follows the link's signals from here on.
  void Attach(LinkManager* link, TFJog* jog, TFEditName* nameDialog);
  // Every reply is also offered to the program transfer, whatever its code.
  using TransferHandler = std::function<void(const std::uint8_t*, std::size_t)>;
  void SetTransferHandler(TransferHandler handler) { transferHandler_ = std::move(handler); }

  // The link's side of the console (Dispatch.cpp, Display.cpp).
  void DispatchReply(const std::uint8_t* payload, std::size_t n);
  void PollCycle();
  void ShowConnected();
  void ShowNotConnected();
  float FirmwareVersion() const { return state_.FwVersion; }
  float HardwareVersion() const { return state_.HwVersion; }
  // True once both status replies came after the link was last (re)gained:
  // until then the live values are not shown as if they were current.
  bool LiveValuesFresh() const { return freshReplies_ == kBothStatusReplies; }

  const DeviceState& State() const { return state_; }
  const ParameterBlocks& Blocks() const { return blocks_; }
  // The program checksum the controller reported when it started a program.
  std::uint16_t ControllerChecksum() const { return controllerChecksum_; }
  int PollStep() const { return pollStep_; }
  // One refresh of the live values, run by the display timer every 50 ms.
  void DisplayDataTimer();

  int DecimalPlaces() const { return decimalPlaces_; }
  void SetDecimalPlaces(int places) { decimalPlaces_ = places; }

  // The menu's actions by object name ("Info1", "CommConnect", ...). They
  // start disabled; start-up enables each one when it connects it to its
  // window.
  QAction* Action(const char* name) const;

  QTabWidget* Pages() const { return PageControl1; }

 signals:
  // The console was closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildTopBar(QWidget* parent);
  void BuildPages(QWidget* parent);
  void BuildStatusBar(QWidget* parent);
  void BuildMenu();
  QAction* AddAction(QMenu* menu, const char* name);
  void RetranslateUi();
  void siLangCombo1Change(int index);

  // Dispatch.cpp
  void ActOnReply(std::span<const std::uint8_t> reply);
  void ContinueSettingsRead(std::span<const std::uint8_t> reply);
  void ContinueSettingsWrite(std::span<const std::uint8_t> reply);
  void CheckFirmware();
  void ShowReplyBox(std::span<const std::uint8_t> reply);
  // An error stays in red until another status text replaces it.
  void SetStatus(const QString& text, bool error = false);
  void TimerStatusOffTimer();
  void LinkStateChanged(ConnState state);
  void CommandFailed(std::uint8_t code, bool repeatable);
  void CommandRefused(std::uint8_t code);
  void StopPendingChanged(bool pending);
  void ShowConnectionPanel();
  bool ConfigPageActive() const;
  QString ConnectedCaption() const;

  // Display.cpp
  void ShowProgramStatus();
  QString UnitText(int axis) const;

  int decimalPlaces_ = 2;
  bool firstShow_ = true;
  bool connected_ = false;
  bool stopPending_ = false;
  bool statusIsError_ = false;
  static constexpr int kBothStatusReplies = 3;
  int freshReplies_ = 0;  // bit 0: I/O status, bit 1: axis status

  DeviceState state_;
  ParameterBlocks blocks_;
  std::uint16_t controllerChecksum_ = 0;
  int pollStep_ = 0;
  LinkManager* link_ = nullptr;
  TFJog* jog_ = nullptr;
  TransferHandler transferHandler_;
  QTimer* TimerStatusOff;
  QTimer* DisplayData;

  QLabel* ConnectionStatus;
  QPushButton* Btn_PreviewPanel;
  QPushButton* Btn_Visualisation;
  QPushButton* Btn_EmergencySTOP;
  QComboBox* siLangCombo1;

  QTabWidget* PageControl1;
  QWidget* TabManual;
  ManualPanel* manual_;
  QWidget* TabConfig;
  QTabWidget* PageControlConfig;
  QWidget* TabDrivesIO;
  QWidget* TabCommunication;
  QWidget* TabProgram;
  QGroupBox* programStatusGroup_;
  QLabel* Disp_ProgramStatus;
  QWidget* TabUserRegisters;

  QLabel* statusCaption_;
  QLabel* Label_Status;

  QMenu* menuConnection_;
  QMenu* menuConfig_;
  QMenu* menuExtras_;
  QMenu* menuOptions_;
  QAction* Info1;
};
