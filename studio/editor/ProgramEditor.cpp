// The editor window: its regions, menu, context menu, timers and the
// actions that only move text between controls.

#include "ProgramEditor.h"

#include <tuple>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "ValueEntry.h"
#include "AppInfo.h"
#include "EditorHelp.h"
#include "EditView.h"
#include "FindReplace.h"
#include "LinkManager.h"
#include "PositionPanel.h"
#include "DebugWatch.h"
#include "RunControl.h"
#include "ProgramTestRun.h"
#include "TextCodec.h"
#include "ValueEntry.h"

namespace {

// Full width of the hints panel. SlidePanels grows it back to this width when it is reopened, and
// the constructor's layout also starts the panel at this width.
constexpr int kCommandsWidth = 300;
constexpr int kLabelsWidth = 216;
// Width a collapsed panel shrinks to, which leaves room for its hide button. Both panels slide in
// steps of kSlideStep, so the hints panel collapses 300→275→…→25 in 11 ticks of TimerSlide (about
// 110 ms at 10 ms a tick).
constexpr int kCollapsedWidth = 25;
constexpr int kSlideStep = 25;

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

QListWidget* List(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  return l;
}

// A state colour with a text colour that reads on it in any palette. The
// status line is refreshed by the editor's timer whether or not it changed,
// and a line edit repaints on every palette it is given.
void Paint(QLineEdit* edit, const QColor& colour) {
  // The check compares against the Base role, so a colour already shown costs nothing on each 40
  // ms tick of TimerMainTimer.
  if (edit->palette().color(QPalette::Base) == colour) return;
  SetBackground(edit, colour);
}

}  // namespace

