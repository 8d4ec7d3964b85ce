#include "ConsoleWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QGroupBox>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "AppPaths.h"
#include "ConfigPage.h"
#include "IniFile.h"
#include "ManualPanel.h"
#include "ProgramPage.h"
#include "UserRegisters.h"
#include "SettingsWindow.h"
#include "Translations.h"
#include "ValueEntry.h"
#include "WrapLabel.h"
#include "Relayout.h"

namespace console {

namespace {
constexpr int kClientWidth = 659;
constexpr int kClientHeight = 672;
constexpr int kTopBarHeight = 40;
constexpr int kStatusBarHeight = 24;

// A page of the console's tabs. Asked for their sizes, the tab widget would
// measure every text and list item of every page, hidden ones included,
// before the console first shows: a sixth of the start-up. A hidden page
// reports no size of its own; the page in front reports its real size, so
// the console grows when that page needs more room (a larger font, longer
// texts) and a page lays out its controls when it is shown.
class TabPage : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return isVisible() ? QWidget::sizeHint() : QSize(0, 0); }
  QSize minimumSizeHint() const override { return isVisible() ? QWidget::minimumSizeHint() : QSize(0, 0); }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    updateGeometry();  // its hints changed with its visibility
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    updateGeometry();
  }
};
}  // namespace

TFMain::TFMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TFMain");
  {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    clock_ = [started] { return static_cast<std::int64_t>(started->elapsed()); };
  }
  setWindowTitle(QString(appinfo::kTitle) + "  ver.: " + appinfo::kVersion);
  decimalPlaces_ = ReadDecimalPlaces();

  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* top = new QWidget(client);
  auto* pages = new QWidget(client);
  auto* bottom = new QWidget(client);
  layout->addWidget(top);
  layout->addWidget(pages, 1);
  layout->addWidget(bottom);
  BuildTopBar(top);
  BuildPages(pages);
  BuildStatusBar(bottom);
  setCentralWidget(client);
  BuildMenu();

  TimerStatusOff = new QTimer(this);
  TimerStatusOff->setObjectName("TimerStatusOff");
  TimerStatusOff->setInterval(3000);
  connect(TimerStatusOff, &QTimer::timeout, this, &TFMain::TimerStatusOffTimer);
  // The display refreshes from start-up to exit, connected or not.
  DisplayData = new QTimer(this);
  DisplayData->setObjectName("DisplayData");
  DisplayData->setInterval(50);
  connect(DisplayData, &QTimer::timeout, this, &TFMain::DisplayDataTimer);
  DisplayData->start();
  RetranslateUi();
}

void TFMain::BuildTopBar(QWidget* parent) {
  parent->setMinimumHeight(kTopBarHeight);
  ConnectionStatus = new QLabel(parent);
  ConnectionStatus->setObjectName("ConnectionStatus");
  ConnectionStatus->setFrameShape(QFrame::Panel);
  ConnectionStatus->setFrameShadow(QFrame::Sunken);
  ConnectionStatus->setAlignment(Qt::AlignCenter);
  SetBackground(ConnectionStatus, ToQColor(colors::kIdle));
  Btn_PreviewPanel = new QPushButton(parent);
  Btn_PreviewPanel->setObjectName("Btn_PreviewPanel");
  Btn_Visualisation = new QPushButton(parent);
  Btn_Visualisation->setObjectName("Btn_Visualisation");
  Btn_EmergencySTOP = new QPushButton(parent);
  Btn_EmergencySTOP->setObjectName("Btn_EmergencySTOP");
  // Each button waits for the window or command it opens.
  for (QPushButton* b : {Btn_PreviewPanel, Btn_Visualisation, Btn_EmergencySTOP}) b->setEnabled(false);
  connect(Btn_EmergencySTOP, &QPushButton::clicked, this, [this] { manual_->EmergencyStop(); });
  // The language selector stays hidden: the Polish texts are the ones shown.
  siLangCombo1 = new QComboBox(parent);
  siLangCombo1->setObjectName("siLangCombo1");
  siLangCombo1->addItems({"Polski", "English"});
  siLangCombo1->hide();
  connect(siLangCombo1, &QComboBox::currentIndexChanged, this, &TFMain::siLangCombo1Change);

  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(ConnectionStatus, 1);
  row->addWidget(Btn_PreviewPanel);
  row->addWidget(Btn_Visualisation);
  row->addWidget(Btn_EmergencySTOP);
}

