#pragma once
// Run control and debugging from the program editor: the "Testowanie
// programu" group and the "Testowanie" menu (start, stop, pause, steps), the
// program status and current line, the breakpoint with its mark in the
// Program view, and the watch group. The decisions are DebugLogic's; this
// class shows them and sends what they allow.
//
// Safety: Stop is never disabled, F10 reaches it also while one of the
// editor's modal boxes is open, and a stop the link could not take yet is
// offered again on every tick until it goes out (or the link is gone).

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "DebugLogic.h"
#include "Layouts.h"

class DebugWatch;
class EditView;
class LinkManager;
class MarkSet;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class TFDavOruz;

class RunControl : public QObject {
  Q_OBJECT

 public:
  // What the console holds: the device state the replies fill, whether the
  // status replies are current, and the program activation shown on the
  // console's program page.
  struct Sources {
    const devlink::IoStatus* io = nullptr;
    const devlink::WatchValues* values = nullptr;
    std::function<bool()> fresh;
    std::function<bool()> startsOnlyByInput;
  };

  RunControl(TFDavOruz& editor, QTabWidget* hintTabs, QListWidget* registers, QListWidget* variables);
  ~RunControl() override;

  QGroupBox* Group() const { return group_; }
  DebugWatch* Watch() const { return watch_; }
  void BuildMenu(QMenuBar* bar);
  // The buttons' hints, which carry their keys, in the current language.
  void RetranslateHints();
  // The breakpoint items at the top of the Program view's context menu.
  void AddContextItems(QMenu& menu);
  // Runs a context menu item by name; false when it is not one of these.
  bool MenuItem(const QString& name);

  void Attach(LinkManager* link, Sources sources);
  // The editor's 40 ms tick.
  void Tick();
  // After each compilation from the editor: the watch list and the
  // breakpoint follow the new tables.
  void AfterCompile();
  // The hints panel's tab changed (or the run state did).
  void HelpTabChanged();

  // What the studio learns of the program in the controller: a program the
  // transfer dialog stored into a bank, the checksum a start reply reported.
  void ProgramStored(std::uint8_t bank, std::uint16_t count, std::uint16_t checksum);
  void ProgramStarted(std::uint16_t checksum);
  // The watch list the poll cycle sends while the editor is visible.
  std::optional<devlink::WatchList> PollWatchList() const;
  // The watched rows with their current values, for other windows (the
  // trend recorder): no value for a row the controller is not asked for,
  // and none while the link is down or the values are not yet the answer
  // to the list as it stands.
  struct WatchedValue {
    QString name;
    std::optional<float> value;
  };
  std::vector<WatchedValue> WatchedValues() const;

  debugger::ButtonState Buttons() const { return applied_; }
  // The line of the breakpoint mark, -1 without one.
  int BreakpointLine() const;
  std::uint16_t BreakpointInstruction() const { return breakpointInstruction_; }
  debugger::ControllerProgram ControllerProgramNow() const;

  void Btn_Prog_StartClick();
  void Btn_Prog_StopClick();
  void Btn_Prog_PauseClick();
  void ProgStepFowardClick();
  void ProgStepBackClick();
  void CB_StopTimersWhilePauseClick();
  void CB_BreakpointEnableClick();
  void SetBreakpoint(int line);
  void ResetBreakpoint();
  void ToggleBreakpoint(int line);
  void RunToCursor();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGroup();
  void ApplyButtons(debugger::ButtonState state);
  void ShowStatus(const debugger::ProgramStatus& status);
  void FollowCurrentLine(const devlink::IoStatus& io);
  void ShowWatchValues(const devlink::IoStatus& io, bool connected);
  void RebuildWatch();
  // Compiles quietly when the maps are older than the text; false (and the
  // user told) when the program does not compile.
  bool EnsureCompiled();
  // Asks before a step or a breakpoint when the lines shown may not be what
  // the controller runs; false when the user declines.
  bool ConfirmProgramMatch();
  void WarnProgramMatch();
  QString MatchWarning(debugger::ProgramMatch match) const;
  // Sends the breakpoint command; false (and the user told) when refused.
  bool SendBreakpoint(std::uint16_t instruction);
  bool PlaceBreakpoint(int line, bool ask);
  void MarkBreakpoint(int line);
  void PaintBreakpointMark();
  void EndRunToCursor();
  bool Start();
  void Refused(const QString& what);
  void LinkCommandFailed(std::uint8_t code);
  void LinkLost();
  void TrySendStop();

  TFDavOruz& editor_;
  EditView* view_;
  QTabWidget* hintTabs_;
  // The hint lists whose tabs show the watch instead of the help text.
  QWidget* registerHints_;
  QWidget* variableHints_;
  LinkManager* link_ = nullptr;
  Sources sources_;
  DebugWatch* watch_;
  MarkSet* breakpointMark_;
  debugger::ChangeTracker tracker_;

  debugger::ButtonState applied_ = debugger::ButtonState::Stopped;
  std::uint16_t lastShown_ = 0xFFFF;
  std::uint16_t breakpointInstruction_ = devlink::kNoBreakpoint;
  bool stopWanted_ = false;
  bool sendingBreakpoint_ = false;  // a refusal now is SendBreakpoint's to report
  int watchReplies_ = 0;  // watch replies since the list last changed

  // "Uruchom do kursora": the one-shot breakpoint and what it replaced.
  struct OneShot {
    std::uint16_t instruction = devlink::kNoBreakpoint;
    int previousLine = -1;
    std::uint16_t previousInstruction = devlink::kNoBreakpoint;
    bool previousEnabled = false;
    bool started = false;  // the controller answered the start
    int statusReplies = 0; // status replies since: they tell where the run went
  };
  std::optional<OneShot> oneShot_;

  struct Stored {
    bool known = false;
    std::uint16_t count = 0, checksum = 0;
    int variables = -1;
  };
  std::array<Stored, 4> stored_{};
  std::optional<std::uint16_t> startedChecksum_;
  int startedBank_ = 0;
  // A mismatch the user already agreed to go on with: (controller, editor).
  std::optional<std::pair<int, int>> acceptedMismatch_;

  QGroupBox* group_ = nullptr;
  QPushButton* Btn_Prog_Start = nullptr;
  QPushButton* Btn_Prog_Stop = nullptr;
  QPushButton* Btn_Prog_Pause = nullptr;
  QPushButton* ProgStepBack = nullptr;
  QPushButton* ProgStepFoward = nullptr;
  QCheckBox* CB_StopTimersWhilePause = nullptr;
  QCheckBox* CB_BreakpointEnable = nullptr;
  QLineEdit* Disp_ProgramStatus = nullptr;
  QLineEdit* Edit_ProgCnt = nullptr;
  QLineEdit* EditDebugVal = nullptr;
};
