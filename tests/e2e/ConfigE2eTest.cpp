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
#include "AxisConfig.h"
#include "Application.h"
#include "CompareSettings.h"
#include "ConfigPage.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "SimulatedUsbDevice.h"
#include "TestSupport.h"

using params::GroupKind;
using testsupport::Find;

class ConfigE2eTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  testsupport::BoxRecorder recorder_;
  std::unique_ptr<Studio> studio_;
  console::TFMain* console_ = nullptr;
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
    ClickCell(row + 1 < grid_->rowCount() ? row + 1 : 0);
  }
  // Types as a user does with the keyboard alone: the first key opens the
  // cell's editor, Enter closes it.
  void TypeKeys(const QString& text) {
    QTest::keyClick(grid_, text.at(0).toLatin1());
    QPointer<QLineEdit> editor = grid_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor);
  }
  QString Note() const { return Find<QLabel>(page_, "Label_ConfigNote")->text(); }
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
                diff->item(r, 2)->text() == "4321" && diff->item(r, 3)->text() == QString::number(factory) &&
                diff->item(r, 4)->text() == QString::number(factory);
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

  // Every row edited goes out, however the user moved between rows.
  void editsMadeWithArrowKeysAreAllWritten() {
    ShowAxis(0);
    ClickCell(1);  // GEAR
    grid_->setFocus();
    QTest::keyClick(grid_, Qt::Key_Down);
    TypeKeys("2000");  // MOTRES
    QTest::keyClick(grid_, Qt::Key_Down);
    TypeKeys("3000");  // ENCRES
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[0].motorResolution, 2000);
    QCOMPARE(console_->Blocks().axes[0].encoderResolution, 3000);
  }

  void aDecimalIsTypedWithEitherSignUnderEitherSeparator() {
    for (char separator : {'.', ','})
      for (const char* typed : {"12.5", "12,5"}) {
        const QString what = QString("%1 typed under \"%2\"").arg(typed).arg(separator);
        numfmt::SetDecimalSeparator(separator);
        ShowAxis(1);
        TypeValue(1, "1");  // a change, so the next one is one too
        TypeValue(1, typed);
        WriteAndWait();
        ReadAndWait();
        QVERIFY2(console_->Blocks().axes[1].gear == 12.5f, qPrintable(what));
      }
  }

  // Values nobody edits reach the controller as they were read, through the
  // grid and through a settings file, though the grid shows them rounded.
  void valuesReadGoBackUnchangedDirectlyAndThroughAFile() {
    ShowAxis(0);
    TypeValue(7, "12345");  // LIMIT_L
    TypeValue(15, "12.34");  // KP_SPEED
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(grid_->item(7, 3)->text(), QString("1,235E+004"));
    TypeValue(2, "800");  // MOTRES: something else to write
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[0].limitLeft, 12345.0f);
    QCOMPARE(console_->Blocks().axes[0].kpSpeed, 12.34f);

    const QString path = QDir(dir_->path()).filePath("exact.cfg");
    page_->SetFileChooser([path](bool) { return path; });
    page_->SaveSettingsToFile();
    ShowAxis(0);
    TypeValue(7, "5");
    TypeValue(15, "50");
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[0].limitLeft, 5.0f);
    QVERIFY(page_->LoadSettingsFile(path));
    WriteAndWait();
    ReadAndWait();
    QCOMPARE(console_->Blocks().axes[0].limitLeft, 12345.0f);
    QCOMPARE(console_->Blocks().axes[0].kpSpeed, 12.34f);
  }

  // A write cut short by a lost controller or by STOP keeps the page's
  // edits, says what got through, and "Zapisz" sends everything again.
  void aWriteCutShortSaysWhatArrivedAndIsSentAgainWhole() {
    struct Case {
      const char* what;
      bool unplug;  // else STOP
    };
    for (const Case c : {Case{"lost controller", true}, Case{"STOP", false}}) {
      const QString what = c.what;
      ShowAxis(3);
      TypeValue(2, c.unplug ? "4444" : "5555");  // MOTRES of M4: an axis block the cut leaves out
      bool cut = false;
      auto connection = connect(studio_->Link(), &LinkManager::replyReceived, this,
                                [&](const std::uint8_t* payload, std::size_t n) {
                                  if (cut || n == 0 || payload[0] != devlink::Byte(devlink::Cmd::WriteAxisBlock)) return;
                                  cut = true;
                                  if (c.unplug) studio_->Simulator()->Unplug();
                                  else Click("Btn_EmergencySTOP");
                                });
      recorder_.Clear();
      Click("Btn_SaveParamToDevice");
      QTRY_VERIFY_WITH_TIMEOUT(cut && !console_->SettingsWriteRunning(), 5000);
      disconnect(connection);
      QVERIFY2(Note().contains("Zapis ustawień nie został dokończony"), qPrintable(what + ": " + Note()));
      QVERIFY2(Note().contains("nie dotarły: ") && Note().contains("M4"), qPrintable(Note()));
      QVERIFY(!BoxShown("Ustawienia zapisane w sterowniku."));
      QVERIFY(grid_->item(2, 3)->font().bold());
      if (c.unplug) {
        studio_->Simulator()->PlugIn();
        QTRY_COMPARE_WITH_TIMEOUT(studio_->Link()->State(), ConnState::Connected, 5000);
        // The controller found again is read; the edit stays on the page.
        QTRY_VERIFY_WITH_TIMEOUT(console_->SettingsRead() && !console_->SettingsReadRunning(), 5000);
      }
      QCOMPARE(Value(3, "MOTRES"), std::string(c.unplug ? "4444" : "5555"));
      QTRY_VERIFY_WITH_TIMEOUT(!studio_->Link()->StopPending(), 3000);
      WriteAndWait();
      QVERIFY(Note().isEmpty());
      QVERIFY(!grid_->item(2, 3)->font().bold());
      ReadAndWait();
      QCOMPARE(console_->Blocks().axes[3].motorResolution, c.unplug ? 4444 : 5555);
    }
  }

  // "Odczytaj" pressed again while a read runs neither restarts nor breaks it.
  void aSecondReadClickWhileReadingIsIgnored() {
    Click("Btn_ReadParamFromDevice");
    QVERIFY(console_->SettingsReadRunning());
    Click("Btn_ReadParamFromDevice");
    QTRY_VERIFY_WITH_TIMEOUT(!console_->SettingsReadRunning(), 5000);
    QVERIFY(console_->SettingsRead() && !console_->SettingsReadFailed());
    QCOMPARE(Find<QLabel>(console_, "Label_Status")->text(), QString("Ustawienia odczytane ze sterownika"));
  }

  // The axis dialog opens with the axis's values; a gear typed there and OK
  // change the gear alone, on the page and at the controller.
  void theAxisDialogChangesOnlyWhatTheUserChanged() {
    ShowAxis(1);
    TypeValue(7, "12345");  // LIMIT_L: shown rounded, must not come back rounded
    TypeValue(15, "12.34");  // KP_SPEED
    WriteAndWait();
    ReadAndWait();
    const ParameterBlocks before = console_->Blocks();
    ShowAxis(1);
    QString shownGear;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = console_->findChild<TFAxisConfig*>("TFAxisConfig");
      QVERIFY(dialog && dialog->isVisible());
      auto* gear = Find<QLineEdit>(dialog, "Edit_Gear");
      shownGear = gear->text();
      gear->setText("512,5");
      QTest::mouseClick(Find<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
    });
    recorder_.Clear();
    Click("Btn_AxisConfig");
    QCOMPARE(shownGear, QString::fromStdString(numfmt::FormatFixed(before.axes[1].gear, 8, 3)));
    // Only the gear changed: nothing to confirm.
    for (const auto& box : recorder_.Boxes()) QVERIFY2(!box.okCancel, qPrintable(box.text));
    QCOMPARE(Value(1, "GEAR"), std::string("512,5"));
    WriteAndWait();
    ReadAndWait();
    ParameterBlocks expected = before;
    expected.axes[1].gear = 512.5f;
    QVERIFY(console_->Blocks().axes == expected.axes);
  }
};

QTEST_MAIN(ConfigE2eTest)
#include "ConfigE2eTest.moc"