void TFMain::BuildPages(QWidget* parent) {
  PageControl1 = new QTabWidget(parent);
  PageControl1->setObjectName("PageControl1");
  auto page = [](const char* name) {
    auto* w = new TabPage;
    w->setObjectName(name);
    return w;
  };
  TabManual = page("TabManual");
  manual_ = new ManualPanel(state_, TabManual);
  auto* manualLayout = new QVBoxLayout(TabManual);
  manualLayout->setContentsMargins(0, 0, 0, 0);
  manualLayout->addWidget(manual_);
  manual_->LoadNames(IniFile(apppaths::ConfigIniPath()));
  TabConfig = page("TabConfig");
  TabProgram = page("TabProgram");
  program_ = new ProgramPage(TabProgram);
  auto* programLayout = new QVBoxLayout(TabProgram);
  programLayout->setContentsMargins(0, 0, 0, 0);
  programLayout->addWidget(program_);
  // A second request while a read runs would start it over and over.
  connect(program_, &ProgramPage::readSettingsRequested, this, [this] {
    if (!chains_.Reading()) StartSettingsRead();
  });
  chains_.SetWriteEndObserver([this](bool complete, std::uint8_t written) { emit settingsWriteEnded(complete, written); });
  TabUserRegisters = page("TabUserRegisters");
  userRegs_ = new UserRegisterPage(TabUserRegisters);
  auto* regsLayout = new QVBoxLayout(TabUserRegisters);
  regsLayout->setContentsMargins(0, 0, 0, 0);
  regsLayout->addWidget(userRegs_);
  userRegs_->LoadSettings(IniFile(apppaths::ConfigIniPath()));
  configPage_ = new ConfigPage(*this, TabConfig);
  (new QVBoxLayout(TabConfig))->addWidget(configPage_);
  for (QWidget* w : {TabManual, TabConfig, TabProgram, TabUserRegisters}) PageControl1->addTab(w, QString());
  PageControl1->setCurrentWidget(TabManual);
  auto* l = new QVBoxLayout(parent);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(PageControl1);
}

void TFMain::BuildStatusBar(QWidget* parent) {
  parent->setMinimumHeight(kStatusBarHeight);
  statusCaption_ = new QLabel(parent);
  // A long error is read whole: it wraps, and its bar grows to hold it.
  Label_Status = new WrapLabel("...", parent);
  Label_Status->setObjectName("Label_Status");
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(2, 0, 2, 0);
  row->addWidget(statusCaption_);
  row->addWidget(Label_Status, 1);
}

QAction* TFMain::AddAction(QMenu* menu, const char* name) {
  auto* a = new QAction(this);
  a->setObjectName(name);
  a->setEnabled(false);
  menu->addAction(a);
  return a;
}

void TFMain::BuildMenu() {
  QMenuBar* bar = menuBar();
  menuConnection_ = bar->addMenu(QString());
  AddAction(menuConnection_, "CommConnect");
  AddAction(menuConnection_, "CommDisconnect");
  AddAction(menuConnection_, "CommSetting");
  menuConfig_ = bar->addMenu(QString());
  AddAction(menuConfig_, "SaveSettings");
  AddAction(menuConfig_, "LoadSettings");
  AddAction(menuConfig_, "RestoreDefaultSettings");
  menuConfig_->addSeparator();
  AddAction(menuConfig_, "SaveSettingsToFile");
  AddAction(menuConfig_, "ReadSettingsFromFile");
  // The configuration page does what the menu's items ask.
  const std::pair<const char*, void (ConfigPage::*)()> configItems[] = {
      {"SaveSettings", &ConfigPage::Btn_SaveParamToDeviceClick},
      {"LoadSettings", &ConfigPage::Btn_ReadParamFromDeviceClick},
      {"RestoreDefaultSettings", &ConfigPage::Btn_RestoreFactoryClick},
      {"SaveSettingsToFile", &ConfigPage::SaveSettingsToFile},
      {"ReadSettingsFromFile", &ConfigPage::ReadSettingsFromFile}};
  for (const auto& [name, handler] : configItems) {
    QAction* a = Action(name);
    a->setEnabled(true);
    if (handler) connect(a, &QAction::triggered, configPage_, handler);
  }
  menuExtras_ = bar->addMenu(QString());
  AddAction(menuExtras_, "ShowPreview");
  AddAction(menuExtras_, "ShowVisualisation");
  AddAction(menuExtras_, "ShowJog");
  AddAction(menuExtras_, "ShowConnectors");
  AddAction(menuExtras_, "ShowTrend");
  menuOptions_ = bar->addMenu(QString());
  AddAction(menuOptions_, "ApplicationSettings");
  Info1 = new QAction(this);
  Info1->setObjectName("Info1");
  Info1->setEnabled(false);
  bar->addAction(Info1);
}

QAction* TFMain::Action(const char* name) const { return findChild<QAction*>(name); }

QPushButton* TFMain::ToolButton(const char* name) const { return findChild<QPushButton*>(name); }

