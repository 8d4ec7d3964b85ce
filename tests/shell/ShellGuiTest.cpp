/*
 * Qt Test suite for the shell's small helpers and two of its windows: reading and filtering number
 * entries, colouring lamps and text lines, the settings dialog's decimal-places and language rows,
 * language resolution, where the config and data files are found, and the about window. Qt Test
 * calls init before every test slot. init points the config folder at a temporary directory,
 * deletes config.ini there, empties the box recorder and sets the comma separator again. Because
 * of this, stored choices and warnings from one test never reach the next. The tests check warning
 * boxes through recorder_.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "AppPaths.h"
#include "AboutWindow.h"
#include "SettingsWindow.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "TestSupport.h"
#include "Translations.h"
#include "ValueEntry.h"

class ShellGuiTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Gathers the message boxes raised during a test. Tests of successful reads expect it to stay
  // empty.
  testsupport::BoxRecorder recorder_;

  // Resolved through apppaths, so it follows the override set in init and names the same file the
  // code under test reads and writes.
  std::string ConfigPath() const { return apppaths::ConfigFile("config.ini").toStdString(); }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    // The override is set before the file is removed, so the removal hits the temporary folder.
    // With no config.ini, decimal places read as 2 and the language as System.
    apppaths::SetConfigDirOverride(dir_.path());
    QFile::remove(dir_.filePath("config.ini"));
    recorder_.Clear();
    // readEditFloat changes the separator per row, so each test starts again from the comma.
    numfmt::SetDecimalSeparator(',');
  }

  // A row is clamped when its text lies outside [lower, upper]. For example, -0,0005 is below
  // 0.001, so it becomes 0.001, is shown as "0,001" and gets the kClamped colour (orange is true).
  void readEditFloat_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("upper");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("orange");
    // Either separator is accepted on input, and the text is rewritten with the current system
    // separator.
    QTest::newRow("point read with comma system") << ',' << "2.5" << 99999.f << -99999.f << 2.5f << "2,5" << false;
    QTest::newRow("comma read with point system") << '.' << "2,5" << 99999.f << -99999.f << 2.5f << "2.5" << false;
    QTest::newRow("exact value written back") << ',' << "12,345678" << 99999.f << -99999.f << 12.345678f << "12,345678" << false;
    QTest::newRow("exponent, point") << '.' << "1.5e3" << 99999.f << -99999.f << 1500.f << "1500" << false;
    QTest::newRow("exponent, comma") << ',' << "1,5E3" << 99999.f << -99999.f << 1500.f << "1500" << false;
    QTest::newRow("float's digits kept") << '.' << "1234.567" << 99999.f << -99999.f << 1234.567f << "1234.567" << false;
    // 16777216 is 2^24, the top of the range where a float holds every integer exactly. It must
    // read and write back without rounding, even at an inclusive bound.
    QTest::newRow("24-bit bound kept") << '.' << "16777216" << 16777216.f << -16777216.f << 16777216.f << "16777216" << false;
    QTest::newRow("below lower bound") << ',' << "-0,0005" << 99999.f << 0.001f << 0.001f << "0,001" << true;
    QTest::newRow("above upper bound") << ',' << "100000" << 99999.f << 0.001f << 99999.f << "99999" << true;
    QTest::newRow("bounds are inclusive") << ',' << "99999" << 99999.f << 0.001f << 99999.f << "99999" << false;
  }

  void readEditFloat() {
    QFETCH(char, separator);
    QFETCH(QString, text);
    QFETCH(float, upper);
    QFETCH(float, lower);
    QFETCH(float, value);
    QFETCH(QString, shown);
    QFETCH(bool, orange);
    numfmt::SetDecimalSeparator(separator);
    QLineEdit edit;
    SetBackground(&edit, Qt::red);  // a colour from an earlier failure is cleared
    edit.setText(text);
    float out = -1;
    // ReadEditFloat returns true here even for clamped rows. Only unreadable text makes it fail,
    // as the next test shows.
    QVERIFY(ReadEditFloat(&edit, out, upper, lower));
    QCOMPARE(out, value);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(Background(&edit) == ToQColor(colors::kClamped), orange);
    QVERIFY(Background(&edit) != QColor(Qt::red));
    QVERIFY(recorder_.Boxes().isEmpty());
  }

  // On rejected text, out keeps its old value, the text is left as typed, the error colour is set
  // and exactly one warning box is raised.
  void readEditFloatRejectsText() {
    QLineEdit edit("abc");
    float out = 7.0f;
    QVERIFY(!ReadEditFloat(&edit, out, 99999.f, -99999.f));
    QCOMPARE(out, 7.0f);
    QCOMPARE(Background(&edit), ToQColor(colors::kError));
    QCOMPARE(edit.text(), QString("abc"));
    QCOMPARE(recorder_.Count(), 1);
    QCOMPARE(recorder_.Boxes()[0].kind, msgbox::Kind::Warning);
    QCOMPARE(recorder_.Boxes()[0].caption, QString("Błąd parametru"));
    QCOMPARE(recorder_.Boxes()[0].text, QString("Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka"));
  }

  void filterNumberKey() {
    // Digits, both separators, signs, exponent letters and the listed control characters pass
    // unchanged. Every other character maps to a null QChar.
    for (QChar c : QString("0123456789,.-+eE\b\r\x03\x16")) QCOMPARE(FilterNumberKey(c), c);
    for (QChar c : QString("ax \x01\x18")) QVERIFY2(FilterNumberKey(c).isNull(), qPrintable(QString(c)));
    QVERIFY(FilterNumberKey(QChar(0x0665)).isNull());  // a digit of another script
  }

  void numberBoxSwallowsOtherKeys() {
    QLineEdit edit;
    InstallNumberKeyFilter(&edit);
    // keyClicks sends each character as its own key event, so the filter drops 'a' and 'x' one by
    // one.
    QTest::keyClicks(&edit, "-1.5a,2x");
    QCOMPARE(edit.text(), QString("-1.5,2"));
    // Backspace must still reach the edit, or mistakes could not be deleted.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("-1.5,"));
  }

  // SetLed looks only at the low byte. 0x100 has low byte 0 and gives the off colour, gray. 0x101
  // has low byte 1 and gives the on colour, green.
  void setLedLooksAtTheLowByte() {
    QWidget lamp;
    SetLed(&lamp, Qt::green, Qt::gray, 0x100);
    QCOMPARE(Background(&lamp), QColor(Qt::gray));
    SetLed(&lamp, Qt::green, Qt::gray, 0x101);
    QCOMPARE(Background(&lamp), QColor(Qt::green));
  }

  void markEditLineColoursOneLine() {
    QTextEdit edit;
    edit.setPlainText("first\nsecond\nthird");
    // The line index is zero-based, so index 1 is "second". The call both colours and selects that
    // block.
    MarkEditLine(&edit, 1, ToQColor(colors::kError));
    const QTextBlock second = edit.document()->findBlockByNumber(1);
    QCOMPARE(second.begin().fragment().charFormat().background().color(), ToQColor(colors::kError));
    const QTextBlock third = edit.document()->findBlockByNumber(2);
    QVERIFY(third.begin().fragment().charFormat().background().style() == Qt::NoBrush);
    QCOMPARE(edit.textCursor().selectedText(), QString("second"));
    // The text has three blocks, so index 7 does not exist. The test only needs the call to return
    // without failing.
    MarkEditLine(&edit, 7, Qt::red);  // past the end: nothing happens
  }

  void settingsDialogShowsAndStoresTheChoice() {
    // The value is stored before the dialog is built, so the combo's starting index comes from the
    // file.
    IniFile seed(ConfigPath());
    seed.WriteInteger("Settings", "DecimalPoint", 3);
    QVERIFY(seed.Save());

    TFSettings dialog;
    auto* combo = dialog.findChild<QComboBox*>("CB_DecimalPoint");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 5);
    int chosen = -1;
    connect(&dialog, &TFSettings::DecimalPlacesChosen, [&](int p) { chosen = p; });

    // Showing the dialog loads the stored value into the combo.
    dialog.show();
    QCOMPARE(combo->currentIndex(), 3);
    combo->setCurrentIndex(4);
    // OK emits DecimalPlacesChosen, hides the dialog and writes the choice to config.ini.
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
    QCOMPARE(chosen, 4);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(IniFile(ConfigPath()).ReadInteger("Settings", "DecimalPoint", -1), 4L);
    QCOMPARE(ReadDecimalPlaces(), 4);

    dialog.show();
    combo->setCurrentIndex(0);
    // Cancel emits nothing and leaves the stored 4 in place.
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
    QCOMPARE(chosen, 4);
    QCOMPARE(ReadDecimalPlaces(), 4);
    dialog.show();  // the show reloads the stored value
    QCOMPARE(combo->currentIndex(), 4);
    dialog.close();
  }

  // The language row: the stored choice is shown, OK stores the new one
  // and names the language it means, Cancel changes nothing.
  void settingsDialogChoosesTheLanguage() {
    // init removed config.ini, so no language is stored yet.
    TFSettings dialog;
    auto* combo = dialog.findChild<QComboBox*>("CB_Language");
    QVERIFY(combo);
    QCOMPARE(combo->itemText(1), QString("Polski"));
    QCOMPARE(combo->itemText(2), QString("English"));
    QList<int> chosen;
    connect(&dialog, &TFSettings::LanguageChosen, [&](int language) { chosen << language; });

    dialog.show();
    QCOMPARE(combo->currentIndex(), 0);  // nothing stored: the system's language
    combo->setCurrentIndex(2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
    // The signal carries the resolved language constant, while the file stores the code "en".
    QCOMPARE(chosen, QList<int>{translations::kEnglish});
    QCOMPARE(IniFile(ConfigPath()).ReadString("Settings", "Language", ""), std::string("en"));

    dialog.show();
    QCOMPARE(combo->currentIndex(), 2);
    combo->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
    // Cancel emits no further signal.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(translations::ReadChoice(), translations::Choice::English);

    dialog.show();
    combo->setCurrentIndex(0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
    // Choosing System stores System, yet the signal still carries a concrete language resolved
    // from the locale.
    QCOMPARE(translations::ReadChoice(), translations::Choice::System);
    // The tests run in the C locale, which means the program's own Polish.
    QCOMPARE(chosen.last(), translations::kPolish);
  }

  // An explicit choice overrides the locale. System maps Polish and C locales to Polish and every
  // other locale to English.
  void systemLanguageDecidesOnlyWhenNothingIsChosen() {
    using C = translations::Choice;
    struct Case { C choice; const char* locale; int language; };
    const Case cases[] = {
        {C::System, "pl_PL", translations::kPolish},  {C::System, "C", translations::kPolish},
        {C::System, "en_GB", translations::kEnglish}, {C::System, "de_DE", translations::kEnglish},
        {C::Polish, "en_US", translations::kPolish},  {C::English, "pl_PL", translations::kEnglish},
    };
    for (const Case& c : cases)
      QVERIFY2(translations::Resolve(c.choice, QLocale(c.locale)) == c.language, c.locale);
  }

  // A stored code that is not a known language reads as System.
  void unknownStoredLanguageMeansTheSystems() {
    IniFile ini(ConfigPath());
    ini.WriteString("Settings", "Language", "fr");
    QVERIFY(ini.Save());
    QCOMPARE(translations::ReadChoice(), translations::Choice::System);
  }

  void decimalPlacesDefaultWhenMissingOrOutOfRange() {
    // No file gives the default of 2, and so does the stored 9, which the dialog cannot offer.
    QCOMPARE(ReadDecimalPlaces(), 2);
    IniFile ini(ConfigPath());
    ini.WriteInteger("Settings", "DecimalPoint", 9);
    QVERIFY(ini.Save());
    QCOMPARE(ReadDecimalPlaces(), 2);
  }

  // The environment's folder is made when missing and wins over the folder
  // beside the program; the tests' own override still wins over it.
  void configFolderFromTheEnvironment() {
    QTemporaryDir parent;
    const QString wanted = parent.filePath("konfiguracja/łódź");
    // The path has non-ASCII letters, so the variable is set as UTF-8 to check that ConfigDir
    // decodes it.
    qputenv("QT316_CONFIG_DIR", wanted.toUtf8());
    // An empty override lets the environment variable decide.
    apppaths::SetConfigDirOverride({});
    const QString got = apppaths::ConfigDir();
    apppaths::SetConfigDirOverride(dir_.path());
    const QString withOverride = apppaths::ConfigDir();
    // The variable is removed before any comparison. A failing QCOMPARE returns at once, and the
    // cleanup must happen before that so later tests are not affected.
    qunsetenv("QT316_CONFIG_DIR");
    QCOMPARE(got, wanted);
    QVERIFY(QFileInfo(wanted).isDir());
    QCOMPARE(withOverride, dir_.path());
  }

  // The language help lies beside the program in a build folder and in
  // share/qt316 of an installed one; when neither has it, the message names
  // the place beside the program.
  void dataFileBesideTheProgramOrInItsSharedFolder() {
    // DataFileBeside prefers the program folder, then share/qt316 beside it. When neither holds
    // the file, it still answers with the program folder.
    QTemporaryDir root;
    const QString bin = root.filePath("usr/bin");
    const QString share = root.filePath("usr/share/qt316");
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(share));
    // Creates an empty file, which is enough for the lookup to find it.
    const auto touch = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::WriteOnly);
    };
    QCOMPARE(apppaths::DataFileBeside(bin, "kvl_help.html"), bin + "/kvl_help.html");
    QVERIFY(touch(share + "/kvl_help.html"));
    QCOMPARE(apppaths::DataFileBeside(bin, "kvl_help.html"), share + "/kvl_help.html");
    QVERIFY(touch(bin + "/kvl_help.html"));
    QCOMPARE(apppaths::DataFileBeside(bin, "kvl_help.html"), bin + "/kvl_help.html");
  }

  // The about window appends its text on each show instead of replacing it, so a second show gives
  // the first text, a newline, and the text again.
  void aboutWindowRepeatsItsTextAtEveryShowing() {
    TFInfo info;
    auto* text = info.findChild<QTextEdit*>("Info");
    QVERIFY(text);
    info.show();
    info.close();
    const QString once = text->toPlainText();
    QVERIFY(once.startsWith("ZAR316-EV wersja: 1.701\n \nOprogramowanie ZAR316-EV słuzy do konfiguracji"));
    info.show();
    info.close();
    QCOMPARE(text->toPlainText(), once + "\n" + once);
    QCOMPARE(info.windowTitle(), QString("O programie"));
    QCOMPARE(info.findChild<QPushButton*>("BitBtn1")->text(), QString("Zamknij"));
  }
};

// Creates the application object and runs every private slot, calling init before each one.
QTEST_MAIN(ShellGuiTest)
#include "ShellGuiTest.moc"
