// The page "Konfiguracja" through its controls: the tree and the grid, the
// list editor over a cell, when an edit becomes the parameter's value,
// copying a group, and what writing, saving and loading refuse. No link: the
// end-to-end test drives the page against the virtual controller.

#include <QAction>
#include <QComboBox>
#include <QWheelEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

#include "AppPaths.h"
#include "CommPage.h"
#include "ConfigPage.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "TestSupport.h"

using params::GroupKind;
using testsupport::Find;

namespace {
// A text put in as if edited past the grid's checks: no exact value behind it.
void Force(params::Param* p, std::string text) {
  p->value = std::move(text);
  p->exact.reset();
}
}  // namespace

class ConfigPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  testsupport::BoxRecorder recorder_;
  std::unique_ptr<console::TFMain> console_;
  ConfigPage* page_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;

  QTreeWidgetItem* Node(int top, int child = -1) const {
    QTreeWidgetItem* t = tree_->topLevelItem(top);
    return child < 0 ? t : t->child(child);
  }
  void ClickNode(QTreeWidgetItem* item) {
    const QRect r = tree_->visualItemRect(item);
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, r.center());
  }
  void ClickCell(int row, int column) {
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualItemRect(grid_->item(row, column)).center());
  }
  // Types into the value cell of `row` as a user does: open the editor, type, Enter.
  void Type(int row, const QString& keys) {
    ClickCell(row, 3);
    grid_->editItem(grid_->item(row, 3));
    QPointer<QLineEdit> editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the cell once the key has been handled.
    QTRY_VERIFY(!editor);
  }
  // Gives the page a whole configuration, as a settings file brings it.
  void LoadConfiguration() {
    settingsfile::Settings s;
    s.blocks.axes[0].gear = 400;
    const QString path = dir_.filePath("start.cfg");
    QVERIFY(settingsfile::Save(path.toStdString(), s));
    QVERIFY(page_->LoadSettingsFile(path));
  }
  std::string Value(int group, const char* key) const {
    return page_->Params().Find(GroupKind::Axis, group, key)->value;
  }

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
    recorder_.Clear();
    console_ = std::make_unique<console::TFMain>();
    page_ = console_->Config();
    tree_ = Find<QTreeWidget>(page_, "TreeParams");
    grid_ = Find<QTableWidget>(page_, "ParamGrid");
    console_->show();
    Find<QTabWidget>(console_.get(), "PageControl1")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(console_.get()));
  }
  void cleanup() { console_.reset(); }

  void treeShowsEachGroupWithItsRowsNameAndCopyList() {
    struct Case {
      int top, child;
      QString name;
      int rows;
      QString firstKey;
      QStringList copyTo;
    };
    const Case cases[] = {
        {0, 1, "Napęd M2", 16, "UNIT", {"M1", "M2", "M3", "M4"}},
        {1, 6, "Wejście: IN7", 2, "IO_FILTER", {}},
        {2, 1, "Wejście 0-10V: AIN 2", 2, "AIN_LOVAL", {"AIN1", "AIN2"}},
        {0, -1, "Konfiguracja napędów", 1, "", {}},
        {1, -1, "Konfiguracja wejść-wyjść", 1, "", {}},
    };
    for (const Case& c : cases) {
      tree_->collapseAll();
      tree_->expandAll();
      ClickNode(Node(c.top, c.child));
      QCOMPARE(Find<QLineEdit>(page_, "Edit_ParamGroupName")->text(), c.name);
      QCOMPARE(grid_->rowCount(), c.rows);
      QCOMPARE(grid_->item(0, 1)->text(), c.firstKey);
      auto* copy = Find<QComboBox>(page_, "ComboBox_CopyTo");
      QStringList items;
      for (int i = 0; i < copy->count(); ++i) items << copy->itemText(i);
      if (c.top == 1 && c.child >= 0) QCOMPARE(items.size(), 20);
      else QCOMPARE(items, c.copyTo);
    }
    // An unread list shows its first option; titles come from the table.
    ClickNode(Node(0, 0));
    QCOMPARE(grid_->item(5, 3)->text(), QString("HOME0"));
    QCOMPARE(grid_->item(1, 2)->text(), QString("Przelicznik impulsów na jednostkę."));
    QCOMPARE(grid_->horizontalHeaderItem(3)->text(), QString("Wartość"));
  }

  void listEditorLiesOverTheCellAndItsChoiceIsTakenAtOnce() {
    ClickNode(Node(0, 0));
    auto* list = Find<QComboBox>(page_, "ComboBox1");
    ClickCell(5, 3);  // HOME
    QVERIFY(list->isVisible());
    QCOMPARE(list->geometry(), grid_->visualItemRect(grid_->item(5, 3)));
    QCOMPARE(list->currentText(), QString("HOME0"));
    QVERIFY(Find<QTextEdit>(page_, "Label_ParamHelp")->toPlainText().startsWith("Tryb bazowania:\nOkreśla"));
    list->setCurrentIndex(3);
    emit list->activated(3);
    QCOMPARE(grid_->item(5, 3)->text(), QString("HOME3"));
    QVERIFY(!list->isVisible());
    QCOMPARE(Value(0, "HOME"), std::string("HOME3"));  // taken at once
    ClickCell(7, 3);
    // A list cell clicked right after an edit elsewhere still gets its editor.
    Type(8, "5");
    ClickCell(6, 3);  // LIMIT
    QCOMPARE(Value(0, "LIMIT_R"), std::string("5"));
    QVERIFY(list->isVisible());
    QCOMPARE(list->currentText(), QString("OFF"));
  }

  void onlyAValueTheParameterCanHoldIsCommitted() {
    ClickNode(Node(0, 0));
    Type(7, "-12,5");  // LIMIT_L
    ClickCell(8, 3);
    QCOMPARE(Value(0, "LIMIT_L"), std::string("-12,5"));
    // Letters cannot be typed into a value cell.
    Type(8, "1a2");
    QCOMPARE(grid_->item(8, 3)->text(), QString("12"));
    ClickCell(7, 3);
    QCOMPARE(Value(0, "LIMIT_R"), std::string("12"));
    // A text that is no number (pasted, say) stays on screen marked, and the
    // parameter keeps its value.
    grid_->item(7, 3)->setText("-");
    QCOMPARE(grid_->item(7, 3)->background().color(), QColor(253, 124, 102));
    ClickCell(8, 3);
    QCOMPARE(Value(0, "LIMIT_L"), std::string("-12,5"));
    // Too long for the parameter: refused with a message that names it.
    ClickCell(1, 3);
    grid_->item(1, 3)->setText("12345678,123");
    ClickCell(2, 3);
    QCOMPARE(Value(0, "GEAR"), std::string("0"));
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("GEAR (M1)"));
  }

  void aValueSetFromOutsideTheGridIsRefusedWhenTooLongAndShownWhenTaken() {
    ClickNode(Node(0, 1));
    QVERIFY(!page_->SetParamValue(GroupKind::Axis, 1, "GEAR", "1,0239999E+008"));
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("GEAR (M2) ma 14 znaków"));
    QCOMPARE(Value(1, "GEAR"), std::string("0"));
    QVERIFY(page_->SetParamValue(GroupKind::Axis, 1, "GEAR", "3199999,8"));
    QCOMPARE(grid_->item(1, 3)->text(), QString("3199999,8"));
  }

  void copyingAGroupTakesEveryValueOntoTheChosenOne() {
    ClickNode(Node(0, 0));
    ClickCell(5, 3);
    emit Find<QComboBox>(page_, "ComboBox1")->activated(2);
    Type(2, "400");
    auto* copyTo = Find<QComboBox>(page_, "ComboBox_CopyTo");
    copyTo->setCurrentIndex(2);
    recorder_.Clear();
    QTest::mouseClick(Find<QPushButton>(page_, "Btn_CopyParam"), Qt::LeftButton);
    // The copy names where from and where to before it replaces anything.
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.startsWith("Skopiować wszystkie parametry M1 do M3?"));
    QCOMPARE(Value(2, "HOME"), std::string("HOME2"));
    QCOMPARE(Value(2, "MOTRES"), std::string("400"));
    QCOMPARE(Value(1, "MOTRES"), std::string("0"));
  }

  void aWriteStopsAtAValueThatCannotBeSentAndNamesIt() {
    LoadConfiguration();
    ClickNode(Node(0, 1));
    ClickCell(14, 3);  // KP
    grid_->item(14, 3)->setText("-");
    QTest::mouseClick(Find<QPushButton>(page_, "Btn_SaveParamToDevice"), Qt::LeftButton);
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("KP w grupie M2"));
    QVERIFY(!console_->SettingsWriteRunning());
    // A value that was committed but does not convert (an integer with a
    // fraction) is named the same way, and no file is written either.
    recorder_.Clear();
    Force(page_->Params().Find(GroupKind::Input, 4, "IO_FILTER"), "1s");
    Force(page_->Params().Find(GroupKind::Axis, 3, "ERR_TIME"), "1,5");
    grid_->item(14, 3)->setText("3");
    const QString path = dir_.filePath("m.cfg");
    QVERIFY(!page_->SaveSettingsFile(path));
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("ERR_TIME w grupie M4"));
    QVERIFY(!QFile::exists(path));
    // A number the controller's field cannot hold is named with the field's range.
    recorder_.Clear();
    Force(page_->Params().Find(GroupKind::Axis, 3, "ERR_TIME"), "15");
    Force(page_->Params().Find(GroupKind::Axis, 0, "KP"), "300");
    QVERIFY(!page_->SaveSettingsFile(path));
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("KP w grupie M1 ma wartość 300 spoza zakresu 0..255"));
    QVERIFY(!QFile::exists(path));
  }

  // A read nobody asked for (the controller found again) keeps the user's
  // edits and brings the rest; "Odczytaj" asks before it drops them.
  void aReadKeepsEditsUnlessTheUserAgreesToDropThem() {
    ClickNode(Node(0, 1));
    Type(1, "5");    // GEAR, not yet written
    Type(2, "321");  // MOTRES
    emit console_->settingsBlocksRead();
    QCOMPARE(Value(1, "GEAR"), std::string("5"));
    QCOMPARE(Value(1, "ENCRES"), std::string("0"));
    QVERIFY(grid_->item(1, 3)->font().bold());
    QVERIFY(!grid_->item(3, 3)->font().bold());
    QCOMPARE(recorder_.Count(), 0);

    // Refused: the edits stay and no read starts.
    recorder_.AnswerNext({false});
    QTest::mouseClick(Find<QPushButton>(page_, "Btn_ReadParamFromDevice"), Qt::LeftButton);
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(!console_->SettingsReadRunning());
    QCOMPARE(Value(1, "GEAR"), std::string("5"));
    // Agreed: the read's values replace them all.
    recorder_.Clear();
    QTest::mouseClick(Find<QPushButton>(page_, "Btn_ReadParamFromDevice"), Qt::LeftButton);
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("zmiany, których sterownik jeszcze nie ma"));
    emit console_->settingsBlocksRead();
    QCOMPARE(Value(1, "GEAR"), std::string("0,000"));
    QCOMPARE(Value(1, "MOTRES"), std::string("0"));
    QVERIFY(!grid_->item(1, 3)->font().bold());
    QVERIFY(!page_->HasUnsavedEdits());
  }

  // A text refused in one group still stops a write made from another, and
  // is named.
  void aRefusedTextElsewhereStopsTheWrite() {
    LoadConfiguration();
    ClickNode(Node(0, 1));
    grid_->item(14, 3)->setText("-");  // KP of M2
    ClickNode(Node(0, 2));
    ClickNode(Node(0, 1));
    QCOMPARE(grid_->item(14, 3)->text(), QString("-"));  // still shown, still marked
    QCOMPARE(grid_->item(14, 3)->background().color(), QColor(253, 124, 102));
    ClickNode(Node(0, 3));
    recorder_.Clear();
    QTest::mouseClick(Find<QPushButton>(page_, "Btn_SaveParamToDevice"), Qt::LeftButton);
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("KP w grupie M2"));
    QVERIFY(!console_->SettingsWriteRunning());
  }

  // Whatever would replace edits nobody wrote asks first: the menu's factory
  // restore, loading a file, closing the console.
  void everyActionThatDropsEditsAsksFirst() {
    ClickNode(Node(0, 0));
    Type(2, "800");
    recorder_.AnswerNext({true, false});  // the factory question yes, the edits no
    console_->Action("RestoreDefaultSettings")->trigger();
    QCOMPARE(recorder_.Count(), 2);
    QCOMPARE(recorder_.Boxes()[0].text, QString("Przywrócić do ustawień fabrycznych?"));
    QVERIFY(recorder_.Boxes()[1].text.contains("„Przywróć fabryczne” je porzuci"));
    QCOMPARE(Value(0, "MOTRES"), std::string("800"));

    settingsfile::Settings s;
    const QString path = dir_.filePath("other.cfg");
    QVERIFY(settingsfile::Save(path.toStdString(), s));
    recorder_.Clear();
    recorder_.AnswerNext({false});
    QVERIFY(!page_->LoadSettingsFile(path));
    QCOMPARE(recorder_.Count(), 1);
    QCOMPARE(Value(0, "MOTRES"), std::string("800"));

    recorder_.Clear();
    recorder_.AnswerNext({false});
    QVERIFY(!console_->close());
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(console_->isVisible());
  }

  // A closed list editor takes no keys or wheel turns: only its open list
  // changes the value.
  void aClosedListEditorChangesNothing() {
    ClickNode(Node(0, 0));
    ClickCell(9, 3);  // HOME_KL
    auto* list = Find<QComboBox>(page_, "ComboBox1");
    QVERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, 'E');
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    QCOMPARE(list->currentText(), QString("IN1"));
    QCOMPARE(grid_->item(9, 3)->text(), QString("IN1"));
    QCOMPARE(Value(0, "HOME_KL"), std::string());
  }

  void aBadSettingsFileLeavesThePageAsItWas() {
    ClickNode(Node(0, 0));
    Type(2, "800");
    ClickCell(3, 3);
    const params::DeviceParams before = page_->Params();
    const QString path = dir_.filePath("bad.cfg");
    std::ofstream(path.toStdString()) << "[Axis0]\nUnit=1\nGear=oops\n";
    QVERIFY(!page_->LoadSettingsFile(path));
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].text.contains("klucz Gear w sekcji [Axis0]"));
    QVERIFY(page_->Params() == before);
    QCOMPARE(grid_->item(2, 3)->text(), QString("800"));
  }

  void aSavedFileLoadsBackOntoThePageAndTheCommunicationPage() {
    // Nothing read, nothing loaded: there is nothing to save yet.
    const QString early = dir_.filePath("early.cfg");
    QVERIFY(!page_->SaveSettingsFile(early));
    QVERIFY(!QFile::exists(early));
    QCOMPARE(recorder_.Count(), 1);
    recorder_.Clear();
    LoadConfiguration();
    QCOMPARE(Value(0, "GEAR"), std::string("400,000"));
    ClickNode(Node(0, 0));
    Type(2, "800");
    ClickCell(3, 3);
    devlink::CommBlock comm;
    comm.slaveAddress = 200;
    comm.com2Baud = 115200;
    page_->Comm()->FillCommPage(comm);
    QCOMPARE(Find<QComboBox>(page_, "ComboBox_SlaveID")->currentText(), QString("200"));
    const QString path = dir_.filePath("good.cfg");
    QVERIFY(page_->SaveSettingsFile(path));
    page_->Params().Reset();
    Find<QComboBox>(page_, "ComboBox_SlaveID")->setCurrentIndex(0);
    QVERIFY(page_->LoadSettingsFile(path));
    // The page held edits nobody wrote: loading asked first.
    QCOMPARE(recorder_.Count(), 1);
    QVERIFY(recorder_.Boxes()[0].okCancel);
    recorder_.Clear();
    QCOMPARE(Value(0, "MOTRES"), std::string("800"));
    QCOMPARE(grid_->item(2, 3)->text(), QString("800"));
    QCOMPARE(Find<QComboBox>(page_, "ComboBox_SlaveID")->currentText(), QString("200"));
    QCOMPARE(Find<QComboBox>(page_, "Cb_COM2_Baud")->currentText(), QString("115200"));
    QCOMPARE(recorder_.Count(), 0);
  }

  // A settings file carries the program activation too: loading it shows
  // that on the program page, from where it is written to the controller.
  void aLoadedFileShowsItsProgramActivation() {
    settingsfile::Settings s;
    s.blocks.activation = {1, 2, 5};
    const QString path = dir_.filePath("activation.cfg");
    QVERIFY(settingsfile::Save(path.toStdString(), s));
    QVERIFY(page_->LoadSettingsFile(path));
    QVERIFY(Find<QRadioButton>(console_.get(), "Rb_RunProgramMode_1")->isChecked());
    QCOMPARE(Find<QComboBox>(console_.get(), "ComboBox_RunProgBank")->currentIndex(), 2);
    QCOMPARE(Find<QComboBox>(console_.get(), "ComboBox_RunPosBank")->currentIndex(), 5);

    // Changed on the program page and not written: the next file holds it.
    Find<QRadioButton>(console_.get(), "Rb_RunProgramMode_2")->setChecked(true);
    Find<QComboBox>(console_.get(), "ComboBox_RunProgBank")->setCurrentIndex(3);
    const QString again = dir_.filePath("changed.cfg");
    QVERIFY(page_->SaveSettingsFile(again));
    const settingsfile::LoadResult saved = settingsfile::Load(again.toStdString());
    QVERIFY(saved.settings);
    QCOMPARE(saved.settings->blocks.activation.mode, std::uint8_t{2});
    QCOMPARE(saved.settings->blocks.activation.programBank, std::uint8_t{3});
    QCOMPARE(saved.settings->blocks.activation.positionBank, std::uint8_t{5});
  }
};

QTEST_MAIN(ConfigPageTest)
#include "ConfigPageTest.moc"
