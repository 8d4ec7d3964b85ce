/*
 * Drives the editor's run and debug controls. The constructor builds the button group, the
 * breakpoint markers and the watch, and Attach hooks a LinkManager whose replies, failures and
 * loss update counters or drop what was known of the controller. Tick, called on the editor's 40
 * ms timer, reads the shared IoStatus from Sources and turns it, through debugger::StatusFor and
 * EnablesFor, into status text, button states and the followed line; it also retries a pending
 * stop. Commands go out through the link and report refusals in the status line; breakpoint and
 * step actions first compile quietly and compare the controller's known checksum with the editor's
 * image, asking once per (controller, editor) pair. Run to cursor saves the breakpoint it replaces
 * in oneShot_, and Tick restores that breakpoint once the status replies after the start show
 * where the run went.
 */
#include "RunControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include "Codes.h"
#include "ProgramEditor.h"
#include "DebugWatch.h"
#include "EditView.h"
#include "LinkManager.h"
#include "MessageBox.h"

using debugger::ButtonState;

namespace {

// Marker numbers in the Program view: kBreakpointSymbol is the pause pixmap shown in margin 0, and
// kBreakpointLine is the line's background shading. Both are handed to MarkSet in the constructor,
// so they are added and cleared together.
constexpr int kBreakpointSymbol = 4, kBreakpointLine = 5;
const QColor kBreakpointActive(166, 202, 240);
const QColor kBreakpointInactive(225, 225, 225);
const QColor kWarning(255, 165, 0);
const QColor kErrorColour(253, 124, 102);
constexpr int kMessageTicks = 150;  // 6 s of the editor's 40 ms tick

// Translates a text that DebugLogic supplies as a plain char pointer, in debugger::kTextContext
// rather than in this class's context as tr() does.
QString Tr(const char* text) { return QCoreApplication::translate(debugger::kTextContext, text); }

QColor ToColor(const colors::Rgb& c) { return QColor(c.r, c.g, c.b); }

// Colours the palette's Base role, which is the background of the text area; ShowStatus uses it
// for the status box.
void Paint(QLineEdit* edit, const QColor& colour) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, colour);
  edit->setPalette(p);
}

// Builds the 14×14 breakpoint symbol: a red filled circle with two white 2-pixel bars, drawn
// antialiased on a transparent pixmap so the margin shows around it.
QPixmap PauseSymbol() {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(200, 30, 30));
  p.setPen(Qt::NoPen);
  p.drawEllipse(0, 0, 14, 14);
  p.setBrush(Qt::white);
  p.drawRect(4, 3, 2, 8);
  p.drawRect(8, 3, 2, 8);
  return pm;
}

}  // namespace

// The order matters. The markers are defined before MarkSet and the margin clicks use them. The
// watch exists before HelpTabChanged, and ApplyButtons needs the buttons that BuildGroup creates.
RunControl::RunControl(TFDavOruz& editor, QTabWidget* hintTabs, QListWidget* registers, QListWidget* variables)
    : QObject(&editor),
      editor_(editor),
      view_(editor.ProgramView()),
      hintTabs_(hintTabs),
      registerHints_(registers),
      variableHints_(variables) {
  setObjectName("RunControl");
  view_->markerDefine(PauseSymbol(), kBreakpointSymbol);
  view_->markerDefine(QsciScintilla::Background, kBreakpointLine);
  // ORs the symbol's bit into margin 0's existing mask, so the markers it already shows are kept
  // and the pause symbol can appear there too.
  view_->setMarginMarkerMask(0, view_->marginMarkerMask(0) | (1 << kBreakpointSymbol));
  // Sensitive margins emit marginClicked instead of selecting text, so a click in either margin
  // toggles the breakpoint on that line.
  view_->setMarginSensitivity(0, true);
  view_->setMarginSensitivity(1, true);
  breakpointMark_ = new MarkSet(view_, kBreakpointSymbol, kBreakpointLine);
  connect(view_, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) {
            // Margins 0 and 1 are the two made sensitive above; clicks in any other margin are
            // ignored.
            if (margin <= 1) ToggleBreakpoint(line);
          });

  watch_ = new DebugWatch(&editor);
  // The variable table is fetched through the lambda each time the watch asks, so the tables of a
  // later compilation are seen without reattaching.
  watch_->AttachLists(registers, variables, [this] { return editor_.Compiler().Variables(); });
  // Any change to the watched list restarts the reply count. ShowWatchValues and WatchedValues
  // treat values as current only after two PollWatch replies since that change.
  connect(watch_, &DebugWatch::listChanged, this, [this] { watchReplies_ = 0; });
  BuildGroup();
  PaintBreakpointMark();
  ApplyButtons(ButtonState::Stopped);
  HelpTabChanged();
  // Installed on the whole application so that F10 key presses inside modal boxes also pass
  // through eventFilter.
  qApp->installEventFilter(this);
}

