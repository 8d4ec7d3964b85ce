// English chosen by the user: every window of the studio and the tester
// walked control by control in English, where no text may be left in Polish,
// and back in Polish, where every text and value must be as before.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "AboutWindow.h"
#include "AppPaths.h"
#include "AxisNames.h"
#include "ConnectionDialog.h"
#include "ConnectorPanel.h"
#include "IoPreview.h"
#include "Jog.h"
#include "PositionPanel.h"
#include "TransferDialog.h"
#include "TrendWindow.h"
#include "XYView.h"
#include "Application.h"
#include "AxisConfig.h"
#include "CFtdi.h"
#include "ConsoleWindow.h"
#include "IniFile.h"
#include "InsertCommands.h"
#include "InsertLines.h"
#include "SelectRegister.h"
#include "PortSettings.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "SettingsWindow.h"
#include "TestSupport.h"
#include "TesterWindow.h"
#include "Translations.h"

using testsupport::Find;

namespace {

// The Polish sources of a catalogue whose English differs, and the sources
// left without English.
struct Catalogue {
  // Holds each source whose finished translation differs from it. Finding one of these texts on
  // screen after the switch means the English was not applied. Being a set, repeated sources count
  // once.
  QSet<QString> polishWithEnglish;
  // Holds each source whose translation is empty or marked unfinished, in file order, with repeats
  // kept so the failure message lists every message.
  QStringList untranslated;
};

// Streams the .ts XML and keeps the latest source and translation text until the closing message
// element, which decides the message's fate. A translation equal to its source goes into neither
// list. A file that cannot be opened, or XML with an error, ends the whole run through qFatal
// instead of failing a single check.
Catalogue ReadCatalogue(const QString& path) {
  Catalogue c;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  QString source, translation;
  // Set again at each translation element, so a message's status comes from that message's own
  // translation element.
  bool unfinished = false;
  while (!xml.atEnd()) {
    xml.readNext();
    // IncludeChildElements reads the text of any nested element instead of stopping with an error.
    if (xml.isStartElement() && xml.name() == u"source") source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (xml.isStartElement() && xml.name() == u"translation") {
      unfinished = xml.attributes().value("type") == u"unfinished";
      translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.isEndElement() && xml.name() == u"message") {
      // An empty translation counts as untranslated even when it carries no unfinished mark.
      if (unfinished || translation.isEmpty()) c.untranslated << source;
      else if (translation != source) c.polishWithEnglish.insert(source);
    }
  }
  if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
  return c;
}

// Every text a user can see in a window, each with where it stands: titles,
// captions, tool tips, menus, tab, list and header texts, and the values in
// edit boxes (which must come through a switch unchanged).
using Texts = QList<QPair<QString, QString>>;

// Keys each action by its object name, or by its text when it has none, under the widget's path.
// It then recurses into submenus, so a nested entry gets a path such as "root/Menu/Item". Both the
// text and the tool tip are recorded even when empty, so a walk yields the same number of pairs in
// either language.
void AddActions(Texts& out, const QString& where, const QList<QAction*>& actions) {
  for (QAction* a : actions) {
    const QString at = where + "/" + (a->objectName().isEmpty() ? a->text() : a->objectName());
    out << qMakePair(at + ".text", a->text()) << qMakePair(at + ".toolTip", a->toolTip());
    if (a->menu()) AddActions(out, at, a->menu()->actions());
  }
}

// Walks the root and every descendant in findChildren order, recording per widget a fixed sequence
// of pairs, empty texts included. Two walks of an unchanged widget tree therefore give lists that
// line up index by index, which the back-to-Polish comparison relies on.
Texts Collect(QWidget* root) {
  Texts out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // The root goes first so its window title and tool tip lead the list.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (w->window() != root) continue;  // a window of its own, walked by itself
    // Unnamed widgets of one class share a key, so entries are told apart by position, not by key.
    const QString at = root->objectName() + "/" + w->objectName() + "(" + w->metaObject()->className() + ")";
    // Given the skip above, only the root itself is a window here, so only the root's title is
    // recorded.
    if (w->isWindow()) out << qMakePair(at + ".windowTitle", w->windowTitle());
    out << qMakePair(at + ".toolTip", w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) out << qMakePair(at + ".text", l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out << qMakePair(at + ".text", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) out << qMakePair(at + ".title", g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w))
      out << qMakePair(at + ".text", e->text()) << qMakePair(at + ".placeholder", e->placeholderText());
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) out << qMakePair(at + ".tab" + QString::number(i), t->tabText(i));
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      // The shown text is recorded apart from the items, so a changed selection shows up even when
      // the item texts are the same.
      out << qMakePair(at + ".current", c->currentText());
      for (int i = 0; i < c->count(); ++i) out << qMakePair(at + ".item" + QString::number(i), c->itemText(i));
    }
    if (auto* t = qobject_cast<QTableWidget*>(w))
      for (int i = 0; i < t->columnCount(); ++i)
        if (t->horizontalHeaderItem(i)) out << qMakePair(at + ".header" + QString::number(i), t->horizontalHeaderItem(i)->text());
    if (auto* t = qobject_cast<QTreeWidget*>(w))
      for (int i = 0; i < t->columnCount(); ++i) out << qMakePair(at + ".header" + QString::number(i), t->headerItem()->text(i));
    // Every widget's own actions, menu bar entries included, are walked together with their
    // submenus.
    if (auto* bar = qobject_cast<QMenuBar*>(w)) AddActions(out, at, bar->actions());
    else AddActions(out, at, w->actions());
  }
  return out;
}