// Build order matters. BuildTopBar adds its row to `outer`, so the central layout must exist
// first. BuildHintsPanel must run before RunControl is made, because RunControl is given
// PageControl_Help, ListBox_Regs and ListBox_Var. TimerMain is created stopped; showEvent starts
// it.
TFDavOruz::TFDavOruz(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TFDavOruz");
  RetranslateTitle();
  // Seeds the status colour with the palette's Button colour, the same colour TimerMainTimer
  // paints once a message's ticks run out.
  statusColour_ = palette().color(QPalette::Button);

  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(4, 4, 4, 4);
  BuildTopBar(central);

  Splitter_Console = new QSplitter(Qt::Vertical, central);
  Splitter_Console->setObjectName("Splitter_Console");
  auto* middle = new QWidget(Splitter_Console);
  auto* row = new QHBoxLayout(middle);
  row->setContentsMargins(0, 0, 0, 0);
  BuildHintsPanel(middle);
  // The tabs are added in the order Program then Definicje, so tab index 0 is always the Program
  // view.
  PageControlEditor = new QTabWidget(middle);
  PageControlEditor->setObjectName("PageControlEditor");
  // Only the Program view gets `true` as its second argument, and only it gets the context menu
  // below.
  LMDEditView1 = new EditView(syntax::Variant::Program, true, PageControlEditor);
  LMDEditView1->setObjectName("LMDEditView1");
  LMDEditView2 = new EditView(syntax::Variant::Definitions, false, PageControlEditor);
  LMDEditView2->setObjectName("LMDEditView2");
  PageControlEditor->addTab(LMDEditView1, tr("Program"));
  PageControlEditor->addTab(LMDEditView2, tr("Definicje"));
  BuildLabelsPanel(middle);
  row->addWidget(Panel_Commands);
  row->addWidget(PageControlEditor, 1);
  row->addWidget(Panel_Labels);
  Splitter_Console->addWidget(middle);
  BuildConsole(Splitter_Console);
  Splitter_Console->addWidget(Panel_Console);
  // Stretch factor 1 on index 0 gives any extra height to the editor row. The console, at index 1,
  // keeps its own height and cannot be collapsed by dragging the splitter.
  Splitter_Console->setStretchFactor(0, 1);
  Splitter_Console->setCollapsible(1, false);
  outer->addWidget(Splitter_Console, 1);

  auto* statusRow = new QHBoxLayout;
  Edit_StatusBarText = new QLineEdit("...", central);
  Edit_StatusBarText->setObjectName("Edit_StatusBarText");
  Edit_StatusBarText->setReadOnly(true);
  Edit_StatusBarCom = new QLineEdit(tr("Offline"), central);
  Edit_StatusBarCom->setObjectName("Edit_StatusBarCom");
  Edit_StatusBarCom->setReadOnly(true);
  Edit_StatusBarCom->setFixedWidth(90);
  Edit_StatusBarCom->setAlignment(Qt::AlignCenter);
  // The COM field starts red with "Offline". The first timer tick repaints it from the link state.
  Paint(Edit_StatusBarCom, ToQColor(colors::kError));
  statusRow->addWidget(Edit_StatusBarText, 1);
  statusRow->addWidget(Edit_StatusBarCom);
  outer->addLayout(statusRow);
  setCentralWidget(central);
  BuildMenu();
  runControl_ = new RunControl(*this, PageControl_Help, ListBox_Regs, ListBox_Var);
  runControl_->BuildMenu(menuBar());
  // Index 1 places the run-control group between the top bar (index 0, added by BuildTopBar) and
  // the splitter.
  outer->insertWidget(1, runControl_->Group());
  // This assumes BuildHintsPanel gave Panel_Commands a QVBoxLayout. The watch list is appended
  // under the help memo with stretch 1.
  static_cast<QVBoxLayout*>(Panel_Commands->layout())->addWidget(runControl_->Watch(), 1);

  for (EditView* v : {LMDEditView1, LMDEditView2}) {
    connect(v, &QsciScintilla::textChanged, this, &TFDavOruz::TextChanged);
    // The lambda captures the view, so ViewClicked knows which document's breakpoints to edit.
    connect(v, &EditView::clicked, this, [this, v](int line) { ViewClicked(v, line); });
  }
  LMDEditView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LMDEditView1, &QWidget::customContextMenuRequested, this, &TFDavOruz::ShowContextMenu);

  TimerMain = new QTimer(this);
  TimerMain->setObjectName("TimerMain");
  // At 40 ms a tick, 25 ticks make one second. SetStatusMessage(text, colour, 50) therefore keeps
  // a message for about two seconds.
  TimerMain->setInterval(40);
  connect(TimerMain, &QTimer::timeout, this, &TFDavOruz::TimerMainTimer);
  TimerSlide = new QTimer(this);
  TimerSlide->setObjectName("TimerSlide");
  TimerSlide->setInterval(10);
  connect(TimerSlide, &QTimer::timeout, this, &TFDavOruz::SlidePanels);

  // Runs last, after every named widget and action exists, because settings may be applied to
  // them.
  ReadSettings();
}

TFDavOruz::~TFDavOruz() = default;

void TFDavOruz::RetranslateTitle() {
  setWindowTitle(tr("Tworzenie programów ruchu (DAVOruz) ver.:") + QString(appinfo::kVersion));
}

// The title joins a translated text with the version number, so it cannot retranslate by itself.
// runControl_ is checked because it is null until late in the constructor.
void TFDavOruz::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateTitle();
    if (runControl_) runControl_->RetranslateHints();
  }
  QMainWindow::changeEvent(event);
}

// The buttons and actions are found by the object names given in BuildTopBar and BuildMenu.
// Passing an empty function disables its controls again.
void TFDavOruz::AttachViews(WindowOpener preview, WindowOpener visualisation, WindowOpener jog) {
  preview_ = std::move(preview);
  visualisation_ = std::move(visualisation);
  jog_ = std::move(jog);
  findChild<QPushButton*>("Btn_PreviewPanel")->setEnabled(bool(preview_));
  findChild<QPushButton*>("Btn_Visualisation")->setEnabled(bool(visualisation_));
  findChild<QAction*>("ShowPreview")->setEnabled(bool(preview_));
  findChild<QAction*>("ShowVisualisation")->setEnabled(bool(visualisation_));
  findChild<QAction*>("ShowJog")->setEnabled(bool(jog_));
}

// The pointers are stored as given and may be null. The defaulted destructor does not delete them.
void TFDavOruz::Attach(LinkManager* link, TFPosPanel* positions, TFormUpload* upload) {
  link_ = link;
  positions_ = positions;
  upload_ = upload;
}

