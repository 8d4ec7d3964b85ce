// What the console tells the user about the link: a command given up or
// refused stays in red in the status line, an unanswered stop turns the
// connection panel red until its answer, and after a loss the live values
// are not shown as current until both status replies have come again. The
// console runs on the in-process USB link with timers the test ticks.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "AppPaths.h"
#include "ConsoleRig.h"
#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "NumberFormat.h"
#include "PlayedController.h"
#include "Replies.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

struct Rig : ConsoleRig {
  QLabel* Status() const { return console.findChild<QLabel*>("Label_Status"); }
  QLabel* Panel() const { return console.findChild<QLabel*>("ConnectionStatus"); }
  QString Box(const char* name) const { return console.findChild<QLabel*>(name)->text(); }
  bool StatusRed() const { return Status()->palette().color(QPalette::WindowText) == QColor(200, 0, 0); }
  void Click(const char* name) { QTest::mouseClick(console.findChild<QPushButton*>(name), Qt::LeftButton); }
};

}  // namespace

class LinkStatusTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void init() {
    apppaths::SetConfigDirOverride(dir_.path());
    numfmt::SetDecimalSeparator(',');
  }

  // An unanswered command is said in red, and stays past the time after
  // which ordinary texts go; the next ordinary text replaces it.
  void failedCommandStaysInRed_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("enable, repeated then given up")
        << "Btn_En_M1" << 0x94
        << "Sterownik nie odpowiedział na polecenie: włączenie wyjścia ENABLE. Sprawdź połączenie i spróbuj ponownie.";
    QTest::newRow("relative move, sent once")
        << "Btn_Set_XRelPlus" << 0x99
        << "Brak potwierdzenia polecenia: pozycja względna. Mogło zostać wykonane: sprawdź położenie osi, zanim je "
           "powtórzysz.";
  }
  void failedCommandStaysInRed() {
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, text);
    Rig rig;
    rig.Connect();
    rig.device.silent = true;
    rig.Click(qPrintable(button));
    QCOMPARE(rig.link.WaitingCode(), std::uint8_t(code));
    QVERIFY(rig.clock.Fire("TimerTimeout", 5));
    QCOMPARE(rig.Status()->text(), text);
    QVERIFY(rig.StatusRed());
    // The status line's own timer clears ordinary texts, not this one.
    auto* off = rig.console.findChild<QTimer*>("TimerStatusOff");
    off->start(1);
    QTRY_VERIFY(!off->isActive());
    QCOMPARE(rig.Status()->text(), text);
    rig.device.silent = false;
    rig.Click("Btn_En_M1");
    QTRY_COMPARE(rig.Status()->text(), QString("Wyjście EN aktywowane"));
    QVERIFY(!rig.StatusRed());
  }

  void refusedCommandIsSaid() {
    Rig rig;
    rig.Click("Btn_Set_XRelPlus");  // not connected yet
    QCOMPARE(rig.Status()->text(),
             QString("Brak połączenia ze sterownikiem: polecenie nie zostało wysłane. Połącz się i spróbuj ponownie."));
    QVERIFY(rig.StatusRed());
    QCOMPARE(rig.device.Count(0x99), 0);
  }

  void unansweredStopTurnsThePanelRed() {
    Rig rig;
    rig.Connect();
    rig.device.silent = true;
    rig.Click("Btn_EmergencySTOP");
    QCOMPARE(rig.device.Count(0x96), 1);
    QVERIFY(rig.Panel()->text().startsWith("STOP niepotwierdzony! Połączono z QTR316"));
    QCOMPARE(Background(rig.Panel()), ToQColor(colors::kError));
    QCOMPARE(rig.Status()->text(), QString("UWAGA: sterownik nie potwierdził polecenia STOP!"));
    rig.Click("Btn_En_M2");
    QCOMPARE(rig.Status()->text(),
             QString("Polecenie nie zostało wysłane: sterownik nie potwierdził jeszcze polecenia STOP."));
    QCOMPARE(rig.device.Count(0x94), 0);
    QVERIFY(rig.clock.Fire("TimerTimeout", 6));
    QCOMPARE(rig.device.Count(0x96), 7);

    rig.device.silent = false;
    QVERIFY(rig.clock.Fire("TimerTimeout"));
    QTRY_VERIFY(!rig.link.StopPending());
    QVERIFY(rig.Panel()->text().startsWith("Połączono z QTR316"));
    QCOMPARE(Background(rig.Panel()), ToQColor(colors::kConnectedPanel));
    QCOMPARE(rig.Status()->text(), QString("Napęd zatrzymany"));
  }

  // Lost by silence: the live boxes keep the last reading, greyed, with the
  // time it was taken, until both status replies have come again; the
  // controller that answers again is identified first.
  void lossGreysTheLastReadingUntilFreshReplies() {
    Rig rig;
    rig.Connect();
    auto* position = rig.console.findChild<QLabel*>("Edit_XAct_M1");
    auto* note = rig.console.findChild<QLabel*>("Label_StaleValues");
    rig.console.DisplayDataTimer();
    QCOMPARE(rig.Box("Edit_XAct_M1"), QString("0,00"));
    QVERIFY(note->text().isEmpty());
    rig.device.silent = true;
    QVERIFY(rig.clock.Fire("TimerReadData", 31));
    QCOMPARE(rig.link.State(), ConnState::Disconnected);
    rig.console.DisplayDataTimer();
    for (const char* box : {"Edit_Status_M1", "Edit_Vact_M2", "Edit_XAct_M3", "Edit_Enc_M4"}) {
      QVERIFY(rig.Box(box) != "----");
      QCOMPARE(Background(rig.console.findChild<QLabel*>(box)), ToQColor(colors::kIdle));
    }
    QCOMPARE(rig.Box("Edit_XAct_M1"), QString("0,00"));
    QVERIFY(position->palette().color(QPalette::Text) != QPalette().color(QPalette::Text));
    QVERIFY(QRegularExpression("^Odczyt z\n\\d\\d:\\d\\d:\\d\\d$").match(note->text()).hasMatch());

    rig.device.silent = false;
    const int identifies = rig.device.Count(0x00);
    QVERIFY(rig.clock.Fire("TimerReadData"));  // one status reply only
    QTRY_COMPARE(rig.link.State(), ConnState::Connected);
    QTRY_COMPARE(rig.device.Count(0x00), identifies + 1);  // who answers now?
    rig.clock.Fire("TimeCheckConnection");
    rig.console.DisplayDataTimer();
    QCOMPARE(Background(position), ToQColor(colors::kIdle));
    QTRY_VERIFY(rig.link.IsPolling());  // the identify and the settings read are over
    rig.clock.Fire("TimerReadData", 2);
    QTRY_VERIFY(rig.console.LiveValuesFresh());
    rig.console.DisplayDataTimer();
    QCOMPARE(rig.Box("Edit_XAct_M1"), QString("0,00"));
    QCOMPARE(Background(position), QPalette().color(QPalette::Base));
    QCOMPARE(position->palette().color(QPalette::Text), QPalette().color(QPalette::Text));
    QVERIFY(note->text().isEmpty());
  }
};

QTEST_MAIN(LinkStatusTest)
#include "LinkStatusTest.moc"
