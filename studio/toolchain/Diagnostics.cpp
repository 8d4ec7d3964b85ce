/*
 * Turns the compiler's numeric error codes into the Polish texts the controller tools print, and
 * builds the console lines around them. ErrorLineText and WarningLineText add a 1-based line
 * number. PadTo widens header and result lines to a fixed number of characters.
 */
#include "Diagnostics.h"

#include "TextCodec.h"

namespace kvl {
namespace {

// One entry per error code. The codes start at 9 and skip 10, which is the variable-created result
// rather than an error, so the table is searched rather than indexed.
struct Message {
  int code;
  const char* text;
};

// Texts are the controller tools' own, kept exactly (double spaces and
// trailing blanks included): users know them and search for them.
constexpr Message kMessages[] = {
    {9, "Błędna definicja (sprawdź czy nie zawiera nazw etykiet lub nazw i znaków zastrzeżonych)"},
    {11, "Przekroczony rozmiar programu (4000 linii)"},
    {12, "Nierozpoznana funkcja"},
    {13, "Niezdefiniowany symbol"},
    {14, "Niezdefiniowane znaki za komendą"},
    {15, "Niedozwolony znak w nazwie"},
    {16, "Zarezerwowana nazwa dla zmiennej"},
    {17, "Nierozpoznana zmienna"},
    {18, "Błędna etykieta"},
    {19, "Etykieta nie może być liczbą"},
    {20, "Zastrzeżona lub błędna nazwa etykiety"},
    {21, "Etykieta nie może kończyć programu"},
    {22, "Wielokrotne wystąpienie tej samej etykiety"},
    {23, "Brak lub błędna wartość arugmentu funkcji WAIT"},
    {24, "Nierozpoznane znaki za komendą"},
    {25, "Błędna lub nieistniejąca etykieta skoku"},
    {26, "Błędna komenda funkcji SET"},
    {27, "Brak znaku \"=\" za komendą"},
    {28, "Za mała lub za duza ilośc argumentów"},
    {29, "Brak lub błędna wartość liczbowa funkcji SET"},
    {30, "Przekroczona liczba zmiennych (Maks. 128)"},
    {31, "Przekroczona wartość liczbowa. Maksymalna wartość to (+/-)16777216"},
    {32, "Błędny adres rejestru MODBUS"},
    {33, "Niewłaściwy operator funkcji SET - powinien  być \"=\" "},
    {34, "Niewłaściwy operator funkcji IF - powinien  być \"=\" lub \"<\" lub \">\" "},
    {35, "Wartość X niepoprawna lub poza zakresem "},
    {36, "Wartość Y niepoprawna lub poza zakresem "},
    {37, "Wartość Z niepoprawna lub poza zakresem "},
    {38, "Wartość RZ niepoprawna lub poza zakresem "},
    {39, "Nieosiągalna pozycja robota"},
    {40, "Nazwa zmiennej nie może być taka sama jak nazwa istniejącej pozycji"},
    {41, "Nie znaleziono pozycji - błędna nazwa lub pozycja nie istnieje w tablicy pozycji"},
    {42, "Błędny argument funkcji ruchu (poprawny zapis np. ABS M1 500)"},
    {43, "Błędny argument funkcji BRAKE/STOP (poprawny zapis np. BRAKE M1, STOP M1)"},
    {44, "Uzyta zmienna jest tylko do odczytu "},
    {45, "Etykieta przerwania typu INT_ musi być zakończona komendą RETURN"},
    {46, "Brak końca warunku IF - ENDIF"},
    {47, "Brak końca warunku WHILE - ENDWHILE"},
    {48, "Błąd IF - ELSE - ENDIF"},
    {49, "Nadmiarowy koniec warunku WHILE - ENDWHILE"},
    {50, "Użyty niewłaściwy separator dziesiętny (',' zamiast '.')"},
    {51, "Przekroczona długość zmiennej"},
    {52, "Błąd warunku SWITCH - ENDSWITCH"},
    {53, "Argument nie może być wartością zmiennoprzecinkową"},
    {54, "Etykieta przerwania typu HARDINT_ nie może być zakończona komendą RETURN"},
    {55, "Okno może zawierać tylko definicje (np. #PARAMETR 200)"},
    {56, "Błędny pierwszy argument funkcji"},
    {57, "Przekroczona liczba etykiet (Maks. 128) - usuń lub połącz zbędne etykiety"},
    {58, "Przekroczona głębokość zagnieżdżenia IF/WHILE (Maks. 1024) - podziel blok na mniejsze"},
};

}  // namespace

// A linear scan of the table; e.g. 22 gives "BŁĄD 22 Wielokrotne wystąpienie tej samej etykiety".
// A code with no entry, 0 included, gets the generic text without its number.
std::string ErrorMessage(int errorCode) {
  for (const auto& m : kMessages)
    if (m.code == errorCode) return "BŁĄD " + std::to_string(errorCode) + " " + m.text;
  return "BŁĄD: Niezidentyfikowany błąd";
}

std::string ErrorLineText(int errorCode, int line) {
  return "Linia " + std::to_string(line + 1) + ": " + ErrorMessage(errorCode);
}

std::string WarningLineText(int line, std::string_view variableName) {
  // One warning per new variable: built in place rather than through a
  // chain of temporaries.
  std::string text = "Linia ";
  // Leaves room for the fixed text plus a name that grows when its Windows-1250 letters become
  // multi-byte UTF-8.
  text.reserve(64 + 2 * variableName.size());
  text += std::to_string(line + 1);
  text += ": UWAGA Ustawiono zmienną : \"";
  // Variable names come from the Windows-1250 source, while console lines are UTF-8.
  text += Cp1250ToUtf8(variableName);
  text += '"';
  return text;
}

std::string PadTo(std::string text, std::size_t width) {
  // Counts characters, not bytes, so a two-byte Polish letter takes one column. "Kompilacja
  // zakończona BŁĘDEM" is 28 characters but 31 bytes, so padding it to 102 adds 74 spaces. A text
  // already at or beyond `width` is returned uncut.
  const std::size_t n = Utf8Length(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}

}  // namespace kvl
