#include "Application.h"

#include <QAction>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QRegularExpression>
#include <QPushButton>
#include <QMessageBox>
#include <algorithm>
#include <charconv>

#include "AppInfo.h"
#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "ComSerial.h"
#include "ConnectionDialog.h"
#include "ConnectorPanel.h"
#include "ProgramEditor.h"
#include "DebugWatch.h"
#include "RunControl.h"
#include "PositionPanel.h"
#include "TransferDialog.h"
#include "AxisConfig.h"
#include "ConfigAxisParameters.h"
#include "ConfigPage.h"
#include "ProgramPage.h"
#include "ProjectFiles.h"
#include "LinkManager.h"
#include "AxisNames.h"
#include "AppPaths.h"
#include "XYView.h"
#include "IoPreview.h"
#include "HidapiController.h"
#include "InProcessHid.h"
#include "SimulatedUsbDevice.h"
#include "Jog.h"
#include "TrendWindow.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "Translations.h"

namespace {

std::string BaudList() {
  std::string list;
  for (int baud : LinkManager::kBaudRates) list += (list.empty() ? "" : ", ") + std::to_string(baud);
  return list;
}

}  // namespace

// Qt's parser reads the options (also in the --serial=PORT form); the checks
// of what they say, and the messages, are ours.
bool ParseStartOptions(int argc, char** argv, StartOptions& out, std::string& error) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption version("version"), help(QStringList{"h", "help"}), smoke("smoke"), usb("usb"),
      simulator("simulator"), serial("serial", QString(), "PORT"), baud("baud", QString(), "RATE");
  parser.addOptions({version, help, smoke, usb, simulator, serial, baud});
  const bool parsed = parser.parse(args);
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) {
    // Named as it was typed, with its dashes.
    const QString name = unknown.first();
    const auto typed = std::find_if(args.begin() + 1, args.end(), [&name](const QString& a) {
      return a.startsWith('-') && a.section('=', 0, 0).remove(QRegularExpression("^-+")) == name;
    });
    error = "unknown option '" + (typed != args.end() ? typed->section('=', 0, 0) : name).toStdString() + "'";
    return false;
  }
  // The parser takes whatever follows --serial as its value, even --baud.
  const QString port = parser.isSet(serial) ? parser.value(serial) : QString();
  if ((!parsed && args.last() == "--serial") || (parser.isSet(serial) && (port.isEmpty() || port.startsWith('-')))) {
    error = "--serial needs the serial port's name, e.g. --serial /dev/ttyUSB0";
    return false;
  }
  if (!parsed && args.last() == "--baud") {
    error = "--baud needs one of the rates " + BaudList();
    return false;
  }
  if (!parsed) {
    error = parser.errorText().toStdString();
    return false;
  }
  const QStringList documents = parser.positionalArguments();
  if (documents.size() > 1) {
    error = "give one file to open, not " + std::to_string(documents.size()) + " ('" +
            documents.join("', '").toStdString() + "')";
    return false;
  }
  if (!documents.isEmpty()) {
    const QString suffix = QFileInfo(documents.first()).suffix().toLower();
    if (suffix != "prg" && suffix != "cfg") {
      error = "'" + documents.first().toStdString() +
              "' is neither a program (.prg) nor a settings file (.cfg), the files the studio opens";
      return false;
    }
    out.document = documents.first();
  }
  out.version = parser.isSet(version);
  out.help = parser.isSet(help);
  out.smoke = parser.isSet(smoke);
  out.simulator = parser.isSet(simulator);
  if (parser.isSet(serial) && parser.isSet(usb)) {
    error = "--serial and --usb exclude each other: choose one link";
    return false;
  }
  if (parser.isSet(serial)) {
    out.link = StartOptions::Link::Serial;
    out.serialPort = port.toLocal8Bit().toStdString();
  } else if (parser.isSet(usb)) {
    out.link = StartOptions::Link::Usb;
  }
  if (parser.isSet(baud)) {
    const std::string value = parser.value(baud).toStdString();
    int rate = 0;
    const char* end = value.data() + value.size();
    const bool number = !value.empty() && std::from_chars(value.data(), end, rate).ptr == end;
    const auto& rates = LinkManager::kBaudRates;
    if (!number || std::find(std::begin(rates), std::end(rates), rate) == std::end(rates)) {
      error = "--baud needs one of the rates " + BaudList() + ", not '" + value + "'";
      return false;
    }
    out.baud = rate;
  }
  if (out.simulator && out.link != StartOptions::Link::Saved) {
    error = "--simulator brings its own controller on the USB link: leave out --serial and --usb";
    return false;
  }
  if (parser.isSet(baud) && out.link != StartOptions::Link::Serial) {
    error = "--baud sets the rate of the serial link: give the port with --serial PORT too";
    return false;
  }
  return true;
}

