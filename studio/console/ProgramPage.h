#pragma once
// The console page "Program ruchu": how the controller activates its program
// after power-on and which banks it runs, start / pause / stop with the run
// state, and a compiled-program file opened to see what it holds before it
// is sent to the controller.
//
// The page sends through the link; the console reads the activation settings
// for it (the settings read chain) and gives it the run state to show.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Layouts.h"

class LinkManager;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
// The compiled program's image has a field named like Qt's "slots" keyword:
// its header is included before any Qt header, in the .cpp files only.
namespace kvl {
struct CompiledProgram;
}

class ProgramPage : public QWidget {
  Q_OBJECT

 public:
  explicit ProgramPage(QWidget* parent = nullptr);
  ~ProgramPage() override;

  // Until a link is given, the buttons send nothing.
  void Attach(LinkManager* link) { link_ = link; }
  // Where "Otwórz plik" gets its path: the open dialog unless set (tests
  // answer it). An empty path means cancelled.
  using FileChooser = std::function<QString()>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // The transfer to the controller. Until it is given, "Programuj" says that
  // sending is not available and sends nothing.
  using UploadHandler = std::function<void(const kvl::CompiledProgram&)>;
  void SetUploadHandler(UploadHandler handler) { upload_ = std::move(handler); }
  // The program editor; its button stays disabled until it is given.
  void SetEditorOpener(std::function<void()> open);

  // The activation settings the controller reported (reply 0x36).
  void ShowActivation(const devlink::Activation& a);
  // The activation as the page shows it, changes not yet written included;
  // empty while the mode or a bank is not chosen.
  std::optional<devlink::Activation> ShownActivation() const;
  // One refresh of the run state from the last I/O status; and the state
  // when there is no current one (link down).
  void ShowRunState(const devlink::IoStatus& status);
  void ShowNoRunState();

  // The compiled program opened last; null when none is open or the last
  // file was not usable.
  const kvl::CompiledProgram* Loaded() const { return loaded_.get(); }
  // Opens `path` as "Otwórz plik" does after the dialog.
  void OpenKvcFile(const QString& path);

  // Handlers.
  void Btn_SaveProgSettingsClick();
  void Btn_Prog_StartClick();
  void Btn_Prog_PauseClick();
  void Btn_Prog_StopClick();
  void Btn_OpenKvcToProgClick();
  void Bt_UploadProgramClick();

 signals:
  // "Odczytaj": the console reads all settings from the controller.
  void readSettingsRequested();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  // The chosen activation; false (and the user told) when a choice is missing.
  bool ChosenActivation(devlink::Activation& a);
  void ShowLoaded(const QString& path);

  LinkManager* link_ = nullptr;
  FileChooser chooseFile_;
  UploadHandler upload_;
  std::function<void()> openEditor_;
  std::unique_ptr<kvl::CompiledProgram> loaded_;

  QPushButton* Btn_ProgramKVC;
  QGroupBox* runGroup_;
  QGroupBox* Rb_RunProgramMode;
  std::array<QRadioButton*, 3> modes_{};
  QButtonGroup* modeGroup_;
  QGroupBox* banksGroup_;
  QLabel* progBankCaption_;
  QComboBox* ComboBox_RunProgBank;
  QLabel* posBankCaption_;
  QComboBox* ComboBox_RunPosBank;
  QPushButton* Btn_SaveProgSettings;
  QPushButton* BitBtn1;
  QGroupBox* statusGroup_;
  QLabel* Disp_ProgramStatus;
  QPushButton* Btn_Prog_Start;
  QPushButton* Btn_Prog_Pause;
  QPushButton* Btn_Prog_Stop;
  QGroupBox* fileGroup_;
  QPushButton* Btn_OpenKvcToProg;
  QPushButton* Bt_UploadProgram;
  QLabel* Label_KvcInfo;
  QString loadedName_;
};