// The texts still in Polish: a source of the catalogue that has English, or
// a word with Polish letters.
QStringList PolishLeft(const Texts& texts, const QSet<QString>& polish) {
  // Matches the nine Polish letters with diacritics in both cases. Any text holding one counts as
  // Polish even when the catalogue does not list it.
  static const QRegularExpression letters("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]");
  QStringList left;
  for (const auto& [where, text] : texts)
    if (!text.isEmpty() && (polish.contains(text) || letters.match(text).hasMatch())) left << where + " = \"" + text + "\"";
  // Unnamed widgets of one class can produce identical lines; each is reported once.
  left.removeDuplicates();
  // All of them, where a failure message would be cut short.
  for (const QString& l : left) qWarning("still Polish: %s", qPrintable(l));
  return left;
}

// Concatenates the walks in the order of the list, so the same list walked twice gives aligned
// results.
Texts CollectAll(const QList<QWidget*>& windows) {
  Texts all;
  for (QWidget* w : windows) all += Collect(w);
  return all;
}

}  // namespace

// Drives the real studio and tester windows through a language switch. Each test function starts
// from an empty configuration folder prepared by init.
class EnglishTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder boxes_;

  // Goes through the settings window as a user would: show it, pick the language item by index,
  // press OK. In these tests, item 2 stores "en" and item 1 stores "pl".
  static void Choose(TFSettings* settings, int item) {
    settings->show();
    Find<QComboBox>(settings, "CB_Language")->setCurrentIndex(item);
    Find<QPushButton>(settings, "BtnOK")->click();
  }

 private slots:
  // Runs before each test function. It points the configuration at the temporary folder and
  // deletes any config.ini, so no stored language choice carries over between tests.
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    QFile::remove(dir_.filePath("config.ini"));
  }

  // One row per catalogue; the paths come from the build as STUDIO_TS and TESTER_TS.
  void catalogueHasEveryText_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("studio") << QString(STUDIO_TS);
    QTest::newRow("tester") << QString(TESTER_TS);
  }

  // Both lists matter. Without any differing source, PolishLeft could only catch texts with Polish
  // letters, and the English check would be nearly empty.
  void catalogueHasEveryText() {
    QFETCH(QString, path);
    const Catalogue c = ReadCatalogue(path);
    QVERIFY2(c.untranslated.isEmpty(), qPrintable(c.untranslated.join("\n")));
    QVERIFY(!c.polishWithEnglish.isEmpty());
  }

  // Collects every text in Polish, switches to English and requires that no Polish text remains,
  // then switches back and requires every pair to equal the first walk.
  void studioInEnglishAndBack() {
    const Catalogue catalogue = ReadCatalogue(STUDIO_TS);
    Studio studio;
    console::TFMain* console = studio.Console();
    console->show();
    // Values and edits in progress that must come through both switches.
    studio.Editor()->ProgramView()->setText("MOVE M1 12,5\n");
    QLineEdit* name = Find<QLineEdit>(console, "Edit1");
    name->setText("Pompa wody ciśnienie");
    // Its selected index is read before the switches and compared at the end.
    QComboBox* places = Find<QComboBox>(studio.Settings(), "CB_DecimalPoint");

    // The order of this list fixes the order of the collected pairs; the same list is walked three
    // times.
    QList<QWidget*> windows = {console,
                                     studio.Info(),
                                     studio.Settings(),
                                     studio.Communication(),
                                     studio.Jog(),
                                     studio.EditName(),
                                     studio.Visualisation(),
                                     studio.Preview(),
                                     studio.Trend(),
                                     studio.DevSignals(),
                                     studio.Editor(),
                                     studio.AxisConfig(),
                                     studio.PosPanel(),
                                     studio.Upload()};
    // Shown before the walk, so that the scan of visible top-level widgets below does not add them
    // a second time.
    for (QWidget* w : windows) w->show();
    // The editor's smaller windows, made when first opened.
    TFDavOruz* editor = studio.Editor();
    // These actions create windows on first use; the top-level scan below picks them up.
    editor->findChild<QAction*>("HelpIndex")->trigger();
    editor->findChild<QAction*>("ShowSymbols")->trigger();
    // One insert dialog per entry of kCommands, looked up by its item converted from UTF-8.
    for (const insert::Command& command : insert::kCommands) {
      InsertDialog* d = editor->InsertItems().Dialog(QString::fromUtf8(command.item.data(), command.item.size()));
      d->show();
      windows << d;
    }
    windows << editor->InsertItems().Picker();
    editor->InsertItems().Picker()->show();
    // Any other visible top-level window joins the list. Popup menus are left out because their
    // actions are already reached through AddActions.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QMenu*>(w) && !windows.contains(w)) windows << w;
    // The Polish baseline, taken before any switch.
    const Texts polish = CollectAll(windows);
    const int placesBefore = places->currentIndex();

    // Item 2 must store "en" in config.ini, switch the language, and move the console's own
    // language combo to index 1.
    Choose(studio.Settings(), 2);
    QCOMPARE(IniFile(apppaths::ConfigIniPath()).ReadString("Settings", "Language", ""), std::string("en"));
    QCOMPARE(translations::Language(), translations::kEnglish);
    QCOMPARE(Find<QComboBox>(console, "siLangCombo1")->currentIndex(), 1);
    QCOMPARE(console->Action("CommConnect")->text(), QString("Connect"));
    // Shown again before the walk, so the walk covers the same windows as the baseline.
    for (QWidget* w : windows) w->show();
    // The user's name keeps its Polish letters: it is a value, not a text.
    QStringList left = PolishLeft(CollectAll(windows), catalogue.polishWithEnglish);
    // Only this exact line, as PolishLeft builds it for the name field, is excused; any other text
    // with Polish letters still fails.
    left.removeAll(console->objectName() + "/Edit1(QLineEdit).text = \"Pompa wody ciśnienie\"");
    QVERIFY2(left.isEmpty(), qPrintable(left.join("\n")));
    QCOMPARE(name->text(), QString("Pompa wody ciśnienie"));
    // The program text keeps its comma decimal through the switch.
    QCOMPARE(studio.Editor()->ProgramView()->text(), QString("MOVE M1 12,5\n"));

    // Item 1 must store "pl" and bring back the Polish caption.
    Choose(studio.Settings(), 1);
    QCOMPARE(IniFile(apppaths::ConfigIniPath()).ReadString("Settings", "Language", ""), std::string("pl"));
    QCOMPARE(console->Action("CommConnect")->text(), QString("Połącz"));
    for (QWidget* w : windows) w->show();
    const Texts back = CollectAll(windows);
    // Sizes must match before comparing by index; one widget or action more or fewer would shift
    // every later pair.
    QCOMPARE(back.size(), polish.size());
    // Only the choice itself differs: "Polski" now, the system's before.
    const QString choice = "TFSettings/CB_Language(QComboBox).current";
    QStringList changed;
    // Both key and text are compared. A key built from an action's text that stayed in English is
    // therefore reported too.
    for (qsizetype i = 0; i < back.size(); ++i)
      if (back[i] != polish[i] && back[i].first != choice)
        changed << back[i].first + ": \"" + polish[i].second + "\" became \"" + back[i].second + "\"";
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join("\n")));
    // The decimal point choice must survive both switches.
    QCOMPARE(places->currentIndex(), placesBefore);
  }

  // The choice made once is the language of the next start.
  void nextStartInTheChosenLanguage() {
    // WriteChoice stores the language, and a new Studio must start in it. The inner scope destroys
    // the first studio before the second one is built.
    translations::WriteChoice(translations::Choice::English);
    {
      Studio studio;
      studio.Console()->show();
      QCOMPARE(studio.Console()->Action("CommConnect")->text(), QString("Connect"));
      QCOMPARE(Find<QComboBox>(studio.Console(), "siLangCombo1")->currentIndex(), 1);
    }
    // QTRY_COMPARE processes events and retries until the caption matches or its timeout passes,
    // so a language applied after construction is still seen.
    translations::WriteChoice(translations::Choice::System);
    Studio studio;
    studio.Console()->show();
    // The tests run in the C locale, which states no language.
    QTRY_COMPARE(studio.Console()->Action("CommConnect")->text(), QString("Połącz"));
  }

  // Qt's own catalogue must follow the switch both ways. The test ends in Polish, leaving the
  // language as the other tests expect it.
  void qtOwnTextsFollowTheLanguage() {
    translations::SetLanguage(translations::kPolish);
    QVERIFY2(translations::QtPolishLoaded(), qPrintable("Qt's Polish catalogue is missing in " +
                                                       translations::QtCatalogueFolder() +
                                                       ": install qt6-translations-l10n"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Anuluj"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Szukaj w:"));
    translations::SetLanguage(translations::kEnglish);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
    translations::SetLanguage(translations::kPolish);
  }

  void testerInEnglish() {
    const Catalogue catalogue = ReadCatalogue(TESTER_TS);
    // The tester's English catalogue is set before the language, so the switch loads it.
    // Afterwards the studio's catalogue is restored for the other tests.
    translations::SetEnglishCatalogue(":/i18n/qt316_modbus_en.qm");
    translations::SetLanguage(translations::kEnglish);
    {
      CFtdi ftdi;
      TFComSettings settings;
      tester::TFMain window(ftdi, settings);
      window.show();
      settings.show();
      const QStringList left = PolishLeft(CollectAll({&window, &settings}), catalogue.polishWithEnglish);
      QVERIFY2(left.isEmpty(), qPrintable(left.join("\n")));
    }
    translations::SetLanguage(translations::kPolish);
    translations::SetEnglishCatalogue(":/i18n/qt316_en.qm");
  }
};

// QTEST_MAIN builds the main function that creates the application and runs every private slot as
// a test.
QTEST_MAIN(EnglishTest)
#include "EnglishTest.moc"
