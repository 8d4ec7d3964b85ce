// Every window of the studio and the tester rendered the way a user with
// another desktop sees it: English texts, a dark palette, 1.5x scaling, and
// the tester on a 1366x720 screen. No text may be cut and every text must
// stay readable on its state colour. With QT316_SHOTS set to a folder, the
// renders are saved there as PNG files.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AppPaths.h"
#include "Application.h"
#include "CFtdi.h"
#include "AxisCalculator.h"
#include "CompareSettings.h"
#include "ConsoleWindow.h"
#include "GetVal.h"
#include "HelpWindow.h"
#include "InsertCommands.h"
#include "ProgramEditor.h"
#include "SelectRegister.h"
#include "SymbolWindow.h"
#include "FitCheck.h"
#include "InProcessHid.h"
#include "IoPreview.h"
#include "PortSettings.h"
#include "TestSupport.h"
#include "TesterWindow.h"
#include "Translations.h"
#include "ValueEntry.h"

namespace {

QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), dim(130, 130, 130);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(60, 60, 64));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
  p.setColor(QPalette::Link, QColor(110, 170, 255));
  p.setColor(QPalette::Light, QColor(80, 80, 84));
  p.setColor(QPalette::Midlight, QColor(70, 70, 74));
  p.setColor(QPalette::Mid, QColor(40, 40, 42));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dim);
  return p;
}

// The longest texts the status fields show: a settings write that could not
// finish, and the tester's hint when nothing answers.
const char* const kLongConsoleStatus =
    "The settings write did not finish: the controller does not answer, the settings in the controller may be "
    "incomplete. Check the connection and write them again.";

}  // namespace

class DesktopFitTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString shots_;
  QStringList faults_;  // of all windows checked so far, so one run lists them all
  QFont font_;          // the desktop's font
  QString shot_;        // what the screenshots' names end in

  static void FontSizes() {
    QTest::addColumn<double>("scale");
    QTest::newRow("desktop font") << 1.0;
    QTest::newRow("larger font") << 1.25;
  }

  // Windows made from now on take the font of the row under test.
  void UseFont() {
    QFETCH(double, scale);
    QFont f = font_;
    f.setPointSizeF(font_.pointSizeF() * scale);
    QApplication::setFont(f);
    shot_ = scale == 1.0 ? QString() : QString("-larger-font");
  }

  // Lays `w` out as shown, checks it and saves its render as `shot`.
  void Check(QWidget* w, const QString& shot) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QApplication::sendPostedEvents();
    CheckShown(w, w);
    if (!shots_.isEmpty() && !shot.isEmpty()) QVERIFY(w->grab().save(shots_ + "/" + shot + shot_ + ".png"));
  }

  // Checks what `root` shows, then each page of its tab widgets in turn.
  void CheckShown(QWidget* window, QWidget* root) {
    for (const QString& f : fitcheck::Clipped(root) + fitcheck::Unreadable(root))
      if (!faults_.contains(f)) {
        qWarning().noquote() << f;
        faults_ << f;
      }
    for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
      if (!tabs->isVisibleTo(window)) continue;
      const int was = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        if (i == was) continue;
        tabs->setCurrentIndex(i);
        QApplication::sendPostedEvents();
        CheckShown(window, tabs->widget(i));
      }
      tabs->setCurrentIndex(was);
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    apppaths::SetConfigDirOverride(dir_.path());
    shots_ = qEnvironmentVariable("QT316_SHOTS");
    // The scale comes from the environment the test runs in, as a user's
    // desktop sets it.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.5);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(DarkPalette());
    font_ = QApplication::font();
    QVERIFY(font_.pointSizeF() > 0);
  }

  void init() { faults_.clear(); }
  void cleanup() { QVERIFY2(faults_.isEmpty(), qPrintable("\n  " + faults_.join("\n  "))); }

  // The checks themselves catch what they are meant to.
  void checksFindFaults() {
    QWidget w;
    w.setObjectName("probe");
    auto* label = new QLabel("A text much longer than its room", &w);
    label->setGeometry(0, 0, 40, 30);
    auto* fits = new QLabel("Ok", &w);
    fits->setGeometry(0, 40, 200, 30);
    auto* edit = new QLineEdit("A long status text that the field cannot show", &w);
    edit->setGeometry(0, 80, 60, 30);
    w.resize(300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(fitcheck::Clipped(&w).size(), 2);
    edit->setToolTip(edit->text());
    edit->setCursorPosition(0);
    QCOMPARE(fitcheck::Clipped(&w).size(), 1);
    label->resize(400, 30);
    QVERIFY(fitcheck::Clipped(&w).isEmpty());

    QPalette light = fits->palette();
    light.setColor(QPalette::Window, QColor(211, 211, 211));
    fits->setPalette(light);
    fits->setAutoFillBackground(true);  // a light state colour under the dark palette's light text
    QCOMPARE(fitcheck::Unreadable(&w).size(), 1);
    QVERIFY(fitcheck::Contrast(Qt::black, Qt::white) > 20);
  }

  // The desktop's font as it comes, and a quarter larger, as users with
  // poor sight or large screens set it.
  // The text colours the windows put on state colours and on either kind of
  // window ground read well (4.5:1, the usual bar for body text).
  void textColoursReadable() {
    const QColor lightWindow(239, 239, 239), darkWindow(45, 45, 48);
    for (const QColor& ground : {ToQColor(colors::kError), ToQColor(colors::kClamped), ToQColor(colors::kReceived),
                                 ToQColor(colors::kIdle), ToQColor(colors::kConnectedPanel), QColor(Qt::yellow),
                                 lightWindow, darkWindow}) {
      QVERIFY2(fitcheck::Contrast(TextColourOn(ground), ground) >= 4.5, qPrintable(ground.name()));
    }
    // Greyed values lie on the idle grey; hints and errors on a window.
    for (const QColor& ground : {ToQColor(colors::kIdle), lightWindow, darkWindow, QColor(232, 232, 226)})
      QVERIFY2(fitcheck::Contrast(DimTextOn(ground), ground) >= 4.5, qPrintable(ground.name()));
    for (const QColor& ground : {lightWindow, darkWindow, QColor(232, 232, 226)}) {
      QVERIFY2(fitcheck::Contrast(ErrorTextOn(ground), ground) >= 4.5, qPrintable(ground.name()));
      QVERIFY2(fitcheck::Contrast(WarningTextOn(ground), ground) >= 4.5, qPrintable(ground.name()));
    }
    // A box given a state colour carries the readable text with it.
    QLineEdit box;
    box.setPalette(DarkPalette());
    SetBackground(&box, ToQColor(colors::kIdle));
    QCOMPARE(box.palette().color(QPalette::Text), TextColourOn(ToQColor(colors::kIdle)));
  }

  void studioWindows_data() { FontSizes(); }
  void studioWindows() {
    UseFont();
    testsupport::BoxRecorder boxes;
    Studio studio({}, std::make_unique<devlink::InProcessHidController>());
    console::TFMain* main = studio.Console();
    // English through the console's hidden language selector, once the
    // console has taken its start-up language on its first show.
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    testsupport::Find<QComboBox>(main, "siLangCombo1")->setCurrentIndex(1);
    QCOMPARE(translations::Language(), 1);
    QCOMPARE(QCoreApplication::translate("console::TFMain", "Brak połączenia", "IDS_124"), QString("Not connected"));
    // The console lays itself out again for the new texts.
    QTRY_VERIFY2_WITH_TIMEOUT(fitcheck::Clipped(main).isEmpty(), qPrintable(fitcheck::Clipped(main).join("; ")), 5000);
    Check(main, "console");

    // A long status text wraps in the console's status line.
    auto* status = testsupport::Find<QLabel>(main, "Label_Status");
    status->setText(kLongConsoleStatus);
    // The bar grows once the layouts have taken the new height.
    QTRY_VERIFY_WITH_TIMEOUT(fitcheck::Clipped(status->parentWidget()).isEmpty(), 5000);
    CheckShown(main, main);
    if (!shots_.isEmpty()) QVERIFY(main->grab().save(shots_ + "/console-long-status" + shot_ + ".png"));

    // Every other window, each on its own; they are made when first opened.
    QVERIFY(studio.Editor() && studio.Preview() && studio.AxisConfig() && studio.PosPanel() && studio.Visualisation() &&
            studio.Trend() && studio.Settings() && studio.Info() && studio.DevSignals());
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != main && !w->objectName().isEmpty() && !qobject_cast<QMenu*>(w) && w->objectName() != "qtooltip_label")
        windows << w;
    // The walk reaches the studio's windows, not just some of them.
    QStringList names;
    for (QWidget* w : windows) names << w->objectName();
    for (const char* expected : {"TFDavOruz", "TFPreview", "TFormCom", "TFAxisConfig", "TFPosPanel", "TFormUpload",
                                 "TFJog", "TFVisualisation", "TFTrend", "TFSettings", "TFInfo"})
      QVERIFY2(names.contains(expected), qPrintable(names.join(", ")));
    for (QWidget* w : windows) {
      const QString shot = w->objectName() == "TFDavOruz" ? "editor" : w->objectName() == "TFPreview" ? "preview" : "";
      Check(w, shot);
        w->hide();
    }

    // The editor's windows made when first opened: every insertion dialog,
    // the register picker, the language help, the symbols, the value dialog;
    // and the calculator and the settings comparison.
    TFDavOruz* editor = studio.Editor();
    QMenu menu;
    editor->InsertItems().AddTo(menu, true, [](const QString&) {});
    QList<QWidget*> onDemand;
    for (QAction* a : menu.findChildren<QAction*>())
      if (InsertCommands::Handles(a->objectName())) onDemand << editor->InsertItems().Dialog(a->objectName());
    QVERIFY(onDemand.size() > 1);
    onDemand << editor->InsertItems().Picker();
    TFKvcHelp help;
    TFormSym symbols;
    TFGetVal value;
    AxisCalculator calculator;
    TFCompareSettings compare;
    onDemand << &help << &symbols << &value << &calculator << &compare;
    for (QWidget* w : onDemand) {
      QVERIFY(w);
      Check(w, w == &help ? "help" : "");
      w->hide();
    }

    // The I/O preview's wide form with the extension modules.
    auto* preview = studio.Preview();
    preview->show();
    testsupport::Find<QPushButton>(preview, "Btn_ShowExtIO")->click();
    Check(preview, "preview-extended");
  }

  // The tester on a 1366x720 screen: its window cannot be taller than the
  // screen, so its rows must keep their size and scroll instead.
  void testerWindow_data() { FontSizes(); }
  void testerWindow() {
    UseFont();
    testsupport::BoxRecorder boxes;
    CFtdi ftdi;
    TFComSettings settings;
    tester::TFMain window(ftdi, settings);
    window.setObjectName("tester");
    window.resize(1366 - 20, 720 - 60);
    Check(&window, "tester");
    // The status field's longest text, a lost answer, shows whole.
    auto* field = testsupport::Find<QPushButton>(&window, "Btn_R_M_ALL_STATUS");
    field->click();  // not connected: the field says why nothing went out
    QTRY_VERIFY(!testsupport::Find<QLineEdit>(&window, "EditErrorCode")->text().isEmpty());
    // The status bar grows once the layouts have taken its longer text.
    QTRY_VERIFY_WITH_TIMEOUT(fitcheck::Clipped(&window).isEmpty(), 5000);
    CheckShown(&window, &window);
  }
};

QTEST_MAIN(DesktopFitTest)
#include "DesktopFitTest.moc"
