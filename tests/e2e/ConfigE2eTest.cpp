// The page "Konfiguracja" against the virtual controller (QT316 --simulator):
// read, change, write and read back; a ramp set by hand survives the next
// settings write; a settings file saved, the factory settings restored, the
// file compared, loaded, written and read back.

#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "AppPaths.h"
#include "Application.h"
#include "CompareSettings.h"
#include "ConfigPage.h"
#include "LinkManager.h"
#include "Main.h"
#include "NumberFormat.h"
#include "TestSupport.h"

using params::GroupKind;
using testsupport::Find;

class ConfigE2eTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  testsupport::BoxRecorder recorder_;
  std::unique_ptr<Studio> studio_;
  TFMain* console_ = nullptr;
  ConfigPage* page_ = nullptr;
  QTableWidget* grid_ = nullptr;

  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(console_, button), Qt::LeftButton); }
  void ClickCell(int row) {
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualItemRect(grid_->item(row, 3)).center());
  }
  void ShowAxis(int axis) {
    auto* tree = Find<QTreeWidget>(page_, "TreeParams");
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(axis);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }
  // Types a value into the grid and commits it by clicking the next row.
  void TypeValue(int row, const QString& text) {
    ClickCell(row);
    grid_->editItem(grid_->item(row, 3));
    QPointer<QLineEdit> editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the cell once the key has been handled.
    QTRY_VERIFY(!editor);
    ClickCell(row + 1);
  }
  bool BoxShown(const QString& text) const {
    for (const auto& b : recorder_.Boxes())
      if (b.text == text) return true;
    return false;
  }
  void ReadAndWait() {
    Click("Btn_ReadParamFromDevice");
    QVERIFY(console_->SettingsReadRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!console_->SettingsReadRunning(), 5000);
    QVERIFY(console_->SettingsRead() && !console_->SettingsReadFailed());
  }
  void WriteAndWait() {
    recorder_.Clear();
    Click("Btn_SaveParamToDevice");
    QVERIFY2(console_->SettingsWriteRunning(), qPrintable(Find<QLabel>(console_, "Label_Status")->text()));
    QTRY_VERIFY_WITH_TIMEOUT(BoxShown("Ustawienia zapisane w sterowniku."), 5000);
    QVERIFY(!console_->SettingsWriteRunning());
  }
  std::string Value(int axis, const char* key) const {
    return page_->Params().Find(GroupKind::Axis, axis, key)->value;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    apppaths::SetConfigDirOverride(dir_->path());
    numfmt::SetDecimalSeparator(',');
    recorder_.Clear();
    StartOptions options;
    options.simulator = true;
    studio_ = std::make_unique<Studio>(options);
    console_ = studio_->Console();
    page_ = console_->Config();
    grid_ = Find<QTableWidget>(page_, "ParamGrid");
    console_->show();
    Find<QTabWidget>(console_, "PageControl1")->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(studio_->Link()->State(), ConnState::Connected, 3000);
    // The read the controller's identity starts fills the page.
    QTRY_VERIFY_WITH_TIMEOUT(console_->SettingsRead() && !console_->SettingsReadRunning(), 5000);
    QTRY_VERIFY(Value(0, "UNIT") == "mm");
  }
  void cleanup() {
    studio_.reset();
    dir_.reset();
  }

  void aChangedParameterIsWrittenAndReadBack() {
    ShowAxis(1);
    TypeValue(1, "123,5");  // GEAR
    QCOMPARE(Value(1, "GEAR"), std::string("123,5"));
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[1].gear, 123.5f);
    QCOMPARE(Value(1, "GEAR"), std::string("123,500"));
    QCOMPARE(grid_->item(1, 3)->text(), QString("123,500"));
  }

  void aRampSetByHandSurvivesTheNextSettingsWrite() {
    Find<QLineEdit>(console_, "Edit_Vramp_M1")->setText("77");
    Find<QLineEdit>(console_, "Edit_AccDec_M1")->setText("555");
    Click("Btn_SetRamp");
    QTRY_COMPARE_WITH_TIMEOUT(Find<QLabel>(console_, "Label_Status")->text(), QString("Parametry ruchu ustawione"),
                              3000);
    ShowAxis(0);
    TypeValue(2, "400");  // MOTRES: the write has something to carry
    WriteAndWait();
    ReadAndWait();
    const devlink::AxisBlock& m1 = console_->Blocks().axes[0];
    QCOMPARE(m1.speed, 77.0f);
    QCOMPARE(m1.acceleration, 555.0f);
    QCOMPARE(m1.deceleration, 555.0f);
    QCOMPARE(m1.motorResolution, 400);
  }

  void aSavedFileIsComparedLoadedWrittenAndReadBackAfterAFactoryRestore() {
    const std::int32_t factory = console_->Blocks().axes[2].motorResolution;
    ShowAxis(2);
    TypeValue(2, "4321");  // MOTRES of M3
    WriteAndWait();
    const QString path = QDir(dir_->path()).filePath("machine.cfg");
    page_->SetFileChooser([path](bool) { return path; });
    page_->SaveSettingsToFile();
    QVERIFY(QFile::exists(path));

    recorder_.Clear();
    Click("Btn_RestoreFactory");
    QCOMPARE(recorder_.Boxes().value(0).text, QString("Przywrócić do ustawień fabrycznych?"));
    QTRY_VERIFY_WITH_TIMEOUT(BoxShown("Przywrócono ustawienia fabryczne."), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(console_->Blocks().axes[2].motorResolution == factory && !console_->SettingsReadRunning(),
                             5000);
    QCOMPARE(Value(2, "MOTRES"), std::to_string(factory));

    Click("Btn_CompareSettings");
    auto* compare = Find<TFCompareSettings>(page_, "TFCompareSettings");
    QVERIFY(compare->isVisible());
    auto* diff = Find<QTableWidget>(compare, "Grid_Differences");
    bool listed = false;
    for (int r = 0; r < diff->rowCount(); ++r)
      listed |= diff->item(r, 0)->text() == "M3" && diff->item(r, 1)->text() == "MotResol" &&
                diff->item(r, 2)->text() == "4321" && diff->item(r, 3)->text() == QString::number(factory);
    QVERIFY(listed);
    QCOMPARE(Value(2, "MOTRES"), std::to_string(factory));  // comparing loads nothing

    QTest::mouseClick(Find<QPushButton>(compare, "Btn_LoadCompared"), Qt::LeftButton);
    QCOMPARE(Value(2, "MOTRES"), std::string("4321"));
    QCOMPARE(console_->Blocks().axes[2].motorResolution, factory);  // loading sends nothing
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[2].motorResolution, 4321);
    QCOMPARE(Value(2, "MOTRES"), std::string("4321"));
  }
};

QTEST_MAIN(ConfigE2eTest)
#include "ConfigE2eTest.moc"
