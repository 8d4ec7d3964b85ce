// Before any Qt header: see ProgramPage.h.
#include "ProjectFiles.h"
#include "ProgramPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "AxisDisplay.h"
#include "Codes.h"
#include "LinkManager.h"
#include "MessageBox.h"
#include "Requests.h"
#include "ValueEntry.h"

using devlink::Cmd;

// Builds the page in three group boxes stacked in a column: run settings, program state and file.
// The editor button starts disabled and only SetEditorOpener enables it. The clicked lambda checks
// openEditor_ again because SetEditorOpener can also be given an empty function.
ProgramPage::ProgramPage(QWidget* parent) : QWidget(parent) {
  setObjectName("ProgramPage");
  Btn_ProgramKVC = new QPushButton(this);
  Btn_ProgramKVC->setObjectName("Btn_ProgramKVC");
  Btn_ProgramKVC->setEnabled(false);  // until the editor is there
  connect(Btn_ProgramKVC, &QPushButton::clicked, this, [this] {
    if (openEditor_) openEditor_();
  });

  runGroup_ = new QGroupBox(this);
  Rb_RunProgramMode = new QGroupBox(runGroup_);
  Rb_RunProgramMode->setObjectName("Rb_RunProgramMode");
  modeGroup_ = new QButtonGroup(this);
  auto* modeColumn = new QVBoxLayout(Rb_RunProgramMode);
  // The button-group id of each radio button equals the activation mode value. ShownActivation
  // sends checkedId() as the mode, so mode 0 is the first button and mode 2 is the IN8 button.
  for (int i = 0; i < 3; ++i) {
    modes_[i] = new QRadioButton(Rb_RunProgramMode);
    modes_[i]->setObjectName(QString("Rb_RunProgramMode_%1").arg(i));
    modeGroup_->addButton(modes_[i], i);
    modeColumn->addWidget(modes_[i]);
  }
  // With no activation read yet, the page offers mode 0 ("do not activate automatically").
  modes_[0]->setChecked(true);
  banksGroup_ = new QGroupBox(runGroup_);
  progBankCaption_ = new QLabel(banksGroup_);
  ComboBox_RunProgBank = new QComboBox(banksGroup_);
  ComboBox_RunProgBank->setObjectName("ComboBox_RunProgBank");
  // The items show bank numbers counted from 1, but the item index is what goes to the controller.
  // Bank byte 0 is item "1", and bank byte 3 is item "4".
  for (std::size_t i = 1; i <= controller::kProgramBankCount; ++i) ComboBox_RunProgBank->addItem(QString::number(i));
  // The program-bank combo starts disabled. In this file, only ShowActivation changes its index.
  ComboBox_RunProgBank->setEnabled(false);
  posBankCaption_ = new QLabel(banksGroup_);
  ComboBox_RunPosBank = new QComboBox(banksGroup_);
  ComboBox_RunPosBank->setObjectName("ComboBox_RunPosBank");
  for (std::size_t i = 1; i <= controller::kPositionBankCount; ++i) ComboBox_RunPosBank->addItem(QString::number(i));
  auto* banks = new QGridLayout(banksGroup_);
  banks->addWidget(progBankCaption_, 0, 0);
  banks->addWidget(ComboBox_RunProgBank, 0, 1);
  banks->addWidget(posBankCaption_, 1, 0);
  banks->addWidget(ComboBox_RunPosBank, 1, 1);
  Btn_SaveProgSettings = new QPushButton(runGroup_);
  Btn_SaveProgSettings->setObjectName("Btn_SaveProgSettings");
  BitBtn1 = new QPushButton(runGroup_);
  BitBtn1->setObjectName("BitBtn1");
  auto* runButtons = new QHBoxLayout;
  runButtons->addStretch();
  runButtons->addWidget(Btn_SaveProgSettings);
  runButtons->addWidget(BitBtn1);
  auto* run = new QGridLayout(runGroup_);
  run->addWidget(Rb_RunProgramMode, 0, 0);
  run->addWidget(banksGroup_, 0, 1);
  run->addLayout(runButtons, 1, 0, 1, 2);
  run->setColumnStretch(0, 3);
  run->setColumnStretch(1, 2);

  statusGroup_ = new QGroupBox(this);
  Disp_ProgramStatus = new QLabel(statusGroup_);
  Disp_ProgramStatus->setObjectName("Disp_ProgramStatus");
  Disp_ProgramStatus->setAlignment(Qt::AlignCenter);
  Disp_ProgramStatus->setFrameShape(QFrame::Panel);
  Disp_ProgramStatus->setFrameShadow(QFrame::Sunken);
  Disp_ProgramStatus->setMinimumHeight(28);
  // Makes an icon-only push button inside the state group. Its tooltip comes later from
  // RetranslateUi.
  auto button = [this](const char* name, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(statusGroup_);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    return b;
  };
  Btn_Prog_Start = button("Btn_Prog_Start", QStyle::SP_MediaPlay);
  Btn_Prog_Pause = button("Btn_Prog_Pause", QStyle::SP_MediaPause);
  Btn_Prog_Stop = button("Btn_Prog_Stop", QStyle::SP_MediaStop);
  auto* status = new QHBoxLayout(statusGroup_);
  status->addWidget(Disp_ProgramStatus, 1);
  status->addWidget(Btn_Prog_Start);
  status->addWidget(Btn_Prog_Pause);
  status->addWidget(Btn_Prog_Stop);

  fileGroup_ = new QGroupBox(this);
  Btn_OpenKvcToProg = new QPushButton(fileGroup_);
  Btn_OpenKvcToProg->setObjectName("Btn_OpenKvcToProg");
  Bt_UploadProgram = new QPushButton(fileGroup_);
  Bt_UploadProgram->setObjectName("Bt_UploadProgram");
  Bt_UploadProgram->setEnabled(false);
  Label_KvcInfo = new QLabel(fileGroup_);
  Label_KvcInfo->setObjectName("Label_KvcInfo");
  Label_KvcInfo->setWordWrap(true);
  auto* file = new QGridLayout(fileGroup_);
  file->addWidget(Btn_OpenKvcToProg, 0, 0);
  file->addWidget(Bt_UploadProgram, 1, 0);
  file->addWidget(Label_KvcInfo, 0, 1, 2, 1);
  file->setColumnStretch(1, 1);

  auto* page = new QVBoxLayout(this);
  page->addWidget(Btn_ProgramKVC, 0, Qt::AlignLeft);
  page->addWidget(runGroup_);
  page->addWidget(statusGroup_);
  page->addWidget(fileGroup_);
  page->addStretch();

  connect(Btn_SaveProgSettings, &QPushButton::clicked, this, &ProgramPage::Btn_SaveProgSettingsClick);
  connect(BitBtn1, &QPushButton::clicked, this, &ProgramPage::readSettingsRequested);
  connect(Btn_Prog_Start, &QPushButton::clicked, this, &ProgramPage::Btn_Prog_StartClick);
  connect(Btn_Prog_Pause, &QPushButton::clicked, this, &ProgramPage::Btn_Prog_PauseClick);
  connect(Btn_Prog_Stop, &QPushButton::clicked, this, &ProgramPage::Btn_Prog_StopClick);
  connect(Btn_OpenKvcToProg, &QPushButton::clicked, this, &ProgramPage::Btn_OpenKvcToProgClick);
  connect(Bt_UploadProgram, &QPushButton::clicked, this, &ProgramPage::Bt_UploadProgramClick);
  // The status label starts in its "no connection" look until the console passes a run state.
  // RetranslateUi then sets every text, and its ShowLoaded call shows "no file opened" and leaves
  // "Programuj" disabled.
  ShowNoRunState();
  RetranslateUi();
}

