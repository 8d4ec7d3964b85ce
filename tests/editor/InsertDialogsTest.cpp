// The command-insertion dialogs of the Program view and the register picker,
// driven through their controls as the user would: every dialog with its
// choices and the lines it inserts, cancel, undo, the read-only program, the
// lists the dialogs offer and the picker's texts.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppPaths.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "InsertCommands.h"
#include "PositionPanel.h"
#include "SelectRegister.h"
#include "TestSupport.h"

using testsupport::Find;

namespace {

using Act = std::function<void(QDialog*)>;

// While it lives, answers the next modal dialog once it is up: `act` sets
// its controls, then `button` is clicked (none: `act` ends the dialog
// itself). Met() tells whether a dialog came up.
class WhenShown {
 public:
  // Polls for the dialog with a timer because a modal dialog runs its own event loop and the call
  // that opens it does not return until it closes. Timer events are still delivered inside that
  // nested loop, so the handler runs while the dialog is up.
  explicit WhenShown(Act act, const char* button = "Btn_OK") {
    // The lambda takes ownership of `act` and captures `this`. The timer is a member, so the
    // connection dies with the object and never outlives the captured pointer.
    QObject::connect(&poll_, &QTimer::timeout, [this, act = std::move(act), button] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Ticks before a modal dialog exists, or before it is visible, do nothing. The cast also
      // yields null when the modal widget is not a QDialog.
      if (!d || !d->isVisible()) return;
      // Stopping before `act` runs means each WhenShown answers at most one dialog. If `act` opens
      // a further modal dialog, as the picker does in the var-button test, this timer stays silent
      // and does not answer it.
      poll_.stop();
      // Set before `act` runs, so Met() is true even when `act` closes the dialog itself.
      met_ = true;
      act(d);
      // Passing a null `button` leaves closing to `act`, e.g. by pressing Esc or double-clicking a
      // list entry.
      if (button) Find<QPushButton>(d, button)->click();
    });
    // The timer starts at construction, so a WhenShown must exist before the call that opens the
    // dialog.
    poll_.start(5);
  }
  // Stays false when no modal dialog came up while this object lived, as with a read-only program.
  bool Met() const { return met_; }

 private:
  // Owned by value, so the timer stops and disconnects when the WhenShown leaves scope, even if no
  // dialog ever appeared.
  QTimer poll_;
  bool met_ = false;
};

// Works on any QAbstractButton, so one helper serves both radio buttons and check boxes.
// setChecked emits toggled on a change, so the dialog reacts as it would to a click.
void Check(QDialog* d, const char* name, bool on = true) { Find<QAbstractButton>(d, name)->setChecked(on); }
// setText replaces the whole contents of the box rather than typing into it.
void Type(QDialog* d, const char* name, const QString& text) { Find<QLineEdit>(d, name)->setText(text); }
// findText matches the exact, case-sensitive text by default. A missing entry aborts the whole run
// with its name, instead of falling through to setCurrentIndex(-1), which would clear the choice.
void Pick(QDialog* d, const char* name, const QString& text) {
  auto* combo = Find<QComboBox>(d, name);
  const int i = combo->findText(text);
  if (i < 0) qFatal("%s has no entry %s", name, qPrintable(text));
  combo->setCurrentIndex(i);
}
// Takes the first exact match. A missing entry aborts the run, as it does in Pick.
void Select(QDialog* d, const char* name, const QString& text) {
  auto* list = Find<QListWidget>(d, name);
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) qFatal("%s has no entry %s", name, qPrintable(text));
  list->setCurrentItem(found.first());
}
// An operand of the register dialogs: type, then what the type uses.
void Operand(QDialog* d, const QString& arg, const QString& type, const QString& value, const QString& extra = {}) {
  // Builds control names from the operand's prefix. For example, "Arg1" with "Liczba" picks in
  // "Cb_Arg1Type" and types into "Edit_Arg1_Val". The temporary QByteArray outlives each call that
  // receives it as const char*.
  const QByteArray a = arg.toLatin1();
  Pick(d, "Cb_" + a + "Type", type);
  // A number uses only the value box.
  if (type == "Liczba") {
    Type(d, "Edit_" + a + "_Val", value);
  } else if (type == "Rejestr Modbus" || type == "Pamięć użytkownika") {
    Type(d, "Edit_" + a + "_Val", value);
    Pick(d, "Cb_" + a + "_ModbusType", extra);
  } else {
    Select(d, "ListBox_" + a + "_Reg", value);
    if (!extra.isEmpty()) Pick(d, "Cb_" + a + "_RegXNo", extra);
  }
}

// The placeholder that each IF dialog writes between IF and ENDIF. It is compared verbatim, so its
// spelling must match the dialog's text character for character.
const char* kIfBody = "// Dodaj tutaj komendy, ktore maja być wykonane, gdy warunek spelniony";

// `name` tags the data row, `item` is the menu item's object name handed to MenuHelpClick,
// `choose` sets the controls before OK, and `lines` are the lines expected above the caret.
struct Case {
  const char* name;
  const char* item;
  Act choose;
  QStringList lines;
};