// The key names are appended untranslated after the translated hint, matching the shortcuts
// BuildMenu assigns; step back has no key in either place.
void RunControl::RetranslateHints() {
  Btn_Prog_Start->setToolTip(tr("Uruchom program") + " (F9)");
  Btn_Prog_Pause->setToolTip(tr("Wstrzymaj program") + " (F11)");
  Btn_Prog_Stop->setToolTip(tr("Zakończ program") + " (F10)");
  ProgStepBack->setToolTip(tr("Poprzedni rozkaz"));
  ProgStepFoward->setToolTip(tr("Następny rozkaz") + " (F12)");
}

// Only the MarkSet is deleted here. The widgets are parented to group_, and the watch is created
// with the editor as its parent.
RunControl::~RunControl() { delete breakpointMark_; }

// Builds one horizontal strip holding the five media buttons, the status box, the current-line box
// and two checkboxes. The button lambda gives each button a standard style icon, no text and a
// fixed 34-pixel width.
void RunControl::BuildGroup() {
  group_ = new QGroupBox(tr("Testowanie programu"), &editor_);
  group_->setObjectName("GroupBox_ProgramTest");
  auto* h = new QHBoxLayout(group_);
  h->setContentsMargins(6, 2, 6, 2);
  QStyle* style = group_->style();
  auto button = [&](const char* name, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(style->standardIcon(icon), QString(), group_);
    b->setObjectName(name);
    b->setFixedWidth(34);
    h->addWidget(b);
    return b;
  };
  Btn_Prog_Start = button("Btn_Prog_Start", QStyle::SP_MediaPlay);
  Btn_Prog_Pause = button("Btn_Prog_Pause", QStyle::SP_MediaPause);
  Btn_Prog_Stop = button("Btn_Prog_Stop", QStyle::SP_MediaStop);
  ProgStepBack = button("ProgStepBack", QStyle::SP_MediaSeekBackward);
  ProgStepFoward = button("ProgStepFoward", QStyle::SP_MediaSeekForward);
  RetranslateHints();
  connect(Btn_Prog_Start, &QPushButton::clicked, this, &RunControl::Btn_Prog_StartClick);
  connect(Btn_Prog_Stop, &QPushButton::clicked, this, &RunControl::Btn_Prog_StopClick);
  connect(Btn_Prog_Pause, &QPushButton::clicked, this, &RunControl::Btn_Prog_PauseClick);
  connect(ProgStepBack, &QPushButton::clicked, this, &RunControl::ProgStepBackClick);
  connect(ProgStepFoward, &QPushButton::clicked, this, &RunControl::ProgStepFowardClick);

  Disp_ProgramStatus = new QLineEdit(group_);
  Disp_ProgramStatus->setObjectName("Disp_ProgramStatus");
  Disp_ProgramStatus->setReadOnly(true);
  // The box is sized from the width of a sample status text plus 12 pixels, so long statuses fit
  // without widening the layout on each tick.
  Disp_ProgramStatus->setMinimumWidth(Disp_ProgramStatus->fontMetrics().horizontalAdvance("Błąd programu: Komenda MODBUSR_NReg") + 12);
  h->addWidget(Disp_ProgramStatus, 1);
  h->addWidget(new QLabel(tr("Aktualna linia:"), group_));
  Edit_ProgCnt = new QLineEdit(group_);
  Edit_ProgCnt->setObjectName("Edit_ProgCnt");
  Edit_ProgCnt->setReadOnly(true);
  // Six digits' width holds any 1-based line number up to 999999.
  Edit_ProgCnt->setFixedWidth(Edit_ProgCnt->fontMetrics().horizontalAdvance("000000") + 12);
  h->addWidget(Edit_ProgCnt);
  // EditDebugVal is not added to the layout and stays hidden; Tick still writes io.diagnostic into
  // it on every tick.
  EditDebugVal = new QLineEdit(group_);
  EditDebugVal->setObjectName("EditDebugVal");
  EditDebugVal->setVisible(false);
  CB_BreakpointEnable = new QCheckBox(tr("Breakpoint aktywny"), group_);
  CB_BreakpointEnable->setObjectName("CB_BreakpointEnable");
  h->addWidget(CB_BreakpointEnable);
  CB_StopTimersWhilePause = new QCheckBox(tr("Wstrzymuj timery podczas pauzy"), group_);
  CB_StopTimersWhilePause->setObjectName("CB_StopTimersWhilePause");
  h->addWidget(CB_StopTimersWhilePause);
  connect(CB_BreakpointEnable, &QCheckBox::clicked, this, &RunControl::CB_BreakpointEnableClick);
  connect(CB_StopTimersWhilePause, &QCheckBox::clicked, this, &RunControl::CB_StopTimersWhilePauseClick);
}