ProgramPage::~ProgramPage() = default;

void ProgramPage::RetranslateUi() {
  Btn_ProgramKVC->setText(tr("Tworzenie programów ruchu (DAVoruz)"));
  runGroup_->setTitle(tr("Uruchamianie programu"));
  Rb_RunProgramMode->setTitle(tr("Aktywacja programu ruchu "));
  modes_[0]->setText(tr("Nie aktywuj automatycznie programu ruchu"));
  modes_[1]->setText(tr("Aktywuj program ruchu po włączeniu zasilania"));
  modes_[2]->setText(tr("Aktywuj program ruchu wejściem IN8 (stanem wysokim)"));
  banksGroup_->setTitle(tr("Aktywuj program z :"));
  progBankCaption_->setText(tr("Program z pamięci nr:"));
  posBankCaption_->setText(tr("Pozycje z pamięci nr:"));
  Btn_SaveProgSettings->setText(tr("Zapisz do sterownika"));
  BitBtn1->setText(tr("Odczytaj"));
  statusGroup_->setTitle(tr("Stan programu"));
  Btn_Prog_Start->setToolTip(tr("Uruchom program"));
  Btn_Prog_Stop->setToolTip(tr("Zakończ program"));
  Btn_Prog_Pause->setToolTip(tr("Wstrzymaj program"));
  fileGroup_->setTitle(tr("Programowanie  z pliku"));
  Btn_OpenKvcToProg->setText(tr("Otwórz plik"));
  Btn_OpenKvcToProg->setToolTip(tr("Otwórz plik (skompilowany)"));
  Bt_UploadProgram->setText(tr("Programuj"));
  Bt_UploadProgram->setToolTip(tr("Wyślij do sterownika"));
  // Refreshes the file label and the upload button in the new language. When a file was refused,
  // ShowLoaded leaves the label as it is.
  ShowLoaded(loadedName_);
}

