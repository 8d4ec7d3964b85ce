/*
 * Maps a help button's object name to the lines of its help box. Each line is marked with
 * QT_TRANSLATE_NOOP under the context "HelpTexts", so the marker leaves the string unchanged and
 * only lists it for translation. For() performs the translation when it is called, so the current
 * language is used.
 */
#include "HelpTexts.h"

#include <QCoreApplication>

namespace HelpTexts {
namespace {

// button holds the button's object name, and lines holds its box lines in display order.
struct Entry {
  const char* button;
  std::initializer_list<const char*> lines;
};

// A line of one space is an empty line of the box.
const Entry kEntries[] = {
    {"Btn_HELP_DATA_TYPE",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr DATA_TYPE (10000, R/W)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr ten określa typ danych wysyłanych do rejestrów: "),
         QT_TRANSLATE_NOOP("HelpTexts", "MX_HOME, MX_VEL_ABS, MX_VEL_REL, MX_POS_ABS, MX_POS_REL"),
         QT_TRANSLATE_NOOP("HelpTexts", "które służą do sterowania ruchem poszczególnych osi napędów (MX = M1..M4)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Gdy rejestr zapisany jest wartością 0 (domyślnie po włączeniu zasilania), to rejestry    przyjmują wartości typu REAL w jednostkach skonfigurowanych w sterowniku."),
         QT_TRANSLATE_NOOP("HelpTexts", "Gdy rejestr zapisany jest wartością 1, to rejestry    przyjmują wartości typu DINT bezpośrednio w impulsach generowanych przez sterownik."),
     }},
    {"Btn_PROG_CTRL",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr PROG_BANK_SEL (10001, R/W) służy do wyboru banku pamięci z którego uruchomiony zostanie program."),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr POS_BANK_SEL (10002, R/W) służy do wyboru banku pamięci z pozycjami wykorzystywanymi przez program"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr PROGRAM_CTRL (10003, R/W) służy sterowania programem:"),
         QT_TRANSLATE_NOOP("HelpTexts", "0 - program zatrzymany"),
         QT_TRANSLATE_NOOP("HelpTexts", "1 - program uruchomiony"),
         QT_TRANSLATE_NOOP("HelpTexts", "2 - program wstrzymany (pauza)"),
     }},
    {"Btn_HELP_AXIS_CTRL_MODE",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr AXIS_CTRL_MODE (10004, R/W) określa sposób sterowania napędami przez rejestry modbus."),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Gdy AXIS_CTRL_MODE = 0 (DIRECT) ruch następuje odrazu po zapisaniu do danego rejestru ruchu:"),
         QT_TRANSLATE_NOOP("HelpTexts", "MX_VEL_ABS - prędkość absolutna"),
         QT_TRANSLATE_NOOP("HelpTexts", "MX_VEL_REL - prędkość względna"),
         QT_TRANSLATE_NOOP("HelpTexts", "MX_POS_ABS - pozycja absolutna"),
         QT_TRANSLATE_NOOP("HelpTexts", "MX_POS_REL - pozycja względna"),
         QT_TRANSLATE_NOOP("HelpTexts", "MX = M1..4 (numer osi)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Gdy AXIS_CTRL_MODE = 1 (TRIGGER), możliwe jest zapisanie prędkości/pozycji do wybranych rejestrów ruchu bez rozpoczynania ruchu."),
         QT_TRANSLATE_NOOP("HelpTexts", "Ruch zostanie rozpoczęty po zapisie do następujących rejestrów wyzwalających: "),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "AXIS_VEL_ABS_TRIG (10005, W) - wyzwolenie ruchu pozycji absolutnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_ABS)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "AXIS_VEL_REL_TRIG (10006, W) - wyzwolenie ruchu pozycji relatywnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_REL)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "AXIS_POS_ABS_TRIG (10007, W) - wyzwolenie ruchu prędkości absolutnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_ABS)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "AXIS_POS_REL_TRIG (10008, W) - wyzwolenie ruchu prędkości relatywnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_REL)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Do rejestru wyzwalającego zapisuje się bitowo numery osi, które mają wykonać ruch np:"),
         QT_TRANSLATE_NOOP("HelpTexts", "Wysłanie wartości 14 (bitowo 10110), co oznacza wykonanie ruchu w osiach M4, M3, M2"),
     }},
    {"Btn_HELP_STATUS",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr M_ALL_STATUS (10009 ,R) służy do odczytu stanu pracy wszystkich osi."),
         QT_TRANSLATE_NOOP("HelpTexts", "Bit0 - praca osi M1, Bit1 - praca osi M2, Bit3 - praca osi M3, Bit4 - praca osi M4"),
         QT_TRANSLATE_NOOP("HelpTexts", "Przykładowo sterownik zwraca wartość 5 (bitowo 0101), co oznacza, że w ruchu są napędy M1 oraz M3"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestry MX_STATUS (10010..10013, R) służą do dokładego określenia statusu pracy danej osi:"),
         QT_TRANSLATE_NOOP("HelpTexts", "0 - napęd wyłączony (sygnał EN zdjęty)."),
         QT_TRANSLATE_NOOP("HelpTexts", "1 - napęd włączony, ale nie znajduje się w ruchu  (sygnał EN aktywny)."),
         QT_TRANSLATE_NOOP("HelpTexts", "2 - napęd znajduje się w trybie zadanej prędkości."),
         QT_TRANSLATE_NOOP("HelpTexts", "3 - napęd znajduje się w trybie ruchu do zadanej pozycji."),
         QT_TRANSLATE_NOOP("HelpTexts", "4 - napęd dojechał do zadanej pozycji."),
         QT_TRANSLATE_NOOP("HelpTexts", "5 - błąd dojazdu do zadanej pozycji (dla pracy z enkoderem)"),
         QT_TRANSLATE_NOOP("HelpTexts", "6 - napęd w trybie bazowania"),
         QT_TRANSLATE_NOOP("HelpTexts", "8 - napęd w trybie korekcji pozycji (dla pracy z enkoderem)"),
     }},
    {"Btn_HELP_POS_VEL_ACT",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_POS_ACT (10020..10026, R/W) - pozycja aktualna napędu"),
         QT_TRANSLATE_NOOP("HelpTexts", "Do rejestru może zostać zapisana nowa pozycja aktualna. Wpisanie wartości 0 powoduje wyzerowanie pozycji"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_VEL_ACT (10028..10034, R) - prędkość aktualna napędu. Tylko odczyt"),
     }},
    {"Btn_HELP_ACC_DEC_VMAX",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_ACC (10036..10042, W) - przyspieszenie (dla trybu prędkości i pozycji)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_DEC (10044..10050, W) - opóźnienie (tylko dla trybu pozycji)"),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_VMAX (10052..10058, W) - prędkośc maksymalna (tylko dla trybu pozycji)"),
     }},
    {"Btn_HELP_MOTION",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestry do zadawania ruchu."),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_HOME (10060..10066, W) - bazowanie (wartością zapisywaną do rejestru jest prędkość bazowania)"),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_VEL_ABS (10068..10074, W) - prędkość absolutna (powoduje ustawienie zadanej prędkości)"),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_VEL_REL (10076..10082, W) - prędkość względna (relatywna) (powoduje zmianę prędkości o zadaną wartość)"),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_POS_ABS (10084..10090, W) - pozycja absolutna  (powoduje ruch na zadaną pozycję absolutną - liczną od momentu wyzerowania pozycji"),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr MX_POS_REL (10092..10098, W) - pozycja względna (relatywna)  (powoduje zmianę pozycji o zadaną wartość"),
         QT_TRANSLATE_NOOP("HelpTexts", "UWAGA: Dla trybu sterowania DIRECT (rejestr AXIS_CTRL_MODE = 0) ruch w danej osi następuje odrazu po wpisaniu wartości do rejestru"),
         QT_TRANSLATE_NOOP("HelpTexts", "W trybie sterowania TRIGGER (rejestr AXIS_CTRL_MODE = 1) ruch następuje po zapisie do odpowiedniego rejestru wyzwalającego (rejestry 10005...10008"),
     }},
    {"Btn_HELP_ENCODER",
     {
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr ENCX_IMP (10100..10106, R/W) - wartość z enkodera (w impulsach). Odczyt zapis tylko wartość typu DINT "),
         QT_TRANSLATE_NOOP("HelpTexts", "Poprzez zapis można zmienić aktualną ilośc impulsów lub ją wyzerować (zapisując 0)."),
         QT_TRANSLATE_NOOP("HelpTexts", " "),
         QT_TRANSLATE_NOOP("HelpTexts", "Rejestr ENCX_XPOS (10108..10114, R) - wartość z enkodera przeliczona na obroty napędu. Tylko odczyt, wartość REAL"),
     }},
};

}  // namespace

// Every entry is scanned, and the lines of each matching entry are appended in order. An unknown
// name gives an empty list. The context passed to translate has to stay equal to the one in the
// markers, or the translated lines are not found and the source text is shown.
QStringList For(const QString& button) {
  QStringList lines;
  for (const Entry& e : kEntries)
    if (button == e.button)
      for (const char* l : e.lines) lines << QCoreApplication::translate("HelpTexts", l);
  return lines;
}

}  // namespace HelpTexts
