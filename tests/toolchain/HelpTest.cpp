/*
 * Checks the hint texts that CommandHelp and RegisterHelp append to a vector of lines: two texts
 * word for word, the layout every command and register text keeps, which table keys have no text,
 * and that unknown or space-padded register names add nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Help.h"
#include "Lexicon.h"

using namespace kvl;
using Lines = std::vector<std::string>;

TEST(Help, QuotedTextsExactly) {
  Lines set;
  CommandHelp(" SET ", set);  // the hint panel passes " SET"
  // Wrapped example lines are joined by string-literal concatenation, so each stays one element.
  EXPECT_EQ(set, (Lines{
                     "Ustawia wyjście, zmienną, rejestr modbus, wykonuje operacje matematyczne.",
                     " ",
                     "PRZYKŁAD:",
                     "SET OUT1 = 1  - włączenie wyjścia 1",
                     "SET $I10 = 100  - ustawienie w rejestrze modbus o adresie 10 wartości 100",
                     "SET NOWA = 200  - utworzenie nowej zmiennej NOWA (jeśli nie istnieje) i zapisanie do niej "
                     "liczby 200",
                     "SET LICZNIK = NOWA * 2  - utworzenie zmiennej LICZNIK (jeśli nie istnieje) i przypisanie do "
                     "niej zmiennej NOWA pomnożonej * 2",
                 }));
  Lines tim;
  RegisterHelp("TIM", tim);
  EXPECT_EQ(tim, (Lines{
                     " Uniwersalne timery o podstawie czasu 1 ms",
                     " ",
                     "PAREMETR:  TIM1...TIM5",
                     "DOSTĘP: zapis/odczyt",
                     "ZAKRES: 0..999999",
                     " ",
                     "PRZYKŁAD:",
                     "SET TIM1 = 0 - wyzerowanie timera 0",
                     "IF TIM1 > 50 - warunek spełniony, gdy wartosc timera > 50*1ms = 50ms",
                 }));
}

TEST(Help, EveryCommandKeyAndOnlyThose) {
  const Lines without = {"ELSE", "MOVELIN2_REL", "MOVETOCIRC"};
  for (const auto& c : controller::kCommands) {
    // The vector starts with one line so the test can tell that text is appended after it; more
    // than one line means a text was found.
    Lines lines{"kept"};
    CommandHelp(c.keyword, lines);
    const bool expected = std::find(without.begin(), without.end(), c.keyword) == without.end();
    EXPECT_EQ(lines.size() > 1, expected) << c.keyword;
    if (!expected) continue;
    EXPECT_EQ(lines[0], "kept");  // appended, never replaced
    const auto example = std::find(lines.begin(), lines.end(), "PRZYKŁAD:");
    ASSERT_NE(example, lines.end()) << c.keyword;
    // Each command text sets its example block off with a single-space line before the heading and
    // has at least one line after it.
    EXPECT_EQ(*(example - 1), " ") << c.keyword;
    EXPECT_NE(example + 1, lines.end()) << c.keyword;
  }
  // CASE and SWITCH give the same text, which carries the note that SWITCH cannot be nested.
  Lines shared1, shared2;
  CommandHelp("CASE", shared1);
  CommandHelp("SWITCH", shared2);
  EXPECT_EQ(shared1, shared2);
  EXPECT_NE(std::find(shared1.begin(), shared1.end(), "UWAGA: Funkcja SWITCH nie może być zagnieżdżona"),
            shared1.end());
  Lines delay;
  CommandHelp("DELAY", delay);
  EXPECT_NE(delay[0].find("Minimalna wartość 0.01 sek."), std::string::npos);
}

TEST(Help, EveryRegisterKeyFollowsTheLayout) {
  const Lines without = {"DestPos", "LinAcc", "LinAxis"};
  for (const auto& r : controller::kRegisters) {
    Lines lines;
    RegisterHelp(r.name, lines);
    const bool expected = std::find(without.begin(), without.end(), r.name) == without.end();
    // RegisterHelp starts from an empty vector here, so an empty result means the register has no
    // text.
    ASSERT_EQ(!lines.empty(), expected) << r.name;
    if (!expected) continue;
    // Seven fixed lines (description, blank, parameter, access, range or values, blank, example
    // heading) come before at least one example.
    ASSERT_GE(lines.size(), 8u) << r.name;
    EXPECT_EQ(lines[1], " ") << r.name;
    EXPECT_TRUE(lines[2].starts_with("PAREMETR: ")) << r.name;
    const std::string access = lines[3];
    EXPECT_TRUE(access == "DOSTĘP: zapis/odczyt" || access == "DOSTĘP: odczyt" || access == "DOSTĘP: zapis")
        << r.name;
    // The access line agrees with the register table.
    if (r.readOnly) {
      EXPECT_EQ(access, "DOSTĘP: odczyt") << r.name;
    }
    EXPECT_TRUE(lines[4].starts_with("ZAKRES: ") || lines[4].starts_with("WARTOŚCI:")) << r.name;
    EXPECT_EQ(lines[5], " ") << r.name;
    EXPECT_EQ(lines[6], "PRZYKŁAD:") << r.name;
  }
  // Unlike CommandHelp, RegisterHelp does not trim, so a padded name finds nothing.
  Lines untrimmed;
  RegisterHelp(" OUT", untrimmed);
  EXPECT_TRUE(untrimmed.empty());
  Lines unknown;
  CommandHelp("NOPE", unknown);
  EXPECT_TRUE(unknown.empty());
}