void ProgramPage::changeEvent(QEvent* event) {
  // The texts are redone before the base class handles the event.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void ProgramPage::SetEditorOpener(std::function<void()> open) {
  openEditor_ = std::move(open);
  // An empty function keeps the editor button disabled.
  Btn_ProgramKVC->setEnabled(static_cast<bool>(openEditor_));
}

// A value the controller reported that names no item leaves nothing chosen,
// rather than showing a choice the controller does not hold.
void ProgramPage::ShowActivation(const devlink::Activation& a) {
  // The mode is checked against the three radio buttons, so a value of 3 or more leaves none
  // checked.
  if (a.mode < modes_.size()) {
    modes_[a.mode]->setChecked(true);
  } else {
    // An exclusive QButtonGroup does not let its checked button be unchecked. Exclusivity is
    // switched off for the unchecking and then back on.
    modeGroup_->setExclusive(false);
    for (QRadioButton* m : modes_) m->setChecked(false);
    modeGroup_->setExclusive(true);
  }
  // A bank equal to or past the item count sets index -1, which shows no bank. For example, a bank
  // byte of 4 with 4 items shows nothing rather than a wrong bank.
  ComboBox_RunProgBank->setCurrentIndex(a.programBank < ComboBox_RunProgBank->count() ? a.programBank : -1);
  ComboBox_RunPosBank->setCurrentIndex(a.positionBank < ComboBox_RunPosBank->count() ? a.positionBank : -1);
}

void ProgramPage::ShowRunState(const devlink::IoStatus& status) {
  const auto look = ProgramStatusLook(status.runState, status.modbusError);
  // When ProgramStatusLook gives no look for this state, the label keeps its previous text and
  // colour.
  if (!look) return;
  Disp_ProgramStatus->setText(look->text);
  SetBackground(Disp_ProgramStatus, look->colour);
}

void ProgramPage::ShowNoRunState() {
  const StateLook look = ProgramStatusDisconnected();
  Disp_ProgramStatus->setText(look.text);
  SetBackground(Disp_ProgramStatus, look.colour);
}

std::optional<devlink::Activation> ProgramPage::ShownActivation() const {
  // checkedId() is -1 when no radio button is checked, and currentIndex() is -1 when no item is
  // chosen. Either case gives an empty result.
  const int mode = modeGroup_->checkedId();
  const int program = ComboBox_RunProgBank->currentIndex();
  const int positions = ComboBox_RunPosBank->currentIndex();
  if (mode < 0 || program < 0 || positions < 0) return std::nullopt;
  // The casts fit because the mode is 0..2 and the indices are below the combo counts filled in
  // the constructor.
  return devlink::Activation{static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(program),
                             static_cast<std::uint8_t>(positions)};
}