int TFDavOruz::ProgramBank() const { return ComboBox_ProgBank->currentIndex(); }
int TFDavOruz::PositionBank() const { return ComboBox_PosBank->currentIndex(); }

void TFDavOruz::BuildTopBar(QWidget* parent) {
  auto* bar = new QHBoxLayout;
  auto* project = new QGroupBox(tr("Projekt"), parent);
  auto* p = new QHBoxLayout(project);
  const std::pair<const char*, QString> buttons[] = {
      {"Btn_ProgramOpen", tr("Otwórz")},     {"Btn_Save", tr("Zapisz")},
      {"Btn_ProgramSaveAs", tr("Zapisz jako")}, {"Btn_Compile", tr("Kompiluj")},
      {"Bt_UploadProgram", tr("Wyślij do sterownika")}};
  // Each button is found right after by its object name, so these names must stay unique within
  // the window.
  for (const auto& [name, text] : buttons) p->addWidget(Button(project, name, text));
  connect(findChild<QPushButton*>("Btn_ProgramOpen"), &QPushButton::clicked, this, &TFDavOruz::OpenClick);
  connect(findChild<QPushButton*>("Btn_Save"), &QPushButton::clicked, this, &TFDavOruz::Save);
  connect(findChild<QPushButton*>("Btn_ProgramSaveAs"), &QPushButton::clicked, this, &TFDavOruz::SaveAs);
  connect(findChild<QPushButton*>("Btn_Compile"), &QPushButton::clicked, this, &TFDavOruz::Compile);
  connect(findChild<QPushButton*>("Bt_UploadProgram"), &QPushButton::clicked, this, &TFDavOruz::Upload);

  auto* banks = new QGroupBox(tr("Numer banku pamięci"), parent);
  auto* b = new QHBoxLayout(banks);
  ComboBox_ProgBank = new QComboBox(banks);
  ComboBox_ProgBank->setObjectName("ComboBox_ProgBank");
  for (int i = 1; i <= 4; ++i) ComboBox_ProgBank->addItem(QString::number(i));
  // The program-bank combo is created disabled. The position bank stays selectable.
  ComboBox_ProgBank->setEnabled(false);
  ComboBox_PosBank = new QComboBox(banks);
  ComboBox_PosBank->setObjectName("ComboBox_PosBank");
  for (int i = 1; i <= 8; ++i) ComboBox_PosBank->addItem(QString::number(i));
  b->addWidget(new QLabel(tr("Program:"), banks));
  b->addWidget(ComboBox_ProgBank);
  b->addWidget(new QLabel(tr("Pozycje:"), banks));
  b->addWidget(ComboBox_PosBank);

  auto* tools = new QGroupBox(parent);
  auto* t = new QHBoxLayout(tools);
  auto* posPanel = Button(tools, "Btn_PosPanel", tr("Tablica pozycji"));
  t->addWidget(posPanel);
  connect(posPanel, &QPushButton::clicked, this, [this] {
    // positions_ may be null when no position window was attached; the click then does nothing.
    if (QWidget* w = positions_) {
      w->show();
      w->raise();
    }
  });
  // The diagnostic panel and the XY view, as on the console.
  for (const auto& [name, text, window] : {std::tuple{"Btn_PreviewPanel", "I/O", &preview_},
                                           std::tuple{"Btn_Visualisation", "X/Y", &visualisation_}}) {
    // In this loop `b` shadows the banks layout `b`, which is no longer used here.
    auto* b = Button(tools, name, text);
    // Short captions: the top bar has no room to spare at the stored width.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 16);
    b->setEnabled(false);
    t->addWidget(b);
    // The lambda captures a pointer to the member function object, not a copy. An opener given
    // later through AttachViews is therefore seen without reconnecting.
    connect(b, &QPushButton::clicked, this, [open = window] {
      if (*open) (*open)();
    });
  }

  bar->addWidget(project);
  bar->addWidget(banks);
  bar->addWidget(tools);
  bar->addStretch(1);
  // This requires the parent's layout to already be a QVBoxLayout; the constructor creates `outer`
  // before calling this.
  static_cast<QVBoxLayout*>(parent->layout())->addLayout(bar);
}