std::string UsageText() {
  return "Usage: QT316 [option] [FILE]\n"
         "  FILE           a program (.prg) to open in the editor, or a settings file (.cfg)\n"
         "                 to load into the configuration page (nothing is sent until \"Zapisz\")\n"
         "  --serial PORT  use the serial link on PORT (/dev/ttyUSB0, COM3, a pseudo-terminal)\n"
         "                 and connect at start-up\n"
         "  --baud RATE    with --serial: the baud rate, one of " + BaudList() + " (default 38400)\n"
         "  --usb          use the USB link\n"
         "  --simulator    connect to a virtual controller inside the studio (no hardware needed);\n"
         "                 its memory is kept in qtr316sim.state beside config.ini\n"
         "  --version      print the version and exit\n"
         "  --smoke        start as usual, show the console, close it and exit (start-up check)\n"
         "  --help         show this text\n";
}

void ShowWindow(QWidget* window) {
  window->showNormal();
  window->raise();
  window->activateWindow();
}

void ShowErrorBox(const QString& message) {
  QMessageBox::critical(nullptr, appinfo::kTitle, message);
}

StudioApplication::StudioApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(appinfo::kTitle);
  setApplicationVersion(appinfo::kVersion);
  // The desktop finds the menu entry, and with it the icon, by this name.
  setDesktopFileName("pl.qtr316.QT316");
  // The console decides when the program ends, not the last visible window.
  setQuitOnLastWindowClosed(false);
  const QString point = QLocale::system().decimalPoint();
  numfmt::SetDecimalSeparator(point.size() == 1 && point[0] == ',' ? ',' : '.');
}

bool StudioApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
  return false;
}

Studio::Studio(const StartOptions& options, std::unique_ptr<devlink::HidDeviceController> hid)
    : hid_(std::move(hid)) {
  if (!hid_ && options.simulator) hid_ = std::make_unique<devlink::InProcessHidController>();
  if (!hid_) hid_ = std::make_unique<devlink::HidapiController>();
  auto* inProcess = options.simulator ? dynamic_cast<devlink::InProcessHidController*>(hid_.get()) : nullptr;
  link_ = std::make_unique<LinkManager>(*hid_);
  // Before the windows, so that each builds its texts in the chosen language
  // (the editor's smaller windows, made when first opened, too).
  translations::SetLanguage(translations::Resolve(translations::ReadChoice()));
  link_->SetSettings(ReadLinkSettings(apppaths::ConfigIniPath(), &CComSerial::AvailablePorts));
  CreateWindows();
  ConnectWindows();
  ApplyStartOptions(options);
  if (inProcess) {
    simulator_ = std::make_unique<SimulatedUsbDevice>(
        *inProcess, apppaths::ConfigFile("qtr316sim.state").toStdString());
    link_->ChooseUsb();
    formCom_->NameVirtualController();
    simulator_->PlugIn();
  }
}

Studio::~Studio() = default;