bool ProgramPage::ChosenActivation(devlink::Activation& a) {
  const auto shown = ShownActivation();
  if (!shown) {
    // Tells the user that nothing was sent and how to fill the missing choice. The caller then
    // stops before building any message.
    msgbox::Show(window(), msgbox::Kind::Warning, tr("Uruchamianie programu"),
                 tr("Nie wybrano trybu aktywacji programu albo banku programu lub pozycji. Wybierz je (albo "
                    "odczytaj ustawienia ze sterownika) i spróbuj ponownie. Nic nie zostało wysłane."));
    return false;
  }
  a = *shown;
  return true;
}

void ProgramPage::Btn_SaveProgSettingsClick() {
  devlink::Activation a;
  // The choice is checked before the link. Without a choice the user is warned; without a link the
  // click silently does nothing.
  if (!ChosenActivation(a) || !link_) return;
  const devlink::Payload p = devlink::BuildWriteActivation(a);
  link_->SendBlock(p.data(), p.size());
}

void ProgramPage::Btn_Prog_StartClick() {
  devlink::Activation a;
  if (!ChosenActivation(a)) return;
  // When IN8 starts the program, the start button refuses with an explanation and sends nothing.
  if (a.mode == static_cast<std::uint8_t>(devlink::ActivationMode::ByInput8)) {
    msgbox::Show(window(), msgbox::Kind::Information, tr("Uruchomienie programu.", "IDS_58"),
                 tr("Program uruchamiany tylko za pomocą wejścia IN8. Zmień ustawienia uruchamiania programu by "
                    "aktywować go z poziomu aplikacji. \n(Zakładka program->Aktywacja programu ruchu.).",
                    "IDS_57"));
    return;
  }
  // The word carries the position bank in its high byte and the program bank in its low byte.
  // Position bank 2 with program bank 1 gives 0x0201 (513).
  if (link_)
    link_->SendCodeWord(devlink::Byte(Cmd::StartProgram),
                        static_cast<std::uint16_t>(a.positionBank << 8 | a.programBank));
}

void ProgramPage::Btn_Prog_PauseClick() {
  // Pause and stop do not check the activation choice; they only need a link.
  if (link_) link_->SendCode(devlink::Byte(Cmd::PauseProgram));
}

void ProgramPage::Btn_Prog_StopClick() {
  if (link_) link_->SendCode(devlink::Byte(Cmd::StopProgram));
}

void ProgramPage::Btn_OpenKvcToProgClick() {
  // Uses the chooser from SetFileChooser when one is set, and the open dialog otherwise. An empty
  // path from either one means cancelled, and nothing is opened.
  const QString path = chooseFile_ ? chooseFile_()
                                   : QFileDialog::getOpenFileName(this, tr("Otwórz plik programu"), QString(),
                                                                  tr("Compiled program (KVC) (*.kvc)"));
  if (!path.isEmpty()) OpenKvcFile(path);
}