void TFDavOruz::BuildHintsPanel(QWidget* parent) {
  Panel_Commands = new QGroupBox(tr("Panel podpowiedzi"), parent);
  Panel_Commands->setObjectName("Panel_Commands");
  Panel_Commands->setFixedWidth(kCommandsWidth);
  auto* v = new QVBoxLayout(Panel_Commands);
  auto* head = new QHBoxLayout;
  Btn_PanelCommandsHide = Button(Panel_Commands, "Btn_PanelCommandsHide", "<");
  Btn_PanelCommandsHide->setFixedWidth(22);
  head->addWidget(EditorHelp::MakeHelpButton(Panel_Commands));
  head->addStretch(1);
  head->addWidget(Btn_PanelCommandsHide);
  v->addLayout(head);
  PageControl_Help = new QTabWidget(Panel_Commands);
  PageControl_Help->setObjectName("PageControl_Help");
  ListBox_Cmd = List(PageControl_Help, "ListBox_Cmd");
  ListBox_Regs = List(PageControl_Help, "ListBox_Regs");
  ListBox_Var = List(PageControl_Help, "ListBox_Var");
  ListBox_Labels = List(PageControl_Help, "ListBox_Labels");
  // The tab order CMD, REG, VAR, LAB fixes the tab indices that PageControl_HelpChange receives.
  PageControl_Help->addTab(ListBox_Cmd, "CMD");
  PageControl_Help->addTab(ListBox_Regs, "REG");
  PageControl_Help->addTab(ListBox_Var, "VAR");
  PageControl_Help->addTab(ListBox_Labels, "LAB");
  v->addWidget(PageControl_Help, 2);
  Memo_CmdInfo = new QTextEdit(Panel_Commands);
  Memo_CmdInfo->setObjectName("Memo_CmdInfo");
  Memo_CmdInfo->setReadOnly(true);
  v->addWidget(Memo_CmdInfo, 1);
  connect(PageControl_Help, &QTabWidget::currentChanged, this, &TFDavOruz::PageControl_HelpChange);
  // A CMD entry asks ShowHelpFor for command help (true) and a REG entry for register help
  // (false). A LAB entry jumps to the label instead.
  connect(ListBox_Cmd, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ShowHelpFor(i->text(), true); });
  connect(ListBox_Regs, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { ShowHelpFor(i->text(), false); });
  connect(ListBox_Labels, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { GoToLabel(i->text()); });
  // The click only flips the flag and starts TimerSlide. SlidePanels moves the width and stops the
  // timer once both panels reach their targets.
  connect(Btn_PanelCommandsHide, &QPushButton::clicked, this, [this] {
    commandsCollapsed_ = !commandsCollapsed_;
    TimerSlide->start();
  });
}

void TFDavOruz::BuildLabelsPanel(QWidget* parent) {
  Panel_Labels = new QGroupBox(tr("Etykiety"), parent);
  Panel_Labels->setObjectName("Panel_Labels");
  Panel_Labels->setFixedWidth(kLabelsWidth);
  auto* v = new QVBoxLayout(Panel_Labels);
  Btn_PanelLabelsHide = Button(Panel_Labels, "Btn_PanelLabelsHide", ">");
  Btn_PanelLabelsHide->setFixedWidth(22);
  v->addWidget(Btn_PanelLabelsHide, 0, Qt::AlignLeft);
  ListBox_PanelLabels = List(Panel_Labels, "ListBox_PanelLabels");
  v->addWidget(ListBox_PanelLabels, 1);
  connect(ListBox_PanelLabels, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { GoToLabel(i->text()); });
  connect(Btn_PanelLabelsHide, &QPushButton::clicked, this, [this] {
    labelsCollapsed_ = !labelsCollapsed_;
    TimerSlide->start();
  });
}