// The windows made at start: the console and those its handlers need from
// the first poll on. The others cost most of the start-up and most sessions
// open few of them; each is made by its accessor below.
void Studio::CreateWindows() {
  main_ = std::make_unique<console::TFMain>();
  axisParams_ = std::make_unique<ConfigAxisParameters>(*main_->Config());
  upload_ = new TFormUpload(main_.get(), link_.get());
  jog_ = new TFJog(main_.get());
  formCom_ = new TFormCom(main_.get(), *link_);
  editName_ = new TFEditName(main_.get());
}

void Studio::ConnectWindows() {
  auto wire = [this](const char* action, auto slot) {
    QAction* a = main_->Action(action);
    QObject::connect(a, &QAction::triggered, main_.get(), slot);
    a->setEnabled(true);
  };
  wire("Info1", [this] { Info()->exec(); });
  wire("ApplicationSettings", [this] { Settings()->exec(); });
  wire("CommConnect", [this] { formCom_->Connect(); });
  wire("CommDisconnect", [this] { formCom_->Disconnect(); });
  wire("CommSetting", [this] { formCom_->exec(); });
  wire("ShowJog", [this] { ShowWindow(jog_); });
  wire("ShowVisualisation", [this] { ShowWindow(Visualisation()); });
  wire("ShowPreview", [this] { ShowWindow(Preview()); });
  wire("ShowConnectors", [this] { ShowWindow(DevSignals()); });
  wire("ShowTrend", [this] { ShowWindow(Trend()); });
  // A recorder that was never opened records nothing and asks for nothing.
  main_->SetRegisterPoll(
      [this] { return trend_ ? trend_->RegisterRequest() : std::nullopt; },
      [this](const devlink::RegisterAddresses& asked, std::span<const std::uint8_t> reply) {
        if (trend_) trend_->TakeRegisterReply(asked, reply);
      });
  auto press = [this](const char* button, auto slot) {
    QPushButton* b = main_->ToolButton(button);
    QObject::connect(b, &QPushButton::clicked, main_.get(), slot);
    b->setEnabled(true);
  };
  press("Btn_Visualisation", [this] { ShowWindow(Visualisation()); });
  press("Btn_PreviewPanel", [this] { ShowWindow(Preview()); });
  main_->Attach(link_.get(), jog_, editName_);
  upload_->SetFirmwareSource([this] { return main_->FirmwareVersion(); });
  // An editor never made holds no edits to lose.
  main_->SetCloseGuard([this] { return !editor_ || editor_->ConfirmQuit(); });
  // The editor may hold a program without having been opened (its stored
  // project), so it is made to compare it.
  main_->SetProgramChecksumSource([this] { return Editor()->SilentChecksum(); });
  // The poll sends the editor's watch list; none while it was never made.
  main_->SetWatchSource([this] {
    return editor_ ? editor_->Debugger()->PollWatchList() : std::nullopt;
  });
  main_->SetWatchValuesSink([this] {
    if (!editor_ || !trend_) return;
    trend::WatchSnapshot snapshot;
    for (const RunControl::WatchedValue& w : editor_->Debugger()->WatchedValues()) {
      trend::WatchedValue v{w.name.toStdString(), std::nullopt};
      if (w.value) v.value = static_cast<double>(*w.value);
      snapshot.push_back(std::move(v));
    }
    trend_->TakeWatch(snapshot);
  });
  main_->SetTransferHandler([this](const std::uint8_t* p, std::size_t n) { upload_->OnReply(p, n); });
  // The debugger keeps which program each bank holds and which one runs, to
  // tell whether watched values belong to the editor's program: a start or
  // a transfer makes the editor if it was never opened, so that it knows.
  QObject::connect(main_.get(), &console::TFMain::programStarted, main_.get(),
                   [this](std::uint16_t checksum) { Editor()->Debugger()->ProgramStarted(checksum); });
  QObject::connect(upload_, &TFormUpload::programStored, main_.get(),
                   [this](std::uint8_t bank, std::uint16_t count, std::uint16_t checksum) {
                     Editor()->Debugger()->ProgramStored(bank, count, checksum);
                   });
  // The program page opens the editor, and its "Programuj" sends a compiled-
  // program file through the transfer dialog into the banks chosen in the
  // editor, as a transfer from the editor does.
  main_->ProgramTab()->SetEditorOpener([this] { ShowWindow(Editor()); });
  main_->ProgramTab()->SetUploadHandler([this](const kvl::CompiledProgram& file) {
    upload_->OpenForCompiledFile(file.image, file.positions, static_cast<std::uint8_t>(Editor()->ProgramBank()),
                                 static_cast<std::uint8_t>(Editor()->PositionBank()));
  });
  main_->Config()->SetAxisDialog([this](int axis) {
    axisParams_->Select(axis);
    AxisConfig()->exec();
  });
  formCom_->SetVersionSource([this] { return std::pair(main_->FirmwareVersion(), main_->HardwareVersion()); });
  // The link's settings are stored before the program ends.
  QObject::connect(main_.get(), &console::TFMain::Closed, formCom_, &TFormCom::WriteSettings);
  QObject::connect(main_.get(), &console::TFMain::Closed, qApp, &QCoreApplication::quit);
}