// Every dialog, its choices and the lines it inserts. The program is
// "A", "LOOP:", "B", "C" with the caret on "B": the lines land above B.
const QList<Case>& Cases() {
  // A function-local static built on first call, so the data function and the test index the same
  // list.
  static const QList<Case> cases = {
      {"enable default", "ENABLE", [](QDialog*) {}, {"SET M1 = OFF"}},
      {"enable M3 on", "ENABLE", [](QDialog* d) { Check(d, "Rb_M3"), Check(d, "Cb_Enable"); }, {"SET M3 = ON"}},
      {"brake M2", "BRAKE", [](QDialog* d) { Check(d, "Rb_M2"); }, {"BRAKE M2"}},
      {"stop M4", "STOP", [](QDialog* d) { Check(d, "Rb_M4"); }, {"STOP M4"}},
      {"delay as typed", "DELAY", [](QDialog* d) { Type(d, "Edit_strArg1", "2,5"); }, {"DELAY 2,5"}},
      {"output off", "SETOUT", [](QDialog* d) { Pick(d, "Cb_OutNR", "OUT7"), Check(d, "Rb_Off"); }, {"SET OUT7 = OFF"}},
      {"output on", "SETOUT", [](QDialog*) {}, {"SET OUT1 = ON"}},
      {"velocity absolute", "SETVEL", [](QDialog*) {}, {"VABS M1 1"}},
      {"velocity relative",
       "SETVEL",
       [](QDialog* d) { Check(d, "Rb_VREL"), Check(d, "Rb_M2"), Type(d, "Edit_strArg1", "100.5"); },
       {"VREL M2 100.5"}},
      {"position absolute", "SETPOS", [](QDialog* d) { Type(d, "Edit_strArg1", "NOWA"); }, {"PABS M1 NOWA"}},
      {"position relative", "SETPOS", [](QDialog* d) { Check(d, "Rb_PREL"), Check(d, "Rb_M4"); }, {"PREL M4 1"}},
      {"home left", "HOME", [](QDialog*) {}, {"HOME M1 -1"}},
      {"home right",
       "HOME",
       [](QDialog* d) { Check(d, "Rb_HomeDIRRight"), Type(d, "Edit_strArg1", "20"); },
       {"HOME M1 20"}},
      {"wait all", "WAITPOS", [](QDialog*) {}, {"WAITPOS"}},
      {"wait one", "WAITPOS", [](QDialog* d) { Check(d, "Cb_All", false), Check(d, "Rb_M3"); }, {"WAIT M3 = M_POS_OK"}},
      {"zero position", "ZEROPOS", [](QDialog* d) { Check(d, "Rb_M2"); }, {"SET PosM2 = 0"}},
      {"ramp velocity", "RAMP", [](QDialog* d) { Type(d, "Edit_strVAcc", "500"); }, {"SET AccM1 = 500"}},
      {"ramp position",
       "RAMP",
       [](QDialog* d) {
         // The comma operator runs each call left to right within one statement. The position ramp
         // writes three registers for the chosen drive.
         Check(d, "Rb_PosRamp"), Check(d, "Rb_M2");
         Type(d, "Edit_strXAcc", "10"), Type(d, "Edit_strXDec", "20"), Type(d, "Edit_strXVMax", "30");
       },
       {"SET AccM2 = 10", "SET DecM2 = 20", "SET VmaxM2 = 30"}},
      {"label", "LABEL", [](QDialog* d) { Find<QComboBox>(d, "Cb_LabelName")->setEditText("START"); }, {"START:"}},
      {"label as function",
       "LABEL",
       [](QDialog* d) { Pick(d, "Cb_LabelName", "INT_IN1"), Check(d, "Cb_Return"); },
       {"INT_IN1:", "// Dodaj tutaj komendy, ktore maja być wykonane w funkcji", "RETURN"}},
      {"jump", "JUMP", [](QDialog* d) { Select(d, "ListBoxLabels", "LOOP"); }, {"JUMP LOOP"}},
      {"if input",
       "IFIN",
       [](QDialog* d) { Pick(d, "Cb_InputNo", "IN12"), Check(d, "Rb_OFF"); },
       {"IF IN12 = OFF", kIfBody, "ENDIF"}},
      {"if register indexed",
       "IFVAR",
       [](QDialog* d) {
         // A device register with an index on the left and a number on the right gives "IF PosM2 >
         // 1000".
         Operand(d, "Arg1", "Rejestr urządzenia", "PosM", "2");
         Select(d, "ListBox_Condition", "> (większy)");
         Operand(d, "Arg2", "Liczba", "1000");
       },
       {"IF PosM2 > 1000", kIfBody, "ENDIF"}},
      {"if memory and plain register",
       "IFVAR",
       [](QDialog* d) {
         // "LinX" with an index of "5" still yields plain "LinX" in the expected line, so the
         // dialog drops the index for that register.
         Operand(d, "Arg1", "Rejestr Modbus", "12", "DINT");
         Select(d, "ListBox_Condition", "< (mniejszy)");
         Operand(d, "Arg2", "Rejestr urządzenia", "LinX", "5");
       },
       {"IF $D12 < LinX", kIfBody, "ENDIF"}},
      {"if defaults", "IFVAR", [](QDialog*) {}, {"IF OUT1 = 0", kIfBody, "ENDIF"}},
      {"set register",
       "SETREG",
       [](QDialog* d) {
         // A REAL Modbus register 7 becomes "$R7", and "TIMA" with index 3 becomes "TIMA3".
         Operand(d, "Arg1", "Rejestr Modbus", "7", "REAL");
         Operand(d, "Arg2", "Rejestr urządzenia", "TIMA", "3");
       },
       {"SET $R7 = TIMA3"}},
      {"set register by number",
       "SETREG",
       [](QDialog* d) { Operand(d, "Arg1", "Rejestr urządzenia", "AccM", "4"), Operand(d, "Arg2", "Liczba", "0x1F"); },
       {"SET AccM4 = 0x1F"}},
      {"move to position", "MOVEPTP", [](QDialog* d) { Select(d, "ListBoxPos", "P2"); }, {"MOVEPTP @P2"}},
      {"linear from table",
       "MOVELIN",
       [](QDialog* d) {
         // Table parameters with the relative option give the "_REL" form naming the chosen
         // position, followed by WAITPOS.
         Check(d, "CheckBox_ParamTable"), Check(d, "CheckBox_Relative"), Select(d, "ListBoxPos", "P1");
       },
       {"MOVELIN2_REL @P1", "WAITPOS"}},
      {"linear by values",
       "MOVELIN",
       [](QDialog* d) { Type(d, "Edit_M1", "10"), Type(d, "Edit_M2", "-2,5"); },
       {"LinAxis = 0x03   // Wykonanie ruchu liniowego dla wybranych napędów", "PTPM1 = 10", "PTPM2 = -2,5",
        "MOVELIN2 0", "WAITPOS"}},
      {"linear no axis",
       "MOVELIN",
       [](QDialog* d) { Check(d, "CB_UseM1", false), Check(d, "CB_UseM2", false); },
       {"LinAxis = 0x00   // Wykonanie ruchu liniowego dla wybranych napędów", "MOVELIN2 0", "WAITPOS"}},
      {"linear all axes relative",
       "MOVELIN",
       [](QDialog* d) {
         // M1 and M2 are on by default: the by-values case gives mask 0x03 without touching them.
         // Adding M3 and M4 gives 0x0F, and drives left without a value are written as 0.
         for (const char* use : {"CB_UseM3", "CB_UseM4"}) Check(d, use);
         Type(d, "Edit_M4", "$R3"), Check(d, "CheckBox_Relative");
       },
       {"LinAxis = 0x0F   // Wykonanie ruchu liniowego dla wybranych napędów", "PTPM1 = 0", "PTPM2 = 0", "PTPM3 = 0",
        "PTPM4 = $R3", "MOVELIN2_REL 0", "WAITPOS"}},
      {"circle by values",
       "DOCIRC",
       [](QDialog* d) { Type(d, "Edit_R", "50"); },
       {"SET CircX = 0", "SET CircY = 0", "SET CircR = 50", "SET CircA = 360", "DOCIRC 0", "WAITPOS"}},
      {"to circle from table",
       "DOCIRC",
       [](QDialog* d) { Check(d, "RadioButton_MoveToCirc"), Check(d, "CheckBox_ParamTable"); },
       {"MOVETOCIRC @POS0", "WAITPOS"}},
      {"arc by values",
       "DOARC",
       [](QDialog* d) {
         // Each value box maps to one Circ register line, inserted in the order X, Y, R, A.
         Type(d, "Edit_X", "1"), Type(d, "Edit_Y", "2"), Type(d, "Edit_R", "3"), Type(d, "Edit_A", "90");
       },
       {"SET CircX = 1", "SET CircY = 2", "SET CircR = 3", "SET CircA = 90", "DOARC 0", "WAITPOS"}},
      {"arc from table",
       "DOARC",
       [](QDialog* d) { Check(d, "CheckBox_ParamTable"), Select(d, "ListBoxPos", "P2"); },
       {"DOARC @P2", "WAITPOS"}},
      {"modbus read input",
       "MODBUSR_IO",
       [](QDialog* d) { Type(d, "Edit_strSlaveAddr", "5"), Type(d, "Edit_strRegAddr", "100"); },
       {"SET NOWA = MODBUSR_IN(5, 100)"}},
      {"modbus read word", "MODBUSR_Reg", [](QDialog*) {}, {"SET NOWA = MODBUSR_W(1, 1)"}},
      {"modbus read dint",
       "MODBUSR_Reg",
       [](QDialog* d) { Pick(d, "CB_RegType", "DINT"), Type(d, "Edit_X", "$D4"); },
       {"SET $D4 = MODBUSR_DI(1, 1)"}},
      {"modbus read registers",
       "MODBUSR_NReg",
       [](QDialog* d) {
         // Slave address, register address and count fill the first three arguments; the last
         // argument is 0 in the expected line.
         Type(d, "Edit_strSlaveAddr", "2"), Type(d, "Edit_strRegAddr", "10"), Type(d, "Edit_strRegsNo", "4");
       },
       {"MODBUSR_NREG(2, 10, 4, 0)"}},
      {"modbus write output", "MODBUSW_IO", [](QDialog*) {}, {"MODBUSW_OUT(1, 1, 1)"}},
      {"modbus write output off", "MODBUSW_IO", [](QDialog* d) { Check(d, "Rb_Bit0"); }, {"MODBUSW_OUT(1, 1, 0)"}},
      {"modbus write real",
       "MODBUSW_Reg",
       [](QDialog* d) { Pick(d, "CB_RegType", "REAL"); },
       {"MODBUSW_REAL(1, 1, NOWA)"}},
      {"modbus write dword",
       "MODBUSW_Reg",
       [](QDialog* d) { Pick(d, "CB_RegType", "DWORD"); },
       {"MODBUSW_DW(1, 1, NOWA)"}},
  };
  // Returns a reference to the static, so Case objects are never copied per row.
  return cases;
}