void TFDavOruz::BuildConsole(QWidget* parent) {
  Panel_Console = new QGroupBox(tr("Konsola"), parent);
  Panel_Console->setObjectName("Panel_Console");
  // No fixed minimum: the layout's keeps the buttons in view whatever the
  // splitter is dragged to.
  Panel_Console->setMaximumHeight(250);
  auto* h = new QHBoxLayout(Panel_Console);
  RichEdit_Console = new QTextEdit(Panel_Console);
  RichEdit_Console->setObjectName("RichEdit_Console");
  RichEdit_Console->setReadOnly(true);
  RichEdit_Console->setLineWrapMode(QTextEdit::NoWrap);
  // Courier New is asked for with a Monospace style hint, so columns stay aligned where that font
  // is missing.
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(13);
  RichEdit_Console->setFont(mono);
  h->addWidget(RichEdit_Console, 1);
  // Takes the room of the hidden text, so that "Pokaż" keeps its own size.
  h->addStretch(0);
  auto* buttons = new QVBoxLayout;
  Btn_PrevError = Button(Panel_Console, "Btn_PrevError", tr("Poprzedni błąd"));
  Btn_NextErr = Button(Panel_Console, "Btn_NextErr", tr("Następny błąd"));
  Btn_ConsoleHide = Button(Panel_Console, "Btn_ConsoleHide", tr("Ukryj"));
  buttons->addWidget(Btn_PrevError);
  buttons->addWidget(Btn_NextErr);
  buttons->addWidget(Btn_ConsoleHide);
  buttons->addStretch(1);
  h->addLayout(buttons);
  connect(Btn_PrevError, &QPushButton::clicked, this, &TFDavOruz::Btn_PrevErrorClick);
  connect(Btn_NextErr, &QPushButton::clicked, this, &TFDavOruz::Btn_NextErrClick);
  connect(Btn_ConsoleHide, &QPushButton::clicked, this, &TFDavOruz::Btn_ConsoleHideClick);
}

int TFDavOruz::ConsoleShownMinimum() const {
  // Meaningful while the text and all buttons are laid out (the console is
  // not hidden): the hidden console lays out only its "Pokaż" button.
  return std::clamp(Panel_Console->minimumSizeHint().height(), 40, 250);
}

QAction* TFDavOruz::AddAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& key) {
  // Actions are parented to the window, so findChild<QAction*> can find them by object name
  // (AttachViews and the shortcut loop below rely on this).
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  menu->addAction(a);
  return a;
}

