// What each insertion dialog shows: its caption, its caption in the context
// menu and its controls. The lines they give are built in InsertLines.cpp.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include "InsertDialog.h"
#include "Lexicon.h"

namespace {

using insert::OperandKind;

// Translates in the InsertDialog context, the same context QT_TRANSLATE_NOOP marks the captions of
// kDescriptions with, so those stored texts are found in the translation at run time.
QString Tr(const char* text) { return InsertDialog::tr(text); }

// Counts from 1: Numbered("OUT", 8) gives OUT1 to OUT8, and a count below 1 gives an empty list.
QStringList Numbered(const QString& prefix, int count) {
  QStringList out;
  for (int i = 1; i <= count; ++i) out << prefix + QString::number(i);
  return out;
}

// An interrupt handler is a label named INT_ and its source: a bare source
// name would make a plain label that no interrupt ever enters.
QStringList InterruptHandlers() {
  // One entry per source in kvl::kInterruptSources, in that order; the combo they fill is
  // editable, so a plain label can still be typed.
  QStringList out;
  for (std::string_view name : kvl::kInterruptSources)
    out << "INT_" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  return out;
}

// The register types offered by the Modbus register dialogs; the builders map the chosen text to a
// function through a table of the same five names in InsertLines.cpp, and a text that table lacks
// makes them give no lines.
const QStringList kModbusTypes = {"WORD", "INT", "DWORD", "DINT", "REAL"};

// BRAKE, STOP and ZEROPOS need only the axis, which Choices::Axis reads from Rb_M1 to Rb_M4.
void Axis(InsertDialog& d) { d.AddAxis(); }

// Cb_Enable starts unchecked, so the default line is "SET M1 = OFF".
void Enable(InsertDialog& d) {
  d.AddAxis();
  d.AddCheck("Cb_Enable", "ON");
}

// The var button lets a register name stand in the box instead of a number of seconds; the text
// goes into the line unchanged, so "1" gives "DELAY 1".
void Delay(InsertDialog& d) { d.AddEdit("Edit_strArg1", InsertDialog::tr("Czas [s] lub rejestr"), "1", true); }

// The chosen entry's text is the output's name in the line: OUT3 with Rb_On gives "SET OUT3 = ON".
void SetOut(InsertDialog& d) {
  d.AddCombo("Cb_OutNR", InsertDialog::tr("Wyjście"), Numbered("OUT", 8));
  d.AddRadios({{"Rb_On", "ON"}, {"Rb_Off", "OFF"}}, 0);
}

// Only Rb_VREL is read by the builder; with it unchecked the line uses VABS, e.g. "VABS M1 1" by
// default.
void SetVel(InsertDialog& d) {
  d.AddAxis();
  d.AddRadios({{"Rb_VABS", InsertDialog::tr("Absolutna (VABS)")}, {"Rb_VREL", InsertDialog::tr("Relatywna (VREL)")}},
              0);
  d.AddEdit("Edit_strArg1", InsertDialog::tr("Prędkość [j/s]"), "1", true);
}

void SetPos(InsertDialog& d) {
  d.AddAxis();
  d.AddRadios({{"Rb_PABS", InsertDialog::tr("Absolutna (PABS)")}, {"Rb_PREL", InsertDialog::tr("Relatywna (PREL)")}},
              0);
  d.AddEdit("Edit_strArg1", InsertDialog::tr("Pozycja [j]"), "1", true);
}

// Rb_HomeDIR checked puts a minus before the speed: axis M2, left, speed 5 gives "HOME M2 -5".
void Home(InsertDialog& d) {
  d.AddAxis();
  d.AddRadios(
      {{"Rb_HomeDIR", InsertDialog::tr("Lewo (do KL)")}, {"Rb_HomeDIRRight", InsertDialog::tr("Prawo (do KR)")}}, 0,
      InsertDialog::tr("Kierunek"));
  d.AddEdit("Edit_strArg1", InsertDialog::tr("Prędkość bazowania [j/s]"), "1", true);
}

void WaitPos(InsertDialog& d) {
  // Checked from the start, so the axis radios begin disabled and the default line is the bare
  // WAITPOS.
  QCheckBox* all = d.AddCheck("Cb_All", InsertDialog::tr("Wszystkie napędy"), true);
  QGroupBox* axis = d.AddAxis();
  // The axis group's children are taken once, here, after AddAxis has created its radio buttons.
  d.DisableWhile(all, axis->findChildren<QWidget*>());
}

void Ramp(InsertDialog& d) {
  d.AddAxis();
  const auto kind = d.AddRadios(
      {{"Rb_VelRamp", InsertDialog::tr("Dla prędkości")}, {"Rb_PosRamp", InsertDialog::tr("Dla pozycji")}}, 0);
  QLineEdit* vAcc = d.AddEdit("Edit_strVAcc", InsertDialog::tr("Przyspieszenie (prędkość) [j/s²]"), "1", true);
  QLineEdit* xAcc = d.AddEdit("Edit_strXAcc", InsertDialog::tr("Przyspieszenie [j/s²]"), "1", true);
  QLineEdit* xDec = d.AddEdit("Edit_strXDec", InsertDialog::tr("Hamowanie [j/s²]"), "1", true);
  QLineEdit* xVMax = d.AddEdit("Edit_strXVMax", InsertDialog::tr("Prędkość maksymalna [j/s]"), "1", true);
  // Each box is paired with the child named Btn_Var_ plus the box's object name, so its var button
  // is switched along with it.
  auto withVar = [&d](QLineEdit* e) { return QList<QWidget*>{e, d.findChild<QWidget*>("Btn_Var_" + e->objectName())}; };
  // A velocity ramp uses only the acceleration box, a position ramp the other three, the same
  // split the builder makes on Rb_PosRamp.
  d.EnableWhile(kind[0], withVar(vAcc));
  d.EnableWhile(kind[1], withVar(xAcc) + withVar(xDec) + withVar(xVMax));
}

void Label(InsertDialog& d) {
  // Editable, so any label name can be typed; the list only offers the interrupt handler names.
  d.AddCombo("Cb_LabelName", InsertDialog::tr("Nazwa etykiety lub źródło przerwania"), InterruptHandlers(), true);
  d.AddCheck("Cb_Return", InsertDialog::tr("Dodaj jako funkcję (etykieta zakończona komendą RETURN)"));
}

// The labels are read from the Program document each time the dialog is shown; with none selected
// the builder gives no lines.
void Jump(InsertDialog& d) { d.AddLabelList(); }

void IfIn(InsertDialog& d) {
  d.AddCombo("Cb_InputNo", InsertDialog::tr("Wejście"), Numbered("IN", 20));
  d.AddRadios({{"Rb_ON", "ON"}, {"Rb_OFF", "OFF"}}, 0);
}

const OperandSelector::Kinds& AllKinds() {
  // Built on the first call and kept, so these texts are translated once, in the language in use
  // at that moment.
  static const OperandSelector::Kinds kinds = {{OperandKind::Number, InsertDialog::tr("Liczba")},
                                               {OperandKind::ModbusRegister, InsertDialog::tr("Rejestr Modbus")},
                                               {OperandKind::DeviceRegister, InsertDialog::tr("Rejestr urządzenia")}};
  return kinds;
}

void IfVar(InsertDialog& d) {
  // Operand, condition list and second operand stand side by side, in the order the IF line is
  // written.
  d.BeginRow();
  d.AddOperand("Arg1", InsertDialog::tr("Rejestr / zmienna"), AllKinds(), OperandKind::DeviceRegister);
  QListWidget* condition =
      d.AddList("ListBox_Condition", InsertDialog::tr("Warunek"),
                {InsertDialog::tr("= (równy)"), InsertDialog::tr("> (większy)"), InsertDialog::tr("< (mniejszy)")});
  condition->setMaximumWidth(120);
  // Starting from "= (równy)" on each show keeps a condition selected; the builder takes the text
  // up to the first space as the sign.
  d.SelectFirstOnShow(condition);
  d.AddOperand("Arg2", InsertDialog::tr("Rejestr / zmienna/ stała"), AllKinds(), OperandKind::Number);
  d.EndRow();
}

void SetReg(InsertDialog& d) {
  d.BeginRow();
  // mid(1) drops the Number kind, so the register being set cannot be a plain number, while the
  // value can.
  d.AddOperand("Arg1", InsertDialog::tr("Rejestr / zmienna"), AllKinds().mid(1), OperandKind::DeviceRegister);
  d.AddOperand("Arg2", InsertDialog::tr("Wartość"), AllKinds(), OperandKind::Number);
  d.EndRow();
}

void MovePtp(InsertDialog& d) { d.AddPositionList(true); }

void MoveLin(InsertDialog& d) {
  d.AddCheck("CheckBox_Relative", InsertDialog::tr("Interpolacja relatywna"));
  d.BeginParamTable();
  // CB_UseM1 to CB_UseM4 and Edit_M1 to Edit_M4 are the names the builder reads; M1 and M2 start
  // in use, M3 and M4 not.
  for (int axis = 1; axis <= 4; ++axis) {
    const QByteArray use = "CB_UseM" + QByteArray::number(axis);
    const QByteArray edit = "Edit_M" + QByteArray::number(axis);
    d.AddUsedEdit(use.constData(), QString("M%1").arg(axis), axis <= 2, edit.constData(), "0");
  }
  d.EndManual();
}

// Only the angle's default differs between the two dialogs: Circ passes 360, Arc passes 0.
void CircleValues(InsertDialog& d, const QString& angle) {
  d.BeginParamTable();
  // Captioned by the registers they set.
  d.AddEdit("Edit_X", "CircX", "0", true);
  d.AddEdit("Edit_Y", "CircY", "0", true);
  d.AddEdit("Edit_R", "CircR", "0", true);
  d.AddEdit("Edit_A", "CircA", angle, true);
  d.EndManual();
}

void Circ(InsertDialog& d) {
  // The second button, DOCIRC, is on at the start; the builder only checks RadioButton_MoveToCirc.
  d.AddRadios({{"RadioButton_MoveToCirc", InsertDialog::tr("Dojazd do punktu na okręgu (MOVETOCIRC)")},
               {"RadioButton_DoCirc", InsertDialog::tr("Ruch po okręgu (DOCIRC)")}},
              1);
  CircleValues(d, "360");
}

void Arc(InsertDialog& d) { CircleValues(d, "0"); }

void SlaveAndRegister(InsertDialog& d) {
  // No var button: the slave and register addresses are written as typed, joined as "1, 1" in the
  // line by default.
  d.AddEdit("Edit_strSlaveAddr", InsertDialog::tr("Adres urządzenia slave (1 - 247)"), "1");
  d.AddEdit("Edit_strRegAddr", InsertDialog::tr("Adres rejestru (0...65535)"), "1");
}

void ModbusReadIo(InsertDialog& d) {
  SlaveAndRegister(d);
  d.AddEdit("Edit_X", InsertDialog::tr("Rejestr/zmienna docelowa"), "NOWA", true);
}

void ModbusReadReg(InsertDialog& d) {
  SlaveAndRegister(d);
  d.AddCombo("CB_RegType", InsertDialog::tr("Typ rejestru"), kModbusTypes);
  d.AddEdit("Edit_X", InsertDialog::tr("Rejestr/zmienna docelowa"), "NOWA", true);
}

void ModbusReadRegs(InsertDialog& d) {
  SlaveAndRegister(d);
  d.AddEdit("Edit_strRegsNo", InsertDialog::tr("Ilość rejestrów do odczytu"), "1");
  // Here Edit_X holds the user-memory address number, written as the last argument of
  // MODBUSR_NREG.
  d.AddEdit("Edit_X", InsertDialog::tr("Numer adresu pamięci użytkownika"), "0", true);
}

void ModbusWriteIo(InsertDialog& d) {
  SlaveAndRegister(d);
  // Rb_Bit1 starts checked, so the default line is "MODBUSW_OUT(1, 1, 1)".
  d.AddRadios({{"Rb_Bit0", "0"}, {"Rb_Bit1", "1"}}, 1, InsertDialog::tr("Stan wyjścia"));
}

void ModbusWriteReg(InsertDialog& d) {
  SlaveAndRegister(d);
  d.AddCombo("CB_RegType", InsertDialog::tr("Typ rejestru"), kModbusTypes);
  d.AddEdit("Edit_X", InsertDialog::tr("Rejest/zmienna do przesłania"), "NOWA", true);
}

// item must equal the item of a command in kCommands of InsertLines.cpp, or no dialog is made for
// it; a null menuCaption makes the menu use caption.
struct Description {
  const char* item;
  const char* caption;      // the dialog's
  const char* menuCaption;  // the context menu item's
  void (*describe)(InsertDialog&);
};

// Texts are marked for translation where they stand.
const Description kDescriptions[] = {
    {"ENABLE", QT_TRANSLATE_NOOP("InsertDialog", "Wyjście EN (ENABLE)"), nullptr, Enable},
    {"RAMP", QT_TRANSLATE_NOOP("InsertDialog", "Ustaw parametry rampy"), nullptr, Ramp},
    {"SETVEL", QT_TRANSLATE_NOOP("InsertDialog", "Zadaj prędkość"), nullptr, SetVel},
    {"SETPOS", QT_TRANSLATE_NOOP("InsertDialog", "Zadaj pozycję"), nullptr, SetPos},
    {"MOVEPTP", QT_TRANSLATE_NOOP("InsertDialog", "Zadaj pozycję z tablicy pozycji"), nullptr, MovePtp},
    {"MOVELIN", QT_TRANSLATE_NOOP("InsertDialog", "Interpolacja liniowa"), nullptr, MoveLin},
    {"DOCIRC", QT_TRANSLATE_NOOP("InsertDialog", "Interpolacja kołowa"), nullptr, Circ},
    {"DOARC", QT_TRANSLATE_NOOP("InsertDialog", "Interpolacja kołowa - ruch po łuku do punktu"),
     QT_TRANSLATE_NOOP("InsertDialog", "Interpolacja kołowa - ruch po łuku"), Arc},
    {"HOME", QT_TRANSLATE_NOOP("InsertDialog", "Bazuj napęd"), nullptr, Home},
    {"BRAKE", QT_TRANSLATE_NOOP("InsertDialog", "Hamuj"), nullptr, Axis},
    {"STOP", QT_TRANSLATE_NOOP("InsertDialog", "STOP"), nullptr, Axis},
    {"WAITPOS", QT_TRANSLATE_NOOP("InsertDialog", "Czekaj na pozycję"), nullptr, WaitPos},
    {"ZEROPOS", QT_TRANSLATE_NOOP("InsertDialog", "Zeruj pozycję"), nullptr, Axis},
    {"MODBUSR_IO", QT_TRANSLATE_NOOP("InsertDialog", "Odczytaj wejście urządzenia slave (MODBUSR_IN)"), nullptr,
     ModbusReadIo},
    {"MODBUSR_Reg", QT_TRANSLATE_NOOP("InsertDialog", "Odczytaj rejestr urządzenia slave"), nullptr, ModbusReadReg},
    {"MODBUSR_NReg", QT_TRANSLATE_NOOP("InsertDialog", "Odczytaj rejestry do pamięci użytkownika (MODBUSR_NREG)"),
     nullptr, ModbusReadRegs},
    {"MODBUSW_IO", QT_TRANSLATE_NOOP("InsertDialog", "Ustaw wyjście urządzenia slave (MODBUSW_OUT)"), nullptr,
     ModbusWriteIo},
    {"MODBUSW_Reg", QT_TRANSLATE_NOOP("InsertDialog", "Zapisz rejestr urządzenia slave"), nullptr, ModbusWriteReg},
    {"DELAY", QT_TRANSLATE_NOOP("InsertDialog", "Czekaj X sek "), nullptr, Delay},
    {"SETOUT", QT_TRANSLATE_NOOP("InsertDialog", "Ustaw wyjście OUTX"), nullptr, SetOut},
    {"SETREG", QT_TRANSLATE_NOOP("InsertDialog", "Ustaw rejestr / zmienną"), nullptr, SetReg},
    {"IFIN", QT_TRANSLATE_NOOP("InsertDialog", "Sprawdź wejście"), nullptr, IfIn},
    {"IFVAR", QT_TRANSLATE_NOOP("InsertDialog", "Sprawdź rejestr / zmienną (warunek IF)"),
     QT_TRANSLATE_NOOP("InsertDialog", "Sprawdź rejestr (IF A>B)"), IfVar},
    {"LABEL", QT_TRANSLATE_NOOP("InsertDialog", "Utwórz etykietę"), nullptr, Label},
    {"JUMP", QT_TRANSLATE_NOOP("InsertDialog", "Skocz do etykiety"), nullptr, Jump},
};

// A linear search over the table by exact item text; null when none matches.
const Description* Describe(std::string_view item) {
  for (const Description& d : kDescriptions)
    if (item == d.item) return &d;
  return nullptr;
}

}  // namespace

InsertDialog* CreateInsertDialog(const QString& item, const InsertSources& sources, QWidget* parent) {
  const std::string name = item.toStdString();
  const insert::Command* command = insert::FindCommand(name);
  const Description* d = Describe(name);
  // Both the command and the description are needed: an item missing from either table gives null,
  // which the caller reads as not an insertion command.
  if (!command || !d) return nullptr;
  auto* dialog = new InsertDialog(*command, Tr(d->caption), sources, parent);
  // Adds the controls in the order the describing function calls the Add methods.
  d->describe(*dialog);
  return dialog;
}

QString InsertMenuCaption(const insert::Command& command) {
  const Description* d = Describe(command.item);
  if (!d) return QString::fromUtf8(command.item.data(), static_cast<qsizetype>(command.item.size()));
  // trimmed() drops the spaces some captions carry: DELAY's "Czekaj X sek " becomes "Czekaj X
  // sek".
  return Tr(d->menuCaption ? d->menuCaption : d->caption).trimmed();
}
