/*
 * Holds the Polish help texts for command keywords and register names in two tables, and copies
 * the text that matches a name into the caller's line list. Each table is a vector of entries. An
 * entry lists the names that share one text, and that text's lines in display order. CommandHelp
 * trims the name first, while RegisterHelp passes it unchanged. Both hand their table to Append,
 * which scans the entries in table order and copies the lines of the first entry that lists the
 * name. Lines stay string views onto literals until they are appended as owned strings.
 * BuildSections in HelpDocument.cpp calls both for every command and register row, so these texts
 * also feed the generated reference page.
 */
#include "Help.h"

#include <algorithm>

namespace kvl {
namespace {

// One help text and the names it serves. Several keys share a text where commands or registers
// belong together, such as WHILE and ENDWHILE, SWITCH with CASE and ENDSWITCH, or the six MODBUSW_
// writes. If a name were listed in two entries, only the first entry's text could ever be
// returned, because Append stops at the first match. Both vectors hold views of string literals,
// which have static storage, so the views stay valid for the whole run.
struct HelpText {
  // Exact, case-sensitive names that Append compares against. A keyword that no entry lists gets
  // no help at all. ELSE is such a keyword: it is only mentioned inside the text of IF.
  std::vector<std::string_view> keys;
  // Lines in the order the panel shows them. A line equal to kBlank is an empty row, and the line
  // "PRZYKŁAD:" starts the examples. WriteEntry in HelpDocument.cpp recognises both by exact
  // comparison: it skips the blank and renders everything after the marker bold or monospaced.
  // Both spellings must therefore stay exactly as they are.
  std::vector<std::string_view> lines;
};

// The separator row is one space, not an empty string, because the panel expects it that way.
// WriteEntry also tests for exactly " " when it turns these rows into empty line breaks. Every
// text uses this one constant, so all blank rows are the same bytes.
constexpr std::string_view kBlank = " ";

// Commands: a description, a blank line, "PRZYKŁAD:" and examples written
// as the statement, two spaces, "-" and the explanation.
const std::vector<HelpText>& CommandTexts() {
  // Built on the first call and kept until the program ends; C++ runs this initialisation only
  // once, even if first calls race. Every entry follows the command layout: a description, kBlank,
  // the marker, then examples written as statement, two spaces, "-" and explanation. SWITCH adds a
  // warning line before its blank. HelpDocument tokenises every word of these lines and turns each
  // word that names a command, register, constant, letter-named operator or interrupt source into
  // a link and a see-also reference. Rewording an example can therefore change the reference
  // page's cross-links.
  static const std::vector<HelpText> texts = {
      {{"SET"},
       {"Ustawia wyjście, zmienną, rejestr modbus, wykonuje operacje matematyczne.", kBlank, "PRZYKŁAD:",
        "SET OUT1 = 1  - włączenie wyjścia 1",
        "SET $I10 = 100  - ustawienie w rejestrze modbus o adresie 10 wartości 100",
        "SET NOWA = 200  - utworzenie nowej zmiennej NOWA (jeśli nie istnieje) i zapisanie do niej liczby 200",
        "SET LICZNIK = NOWA * 2  - utworzenie zmiennej LICZNIK (jeśli nie istnieje) i przypisanie do niej "
        "zmiennej NOWA pomnożonej * 2"}},
      {{"IF"},
       {"Wykonuje instrukcje do ENDIF, gdy warunek jest spełniony; po ELSE następują instrukcje wykonywane, "
        "gdy warunek nie jest spełniony. Porównania: =, <, >, >=, <=, !=, &&, ||.",
        kBlank, "PRZYKŁAD:", "IF IN1 = 1  - warunek spełniony, gdy wejście 1 jest aktywne",
        "IF PosM1 >= 100  - warunek spełniony, gdy pozycja napędu 1 wynosi co najmniej 100",
        "ELSE  - początek instrukcji wykonywanych, gdy warunek nie jest spełniony",
        "ENDIF  - koniec warunku"}},
      {{"WAIT"},
       {"Wstrzymuje program, dopóki warunek nie zostanie spełniony.", kBlank, "PRZYKŁAD:",
        "WAIT IN2 = 1  - czekanie na aktywne wejście 2",
        "WAIT TIM1 > 500  - czekanie, aż timer 1 przekroczy 500 ms"}},
      {{"END"},
       {"Kończy program; napędy i wyjścia zostają wyłączone.", kBlank, "PRZYKŁAD:",
        "END  - zakończenie programu"}},
      {{"ENDIF"},
       {"Kończy warunek rozpoczęty przez IF (także z częścią ELSE).", kBlank, "PRZYKŁAD:",
        "IF IN1 = 1  - początek warunku", "SET OUT1 = 1  - instrukcja wykonywana warunkowo",
        "ENDIF  - koniec warunku"}},
      {{"WHILE", "ENDWHILE"},
       {"Powtarza instrukcje między WHILE a ENDWHILE, dopóki warunek jest spełniony.", kBlank, "PRZYKŁAD:",
        "WHILE IN1 = 0  - powtarzanie, dopóki wejście 1 jest nieaktywne",
        "SET LICZNIK = LICZNIK + 1  - instrukcja wewnątrz pętli",
        "ENDWHILE  - koniec pętli i powrót do sprawdzenia warunku"}},
      {{"SWITCH", "CASE", "ENDSWITCH"},
       {"Wykonuje instrukcje tego CASE, którego wartość jest równa wartości podanej w SWITCH; ENDSWITCH kończy "
        "wybór.",
        "UWAGA: Funkcja SWITCH nie może być zagnieżdżona", kBlank, "PRZYKŁAD:",
        "SWITCH TRYB  - wybór według wartości zmiennej TRYB",
        "CASE 1  - instrukcje wykonywane, gdy TRYB = 1", "CASE 2  - instrukcje wykonywane, gdy TRYB = 2",
        "ENDSWITCH  - koniec wyboru"}},
      {{"DELAY"},
       {"Opóźnienie w sekundach. Minimalna wartość 0.01 sek.", kBlank, "PRZYKŁAD:",
        "DELAY 2  - wstrzymanie programu na 2 sekundy", "DELAY 0.05  - opóźnienie 50 ms",
        "DELAY CZAS  - opóźnienie o liczbę sekund zapisaną w zmiennej CZAS"}},
      {{"JUMP"},
       {"Skok do etykiety. Etykieta to nazwa zakończona dwukropkiem w osobnej linii; RETURN wraca do linii za "
        "ostatnim skokiem.",
        kBlank, "PRZYKŁAD:", "JUMP START  - skok do linii za etykietą START:"}},
      {{"PULSE"},
       {"Włącza wyjście na podany czas w sekundach, po czym je wyłącza.", kBlank, "PRZYKŁAD:",
        "PULSE(OUT3, 0.5)  - impuls na wyjściu 3 trwający 0,5 s"}},
      {{"MODBUSW_OUT", "MODBUSW_I", "MODBUSW_DI", "MODBUSW_W", "MODBUSW_DW", "MODBUSW_REAL"},
       {"Zapis do urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru, wartość. MODBUSW_OUT "
        "zapisuje wyjście (ON/OFF), MODBUSW_I liczbę INT, MODBUSW_DI DINT, MODBUSW_W WORD, MODBUSW_DW DWORD, "
        "MODBUSW_REAL REAL. Adresy nie mogą być wartościami zmiennoprzecinkowymi.",
        kBlank, "PRZYKŁAD:", "MODBUSW_W(1, 10, 3)  - zapis wartości 3 do rejestru 10 urządzenia 1",
        "MODBUSW_OUT(2, 5, ON)  - włączenie wyjścia 5 urządzenia 2",
        "MODBUSW_REAL(1, 20, 2.5)  - zapis liczby 2.5 jako REAL do rejestru 20 urządzenia 1"}},
      {{"MODBUSR_NREG"},
       {"Odczyt kolejnych rejestrów urządzenia podrzędnego Modbus RTU do pamięci użytkownika: adres "
        "urządzenia, pierwszy rejestr urządzenia, liczba rejestrów, pierwszy adres pamięci użytkownika. Adres "
        "urządzenia i liczba rejestrów muszą być liczbami całkowitymi.",
        kBlank, "PRZYKŁAD:",
        "MODBUSR_NREG(1, 10, 5, 500)  - odczyt 5 rejestrów od adresu 10 urządzenia 1 do pamięci od adresu 500"}},
      {{"MEM_COPY"},
       {"Kopiuje obszar pamięci użytkownika: adres docelowy, adres źródłowy, liczba rejestrów. Argumenty nie "
        "mogą być wartościami zmiennoprzecinkowymi.",
        kBlank, "PRZYKŁAD:", "MEM_COPY(1000, 2000, 10)  - skopiowanie 10 rejestrów od adresu 2000 pod adres 1000"}},
      {{"MEM_SET"},
       {"Wypełnia obszar pamięci użytkownika jedną wartością: adres docelowy, wartość, liczba rejestrów. "
        "Argumenty nie mogą być wartościami zmiennoprzecinkowymi.",
        kBlank, "PRZYKŁAD:", "MEM_SET(1000, 0, 10)  - wyzerowanie 10 rejestrów od adresu 1000"}},
      {{"STOP"},
       {"Szybkie zatrzymanie napędu.", kBlank, "PRZYKŁAD:", "STOP M1  - szybkie zatrzymanie napędu 1"}},
      {{"BRAKE"},
       {"Hamowanie napędu: ustawia prędkość 0.", kBlank, "PRZYKŁAD:",
        "BRAKE M2  - ustawienie prędkości 0 napędu 2"}},
      {{"HOME"},
       {"Bazowanie napędu z podaną prędkością [j/s]: prędkość dodatnia - w stronę wyłącznika krańcowego R, "
        "ujemna - w stronę wyłącznika L.",
        kBlank, "PRZYKŁAD:", "HOME M1 10  - bazowanie napędu 1 w stronę wyłącznika R z prędkością 10 [j/s]",
        "HOME M2 -5  - bazowanie napędu 2 w stronę wyłącznika L z prędkością 5 [j/s]"}},
      {{"VABS"},
       {"Ruch napędu z zadaną prędkością [j/s]; znak prędkości wyznacza kierunek.", kBlank, "PRZYKŁAD:",
        "VABS M1 20  - ruch napędu 1 z prędkością 20 [j/s]", "VABS M1 0  - zatrzymanie ruchu napędu 1"}},
      {{"VREL"},
       {"Zmiana prędkości napędu o podaną wartość [j/s].", kBlank, "PRZYKŁAD:",
        "VREL M2 5  - zwiększenie prędkości napędu 2 o 5 [j/s]"}},
      {{"PABS"},
       {"Ruch napędu do pozycji absolutnej [j] z prędkością z rejestru VmaxM.", kBlank, "PRZYKŁAD:",
        "PABS M1 500  - ruch napędu 1 do pozycji 500 [j]"}},
      {{"PREL"},
       {"Ruch napędu o podaną odległość [j] od pozycji aktualnej, z prędkością z rejestru VmaxM.", kBlank,
        "PRZYKŁAD:", "PREL M3 -10  - przesunięcie napędu 3 o 10 [j] w stronę ujemną"}},
      {{"MOVEPTP"},
       {"Ruch punkt-punkt napędów M1...M4 do pozycji z tablicy pozycji. Argument: @nazwa pozycji, numer "
        "pozycji lub zmienna z numerem; 0 oznacza współrzędne z rejestrów PTPM1...PTPM4.",
        kBlank, "PRZYKŁAD:", "MOVEPTP @POS1  - ruch do pozycji POS1 z tablicy pozycji",
        "MOVEPTP 3  - ruch do pozycji nr 3", "MOVEPTP NR  - ruch do pozycji o numerze zapisanym w zmiennej NR"}},
      {{"MOVELIN"},
       {"Interpolacja liniowa X, Y do punktu z tablicy pozycji (X, Y, prędkość Vel). Argument: @nazwa, numer "
        "pozycji lub zmienna z numerem; 0 oznacza parametry z rejestrów LinX, LinY, LinVel.",
        kBlank, "PRZYKŁAD:", "MOVELIN @PUNKT_A  - ruch po prostej do punktu PUNKT_A",
        "MOVELIN 0  - ruch po prostej do punktu LinX, LinY z prędkością LinVel"}},
      {{"MOVELIN_REL"},
       {"Interpolacja liniowa X, Y o przesunięcie względne z tablicy pozycji (X, Y, prędkość Vel). Argument: "
        "@nazwa, numer pozycji lub zmienna z numerem; 0 oznacza parametry z rejestrów LinX, LinY, LinVel.",
        kBlank, "PRZYKŁAD:", "MOVELIN_REL @KROK  - przesunięcie po prostej o wektor z pozycji KROK"}},
      {{"MOVELIN2"},
       {"Interpolacja liniowa napędów wybranych maską w rejestrze LinAxis (7 = M1, M2, M3) do pozycji z "
        "tablicy pozycji. Argument: @nazwa, numer pozycji lub zmienna z numerem.",
        kBlank, "PRZYKŁAD:", "SET LinAxis = 7  - udział napędów M1, M2 i M3",
        "MOVELIN2 @CEL  - ruch po prostej do pozycji CEL"}},
      {{"DOCIRC"},
       {"Interpolacja kołowa: okrąg o środku X, Y, promieniu R i kącie A z tablicy pozycji. Argument: @nazwa, "
        "numer pozycji lub zmienna z numerem; 0 oznacza parametry z rejestrów CircX, CircY, CircR, CircA.",
        kBlank, "PRZYKŁAD:", "DOCIRC @OKRAG  - okrąg według pozycji OKRAG",
        "DOCIRC 0  - okrąg według rejestrów CircX...CircA"}},
      {{"DOARC"},
       {"Interpolacja kołowa: łuk do punktu końcowego X, Y o promieniu R; A = 0 łuk zewnętrzny, A = 1 "
        "wewnętrzny. Argument: @nazwa, numer pozycji lub zmienna z numerem; 0 oznacza parametry z rejestrów "
        "CircX, CircY, CircR, CircA.",
        kBlank, "PRZYKŁAD:", "DOARC @LUK1  - łuk według pozycji LUK1"}},
      {{"WAITPOS"},
       {"Czeka, aż wszystkie napędy osiągną zadane pozycje.", kBlank, "PRZYKŁAD:",
        "MOVEPTP @POS1  - rozpoczęcie ruchu", "WAITPOS  - czekanie na zakończenie ruchu"}},
      {{"RETURN"},
       {"Powrót do linii za ostatnim skokiem. Kończy obsługę przerwania: etykieta przerwania (np. INT_IN1:) "
        "jest wywoływana po wystąpieniu przerwania i musi kończyć się komendą RETURN.",
        kBlank, "PRZYKŁAD:", "INT_IN1:  - obsługa przerwania od wejścia 1",
        "SET LICZNIK = LICZNIK + 1  - zliczenie impulsu", "RETURN  - powrót do przerwanego programu"}},
      {{"PROGRESET"},
       {"Zatrzymuje napędy i uruchamia program od pierwszej linii.", kBlank, "PRZYKŁAD:",
        "IF IN8 = 1  - warunek restartu", "PROGRESET  - ponowne uruchomienie programu", "ENDIF  - koniec warunku"}},
  };
  // Returns a reference to the static table, which stays valid after the call. Append only reads
  // it, so callers share a single copy.
  return texts;
}

// Registers: a description, a blank line, the names, the access, the values,
// a blank line, "PRZYKŁAD:" and examples.
const std::vector<HelpText>& RegisterTexts() {
  // Built once, like the command table, and its order is also the lookup order. Each text follows
  // the register layout: a description, a blank, the parameter range, the access, the values or
  // range, another blank, the marker and the examples. Keys are bare register names such as OUT or
  // StatM, never indexed forms like OUT1, and only their exact spelling matches. Some entries
  // serve several names: the three CFGINT_TICK variants, MEM_INT with MEM_DINT and MEM_REAL, and
  // the five Vision fields.
  static const std::vector<HelpText> texts = {
      {{"OUT"},
       {"Wyjście cyfrowe", kBlank, "PAREMETR: OUT1...OUTX", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: 0/OFF - wyłączone, 1/ON - włączone", kBlank, "PRZYKŁAD:", "SET OUT1 = ON  - włączenie wyjścia 1",
        "IF OUT2 = 0  - warunek spełniony, gdy wyjście 2 jest wyłączone"}},
      {{"OUTPUTS"},
       {"Wszystkie wyjścia jako jedna maska bitowa", kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt",
        "ZAKRES: 0..65535", kBlank, "PRZYKŁAD:", "SET OUTPUTS = 0  - wyłączenie wszystkich wyjść",
        "SET OUTPUTS = 5  - włączenie wyjść 1 i 3, wyłączenie pozostałych"}},
      {{"IN"},
       {"Wejście cyfrowe (filtrowane)", kBlank, "PAREMETR: IN1...INX", "DOSTĘP: odczyt", "WARTOŚCI: 0, 1", kBlank,
        "PRZYKŁAD:", "IF IN1 = 1  - warunek spełniony, gdy wejście 1 jest aktywne",
        "WAIT IN3 = 0  - czekanie, aż wejście 3 stanie się nieaktywne"}},
      {{"FASTIN"},
       {"Wejście cyfrowe odczytywane bezpośrednio, bez filtrowania", kBlank, "PAREMETR: FASTIN1...FASTINX",
        "DOSTĘP: odczyt", "WARTOŚCI: 0, 1", kBlank, "PRZYKŁAD:",
        "WAIT FASTIN2 = 1  - czekanie na aktywne wejście 2 bez opóźnienia filtru"}},
      {{"INPUTS"},
       {"Wszystkie wejścia jako jedna maska bitowa", kBlank, "PAREMETR: ---", "DOSTĘP: odczyt",
        "ZAKRES: 0..65535", kBlank, "PRZYKŁAD:", "SET STAN = INPUTS  - zapamiętanie stanu wszystkich wejść",
        "IF INPUTS = 0  - warunek spełniony, gdy żadne wejście nie jest aktywne"}},
      {{"AIN"},
       {"Wejście analogowe, wartość przeskalowana według konfiguracji wejścia", kBlank, "PAREMETR: AIN1...AINX",
        "DOSTĘP: odczyt", "ZAKRES: według konfiguracji wejścia", kBlank, "PRZYKŁAD:",
        "IF AIN1 > 2.5  - warunek spełniony, gdy wartość wejścia analogowego 1 przekracza 2.5",
        "SET POMIAR = AIN2  - zapamiętanie wartości wejścia analogowego 2"}},
      {{"M"},
       {"Napęd: zapis 0/1 wyłącza/włącza wyjście EN napędu, odczyt 0 - napęd w spoczynku, 1 - napęd w ruchu",
        kBlank, "PAREMETR: M1...M4", "DOSTĘP: zapis/odczyt", "WARTOŚCI: 0, 1", kBlank, "PRZYKŁAD:",
        "SET M1 = 1  - włączenie wyjścia EN napędu 1", "WAIT M2 = 0  - czekanie na zatrzymanie napędu 2"}},
      {{"STATUS"},
       {"Status globalny sterownika", kBlank, "PAREMETR: ---", "DOSTĘP: odczyt",
        "WARTOŚCI: 0 - OK, 1 - błąd pozycji napędu (praca z enkoderem), 2 - błąd programu (niedozwolona "
        "instrukcja, dzielenie przez 0), 3 - błąd Modbus master (urządzenie podrzędne nie odpowiada)",
        kBlank, "PRZYKŁAD:", "IF STATUS != 0  - warunek spełniony po wystąpieniu błędu"}},
      {{"StatM"},
       {"Stan napędu", kBlank, "PAREMETR: StatM1...StatM4", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: M_OFF, M_ON, M_SPEED, M_POS_SEARCH, M_POS_OK, M_POS_ERROR, M_HOMING, M_FAULT, "
        "M_POS_CORRECTION, M_POS_LIML, M_POS_LIMR",
        kBlank, "PRZYKŁAD:", "WAIT StatM1 = M_POS_OK  - czekanie, aż napęd 1 osiągnie pozycję",
        "IF StatM2 = M_FAULT  - warunek spełniony przy awarii napędu 2"}},
      {{"VmaxM"},
       {"Prędkość maksymalna napędu w trybie pozycjonowania [j/s]", kBlank, "PAREMETR: VmaxM1...VmaxM4",
        "DOSTĘP: zapis/odczyt", "ZAKRES: wartość dodatnia [j/s]", kBlank, "PRZYKŁAD:",
        "SET VmaxM1 = 50  - prędkość pozycjonowania napędu 1 równa 50 [j/s]"}},
      {{"VactM"},
       {"Aktualna prędkość napędu [j/s]", kBlank, "PAREMETR: VactM1...VactM4", "DOSTĘP: odczyt",
        "ZAKRES: prędkość ze znakiem [j/s]", kBlank, "PRZYKŁAD:",
        "IF VactM1 > 10  - warunek spełniony, gdy napęd 1 porusza się szybciej niż 10 [j/s]"}},
      {{"PosM"},
       {"Aktualna pozycja napędu [j]; zapis nadpisuje pozycję bez wykonywania ruchu", kBlank,
        "PAREMETR: PosM1...PosM4", "DOSTĘP: zapis/odczyt", "ZAKRES: pozycja ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET PosM1 = 0  - wyzerowanie pozycji napędu 1 bez ruchu",
        "IF PosM2 >= 100  - warunek spełniony, gdy pozycja napędu 2 wynosi co najmniej 100 [j]"}},
      {{"AccM"},
       {"Przyspieszenie napędu [j/s2]", kBlank, "PAREMETR: AccM1...AccM4", "DOSTĘP: zapis/odczyt",
        "ZAKRES: wartość dodatnia [j/s2]", kBlank, "PRZYKŁAD:", "SET AccM1 = 200  - przyspieszenie napędu 1"}},
      {{"DecM"},
       {"Opóźnienie (hamowanie) napędu [j/s2]", kBlank, "PAREMETR: DecM1...DecM4", "DOSTĘP: zapis/odczyt",
        "ZAKRES: wartość dodatnia [j/s2]", kBlank, "PRZYKŁAD:", "SET DecM1 = 200  - hamowanie napędu 1"}},
      {{"LimLM"},
       {"Programowy limit pozycji napędu po stronie ujemnej [j]", kBlank, "PAREMETR: LimLM1...LimLM4",
        "DOSTĘP: zapis/odczyt", "ZAKRES: pozycja ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET LimLM1 = -10  - napęd 1 nie zejdzie poniżej pozycji -10 [j]"}},
      {{"LimRM"},
       {"Programowy limit pozycji napędu po stronie dodatniej [j]", kBlank, "PAREMETR: LimRM1...LimRM4",
        "DOSTĘP: zapis/odczyt", "ZAKRES: pozycja ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET LimRM1 = 500  - napęd 1 nie przekroczy pozycji 500 [j]"}},
      {{"ENC"},
       {"Licznik enkodera [impulsy]", kBlank, "PAREMETR: ENC1...ENC4", "DOSTĘP: zapis/odczyt",
        "ZAKRES: liczba impulsów ze znakiem", kBlank, "PRZYKŁAD:", "SET ENC1 = 0  - wyzerowanie licznika enkodera 1"}},
      {{"XENC"},
       {"Enkoder przeliczony na obroty napędu", kBlank, "PAREMETR: XENC1...XENC4", "DOSTĘP: odczyt",
        "ZAKRES: liczba obrotów ze znakiem", kBlank, "PRZYKŁAD:",
        "IF XENC1 > 10  - warunek spełniony po ponad 10 obrotach"}},
      {{"TIM"},
       {" Uniwersalne timery o podstawie czasu 1 ms", kBlank, "PAREMETR:  TIM1...TIM5", "DOSTĘP: zapis/odczyt",
        "ZAKRES: 0..999999", kBlank, "PRZYKŁAD:", "SET TIM1 = 0 - wyzerowanie timera 0",
        "IF TIM1 > 50 - warunek spełniony, gdy wartosc timera > 50*1ms = 50ms"}},
      {{"TIMA"},
       {"Uniwersalne timery o podstawie czasu 10 ms", kBlank, "PAREMETR: TIMA1...TIMA16", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: czas w jednostkach 10 ms", kBlank, "PRZYKŁAD:", "SET TIMA1 = 0  - wyzerowanie timera TIMA1",
        "IF TIMA1 > 50  - warunek spełniony po 50*10ms = 500ms"}},
      {{"TIMB"},
       {"Uniwersalne timery o podstawie czasu 1 s", kBlank, "PAREMETR: TIMB1...TIMB16", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: czas w sekundach", kBlank, "PRZYKŁAD:", "SET TIMB1 = 0  - wyzerowanie timera TIMB1",
        "IF TIMB1 > 60  - warunek spełniony po minucie"}},
      {{"CFGINT_IN"},
       {"Konfiguracja przerwania od wejścia; obsługą jest etykieta INT_INn: zakończona komendą RETURN", kBlank,
        "PAREMETR: CFGINT_IN1...CFGINT_IN8", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: 0 - wyłączone, 1 (RIS) - zbocze narastające, 2 (FALL) - zbocze opadające, 3 (RIS_FALL) - "
        "oba zbocza",
        kBlank, "PRZYKŁAD:", "SET CFGINT_IN1 = RIS  - przerwanie INT_IN1 przy zboczu narastającym wejścia 1"}},
      {{"CFGINT_MODBUS"},
       {"Przerwanie po zapisie Modbus do rejestrów użytkownika 0...500; obsługą jest etykieta INT_MODBUS:",
        kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt", "WARTOŚCI: 0 - wyłączone, 4 (HIGH) - włączone", kBlank,
        "PRZYKŁAD:", "SET CFGINT_MODBUS = HIGH  - włączenie przerwania INT_MODBUS"}},
      {{"CFGINT_USER_REG"},
       {"Przerwanie przy zmianie rejestru użytkownika n; obsługą jest etykieta INT_USER_REGn:", kBlank,
        "PAREMETR: CFGINT_USER_REG0...CFGINT_USER_REG3", "DOSTĘP: zapis/odczyt",
        "WARTOŚCI: 0 - wyłączone, 4 - włączone", kBlank, "PRZYKŁAD:",
        "SET CFGINT_USER_REG0 = 4  - przerwanie INT_USER_REG0 przy zmianie rejestru 0"}},
      {{"CFGINT_M"},
       {"Przerwanie przy zmianie stanu napędu n; obsługą jest etykieta INT_Mn:", kBlank,
        "PAREMETR: CFGINT_M1...CFGINT_M4", "DOSTĘP: zapis/odczyt", "WARTOŚCI: 0 - wyłączone, 4 - włączone",
        kBlank, "PRZYKŁAD:", "SET CFGINT_M1 = 4  - przerwanie INT_M1 przy zmianie stanu napędu 1"}},
      {{"CFGINT_TICK", "CFGINT_TICK_100MS", "CFGINT_TICK_1000MS"},
       {"Przerwanie cykliczne co 10 ms (CFGINT_TICK), co 100 ms (CFGINT_TICK_100MS) lub co 1000 ms "
        "(CFGINT_TICK_1000MS); obsługą jest etykieta INT_TICK:, INT_TICK_100MS: lub INT_TICK_1000MS:",
        kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt", "WARTOŚCI: 0 - wyłączone, 4 - włączone", kBlank,
        "PRZYKŁAD:", "SET CFGINT_TICK_100MS = 4  - przerwanie INT_TICK_100MS co 100 ms"}},
      {{"MEM_INDEX"},
       {"Przesunięcie dodawane do indeksu pamięci użytkownika MEM_INT, MEM_DINT, MEM_REAL", kBlank,
        "PAREMETR: ---", "DOSTĘP: zapis/odczyt", "ZAKRES: adres pamięci użytkownika", kBlank, "PRZYKŁAD:",
        "SET MEM_INDEX = 100  - MEM_INT0 wskazuje rejestr 100"}},
      {{"MEM_INT", "MEM_DINT", "MEM_REAL"},
       {"Pamięć użytkownika Modbus pod adresem n + MEM_INDEX jako INT (MEM_INT), DINT (MEM_DINT) lub REAL "
        "(MEM_REAL); MEM_INT0 = $I0, gdy przesunięcie MEM_INDEX wynosi 0",
        kBlank, "PAREMETR: MEM_INT0...MEM_INTX, MEM_DINT0...MEM_DINTX, MEM_REAL0...MEM_REALX",
        "DOSTĘP: zapis/odczyt", "ZAKRES: według typu INT, DINT lub REAL", kBlank, "PRZYKŁAD:",
        "SET MEM_INT5 = 10  - zapis 10 pod adres 5 + MEM_INDEX"}},
      {{"MEM_RETENT_CTRL"},
       {"Rejestr poleceń pamięci podtrzymywanej: kopiuje pamięć użytkownika 1000...1999 do lub z pamięci "
        "nieulotnej albo ją zeruje",
        kBlank, "PAREMETR: ---", "DOSTĘP: zapis",
        "WARTOŚCI: MEM_READ - odczyt z pamięci nieulotnej, MEM_SAVE - zapis do pamięci nieulotnej, MEM_RESET - "
        "zerowanie",
        kBlank, "PRZYKŁAD:", "SET MEM_RETENT_CTRL = MEM_SAVE  - zapis pamięci 1000...1999 w pamięci nieulotnej"}},
      {{"PTPM"},
       {"Współrzędna napędu n pozycji nr 0, używanej przez MOVEPTP 0", kBlank, "PAREMETR: PTPM1...PTPM4",
        "DOSTĘP: zapis/odczyt", "ZAKRES: pozycja ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET PTPM1 = 100  - współrzędna M1 pozycji nr 0", "MOVEPTP 0  - ruch do pozycji z rejestrów PTPM1...PTPM4"}},
      {{"CircX"},
       {"X środka okręgu (DOCIRC) lub końca łuku (DOARC), pozycja nr 0", kBlank, "PAREMETR: ---",
        "DOSTĘP: zapis/odczyt", "ZAKRES: współrzędna ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET CircX = 50  - X środka okręgu dla DOCIRC 0"}},
      {{"CircY"},
       {"Y środka okręgu (DOCIRC) lub końca łuku (DOARC), pozycja nr 0", kBlank, "PAREMETR: ---",
        "DOSTĘP: zapis/odczyt", "ZAKRES: współrzędna ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET CircY = 50  - Y środka okręgu dla DOCIRC 0"}},
      {{"CircR"},
       {"Promień okręgu lub łuku, pozycja nr 0", kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt",
        "ZAKRES: wartość dodatnia [j]", kBlank, "PRZYKŁAD:", "SET CircR = 20  - promień 20 [j] dla DOCIRC 0"}},
      {{"CircA"},
       {"Kąt okręgu (DOCIRC) lub kierunek łuku (DOARC): 0 - łuk zewnętrzny, 1 - łuk wewnętrzny, pozycja nr 0",
        kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt", "ZAKRES: kąt dla DOCIRC, 0 lub 1 dla DOARC", kBlank,
        "PRZYKŁAD:", "SET CircA = 360  - pełny okrąg dla DOCIRC 0"}},
      {{"LinX"},
       {"Współrzędna X celu interpolacji liniowej, pozycja nr 0", kBlank, "PAREMETR: ---",
        "DOSTĘP: zapis/odczyt", "ZAKRES: współrzędna ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET LinX = 100  - X celu dla MOVELIN 0"}},
      {{"LinY"},
       {"Współrzędna Y celu interpolacji liniowej, pozycja nr 0", kBlank, "PAREMETR: ---",
        "DOSTĘP: zapis/odczyt", "ZAKRES: współrzędna ze znakiem [j]", kBlank, "PRZYKŁAD:",
        "SET LinY = 100  - Y celu dla MOVELIN 0"}},
      {{"LinVel"},
       {"Prędkość po torze przy interpolacji liniowej [j/s]", kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt",
        "ZAKRES: wartość dodatnia [j/s]", kBlank, "PRZYKŁAD:", "SET LinVel = 25  - prędkość dla MOVELIN 0"}},
      {{"VisionX", "VisionY", "VisionNo", "VisionA", "VisionNew"},
       {"Dane z systemu wizyjnego odbierane na COM1 jako rekordy ASCII \"Nxxx Xxxx Yxxx Axxx\": VisionNew - "
        "odebrano nowy rekord, VisionNo - pole N (status), VisionX - pole X, VisionY - pole Y, VisionA - pole A "
        "(orientacja)",
        kBlank, "PAREMETR: ---", "DOSTĘP: zapis/odczyt", "WARTOŚCI: pola ostatniego odebranego rekordu", kBlank,
        "PRZYKŁAD:", "WAIT VisionNew = 1  - czekanie na nowy rekord",
        "SET LinX = VisionX  - przejęcie współrzędnej X z rekordu"}},
  };
  // Returns a reference to the static table, with the same lifetime as the command table's.
  return texts;
}

// Appends and never clears, so lines already in the vector stay in front and calling twice appends
// the text twice. When no entry lists the name, the vector is left unchanged. An empty name is one
// such case, since no key is empty. An unchanged vector is the only sign that a name has no help.
void Append(const std::vector<HelpText>& texts, std::string_view name, std::vector<std::string>& lines) {
  // Linear scan over every entry in table order; the first entry whose keys contain the name
  // decides the result.
  for (const auto& t : texts) {
    // Comparing string_views is byte for byte. So "set" or "Set" does not match SET, and a name
    // still carrying a blank or a line ending matches nothing unless the caller trimmed it first.
    if (std::find(t.keys.begin(), t.keys.end(), name) == t.keys.end()) continue;
    // Each view is copied into a new std::string, so the output owns its text. Later changes to
    // the caller's vector cannot reach the tables.
    for (auto line : t.lines) lines.emplace_back(line);
    // Returning here means only the first matching entry's text is appended.
    return;
  }
}

}  // namespace

// Trims so that a keyword taken from an editor line with indentation or a line ending still
// matches. Every byte up to and including the space counts as blank, so tabs, carriage returns,
// line feeds and other control bytes are removed. The cast to unsigned char keeps bytes of 0x80
// and above, such as UTF-8 lead bytes, from reading as negative and being stripped. For example,
// "\tWAIT \r\n" trims to "WAIT" and appends WAIT's five lines. An all-blank name trims to empty
// and appends nothing.
void CommandHelp(std::string_view name, std::vector<std::string>& lines) {
  while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.remove_prefix(1);
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
  // Only the trimmed view is looked up; the caller's own string is not modified.
  Append(CommandTexts(), name, lines);
}

// No trimming here, so " OUT" or "OUT\n" finds nothing and the caller must pass the bare register
// name. A name with its index attached, such as OUT1, also finds nothing, because the table is
// keyed by the name without its number.
void RegisterHelp(std::string_view name, std::vector<std::string>& lines) { Append(RegisterTexts(), name, lines); }

}  // namespace kvl
