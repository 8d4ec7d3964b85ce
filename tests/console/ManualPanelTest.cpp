// The page "Sterowanie manualne" driven through its controls, offscreen,
// with the connection form on the in-process USB link: what each control
// sends byte for byte, what it refuses, the jog speeds it holds, the axis
// names and their config.ini keys, and the live values it shows.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "AppPaths.h"
#include "controller/BytePack.h"
#include "ConnectionDialog.h"
#include "DeviceState.h"
#include "AxisNames.h"
#include "InProcessHid.h"
#include "IniFile.h"
#include "Jog.h"
#include "LoseRelease.h"
#include "ManualPanel.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "PageRig.h"
#include "PlayedController.h"
#include "HandClock.h"
#include "TestLinkClient.h"
#include "TestSupport.h"
#include "ValueEntry.h"

using played::Bytes;
using Speeds = JogSpeeds;
using States = std::array<int, 4>;
// Registering these two types lets QTest data columns carry a message-box kind and a four-axis
// state array; QFETCH needs both as metatypes.
Q_DECLARE_METATYPE(msgbox::Kind)
Q_DECLARE_METATYPE(States)

namespace {

// Every payload the device receives is compared at this full length, so short commands must be
// padded with zeros up to it.
constexpr std::size_t kPayloadSize = 63;  // a 64-byte report less its ID

// A payload as it must arrive: the given leading bytes, zeros after them.
Bytes Payload(const QByteArray& head) {
  // Zero-filled first, so bytes the command does not use compare as zero.
  Bytes p(kPayloadSize, 0);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

// Expected background of a box whose value was clamped before sending, and of a state box for some
// axis states.
QColor Orange() { return ToQColor(colors::kClamped); }
// Expected background of a box whose text was refused, or whose ramp speed the device reported as
// over its limit.
QColor LightRed() { return ToQColor(colors::kError); }
// The palette's base colour is a box's ordinary background; a box that is neither clamped nor
// refused must show it.
QColor Window() { return QPalette().color(QPalette::Base); }


// The clock is ticked only to connect: then the only reports are the page's own.
struct Rig : UsbLinkRig {
  // Declared before panel because members are built in declaration order and the panel is
  // constructed with a reference to this state.
  DeviceState state;
  TFJog jog;
  TFEditName names;
  // The second argument is null, so the page has no parent here and is shown as a window of its
  // own.
  ManualPanel panel{state, nullptr};

  Rig() {
    // Without this call the page has no link, jog window or name dialog, and stays inert, as
    // detachedPageDoesNothing checks.
    panel.Attach(&link, &jog, &names);
    panel.show();
  }

  template <typename T = QWidget>
  T* W(const QString& name) const {
    // Searches the page's children by object name, so every lookup here depends on the designed
    // names, which buttonsActWhateverTheirNames overwrites.
    return testsupport::Find<T>(&panel, name);
  }
  QLineEdit* Edit(const QString& name) const { return W<QLineEdit>(name); }
  // A box that only shows a live value.
  QLabel* Shown(const QString& name) const { return W<QLabel>(name); }
  // Clicks through QTest, so the button's signals run just as a real mouse click would run them.
  void Click(const QString& name) const { QTest::mouseClick(W<QAbstractButton>(name), Qt::LeftButton); }

  // "M2 M3" holds down exactly those axis toggles; "All" presses "M1...M4".
  void Choose(const QString& axes) const {
    // Clicks a toggle only when its state differs from the wanted one, so after the loop exactly
    // the named axes are down; "M2 M3" leaves M1 and M4 up.
    for (int n = 1; n <= 4; ++n) {
      auto* toggle = W<QAbstractButton>(QString("Btn_Use_M%1").arg(n));
      // click() is used here, not setChecked, so the page's own handling of each toggle runs.
      if (toggle->isChecked() != axes.contains(QString("M%1").arg(n))) toggle->click();
    }
    // Done after the single toggles because pressing "M1...M4" changes them;
    // useAllReleasesM4AndChoosesEveryAxis shows it releases M4.
    if (axes.contains("All") && !W<QAbstractButton>("Btn_Use_All")->isChecked()) Click("Btn_Use_All");
  }

  // The payloads the device received, without the report ID.
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> out;
    // Each recorded report begins with its report ID; dropping that first byte leaves the 63-byte
    // payload that Payload builds.
    for (const Bytes& r : device.reports) out.emplace_back(r.begin() + 1, r.end());
    return out;
  }
};

// Tried in this order; an object of none of these four types gives an empty string, which fails
// any comparison with a caption.
QString TextOf(const QObject* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return QString();
}

}  // namespace

class ManualPanelTest : public QObject {
  Q_OBJECT

  testsupport::BoxRecorder recorder_;
  QTemporaryDir configDir_;

 private slots:
  void initTestCase() {
    // The override applies to every test in this class, so config.ini writes land in a temporary
    // directory and never in the user's configuration.
    QVERIFY(configDir_.isValid());
    apppaths::SetConfigDirOverride(configDir_.path());
    // Set once here; rampBoxesStartInTheSystemSeparator changes it and must put the comma back for
    // the tests after it.
    numfmt::SetDecimalSeparator(',');
  }
  // Clearing before each test means every count and list of message boxes covers only the current
  // test.
  void init() { recorder_.Clear(); }

