// The tester's window against libmodbus's RTU slave that answers 350 ms
// after each request, just past the default time-out: whatever is asked and
// in whatever order, no value is ever shown under another register. With a
// longer time-out set, every value lands in its own box.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "AppPaths.h"
#include "CFtdi.h"
#include "PortSettings.h"
#include "TesterWindow.h"
#include "ModbusPeer.h"
#include "NumberFormat.h"
#include "TestSupport.h"

using namespace modbus;
using testsupport::Find;

namespace {

void SetDint(modbustest::LibmodbusSlave& slave, int reg, std::int32_t v) {
  slave.SetRegister(reg, LowWord(static_cast<std::uint32_t>(v)));
  slave.SetRegister(reg + 1, HighWord(static_cast<std::uint32_t>(v)));
}

}  // namespace

class TesterSlowPeerTest : public QObject {
  Q_OBJECT
 private slots:
  void noValueUnderAnotherRegister() {
    numfmt::SetDecimalSeparator('.');
    QTemporaryDir dir;
    apppaths::SetConfigDirOverride(dir.path());
    modbustest::SocatLine line;
    QVERIFY2(line.Ready(), "socat did not make its pseudo-terminals; is socat installed?");
    modbustest::LibmodbusSlave slave(line.SlaveEnd());
    QVERIFY2(slave.Ready(), qPrintable(QString::fromStdString(slave.Error())));
    slave.SetRegister(10000, 1);  // DINT: the values read are whole numbers
    SetDint(slave, 10020, 1111);  // M1_POS_ACT
    SetDint(slave, 10022, 1122);  // M2_POS_ACT
    SetDint(slave, 10028, 2211);  // M1_VEL_ACT
    SetDint(slave, 10100, 3311);  // ENC1_IMP
    slave.SetRegister(10009, 9);  // M_ALL_STATUS
    slave.SetRegister(10010, 4);  // M1_STATUS
    slave.delayMs = 350;

    CFtdi ftdi;
    TFComSettings settings;
    tester::TFMain window(ftdi, settings);
    testsupport::BoxRecorder boxes;
    window.show();
    QVERIFY(settings.Choose(QString::fromStdString(line.MasterEnd()), 115200));
    window.ConnectClick();
    QTRY_VERIFY(ftdi.Connected());
    Find<QComboBox>(&window, "Cb_Val_DATA_TYPE")->setCurrentIndex(1);

    // Every text each box ever shows.
    const std::map<QString, QString> own{{"Edit_Val_MX_PosAct", "1111"}, {"Edit_Val_MX_VelAct", "2211"},
                                         {"Edit_Val_ENCX_Imp", "3311"},   {"Edit_Val_MALL_Status", "9"},
                                         {"Edit_Val_MX_Status", "4"}};
    std::map<QString, QStringList> shown;
    for (const auto& [name, value] : own) {
      auto* edit = Find<QLineEdit>(&window, name.toLatin1().constData());
      connect(edit, &QLineEdit::textChanged, this, [&shown, name = name](const QString& t) { shown[name] << t; });
    }
    auto click = [&](const char* name) { Find<QPushButton>(&window, name)->click(); };
    const char* const reads[] = {"Btn_R_MX_POS_ACT", "Btn_R_MX_VEL_ACT", "Btn_R_ENCX_IMP", "Btn_R_M_ALL_STATUS",
                                 "Btn_R_MX_STATUS"};
    auto readAll = [&] {
      for (const char* r : reads) click(r);
    };

    readAll();
    readAll();
    const std::uint64_t asked = 1 + 2 * std::size(reads);  // and the DATA_TYPE read at connect
    auto ended = [&] { return window.Master().counters().timeouts + window.Master().counters().answers; };
    QTRY_VERIFY_WITH_TIMEOUT(window.Master().Idle() && ended() == asked, 30000);
    for (const auto& [name, texts] : shown)
      for (const QString& t : texts) QVERIFY2(t == own.at(name), qPrintable(name + " showed " + t));
    // Every answer came after its time-out and was set aside as late.
    QCOMPARE(window.Master().counters().timeouts, asked);
    QTRY_COMPARE_WITH_TIMEOUT(window.Master().counters().late, asked, 5000);
    QCOMPARE(window.Master().counters().foreign, 0u);
    QCOMPARE(window.Master().counters().malformed, 0u);

    // Given time, the same slave's answers land in their own boxes.
    Find<QSpinBox>(&settings, "Edit_ResponseTimeout")->setValue(1000);
    readAll();
    QTRY_VERIFY_WITH_TIMEOUT(window.Master().Idle() && ended() == asked + std::size(reads), 30000);
    QCOMPARE(window.Master().counters().answers, std::size(reads));
    for (const auto& [name, value] : own) QCOMPARE(Find<QLineEdit>(&window, name.toLatin1().constData())->text(), value);
    for (const auto& [name, texts] : shown)
      for (const QString& t : texts) QVERIFY2(t == own.at(name), qPrintable(name + " showed " + t));
    QCOMPARE(boxes.Count(), 0);
    window.DisconnectClick();
    apppaths::SetConfigDirOverride({});
  }
};

QTEST_MAIN(TesterSlowPeerTest)
#include "TesterSlowPeerTest.moc"
