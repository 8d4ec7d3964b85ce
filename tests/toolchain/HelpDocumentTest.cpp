#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "Help.h"
#include "HelpDocument.h"
#include "Lexicon.h"

using namespace kvl;

namespace {

// Every entry of the page by the keyword it describes and the section it
// stands in.
std::map<std::pair<std::string, std::string>, const HelpEntry*> ByTitle(const std::vector<HelpSection>& sections) {
  std::map<std::pair<std::string, std::string>, const HelpEntry*> out;
  for (const auto& s : sections)
    for (const auto& e : s.entries) out[{s.anchor, e.title}] = &e;
  return out;
}

std::multiset<std::string> Matches(const std::string& html, const std::regex& pattern) {
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str());
  return out;
}

}  // namespace

// One source of truth: the page is made from the lexicon tables, so every
// keyword of every table has its entry, with an anchor in the page.
TEST(HelpDocument, EveryLexiconKeywordHasAnEntry) {
  const auto sections = LanguageHelpSections();
  const auto entries = ByTitle(sections);
  const std::string html = LanguageHelpHtml();
  const auto anchors = Matches(html, std::regex("<a name=\"([^\"]+)\">"));
  auto expect = [&](const char* section, std::string_view name) {
    const auto it = entries.find({section, std::string(name)});
    ASSERT_NE(it, entries.end()) << section << " " << name;
    EXPECT_EQ(anchors.count(it->second->anchor), 1u) << it->second->anchor;
  };
  for (const auto& c : controller::kCommands) expect("sec-cmd", c.keyword);
  for (const auto& r : controller::kRegisters) expect("sec-reg", r.name);
  for (const auto& s : kInterruptSources) expect("sec-int", s);
  for (const auto& c : controller::kComparisons) expect("sec-cmp", c.name);
  for (const auto& o : controller::kOperators) expect("sec-op", o.name);
  for (const auto& c : kConstants) expect("sec-const", c.name);
  // Nothing else: an entry the tables do not hold would be made up.
  EXPECT_EQ(entries.size(), controller::kCommands.size() + controller::kRegisters.size() + kInterruptSources.size() + controller::kComparisons.size() +
                                controller::kOperators.size() + kConstants.size());
}

TEST(HelpDocument, AnchorsAreUniqueAndEveryLinkLands) {
  const std::string html = LanguageHelpHtml();
  const auto anchors = Matches(html, std::regex("<a name=\"([^\"]+)\">"));
  for (const auto& a : anchors) EXPECT_EQ(anchors.count(a), 1u) << a;
  const auto links = Matches(html, std::regex("<a href=\"#([^\"]+)\">"));
  ASSERT_FALSE(links.empty());
  for (const auto& l : links) EXPECT_EQ(anchors.count(l), 1u) << "dead link #" << l;
}

// The entries carry the hint panel's texts word for word, and what the
// tables know besides; an entry without a hint text still says that much.
TEST(HelpDocument, EntriesCarryTheHintTextsAndTheTables) {
  const auto sections = LanguageHelpSections();
  const auto entries = ByTitle(sections);
  for (const auto& c : controller::kCommands) {
    std::vector<std::string> hint;
    CommandHelp(c.keyword, hint);
    const HelpEntry* e = entries.at({"sec-cmd", std::string(c.keyword)});
    EXPECT_EQ(e->lines, hint) << c.keyword;
    EXPECT_NE(e->facts.find("kod operacji " + std::to_string(c.opcode) + "."), std::string::npos) << c.keyword;
  }
  for (const auto& r : controller::kRegisters) {
    std::vector<std::string> hint;
    RegisterHelp(r.name, hint);
    const HelpEntry* e = entries.at({"sec-reg", std::string(r.name)});
    EXPECT_EQ(e->lines, hint) << r.name;
    EXPECT_NE(e->facts.find(r.readOnly ? "tylko do odczytu" : "zapis i odczyt"), std::string::npos) << r.name;
  }
  // ELSE has no hint text; the texts of IF and ENDIF mention it.
  const HelpEntry* elseEntry = entries.at({"sec-cmd", "ELSE"});
  EXPECT_TRUE(elseEntry->lines.empty());
  EXPECT_EQ(elseEntry->seeAlso, (std::vector<std::string>{"cmd-IF", "cmd-ENDIF"}));
  // A constant shows the value the compiler puts in its place.
  EXPECT_NE(entries.at({"sec-const", "M_POS_OK"})->facts.find("wartością 4."), std::string::npos);
  // An interrupt source names its handler labels and the register that
  // switches it on.
  const auto& tick = entries.at({"sec-int", "TICK_100MS"})->lines;
  EXPECT_NE(tick[0].find("INT_TICK_100MS:"), std::string::npos);
  EXPECT_EQ(tick.back(), "Przerwanie włącza rejestr CFGINT_TICK_100MS.");
  EXPECT_EQ(entries.at({"sec-int", "USER_REG2"})->lines.back(), "Przerwanie włącza rejestr CFGINT_USER_REG.");
  // The same operator text in the two tables gives two entries.
  EXPECT_NE(entries.at({"sec-cmp", "|"})->anchor, entries.at({"sec-op", "|"})->anchor);
}

// Words of the texts that name other entries are links to them.
TEST(HelpDocument, TextsLinkToTheEntriesTheyName) {
  const std::string html = LanguageHelpHtml();
  // The SET text's first example links the output, not SET itself.
  EXPECT_NE(html.find("<tt>SET <a href=\"#reg-OUT\">OUT1</a> = 1  - włączenie wyjścia 1</tt>"), std::string::npos);
  // The OUT text's example links SET and the constant, not OUT.
  EXPECT_NE(html.find("<tt><a href=\"#cmd-SET\">SET</a> OUT1 = <a href=\"#const-ON\">ON</a>  - włączenie wyjścia 1</tt>"),
            std::string::npos);
  // The special characters of the operators are escaped in titles.
  EXPECT_NE(html.find("<a name=\"cmp-x2626\">&amp;&amp;</a>"), std::string::npos);
}

TEST(HelpDocument, WordsAsAProgramWritesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"SET", "cmd-SET"},
      {"MODBUSR_NREG", "cmd-MODBUSR_NREG"},
      {"OUT", "reg-OUT"},
      {"OUT4", "reg-OUT"},
      {"PosM2", "reg-PosM"},
      {"OUTPUTS", "reg-OUTPUTS"},
      {"CFGINT_TICK_100MS", "reg-CFGINT_TICK_100MS"},
      {"MEM_INT0", "reg-MEM_INT"},
      {"IN1", "reg-IN"},  // the input, not the interrupt source
      {"M1", "reg-M"},
      {"MODBUS", "int-MODBUS"},
      {"INT_IN1", "int-IN1"},
      {"HARDINT_TICK", "int-TICK"},
      {"INT_NOPE", ""},
      {"sqrt", "op-sqrt"},
      {"MODBUSR_REAL", "op-MODBUSR_REAL"},
      {"M_POS_OK", "const-M_POS_OK"},
      {"OFF", "const-OFF"},
      {"OUTPUTS1", ""},  // a bare register with a number
      {"set", ""},       // case-sensitive
      {"LICZNIK", ""},
      {"", ""},
  };
  for (const auto& [word, anchor] : cases) EXPECT_EQ(HelpAnchorForWord(word), anchor) << word;
}
