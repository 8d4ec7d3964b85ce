/*
 * Drives the jog window through its buttons, keys and scroll bars and reads the four axis speeds
 * it sets. A speed lasts only while a button or key is held; releasing it stops the jog. Separate
 * cases show that a missed release also stops it, played through the shared LoseRelease helpers.
 * Speeds index axes from 0 while the scroll bars and labels are named from M1. The name dialog's
 * test checks the eight-character limit.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "AxisNames.h"
#include "Jog.h"
#include "LoseRelease.h"

using Speeds = JogSpeeds;

class JogTest : public QObject {
  Q_OBJECT

  static QPushButton* Button(TFJog& jog, const char* name) { return jog.findChild<QPushButton*>(name); }
  // Bars are named ScrollBar_M1 to ScrollBar_M4, so axis is 1-based here.
  static void SetBar(TFJog& jog, int axis, int value) {
    jog.findChild<QScrollBar*>(QString("ScrollBar_M%1").arg(axis))->setValue(value);
  }

 private slots:
  void startsAtHalfSpeedAndStill() {
    TFJog jog;
    QCOMPARE(jog.Speeds(), (Speeds{0, 0, 0, 0}));
    QCOMPARE(jog.findChild<QLabel*>("Label_M3Speed")->text(), QString("50 %"));
    SetBar(jog, 3, 1000);
    QCOMPARE(jog.findChild<QLabel*>("Label_M3Speed")->text(), QString("100 %"));
    // The label shows a tenth of the bar truncated to a whole percent: 1000 shows 100 %, 15 shows
    // 1 % (1.5 cut down).
    SetBar(jog, 3, 15);
    QCOMPARE(jog.findChild<QLabel*>("Label_M3Speed")->text(), QString("1 %"));
    QCOMPARE(jog.windowTitle(), QString("JOG "));
  }

  void buttonsSetTheirAxesWhileHeld_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("slow");
    QTest::addColumn<Speeds>("bars");
    QTest::addColumn<Speeds>("held");
    // The uneven bars tell the axes apart: each held speed takes the bar of its own axis, with the
    // sign set by the button, and in these rows the slow button gives 50 whatever the bar.
    const Speeds defaults{500, 500, 500, 500}, uneven{1000, 200, 500, 300};
    QTest::newRow("NUM9 default") << "Btn_NUM9" << false << defaults << Speeds{500, 500, 0, 0};
    QTest::newRow("NUM9 slow") << "Btn_NUM9" << true << defaults << Speeds{50, 50, 0, 0};
    QTest::newRow("NUM1 uneven bars") << "Btn_NUM1" << false << uneven << Speeds{-1000, -200, 0, 0};
    QTest::newRow("NUM3 uneven bars") << "Btn_NUM3" << false << uneven << Speeds{1000, -200, 0, 0};
    QTest::newRow("KEY_A") << "Btn_KEY_A" << false << uneven << Speeds{0, 0, 0, -300};
    QTest::newRow("KEY_S slow") << "Btn_KEY_S" << true << uneven << Speeds{0, 0, -50, 0};
  }

  void buttonsSetTheirAxesWhileHeld() {
    QFETCH(QString, button);
    QFETCH(bool, slow);
    QFETCH(Speeds, bars);
    QFETCH(Speeds, held);
    TFJog jog;
    for (int axis = 0; axis < 4; ++axis) SetBar(jog, axis + 1, bars[axis]);
    Button(jog, "Btn_SlowSpeed")->setChecked(slow);
    QPushButton* b = Button(jog, qPrintable(button));
    // The button jogs only while pressed; its release below must bring every axis back to zero.
    QTest::mousePress(b, Qt::LeftButton);
    QCOMPARE(jog.Speeds(), held);
    QTest::mouseRelease(b, Qt::LeftButton);
    QCOMPARE(jog.Speeds(), (Speeds{0, 0, 0, 0}));
  }

  void keysJogAndAnyReleaseStops() {
    TFJog jog;
    jog.show();
    // Shift with an arrow jogs slow and checks the slow button as a side effect.
    QTest::keyPress(&jog, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(jog.Speeds(), (Speeds{-50, 0, 0, 0}));
    QVERIFY(Button(jog, "Btn_SlowSpeed")->isChecked());

    // M1 keeps its -50 while M3 starts at full bar speed, and the slow button is unchecked again;
    // the release of W still stops both axes.
    QTest::keyPress(&jog, Qt::Key_W);  // only M3 changes
    QCOMPARE(jog.Speeds(), (Speeds{-50, 0, 500, 0}));
    QVERIFY(!Button(jog, "Btn_SlowSpeed")->isChecked());
    QTest::keyRelease(&jog, Qt::Key_W);
    QCOMPARE(jog.Speeds(), (Speeds{0, 0, 0, 0}));

    QTest::keyPress(&jog, Qt::Key_9, Qt::KeypadModifier);
    QCOMPARE(jog.Speeds(), (Speeds{500, 500, 0, 0}));
    // A key that is not a jog key stops everything that was moving.
    QTest::keyPress(&jog, Qt::Key_9);  // the number row is no jog key
    QCOMPARE(jog.Speeds(), (Speeds{0, 0, 0, 0}));
    QTest::keyPress(&jog, Qt::Key_PageDown);
    QCOMPARE(jog.Speeds(), (Speeds{500, -500, 0, 0}));
    // Auto-repeat puts releases between the repeats of a held key.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
    // The last argument marks the event as auto-repeated; such a release is ignored and the jog
    // goes on.
    QApplication::sendEvent(&jog, &repeatRelease);
    QCOMPARE(jog.Speeds(), (Speeds{500, -500, 0, 0}));
  }

  void keysReachTheWindowWhateverHasFocus() {
    TFJog jog;
    jog.show();
    QScrollBar* bar = jog.findChild<QScrollBar*>("ScrollBar_M2");
    // The key goes to the scroll bar, yet the window takes it: Up jogs M2 and the bar keeps its
    // value.
    QTest::keyPress(bar, Qt::Key_Up);
    QCOMPARE(jog.Speeds(), (Speeds{0, 500, 0, 0}));
    QCOMPARE(bar->value(), 500);  // the scroll bar itself did not move
  }

  // Every way the release of a held key or button can go missing stops the
  // jog, and a held button no longer shows down.
  void jogStopsWhenItsReleaseCanBeMissed_data() {
    QTest::addColumn<QString>("button");  // empty: the Right key is held
    QTest::addColumn<QString>("how");
    for (const char* how : jogtest::kWindowLosses) {
      QTest::newRow(qPrintable(QString("key, ") + how)) << QString() << how;
      QTest::newRow(qPrintable(QString("button, ") + how)) << "Btn_NUM6" << how;
    }
    for (const char* how : jogtest::kButtonLosses) QTest::newRow(how) << "Btn_NUM6" << how;
  }

  void jogStopsWhenItsReleaseCanBeMissed() {
    QFETCH(QString, button);
    QFETCH(QString, how);
    TFJog jog;
    jog.show();
    // The window must be active, or losses such as another window being activated would change
    // nothing.
    jog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&jog));
    QPushButton* held = button.isEmpty() ? nullptr : Button(jog, qPrintable(button));
    if (held) jogtest::Hold(held);
    else QTest::keyPress(&jog, Qt::Key_Right);
    QCOMPARE(jog.Speeds(), (Speeds{500, 0, 0, 0}));

    // The returned object keeps any opened window, box or menu alive until this case ends, so the
    // loss lasts while the speeds are polled.
    const auto taken = jogtest::LoseRelease(how, jog, held);
    QTRY_COMPARE_WITH_TIMEOUT(jog.Speeds(), (Speeds{0, 0, 0, 0}), 1000);
    if (held) QVERIFY(!held->isDown());
    // Without this, a mouse button left down would carry into the next case and make its jog slow.
    jogtest::LetGoElsewhere();  // a mouse button still down would make the next jog slow
  }

  // The speeds are shared with the console's jog buttons: a jog the window
  // did not start is not the window's to stop.
  void losingTheWindowLeavesAnotherJogAlone() {
    TFJog jog;
    jog.show();
    jog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&jog));
    // The speed is set from outside the window, as the console's buttons would set it.
    jog.SetSpeed(2, 750);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(jog.Speeds(), (Speeds{0, 0, 750, 0}));
  }

  void nameDialogCutsToEightCharacters() {
    TFEditName dialog;
    auto* edit = dialog.findChild<QLineEdit*>("Edit_Name");
    // exec() runs its own event loop, so typing and clicking are queued on a zero timer to happen
    // inside it.
    QTimer::singleShot(0, [&] {
      edit->setText("wrzeciono X1");
      QTest::mouseClick(dialog.findChild<QPushButton*>("BtnClose"), Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(dialog.Confirmed());
    // The twelve typed characters are cut to the first eight.
    QCOMPARE(dialog.Name(), QString("wrzecion"));

    // Rejecting leaves Confirmed false but keeps the edit's cut text.
    QTimer::singleShot(0, [&] { dialog.reject(); });
    dialog.exec();
    QVERIFY(!dialog.Confirmed());
    QCOMPARE(edit->text(), QString("wrzecion"));  // kept for the next use
  }
};

QTEST_MAIN(JogTest)
#include "JogTest.moc"