void TFMain::RetranslateUi() {
  ShowConnectionPanel();
  Btn_PreviewPanel->setText(tr("Podgląd I/O"));
  Btn_Visualisation->setText(tr("Pozycja XY"));
  Btn_EmergencySTOP->setText(tr("STOP "));
  PageControl1->setTabText(0, tr("Sterowanie manualne"));
  PageControl1->setTabText(1, tr("Konfiguracja"));
  PageControl1->setTabText(2, tr("Program ruchu"));
  PageControl1->setTabText(3, tr("Rejestry użytkownika"));
  statusCaption_->setText(tr("Status:"));

  menuConnection_->setTitle(tr("Połączenie"));
  Action("CommConnect")->setText(tr("Połącz"));
  Action("CommDisconnect")->setText(tr("Rozłącz"));
  Action("CommSetting")->setText(tr("Ustawienia"));
  menuConfig_->setTitle(tr("Konfiguracja"));
  Action("SaveSettings")->setText(tr("Wyślij do urządzenia"));
  Action("LoadSettings")->setText(tr("Odczytaj z urządzenia"));
  Action("RestoreDefaultSettings")->setText(tr("Przywróć ustawienia domyślne"));
  Action("SaveSettingsToFile")->setText(tr("Zapisz konfiguracje do pliku"));
  Action("ReadSettingsFromFile")->setText(tr("Odczytaj konfigurację z pliku"));
  menuExtras_->setTitle(tr("Dodatki"));
  Action("ShowPreview")->setText(tr("Podgląd  I/O"));
  Action("ShowVisualisation")->setText(tr("Podgląd pozycji X/Y"));
  Action("ShowJog")->setText(tr("Sterowanie manualne (JOG)"));
  Action("ShowConnectors")->setText(tr("Opis złącz QTR316"));
  Action("ShowTrend")->setText(tr("Przebiegi"));
  menuOptions_->setTitle(tr("Opcje"));
  Action("ApplicationSettings")->setText(tr("Ustawienia programu"));
  Info1->setText(tr("Info"));
}

void TFMain::showEvent(QShowEvent* event) {
  if (firstShow_) {
    firstShow_ = false;
    // The console opens with its client area at the usual size, or larger
    // when its texts need more room (larger fonts, longer translations); it
    // grows with a long status text. (A minimum size set on the client
    // would hide what its content needs.)
    const QSize client = centralWidget()->size();
    resize((size() + QSize(kClientWidth, kClientHeight) - client).expandedTo(minimumSize()));
    // The language start-up chose from config.ini, so that the selector and
    // the windows agree from the first show on.
    const int language = translations::Language();
    siLangCombo1->setCurrentIndex(language);
    siLangCombo1Change(language);
  }
  QMainWindow::showEvent(event);
}

void TFMain::closeEvent(QCloseEvent* event) {
  if ((configPage_ && !configPage_->ConfirmReplacingEdits(tr("Zamknięcie programu"))) || (closeGuard_ && !closeGuard_())) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  IniFile ini(apppaths::ConfigIniPath());
  manual_->SaveNames(ini);
  userRegs_->SaveSettings(ini);
  ini.Save();  // a settings file that cannot be written is not reported
  emit Closed();
}

void TFMain::Attach(LinkManager* link, TFJog* jog, TFEditName* nameDialog) {
  link_ = link;
  jog_ = jog;
  manual_->Attach(link, jog, nameDialog);
  userRegs_->Attach(link);
  program_->Attach(link);
  Btn_EmergencySTOP->setEnabled(link != nullptr);
  if (!link) return;
  connect(link, &LinkManager::replyReceived, this, &TFMain::DispatchReply);
  connect(link, &LinkManager::pollDue, this, &TFMain::PollCycle);
  connect(link, &LinkManager::stateChanged, this, &TFMain::LinkStateChanged);
  connect(link, &LinkManager::linkLost, this, [this] {
    freshReplies_ = 0;
    LinkLost();
  });
  connect(link, &LinkManager::commandFailed, this, &TFMain::CommandFailed);
  connect(link, &LinkManager::commandRefused, this, &TFMain::CommandRefused);
  connect(link, &LinkManager::stopPendingChanged, this, &TFMain::StopPendingChanged);
  // A stop takes the place of the block waiting for its answer: the write
  // ends there, and the page says what reached the controller.
  connect(link, &LinkManager::stopPendingChanged, this, [this](bool pending) {
    if (pending && chains_.Writing()) chains_.GiveUp();
  });
  connect(link, &LinkManager::lateMotionStopped, this, &TFMain::LateMotionStopped);
  connect(link, &LinkManager::openFailed, this, [this](const QString& reason) { SetStatus(reason, true); });
}

void TFMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // Once every control has its new text: the controls hear of the new
    // language one by one, in no set order.
    QTimer::singleShot(0, this, [this] { RelayoutWindow(this); });
  }
  QMainWindow::changeEvent(event);
}

// Makes the chosen language every window's language. The parameter grid and
// tree, once the configuration page holds them, are filled again here.
void TFMain::siLangCombo1Change(int index) { translations::SetLanguage(index); }

void TFMain::SelectLanguage(int index) {
  siLangCombo1->setCurrentIndex(index);
  // Also when the selector already shows it: the language may have been set
  // without it.
  siLangCombo1Change(index);
}

}  // namespace console
