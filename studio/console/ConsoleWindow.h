#pragma once
// The console window: connection panel and tool buttons on top, the four
// pages in the middle, the status line at the bottom, and the main menu.

#include <QMainWindow>
#include <QTime>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "DeviceState.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "SettingsChains.h"
#include "controller/Firmware.h"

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
class ConfigPage;
class UserRegisterPage;
class ProgramPage;

namespace console {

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
  // The checksum of the editor's program, compiled again without messages;
  // none when it does not compile. A program start's reply is compared with it.
  // Asked before the console closes (and the program ends): false keeps it
  // open, as when the editor has unsaved changes the user wants to keep.
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
  // The editor's watch list while the editor is visible, none otherwise: the
  // poll cycle sends it as its watch step.
  using WatchSource = std::function<std::optional<devlink::WatchList>()>;
  void SetWatchSource(WatchSource source) { watchSource_ = std::move(source); }
  using ProgramChecksumSource = std::function<std::optional<std::uint16_t>()>;
  void SetProgramChecksumSource(ProgramChecksumSource source) { programChecksum_ = std::move(source); }
  // A tool window that follows user registers (the trend recorder): while
  // the user register page is not shown, the poll cycle asks for the
  // addresses `source` gives (none: nothing to ask). Every 0x0E reply goes
  // to `sink` with the addresses its request asked for.
  using RegisterPollSource = std::function<std::optional<devlink::RegisterAddresses>()>;
  using RegisterValuesSink = std::function<void(const devlink::RegisterAddresses&, std::span<const std::uint8_t>)>;
  void SetRegisterPoll(RegisterPollSource source, RegisterValuesSink sink) {
    registerPoll_ = std::move(source);
    registerSink_ = std::move(sink);
  }
  // Called after each whole 0x0F reply has filled State().WatchValues (the
  // trend recorder samples the watched values then).
  void SetWatchValuesSink(std::function<void()> sink) { watchSink_ = std::move(sink); }

  // The link's side of the console (Dispatch.cpp, Display.cpp).
  void DispatchReply(const std::uint8_t* payload, std::size_t n);
  void PollCycle();
  void ShowConnected();
  void ShowNotConnected();
  float FirmwareVersion() const { return state_.FwVersion; }
  float HardwareVersion() const { return state_.HwVersion; }
  // True while both status replies came whole since the link was last
  // (re)gained, each within the time the link takes to count as lost:
  // otherwise the live values are not shown as if they were current.
  bool LiveValuesFresh() const { return Fresh(kIoStatusReply) && Fresh(kAxisStatusReply); }
  // The console's clock, milliseconds; tests hand in their own.
  using Clock = std::function<std::int64_t()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // A status reply older than this is stale: the time the link takes to
  // count a silent controller as lost.
  static constexpr int kStaleAfterMs = (LinkManager::kLossCount + 1) * LinkManager::kPollPeriodMs;

  // The link reports that the controller is gone (or was disconnected): a
  // settings chain that runs ends, and the blocks no longer count as read.
  void LinkLost();

  // Reads the configuration blocks from the controller again (the read
  // chain the identify reply starts too); a running chain is abandoned.
  void StartSettingsRead();
  bool SettingsReadRunning() const { return chains_.Reading(); }

  // Sends the configuration blocks to the controller (the write chain). Only
  // blocks that one complete read brought from the controller are written:
  // false, with the reason in the status line, when they were not read or a
  // settings chain is still running.
  bool StartSettingsWrite();
  // Writes `blocks` (the configuration page's) to the controller. They
  // replace the stored blocks only when the write can start: the link is
  // there, no chain runs, the blocks were read (or come whole from a settings
  // file: `fromFile`), and no axis's ramp is unknown (unless the file's
  // ramps are to be sent). Otherwise false, with the reason in the status line.
  bool WriteSettings(const ParameterBlocks& blocks, bool fromFile);
  // Asks the controller to restore its factory settings; it reads them again
  // after its answer.
  void RestoreFactorySettings();
  ConfigPage* Config() const { return configPage_; }
  ProgramPage* ProgramTab() const { return program_; }

  const DeviceState& State() const { return state_; }
  const ParameterBlocks& Blocks() const { return chains_.Blocks(); }
  // The blocks came whole from the controller in one complete read.
  bool SettingsRead() const { return chains_.BlocksRead(); }
  // The last settings read ended early: a reply that did not fit, or a lost link.
  bool SettingsReadFailed() const { return chains_.ReadFailed(); }
  bool SettingsWriteRunning() const { return chains_.Writing(); }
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
  // Sets the (hidden) language selector, whose handler switches every
  // window: 0 Polish, 1 English.
  void SelectLanguage(int index);
  // The tool buttons by object name ("Btn_PreviewPanel", ...); like the
  // actions, start-up enables each one when it connects it to its window.
  QPushButton* ToolButton(const char* name) const;