void ProgramPage::OpenKvcFile(const QString& path) {
  const QString caption = tr("Plik programu", "IDS_420");
  const auto bytes = kvl::ReadFileBytes(path.toStdString());
  // If the file cannot be read, the previously loaded program and its name stay as they were.
  if (!bytes) {
    msgbox::Show(window(), msgbox::Kind::Warning, caption, tr("Nie mozna otworzyc pliku", "IDS_419"));
    return;
  }
  // The program is kept on the heap, so the pointer Loaded() returns stays valid until the next
  // successful or refused open replaces or clears it.
  auto program = std::make_unique<kvl::CompiledProgram>(kvl::DecodeCompiledProgram(*bytes));
  QString refusal;
  switch (program->status) {
    case kvl::CompiledFileStatus::Ok:
    // A file without instructions is still accepted so its contents can be shown, but ShowLoaded
    // keeps "Programuj" disabled for it.
    case kvl::CompiledFileStatus::NoInstructions:
      break;
    case kvl::CompiledFileStatus::WrongSize:
      // The message gives the file's size next to the expected size, for example 1000 bytes
      // instead of the size in kCompiledFileSize.
      refusal = tr("To nie jest cały plik skompilowanego programu: ma %1 bajtów zamiast %2. Skompiluj program "
                   "ponownie i otwórz nowy plik.")
                    .arg(bytes->size())
                    .arg(controller::kCompiledFileSize);
      break;
    case kvl::CompiledFileStatus::TooManyInstructions:
      refusal = tr("Brak linii programu lub program przekracza maksymalny rozmiar.", "IDS_424");
      break;
    case kvl::CompiledFileStatus::TooManyPositions:
      refusal = tr("Plik podaje %1 pozycji, a sterownik przyjmuje najwyżej %2: plik jest uszkodzony. Skompiluj "
                   "program ponownie.")
                    .arg(program->positions.Count())
                    .arg(kvl::kMaxPositions);
      break;
  }
  // The name is stored before the refusal check, so both the refusal text and a later
  // retranslation name the file that was opened last.
  loadedName_ = QFileInfo(path).fileName();
  if (!refusal.isEmpty()) {
    // A refused file also drops any program opened before it, so Loaded() returns null and nothing
    // stale can be uploaded.
    loaded_.reset();
    // Only disables "Programuj" here. With a name set and nothing loaded, ShowLoaded leaves the
    // label, which the next line fills with the reason.
    ShowLoaded(loadedName_);
    Label_KvcInfo->setText(tr("Plik %1 nie został wczytany: %2").arg(loadedName_, refusal));
    msgbox::Show(window(), msgbox::Kind::Warning, caption, refusal);
    return;
  }
  loaded_ = std::move(program);
  ShowLoaded(loadedName_);
  // Confirms the load with the line count and the position count, including when there are 0
  // lines.
  msgbox::Show(window(), msgbox::Kind::Information, caption,
               tr("Program wczytany (ilość linii: ", "IDS_421") + QString::number(loaded_->image.count) +
                   tr(" Ilość pozycji: ", "IDS_422") + QString::number(loaded_->positions.Count()) + ")");
}

void ProgramPage::ShowLoaded(const QString& name) {
  // Upload is possible only with a loaded program of at least one instruction.
  Bt_UploadProgram->setEnabled(loaded_ && loaded_->image.count > 0);
  if (!loaded_) {
    // When a file was refused, the name is not empty and the label keeps the refusal text written
    // by OpenKvcFile.
    if (name.isEmpty()) Label_KvcInfo->setText(tr("Nie otwarto pliku programu."));
    return;
  }
  if (loaded_->image.count == 0) {
    Label_KvcInfo->setText(tr("Plik %1 nie zawiera instrukcji programu (ilość linii: 0): nie ma czego wysłać do "
                              "sterownika.")
                               .arg(name));
    return;
  }
  // The checksum is printed in hex and padded to at least four digits. A crc of 0x3a shows as
  // "0x003a".
  Label_KvcInfo->setText(tr("Plik %1: %2 instrukcji, %3 pozycji, suma kontrolna 0x%4.")
                             .arg(name)
                             .arg(loaded_->image.count)
                             .arg(loaded_->positions.Count())
                             .arg(loaded_->image.crc, 4, 16, QChar('0')));
}

void ProgramPage::Bt_UploadProgramClick() {
  const QString caption = tr("Plik programu", "IDS_420");
  // Repeats the button's enable rule because the handler is public and can be called while the
  // button is disabled. The message distinguishes an empty file from no file.
  if (!loaded_ || loaded_->image.count == 0) {
    msgbox::Show(window(), msgbox::Kind::Warning, caption,
                 loaded_ ? tr("Plik %1 nie zawiera instrukcji programu (ilość linii: 0): nie ma czego wysłać do "
                              "sterownika.")
                               .arg(loadedName_)
                         : tr("Nie otwarto pliku programu: otwórz plik skompilowanego programu (*.kvc), potem wyślij "
                              "go do sterownika."));
    return;
  }
  // Without an upload handler, the user is told that sending is not available and nothing leaves
  // the page.
  if (!upload_) {
    msgbox::Show(window(), msgbox::Kind::Information, caption,
                 tr("Wysyłanie programu do sterownika nie jest jeszcze dostępne w tej wersji programu. Nic nie "
                    "zostało wysłane."));
    return;
  }
  // The handler receives the program by reference; the page keeps ownership of it.
  upload_(*loaded_);
}