void TFDavOruz::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* project = bar->addMenu(tr("Projekt"));
  connect(AddAction(project, "ProjectNew", tr("Nowy")), &QAction::triggered, this, &TFDavOruz::New);
  connect(AddAction(project, "ProjectOpen", tr("Otwórz")), &QAction::triggered, this, &TFDavOruz::OpenClick);
  connect(AddAction(project, "ProjectSave", tr("Zapisz"), QKeySequence("Ctrl+S")), &QAction::triggered, this,
          &TFDavOruz::Save);
  connect(AddAction(project, "ProjectSaveAs", tr("Zapisz jako")), &QAction::triggered, this, &TFDavOruz::SaveAs);
  connect(AddAction(project, "ProjectCompile", tr("Kompiluj"), QKeySequence(Qt::Key_F7)), &QAction::triggered, this,
          &TFDavOruz::Compile);
  connect(AddAction(project, "ProjectUpload", tr("Wyślij do sterownika"), QKeySequence(Qt::Key_F8)),
          &QAction::triggered, this, &TFDavOruz::Upload);
  // The program's tests (NAME.tests beside it), run by qtr316sim; a second
  // click stops them. Their report goes to the console.
  auto* tests = new ProgramTestRun(this, [this](const QString& text, ProgramTestRun::Tone tone) {
    // Passed lines are coloured kReceived. Every other non-Plain tone is coloured kError, while
    // Plain lines get the console's own background through the null pointer.
    const QColor colour = ToQColor(tone == ProgramTestRun::Tone::Passed ? colors::kReceived : colors::kError);
    AddConsoleLine(text, tone == ProgramTestRun::Tone::Plain ? nullptr : &colour);
    // A report is shown even when the user had hidden the console, and the console scrolls to its
    // last line.
    RevealConsole();
    RichEdit_Console->moveCursor(QTextCursor::End);
  });
  tests->setObjectName("ProgramTestRun");
  connect(AddAction(project, "ProjectTest", tr("Testuj program")), &QAction::triggered, tests, &ProgramTestRun::Start);
  connect(AddAction(project, "PositionsLoad", tr("Wczytaj tablicę pozycji")), &QAction::triggered, this,
          &TFDavOruz::LoadPositionsMenu);
  connect(AddAction(project, "PositionsSave", tr("Zapisz tablicę pozycji")), &QAction::triggered, this,
          &TFDavOruz::SavePositionsMenu);

  QMenu* edit = bar->addMenu(tr("Edycja"));
  connect(AddAction(edit, "EditCopy", tr("Kopiuj"), QKeySequence("Ctrl+C")), &QAction::triggered, this,
          [this] { EditTarget()->copy(); });
  connect(AddAction(edit, "EditCut", tr("Wytnij"), QKeySequence("Ctrl+X")), &QAction::triggered, this,
          [this] { EditTarget()->cut(); });
  connect(AddAction(edit, "EditPaste", tr("Wklej"), QKeySequence("Ctrl+V")), &QAction::triggered, this,
          [this] { EditTarget()->paste(); });
  connect(AddAction(edit, "EditUndo", tr("Cofnij"), QKeySequence("Ctrl+Z")), &QAction::triggered, this, [this] {
    // Undo and redo do nothing unless one of the views has focus, unlike copy and paste.
    if (EditView* v = FocusedView()) v->undo();
  });
  connect(AddAction(edit, "EditRedo", tr("Powtórz"), QKeySequence("Ctrl+Shift+Z")), &QAction::triggered, this,
          [this] {
            if (EditView* v = FocusedView()) v->redo();
          });
  connect(AddAction(edit, "EditFind", tr("Szukaj"), QKeySequence("Ctrl+F")), &QAction::triggered, this,
          &TFDavOruz::Find);
  connect(AddAction(edit, "EditReplace", tr("Zamień")), &QAction::triggered, this, &TFDavOruz::Replace);
  connect(AddAction(edit, "EditFindNext", tr("Szukaj/zamień następne"), QKeySequence(Qt::Key_F3)),
          &QAction::triggered, this, &TFDavOruz::FindNext);
  // The views keep the clipboard and undo keys to themselves; the menu's
  // shortcuts would otherwise be ambiguous with theirs.
  for (const char* name : {"EditCopy", "EditCut", "EditPaste", "EditUndo", "EditRedo"})
    findChild<QAction*>(name)->setShortcutContext(Qt::WidgetShortcut);

  QMenu* extras = bar->addMenu(tr("Dodatki"));
  connect(AddAction(extras, "ShowPositions", tr("Tablica pozycji")), &QAction::triggered, this,
          [this] { findChild<QPushButton*>("Btn_PosPanel")->click(); });
  for (const auto& [name, text, window] :
       {std::tuple{"ShowPreview", tr("Panel diagnostyczny"), &preview_},
        std::tuple{"ShowVisualisation", tr("Panel pozycji XY"), &visualisation_},
        std::tuple{"ShowJog", tr("Sterowanie manualne (JOG)"), &jog_}}) {
    // Created disabled, like the top-bar buttons, until AttachViews supplies an opener.
    QAction* a = AddAction(extras, name, text);
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [open = window] {
      if (*open) (*open)();
    });
  }

  help_ = new EditorHelp(*this);
  // help_ is made after `extras` is filled, so its menus come after the tool items. ShowTrend is
  // added after them.
  help_->AddMenus(bar, extras);
  // Start-up connects the trend recorder to this item and enables it.
  AddAction(extras, "ShowTrend", tr("Przebiegi"))->setEnabled(false);
}

// The context menu of the Program view: the line operations and the bookmark.
void TFDavOruz::ShowContextMenu(const QPoint& at) {
  // The menu lives on the stack; exec blocks until an item is chosen or the menu is dismissed. Its
  // actions die with it.
  QMenu menu(this);
  menu.setObjectName("PopupMenuHelp");
  // Run-control items come first, then the bookmark and line items, then, after the separator, the
  // insertion commands.
  runControl_->AddContextItems(menu);
  const std::pair<const char*, QString> items[] = {
      {"Bookmark_Set", tr("Ustaw zakładkę")}, {"Bookmark_GoTo", tr("Skocz do zakładki")},
      {"LineCUT", tr("Wytnij linię")},        {"LineCOPY", tr("Kopiuj linię")},
      {"LinePASTE", tr("Wklej linię")}};
  for (const auto& [name, text] : items) {
    QAction* a = menu.addAction(text);
    a->setObjectName(name);
    const QString item = name;
    // Each action carries its object name, so MenuHelpClick dispatches on names like "LineCUT".
    connect(a, &QAction::triggered, this, [this, item] { MenuHelpClick(item); });
  }
  menu.addSeparator();
  AddInsertItems(menu);
  // `at` arrives in the Program view's coordinates and must be mapped to global coordinates for
  // exec.
  menu.exec(LMDEditView1->mapToGlobal(at));
}