// Each add call creates an action parented to the editor and connects it to the same slot as the
// matching button. It sets a shortcut only for a non-empty key sequence, which is why step back
// gets none.
void RunControl::BuildMenu(QMenuBar* bar) {
  auto* menu = new QMenu(tr("Testowanie"), bar);
  menu->setObjectName("MenuTest");
  // Between "Edycja" and "Dodatki".
  const QList<QAction*> menus = bar->actions();
  // With three or more menus, the new menu goes in front of the third, after the first two; a
  // shorter bar gets it at the end.
  if (menus.size() >= 3) bar->insertMenu(menus[2], menu);
  else bar->addMenu(menu);
  auto add = [&](const char* name, const QString& text, const QKeySequence& key, void (RunControl::*slot)()) {
    auto* a = new QAction(text, &editor_);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    menu->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("MenuProgStart", tr("Start"), QKeySequence(Qt::Key_F9), &RunControl::Btn_Prog_StartClick);
  add("MenuProgStop", tr("Stop"), QKeySequence(Qt::Key_F10), &RunControl::Btn_Prog_StopClick);
  add("MenuProgPause", tr("Pauza"), QKeySequence(Qt::Key_F11), &RunControl::Btn_Prog_PauseClick);
  add("MenuProgStepBack", tr("Krok tył"), {}, &RunControl::ProgStepBackClick);
  add("MenuProgStepForward", tr("Krok przód"), QKeySequence(Qt::Key_F12), &RunControl::ProgStepFowardClick);
  menu->addSeparator();
  add("MenuRunToCursor", tr("Uruchom do kursora"), QKeySequence(Qt::CTRL | Qt::Key_F9), &RunControl::RunToCursor);
}

// Each action captures its object name as a QString and routes through MenuItem, so the context
// menu and callers of MenuItem by name share one dispatch.
void RunControl::AddContextItems(QMenu& menu) {
  const std::pair<const char*, QString> items[] = {{"LineBreakpointSet", tr("Ustaw breakpoint")},
                                                   {"LineBreakpointReset", tr("Kasuj breakpoint")},
                                                   {"LineRunToCursor", tr("Uruchom do kursora")}};
  for (const auto& [name, text] : items) {
    QAction* a = menu.addAction(text);
    a->setObjectName(name);
    const QString item = name;
    connect(a, &QAction::triggered, this, [this, item] { MenuItem(item); });
  }
  menu.addSeparator();
}

bool RunControl::MenuItem(const QString& name) {
  // Set uses the caret's line, while Reset clears the breakpoint wherever it is, whatever the
  // caret line.
  if (name == "LineBreakpointSet") SetBreakpoint(view_->CaretLine());
  else if (name == "LineBreakpointReset") ResetBreakpoint();
  else if (name == "LineRunToCursor") RunToCursor();
  else return false;
  return true;
}

// A null link still stores the sources; Tick then computes linkUp as false and shows the offline
// state. In that case no link signals are connected.
void RunControl::Attach(LinkManager* link, Sources sources) {
  link_ = link;
  sources_ = std::move(sources);
  if (!link_) return;
  connect(link_, &LinkManager::replyReceived, this, [this](const std::uint8_t* p, std::size_t n) {
    // PollWatch replies feed the freshness rule. PollIoStatus replies are counted only after the
    // controller has answered a run-to-cursor start, since an earlier status may come from before
    // the run.
    if (n > 0 && p[0] == devlink::Byte(devlink::Cmd::PollWatch)) ++watchReplies_;
    if (n > 0 && p[0] == devlink::Byte(devlink::Cmd::PollIoStatus) && oneShot_ && oneShot_->started)
      ++oneShot_->statusReplies;
  });
  // Both failures and refusals go to LinkCommandFailed, which acts only on the SetBreakpoint
  // command.
  connect(link_, &LinkManager::commandFailed, this, [this](std::uint8_t code, bool) { LinkCommandFailed(code); });
  connect(link_, &LinkManager::commandRefused, this, &RunControl::LinkCommandFailed);
  connect(link_, &LinkManager::linkLost, this, &RunControl::LinkLost);
}

// ---- The tick -------------------------------------------------------------

void RunControl::Tick() {
  // connected requires three things: the link up, an IoStatus source, and fresh() returning true
  // when it is supplied. Otherwise a default IoStatus is used, so the status, the buttons and the
  // watch all show the disconnected case.
  const bool linkUp = link_ && link_->State() == ConnState::Connected;
  const bool connected = linkUp && sources_.io && (!sources_.fresh || sources_.fresh());
  const devlink::IoStatus io = connected ? *sources_.io : devlink::IoStatus{};
  // A stop still wanted from an earlier tick is offered to the link again before the status is
  // read.
  if (stopWanted_) TrySendStop();
  const debugger::ProgramStatus status = debugger::StatusFor(connected, io);
  ShowStatus(status);
  ApplyButtons(status.buttons);
  EditDebugVal->setText(QString::number(io.diagnostic));
  if (connected) {
    // lastShown_ is passed to LineToMark and set to each instruction shown. runState 0 resets it
    // to 0xFFFF, its initial value, so the comparison starts over.
    if (io.runState == 0) lastShown_ = 0xFFFF;
    FollowCurrentLine(io);
  }
  ShowWatchValues(io, connected);
  // Only a status taken after the controller answered the start says where
  // the run went: the one before may still show the program stopped.
  if (oneShot_ && connected && oneShot_->statusReplies > 0) {
    // Example: a run to cursor on instruction 42 ends when a status shows runState 2 at
    // instruction 42. runState 0 or 3 also ends it, and any other state keeps it waiting.
    const bool arrived = io.runState == 2 && io.instruction == oneShot_->instruction;
    if (arrived || io.runState == 0 || io.runState == 3) EndRunToCursor();
  }
}

void RunControl::ShowStatus(const debugger::ProgramStatus& status) {
  // keep leaves the shown text and colour as they are. Otherwise the text is set only when it
  // differs, while the colour is applied again on every tick.
  if (status.keep) return;
  const QString text = Tr(status.text) + Tr(status.detail) + QString::fromStdString(status.command);
  if (Disp_ProgramStatus->text() != text) Disp_ProgramStatus->setText(text);
  Paint(Disp_ProgramStatus, ToColor(status.colour));
}

// The enables and the timer box's visibility are applied on every tick. The read-only lock, the
// frame clearing and the help-tab check run only when the state, or the view's lock, differs from
// what was applied last.
void RunControl::ApplyButtons(ButtonState state) {
  const debugger::ButtonEnables e = debugger::EnablesFor(state);
  Btn_Prog_Start->setEnabled(e.start);
  Btn_Prog_Stop->setEnabled(e.stop);
  Btn_Prog_Pause->setEnabled(e.pause);
  ProgStepBack->setEnabled(e.steps);
  ProgStepFoward->setEnabled(e.steps);
  CB_StopTimersWhilePause->setVisible(e.timersBoxShown);
  if (state == applied_ && view_->isReadOnly() == e.programReadOnly) return;
  const bool changed = state != applied_;
  applied_ = state;
  // Only the Program view is locked: its lines are what the marks and the
  // maps point at. The definitions may be edited meanwhile.
  if (view_->isReadOnly() != e.programReadOnly) view_->SetReadOnly(e.programReadOnly);
  // Stopped or offline, no line is running, so the current-line frame is removed.
  if (state == ButtonState::Stopped || state == ButtonState::Offline) view_->DebugFrames().Clear();
  // The hint tab may have to switch between the watch and the help text, because the register tab
  // shows the watch only outside Stopped and Offline.
  if (changed) HelpTabChanged();
}

void RunControl::FollowCurrentLine(const devlink::IoStatus& io) {
  const kvl::Compiler& c = editor_.Compiler();
  // LineToMark gets the last instruction shown, the view's line count and the compiler's
  // instruction-to-line map. When it returns no line, the existing frame and caret are left as
  // they are.
  const auto line =
      debugger::LineToMark(io, lastShown_, view_->LineCount(), [&c](int i) { return c.LineOfInstruction(i); });
  if (!line) return;
  // Only one debug frame is kept: the previous one is cleared before the new line is added.
  view_->DebugFrames().Clear();
  view_->DebugFrames().Add(*line);
  // The view follows the line that runs, with a little context above it.
  view_->SetCaretLine(*line);
  Edit_ProgCnt->setText(QString::number(*line + 1));
  lastShown_ = io.instruction;
}

void RunControl::ShowWatchValues(const devlink::IoStatus& io, bool connected) {
  // Without a values source, default-constructed WatchValues are passed on.
  const devlink::WatchValues values = sources_.values ? *sources_.values : devlink::WatchValues{};
  // The tracker is updated only while connected; offline it is not touched and an empty change
  // list is passed.
  const std::vector<bool> changed = connected ? tracker_.Update(io.runState, values) : std::vector<bool>{};
  // The values count once a watch reply came for the list as it is now: the
  // first reply after a change may answer the list before it.
  const bool fresh = connected && watchReplies_ >= 2;
  // While connected with runState 0, the shown values are left unchanged. Offline they are shown
  // with fresh false.
  if (!connected || io.runState != 0) watch_->ShowValues(values, changed, fresh);
}

// The variables tab always shows the watch instead of the command-help memo. The registers tab
// shows it only when the applied state is neither Stopped nor Offline, and any other tab shows the
// memo.
void RunControl::HelpTabChanged() {
  if (!hintTabs_) return;
  const QWidget* tab = hintTabs_->currentWidget();
  const bool show = tab == variableHints_ ||
                    (tab == registerHints_ && applied_ != ButtonState::Stopped && applied_ != ButtonState::Offline);
  watch_->setVisible(show);
  // The memo is looked up by object name; when there is none, only the watch's visibility changes.
  if (QWidget* memo = editor_.findChild<QWidget*>("Memo_CmdInfo")) memo->setVisible(!show);
}

// ---- Knowledge of the program in the controller ----------------------------

void RunControl::ProgramStored(std::uint8_t bank, std::uint16_t count, std::uint16_t checksum) {
  if (bank >= stored_.size()) return;
  Stored& s = stored_[bank];
  s.known = true;
  s.count = count;
  s.checksum = checksum;
  const kvl::Compiler& c = editor_.Compiler();
  s.variables = c.Image().crc == checksum && c.Image().count == count ? c.Counts().variables : -1;
  // A program start reported before this one may be of the old program.
  if (bank == startedBank_) startedChecksum_.reset();
  // Rebuilding refuses watch entries past the end of the newly stored program.
  RebuildWatch();
}

// Records the editor's current bank as the started bank. ControllerProgramNow then prefers this
// checksum over the bank's stored record.
void RunControl::ProgramStarted(std::uint16_t checksum) {
  if (oneShot_) oneShot_->started = true;
  startedChecksum_ = checksum;
  startedBank_ = editor_.ProgramBank();
  RebuildWatch();
}

// The checksum comes from the last start reply if there is one, else from the bank's stored
// record; with neither, the program is unknown. The sizes come from the stored record when its
// checksum matches, else from the compiled image when its CRC matches, else they keep their
// defaults. Example: started checksum 0x1234, a stored record holding another checksum and an
// image CRC of 0x1234 give the editor's instruction and variable counts.
debugger::ControllerProgram RunControl::ControllerProgramNow() const {
  debugger::ControllerProgram p;
  const kvl::Compiler& c = editor_.Compiler();
  const int bank = startedChecksum_ ? startedBank_ : editor_.ProgramBank();
  // A bank outside 0..3 gives no record instead of an out-of-range index.
  const Stored* s = bank >= 0 && bank < static_cast<int>(stored_.size()) ? &stored_[static_cast<std::size_t>(bank)] : nullptr;
  if (startedChecksum_) {
    p.known = true;
    p.checksum = *startedChecksum_;
  } else if (s && s->known) {
    p.known = true;
    p.checksum = s->checksum;
  } else {
    return p;
  }
  if (s && s->known && s->checksum == p.checksum) {
    p.instructions = s->count;
    p.variables = s->variables;
  } else if (c.IsCompiled() && c.Image().crc == p.checksum) {
    p.instructions = c.Image().count;
    p.variables = c.Counts().variables;
  }
  return p;
}

void RunControl::LinkLost() {
  // Another controller (or this one, changed meanwhile) may answer next.
  stored_ = {};
  startedChecksum_.reset();
  acceptedMismatch_.reset();
  tracker_.Forget();
}

std::optional<devlink::WatchList> RunControl::PollWatchList() const {
  // A hidden editor supplies no list, so the poll cycle does not ask for values nobody sees.
  if (!editor_.isVisible()) return std::nullopt;
  return watch_->List();
}

std::vector<RunControl::WatchedValue> RunControl::WatchedValues() const {
  // Uses the same rule as ShowWatchValues: link connected, two watch replies since the list
  // changed, and fresh() true when it is given.
  const bool current = link_ && link_->State() == ConnState::Connected && sources_.values && watchReplies_ >= 2 &&
                       (!sources_.fresh || sources_.fresh());
  std::vector<WatchedValue> out;
  for (const DebugWatch::Watched& w : watch_->WatchedRows()) {
    WatchedValue v{w.name, std::nullopt};
    // entry indexes the polled values; a row with a negative entry is not polled and keeps no
    // value.
    if (current && w.entry >= 0) v.value = (*sources_.values)[static_cast<std::size_t>(w.entry)];
    out.push_back(v);
  }
  return out;
}

void RunControl::RebuildWatch() {
  const debugger::ControllerProgram program = ControllerProgramNow();
  // Each entry is checked against the controller program's known sizes. A non-null refusal text is
  // shown as a warning in the status line.
  const char* refusal = watch_->Rebuild(editor_.Compiler().Variables(), [&program](const devlink::WatchEntry& e) {
    return debugger::PastEndRefusal(e, program);
  });
  if (refusal) editor_.SetStatusMessage(Tr(refusal), kWarning, kMessageTicks);
}

void RunControl::AfterCompile() {
  RebuildWatch();
  HelpTabChanged();
  // The breakpoint's line may hold another instruction now: the controller
  // is told, so that it stops where the mark is.
  const int line = BreakpointLine();
  // There is nothing to recheck without a breakpoint mark or when compilation failed.
  if (line < 0 || !editor_.Compiler().IsCompiled()) return;
  const kvl::Compiler& c = editor_.Compiler();
  const auto instruction = debugger::BreakpointInstruction(line, [&c](int l) { return c.InstructionOfLine(l); });
  // The same instruction as before needs no new command.
  if (instruction == breakpointInstruction_) return;
  if (!instruction) {
    editor_.SetStatusMessage(tr("Linia breakpointu nie zawiera już rozkazu: breakpoint skasowano."), kWarning,
                             kMessageTicks);
    ResetBreakpoint();
    return;
  }
  // Placing without asking skips the mismatch question. If placing fails, the breakpoint is reset
  // so the mark does not claim a breakpoint the controller lacks.
  if (!PlaceBreakpoint(line, false)) ResetBreakpoint();
}

// ---- Commands ----------------------------------------------------------------

void RunControl::Refused(const QString& what) {
  // Every refusal ends with the same advice to check the connection and retry, shown in the error
  // colour.
  editor_.SetStatusMessage(what + " " + tr("Sprawdź połączenie ze sterownikiem i spróbuj ponownie."), kErrorColour,
                           kMessageTicks);
}

void RunControl::LinkCommandFailed(std::uint8_t code) {
  // While SendBreakpoint is sending, its own result reports the refusal. Only a SetBreakpoint
  // failure arriving at another time clears the mark here.
  if (code != devlink::Byte(devlink::Cmd::SetBreakpoint) || sendingBreakpoint_) return;
  // The controller's breakpoint is not known now: the mark must not claim one.
  breakpointMark_->Clear();
  breakpointInstruction_ = devlink::kNoBreakpoint;
  CB_BreakpointEnable->setChecked(false);
  editor_.SetStatusMessage(tr("Sterownik nie potwierdził breakpointu: ustaw go ponownie."), kErrorColour,
                           kMessageTicks);
}

void RunControl::Btn_Prog_StartClick() { Start(); }

bool RunControl::Start() {
  // A program that only the input may start is not started from here; the user is told where to
  // change this.
  if (sources_.startsOnlyByInput && sources_.startsOnlyByInput()) {
    msgbox::Show(&editor_, msgbox::Kind::Information, tr("Uruchomienie programu."),
                 tr("Program uruchamiany tylko za pomocą wejścia IN8. Zmień ustawienia uruchamiania programu by "
                    "aktywować go z poziomu aplikacji. \n(Zakładka program->Aktywacja programu ruchu.)."));
    return false;
  }
  // The current values go to tracker_.Depart before the command is sent.
  if (sources_.values) tracker_.Depart(*sources_.values);
  // The position bank goes in the high byte and the program bank in the low one: position bank 1
  // with program bank 2 gives 1*256+2 = 258.
  const auto value = static_cast<std::uint16_t>(editor_.PositionBank() * 256 + editor_.ProgramBank());
  if (!link_ || !link_->SendCodeWord(devlink::Byte(devlink::Cmd::StartProgram), value)) {
    Refused(tr("Program nie został uruchomiony."));
    return false;
  }
  return true;
}

void RunControl::Btn_Prog_StopClick() {
  // The stop is marked wanted first, so a send the link cannot take now is retried by Tick.
  stopWanted_ = true;
  TrySendStop();
}

void RunControl::TrySendStop() {
  if (!stopWanted_) return;
  if (!link_ || link_->State() != ConnState::Connected) {
    // Nothing goes out on a link that is down; a stop sent when it comes
    // back would be a surprise.
    stopWanted_ = false;
    Refused(tr("Program nie został zatrzymany: brak połączenia."));
    return;
  }
  // A full queue or a command waiting for its answer holds it back: it is
  // offered again on the next tick.
  if (link_->SendCode(devlink::Byte(devlink::Cmd::StopProgram))) stopWanted_ = false;
}

void RunControl::Btn_Prog_PauseClick() {
  // The pause goes out first: a question must not hold it back.
  const std::uint8_t hold = CB_StopTimersWhilePause->isChecked() ? 1 : 0;
  if (!link_ || !link_->SendCode2(devlink::Byte(devlink::Cmd::PauseProgram), hold)) {
    Refused(tr("Program nie został wstrzymany."));
    return;
  }
  // Only a notice follows, after the pause has gone out. It also records the pair as accepted, so
  // a later step does not ask about the same mismatch.
  WarnProgramMatch();
}

void RunControl::CB_StopTimersWhilePauseClick() {
  const std::uint8_t hold = CB_StopTimersWhilePause->isChecked() ? 1 : 0;
  // Sends the pause command again, carrying the checkbox's new timer flag.
  if (!link_ || !link_->SendCode2(devlink::Byte(devlink::Cmd::PauseProgram), hold))
    Refused(tr("Ustawienie timerów nie zostało wysłane."));
}

void RunControl::ProgStepFowardClick() {
  // Steps ask about a program mismatch first, then go out without waiting for an acknowledgement.
  if (!ConfirmProgramMatch()) return;
  if (sources_.values) tracker_.Depart(*sources_.values);
  if (!link_ || !link_->SendCodeNoAck(devlink::Byte(devlink::Cmd::StepForward))) Refused(tr("Krok nie został wykonany."));
}

void RunControl::ProgStepBackClick() {
  if (!ConfirmProgramMatch()) return;
  if (sources_.values) tracker_.Depart(*sources_.values);
  if (!link_ || !link_->SendCodeNoAck(devlink::Byte(devlink::Cmd::StepBack))) Refused(tr("Krok nie został wykonany."));
}

// ---- The breakpoint -------------------------------------------------------

int RunControl::BreakpointLine() const { return view_->markerFindNext(0, 1u << kBreakpointSymbol); }

void RunControl::PaintBreakpointMark() {
  // The background is grey only when the enable box exists and is unchecked. The null check covers
  // the call from the constructor, which runs after BuildGroup.
  view_->setMarkerBackgroundColor(CB_BreakpointEnable && !CB_BreakpointEnable->isChecked() ? kBreakpointInactive
                                                                                           : kBreakpointActive,
                                  kBreakpointLine);
}

void RunControl::MarkBreakpoint(int line) {
  breakpointMark_->Clear();
  breakpointMark_->Add(line);
  PaintBreakpointMark();
}

bool RunControl::EnsureCompiled() {
  if (editor_.Compiler().IsCompiled()) return true;
  // A successful quiet checksum means the maps are current again; the watch is rebuilt because the
  // variable tables may have changed.
  if (editor_.SilentChecksum()) {
    RebuildWatch();
    return true;
  }
  editor_.SetStatusMessage(tr("Program zawiera błędy: skompiluj go (F7), popraw błędy i spróbuj ponownie."),
                           kErrorColour, kMessageTicks);
  return false;
}

QString RunControl::MatchWarning(debugger::ProgramMatch match) const {
  if (match == debugger::ProgramMatch::Differs)
    return tr("Program w pamięci sterownika różni się od programu w edytorze: zaznaczone linie nie odpowiadają "
              "temu, co wykonuje sterownik. Wyślij program do sterownika (F8), aby je uzgodnić.\n\nKontynuować?");
  return tr("Nie wiadomo, czy program w sterowniku jest programem z edytora (nie był wysłany ani uruchomiony od "
            "połączenia): zaznaczone linie mogą nie odpowiadać temu, co wykonuje sterownik.\n\nKontynuować?");
}

bool RunControl::ConfirmProgramMatch() {
  if (!EnsureCompiled()) return false;
  const debugger::ControllerProgram program = ControllerProgramNow();
  const std::uint16_t editorCrc = editor_.Compiler().Image().crc;
  const debugger::ProgramMatch match = debugger::CompareWithEditor(program, editorCrc);
  if (match == debugger::ProgramMatch::Same) return true;
  // The controller's checksum, or -1 when it is unknown, is paired with the editor CRC. Once the
  // user agrees for a pair, no question is asked until either value changes or the link is lost.
  // Example: unknown controller with editor CRC 0x5A5A gives the key (-1, 0x5A5A).
  const std::pair<int, int> key{program.known ? program.checksum : -1, editorCrc};
  if (acceptedMismatch_ == key) return true;
  if (!msgbox::AskOkCancel(&editor_, msgbox::Kind::Warning, tr("Program"), MatchWarning(match))) return false;
  acceptedMismatch_ = key;
  return true;
}

void RunControl::WarnProgramMatch() {
  if (!EnsureCompiled()) return;
  const debugger::ControllerProgram program = ControllerProgramNow();
  const std::uint16_t editorCrc = editor_.Compiler().Image().crc;
  const debugger::ProgramMatch match = debugger::CompareWithEditor(program, editorCrc);
  const std::pair<int, int> key{program.known ? program.checksum : -1, editorCrc};
  if (match == debugger::ProgramMatch::Same || acceptedMismatch_ == key) return;
  acceptedMismatch_ = key;
  QString text = MatchWarning(match);
  // Drops the trailing question, since here the user is only told.
  text.chop(QStringLiteral("\n\nKontynuować?").size());
  msgbox::Show(&editor_, msgbox::Kind::Warning, tr("Program"), text);
}

bool RunControl::SendBreakpoint(std::uint16_t instruction) {
  // The flag brackets the send, so LinkCommandFailed ignores SetBreakpoint failures reported
  // during it.
  sendingBreakpoint_ = true;
  const bool sent = link_ && link_->SendCodeWord(devlink::Byte(devlink::Cmd::SetBreakpoint), instruction);
  sendingBreakpoint_ = false;
  if (sent) return true;
  Refused(tr("Breakpoint nie został wysłany do sterownika."));
  return false;
}

// Checks in this order: compiled, the line holds an instruction, the instruction lies within the
// controller program's known size, and, when ask is set, the user accepts a mismatch. The
// instruction, the enable box and the mark change only after the link takes the command.
bool RunControl::PlaceBreakpoint(int line, bool ask) {
  if (!EnsureCompiled()) return false;
  const kvl::Compiler& c = editor_.Compiler();
  const auto instruction = debugger::BreakpointInstruction(line, [&c](int l) { return c.InstructionOfLine(l); });
  if (!instruction) {
    editor_.SetStatusMessage(tr("Ta linia nie zawiera rozkazu programu: ustaw breakpoint na linii z komendą."),
                             kWarning, kMessageTicks);
    return false;
  }
  if (const char* refusal = debugger::PastEndRefusal(*instruction, ControllerProgramNow())) {
    editor_.SetStatusMessage(Tr(refusal), kErrorColour, kMessageTicks);
    return false;
  }
  if (ask && !ConfirmProgramMatch()) return false;
  if (!SendBreakpoint(*instruction)) return false;
  breakpointInstruction_ = *instruction;
  CB_BreakpointEnable->setChecked(true);
  MarkBreakpoint(line);
  return true;
}

void RunControl::SetBreakpoint(int line) {
  // A breakpoint the user sets ends any run to cursor without restoring the breakpoint it
  // replaced.
  oneShot_.reset();
  PlaceBreakpoint(line, true);
}

void RunControl::ResetBreakpoint() {
  oneShot_.reset();
  // If the clearing command is refused, the mark and the stored instruction stay as they were.
  if (!SendBreakpoint(devlink::kNoBreakpoint)) return;
  breakpointInstruction_ = devlink::kNoBreakpoint;
  breakpointMark_->Clear();
  CB_BreakpointEnable->setChecked(false);
}

void RunControl::ToggleBreakpoint(int line) {
  // Clicking the marked line clears the breakpoint; clicking any other line moves it there.
  if (breakpointMark_->Has(line)) ResetBreakpoint();
  else SetBreakpoint(line);
}

void RunControl::CB_BreakpointEnableClick() {
  const bool on = CB_BreakpointEnable->isChecked();
  // Checking the box without a placed breakpoint is undone, with a hint on how to set one.
  if (on && breakpointInstruction_ == devlink::kNoBreakpoint) {
    CB_BreakpointEnable->setChecked(false);
    editor_.SetStatusMessage(tr("Brak breakpointu: ustaw go w menu podręcznym programu lub kliknięciem na marginesie."),
                             kWarning, kMessageTicks);
    return;
  }
  // Unchecking sends kNoBreakpoint but keeps breakpointInstruction_, so checking again re-sends
  // it. A refused send puts the box back.
  if (!SendBreakpoint(on ? breakpointInstruction_ : devlink::kNoBreakpoint)) {
    CB_BreakpointEnable->setChecked(!on);
    return;
  }
  PaintBreakpointMark();
}

void RunControl::RunToCursor() {
  OneShot shot;
  // The current line, instruction and enable state are saved before PlaceBreakpoint overwrites
  // them. oneShot_ is set only after placing succeeds.
  shot.previousLine = BreakpointLine();
  shot.previousInstruction = breakpointInstruction_;
  shot.previousEnabled = CB_BreakpointEnable->isChecked();
  if (!PlaceBreakpoint(view_->CaretLine(), true)) return;
  shot.instruction = breakpointInstruction_;
  oneShot_ = shot;
  // Not started: the one-shot breakpoint must not stay behind.
  if (!Start()) EndRunToCursor();
}

void RunControl::EndRunToCursor() {
  // oneShot_ must hold a value here. It is copied and cleared before anything is sent.
  const OneShot shot = *oneShot_;
  oneShot_.reset();
  // The breakpoint the run replaced comes back, in the controller too.
  const bool restore = shot.previousLine >= 0 && shot.previousInstruction != devlink::kNoBreakpoint;
  // A previous breakpoint is restored only if it had both a mark and an instruction. A disabled
  // one gets its mark and instruction back but is sent as kNoBreakpoint.
  const std::uint16_t instruction =
      restore && shot.previousEnabled ? shot.previousInstruction : devlink::kNoBreakpoint;
  if (!SendBreakpoint(instruction)) return;
  breakpointInstruction_ = restore ? shot.previousInstruction : devlink::kNoBreakpoint;
  CB_BreakpointEnable->setChecked(restore && shot.previousEnabled);
  breakpointMark_->Clear();
  if (restore) MarkBreakpoint(shot.previousLine);
}

// F10 stops the program also from the editor's modal boxes, where the
// menu's shortcut cannot reach.
bool RunControl::eventFilter(QObject* watched, QEvent* event) {
  // Only a non-repeated F10 while a modal widget is active is taken. Walking up the modal's
  // parents confirms it belongs to the editor, so modal boxes of other windows keep their F10.
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  QWidget* modal = QApplication::activeModalWidget();
  if (key->key() != Qt::Key_F10 || !modal || key->isAutoRepeat()) return QObject::eventFilter(watched, event);
  for (QWidget* w = modal; w; w = w->parentWidget()) {
    if (w == &editor_) {
      Btn_Prog_StopClick();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