// Members are built in declaration order and destroyed in reverse, so the position panel exists
// before the editor attaches to it and outlives it.
struct Rig {
  TFPosPanel positions;
  TFDavOruz editor;

  Rig() {
    // Only a position panel is attached; the other two slots are given nullptr.
    editor.Attach(nullptr, &positions, nullptr);
    // Three named positions for the list cases. "POS0" is the first entry, and it is what the
    // circle-from-table case inserts when nothing is selected.
    positions.SetTable(kvl::PositionTable(
        {{"POS0", {"0", "0", "x", "x"}}, {"P1", {"1", "2", "x", "x"}}, {"P2", {"3", "4", "x", "x"}}}));
  }
  EditView* Program() { return editor.ProgramView(); }
  // The caret line is zero-based. For example, 2 in "A\nLOOP:\nB\nC" puts it on "B".
  void SetProgram(const QString& text, int caret) {
    Program()->setText(text);
    Program()->SetCaretLine(caret);
  }
  // Runs the item's dialog as a user of the context menu would; false when
  // no dialog came up.
  bool Insert(const QString& item, const Act& choose, const char* button = "Btn_OK") {
    // Made before MenuHelpClick because that call blocks while the dialog is modal. Its destructor
    // runs only after the dialog has closed.
    WhenShown answer(choose, button);
    editor.MenuHelpClick(item);
    // False when MenuHelpClick opened no dialog, e.g. while the program is read-only.
    return answer.Met();
  }
};