  QTabWidget* Pages() const { return PageControl1; }

 signals:
  // The console was closed: the program ends.
  void Closed();
  // A read brought every configuration block (the activation may follow).
  void settingsBlocksRead();
  // A settings write ended: `complete`, and what reached the controller
  // (SettingsChains::Written).
  void settingsWriteEnded(bool complete, std::uint8_t written);
  // A start reply reported the checksum of the program the controller runs.
  void programStarted(std::uint16_t checksum);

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

  // The message boxes replies open, one of each kind at a time.
  enum class ReplyBox {
    SettingsRead,
    SettingsWritten,
    ActivationWritten,
    FactoryRestored,
    OldFirmware,
    LateMotion,
    ProgramDiffers,
    Count
  };

  // Dispatch.cpp
  bool ActOnReply(std::span<const std::uint8_t> reply);
  void TakeIdentity(std::span<const std::uint8_t> reply);
  bool ContinueSettingsChain(std::span<const std::uint8_t> reply);
  void SendRequest(const devlink::Payload& request);
  bool CheckFirmware();
  static bool OnlyWhenAsked(std::uint8_t code);
  bool RetentiveSaveRepeated(std::uint8_t code) const;
  void ShowReplyBox(std::span<const std::uint8_t> reply);
  // An error stays in red until another status text replaces it.
  void SetStatus(const QString& text, bool error = false);
  void OpenBoxLater(ReplyBox which, msgbox::Kind kind, const QString& caption, const QString& text,
                    bool closeConsoleAfter = false);
  void TimerStatusOffTimer();
  void LinkStateChanged(ConnState state);
  void CommandFailed(std::uint8_t code, bool repeatable);
  void CommandRefused(std::uint8_t code);
  void StopPendingChanged(bool pending);
  void LateMotionStopped(std::uint8_t axes, bool program);
  void ShowConnectionPanel();
  bool ConfigPageActive() const;
  QString ConnectedCaption() const;

  // Display.cpp
  QString UnitText(int axis) const;
  enum StatusReply { kIoStatusReply = 0, kAxisStatusReply = 1 };
  void TakeFreshReply(StatusReply kind);
  bool Fresh(StatusReply kind) const;

  int decimalPlaces_ = 2;
  bool firstShow_ = true;
  bool connected_ = false;
  bool stopPending_ = false;
  bool statusIsError_ = false;
  bool chainStepRepeated_ = false;  // the waiting chain step was sent again after a failure
  int freshReplies_ = 0;  // bit 0: I/O status, bit 1: axis status, since the link was gained
  // When each status reply last came whole: the clock's milliseconds, and the
  // time of day shown beside values that are no longer current.
  std::array<std::int64_t, 2> freshAtMs_{-1, -1};
  std::array<QTime, 2> freshAt_{};
  Clock clock_;
  // The identify answer came while a stop waited: the settings read follows
  // the stop's answer.
  bool readAfterStop_ = false;
  // A retentive save confirmed (saved or already equal), by the clock.
  std::int64_t lastSaveConfirmedMs_ = -1;
  static constexpr int kRetentiveSaveGapMs = 1500;

  DeviceState state_;
  // The identity as the controller sent it (Windows-1250 texts); state_
  // holds it converted. A short identify reply leaves the fields it lacks
  // here, so each text is converted once, from the controller's bytes.
  devlink::DeviceIdentity rawIdentity_;
  SettingsChains chains_;
  // A box of each kind is pending or open: replies of that kind open no more.
  std::array<bool, static_cast<std::size_t>(ReplyBox::Count)> boxOpen_{};
  std::uint16_t controllerChecksum_ = 0;
  int pollStep_ = 0;
  LinkManager* link_ = nullptr;
  TFJog* jog_ = nullptr;
  TransferHandler transferHandler_;
  ProgramChecksumSource programChecksum_;
  WatchSource watchSource_;
  RegisterPollSource registerPoll_;
  RegisterValuesSink registerSink_;
  std::function<void()> watchSink_;
  // The addresses the last 0x0E request asked for, and whether the user
  // register page asked them (its rows show the answer) or a tool window.
  devlink::RegisterAddresses askedRegisters_{};
  bool registersAskedByPage_ = true;
  std::function<bool()> closeGuard_;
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
  ConfigPage* configPage_;
  QWidget* TabProgram;
  ProgramPage* program_;
  QWidget* TabUserRegisters;
  UserRegisterPage* userRegs_;

  QLabel* statusCaption_;
  QLabel* Label_Status;

  QMenu* menuConnection_;
  QMenu* menuConfig_;
  QMenu* menuExtras_;
  QMenu* menuOptions_;
  QAction* Info1;
};

}  // namespace console
