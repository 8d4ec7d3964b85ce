#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QLineEdit>
#include <algorithm>
#include <fstream>
#include <functional>

#include "AppPaths.h"
#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "Application.h"
#include "AxisConfig.h"
#include "ConfigPage.h"
#include "ProgramEditor.h"
#include "RunControl.h"
#include "XYView.h"
#include "IoPreview.h"
#include "Jog.h"
#include "ConsoleWindow.h"
#include "ParamTable.h"
#include "ProgramPage.h"
#include "ProjectFiles.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "TransferDialog.h"
#include "TrendWindow.h"
#include "ConnectorPanel.h"

class StartupTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Runs `act`, which opens a modal dialog, and closes that dialog with its
  // button `button` once it is up.
  static void WithModal(const char* button, const std::function<void()>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QVERIFY(modal);
      seen = true;
      QTest::mouseClick(modal->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    act();
    QVERIFY(seen);
  }

 private slots:
  void init() { apppaths::SetConfigDirOverride(dir_.path()); }

  void commandLine() {
    struct Case { std::vector<const char*> args; bool ok, smoke, version; };
    const Case cases[] = {
        {{"QT316"}, true, false, false},
        {{"QT316", "--smoke"}, true, true, false},
        {{"QT316", "--version"}, true, false, true},
        {{"QT316", "--bogus"}, false, false, false},
    };
    for (const auto& c : cases) {
      StartOptions o;
      std::string error;
      QCOMPARE(ParseStartOptions(static_cast<int>(c.args.size()), const_cast<char**>(c.args.data()), o, error), c.ok);
      QCOMPARE(o.smoke, c.smoke);
      QCOMPARE(o.version, c.version);
      if (!c.ok) QVERIFY(error.find("--bogus") != std::string::npos);
    }
  }

  void consoleFrame() {
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    QCOMPARE(main->windowTitle(), QString("ZAR316-EV  ver.: 1.701"));
    // The usual size, wider only as far as its texts need.
    QWidget* client = main->centralWidget();
    QCOMPARE(client->height(), 672);
    QCOMPARE(client->width(), std::max(659, client->minimumSizeHint().width()));
    QVERIFY(main->maximumSize().height() > main->minimumSize().height());

    QTabWidget* pages = main->findChild<QTabWidget*>("PageControl1");
    QVERIFY(pages);
    const QStringList expected = {"Sterowanie manualne", "Konfiguracja", "Program ruchu", "Rejestry użytkownika"};
    QCOMPARE(pages->count(), expected.size());
    for (int i = 0; i < pages->count(); ++i) QCOMPARE(pages->tabText(i), expected[i]);
    QCOMPARE(pages->currentIndex(), 0);
    QTabWidget* config = main->findChild<QTabWidget*>("PageControlConfig");
    QCOMPARE(config->tabText(0), QString("Napędy / IO"));
    QCOMPARE(config->tabText(1), QString("Komunikacja"));
    // Each page, once opened, lays its controls out over the page area (the
    // pages report no size of their own: the console's size is fixed).
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QWidget* page = pages->widget(i);
      QTRY_VERIFY(page->isVisible());
      QCOMPARE(page->size(), pages->currentWidget()->parentWidget()->size());
      const auto children = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      QCOMPARE(children.size(), 1);
      QTRY_VERIFY2(page->rect().contains(children[0]->geometry()), page->objectName().toLatin1());
      QVERIFY2(children[0]->width() * 10 >= page->width() * 9, page->objectName().toLatin1());
    }
    pages->setCurrentIndex(0);

    QCOMPARE(main->findChild<QLabel*>("Label_Status")->text(), QString("..."));
    QCOMPARE(main->findChild<QLabel*>("ConnectionStatus")->text(), QString("Brak połączenia"));
    QCOMPARE(main->findChild<QPushButton*>("Btn_EmergencySTOP")->text(), QString("STOP "));
    auto* lang = main->findChild<QComboBox*>("siLangCombo1");
    QVERIFY(lang && !lang->isVisible());
    QCOMPARE(lang->currentIndex(), 0);
    QCOMPARE(lang->itemText(1), QString("English"));
  }

  void languageSelectorSwitchesEveryWindow() {
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    auto* lang = main->findChild<QComboBox*>("siLangCombo1");
    lang->setCurrentIndex(1);
    QTRY_COMPARE(main->Action("CommConnect")->text(), QString("Connect"));
    QCOMPARE(studio.Settings()->windowTitle(), QString("Program settings"));
    lang->setCurrentIndex(0);
    QTRY_COMPARE(main->Action("CommConnect")->text(), QString("Połącz"));
    QCOMPARE(studio.Settings()->windowTitle(), QString("Ustawienia programu"));
  }

  void menuHasEveryItemAndOnlyBuiltWindowsAreEnabled() {
    Studio studio;
    console::TFMain* main = studio.Console();
    QStringList menus;
    for (QAction* a : main->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, QStringList({"Połączenie", "Konfiguracja", "Dodatki", "Opcje", "Info"}));

    struct Item { const char* name; const char* text; };
    const Item items[] = {
        {"CommConnect", "Połącz"}, {"CommDisconnect", "Rozłącz"}, {"CommSetting", "Ustawienia"},
        {"SaveSettings", "Wyślij do urządzenia"}, {"LoadSettings", "Odczytaj z urządzenia"},
        {"RestoreDefaultSettings", "Przywróć ustawienia domyślne"},
        {"SaveSettingsToFile", "Zapisz konfiguracje do pliku"},
        {"ReadSettingsFromFile", "Odczytaj konfigurację z pliku"},
        {"ShowPreview", "Podgląd  I/O"}, {"ShowVisualisation", "Podgląd pozycji X/Y"},
        {"ShowJog", "Sterowanie manualne (JOG)"}, {"ShowConnectors", "Opis złącz QTR316"},
        {"ApplicationSettings", "Ustawienia programu"}, {"Info1", "Info"},
    };
    const QStringList enabled = {"CommConnect", "CommDisconnect", "CommSetting", "SaveSettings", "LoadSettings",
                                 "RestoreDefaultSettings", "SaveSettingsToFile", "ReadSettingsFromFile",
                                 "ShowJog", "ShowPreview", "ShowVisualisation", "ShowConnectors",
                                 "ApplicationSettings", "Info1"};
    for (const Item& item : items) {
      QAction* a = main->Action(item.name);
      QVERIFY2(a, item.name);
      QCOMPARE(a->text(), QString(item.text));
      QCOMPARE(a->isEnabled(), enabled.contains(item.name));
    }
  }

  // Start-up makes the console and the windows its handlers hold; every
  // other window is made the first time it is opened, once, and is the one
  // its accessor gives.
  void windowsAreMadeWhenFirstOpened() {
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    auto count = [main](const char* className) {
      int n = 0;
      for (QObject* child : main->children()) n += child->inherits(className) ? 1 : 0;
      return n;
    };
    for (const char* later : {"TFDavOruz", "TFPosPanel", "TFTrend", "TFPreview", "TFVisualisation", "TFDevSignals",
                              "TFInfo", "TFSettings", "TFAxisConfig"})
      QVERIFY2(count(later) == 0, later);
    for (const char* atStart : {"TFormCom", "TFormUpload", "TFJog", "TFEditName"}) QVERIFY2(count(atStart) == 1, atStart);

    struct Item { const char* action; const char* className; std::function<QWidget*()> accessor; };
    const Item items[] = {
        {"ShowTrend", "TFTrend", [&] { return studio.Trend(); }},
        {"ShowPreview", "TFPreview", [&] { return studio.Preview(); }},
        {"ShowVisualisation", "TFVisualisation", [&] { return studio.Visualisation(); }},
        {"ShowConnectors", "TFDevSignals", [&] { return studio.DevSignals(); }},
    };
    for (const Item& item : items) {
      main->Action(item.action)->trigger();
      QCOMPARE(count(item.className), 1);
      QWidget* window = item.accessor();
      QTRY_VERIFY2(window->isVisible(), item.className);
      window->hide();
      main->Action(item.action)->trigger();
      QTRY_VERIFY2(window->isVisible(), item.className);
      QCOMPARE(count(item.className), 1);
    }

    // The editor comes with its position table, and opens the windows made
    // before it as well as those made after it.
    QTest::mouseClick(main->ProgramTab()->findChild<QPushButton*>("Btn_ProgramKVC"), Qt::LeftButton);
    QTRY_VERIFY(studio.Editor()->isVisible());
    QCOMPARE(count("TFDavOruz"), 1);
    QCOMPARE(count("TFPosPanel"), 1);
    QVERIFY(studio.PosPanel());
    studio.Trend()->hide();
    studio.Editor()->findChild<QAction*>("ShowTrend")->trigger();
    QTRY_VERIFY(studio.Trend()->isVisible());
    QCOMPARE(count("TFTrend"), 1);
  }

  // The debugger knows which program the controller started or holds even
  // when the editor is first opened after the start or the transfer.
  void debuggerKnowsOfProgramsFromBeforeTheEditorOpened() {
    {
      Studio studio;
      emit studio.Console()->programStarted(0x1234);
      const debugger::ControllerProgram p = studio.Editor()->Debugger()->ControllerProgramNow();
      QVERIFY(p.known);
      QCOMPARE(p.checksum, std::uint16_t{0x1234});
    }
    {
      Studio studio;
      // Every bank, so that the one the editor opens on is among them.
      for (int bank = 0; bank < 16; ++bank)
        emit studio.Upload()->programStored(static_cast<std::uint8_t>(bank), 7, 0x4321);
      const debugger::ControllerProgram p = studio.Editor()->Debugger()->ControllerProgramNow();
      QVERIFY(p.known);
      QCOMPARE(p.checksum, std::uint16_t{0x4321});
      QCOMPARE(p.instructions, 7);
    }
  }

  // The configuration page's "Konfigurator " opens the axis dialog on the
  // axis chosen in the tree, and OK lands in that axis's parameters only.
  void axisDialogEditsTheAxisChosenOnTheConfigurationPage() {
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    ConfigPage* page = main->Config();
    auto* tree = page->findChild<QTreeWidget*>("TreeParams");
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));  // M2
    const std::string before = page->Params().Find(params::GroupKind::Axis, 0, "GEAR")->value;
    auto* button = page->findChild<QPushButton*>("Btn_AxisConfig");
    QVERIFY(button->isEnabled());
    // The dialog fills its fields from the axis when it opens: the gear is
    // typed there, while it is open.
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QVERIFY(modal == studio.AxisConfig());
      seen = true;
      modal->findChild<QLineEdit*>("Edit_Gear")->setText("1234");
      QTest::mouseClick(modal->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(page->Params().Find(params::GroupKind::Axis, 1, "GEAR")->value, std::string("1234"));
    QCOMPARE(page->Params().Find(params::GroupKind::Axis, 0, "GEAR")->value, before);
  }

  // The program page opens the editor, and "Programuj" hands the opened
  // compiled-program file to the transfer dialog.
  void programPageOpensTheEditorAndTheTransfer() {
    testsupport::BoxRecorder boxes;
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    ProgramPage* page = main->ProgramTab();
    QTest::mouseClick(page->findChild<QPushButton*>("Btn_ProgramKVC"), Qt::LeftButton);
    QTRY_VERIFY(studio.Editor()->isVisible());

    kvl::ProgramImage image;
    image.count = 1;
    kvl::PositionBlock positions;
    const QString file = dir_.filePath("one.kvc");
    QVERIFY(kvl::WriteCompiledProgram(file.toStdString(), image, positions));
    page->SetFileChooser([file] { return file; });
    QTest::mouseClick(page->findChild<QPushButton*>("Btn_OpenKvcToProg"), Qt::LeftButton);
    auto* upload = page->findChild<QPushButton*>("Bt_UploadProgram");
    QTRY_VERIFY(upload->isEnabled());
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_VERIFY(studio.Upload()->isVisible());
    studio.Upload()->close();
  }

  // The editor's "I/O" and "X/Y" buttons and its "Dodatki" items open the
  // console's tool windows.
  void editorOpensTheToolWindows() {
    Studio studio;
    TFDavOruz* editor = studio.Editor();
    editor->show();
    QTest::mouseClick(editor->findChild<QPushButton*>("Btn_PreviewPanel"), Qt::LeftButton);
    QTRY_VERIFY(studio.Preview()->isVisible());
    QTest::mouseClick(editor->findChild<QPushButton*>("Btn_Visualisation"), Qt::LeftButton);
    QTRY_VERIFY(studio.Visualisation()->isVisible());
    editor->findChild<QAction*>("ShowJog")->trigger();
    QTRY_VERIFY(studio.Jog()->isVisible());
  }

  void menuOpensAboutAndSettings() {
    Studio studio;
    console::TFMain* main = studio.Console();
    main->show();
    WithModal("BitBtn1", [&] { main->Action("Info1")->trigger(); });
    QVERIFY(!studio.Info()->isVisible());

    QCOMPARE(main->DecimalPlaces(), 2);
    WithModal("BtnOK", [&] {
      studio.Settings()->findChild<QComboBox*>("CB_DecimalPoint")->setCurrentIndex(4);
      main->Action("ApplicationSettings")->trigger();
    });
    // The show reloads the stored choice (2) before OK, so 2 stands.
    QCOMPARE(main->DecimalPlaces(), 2);
    QTimer::singleShot(0, [&] {
      studio.Settings()->findChild<QComboBox*>("CB_DecimalPoint")->setCurrentIndex(4);
      QTest::mouseClick(studio.Settings()->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
    });
    main->Action("ApplicationSettings")->trigger();
    QCOMPARE(main->DecimalPlaces(), 4);
    QCOMPARE(ReadDecimalPlaces(), 4);

    // A new start reads the stored choice.
    Studio again;
    QCOMPARE(again.Console()->DecimalPlaces(), 4);
  }

  // A file manager starts the studio with the document double-clicked: a
  // program opens in the editor, a settings file fills the configuration
  // page (and only the page), whatever the letters of its name.
  void documentNamedOnTheCommandLineOpens() {
    testsupport::BoxRecorder boxes;  // the editor warns of the missing .csv and .cfg
    QTemporaryDir root;
    const QString program = root.filePath("Łódź/maszyna 7.prg");
    QVERIFY(QDir().mkpath(QFileInfo(program).path()));
    {
      QFile f(program);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("END\r\n");
    }
    StartOptions options;
    options.document = program;
    Studio studio(options);
    studio.Console()->show();
    QTRY_VERIFY(studio.Editor()->isVisible());
    QCOMPARE(studio.Editor()->ProgramPath(), program);

    const QString settings = root.filePath("Łódź/ustawienia żółte.cfg");
    QVERIFY(settingsfile::Save(settings.toStdString(), settingsfile::Settings{}));
    options.document = settings;
    Studio second(options);
    console::TFMain* main = second.Console();
    main->show();
    QTRY_VERIFY(main->Config()->HoldsConfiguration());
    QVERIFY(main->Pages()->currentWidget()->isAncestorOf(main->Config()));
    QVERIFY(!second.Editor()->isVisible());
  }

  // A home folder with Polish letters: the studio keeps its settings there
  // and finds them again at the next start, names in any alphabet included.
  void settingsSurviveARestartInAFolderWithPolishLetters() {
    QTemporaryDir root;
    const QString folder = root.filePath("home/łukasz/.config/QT316 Zażółć");
    qputenv("QT316_CONFIG_DIR", folder.toUtf8());
    apppaths::SetConfigDirOverride({});
    const QString axisName = "Oś Ż – stół";
    {
      Studio studio;
      console::TFMain* main = studio.Console();
      main->show();
      QTimer::singleShot(0, [&] {
        studio.Settings()->findChild<QComboBox*>("CB_DecimalPoint")->setCurrentIndex(3);
        QTest::mouseClick(studio.Settings()->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
      });
      main->Action("ApplicationSettings")->trigger();
      main->findChild<QLabel*>("Label_NameM2")->setText(axisName);
      QVERIFY(main->close());
    }
    const QString config = QDir(folder).filePath("config.ini");
    const bool stored = QFileInfo(config).isFile();
    Studio again;
    const int places = again.Console()->DecimalPlaces();
    const QString name = again.Console()->findChild<QLabel*>("Label_NameM2")->text();
    qunsetenv("QT316_CONFIG_DIR");
    apppaths::SetConfigDirOverride(dir_.path());
    QVERIFY2(stored, qPrintable(config));
    QCOMPARE(places, 3);
    QCOMPARE(name, axisName);
  }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