  void controlsStartAsDesigned_data() {
    // A row with an empty name passes when any label on the page shows the text, for captions that
    // have no object name.
    QTest::addColumn<QString>("name");  // empty: some caption shows the text
    QTest::addColumn<QString>("text");
    const char* const rows[][2] = {
        {"Label_NameM1", "M1"}, {"Label_NameM4", "M4"}, {"", "M1..M4"},
        {"", " Wyjście ENABLE"}, {"", " Napęd STOP"}, {"", " Przesów JOG"},
        {"", " Prędkość (rampa)"}, {"", " Acc/Dec. (rampa)"},
        {"Btn_Stop_M2", "STOP"}, {"Btn_Stop_ALL", "STOP"},
        {"Edit_Vramp_M1", "10,0"}, {"Edit_Vramp_M4", "10,0"}, {"Edit_AccDec_M3", "100,0"},
        {"GroupBox_Control", "Sterowanie"}, {"", "Zastosuj do napędów:"},
        {"Btn_Use_M1", "M1"}, {"Btn_Use_All", "M1...M4"},
        {"", " Bazowanie"}, {"Edit_VHome", "10"},
        {"", " Prędkość ABS 1"}, {"Edit_VAbs1", "2"},
        {"", " Prędkość ABS 2"}, {"Edit_VAbs2", "50"},
        {"", " Prędkość REL"}, {"Edit_VRel", "10"},
        {"", " Pozycja ABS 1"}, {"Edit_XAbs1", "0"},
        {"", " Pozycja ABS 2"}, {"Edit_XAbs2", "50"},
        {"", " Pozycja REL"}, {"Edit_XRel", "10"},
        {"BitBtn22", "JOG"},
    };
    // The tag joins text and name, so the two "STOP" rows get different tags, "STOP Btn_Stop_M2"
    // and "STOP Btn_Stop_ALL".
    for (const auto& r : rows) QTest::newRow(r[1] + QByteArray(" ") + r[0]) << r[0] << QString::fromUtf8(r[1]);
  }