void TFDavOruz::MenuHelpClick(const QString& item) {
  // Insertion commands and run-control items are tried first; each returns true when it handled
  // the name. Names matching no branch below fall through silently.
  if (InsertCommand(item)) return;
  if (runControl_->MenuItem(item)) return;
  EditView* v = LMDEditView1;
  const int caret = v->CaretLine();
  if (item == "Bookmark_Set") {
    bookmarkLine_ = caret;
  } else if (item == "Bookmark_GoTo") {
    // The bookmark is a bare line number, starting at 0. It is only followed while that line still
    // exists, e.g. not after the text shrank to fewer lines.
    if (bookmarkLine_ < v->LineCount()) v->SetCaretLine(bookmarkLine_);
  } else if (item == "LineCUT" || item == "LineCOPY") {
    // On a read-only view a cut returns before touching the buffer, while a copy still fills it.
    if (item == "LineCUT" && v->isReadOnly()) return;
    lineBuffer_ = v->LineText(caret);
    if (item == "LineCUT") v->DeleteLine(caret);
  } else if (item == "LinePASTE") {
    // lineBuffer_ starts empty, so a paste before any cut or copy passes an empty string.
    if (!v->isReadOnly()) v->InsertLine(caret, lineBuffer_);
  }
}

void TFDavOruz::InsertLineAtCaret(const QString& line) {
  if (LMDEditView1->isReadOnly()) return;
  // toStdString yields UTF-8, which kvl::Utf8ToCp1250 converts before InsertLine receives it.
  LMDEditView1->InsertLine(LMDEditView1->CaretLine(), kvl::Utf8ToCp1250(line.toStdString()));
}

// Null when neither view has focus, for example while the find dialog or a list holds it. Callers
// must check.
EditView* TFDavOruz::FocusedView() const {
  if (LMDEditView1->hasFocus()) return LMDEditView1;
  if (LMDEditView2->hasFocus()) return LMDEditView2;
  return nullptr;
}

// Never null: the Program view is the fallback.
EditView* TFDavOruz::EditTarget() const { return LMDEditView2->hasFocus() ? LMDEditView2 : LMDEditView1; }

void TFDavOruz::Find() {
  EditView* v = FocusedView();
  if (!v) return;
  // The dialog is created on first use with this window as parent, then reused for every later
  // Find and Replace.
  if (!findDialog_) findDialog_ = new FindReplaceDialog(this);
  findDialog_->OpenFind(v);
}

void TFDavOruz::Replace() {
  if (!findDialog_) findDialog_ = new FindReplaceDialog(this);
  findDialog_->OpenReplace(EditTarget());
}

void TFDavOruz::FindNext() {
  // Beeps when no search was opened yet or when Repeat reports failure.
  if (!findDialog_ || !findDialog_->Repeat(EditTarget())) QApplication::beep();
}

void TFDavOruz::SetReadOnly(bool readOnly) {
  LMDEditView1->SetReadOnly(readOnly);
  LMDEditView2->SetReadOnly(readOnly);
}

void TFDavOruz::SetStatusMessage(const QString& text, const QColor& colour, int ticks) {
  // The message is shown at once. TimerMainTimer then repaints it each tick until statusTicks_
  // reaches 0.
  statusText_ = text;
  statusColour_ = colour;
  statusTicks_ = ticks;
  Edit_StatusBarText->setText(text);
  Paint(Edit_StatusBarText, colour);
}