// A trailing newline would produce an empty last element, so expected lists assume text without
// one.
QStringList Lines(const QString& text) { return text.split('\n'); }

}  // namespace

class InsertDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // A static lives for the whole run, so the override path stays valid for every test function.
  void initTestCase() {
    static QTemporaryDir dir;
    apppaths::SetConfigDirOverride(dir.path());
  }

  void insertsTheLinesOfEachDialog_data() {
    QTest::addColumn<int>("row");
    // Each row stores only an index into Cases(), tagged with the case name.
    for (int i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].name) << i;
  }

  // Each dialog with its choices inserts its lines, in order, above the
  // caret line.
  void insertsTheLinesOfEachDialog() {
    QFETCH(int, row);
    const Case& c = Cases()[row];
    Rig rig;
    // Caret on "B", the third line, so inserted lines land between "LOOP:" and "B".
    rig.SetProgram("A\nLOOP:\nB\nC", 2);
    QVERIFY(rig.Insert(c.item, c.choose));
    // The expected text is the untouched lines around the inserted ones, in order.
    QCOMPARE(Lines(rig.Program()->text()), (QStringList{"A", "LOOP:"} + c.lines + QStringList{"B", "C"}));
  }

  // Every item of the context menu opens its own dialog, and a dialog
  // cancelled with "Anuluj" or Esc leaves the program as it was.
  void cancelLeavesTheProgram() {
    Rig rig;
    rig.SetProgram("A\nB", 1);
    QMenu menu;
    // The editable flag is true and the click callback does nothing: this menu only supplies the
    // item names.
    rig.editor.InsertItems().AddTo(menu, true, [](const QString&) {});
    QStringList items;
    // findChildren searches recursively, so actions inside the submenus are included. Handles()
    // keeps only command items: 13 motion, 5 Modbus and 7 top-level, which makes 25.
    for (QAction* a : menu.findChildren<QAction*>())
      if (InsertCommands::Handles(a->objectName())) items << a->objectName();
    QCOMPARE(items.size(), 25);
    for (const QString& item : items) {
      QString shown;
      // First pass: the Cancel button, with the dialog's object name recorded. Second pass: Esc
      // with a null button, so `act` ends the dialog itself.
      QVERIFY2(rig.Insert(
                   item, [&shown](QDialog* d) { shown = d->objectName(); }, "Btn_Cancel"),
               qPrintable(item));
      QVERIFY2(shown.startsWith("TTHelp_"), qPrintable(item));
      QVERIFY(rig.Insert(
          item, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, nullptr));
    }
    // Fifty cancelled dialogs later, the text is unchanged.
    QCOMPARE(rig.Program()->text(), QString("A\nB"));
  }

  // The menu groups the motion and Modbus commands in their submenus and
  // keeps the others at the top; a read-only program disables them.
  void menuGroupsTheCommands() {
    Rig rig;
    // A fresh menu for each pass, so the disabled state of one pass cannot carry into the other.
    for (const bool editable : {true, false}) {
      QMenu menu;
      rig.editor.InsertItems().AddTo(menu, editable, [](const QString&) {});
      auto* motion = Find<QMenu>(&menu, "Menu_Motion");
      auto* modbus = Find<QMenu>(&menu, "Menu_ModbusMaster");
      QCOMPARE(motion->title(), QString("Funkcje ruchu"));
      QCOMPARE(modbus->title(), QString("Funkcje Modbus Master"));
      QStringList inMotion, inModbus, top;
      for (QAction* a : motion->actions()) inMotion << a->objectName();
      for (QAction* a : modbus->actions()) inModbus << a->objectName();
      // Top-level entries only. Actions that carry a submenu are skipped, because their contents
      // are checked separately.
      for (QAction* a : menu.actions())
        if (!a->menu()) top << a->objectName();
      QCOMPARE(inMotion, (QStringList{"ENABLE", "RAMP", "SETVEL", "SETPOS", "MOVEPTP", "MOVELIN", "DOCIRC", "DOARC",
                                      "HOME", "BRAKE", "STOP", "WAITPOS", "ZEROPOS"}));
      QCOMPARE(inModbus, (QStringList{"MODBUSR_IO", "MODBUSR_Reg", "MODBUSR_NReg", "MODBUSW_IO", "MODBUSW_Reg"}));
      QCOMPARE(top, (QStringList{"DELAY", "SETOUT", "SETREG", "IFIN", "IFVAR", "LABEL", "JUMP"}));
      QCOMPARE(Find<QAction>(&menu, "IFVAR")->text(), QString("Sprawdź rejestr (IF A>B)"));
      // Each command item's enabled state equals the flag passed to AddTo.
      for (QAction* a : menu.findChildren<QAction*>())
        if (InsertCommands::Handles(a->objectName())) QCOMPARE(a->isEnabled(), editable);
    }
  }

  // The editor starts without the dialogs; each is made when first used
  // and then kept.
  void dialogsAreMadeWhenFirstUsed() {
    Rig rig;
    rig.SetProgram("END", 0);
    // No dialog exists before the first insertion.
    QVERIFY(rig.editor.findChildren<InsertDialog*>().isEmpty());
    QVERIFY(rig.Insert("STOP", [](QDialog*) {}, "Btn_Cancel"));
    QVERIFY(rig.Insert("STOP", [](QDialog*) {}, "Btn_Cancel"));
    const QList<InsertDialog*> made = rig.editor.findChildren<InsertDialog*>();
    // Two STOP insertions left one dialog, so the second reused the first.
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first()->objectName(), QString("TTHelp_STOP"));
  }

  // The Program view's context menu carries the commands after its own
  // line items.
  void contextMenuOffersTheCommands() {
    Rig rig;
    QStringList top;
    bool motion = false;
    QTimer poll;
    // Polls for the popup for the same reason as WhenShown: the context menu's own loop blocks the
    // emit below until the menu closes.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      poll.stop();
      // A submenu entry is recorded under its submenu's object name, so its position can be
      // compared with plain items.
      for (QAction* a : menu->actions()) top << (a->menu() ? a->menu()->objectName() : a->objectName());
      motion = menu->findChild<QMenu*>("Menu_Motion") != nullptr;
      menu->close();
    });
    poll.start(5);
    // Emitting the signal runs the view's menu handler without a real right-click.
    emit rig.Program()->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(motion);
    QVERIFY2(top.indexOf("Bookmark_Set") < top.indexOf("Menu_Motion"), qPrintable(top.join(' ')));
    QVERIFY(top.contains("IFVAR") && top.contains("Menu_ModbusMaster"));
  }

  // An insertion of several lines is one undo step, and it counts as an
  // unsaved change.
  void insertionIsOneUndoStepAndUnsaved() {
    Rig rig;
    // New() gives an unmodified program, which makes the later Modified() check meaningful.
    rig.editor.New();
    QVERIFY(!rig.editor.Modified());
    const QString before = rig.Program()->text();
    rig.Program()->SetCaretLine(1);
    QVERIFY(rig.Insert("IFIN", [](QDialog*) {}));
    // IFIN inserts three lines: IF, the placeholder and ENDIF.
    QCOMPARE(rig.Program()->lines(), Lines(before).size() + 3);
    QVERIFY(rig.editor.Modified());
    // A single undo restores the original text, which shows the three lines were one step.
    rig.Program()->undo();
    QCOMPARE(rig.Program()->text(), before);
  }

  // While a program runs the Program view is read-only: no dialog opens,
  // nothing is inserted and the status line says why. A program started
  // while a dialog was open refuses its lines too.
  void readOnlyProgramRefusesInsertion() {
    Rig rig;
    rig.SetProgram("A\nB", 1);
    rig.editor.SetReadOnly(true);
    // No dialog comes up, so Insert returns false.
    QVERIFY(!rig.Insert("STOP", [](QDialog*) {}));
    QCOMPARE(rig.Program()->text(), QString("A\nB"));
    const QString status = Find<QLineEdit>(&rig.editor, "Edit_StatusBarText")->text();
    QVERIFY2(status.contains("Zatrzymaj program"), qPrintable(status));

    rig.editor.SetReadOnly(false);
    // The program turns read-only while the dialog is open. OK is then clicked, and the lines must
    // still be refused.
    QVERIFY(rig.Insert("STOP", [&rig](QDialog*) { rig.editor.SetReadOnly(true); }));
    QCOMPARE(rig.Program()->text(), QString("A\nB"));
  }

  // A dialog shows its last choices again; the lists that depend on the
  // program are filled afresh.
  void dialogsKeepTheirChoices() {
    Rig rig;
    rig.SetProgram("B", 0);
    // The second SETVEL changes nothing, yet repeats "VREL M3 7", so the dialog kept its radio
    // buttons and text.
    QVERIFY(
        rig.Insert("SETVEL", [](QDialog* d) { Check(d, "Rb_VREL"), Check(d, "Rb_M3"), Type(d, "Edit_strArg1", "7"); }));
    QVERIFY(rig.Insert("SETVEL", [](QDialog*) {}));
    QCOMPARE(Lines(rig.Program()->text()), (QStringList{"VREL M3 7", "VREL M3 7", "B"}));

    // Replaces the table, so the MOVEPTP list must show only the new names.
    rig.positions.SetTable(kvl::PositionTable({{"HOME1", {"0", "0", "x", "x"}}, {"HOME2", {"0", "0", "x", "x"}}}));
    QStringList offered;
    QVERIFY(rig.Insert("MOVEPTP", [&offered](QDialog* d) {
      for (int i = 0; i < Find<QListWidget>(d, "ListBoxPos")->count(); ++i)
        offered << Find<QListWidget>(d, "ListBoxPos")->item(i)->text();
    }));
    QCOMPARE(offered, (QStringList{"HOME1", "HOME2"}));
    // With no selection made, MOVEPTP inserts the first entry, "HOME1".
    QCOMPARE(Lines(rig.Program()->text()), (QStringList{"VREL M3 7", "VREL M3 7", "MOVEPTP @HOME1", "B"}));

    // The condition starts from "=" each time; the operands keep their type.
    QVERIFY(rig.Insert(
        "IFVAR",
        [](QDialog* d) {
          // These choices are made and then cancelled, so the next open shows what the dialog
          // keeps on its own.
          Select(d, "ListBox_Condition", "> (większy)");
          Pick(d, "Cb_Arg2Type", "Rejestr Modbus");
        },
        "Btn_Cancel"));
    QVERIFY(rig.Insert(
        "IFVAR",
        [](QDialog* d) {
          // The condition is back at "=" while the operand type is kept, even after a cancel.
          QCOMPARE(Find<QListWidget>(d, "ListBox_Condition")->currentItem()->text(), QString("= (równy)"));
          QCOMPARE(Find<QComboBox>(d, "Cb_Arg2Type")->currentText(), QString("Rejestr Modbus"));
        },
        "Btn_Cancel"));
  }

  // A double click on a label or position inserts at once.
  void doubleClickInserts() {
    Rig rig;
    rig.SetProgram("START:\nEND", 1);
    // Builds an `act` that selects the entry and emits the double-click signal. The dialog closes
    // itself, so the caller passes a null button.
    auto doubleClick = [](const char* listName, const QString& entry) {
      return [=](QDialog* d) {
        auto* list = Find<QListWidget>(d, listName);
        QListWidgetItem* item = list->findItems(entry, Qt::MatchExactly).value(0);
        QVERIFY(item);
        list->setCurrentItem(item);
        emit list->itemDoubleClicked(item);
      };
    };
    QVERIFY(rig.Insert("JUMP", doubleClick("ListBoxLabels", "START"), nullptr));
    QVERIFY(rig.Insert("MOVEPTP", doubleClick("ListBoxPos", "P1"), nullptr));
    // Both inserted lines land above "END", in insertion order.
    QCOMPARE(Lines(rig.Program()->text()), (QStringList{"START:", "JUMP START", "MOVEPTP @P1", "END"}));
  }

  // With no label to jump to, "Wstaw" says so and the dialog stays open.
  void jumpWithoutLabelsIsRefused() {
    testsupport::BoxRecorder boxes;
    Rig rig;
    rig.SetProgram("END", 0);
    bool stayed = false;
    QVERIFY(rig.Insert(
        "JUMP",
        [&stayed](QDialog* d) {
          // Clicking OK with no labels must leave the dialog open; the check reads its visibility
          // right after the click. Cancel then closes it.
          Find<QPushButton>(d, "Btn_OK")->click();
          stayed = d->isVisible();
        },
        "Btn_Cancel"));
    QVERIFY(stayed);
    // Exactly one message came up, and its text mentions labels.
    QCOMPARE(boxes.Count(), 1);
    QVERIFY2(boxes.Boxes()[0].text.contains("etykiet"), qPrintable(boxes.Boxes()[0].text));
    QCOMPARE(rig.Program()->text(), QString("END"));
  }

  // The register lists offer the 49 registers of a new program, and the
  // variables of the last compilation after them.
  void registerListsFollowTheCompilation() {
    Rig rig;
    // Opens SETREG, reads the right operand's register list and cancels. The result of Insert is
    // ignored here.
    auto offered = [&rig] {
      QStringList names;
      rig.Insert(
          "SETREG",
          [&names](QDialog* d) {
            auto* list = Find<QListWidget>(d, "ListBox_Arg2_Reg");
            for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
          },
          "Btn_Cancel");
      return names;
    };
    rig.SetProgram("END", 0);
    QStringList names = offered();
    // With nothing compiled, only the 49 fixed registers are offered, from "OUT" to
    // "MEM_RETENT_CTRL".
    QCOMPARE(names.size(), 49);
    QCOMPARE(names.first(), QString("OUT"));
    QCOMPARE(names.last(), QString("MEM_RETENT_CTRL"));

    // A successful compile adds its variable, so "LICZNIK" comes 50th and last.
    rig.SetProgram("SET LICZNIK = 1\nEND", 0);
    QVERIFY(rig.editor.Compile());
    names = offered();
    QCOMPARE(names.size(), 50);
    QCOMPARE(names.last(), QString("LICZNIK"));

    // A variable stands alone: no index is offered for it.
    rig.Program()->SetCaretLine(0);
    QVERIFY(rig.Insert("SETREG", [](QDialog* d) {
      Operand(d, "Arg1", "Rejestr urządzenia", "LICZNIK");
      // A variable hides the index combo. "OUTPUTS" shows it but disabled, so it still has no
      // index.
      QVERIFY(!Find<QComboBox>(d, "Cb_Arg1_RegXNo")->isVisible());
      Operand(d, "Arg2", "Rejestr urządzenia", "OUTPUTS");
      QVERIFY(Find<QComboBox>(d, "Cb_Arg2_RegXNo")->isVisible());
      QVERIFY(!Find<QComboBox>(d, "Cb_Arg2_RegXNo")->isEnabled());
    }));
    // Trimmed because a line's text may include its line end.
    QCOMPARE(rig.Program()->text(0).trimmed(), QString("SET LICZNIK = OUTPUTS"));
  }

  // The operand type shows only the controls it uses, with its caption.
  void operandTypesShowTheirControls() {
    Rig rig;
    rig.SetProgram("END", 0);
    QVERIFY(rig.Insert(
        "IFVAR",
        [](QDialog* d) {
          // isVisible is true only while the dialog itself is shown, which it is inside `act`.
          auto shown = [d](const char* name) { return Find<QWidget>(d, name)->isVisible(); };
          Pick(d, "Cb_Arg1Type", "Liczba");
          QVERIFY(shown("Edit_Arg1_Val") && !shown("Cb_Arg1_ModbusType") && !shown("ListBox_Arg1_Reg"));
          Pick(d, "Cb_Arg1Type", "Rejestr Modbus");
          QVERIFY(shown("Edit_Arg1_Val") && shown("Cb_Arg1_ModbusType") && !shown("ListBox_Arg1_Reg"));
          Pick(d, "Cb_Arg1Type", "Rejestr urządzenia");
          QVERIFY(!shown("Edit_Arg1_Val") && shown("ListBox_Arg1_Reg") && shown("Cb_Arg1_RegXNo"));
          // The setting register's left side cannot be a number.
          QCOMPARE(Find<QComboBox>(d, "Cb_Arg2Type")->currentText(), QString("Liczba"));
        },
        "Btn_Cancel"));
    // SETREG's left operand offers no "Liczba", so findText returns -1.
    QVERIFY(rig.Insert(
        "SETREG", [](QDialog* d) { QCOMPARE(Find<QComboBox>(d, "Cb_Arg1Type")->findText("Liczba"), -1); },
        "Btn_Cancel"));
  }

  // "Parametry z tablicy" shows the position list instead of the values;
  // "Wszystkie napędy" and the ramp kind switch the controls they govern.
  void switchesGovernTheirControls() {
    Rig rig;
    rig.SetProgram("END", 0);
    QVERIFY(rig.Insert(
        "MOVELIN",
        [](QDialog* d) {
          // Toggling the table option swaps between the position list and the manual value group.
          Check(d, "CheckBox_ParamTable", true);
          QVERIFY(Find<QWidget>(d, "ListBoxPos")->isVisible());
          QVERIFY(!Find<QWidget>(d, "GroupBox_Manual")->isVisible());
          Check(d, "CheckBox_ParamTable", false);
          QVERIFY(!Find<QWidget>(d, "ListBoxPos")->isVisible());
          QVERIFY(Find<QWidget>(d, "GroupBox_Manual")->isVisible());
        },
        "Btn_Cancel"));
    QVERIFY(rig.Insert(
        "WAITPOS",
        [](QDialog* d) {
          // "Cb_All" starts checked, so the drive choice is disabled until it is cleared.
          QVERIFY(!Find<QWidget>(d, "Rb_M2")->isEnabled());
          Check(d, "Cb_All", false);
          QVERIFY(Find<QWidget>(d, "Rb_M2")->isEnabled());
        },
        "Btn_Cancel"));
    QVERIFY(rig.Insert(
        "RAMP",
        [](QDialog* d) {
          // A speed ramp enables its acceleration box; the position ramp enables the acceleration,
          // deceleration and maximum boxes instead.
          QVERIFY(Find<QWidget>(d, "Edit_strVAcc")->isEnabled() && !Find<QWidget>(d, "Edit_strXDec")->isEnabled());
          Check(d, "Rb_PosRamp");
          QVERIFY(!Find<QWidget>(d, "Edit_strVAcc")->isEnabled() && Find<QWidget>(d, "Edit_strXDec")->isEnabled());
        },
        "Btn_Cancel"));
  }

  // A "var" button puts the register picker's text into its value box.
  void varButtonTakesThePickersText() {
    Rig rig;
    rig.SetProgram("END", 0);
    QVERIFY(rig.Insert("MODBUSW_Reg", [](QDialog* d) {
      {
        // The outer WhenShown has already stopped, so only this one answers the picker. The block
        // destroys it before the cancel watcher is made.
        WhenShown pick([](QDialog* picker) {
          QCOMPARE(picker->objectName(), QString("TTHelp_SelectRegister"));
          Operand(picker, "Arg1", "Pamięć użytkownika", "12", "DINT");
        });
        // The click opens the picker modally and returns after it closes, so Met() can be checked
        // at once.
        Find<QPushButton>(d, "Btn_Var_Edit_X")->click();
        QVERIFY(pick.Met());
      }
      // User memory 12 as DINT gives "$D12".
      QCOMPARE(Find<QLineEdit>(d, "Edit_X")->text(), QString("$D12"));
      // A cancelled picker leaves the box alone.
      WhenShown cancel([](QDialog*) {}, "Btn_Cancel");
      Find<QPushButton>(d, "Btn_Var_Edit_X")->click();
      // After the cancel the box still holds "$D12", which the inserted line below confirms.
      QVERIFY(cancel.Met());
    }));
    // The default register type gives "MODBUSW_W", with the chosen value as its last argument.
    QCOMPARE(rig.Program()->text(0).trimmed(), QString("MODBUSW_W(1, 1, $D12)"));
  }

  // Each row gives the operand type, value and index or width, then the text Result() must return.
  void pickerReturnsItsTexts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("result");
    QTest::newRow("indexed register") << "Rejestr/zmienna"
                                      << "TIMA"
                                      << "3"
                                      << "TIMA3";
    QTest::newRow("plain register") << "Rejestr/zmienna"
                                    << "LinX"
                                    << ""
                                    << "LinX";
    QTest::newRow("variable") << "Rejestr/zmienna"
                              << "LICZNIK"
                              << ""
                              << "LICZNIK";
    QTest::newRow("user memory dint") << "Pamięć użytkownika"
                                      << "12"
                                      << "DINT"
                                      << "$D12";
    QTest::newRow("user memory int") << "Pamięć użytkownika"
                                     << "0"
                                     << "INT"
                                     << "$I0";
    // The value is not validated: "999x" as REAL is returned unchanged as "$R999x".
    QTest::newRow("number not checked") << "Pamięć użytkownika"
                                        << "999x"
                                        << "REAL"
                                        << "$R999x";
  }

  void pickerReturnsItsTexts() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, extra);
    QFETCH(QString, result);
    // A standalone picker. SetVariables adds "LICZNIK" after the fixed registers.
    TTHelp_SelectRegister picker;
    picker.SetVariables({"LICZNIK"});
    QCOMPARE(picker.windowTitle(), QString("Wybierz rejestr / zmienną"));
    // Result() is empty before any accepted choice.
    QCOMPARE(picker.Result(), QString());
    // An indexed register chosen first: its index must not stick to a
    // register or variable that has none.
    WhenShown choose([&](QDialog* d) {
      // "PosM" enables the index combo first. The row's choice must then clear or hide it where
      // the new register takes no index.
      Operand(d, "Arg1", "Rejestr/zmienna", "PosM", "4");
      QVERIFY(Find<QComboBox>(d, "Cb_Arg1_RegXNo")->isEnabled());
      Operand(d, "Arg1", type, value, extra);
      if (value == "LICZNIK") QVERIFY(!Find<QComboBox>(d, "Cb_Arg1_RegXNo")->isVisible());
      if (value == "LinX") QVERIFY(!Find<QComboBox>(d, "Cb_Arg1_RegXNo")->isEnabled());
    });
    // exec blocks until the watcher clicks OK.
    QCOMPARE(picker.exec(), int(QDialog::Accepted));
    QCOMPARE(picker.Result(), result);
    // Cancelled: the caller reads nothing, and the last text is kept.
    WhenShown cancel([](QDialog* d) { Operand(d, "Arg1", "Rejestr/zmienna", "OUT", "2"); }, "Btn_Cancel");
    // A cancelled exec keeps the previously accepted text, not the "OUT2" just chosen.
    QCOMPARE(picker.exec(), int(QDialog::Rejected));
    QCOMPARE(picker.Result(), result);
  }
};

QTEST_MAIN(InsertDialogsTest)
#include "InsertDialogsTest.moc"