  void controlsStartAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Rig rig;
    if (!name.isEmpty()) {
      // A named control must show exactly this text; TextOf reads the title when the control is a
      // group box.
      QCOMPARE(TextOf(rig.W<QObject>(name)), text);
      return;
    }
    const auto labels = rig.panel.findChildren<QLabel*>();
    // Only labels are searched, so these captions have to be QLabels on the page.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; }));
  }

  void pageStartsAsDesignedAndFitsTheConsole() {
    Rig rig;
    for (int n = 1; n <= 4; ++n) {
      // Shown, never typed into: labels, which cost far less to repaint.
      for (const char* box : {"Edit_Unit_M", "Edit_Status_M", "Edit_Vact_M", "Edit_XAct_M", "Edit_Enc_M"})
        QVERIFY(!rig.panel.findChild<QLineEdit*>(box + QString::number(n)) && rig.Shown(box + QString::number(n)));
      // Each zero button carries its own tooltip; the all-axes zero button and the ramp button are
      // checked after the loop.
      QCOMPARE(rig.W(QString("Btn_XZero_M%1").arg(n))->toolTip(), QString("Zeruj pozycję"));
      // At start only M1 is chosen, so a set command sent before any toggle goes to M1 alone.
      QCOMPARE(rig.W<QAbstractButton>(QString("Btn_Use_M%1").arg(n))->isChecked(), n == 1);
    }
    QCOMPARE(rig.W("Btn_XZero_ALL")->toolTip(), QString("Zeruj pozycje dla wszystkich napędów"));
    QCOMPARE(rig.W("Btn_SetRamp")->toolTip(), QString("Ustaw parametry rampy"));
    QVERIFY(!rig.W<QAbstractButton>("Btn_Use_All")->isChecked());
    auto* bar = rig.W<QScrollBar>("ScrollBar_JogSpeed");
    // The jog speed bar runs from 10 to 1000 and starts at 500, the speed a held jog button gets
    // when the bar has not been moved.
    QCOMPARE(bar->minimum(), 10);
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 500);
    // The console's page area is 651 x 600.
    const QSize needed = rig.panel.minimumSizeHint();
    // The message shows the measured size, so a failure reports how far the page is over 651 x
    // 600.
    QVERIFY2(needed.width() <= 651 && needed.height() <= 600,
             qPrintable(QString("%1 x %2").arg(needed.width()).arg(needed.height())));
  }

  // Every state text shows whole in the state boxes, while the page still
  // fits the console (above).
  void stateBoxesHoldEveryStateText() {
    Rig rig;
    for (int n = 1; n <= 4; ++n) {
      QLabel* box = rig.Shown(QString("Edit_Status_M%1").arg(n));
      // The text starts 2 pixels inside the frame; as much is kept at its end.
      const int room = box->contentsRect().width() - 2 * box->indent();
      QCOMPARE(box->indent(), 2);
      const QFontMetrics metrics(box->font());
      QVERIFY(box->font().pointSizeF() >= 7);
      // Every byte value is tried; states that have no look of their own are skipped, and each
      // that has one must fit in the room.
      for (int state = 0; state <= 255; ++state) {
        const auto look = AxisStateLook(static_cast<std::uint8_t>(state));
        if (!look) continue;
        QVERIFY2(metrics.horizontalAdvance(look->text) <= room,
                 qPrintable(QString("\"%1\" needs %2 px, the box has %3")
                                .arg(look->text).arg(metrics.horizontalAdvance(look->text)).arg(room)));
      }
    }
  }

  // A chosen axis shows in the selection colour, not only as a sunken face.
  void chosenAxesAreUnmistakable() {
    Rig rig;
    rig.Choose("M2 All");
    const QColor chosen = ToQColor(colors::kChosen);
    // Counts only pixels that match the selection colour exactly, as a share of the button's
    // grabbed image.
    auto shareOfChosenColour = [&](const QString& name) {
      const QImage image = rig.W(name)->grab().toImage();
      int hits = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) hits += image.pixelColor(x, y) == chosen;
      return double(hits) / (image.width() * image.height());
    };
    // A chosen button must be mostly the selection colour, and a button that is not chosen must
    // have no pixel of it at all.
    for (const char* down : {"Btn_Use_M2", "Btn_Use_All"}) QVERIFY2(shareOfChosenColour(down) > 0.5, down);
    for (const char* up : {"Btn_Use_M1", "Btn_Use_M3", "Btn_Use_M4"}) QCOMPARE(shareOfChosenColour(up), 0.0);
  }

  // The ramp boxes start in the system's decimal separator like every
  // other number.
  void rampBoxesStartInTheSystemSeparator_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("accDec");
    QTest::newRow("comma") << ',' << "10,0" << "100,0";
    QTest::newRow("point") << '.' << "10.0" << "100.0";
  }

  void rampBoxesStartInTheSystemSeparator() {
    QFETCH(char, separator);
    QFETCH(QString, speed);
    QFETCH(QString, accDec);
    // The separator is read when the rig builds the page, so it is set before construction and put
    // back to the comma right after.
    numfmt::SetDecimalSeparator(separator);
    Rig rig;
    numfmt::SetDecimalSeparator(',');
    for (int n = 1; n <= 4; ++n) {
      QCOMPARE(rig.Edit(QString("Edit_Vramp_M%1").arg(n))->text(), speed);
      QCOMPARE(rig.Edit(QString("Edit_AccDec_M%1").arg(n))->text(), accDec);
    }
  }

  void axisButtonsSendTheirCodeAndMask_data() {
    QTest::addColumn<QString>("button");  // EmergencyStop: the top bar "STOP "
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("enable M1") << "Btn_En_M1" << QByteArray::fromHex("9401");
    QTest::newRow("enable M3") << "Btn_En_M3" << QByteArray::fromHex("9404");
    QTest::newRow("disable M2") << "Btn_Dis_M2" << QByteArray::fromHex("9502");
    QTest::newRow("stop M3") << "Btn_Stop_M3" << QByteArray::fromHex("9604");
    QTest::newRow("zero M4") << "Btn_XZero_M4" << QByteArray::fromHex("9708");
    QTest::newRow("stop all") << "Btn_Stop_ALL" << QByteArray::fromHex("960f");
    QTest::newRow("zero all") << "Btn_XZero_ALL" << QByteArray::fromHex("970f");
    // The top-bar STOP is not a button on this page, so the test calls EmergencyStop directly; it
    // sends the same payload as "stop all".
    QTest::newRow("top bar STOP") << "EmergencyStop" << QByteArray::fromHex("960f");
  }

  void axisButtonsSendTheirCodeAndMask() {
    QFETCH(QString, button);
    QFETCH(QByteArray, payload);
    Rig rig;
    // Connecting ticks the clock; after that the device receives only the reports the page sends,
    // so Sent() holds just its commands.
    QVERIFY(rig.LinkReady());
    if (button == "EmergencyStop") rig.panel.EmergencyStop();
    else rig.Click(button);
    // Exactly one report, whose first byte is the command code and whose second byte is the mask
    // of that button's own axes, padded with zeros.
    QCOMPARE(rig.Sent(), std::vector<Bytes>{Payload(payload)});
  }

  // What a button does is bound to it when the page is built, not read back
  // from its name: renamed, every button still does its own work.
  void buttonsActWhateverTheirNames() {
    Rig rig;
    QVERIFY(rig.LinkReady());
    rig.Choose("M2 M3");
    rig.Edit("Edit_XRel")->setText("2,5");
    // Object pointers are taken before renaming, because once renamed no lookup by name can find
    // them.
    const QStringList names = {"Btn_En_M3", "Btn_Stop_ALL", "Btn_Set_XRelMinus", "Btn_Set_VHome", "Btn_JogPlus_M3"};
    QList<QAbstractButton*> buttons;
    for (const QString& name : names) buttons << rig.W<QAbstractButton>(name);
    // Every button now has the same name, so a handler that found its action from the button's
    // name would not find it.
    for (QAbstractButton* b : rig.panel.findChildren<QAbstractButton*>()) b->setObjectName("renamed");
    for (int i = 0; i < 4; ++i) {
      // Only the first four buttons are clicked here; the fifth is a jog button, held and released
      // below.
      QTest::mouseClick(buttons[i], Qt::LeftButton);
      // Commands wait for an unanswered stop: each goes after the last's answer.
      QTRY_VERIFY(rig.link.GetAckState() == devlink::AckState::Idle && !rig.link.StopPending());
    }
    // Enable M3 uses its own mask 0x04 whatever axes are chosen, while the set and homing commands
    // use the chosen M2 and M3, mask 0x02 | 0x04 = 0x06.
    QCOMPARE(rig.Sent(), (std::vector<Bytes>{Payload(QByteArray::fromHex("9404")), Payload(QByteArray::fromHex("960f")),
                                             Payload(QByteArray::fromHex("9906000020c0")),
                                             Payload(QByteArray::fromHex("9d0600002041"))}));
    QTest::mousePress(buttons[4], Qt::LeftButton);
    // The jog button acts while pressed and stops on release, at the bar's starting speed of 500,
    // and sends nothing itself.
    QCOMPARE(rig.jog.Speeds(), (Speeds{0, 0, 500, 0}));
    QTest::mouseRelease(buttons[4], Qt::LeftButton);
    QCOMPARE(rig.jog.Speeds(), (Speeds{0, 0, 0, 0}));
  }

  void setButtonsSendMaskAndSignedValue_data() {
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("clamped");
    auto row = [](const char* name, const char* axes, const char* button, const char* box, const char* text,
                  const char* hex, bool clamped = false) {
      // Each row gives its test tag, the axes to choose, the button, the box and its text, the
      // expected payload, and whether the box should turn orange.
      QTest::newRow(name) << axes << button << box << text << QByteArray::fromHex(hex) << clamped;
    };
    row("relative move back on M2 M3", "M2 M3", "Btn_Set_XRelMinus", "Edit_XRel", "2,5", "9906000020c0");
    row("relative move on all", "All", "Btn_Set_XRelPlus", "Edit_XRel", "10", "990f00002041");
    row("absolute speed 1", "M1", "Btn_Set_VAbs1", "Edit_VAbs1", "2", "9b0100000040");
    row("absolute speed 2", "M4", "Btn_Set_VAbs2", "Edit_VAbs2", "50", "9b0800004842");
    row("absolute position 1", "M1 M4", "Btn_Set_XAbs1", "Edit_XAbs1", "0", "9a0900000000");
    // A point is accepted as a separator even though the console is set to the comma.
    row("absolute position 2, dot", "M3", "Btn_Set_XAbs2", "Edit_XAbs2", "-12.5", "9a04000048c1");
    row("speed down", "M1", "Btn_Set_VRelMinus", "Edit_VRel", "10", "9c01000020c1");
    row("speed up", "M2", "Btn_Set_VRelPlus", "Edit_VRel", "10", "9c0200002041");
    row("homing", "M1 M2 M3 M4", "Btn_Set_VHome", "Edit_VHome", "10", "9d0f00002041");
    // A value out of range is still sent, clamped, and its box turns orange instead of raising a
    // message.
    row("clamped above", "M1", "Btn_Set_XAbs1", "Edit_XAbs1", "123456", "9a01804fc347", true);
    // The minus button negates the value after clamping, so -123456 on the minus button sends the
    // same value bytes as 123456 on the plus button.
    row("clamped below, then negated", "M1", "Btn_Set_XRelMinus", "Edit_XRel", "-123456", "9901804fc347", true);
  }

  void setButtonsSendMaskAndSignedValue() {
    QFETCH(QString, axes);
    QFETCH(QString, button);
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QByteArray, payload);
    QFETCH(bool, clamped);
    Rig rig;
    QVERIFY(rig.LinkReady());
    rig.Choose(axes);
    QLineEdit* box = rig.Edit(boxName);
    box->setText(text);
    rig.Click(button);
    QCOMPARE(rig.Sent(), std::vector<Bytes>{Payload(payload)});
    // The box's background says whether the value had to be clamped; without clamping it keeps the
    // ordinary base colour.
    QCOMPARE(Background(box), clamped ? Orange() : Window());
    // A successful or clamped send never opens a message box.
    QVERIFY(recorder_.Boxes().isEmpty());
  }

  void refusedSetCommandsSendNothing_data() {
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<msgbox::Kind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("marked");
    const QString badNumber = "Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka";
    // With no axis chosen the refusal is only an information box, and the value box is not marked.
    QTest::newRow("no axis chosen") << "" << "2" << msgbox::Kind::Information << "Sterowanie"
                                    << "Nie wybrano żadnego napędu do sterowania." << false;
    // A bad or empty number gives a warning box with the same text and marks the value box light
    // red.
    QTest::newRow("not a number") << "M1" << "abc" << msgbox::Kind::Warning << "Błąd parametru" << badNumber << true;
    QTest::newRow("empty box") << "All" << "" << msgbox::Kind::Warning << "Błąd parametru" << badNumber << true;
  }

  void refusedSetCommandsSendNothing() {
    QFETCH(QString, axes);
    QFETCH(QString, text);
    QFETCH(msgbox::Kind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(bool, marked);
    Rig rig;
    QVERIFY(rig.LinkReady());
    rig.Choose(axes);
    rig.Edit("Edit_VAbs1")->setText(text);
    rig.Click("Btn_Set_VAbs1");
    // Exactly one message box, whatever the reason for the refusal, and nothing reaches the
    // device.
    QCOMPARE(int(recorder_.Count()), 1);
    QCOMPARE(recorder_.Boxes()[0].kind, kind);
    QCOMPARE(recorder_.Boxes()[0].caption, caption);
    QCOMPARE(recorder_.Boxes()[0].text, message);
    QCOMPARE(Background(rig.Edit("Edit_VAbs1")), marked ? LightRed() : Window());
    QVERIFY(rig.Sent().empty());
  }

  void useAllReleasesM4AndChoosesEveryAxis() {
    Rig rig;
    QVERIFY(rig.LinkReady());
    auto maskSent = [&] {
      rig.Click("Btn_Set_XAbs1");
      // A command waits in the link until the one before it is answered.
      if (!QTest::qWaitFor([&] { return rig.link.GetAckState() == devlink::AckState::Idle; }, 5000)) return std::uint8_t{0xFF};
      // Byte 1 of the last payload is the axis mask that this test compares.
      return rig.Sent().back().at(1);
    };
    // M1 is already down from the start, so adding M4 gives the mask 0x01 | 0x08 = 0x09.
    rig.Click("Btn_Use_M4");
    QCOMPARE(maskSent(), std::uint8_t{0x09});
    // Pressing "M1...M4" releases the single toggle M4 and sends to every axis, 0x0F.
    rig.Click("Btn_Use_All");
    QVERIFY(!rig.W<QAbstractButton>("Btn_Use_M4")->isChecked());
    QCOMPARE(maskSent(), std::uint8_t{0x0F});
    // While "M1...M4" is down the single toggles do not change the mask: after releasing M1 and
    // pressing M2 it is still 0x0F.
    rig.Click("Btn_Use_M2");  // whatever the others show
    rig.Click("Btn_Use_M1");
    QCOMPARE(maskSent(), std::uint8_t{0x0F});
    // Pressing a single toggle releases "M1...M4"; the toggles down are now M2 and M4, 0x02 | 0x08
    // = 0x0A.
    rig.Click("Btn_Use_M4");
    QVERIFY(!rig.W<QAbstractButton>("Btn_Use_All")->isChecked());
    QCOMPARE(maskSent(), std::uint8_t{0x0A});
    // M2 and M4 released leave no axis chosen, so this click opens a message box and sends
    // nothing; only the four masked sends above were made.
    rig.Click("Btn_Use_M4");  // each toggles by itself: now none is chosen
    rig.Click("Btn_Use_M2");
    rig.Click("Btn_Set_XAbs1");
    QCOMPARE(int(recorder_.Count()), 1);
    QCOMPARE(int(rig.Sent().size()), 4);
  }

  void rampSendsTwelveRealsAndKeepsThem() {
    Rig rig;
    QVERIFY(rig.LinkReady());
    // M3's speed is out of range and gets clamped; the "0.25" with a point and the negative
    // acc/dec are sent as they are.
    const char* const texts[4][2] = {{"1,5", "100"}, {"20", "200,25"}, {"1234567", "-5"}, {"0.25", "400"}};
    for (int n = 1; n <= 4; ++n) {
      rig.Edit(QString("Edit_Vramp_M%1").arg(n))->setText(texts[n - 1][0]);
      rig.Edit(QString("Edit_AccDec_M%1").arg(n))->setText(texts[n - 1][1]);
    }
    // Marks M2 and M4 (0x0A) as over the limit first, to show that a ramp accepted for sending
    // clears the marks on those boxes.
    rig.panel.MarkRampSpeedOverLimit(0x0A);  // left over from the last reply
    rig.Click("Btn_SetRamp");

    // Each axis sends its speed, then its acc/dec value twice, as acceleration and deceleration;
    // M3's 1234567 is expected as 999999.
    const devlink::RampSet expected = {{{1.5f, 100, 100}, {20, 200.25f, 200.25f}, {999999, -5, -5}, {0.25f, 400, 400}}};
    Bytes payload(kPayloadSize, 0);
    // Code byte, then mask 0x0F because the ramp always goes to all four axes, whichever toggles
    // are down.
    payload[0] = 0x98;
    payload[1] = 0x0F;
    std::uint8_t* at = &payload[2];
    // Twelve floats, three for each of four axes, start at byte 2 and take four bytes each,
    // filling bytes 2 to 49.
    for (const devlink::Ramp& r : expected)
      for (float v : {r.speed, r.acceleration, r.deceleration}) {
        controller::PutF32(v, at);
        at += 4;
      }
    QCOMPARE(rig.Sent(), std::vector<Bytes>{payload});
    // The values sent are also kept in the shared DeviceState as the last ramp sent.
    QVERIFY(rig.state.RampParams == expected);
    QCOMPARE(Background(rig.Edit("Edit_Vramp_M2")), Window());
    QCOMPARE(Background(rig.Edit("Edit_Vramp_M4")), Window());
    // M3 is orange because its speed was clamped, while the marks left on M2 and M4 are gone.
    QCOMPARE(Background(rig.Edit("Edit_Vramp_M3")), Orange());
    QVERIFY(recorder_.Boxes().isEmpty());
  }

  void rampWithBadBoxesSendsNothing_data() {
    QTest::addColumn<QStringList>("bad");
    QTest::newRow("one empty acc/dec box") << QStringList{"Edit_AccDec_M3"};
    QTest::newRow("first and last box") << QStringList{"Edit_Vramp_M1", "Edit_AccDec_M4"};
  }

  void rampWithBadBoxesSendsNothing() {
    QFETCH(QStringList, bad);
    Rig rig;
    QVERIFY(rig.LinkReady());
    // A value put into the stored ramp, to show that a refused ramp leaves what was stored
    // untouched.
    rig.state.RampParams[1].speed = 7;  // the last ramp sent
    // Boxes for axis 4 get non-numeric text and the others are emptied; both kinds must be
    // refused.
    for (const QString& name : bad) rig.Edit(name)->setText(name.endsWith('4') ? "x" : "");
    rig.Click("Btn_SetRamp");
    QVERIFY(rig.Sent().empty());
    // One message box for each bad box, all with the parameter-error caption, and nothing is sent.
    QCOMPARE(int(recorder_.Count()), int(bad.size()));
    for (const auto& box : recorder_.Boxes()) QCOMPARE(box.caption, QString("Błąd parametru"));
    for (const QString& name : bad) QCOMPARE(Background(rig.Edit(name)), LightRed());
    QCOMPARE(rig.state.RampParams[1].speed, 7.0f);
    QCOMPARE(rig.state.RampParams[0].speed, 0.0f);
  }

  void rampSpeedOverLimitMarksItsAxes() {
    Rig rig;
    // Bit n-1 stands for axis Mn: 0x05 = 0x01 | 0x04 marks M1 and M3, and only their speed boxes,
    // never the acc/dec boxes.
    rig.panel.MarkRampSpeedOverLimit(0x05);
    for (int n = 1; n <= 4; ++n) {
      QCOMPARE(Background(rig.Edit(QString("Edit_Vramp_M%1").arg(n))), n % 2 ? LightRed() : Window());
      QCOMPARE(Background(rig.Edit(QString("Edit_AccDec_M%1").arg(n))), Window());
    }
  }

  void heldJogButtonsSetTheJogSpeeds_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("bar");
    QTest::addColumn<Speeds>("held");
    QTest::newRow("plus M3 at 750") << "Btn_JogPlus_M3" << 750 << Speeds{0, 0, 750, 0};
    QTest::newRow("plus M2 at the start") << "Btn_JogPlus_M2" << 500 << Speeds{0, 500, 0, 0};
    QTest::newRow("minus M1 slowest") << "Btn_JogMinus_M1" << 10 << Speeds{-10, 0, 0, 0};
    QTest::newRow("minus M4 fastest") << "Btn_JogMinus_M4" << 1000 << Speeds{0, 0, 0, -1000};
  }

  void heldJogButtonsSetTheJogSpeeds() {
    QFETCH(QString, button);
    QFETCH(int, bar);
    QFETCH(Speeds, held);
    Rig rig;
    QVERIFY(rig.LinkReady());
    // The bar's value, signed by the button's direction, becomes that axis's jog speed while the
    // button is held.
    rig.W<QScrollBar>("ScrollBar_JogSpeed")->setValue(bar);
    auto* b = rig.W<QAbstractButton>(button);
    QTest::mousePress(b, Qt::LeftButton);
    QCOMPARE(rig.jog.Speeds(), held);
    QTest::mouseRelease(b, Qt::LeftButton);
    QCOMPARE(rig.jog.Speeds(), (Speeds{0, 0, 0, 0}));
    // Holding and releasing a jog button sends no report; the speeds are carried by the polls.
    QVERIFY(rig.Sent().empty());  // the polls carry the speeds
  }

  // A held jog button whose release can be missed stops the jog: the
  // console deactivated, another page chosen, a box or a popup opened.
  void jogStopsWhenItsReleaseCanBeMissed_data() {
    QTest::addColumn<QString>("how");
    // Both lists of ways to lose a release come from jogtest, and each way becomes one data row.
    for (const char* how : jogtest::kWindowLosses) QTest::newRow(how) << how;
    for (const char* how : jogtest::kButtonLosses) QTest::newRow(how) << how;
  }

  void jogStopsWhenItsReleaseCanBeMissed() {
    QFETCH(QString, how);
    Rig rig;
    // The page must be the active window so that deactivating it can be one of the ways the
    // release is missed.
    rig.panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.panel));
    auto* held = rig.W<QAbstractButton>("Btn_JogMinus_M2");
    jogtest::Hold(held);
    QCOMPARE(rig.jog.Speeds(), (Speeds{0, -500, 0, 0}));
    const auto taken = jogtest::LoseRelease(how, rig.panel, held);
    // The stop may come through queued events, so the test waits up to a second for all speeds to
    // return to zero.
    QTRY_COMPARE_WITH_TIMEOUT(rig.jog.Speeds(), (Speeds{0, 0, 0, 0}), 1000);
    // The button must also show released, not stay drawn as held.
    QVERIFY(!held->isDown());
    jogtest::LetGoElsewhere();
  }

  void jogButtonOpensTheJogWindow() {
    Rig rig;
    QVERIFY(!rig.jog.isVisible());
    rig.Click("BitBtn22");
    QVERIFY(rig.jog.isVisible());
  }

  void renamingAnAxis_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("caption");
    QTest::newRow("blanks around") << "Label_NameM2" << "  oś X  " << true << "M2 (oś X)";
    QTest::newRow("blanks only") << "Label_NameM2" << "   " << true << "M2";
    QTest::newRow("cut to eight") << "Label_NameM1" << "wrzeciono" << true << "M1 (wrzecion)";
    QTest::newRow("closed without OK") << "Label_NameM3" << "Z" << false << "M3";
  }

  void renamingAnAxis() {
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, caption);
    Rig rig;
    // The name dialog is expected to open where the mouse cursor is, so the cursor is put at a
    // known point.
    QCursor::setPos(321, 123);
    bool seen = false;
    // Posted before the click; the dialog runs modally inside the click, and this callback runs in
    // that modal loop while the dialog is showing.
    QTimer::singleShot(0, &rig.names, [&] {
      seen = QApplication::activeModalWidget() == &rig.names;
      QCOMPARE(rig.names.findChild<QLabel*>("Label_CaptionName")->text(),
               "Własna nazwa dla napędu M" + label.right(1));
      QCOMPARE(rig.names.pos(), QPoint(321, 123));
      rig.names.findChild<QLineEdit*>("Edit_Name")->setText(typed);
      // OK takes the typed name; rejecting the dialog must leave the caption as it was.
      if (confirmed) QTest::mouseClick(rig.names.findChild<QPushButton*>("BtnClose"), Qt::LeftButton);
      else rig.names.reject();
    });
    // Clicking an axis's name label opens the rename dialog; seen proves it opened as the active
    // modal window.
    QTest::mouseClick(rig.W(label), Qt::LeftButton);
    QVERIFY(seen);
    // The caption becomes "Mn (name)" with blanks trimmed and the name cut to eight characters, or
    // just "Mn" when only blanks were typed.
    QCOMPARE(rig.W<QLabel>(label)->text(), caption);
  }

  void namesRoundTripThroughConfigIni() {
    // Resolved in the temporary config directory set in initTestCase.
    const std::string path = apppaths::ConfigFile("config.ini").toStdString();
    Rig rig;
    rig.W<QLabel>("Label_NameM2")->setText("M2 (oś X)");
    rig.W<QLabel>("Label_NameM4")->setText("M4 (Z)");
    {
      IniFile ini(path);
      rig.panel.SaveNames(ini);
      // The inner scope ends the IniFile before the file is read back as raw text.
      QVERIFY(ini.Save());
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // Checks the raw key and value, so the file's format is fixed, not only that the names survive
    // a load.
    QVERIFY(text.str().find("M2UserName=M2 (oś X)") != std::string::npos);

    Rig again;
    // A fresh page loads the saved names; axes with no saved name keep their plain "Mn" caption.
    again.panel.LoadNames(IniFile(path));
    const QString expected[] = {"M1", "M2 (oś X)", "M3", "M4 (Z)"};
    for (int n = 1; n <= 4; ++n) QCOMPARE(again.W<QLabel>(QString("Label_NameM%1").arg(n))->text(), expected[n - 1]);

    // No file: the form's captions.
    again.panel.LoadNames(IniFile(path + ".missing"));
    // Loading from a file that does not exist sets every caption back to the designed "Mn".
    for (int n = 1; n <= 4; ++n) QCOMPARE(again.W<QLabel>(QString("Label_NameM%1").arg(n))->text(), QString("M%1").arg(n));
  }

  void liveValuesOfAnAxis_data() {
    QTest::addColumn<int>("axis");
    // The state shown first, so that a state with no look of its own can be seen to leave the box
    // as it was.
    QTest::addColumn<int>("before");  // state shown by the refresh before
    QTest::addColumn<int>("state");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("position");
    QTest::addColumn<float>("encoder");
    QTest::addColumn<int>("places");
    QTest::addColumn<QStringList>("shown");  // unit, state, speed, position, encoder
    QTest::addColumn<QColor>("colour");
    QTest::newRow("M1 on, negative speed")
        << 0 << 1 << 1 << -1500.25f << 12345.6f << 0.5f << 2
        << QStringList{"mm", "Włączony", "-1500,25", "12346", "0,50"} << Orange();
    QTest::newRow("M2 reached, positive speed")
        << 1 << 4 << 4 << 1500.25f << -999.5f << -3.25f << 3
        << QStringList{"obr", "Pozycja osiągnięta ", "1500,3", "-999,500", "-3,250"} << QColor(173, 216, 230);
    QTest::newRow("M3 fast") << 2 << 2 << 2 << 12345.6f << 1000.04f << 0.0f << 2
                             << QStringList{"st", "Tryb predkosci", "12346", "1000,0", "0,00"} << QColor(165, 255, 0);
    QTest::newRow("M4 off, no decimals") << 3 << 0 << 0 << 0.4f << -2.6f << 7.0f << 0
                                         << QStringList{"imp", "Wyłączony", "0", "-3", "7"} << QColor(211, 211, 211);
    // State 42 has no look, so the box keeps the text and colour of the state 1 shown before it.
    QTest::newRow("unknown state keeps the box") << 0 << 1 << 42 << 0.0f << 0.0f << 0.0f << 1
                                                 << QStringList{"mm", "Włączony", "0,0", "0,0", "0,0"} << Orange();
  }

  // The display refreshes twenty times a second: a refresh repaints the
  // boxes whose value changed and no other.
  void aRefreshRepaintsOnlyWhatChanged() {
    Rig rig;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.panel));
    DeviceState s;
    // State 3 with a different speed and position on each axis, so every box has its own value to
    // show.
    for (int axis = 0; axis < 4; ++axis) s.AxisStatus[axis] = {3, 10.0f * axis, 100.5f + axis};
    const std::array<QString, 4> units = {"mm", "mm", "st", "imp"};
    const ManualPanel::Currency live{true, true, "12:00:00"};
    testsupport::PaintCounter counter;
    QStringList boxes;
    for (int n = 1; n <= 4; ++n)
      for (const char* box : {"Edit_Unit_M", "Edit_Status_M", "Edit_Vact_M", "Edit_XAct_M", "Edit_Enc_M"})
        boxes << box + QString::number(n);
    for (const QString& box : boxes) counter.Watch(rig.Shown(box));
    // Let the first showing be painted, then count from nothing.
    rig.panel.ShowAxes(s, units, 2, live);
    QTRY_VERIFY(counter.paints.value("Edit_XAct_M4") > 0);
    counter.paints.clear();

    s.AxisStatus[2].position = 7.25f;
    // Called twice with the same state, so the second call must repaint nothing at all.
    rig.panel.ShowAxes(s, units, 2, live);
    rig.panel.ShowAxes(s, units, 2, live);
    QTRY_VERIFY(counter.paints.value("Edit_XAct_M3") > 0);
    QCOMPARE(rig.Shown("Edit_XAct_M3")->text(), QString("7,25"));
    // Only the changed position box repainted; every other box, whose value did not change, stayed
    // as it was.
    for (const QString& box : boxes)
      if (box != "Edit_XAct_M3") QVERIFY2(!counter.paints.contains(box), qPrintable(box));
  }

  void liveValuesOfAnAxis() {
    QFETCH(int, axis);
    QFETCH(int, before);
    QFETCH(int, state);
    QFETCH(float, speed);
    QFETCH(float, position);
    QFETCH(float, encoder);
    QFETCH(int, places);
    QFETCH(QStringList, shown);
    QFETCH(QColor, colour);
    Rig rig;
    DeviceState s;
    // The speed and position come from the row; the encoder value is read from the I/O status
    // block, not from the axis status.
    s.AxisStatus[axis] = {static_cast<std::uint8_t>(before), speed, position};
    s.IoStatus.encoderPositions[axis] = encoder;
    const std::array<QString, 4> units = {"mm", "obr", "st", "imp"};
    // Shows the state from the row's "before" column first; the second call shows the new state
    // over it.
    rig.panel.ShowAxes(s, units, places);
    s.AxisStatus[axis].state = static_cast<std::uint8_t>(state);
    rig.panel.ShowAxes(s, units, places);
    const QString n = QString::number(axis + 1);
    const QStringList boxes = {"Edit_Unit_M", "Edit_Status_M", "Edit_Vact_M", "Edit_XAct_M", "Edit_Enc_M"};
    // The five boxes hold unit, state, speed, position and encoder, in the order of the row's
    // shown list.
    for (int i = 0; i < boxes.size(); ++i) QCOMPARE(rig.Shown(boxes[i] + n)->text(), shown[i]);
    QCOMPARE(Background(rig.Shown("Edit_Status_M" + n)), colour);
  }

  void blinkingStatesFlipRedEverySecondRefresh_data() {
    QTest::addColumn<States>("states");
    QTest::newRow("M1 overloaded") << States{7, 0, 0, 0};
    QTest::newRow("M1 and M3 in error") << States{255, 1, 255, 0};
    QTest::newRow("every axis in error") << States{255, 255, 255, 255};
  }

  void blinkingStatesFlipRedEverySecondRefresh() {
    QFETCH(States, states);
    Rig rig;
    DeviceState s;
    for (int axis = 0; axis < 4; ++axis) s.AxisStatus[axis].state = static_cast<std::uint8_t>(states[axis]);
    const QColor red(Qt::red);
    // Blinking states start in the ordinary colour and change every second refresh: W, red, red,
    // W, W, red.
    const QColor expected[] = {Window(), red, red, Window(), Window(), red};
    for (const QColor& colour : expected) {
      // Passes an empty units list, since only the state boxes are checked here.
      rig.panel.ShowAxes(s, {}, 2);
      for (int axis = 0; axis < 4; ++axis) {
        QLabel* box = rig.Shown(QString("Edit_Status_M%1").arg(axis + 1));
        if (states[axis] == 7) QCOMPARE(box->text(), QString("Przeciążenie "));
        if (states[axis] == 255) QCOMPARE(box->text(), QString("Błąd"));
        // States 7 and above in these rows blink; lower states keep their fixed look's colour on
        // every refresh.
        if (states[axis] >= 7) QCOMPARE(Background(box), colour);
        else QCOMPARE(Background(box), AxisStateLook(states[axis])->colour);
      }
    }
  }

  // Switching the language fills the captions again, not what the user set.
  void languageChangeKeepsNamesAndValues() {
    Rig rig;
    rig.W<QLabel>("Label_NameM2")->setText("M2 (oś X)");
    rig.Edit("Edit_VRel")->setText("7,5");
    QEvent change(QEvent::LanguageChange);
    // Sending LanguageChange fills the designed captions again, but must leave the user's axis
    // names and typed values as they are.
    QApplication::sendEvent(&rig.panel, &change);
    QCOMPARE(rig.W<QLabel>("Label_NameM2")->text(), QString("M2 (oś X)"));
    QCOMPARE(rig.Edit("Edit_VRel")->text(), QString("7,5"));
    QCOMPARE(rig.W<QGroupBox>("GroupBox_Control")->title(), QString("Sterowanie"));
  }

  // Before start-up attaches the link and the windows, the page is inert.
  void detachedPageDoesNothing() {
    DeviceState state;
    ManualPanel panel(state, nullptr);
    panel.show();
    panel.findChild<QLineEdit*>("Edit_VAbs1")->setText("abc");
    panel.findChild<QLineEdit*>("Edit_Vramp_M1")->setText("");
    // Every button is clicked with bad text in two boxes, yet with no link attached no command
    // runs and no message box opens.
    for (QAbstractButton* b : panel.findChildren<QAbstractButton*>()) QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(panel.findChild<QLabel*>("Label_NameM1"), Qt::LeftButton);
    panel.EmergencyStop();
    QVERIFY(recorder_.Boxes().isEmpty());
    QCOMPARE(panel.findChild<QLineEdit*>("Edit_VAbs1")->text(), QString("abc"));
    // Clicking the name label opens no rename dialog, so the caption stays "M1".
    QCOMPARE(panel.findChild<QLabel*>("Label_NameM1")->text(), QString("M1"));
  }
};

QTEST_MAIN(ManualPanelTest)
#include "ManualPanelTest.moc"
