#pragma once
// The program editor: the Program and Definitions documents, the project
// files of a program, compiling and sending it, the hints and labels panels,
// the compiler's console and the status line.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

#include "Compiler.h"

class EditView;
class EditorHelp;
class FindReplaceDialog;
class InsertCommands;
class LinkManager;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QTimer;
class QWidget;
class RunControl;
class TFPosPanel;
class TFormUpload;

class TFDavOruz : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFDavOruz(QWidget* parent = nullptr);
  ~TFDavOruz() override;

  // The windows the editor works with; any may be null (tests).
  void Attach(LinkManager* link, TFPosPanel* positions, TFormUpload* upload);
  // What the editor's "I/O" and "X/Y" buttons and its "Dodatki" menu call to
  // open the tool windows (which may be made only then); their buttons and
  // items stay disabled until given.
  using WindowOpener = std::function<void()>;
  void AttachViews(WindowOpener preview, WindowOpener visualisation, WindowOpener jog);

  // What a compilation left: the image, the tables, the compiled flag. The
  // transfer dialog and the console read it.
  kvl::Compiler& Compiler() { return compiler_; }
  int ProgramBank() const;
  int PositionBank() const;
  // The file the program was opened from or saved to; none for a new one.
  const std::optional<QString>& ProgramPath() const { return programPath_; }
  // Unsaved changes in the documents or in the position table.
  bool Modified() const;
  EditView* ProgramView() const { return LMDEditView1; }
  EditView* DefinitionsView() const { return LMDEditView2; }
  // Run control and debugging: the run-control group, the breakpoint and
  // the watch list (its Watch() lists the watched rows and their entries).
  RunControl* Debugger() const { return runControl_; }

  // The flows of the menu, for start-up and tests: each shows the boxes and
  // dialogs the user would see.
  void New();
  bool OpenPath(const QString& path);
  // False when nothing was written (the untitled marker, a failed write).
  bool SaveToPath(const QString& path);
  void Save();
  void SaveAs();
  bool Compile();
  // Compiles the documents without messages, marks or files, as the
  // console does after a program start; the image's checksum, or none when
  // the program does not compile.
  std::optional<std::uint16_t> SilentChecksum();
  void Upload();
  // The read-only switch: the documents cannot be typed into while a
  // program runs in the controller.
  void SetReadOnly(bool readOnly);

  // The Program view's context menu, by the clicked item's name
  // (Bookmark_Set, Bookmark_GoTo, LineCUT, LineCOPY, LinePASTE).
  void MenuHelpClick(const QString& item);

  // The insertion commands of the context menu ("Funkcje ruchu", ...):
  // their dialogs, created when first used (ProgramEditorInsert.cpp).
  InsertCommands& InsertItems();
  // Runs the insertion dialog of a context menu item and inserts its lines
  // before the caret line; false for an item that is no insertion command.
  bool InsertCommand(const QString& item);

  // A line from the position table: inserted before the caret line.
  void InsertLineAtCaret(const QString& line);

  void SetStatusMessage(const QString& text, const QColor& colour, int ticks);

  // Tests answer the file dialogs: the hook gets the dialog's title and
  // returns the chosen path, empty for Cancel.
  using FileDialogHook = std::function<QString(const QString& title)>;
  void SetFileDialogHook(FileDialogHook hook) { fileDialogHook_ = std::move(hook); }

  // The controller's settings file beside the program (.cfg): read on open
  // after the user agrees, written on save. Without them the editor leaves
  // the .cfg file alone. Each returns false with `error` saying why.
  // `held` tells whether there are settings to write at all (a read or a
  // file filled the configuration page); while there are none, a save
  // writes the program and says in the status line that no .cfg was written.
  using SettingsFileIo = std::function<bool(const QString& path, QString& error)>;
  void SetSettingsFiles(SettingsFileIo read, SettingsFileIo write, std::function<bool()> held = {}) {
    readSettingsFile_ = std::move(read);
    writeSettingsFile_ = std::move(write);
    settingsHeld_ = std::move(held);
  }

  // The program ends: unsaved changes are asked about as when the editor
  // closes; false when the user keeps them. The window's settings are
  // written when it is open.
  bool ConfirmQuit();

  // Settings of kvc_config.ini (read at creation, written at close).
  void ReadSettings();
  void WriteSettings();

 signals:
  // A compilation replaced the image and the compiler's tables.
  void compiled();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The texts built from pieces; the rest follow the language by themselves.
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateTitle();
  void BuildTopBar(QWidget* parent);
  void BuildHintsPanel(QWidget* parent);
  void BuildLabelsPanel(QWidget* parent);
  void BuildConsole(QWidget* parent);
  // The console's height that keeps its text and all its buttons in view.
  int ConsoleShownMinimum() const;
  void BuildMenu();
  QAction* AddAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {});

  // ProgramEditorFiles.cpp
  QString AskProgramPath(bool save);
  QString ChooseProgramPath(bool save);
  // "Otwórz": unsaved changes are asked about before the open dialog.
  void OpenClick();
  // Lines holding characters the Windows-1250 files cannot store are named
  // and the user decides; false when the save should not go on.
  bool ConfirmUnsavableCharacters();
  // True when the documents may be replaced: nothing unsaved, the user
  // chose not to save, or the save went through.
  bool AskToSaveChanges();
  const kvl::PositionTable& PositionRows();
  void UpdateCaption(const QString& path);
  bool SaveDocument(EditView* view, const QString& path, QString& error);
  bool LoadDocument(EditView* view, const QString& path);
  void LoadPositionsMenu();
  void SavePositionsMenu();

  // ProgramEditorCompile.cpp
  struct ConsoleLine {
    QString text;
    QColor background;  // invalid: the console's own
  };
  void AddConsoleLine(const QString& text, const QColor* background = nullptr);
  // All of `lines` in one edit of the console: each edit relays out and
  // repaints the console, so a compile's report goes in at once.
  void AddConsoleLines(const QList<ConsoleLine>& lines);
  void ShowError(int step);
  void Btn_PrevErrorClick();
  void Btn_NextErrClick();
  void Btn_ConsoleHideClick();
  void RevealConsole();  // shows the console if the user hid it
  void GoToLabel(const QString& name);
  void PageControl_HelpChange();
  void FillHintLists();
  void ShowHelpFor(const QString& name, bool command);
  void RefillPanelLabels();

  void ShowContextMenu(const QPoint& at);
  void AddInsertItems(QMenu& menu);
  EditView* FocusedView() const;
  EditView* EditTarget() const;
  void Find();
  void Replace();
  void FindNext();
  void TimerMainTimer();
  void SlidePanels();
  void ViewClicked(EditView* view, int line);
  void TextChanged();

  kvl::Compiler compiler_;
  LinkManager* link_ = nullptr;
  TFPosPanel* positions_ = nullptr;
  WindowOpener preview_;
  WindowOpener visualisation_;
  WindowOpener jog_;
  TFormUpload* upload_ = nullptr;
  kvl::PositionTable ownPositions_;  // without a position window

  std::optional<QString> programPath_;
  // What the settings file holds for "no program" ("0", or the blank it was
  // read as), written back unchanged while no program has a path.
  QString noPathEntry_ = "0";
  bool modified_ = false;
  bool loading_ = false;  // text set by a file or New, not typed
  QString statusText_ = "...";
  QColor statusColour_;
  int statusTicks_ = 0;
  std::string lineBuffer_;
  int bookmarkLine_ = 0;
  int errorIndex_ = 0;
  bool commandsCollapsed_ = false, labelsCollapsed_ = false;
  int consoleHeightMemory_ = -1;
  // Whether the user left the console open: its text is also invisible while
  // the window is, so the widget cannot tell.
  bool consoleShown_ = true;
  int consoleHeight_ = 150;
  bool firstShow_ = true;
  FileDialogHook fileDialogHook_;
  SettingsFileIo readSettingsFile_, writeSettingsFile_;
  std::function<bool()> settingsHeld_;
  // The program is ending and its changes were asked about once already.
  bool quitConfirmed_ = false;
  FindReplaceDialog* findDialog_ = nullptr;
  EditorHelp* help_ = nullptr;
  InsertCommands* insertCommands_ = nullptr;
  RunControl* runControl_ = nullptr;

  QTabWidget* PageControlEditor;
  EditView* LMDEditView1;
  EditView* LMDEditView2;
  QComboBox* ComboBox_ProgBank;
  QComboBox* ComboBox_PosBank;
  QWidget* Panel_Commands;
  QTabWidget* PageControl_Help;
  QListWidget* ListBox_Cmd;
  QListWidget* ListBox_Regs;
  QListWidget* ListBox_Var;
  QListWidget* ListBox_Labels;
  QTextEdit* Memo_CmdInfo;
  QPushButton* Btn_PanelCommandsHide;
  QWidget* Panel_Labels;
  QListWidget* ListBox_PanelLabels;
  QPushButton* Btn_PanelLabelsHide;
  QSplitter* Splitter_Console;
  QGroupBox* Panel_Console;
  QTextEdit* RichEdit_Console;
  QPushButton* Btn_PrevError;
  QPushButton* Btn_NextErr;
  QPushButton* Btn_ConsoleHide;
  QLineEdit* Edit_StatusBarText;
  QLineEdit* Edit_StatusBarCom;
  QTimer* TimerMain;
  QTimer* TimerSlide;
};