TFInfo* Studio::Info() {
  if (!info_) info_ = new TFInfo(main_.get());
  return info_;
}

TFSettings* Studio::Settings() {
  if (settings_) return settings_;
  settings_ = new TFSettings(main_.get());
  QObject::connect(settings_, &TFSettings::DecimalPlacesChosen, main_.get(), &console::TFMain::SetDecimalPlaces);
  QObject::connect(settings_, &TFSettings::DecimalPlacesChosen, main_.get(), [this](int places) {
    if (preview_) preview_->SetDecimalPlaces(places);
  });
  QObject::connect(settings_, &TFSettings::LanguageChosen, main_.get(), &console::TFMain::SelectLanguage);
  return settings_;
}

TFAxisConfig* Studio::AxisConfig() {
  if (!axisConfig_) axisConfig_ = new TFAxisConfig(*axisParams_, main_.get());
  return axisConfig_;
}

TFDevSignals* Studio::DevSignals() {
  if (!devSignals_) devSignals_ = new TFDevSignals(main_.get());
  return devSignals_;
}

// The XY view takes its position pairs from the replies themselves, so that
// both positions of a pair come from one reply. Its trace begins when it is
// first opened.
TFVisualisation* Studio::Visualisation() {
  if (visualisation_) return visualisation_;
  visualisation_ = new TFVisualisation(main_.get());
  QObject::connect(link_.get(), &LinkManager::replyReceived, visualisation_, &TFVisualisation::TakeReply);
  QObject::connect(link_.get(), &LinkManager::linkLost, visualisation_, &TFVisualisation::LinkLost);
  return visualisation_;
}

TFPreview* Studio::Preview() {
  if (preview_) return preview_;
  preview_ = new TFPreview(main_.get());
  const DeviceState& state = main_->State();
  preview_->Attach(link_.get(), {&state.IoStatus, &state.AxisStatus, [this] { return main_->LiveValuesFresh(); }});
  preview_->SetDecimalPlaces(main_->DecimalPlaces());
  return preview_;
}

TFTrend* Studio::Trend() {
  if (!trend_) CreateTrend();
  return trend_;
}

TFDavOruz* Studio::Editor() {
  if (!editor_) CreateEditor();
  return editor_;
}

TFPosPanel* Studio::PosPanel() {
  Editor();
  return posPanel_;
}

void Studio::CreateTrend() {
  trend_ = new TFTrend(main_.get());
  trend_->Attach(link_.get());
  // The recorder follows watched variables by name: it offers the grid's
  // names, samples the values at each watch reply (none while not current),
  // and knows they are read only while the editor is open.
  trend_->SetWatchSource(
      [this] {
        QStringList names;
        if (editor_)
          for (const DebugWatch::Watched& w : editor_->Debugger()->Watch()->WatchedRows()) names << w.name;
        return names;
      },
      [this] { return editor_ && editor_->Debugger()->PollWatchList().has_value(); });
  ConnectTrendToWatch();
}

