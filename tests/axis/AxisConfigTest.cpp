// The axis configuration dialog and its calculator, driven through their
// controls offscreen. The console's parameter table is played by a small
// table of four axes with the list parameters' options.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <map>
#include <set>

#include "AxisConfig.h"
#include "AxisCalculator.h"
#include "NumberFormat.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using testsupport::Find;

namespace {

// The axis parameter table the dialog reads and writes, kept in memory: texts keyed by axis number
// and parameter name, with every write also logged by key so tests can check both the values and
// the order they were written in.
class TableOfAxes : public AxisParameters {
 public:
  // The axis SelectedAxis reports to the dialog; tests set 1, 2 or 3 before showing it, and -1 for
  // no axis selected.
  int selected = 0;
  std::map<std::pair<int, std::string>, std::string> values;
  // A key written twice shows up twice, so comparing this vector checks both which parameters were
  // written and how often.
  std::vector<std::string> written;  // keys in the order they were written

  // Setting up through Put leaves written untouched, so only what the dialog itself writes is
  // counted.
  void Put(int axis, const char* key, const QString& text) { values[{axis, key}] = text.toStdString(); }

  int SelectedAxis() const override { return selected; }
  // A key never Put reads as an empty string, as UNIT does on every axis unless a test sets it.
  std::string Value(int axis, std::string_view key) const override {
    const auto it = values.find({axis, std::string(key)});
    return it == values.end() ? std::string() : it->second;
  }
  // Overwrites the text and appends the key, so the map and the write log stay in step.
  void SetValue(int axis, std::string_view key, const std::string& text) override {
    values[{axis, std::string(key)}] = text;
    written.emplace_back(key);
  }
  // Keys and texts the table refuses, as a parameter table refuses a text
  // that is no number for a numeric parameter.
  std::set<std::pair<std::string, std::string>> refused;
  // Refuses only the exact pairs in refused; with {"KP", "-"} in it, KP still takes "1", and any
  // other key takes "-".
  bool Accepts(std::string_view key, const std::string& text) const override {
    return !refused.count({std::string(key), text});
  }
  // The choices for the combo-box parameters; any other key gets an empty list.
  std::vector<std::string> Options(std::string_view key) const override {
    if (key == "HOME") return {"HOME0", "HOME1", "HOME2", "HOME3", "HOME4"};
    if (key == "LIMIT") return {"OFF", "KL", "KR", "KL+KR"};
    // Both home inputs offer the same 21 names: eight inputs, three channels on each of four
    // encoders, then OFF.
    if (key == "HOME_KL" || key == "HOME_KR")
      return {"IN1",   "IN2",   "IN3",   "IN4",   "IN5",   "IN6",   "IN7",   "IN8",   "ENC1C", "ENC1B", "ENC1A",
              "ENC2C", "ENC2B", "ENC2A", "ENC3C", "ENC3B", "ENC3A", "ENC4C", "ENC4B", "ENC4A", "OFF"};
    if (key == "POSCTR") return {"OFF", "ENCODER", "ENCFOLLOW"};
    if (key == "ERRCTR") return {"NONE", "ERRMODE 0", "ERRMODE 1", "ERRMODE 2"};
    return {};
  }
};

// Every axis holds what the form shows by default until a test changes it.
TableOfAxes AxesAsTheFormShows() {
  // Starts with an empty write log, since the thirteen defaults below go in through Put.
  TableOfAxes t;
  // Axes 0 to 3 all get the same thirteen values; UNIT and LIMIT_L are left out and read as empty
  // until a test puts them.
  for (int a = 0; a < 4; ++a)
    for (const auto& [key, value] : std::map<const char*, const char*>{
             {"GEAR", "1"}, {"MOTRES", "0"}, {"ENCRES", "400"}, {"ENCOFFS", "0"}, {"HOME", "HOME0"},
             {"LIMIT", "OFF"}, {"HOME_KL", "IN1"}, {"HOME_KR", "IN1"}, {"POSCTR", "OFF"}, {"ERRCTR", "NONE"},
             {"KP", "1"}, {"ERR_TIME", "2000"}, {"KP_SPEED", "10"}})
      t.Put(a, key, value);
  return t;
}

// Members are built in declaration order, so the table is filled before the dialog receives a
// reference to it; boxes collects the message boxes the dialog raises, for Count, Boxes and
// AnswerNext.
struct Rig {
  TableOfAxes table = AxesAsTheFormShows();
  TFAxisConfig dialog{table};
  testsupport::BoxRecorder boxes;

