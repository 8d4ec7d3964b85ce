// The tester's windows driven through their controls, against a slave the
// test plays on a pseudo-terminal.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "AppPaths.h"
#include "CFtdi.h"
#include "PortSettings.h"
#include "TesterWindow.h"
#include "NumberFormat.h"
#include "PlayedSlave.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using namespace modbus;
using testsupport::Find;

namespace {

// Background of a value box whose entry was clamped before sending.
const QColor kOrange(255, 165, 0);
// Background of a refused field, an error answer and a disconnected status.
const QColor kRed(253, 124, 102);
const QColor kGreen(175, 216, 135);  // the studio's colour of a connection or a value received

// One window, one played slave and one settings object per test case, so requests and counters
// never carry over between cases.
struct Rig {
  QTemporaryDir dir;
  PlayedSlave slave;
  CFtdi ftdi;
  TFComSettings settings;
  std::unique_ptr<tester::TFMain> window;
  testsupport::BoxRecorder boxes;

  // `controllerType`: the DATA_TYPE the played controller holds.
  explicit Rig(bool connect = true, int controllerType = 0) {
    // The override is set before the window is built so its config.ini lands in dir, where the
    // settings tests read it.
    apppaths::SetConfigDirOverride(dir.path());
    window = std::make_unique<tester::TFMain>(ftdi, settings);
    window->show();
    // Register 10000 holds DATA_TYPE and is set before connecting, because the window reads it at
    // connect.
    slave.SetRegister(10000, static_cast<std::uint16_t>(controllerType));
    // A rig built without connecting lets a test change settings or the slave's answers first.
    if (!connect) return;
    settings.Choose(slave.Path(), 115200);
    window->ConnectClick();
  }
  ~Rig() { apppaths::SetConfigDirOverride({}); }

  template <class T = QWidget>
  T* W(const char* name) { return Find<T>(window.get(), name); }
  QComboBox* List(const char* name) { return W<QComboBox>(name); }
  QLineEdit* Edit(const char* name) { return W<QLineEdit>(name); }
  void Click(const char* name) { W<QPushButton>(name)->click(); }
  void Check(const char* name, bool on = true) { W<QCheckBox>(name)->setChecked(on); }
};

// Connected and the controller's DATA_TYPE read (the requests the test
// looks at come after), or why not.
bool Connected(Rig& r) {
  // On a failed connect the status bar's text is logged to show why.
  if (!QTest::qWaitFor([&] { return r.ftdi.Connected(); }, 10000)) {
    qWarning("not connected to %s: %s", qPrintable(r.slave.Path()), qPrintable(r.W<QLabel>("Label_StatusBar")->text()));
    return false;
  }
  // Idle together with a known type for slave 1 means the connect-time DATA_TYPE read has
  // finished.
  if (!QTest::qWaitFor([&] { return r.window->Master().Idle() && r.window->DataType().Known(1).has_value(); }, 10000)) {
    qWarning("DATA_TYPE was not read at connect");
    return false;
  }
  // Dropping the connect read leaves in Requests only the frames the test itself causes.
  r.slave.Clear();
  return true;
}

// An empty Bytes stands for "nothing sent", which never equals an expected frame.
Bytes Last(const Rig& r) { return r.slave.Requests().empty() ? Bytes{} : r.slave.Requests().back(); }

}  // namespace

class TesterWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // All cases expect "." output; exactValues switches to "," and back at its end.
  void initTestCase() { numfmt::SetDecimalSeparator('.'); }

  // What each row sends, from the state of its controls.
  void rowPayloads() {
    struct Case {
      const char* what;
      std::function<void(Rig&)> set;
      const char* button;
      Bytes expected;
      // 0 is REAL and 1 is DINT, the value register 10000 holds in the rig.
      int controllerType = 0;
    };
    const Case cases[] = {
        {"PAUSE to PROGRAM_CTRL", [](Rig& r) { r.List("Cb_Val_PROGRAM_CTRL")->setCurrentIndex(2); }, "Btn_W_PROGRAM_CTRL",
         WriteSingleFrame(1, 10003, 2)},
        {"bank 7 to POS_BANK_SEL", [](Rig& r) { r.List("Cb_Val_POS_BANK_SEL")->setCurrentIndex(7); }, "Btn_W_POS_BANK_SEL",
         WriteSingleFrame(1, 10002, 7)},
        {"M1 and M3 to AXI_POS_ABS_TRIG",
         [](Rig& r) {
           // With list index 2 the write goes to 10007; M1 and M3 are bits 1 and 4, giving 5.
           r.Check("CBox_AxisTrigM1");
           r.Check("CBox_AxisTrigM3");
           r.List("Cb_Reg_AxisTrigs")->setCurrentIndex(2);
         },
         "Btn_W_AXIS_TRIG", WriteSingleFrame(1, 10007, 5)},
        {"M2 enabled whatever the triggers hold",
         [](Rig& r) {
           // The trigger checkbox for M4 must not leak into the enable mask, which holds only M2's
           // bit 2.
           r.Check("CBox_AxisTrigM4");
           r.Check("CBox_AxisEnDisStop_M2");
         },
         "Btn_W_EnDisStop", WriteSingleFrame(1, 10014, 2)},
        {"M4 stopped",
         [](Rig& r) {
           r.Check("CBox_AxisEnDisStop_M4");
           // List index 2 picks 10016, and M4's bit is 8.
           r.List("Cb_Reg_MX_EnDisStop")->setCurrentIndex(2);
         },
         "Btn_W_EnDisStop", WriteSingleFrame(1, 10016, 8)},
        {"DINT 20000000 to M1_POS_ACT is clamped",
         [](Rig& r) {
           // The controller is DINT here (controllerType 1), so the write is accepted, and
           // 20000000 is clamped to 16777216.
           r.List("Cb_Val_DATA_TYPE")->setCurrentIndex(1);
           r.Edit("Edit_Val_MX_PosAct")->setText("20000000");
         },
         "Btn_W_MX_POS_ACT", Write32Frame(1, 10020, 16777216), 1},
        {"REAL 1.5 to M2_ACC",
         [](Rig& r) {
           r.List("Cb_Reg_MX_Acc")->setCurrentIndex(1);
           // "1,5" is accepted while the separator is "."; index 1 is M2, two words past M1_ACC at
           // 10036.
           r.Edit("Edit_Val_MX_Acc")->setText("1,5");
         },
         "Btn_W_MX_ACC", Write32Frame(1, 10038, RealBits(1.5f))},
        {"encoder pulses are DINT under REAL", [](Rig& r) { r.Edit("Edit_Val_ENCX_Imp")->setText("-7"); }, "Btn_W_ENCX_IMP",
         Write32Frame(1, 10100, static_cast<std::uint32_t>(-7))},
        {"user register 100 read as DINT",
         [](Rig& r) {
           // DINT reads two words starting at the typed register.
           r.Edit("Edit_Reg_User")->setText("100");
           r.List("Cb_UserRegTYPE")->setCurrentIndex(1);
         },
         "Btn_R_USER_REG", ReadFrame(1, 100, 2)},
        {"user register WORD 65535",
         [](Rig& r) {
           r.Edit("Edit_Reg_User")->setText("1999");
           r.Edit("Edit_Val_UserReg")->setText("65535");
         },
         "Btn_W_USER_REG", WriteSingleFrame(1, 1999, 65535)},
        {"slave 5",
         [](Rig& r) {
           // Another controller: its DATA_TYPE is read first.
           r.List("Cb_SlaveAddr")->setCurrentIndex(4);
           // The request below shows whether the read came; the wait only gives it time.
           (void)QTest::qWaitFor([&r] { return r.window->DataType().Known(5).has_value() && r.window->Master().Idle(); },
                                 5000);
           // Clearing only when the sole request is slave 5's DATA_TYPE read keeps the later size
           // check at exactly one request.
           if (r.slave.Requests().size() == 1 && r.slave.Requests()[0] == ReadFrame(5, 10000, 1)) r.slave.Clear();
         },
         "Btn_R_M_ALL_STATUS", ReadFrame(5, 10009, 1)},
        // Every other row at an axis of its own, so that a row on a
        // neighbour's address, or one axis too far, shows.
        {"bank 3 to PROG_BANK_SEL", [](Rig& r) { r.List("Cb_Val_PROG_BANK_SEL")->setCurrentIndex(3); },
         "Btn_W_PROG_BANK_SEL", WriteSingleFrame(1, 10001, 3)},
        {"M4_VEL_ACT", [](Rig& r) { r.List("Cb_Reg_MX_VelAct")->setCurrentIndex(3); }, "Btn_R_MX_VEL_ACT",
         ReadFrame(1, 10034, 2)},
        {"REAL 2 to M3_DEC",
         [](Rig& r) {
           // Axis rows sit two words apart: M1_DEC at 10044, so index 2 (M3) gives 10048.
           r.List("Cb_Reg_MX_Dec")->setCurrentIndex(2);
           r.Edit("Edit_Val_MX_Dec")->setText("2");
         },
         "Btn_W_MX_DEC", Write32Frame(1, 10048, RealBits(2.0f))},
        {"M2_VMAX", [](Rig& r) { r.List("Cb_Reg_MX_Vmax")->setCurrentIndex(1); }, "Btn_R_MX_VMAX", ReadFrame(1, 10054, 2)},
        {"REAL 3 to M1_HOME", [](Rig& r) { r.Edit("Edit_Val_MX_HOME")->setText("3"); }, "Btn_W_MX_HOME",
         Write32Frame(1, 10060, RealBits(3.0f))},
        {"REAL 4 to M2_VEL_ABS",
         [](Rig& r) {
           r.List("Cb_Reg_MX_VABS")->setCurrentIndex(1);
           r.Edit("Edit_Val_MX_VABS")->setText("4");
         },
         "Btn_W_MX_VABS", Write32Frame(1, 10070, RealBits(4.0f))},
        {"REAL -5 to M3_VEL_REL",
         [](Rig& r) {
           r.List("Cb_Reg_MX_VREL")->setCurrentIndex(2);
           r.Edit("Edit_Val_MX_VREL")->setText("-5");
         },
         "Btn_W_MX_VREL", Write32Frame(1, 10080, RealBits(-5.0f))},
        {"REAL 6 to M4_POS_REL",
         [](Rig& r) {
           r.List("Cb_Reg_MX_PREL")->setCurrentIndex(3);
           r.Edit("Edit_Val_MX_PREL")->setText("6");
         },
         "Btn_W_MX_PREL", Write32Frame(1, 10098, RealBits(6.0f))},
        {"M3_STATUS", [](Rig& r) { r.List("Cb_Reg_MXStatus")->setCurrentIndex(2); }, "Btn_R_MX_STATUS", ReadFrame(1, 10012, 1)},
        {"ENC4_XPOS", [](Rig& r) { r.List("Cb_Reg_ENCX_XPOS")->setCurrentIndex(3); }, "Btn_R_ENCX_XPOS", ReadFrame(1, 10114, 2)},
    };
    // A fresh rig per case, so each case sees exactly one request.
    for (const Case& c : cases) {
      Rig r(true, c.controllerType);
      QVERIFY2(Connected(r), c.what);
      c.set(r);
      r.Click(c.button);
      QTRY_VERIFY2(r.slave.Requests().size() == 1, c.what);
      QVERIFY2(Last(r) == c.expected, c.what);
      QCOMPARE(r.boxes.Count(), 0);
    }
    Rig r(true, 1);
    QVERIFY(Connected(r));
    // Index 1 is DINT, taken from the controller's register 10000.
    QCOMPARE(r.List("Cb_Val_DATA_TYPE")->currentIndex(), 1);  // follows the controller at connect
    r.Edit("Edit_Val_MX_PosAct")->setText("20000000");
    r.Click("Btn_W_MX_POS_ACT");
    // Orange marks the clamped entry of 20000000.
    QCOMPARE(Background(r.Edit("Edit_Val_MX_PosAct")), kOrange);
    // The box shows what was sent.
    QCOMPARE(r.Edit("Edit_Val_MX_PosAct")->text(), QString("16777216"));
  }

  // A box holds the exact value sent or read: written again, it sends the
  // same bits; read, it shows text that reads back as the same value.
  void exactValues() {
    struct Case {
      const char* what;
      int controllerType;
      const char* edit;
      const char* typed;
      const char* button;
      Bytes expected;
      const char* shown;
    };
    // Typed with either separator, the box shows the value with "."; 16777216 is exact as a float,
    // so it shows without decimals.
    const Case cases[] = {
        {"REAL 1234.567 to M1_ACC", 0, "Edit_Val_MX_Acc", "1234,567", "Btn_W_MX_ACC", Write32Frame(1, 10036, RealBits(1234.567f)), "1234.567"},
        {"REAL 16777216 to M1_VMAX", 0, "Edit_Val_MX_Vmax", "16777216", "Btn_W_MX_VMAX", Write32Frame(1, 10052, RealBits(16777216.0f)), "16777216"},
        {"REAL in exponent form", 0, "Edit_Val_MX_PABS", "1.5e3", "Btn_W_MX_PABS", Write32Frame(1, 10084, RealBits(1500.0f)), "1500"},
        {"DINT with a plus sign", 1, "Edit_Val_MX_PABS", "+4000", "Btn_W_MX_PABS", Write32Frame(1, 10084, 4000), "4000"},
        {"DINT in exponent form", 1, "Edit_Val_MX_PABS", "1,5E3", "Btn_W_MX_PABS", Write32Frame(1, 10084, 1500), "1500"},
        {"encoder count with a decimal sign", 0, "Edit_Val_ENCX_Imp", "-20.0", "Btn_W_ENCX_IMP", Write32Frame(1, 10100, static_cast<std::uint32_t>(-20)), "-20"},
        {"user REAL 0.1", 0, "Edit_Val_UserReg", "0.1", "Btn_W_USER_REG", Write32Frame(1, 0, RealBits(0.1f)), "0.1"},
    };
    for (const Case& c : cases) {
      Rig r(true, c.controllerType);
      QVERIFY2(Connected(r), c.what);
      // Index 2 of the user type list is REAL; with the register box left at its start, the write
      // goes to address 0.
      if (QString(c.edit) == "Edit_Val_UserReg") r.List("Cb_UserRegTYPE")->setCurrentIndex(2);
      r.Edit(c.edit)->setText(c.typed);
      r.Click(c.button);
      // Waiting for Idle lets the answer be handled before the box's text is compared.
      QTRY_VERIFY2(r.slave.Requests().size() == 1 && r.window->Master().Idle(), c.what);
      QVERIFY2(Last(r) == c.expected, c.what);
      QCOMPARE(r.Edit(c.edit)->text(), QString(c.shown));
      // The second click re-reads the text now shown; sending the same frame proves that text
      // holds the exact value.
      r.Click(c.button);  // the second write sends the same bits
      QTRY_VERIFY2(r.slave.Requests().size() == 2 && r.window->Master().Idle(), c.what);
      QVERIFY2(Last(r) == c.expected, c.what);
      QCOMPARE(r.boxes.Count(), 0);
    }

    // Reads: three decimals where they are exact, more digits where not.
    struct Read {
      const char* what;
      std::uint32_t bits;
      const char* shown;
    };
    const Read reads[] = {
        {"2.0", RealBits(2.0f), "2.000"},
        {"1234.567", RealBits(1234.567f), "1234.567"},
        {"0.1234", RealBits(0.1234f), "0.1234"},
        {"1e-5", RealBits(1e-5f), "1E-05"},
        {"eight digits", RealBits(16777215.0f), "16777215"},
    };
    Rig r;
    QVERIFY(Connected(r));
    for (const Read& c : reads) {
      // Low word at the lower address: 10036 takes the low half of the float's bits.
      r.slave.SetRegister(10036, LowWord(c.bits));
      r.slave.SetRegister(10037, HighWord(c.bits));
      r.Click("Btn_R_MX_ACC");
      QTRY_COMPARE(r.Edit("Edit_Val_MX_Acc")->text(), QString(c.shown));
      // The read is cleared away so the write-back is the only request checked.
      r.slave.Clear();
      r.Click("Btn_W_MX_ACC");  // written back unchanged
      QTRY_VERIFY2(r.slave.Requests().size() == 1 && r.window->Master().Idle(), c.what);
      QVERIFY2(Last(r) == Write32Frame(1, 10036, c.bits), c.what);
      QTRY_VERIFY(r.window->Master().Idle());
    }

    // On a "," system reals are shown with "," and typed with either sign.
    numfmt::SetDecimalSeparator(',');
    // The same bits read under "," show "1234,567".
    r.slave.SetRegister(10036, LowWord(RealBits(1234.567f)));
    r.slave.SetRegister(10037, HighWord(RealBits(1234.567f)));
    r.Click("Btn_R_MX_ACC");
    QTRY_COMPARE(r.Edit("Edit_Val_MX_Acc")->text(), QString("1234,567"));
    // "12.5" typed with "." still parses on a "," system and is shown back as "12,5".
    r.Edit("Edit_Val_MX_Dec")->setText("12.5");
    r.slave.Clear();
    r.Click("Btn_W_MX_DEC");
    QTRY_VERIFY(r.slave.Requests().size() == 1);
    QVERIFY(Last(r) == Write32Frame(1, 10044, RealBits(12.5f)));
    QCOMPARE(r.Edit("Edit_Val_MX_Dec")->text(), QString("12,5"));
    numfmt::SetDecimalSeparator('.');
  }

  // A motion value goes out only in the type the controller is in; the
  // refusal names both types, and nothing is sent.
  void dataTypeMustAgree() {
    {
      Rig r(true, 0);
      QVERIFY(Connected(r));
      // The list says DINT while register 10000 says REAL, so the write is refused with a box.
      r.List("Cb_Val_DATA_TYPE")->setCurrentIndex(1);  // DINT chosen, controller in REAL
      r.Edit("Edit_Val_MX_PABS")->setText("4000");
      r.Click("Btn_W_MX_PABS");
      QCOMPARE(r.boxes.Count(), 1);
      const QString text = r.boxes.Boxes()[0].text;
      QVERIFY2(text.contains("\"DINT (impulsy)\"") && text.contains("\"REAL (jednostki)\"") && text.contains("DATA_TYPE = 0"),
               qPrintable(text));
      // The encoder and the user registers do not depend on DATA_TYPE.
      r.Edit("Edit_Val_ENCX_Imp")->setText("5");
      r.Click("Btn_W_ENCX_IMP");
      // Size 1 also shows the refused write sent nothing.
      QTRY_VERIFY(r.slave.Requests().size() == 1 && r.window->Master().Idle());
      QVERIFY(Last(r) == Write32Frame(1, 10100, 5));
      // Writing DATA_TYPE from the list reads it back; then DINT goes out.
      r.Click("Btn_W_DATA_TYPE");
      // Three requests: the encoder write, the DATA_TYPE write and its read-back.
      QTRY_VERIFY(r.slave.Requests().size() == 3 && r.window->Master().Idle());
      QVERIFY(r.slave.Requests()[1] == WriteSingleFrame(1, 10000, 1));
      QVERIFY(r.slave.Requests()[2] == ReadFrame(1, 10000, 1));
      QCOMPARE(r.window->DataType().Known(1), std::optional<int>(1));
      r.Click("Btn_W_MX_PABS");
      QTRY_VERIFY(r.slave.Requests().size() == 4);
      QVERIFY(Last(r) == Write32Frame(1, 10084, 4000));
      // Still one box: after the read-back the DINT write is not refused.
      QCOMPARE(r.boxes.Count(), 1);
    }
    {
      // A controller that did not answer at connect: its type is unknown,
      // the write is refused and DATA_TYPE is asked again.
      Rig r(false);
      // An empty answer makes the slave silent, so the connect-time DATA_TYPE read times out after
      // 100 ms and the type stays unknown.
      r.slave.answer = [](const Bytes&) { return Bytes{}; };
      r.settings.Choose(r.slave.Path(), 115200);
      Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->setValue(100);
      r.window->ConnectClick();
      QTRY_VERIFY(r.window->Master().counters().timeouts == 1 && r.window->Master().Idle());
      // Normal answers again, so the re-read the refusal starts can succeed.
      r.slave.answer = [&r](const Bytes& q) { return r.slave.NormalAnswer(q); };
      r.slave.Clear();
      r.Edit("Edit_Val_MX_PABS")->setText("10");
      r.Click("Btn_W_MX_PABS");
      QCOMPARE(r.boxes.Count(), 1);
      QVERIFY2(r.boxes.Boxes()[0].text.startsWith("Nie wiadomo"), qPrintable(r.boxes.Boxes()[0].text));
      QTRY_VERIFY(r.window->DataType().Known(1).has_value());
      // The only frames sent after the refusal are DATA_TYPE reads; the write itself did not go
      // out.
      for (const Bytes& q : r.slave.Requests()) QVERIFY(q == ReadFrame(1, 10000, 1));
      r.Click("Btn_W_MX_PABS");
      // Register 10000 still holds 0, so the known type is REAL and 10 goes out as REAL bits.
      QTRY_VERIFY(Last(r) == Write32Frame(1, 10084, RealBits(10.0f)));
    }
  }

  // Answers from another slave, for another function or of the wrong size
  // are named in the log and counted apart from late ones.
  void foreignAndMalformedAnswers() {
    Rig r;
    QVERIFY(Connected(r));
    // A 100 ms time-out ends each case quickly, since none of these answers is accepted.
    Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->setValue(100);
    struct Case {
      const char* what;
      std::function<Bytes(const Bytes&)> answer;
      const char* note;
    };
    const Case cases[] = {
        {"another slave", [](const Bytes& q) { Bytes a{2, 3, 2, 0, 7}; AppendCrc(a); (void)q; return a; }, "obca odpowiedź"},
        {"another function", [](const Bytes&) { return WriteSingleFrame(1, 10009, 7); }, "obca odpowiedź"},
        {"wrong byte count", [](const Bytes&) { Bytes a{1, 3, 4, 0, 7, 0, 0}; AppendCrc(a); return a; }, "błędna odpowiedź"},
    };
    for (const Case& c : cases) {
      r.slave.answer = c.answer;
      r.W<QTextEdit>("DataPreview")->clear();
      r.Click("Btn_R_M_ALL_STATUS");
      // Each rejected answer ends as a time-out.
      QTRY_VERIFY2(r.window->Master().Idle() && r.Edit("EditErrorCode")->text().startsWith("Brak odpowiedzi"), c.what);
      QVERIFY2(r.W<QTextEdit>("DataPreview")->toPlainText().contains(c.note), c.what);
      // No rejected answer puts a value in the status box.
      QCOMPARE(r.Edit("Edit_Val_MALL_Status")->text(), QString());
    }
    QTRY_COMPARE(r.W<QLabel>("Label_Foreign")->text(), QString("Obce: 2"));
    QCOMPARE(r.W<QLabel>("Label_Malformed")->text(), QString("Błędne: 1"));
    QCOMPARE(r.W<QLabel>("Label_Late")->text(), QString("Spóźnione: 0"));
  }

  // The response time-out is a setting: a slave that answers in 350 ms is
  // timed out at the default 300 ms and heard at 1000 ms.
  void responseTimeoutSetting() {
    Rig r(false);
    // 300 ms is the default; the slave's 350 ms delay below is just past it.
    QCOMPARE(Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->value(), 300);
    r.settings.Choose(r.slave.Path(), 115200);
    r.window->ConnectClick();
    QVERIFY(Connected(r));
    r.slave.delayMs = 350;
    r.slave.SetRegister(10009, 5);
    r.Click("Btn_R_M_ALL_STATUS");
    // The answer arrives after the 300 ms time-out and is counted late, leaving the box empty.
    QTRY_VERIFY_WITH_TIMEOUT(r.window->Master().counters().late == 1 && r.window->Master().Idle(), 5000);
    QCOMPARE(r.Edit("Edit_Val_MALL_Status")->text(), QString());
    Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->setValue(1000);
    r.Click("Btn_R_M_ALL_STATUS");
    QTRY_COMPARE_WITH_TIMEOUT(r.Edit("Edit_Val_MALL_Status")->text(), QString("5"), 5000);
    QCOMPARE(r.window->Master().counters().late, 1u);
    // Closing the window writes config.ini into the rig's directory.
    r.window->close();
    QFile f(r.dir.filePath("config.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.contains("ResponseTimeout=1000"), qPrintable(text));
    // Read back at the next start; a value out of range gives the default.
    Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->setValue(2000);
    // Loading the file restores 1000 over the 2000 just set.
    r.settings.LoadSettings(r.dir.filePath("config.ini").toStdString());
    QCOMPARE(Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->value(), 1000);
    QFile out(r.dir.filePath("config.ini"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A stored value of 5 is out of range and gives the default 300.
    out.write("[Options]\r\nResponseTimeout=5\r\n");
    out.close();
    r.settings.LoadSettings(r.dir.filePath("config.ini").toStdString());
    QCOMPARE(Find<QSpinBox>(&r.settings, "Edit_ResponseTimeout")->value(), 300);
  }

  // Values a register cannot hold and registers outside the user area are
  // refused with the message, and nothing goes out.
  void refusedValues() {
    struct Case {
      const char* what;
      const char* reg;
      int type;
      const char* value;
      const char* button;
      const char* redField;
      // The message most cases share; the fraction cases give their own.
      const char* text = "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka";
    };
    const Case cases[] = {
        {"WORD 65536", "5", 0, "65536", "Btn_W_USER_REG", "Edit_Val_UserReg"},
        {"WORD -1", "5", 0, "-1", "Btn_W_USER_REG", "Edit_Val_UserReg"},
        {"register 2000", "2000", 0, "1", "Btn_W_USER_REG", "Edit_Reg_User"},
        {"DINT at 1999 runs past the map", "1999", 1, "1", "Btn_W_USER_REG", "Edit_Reg_User"},
        {"negative register", "-1", 0, "1", "Btn_R_USER_REG", "Edit_Reg_User"},
        {"not a number", "5", 1, "12x", "Btn_W_USER_REG", "Edit_Val_UserReg"},
        {"a fraction as DINT", "5", 1, "12,5", "Btn_W_USER_REG", "Edit_Val_UserReg",
         "Ten rejestr przyjmuje tylko liczby całkowite, a 12,5 ma część ułamkową. Wpisz liczbę całkowitą."},
        {"a fraction as WORD", "5", 0, "0.5", "Btn_W_USER_REG", "Edit_Val_UserReg",
         "Ten rejestr przyjmuje tylko liczby całkowite, a 0.5 ma część ułamkową. Wpisz liczbę całkowitą."},
    };
    for (const Case& c : cases) {
      Rig r;
      QVERIFY2(Connected(r), c.what);
      // Unchanged request count after the click means nothing went out.
      const auto sent = r.window->Master().counters().requests;
      r.Edit("Edit_Reg_User")->setText(c.reg);
      r.List("Cb_UserRegTYPE")->setCurrentIndex(c.type);
      r.Edit("Edit_Val_UserReg")->setText(c.value);
      r.Click(c.button);
      QVERIFY2(r.boxes.Count() == 1, c.what);
      QCOMPARE(r.boxes.Boxes()[0].caption, QString("Błąd parametru"));
      QCOMPARE(r.boxes.Boxes()[0].text, QString(c.text));
      // The red field marks which entry was refused: the register box or the value box.
      QVERIFY2(Background(r.Edit(c.redField)) == kRed, c.what);
      QVERIFY2(r.window->Master().counters().requests == sent, c.what);
    }
  }

  // Read answers land in the row that asked; the answer fields and the log
  // show the frames.
  void answersFieldsAndLog() {
    Rig r;
    QVERIFY(Connected(r));
    // Only the high word is set; the low word stays 0, giving 0x40000000, REAL 2.0.
    r.slave.SetRegister(10033, 0x4000);  // M3_VEL_ACT = REAL 2.0, high word
    r.List("Cb_Reg_MX_VelAct")->setCurrentIndex(2);
    r.Click("Btn_R_MX_VEL_ACT");
    QTRY_COMPARE(r.Edit("Edit_Val_MX_VelAct")->text(), QString("2.000"));
    QCOMPARE(r.Edit("EditRcvFunction")->text(), QString("3"));
    QCOMPARE(r.Edit("EditRcvData")->text(), QString("  00  00  40  00  "));
    QCOMPARE(r.Edit("EditErrorCode")->text(), QString("OK"));
    QCOMPARE(Background(r.Edit("EditErrorCode")), kGreen);
    const QString log = r.W<QTextEdit>("DataPreview")->toPlainText();
    // 27 30 is 10032, M3_VEL_ACT, with a count of 2 words.
    QVERIFY2(log.contains("Tx: 01  03  27  30  00  02  "), qPrintable(log));
    QVERIFY2(log.contains("Rx: 01  03  04  00  00  40  00  "), qPrintable(log));
    const QString html = r.W<QTextEdit>("DataPreview")->toHtml();
    // The log colours its lines; both colours must appear in its HTML.
    QVERIFY(html.contains("#00a5ff"));
    QVERIFY(html.contains("#ff0000"));

    // DINT shows the same register signed; the user register by its type.
    r.slave.SetRegister(10100, 0xFFFF);
    r.slave.SetRegister(10101, 0xFFFF);
    r.Click("Btn_R_ENCX_IMP");
    QTRY_COMPARE(r.Edit("Edit_Val_ENCX_Imp")->text(), QString("-1"));
    // PROGRAM_CTRL value 2 selects the PAUSE entry, the same index rowPayloads writes.
    r.slave.SetRegister(10003, 2);
    r.Click("Btn_R_PROGRAM_CTRL");
    QTRY_COMPARE(r.List("Cb_Val_PROGRAM_CTRL")->currentText(), QString("PAUSE"));

    // An answer to a write changes no value field.
    r.Edit("Edit_Val_MX_Acc")->setText("9");
    r.Click("Btn_W_MX_ACC");
    QTRY_COMPARE(r.Edit("EditErrorCode")->text(), QString("OK"));
    QCOMPARE(r.Edit("Edit_Val_MX_VelAct")->text(), QString("2.000"));
    QCOMPARE(r.Edit("Edit_Val_MX_Acc")->text(), QString("9"));

    // Exceptions get their texts; a silent slave a time-out.
    r.slave.answer = [](const Bytes& q) {
      // An exception answer: the asked function with bit 0x80 set and exception code 2.
      Bytes a{q[0], static_cast<std::uint8_t>(q[1] | 0x80), 2};
      AppendCrc(a);
      return a;
    };
    r.Click("Btn_R_M_ALL_STATUS");
    QTRY_COMPARE(r.Edit("EditErrorCode")->text(), QString("Błąd MODBUS 2 - przekroczony adres rejestrów."));
    QCOMPARE(Background(r.Edit("EditErrorCode")), kRed);
    QCOMPARE(r.Edit("Edit_Val_MALL_Status")->text(), QString());
    r.slave.answer = [](const Bytes&) { return Bytes{}; };
    r.Click("Btn_R_M_ALL_STATUS");
    QTRY_VERIFY(r.Edit("EditErrorCode")->text().startsWith("Brak odpowiedzi"));
    QTRY_COMPARE(r.W<QLabel>("Label_Timeouts")->text(), QString("Brak odp.: 1"));

    // With "Podgląd RX" off the answer fields keep what they show.
    r.slave.answer = [&r](const Bytes& q) { return r.slave.NormalAnswer(q); };
    r.Check("Cb_PreviewRX", false);
    r.Click("Btn_R_DATA_TYPE");
    // Seven requests since the rig's Clear: the two reads, PROGRAM_CTRL, the write, the exception
    // read, the silent read and this DATA_TYPE read.
    QTRY_VERIFY(r.window->Master().Idle() && r.slave.Requests().size() == 7);
    // The error box still shows the earlier time-out, because the answer was not previewed.
    QVERIFY(r.Edit("EditErrorCode")->text().startsWith("Brak odpowiedzi"));
    r.Click("Btn_ClearLog");
    QVERIFY(r.W<QTextEdit>("DataPreview")->toPlainText().isEmpty());
  }

  // An answer that comes after its time-out is not shown as the answer to
  // the next read.
  void lateAnswerIsNotShown() {
    Rig r;
    QVERIFY(Connected(r));
    // The slave stays silent so the first read times out.
    r.slave.answer = [](const Bytes&) { return Bytes{}; };
    r.slave.SetRegister(10020, 7);
    r.Click("Btn_R_MX_POS_ACT");
    QTRY_VERIFY(r.Edit("EditErrorCode")->text().startsWith("Brak odpowiedzi"));
    r.Click("Btn_R_M_ALL_STATUS");
    QTRY_COMPARE(r.slave.Requests().size(), std::size_t(2));
    // The answer to the first read arrives while the second read is outstanding.
    r.slave.Write(r.slave.NormalAnswer(ReadFrame(1, 10020, 2)));  // the first read's answer, late
    QTRY_COMPARE(r.window->Master().counters().late, std::uint64_t(1));
    QCOMPARE(r.Edit("Edit_Val_MALL_Status")->text(), QString());
    // The position box keeps its starting "0", so the late answer reached neither box.
    QCOMPARE(r.Edit("Edit_Val_MX_PosAct")->text(), QString("0"));
    QTRY_VERIFY(r.W<QTextEdit>("DataPreview")->toPlainText().contains("spóźniona"));
    QTRY_COMPARE(r.W<QLabel>("Label_Late")->text(), QString("Spóźnione: 1"));
  }

  // The cyclic read asks again only when the answer is in, and a write ends it.
  void cyclicRead() {
    Rig r(true, 1);
    QVERIFY(Connected(r));
    // Each answer takes 60 ms, so a read sent before the previous answer would show as more than
    // one outstanding.
    r.slave.delayMs = 60;
    r.slave.SetRegister(10020, 5);
    r.Check("CB_AutoRead");
    r.List("Cb_Val_DATA_TYPE")->setCurrentIndex(1);
    r.Click("Btn_R_MX_POS_ACT");
    QTRY_VERIFY_WITH_TIMEOUT(r.slave.Requests().size() >= 5, 5000);
    // At most one request was ever waiting for its answer.
    QCOMPARE(r.slave.MaxOutstanding(), 1);
    QTRY_COMPARE(r.Edit("Edit_Val_MX_PosAct")->text(), QString("5"));
    for (const Bytes& q : r.slave.Requests()) QVERIFY(q == ReadFrame(1, 10020, 2));
    r.slave.SetRegister(10020, 6);
    QTRY_COMPARE(r.Edit("Edit_Val_MX_PosAct")->text(), QString("6"));

    r.Edit("Edit_Val_MX_PABS")->setText("1");
    r.Click("Btn_W_MX_PABS");
    // "---" is shown at once on the click, before the write's answer.
    QCOMPARE(r.Edit("EditErrorCode")->text(), QString("---"));
    QTRY_VERIFY(Last(r) == Write32Frame(1, 10084, 1));
    QTRY_VERIFY(r.window->Master().Idle());
    const std::size_t after = r.slave.Requests().size();
    // No cyclic read follows the write.
    QTest::qWait(200);  // long enough for several more cyclic reads
    QCOMPARE(r.slave.Requests().size(), after);
  }

  void countersHighlightAndHelp() {
    Rig r;
    QVERIFY(Connected(r));
    // The read at connect is counted in its own second.
    QTRY_VERIFY_WITH_TIMEOUT(r.W<QLabel>("Label_Tx")->text() == "Tx: 1", 3000);
    QTRY_VERIFY_WITH_TIMEOUT(r.W<QLabel>("Label_Tx")->text() == "Tx: 0", 3000);
    r.Click("Btn_R_DATA_TYPE");
    QTRY_VERIFY_WITH_TIMEOUT(r.W<QLabel>("Label_Tx")->text() == "Tx: 1", 3000);
    QCOMPARE(r.W<QLabel>("Label_RxOk")->text(), QString("Rx OK: 1"));
    QTRY_VERIFY_WITH_TIMEOUT(r.W<QLabel>("Label_Tx")->text() == "Tx: 0", 3000);

    // In DIRECT mode the trigger list marks nothing.
    r.List("Cb_Reg_AxisTrigs")->setCurrentIndex(2);
    // While the mode list is at index 0, choosing a trigger highlights nothing.
    QVERIFY(Background(r.List("Cb_Reg_MX_PABS")) != QColor(Qt::yellow));
    r.List("Cb_Val_AXIS_CTRL_MODE")->setCurrentIndex(1);
    r.List("Cb_Reg_AxisTrigs")->setCurrentIndex(1);
    // After switching the mode, the chosen trigger highlights its target list in yellow, which
    // fades within 3 s.
    QCOMPARE(Background(r.List("Cb_Reg_MX_VREL")), QColor(Qt::yellow));
    QTRY_VERIFY_WITH_TIMEOUT(Background(r.List("Cb_Reg_MX_VREL")) != QColor(Qt::yellow), 3000);

    r.Click("Btn_HELP_STATUS");
    const QStringList lines = r.W<QTextEdit>("Help")->toPlainText().split('\n');
    // The status help has 13 lines.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines[0], QString("Rejestr M_ALL_STATUS (10009 ,R) służy do odczytu stanu pracy wszystkich osi."));
    r.Click("Btn_HELP_ENCODER");
    QVERIFY(r.W<QTextEdit>("Help")->toPlainText().startsWith("Rejestr ENCX_IMP (10100..10106, R/W)"));
  }

  // The baud rate survives in config.ini; connecting twice opens once; a
  // missing port is "no device"; after "Rozłącz" nothing is sent.
  void settingsAndConnection() {
    {
      Rig r(false);
      // The baud list starts at 19200.
      QCOMPARE(Find<QComboBox>(&r.settings, "Cb_BaudRate")->currentText(), QString("19200"));
      Find<QComboBox>(&r.settings, "Cb_BaudRate")->setCurrentIndex(4);
      r.window->close();
      QFile f(r.dir.filePath("config.ini"));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(f.readAll());
      // The list's index is stored, not the rate: index 4 is 115200.
      QVERIFY2(text.contains("[Options]") && text.contains("Baudrate=4"), qPrintable(text));
      // The next start reads it back.
      tester::TFMain again(r.ftdi, r.settings);
      // Set to 0 before show, the list shows 115200 after it, so the stored index is applied when
      // the new window is shown.
      Find<QComboBox>(&r.settings, "Cb_BaudRate")->setCurrentIndex(0);
      again.show();
      QCOMPARE(Find<QComboBox>(&r.settings, "Cb_BaudRate")->currentText(), QString("115200"));
    }
    Rig r(false);
    // A path that does not exist gives "Brak urządzenia" and no connection.
    Find<QComboBox>(&r.settings, "FTDevName")->setEditText(r.dir.filePath("no-such-port"));
    Find<QPushButton>(&r.settings, "Btn_Connect")->click();
    QTRY_COMPARE(r.Edit("Edit_Status")->text(), QString("Brak urządzenia"));
    QVERIFY(!r.ftdi.Connected());

    Find<QComboBox>(&r.settings, "FTDevName")->setEditText(r.slave.Path());
    Find<QPushButton>(&r.settings, "Btn_Connect")->click();
    // The status box and the status bar spell the connected text differently; both are compared as
    // shown.
    QTRY_COMPARE(r.Edit("Edit_Status")->text(), QString("Połaczony"));
    QCOMPARE(Background(r.Edit("Edit_Status")), kGreen);
    QCOMPARE(r.W<QLabel>("Label_StatusBar")->text(), QString("Połączony"));
    // A second ConnectClick while connected keeps the same connection.
    r.window->ConnectClick();  // already connected: nothing happens
    QVERIFY(r.ftdi.Connected());

    Find<QPushButton>(&r.settings, "Btn_Disconnect")->click();
    QCOMPARE(r.Edit("Edit_Status")->text(), QString("Rozłączony"));
    QCOMPARE(Background(r.Edit("Edit_Status")), kRed);
    r.Check("CBox_AxisEnDisStop_M1");
    r.Click("Btn_W_EnDisStop");
    // While disconnected the enable is not sent and the master stays idle.
    QVERIFY(r.Edit("EditErrorCode")->text().startsWith("Nie wysłano"));
    QVERIFY(r.window->Master().Idle());
    // Reconnected, the tester works again and the enable pressed while
    // disconnected is not sent late.
    r.slave.Clear();
    r.window->ConnectClick();
    QTRY_VERIFY(r.ftdi.Connected() && r.window->Master().Idle() && !r.slave.Requests().empty());
    // Only the DATA_TYPE read goes out after reconnecting; the enable pressed earlier is not sent.
    for (const Bytes& q : r.slave.Requests()) QVERIFY(q == ReadFrame(1, 10000, 1));  // the DATA_TYPE read only
    r.slave.Clear();
    r.Click("Btn_R_DATA_TYPE");
    QTRY_VERIFY(r.slave.Requests().size() == 1 && r.window->Master().Idle());
    QCOMPARE(r.Edit("EditErrorCode")->text(), QString("OK"));
    QVERIFY(Last(r) == ReadFrame(1, 10000, 1));
  }
};

QTEST_MAIN(TesterWindowTest)
#include "TesterWindowTest.moc"