void TFDavOruz::TimerMainTimer() {
  if (statusTicks_ != 0) {
    // A negative count is never decremented, so such a message stays until the next
    // SetStatusMessage.
    if (statusTicks_ > 0) --statusTicks_;
    ShowText(Edit_StatusBarText, statusText_);
    Paint(Edit_StatusBarText, statusColour_);
  } else {
    ShowText(Edit_StatusBarText, "...");
    Paint(Edit_StatusBarText, palette().color(QPalette::Button));
  }
  // Offline whenever no LinkManager was attached.
  const bool online = link_ && link_->State() == ConnState::Connected;
  ShowText(Edit_StatusBarCom, online ? tr("Online") : tr("Offline"));
  Paint(Edit_StatusBarCom, online ? ToQColor(colors::kReceived) : ToQColor(colors::kError));
  // Run control is driven by the same 40 ms tick as the status line.
  runControl_->Tick();
}

void TFDavOruz::SlidePanels() {
  bool moving = false;
  auto step = [&moving](QWidget* panel, bool collapsed, int full) {
    const int w = panel->width();
    int next = w;
    // The step clamps at the target. With a 25 px step the hints panel reaches exactly 25, and the
    // labels panel goes 216→191→…→41→25.
    if (collapsed && w > kCollapsedWidth) next = std::max(kCollapsedWidth, w - kSlideStep);
    if (!collapsed && w < full) next = std::min(full, w + kSlideStep);
    if (next != w) {
      panel->setFixedWidth(next);
      moving = true;
    }
  };
  step(Panel_Commands, commandsCollapsed_, kCommandsWidth);
  step(Panel_Labels, labelsCollapsed_, kLabelsWidth);
  Btn_PanelCommandsHide->setText(commandsCollapsed_ ? ">" : "<");
  Btn_PanelLabelsHide->setText(labelsCollapsed_ ? "<" : ">");
  for (QWidget* w : Panel_Commands->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != Btn_PanelCommandsHide) w->setVisible(Panel_Commands->width() > kCollapsedWidth + kSlideStep);
  for (QWidget* w : Panel_Labels->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != Btn_PanelLabelsHide) w->setVisible(Panel_Labels->width() > kCollapsedWidth + kSlideStep);
  // The timer stops on the first tick with no movement, so HelpTabChanged runs once after the
  // hints panel has fully opened.
  if (!moving) TimerSlide->stop();
  if (!moving && !commandsCollapsed_) runControl_->HelpTabChanged();
}

void TFDavOruz::ViewClicked(EditView* view, int line) {
  // A click in a view removes the breakpoint on that line in that view's own list.
  view->Breakpoints().RemoveLine(line);
  // Clicking a view also hides the console, but only while the user has it open.
  if (consoleShown_) Btn_ConsoleHideClick();
}

void TFDavOruz::TextChanged() {
  // Text set during a load or New does not count as a change.
  if (loading_) return;
  modified_ = true;
  // Any typed change drops the compiled result, so a stale image cannot be sent after an edit.
  compiler_.ClearCompiled();
}

void TFDavOruz::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show fills the hint lists, opens the stored program and starts TimerMain. Later
  // shows after a hide skip all of this.
  if (!firstShow_) return;
  firstShow_ = false;
  FillHintLists();
  if (programPath_) OpenPath(*programPath_);
  // Cleared after OpenPath, so the loading itself does not leave the documents marked as changed.
  modified_ = false;
  TimerMain->start();
}

// positions_ may be null; only the editor's own flag then counts.
bool TFDavOruz::Modified() const { return modified_ || (positions_ && positions_->Modified()); }

bool TFDavOruz::ConfirmQuit() {
  if (!AskToSaveChanges()) return false;
  // Settings are written only while the window is visible.
  if (isVisible()) WriteSettings();
  // Ending the program closes this window too; the answer just given holds.
  quitConfirmed_ = true;
  return true;
}

void TFDavOruz::closeEvent(QCloseEvent* event) {
  if (quitConfirmed_) {
    event->accept();
    return;
  }
  // When the user keeps unsaved changes, the close is ignored and the window stays open.
  if (!AskToSaveChanges()) {
    event->ignore();
    return;
  }
  // Unlike ConfirmQuit, a normal close writes settings without checking visibility.
  WriteSettings();
  event->accept();
}