  // Looks a child widget up by object name; T defaults to QWidget for checks that only need
  // visibility or enabled state.
  template <class T = QWidget>
  T* Get(const char* name) { return Find<T>(&dialog, name); }
  void Click(const char* name) { QTest::mouseClick(Get<QAbstractButton>(name), Qt::LeftButton); }
  // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the signal
  // is emitted by hand to run the dialog's handlers; a text not in the list gives findText -1 and
  // clears the choice.
  void Choose(const char* combo, const QString& text) {
    auto* c = Get<QComboBox>(combo);
    c->setCurrentIndex(c->findText(text));
    emit c->activated(c->currentIndex());
  }
  // Sets the text directly, with no key events, so only what the dialog reads later (on a click or
  // OK) sees it.
  void Type(const char* edit, const QString& text) { Get<QLineEdit>(edit)->setText(text); }
  QString Gear() { return Get<QLineEdit>("Edit_Gear")->text(); }
  QString UnitLabel() { return Get<QLabel>("Label_unit")->text(); }
  // Used before each check of the dialog and again to reopen it; a failed QVERIFY here returns
  // from Show only, and the calling test goes on but counts as failed.
  void Show() {
    dialog.show();
    QVERIFY(dialog.isVisible());
  }
};

}  // namespace

// Each private slot is one test, run in declaration order; a slot named X_data supplies rows for
// the slot X.
class AxisConfigTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test: with a comma as separator, texts such as "12,5" and "3333,3333" are
  // read and printed as the rows expect.
  void init() { numfmt::SetDecimalSeparator(','); }

  // Pulses per revolution come from step division times motor steps (or the servo's figure), and
  // the gear is pulses divided by the travel per revolution.
  void calculatorExamples_data() {
    QTest::addColumn<QString>("motor");  // "stepper" or "servo"
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("servo");
    QTest::addColumn<QString>("travel");
    QTest::addColumn<QString>("gear");
    QTest::addColumn<uint>("pulses");
    // The travel box turned orange (1) or not (0). Typed exactly at the lower
    // bound (-1) it is not checked: the shared reader compares the text's
    // double with the single-precision bound and marks it as raised.
    QTest::addColumn<int>("clamped");
    // 1/64 of 200 steps is 12800 pulses; over a travel of 5 that gives a gear of 2560.
    QTest::newRow("tip example") << "stepper" << "1/64" << "200   (1,8°)" << "" << "5" << "2560" << 12800u << 0;
    // The form's own choices: 16 × 200 = 3200 pulses, travel 1, gear 3200.
    QTest::newRow("defaults") << "stepper" << "1/16" << "200   (1,8°)" << "" << "1" << "3200" << 3200u << 0;
    // A servo's pulses are typed directly: 10000 / 3 shows as 3333,3333.
    QTest::newRow("servo") << "servo" << "" << "" << "10000" << "3" << "3333,3333" << 10000u << 0;
    // Travel 0 is raised to the lower bound, a hair above 0,001 in single precision, so 3200
    // divided by it shows as 3199999,8 rather than 3200000.
    QTest::newRow("travel 0 raised") << "stepper" << "1/16" << "200   (1,8°)" << "" << "0" << "3199999,8" << 3200u
                                     << 1;
    // 256 × 400 = 102400 pulses over 0,001 comes out near 1,024E8, too large for plain notation,
    // and is printed in exponent form.
    QTest::newRow("exponent form") << "stepper" << "1/256" << "400   (0,9°)" << "" << "0,001" << "1,0239999E008"
                                   << 102400u << -1;
  }

  void calculatorExamples() {
    QFETCH(QString, motor);
    QFETCH(QString, division);
    QFETCH(QString, resolution);
    QFETCH(QString, servo);
    QFETCH(QString, travel);
    QFETCH(QString, gear);
    QFETCH(uint, pulses);
    QFETCH(int, clamped);
    Rig rig;
    rig.Show();
    // A servo swaps the step-division combo for the pulses field and renames the label shared by
    // both.
    if (motor == "servo") {
      rig.Click("RB_MotorServo");
      QVERIFY(rig.Get("Edit_ServoResol")->isVisible());
      QVERIFY(!rig.Get("ComboBox_StepDiv")->isVisible());
      QCOMPARE(rig.Get<QLabel>("Label_StepDiv_ServoResol")->text(), QString("Impulsów/obrót:"));
      rig.Type("Edit_ServoResol", servo);
    } else {
      // setCurrentText emits no activated signal; the values typed or set here only take effect
      // when Btn_CalcGear is clicked.
      rig.Get<QComboBox>("ComboBox_StepDiv")->setCurrentText(division);
      rig.Get<QComboBox>("ComboBox_MotorResol")->setCurrentText(resolution);
    }
    rig.Type("Edit_RevCoef", travel);
    rig.Click("Btn_CalcGear");
    QCOMPARE(rig.Gear(), gear);
    // Checks the pulses the calculator worked out, not only the gear text it printed.
    QCOMPARE(rig.dialog.Calculator()->Pulses(), std::uint32_t(pulses));
    if (clamped >= 0) QCOMPARE(Background(rig.Get("Edit_RevCoef")) == ToQColor(colors::kClamped), clamped == 1);
    // None of these rows may raise a message box.
    QCOMPARE(rig.boxes.Count(), 0);
  }

  // Four bad inputs in a row on one Rig, each leaving the gear at the form's "1"; the box count
  // rises only where a message is expected.
  void calculatorRefusals() {
    Rig rig;
    rig.Show();
    rig.Click("RB_MotorServo");
    rig.Type("Edit_ServoResol", "");
    rig.Click("Btn_CalcGear");
    // An empty pulses field is only coloured as an error: no message box, and no pulses are worked
    // out.
    QCOMPARE(Background(rig.Get("Edit_ServoResol")), ToQColor(colors::kError));
    QCOMPARE(rig.Gear(), QString("1"));
    QCOMPARE(rig.dialog.Calculator()->Pulses(), 0u);  // nothing evaluated

    rig.Type("Edit_ServoResol", "12,5");
    rig.Click("Btn_CalcGear");
    QCOMPARE(rig.boxes.Count(), 1);
    // A fraction gets a message quoting the text in Polish quotation marks.
    QVERIFY(rig.boxes.Boxes()[0].text.contains("„12,5”"));
    QCOMPARE(rig.Gear(), QString("1"));

    rig.Type("Edit_ServoResol", "0");  // no result, no message
    rig.Click("Btn_CalcGear");
    // Zero also clears the error colour the empty field left behind.
    QCOMPARE(Background(rig.Get("Edit_ServoResol")), QColor(Qt::white));
    QCOMPARE(rig.boxes.Count(), 1);
    QCOMPARE(rig.Gear(), QString("1"));

    rig.Type("Edit_ServoResol", "1000");
    rig.Type("Edit_RevCoef", "abc");  // the reader warns; the gear stays
    rig.Click("Btn_CalcGear");
    QCOMPARE(rig.boxes.Count(), 2);
    QCOMPARE(rig.Gear(), QString("1"));
  }

  // Switching motion type relabels the unit buttons but leaves the checked one as it is.
  void unitsFollowTheMotionType() {
    Rig rig;
    rig.Show();
    rig.Click("RB_UnitM");
    QCOMPARE(rig.UnitLabel(), QString("m"));
    rig.Click("RG_MotionType_Rotary");
    QVERIFY(!rig.Get("RB_UnitM")->isVisible());
    QCOMPARE(rig.Get<QRadioButton>("RB_UnitMM_Obr")->text(), QString("obroty"));
    QCOMPARE(rig.Get<QRadioButton>("RB_UnitCM_St")->text(), QString("stopnie"));
    QCOMPARE(rig.UnitLabel(), QString("m"));  // the hidden button is still checked
    rig.Click("RB_UnitCM_St");
    QCOMPARE(rig.UnitLabel(), QString("st."));
    // Back on linear, the checked button named "stopnie" for rotary is the centimetre button
    // again, so the label reads cm.
    rig.Click("RG_MotionType_Linear");
    QCOMPARE(rig.UnitLabel(), QString("cm"));
    QVERIFY(rig.Get("RB_UnitM")->isVisible());
  }

  // The selected axis's UNIT keyword chooses motion type and unit when the dialog is shown;
  // matching is by exact text, so "MM" falls back to the form's defaults just as "" does.
  void preselectionOnShowing_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("rotary");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("label");
    QTest::newRow("st") << "st" << true << "RB_UnitCM_St" << "st.";
    QTest::newRow("obr") << "obr" << true << "RB_UnitMM_Obr" << "obr.";
    QTest::newRow("m") << "m" << false << "RB_UnitM" << "m";
    QTest::newRow("imp") << "imp" << false << "RB_UnitImp" << "imp";
    // none of the keywords: motion type and unit stay as the form had them
    QTest::newRow("empty") << "" << false << "RB_UnitImp" << "mm";
    QTest::newRow("MM") << "MM" << false << "RB_UnitImp" << "mm";
  }

  void preselectionOnShowing() {
    QFETCH(QString, unit);
    QFETCH(bool, rotary);
    QFETCH(QString, checked);
    QFETCH(QString, label);
    Rig rig;
    // Axis 2, not 0, so the test also checks that the dialog reads the selected axis.
    rig.table.selected = 2;
    rig.table.Put(2, "UNIT", unit);
    rig.Show();
    QCOMPARE(rig.Get<QRadioButton>("RG_MotionType_Rotary")->isChecked(), rotary);
    QVERIFY(rig.Get<QRadioButton>(qPrintable(checked))->isChecked());
    QCOMPARE(rig.UnitLabel(), label);
    if (unit == "st") QCOMPARE(rig.Get<QRadioButton>("RB_UnitCM_St")->text(), QString("stopnie"));
  }

  // The two limit check boxes make the LIMIT text: neither OFF, then KL, KR, or both KL+KR.
  void okWritesTheAxis_data() {
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("limit");
    QTest::newRow("neither") << false << false << "OFF";
    QTest::newRow("left") << true << false << "KL";
    QTest::newRow("right") << false << true << "KR";
    QTest::newRow("both") << true << true << "KL+KR";
  }

  void okWritesTheAxis() {
    QFETCH(bool, left);
    QFETCH(bool, right);
    QFETCH(QString, limit);
    Rig rig;
    rig.table.selected = 1;
    // LIMIT_L is no field in the dialog; its value must come through OK unchanged.
    rig.table.Put(1, "LIMIT_L", "5");
    // imp at start, then RB_UnitMM_Obr, so UNIT changes to mm and is written.
    rig.table.Put(1, "UNIT", "imp");
    rig.Show();
    rig.Click("RB_UnitMM_Obr");
    rig.Get<QCheckBox>("Cb_LimiitPosL")->setChecked(left);
    rig.Get<QCheckBox>("Cb_LimiitPosR")->setChecked(right);
    rig.Choose("Cb_HomeMode", "HOME3");
    rig.Choose("Cb_InputL", "ENC2B");
    rig.Choose("Cb_InputR", "OFF");
    rig.Choose("Edit_CotrolPosMode", "ENCODER");
    rig.Choose("Cb_ErrControlMode", "ERRMODE 1");
    rig.Type("Edit_EncoderResolution", "1600");
    rig.Type("Edit_EncOffset", "-100");
    rig.Type("Edit_Kp", "3");
    rig.Type("Edit_ErrTime", "500");
    rig.Type("Edit_KpSpeed", "12,5");
    rig.Click("Btn_OK");
    QVERIFY(!rig.dialog.isVisible());
    QCOMPARE(rig.dialog.result(), int(QDialog::Accepted));

    // What the user changed, in the writing order; gear and pulses stay.
    std::vector<std::string> order = {"UNIT",    "ENCRES",  "ENCOFFS", "HOME",   "LIMIT", "HOME_KL",
                                      "HOME_KR", "POSCTR", "ERRCTR",  "KP",     "ERR_TIME", "KP_SPEED"};
    // With neither box checked LIMIT stays OFF, the default, and values left unchanged are not
    // written.
    if (limit == "OFF") order.erase(std::find(order.begin(), order.end(), "LIMIT"));
    QCOMPARE(rig.table.written, order);
    // More than the gear changed: the user was asked, with every change listed.
    QCOMPARE(rig.boxes.Count(), 1);
    QVERIFY(rig.boxes.Boxes()[0].okCancel);
    QVERIFY(rig.boxes.Boxes()[0].text.contains("HOME: HOME0 → HOME3"));
    QVERIFY(!rig.boxes.Boxes()[0].text.contains("GEAR"));
    const std::map<std::string, std::string> expected = {
        {"UNIT", "mm"},    {"GEAR", "1"},      {"MOTRES", "0"},        {"ENCRES", "1600"},  {"ENCOFFS", "-100"},
        {"HOME", "HOME3"}, {"LIMIT", limit.toStdString()}, {"HOME_KL", "ENC2B"}, {"HOME_KR", "OFF"},
        {"POSCTR", "ENCODER"}, {"ERRCTR", "ERRMODE 1"}, {"KP", "3"}, {"ERR_TIME", "500"}, {"KP_SPEED", "12,5"}};
    for (const auto& [key, value] : expected) QCOMPARE(rig.table.Value(1, key), value);
    QCOMPARE(rig.table.Value(1, "LIMIT_L"), std::string("5"));  // not the dialog's
    QCOMPARE(rig.table.Value(0, "HOME"), std::string("HOME0"));  // another axis untouched
  }

  // The motor's pulses are the calculation's only when one is made while
  // the dialog is open for this axis; otherwise the axis keeps its own.
  void pulsesComeFromACalculationInThisShowing() {
    // After one calculation on axis 0, a second showing for axis 3 must start from that axis's own
    // values.
    Rig rig;
    rig.Show();
    // With the defaults, 3200 pulses over a travel of 1, so MOTRES and GEAR both become 3200.
    rig.Click("Btn_CalcGear");  // defaults: 3200
    rig.Click("Btn_OK");
    QCOMPARE(rig.table.Value(0, "MOTRES"), std::string("3200"));
    QCOMPARE(rig.table.Value(0, "GEAR"), std::string("3200"));
    rig.table.selected = 3;
    // Cleared so the check below sees only what the second OK writes.
    rig.table.written.clear();
    rig.Show();
    QCOMPARE(rig.Gear(), QString("1"));  // axis M4's own
    rig.Click("Btn_OK");
    QVERIFY(rig.table.written.empty());
    QCOMPARE(rig.table.Value(3, "MOTRES"), std::string("0"));
  }

  // OK after changing only the gear changes only the gear, by hand or by
  // the calculator (whose pulses the axis has already), and asks nothing.
  void onlyTheGearChangesWhenOnlyTheGearWasChanged() {
    // Each path runs on a fresh Rig, so the first cannot affect the second.
    for (const bool calculated : {false, true}) {
      Rig rig;
      rig.table.selected = 0;
      rig.table.Put(0, "UNIT", "mm");
      // The stored text is shown exactly as it is, trailing zeros included.
      rig.table.Put(0, "GEAR", "400,000");
      rig.table.Put(0, "MOTRES", "3200");
      rig.table.Put(0, "HOME", "HOME2");
      rig.table.Put(0, "LIMIT", "KL+KR");
      rig.table.Put(0, "POSCTR", "ENCODER");
      rig.table.Put(0, "KP", "25");
      rig.table.Put(0, "KP_SPEED", "12,3");
      rig.Show();
      QCOMPARE(rig.Gear(), QString("400,000"));
      QVERIFY(rig.Get<QCheckBox>("Cb_LimiitPosL")->isChecked() && rig.Get<QCheckBox>("Cb_LimiitPosR")->isChecked());
      QCOMPARE(rig.Get<QComboBox>("Cb_HomeMode")->currentText(), QString("HOME2"));
      QCOMPARE(rig.Get<QLineEdit>("Edit_Kp")->text(), QString("25"));
      if (calculated) {
        rig.Type("Edit_RevCoef", "8");
        // The first calculation makes the pulses 3200, the same as the axis's MOTRES, so MOTRES is
        // not written; the second, over 5, gives 640.
        rig.Click("Btn_CalcGear");  // 1/16, 200 steps: 3200 pulses, 400 per mm
        rig.Type("Edit_RevCoef", "5");
        rig.Click("Btn_CalcGear");
        QCOMPARE(rig.Gear(), QString("640"));
      } else {
        rig.Type("Edit_Gear", "500");
      }
      rig.Click("Btn_OK");
      QVERIFY(!rig.dialog.isVisible());
      QCOMPARE(rig.table.written, std::vector<std::string>{"GEAR"});
      QCOMPARE(rig.boxes.Count(), 0);
      QCOMPARE(rig.table.Value(0, "HOME"), std::string("HOME2"));
      QCOMPARE(rig.table.Value(0, "KP_SPEED"), std::string("12,3"));
    }
  }

  // Declined, the confirmation writes nothing and leaves the dialog open.
  void declinedConfirmationWritesNothing() {
    Rig rig;
    // Queues a "no" for the next confirmation box.
    rig.boxes.AnswerNext({false});
    rig.Show();
    rig.Type("Edit_Gear", "500");
    rig.Choose("Cb_HomeMode", "HOME1");
    rig.Click("Btn_OK");
    QVERIFY(rig.dialog.isVisible());
    QVERIFY(rig.table.written.empty());
    QVERIFY(rig.boxes.Boxes()[0].text.contains("GEAR: 1 → 500"));
  }

  // Three ways OK is refused, in turn on one Rig; the dialog stays open and nothing is written,
  // until the last OK goes through.
  void okRefusals() {
    Rig rig;
    rig.table.selected = -1;  // no axis selected: OK does nothing
    rig.Show();
    rig.Click("Btn_OK");
    QVERIFY(rig.dialog.isVisible());
    QVERIFY(rig.table.written.empty());

    // A gear in exponent form is longer than a parameter holds: refused,
    // naming the parameter, and nothing at all is written.
    rig.table.selected = 0;
    // The exponent example again: it produces a gear text that cannot be stored.
    rig.Get<QComboBox>("ComboBox_StepDiv")->setCurrentText("1/256");
    rig.Get<QComboBox>("ComboBox_MotorResol")->setCurrentText("400   (0,9°)");
    rig.Type("Edit_RevCoef", "0,001");
    rig.Click("Btn_CalcGear");
    QCOMPARE(rig.Gear(), QString("1,0239999E008"));
    rig.Click("Btn_OK");
    QVERIFY(rig.dialog.isVisible());
    QVERIFY(rig.table.written.empty());
    QCOMPARE(rig.boxes.Count(), 1);
    QVERIFY(rig.boxes.Boxes()[0].text.contains("GEAR"));
    QVERIFY(rig.boxes.Boxes()[0].text.contains("1,0239999E008"));

    // A value the table does not take: refused, naming it, nothing written.
    rig.table.refused.insert({"KP", "-"});
    rig.Type("Edit_Gear", "102399992");
    rig.Type("Edit_Kp", "-");
    rig.Click("Btn_OK");
    QVERIFY(rig.dialog.isVisible());
    QVERIFY(rig.table.written.empty());
    QCOMPARE(rig.boxes.Count(), 2);
    QVERIFY(rig.boxes.Boxes()[1].text.startsWith("Parametr KP nie przyjmie wartości „-”."));

    // With both fixed, OK closes the dialog and the whole-number gear is written.
    rig.Type("Edit_Kp", "1");
    rig.Click("Btn_OK");
    QVERIFY(!rig.dialog.isVisible());
    QCOMPARE(rig.table.Value(0, "GEAR"), std::string("102399992"));
  }

  // Cancel writes nothing; the next showing reloads the axis, discarding the KP and limit edits.
  void cancelWritesNothingAndTheNextShowingShowsTheAxis() {
    Rig rig;
    rig.Show();
    rig.Type("Edit_Kp", "7");
    rig.Get<QCheckBox>("Cb_LimiitPosR")->setChecked(true);
    rig.Click("Btn_Anuluj");
    QVERIFY(!rig.dialog.isVisible());
    QCOMPARE(rig.dialog.result(), int(QDialog::Rejected));
    QVERIFY(rig.table.written.empty());
    rig.Show();
    QCOMPARE(rig.Get<QLineEdit>("Edit_Kp")->text(), QString("1"));
    QVERIFY(!rig.Get<QCheckBox>("Cb_LimiitPosR")->isChecked());
  }

  // The four position-control fields are enabled only while POSCTR is something other than OFF.
  void positionControlEnablesItsFields() {
    Rig rig;
    rig.Show();
    const char* fields[] = {"Edit_Kp", "Edit_KpSpeed", "Edit_ErrTime", "Cb_ErrControlMode"};
    for (const char* f : fields) QVERIFY2(!rig.Get(f)->isEnabled(), f);  // OFF in the form
    rig.Choose("Edit_CotrolPosMode", "ENCODER");
    for (const char* f : fields) QVERIFY2(rig.Get(f)->isEnabled(), f);
    rig.Choose("Edit_CotrolPosMode", "OFF");
    for (const char* f : fields) QVERIFY2(!rig.Get(f)->isEnabled(), f);
  }

  // The tip label starts as "...", follows the home mode chosen, and switches to the calculator
  // tip when the mouse moves over GroupBox5.
  void tips() {
    Rig rig;
    rig.Show();
    auto* tip = rig.Get<QLabel>("Label_HomeModeInfo");
    QCOMPARE(tip->text(), QString("..."));
    rig.Choose("Cb_HomeMode", "HOME2");
    QVERIFY(tip->text().startsWith("Tryb HOME2: "));
    rig.Choose("Cb_HomeMode", "HOME0");
    QCOMPARE(tip->text(), QString("Tryb HOME0: Dojazd do wykrycia sygnału z czujnika i zatrzymanie."));
    // Sent straight to the group box with sendEvent, without moving the pointer, which works
    // offscreen.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.Get("GroupBox5"), &move);
    QVERIFY(tip->text().startsWith("Kalkulator skalowania ruchu ułatwia obliczyć współczynnik (parametr GEAR)  "));
  }
};

// Builds the main function that runs every slot; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(AxisConfigTest)
#include "AxisConfigTest.moc"