// The editor comes with the position table it inserts from.
void Studio::CreateEditor() {
  posPanel_ = new TFPosPanel(main_.get());
  editor_ = new TFDavOruz(main_.get());
  QAction* editorTrend = editor_->findChild<QAction*>("ShowTrend");
  QObject::connect(editorTrend, &QAction::triggered, main_.get(), [this] { ShowWindow(Trend()); });
  editorTrend->setEnabled(true);
  editor_->Attach(link_.get(), posPanel_, upload_);
  editor_->AttachViews([this] { ShowWindow(Preview()); }, [this] { ShowWindow(Visualisation()); },
                       [this] { ShowWindow(jog_); });
  // Run control: the editor reads the program status and watch values the
  // console's poll brings, and the poll sends the editor's watch list.
  RunControl* debug = editor_->Debugger();
  const DeviceState& state = main_->State();
  debug->Attach(link_.get(), {&state.IoStatus, &state.WatchValues, [this] { return main_->LiveValuesFresh(); },
                              [this] {
                                const auto a = main_->ProgramTab()->ShownActivation();
                                return a && a->mode == static_cast<std::uint8_t>(devlink::ActivationMode::ByInput8);
                              }});
  QObject::connect(posPanel_, &TFPosPanel::insertIntoProgram, editor_, &TFDavOruz::InsertLineAtCaret);
  // The program's project carries the controller's settings file (.cfg)
  // beside it: the editor reads it into, and writes it from, the
  // configuration page.
  editor_->SetSettingsFiles(
      [this](const QString& path, QString& error) { return main_->Config()->LoadSettingsFile(path, &error); },
      [this](const QString& path, QString& error) { return main_->Config()->SaveSettingsFile(path, &error); },
      [this] { return main_->Config()->HoldsConfiguration(); });
  ConnectTrendToWatch();
}

void Studio::ConnectTrendToWatch() {
  if (!trend_ || !editor_) return;
  QObject::connect(editor_->Debugger()->Watch(), &DebugWatch::namesChanged, trend_, &TFTrend::WatchNamesChanged);
  trend_->WatchNamesChanged();
}

// A link named on the command line replaces the one config.ini chose; a
// serial port is connected to at once, as "Połącz" would.
void Studio::ApplyStartOptions(const StartOptions& options) {
  if (!options.document.isEmpty()) {
    // After the console is up: opening may ask or warn in a box of its own.
    const QString path = QFileInfo(options.document).absoluteFilePath();
    QTimer::singleShot(0, main_.get(), [this, path] { OpenDocument(path); });
  }
  if (options.link == StartOptions::Link::Serial) {
    // The parser let through only rates the link offers.
    if (link_->ChooseSerial(QString::fromLocal8Bit(options.serialPort.c_str()), options.baud)) link_->Connect();
  } else if (options.link == StartOptions::Link::Usb) {
    link_->ChooseUsb();
  }
}

void Studio::OpenDocument(const QString& path) {
  if (QFileInfo(path).suffix().compare("cfg", Qt::CaseInsensitive) == 0) {
    QTabWidget* pages = main_->Pages();
    for (int i = 0; i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(main_->Config())) pages->setCurrentIndex(i);
    main_->Config()->LoadSettingsFile(path);  // says itself what went wrong
    return;
  }
  if (!QFileInfo(path).isFile()) {
    ShowErrorBox(QCoreApplication::translate("Studio", "Nie znaleziono pliku %1. Sprawdź jego nazwę i folder.").arg(path));
    return;
  }
  TFDavOruz* editor = Editor();
  ShowWindow(editor);
  editor->OpenPath(path);
}
