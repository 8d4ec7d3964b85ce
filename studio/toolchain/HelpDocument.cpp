/*
 * Builds a reference of the controller's language from the compiler's tables and renders it as one
 * HTML page. BuildSections makes six sections in fixed order: commands, registers, interrupt
 * sources, comparisons, operators and functions, and constants. Each table row becomes one entry,
 * whose help lines come from Help.cpp or are written here. A second pass then fills each entry's
 * see-also list with the entries whose lines mention it. HelpAnchorForWord maps a word to an
 * entry's anchor, and both that pass and Linked use it with the same word splitting, so links and
 * see-also lists agree. Nothing is cached: each public call rebuilds every section.
 */
#include "HelpDocument.h"

#include <cstdio>
#include <map>
#include <set>

#include "Compiler.h"
#include "Help.h"
#include "Lexicon.h"

namespace kvl {
namespace {

// The only words written here: what each operator does. An operator added
// to the tables without a word here still gets its entry, from its code.
struct OperatorWord {
  std::string_view name;
  std::string_view text;
};

// Looked up by exact name. A comparison missing here gets no description line, but keeps its facts
// line and its example. "&" and "|" also appear among the operators with other words, because as
// comparisons they test the result for non-zero.
constexpr OperatorWord kComparisonWords[] = {
    {"<", "mniejsze niż"},
    {"=", "równe"},
    {">", "większe niż"},
    {">=", "większe lub równe"},
    {"<=", "mniejsze lub równe"},
    {"!=", "różne"},
    {"&", "iloczyn bitowy argumentów różny od zera"},
    {"|", "suma bitowa argumentów różna od zera"},
    {"&&", "oba argumenty różne od zera"},
    {"||", "co najmniej jeden argument różny od zera"},
};

// Entries whose name starts with a letter are functions, and that also selects their example form
// in BuildSections. Each MODBUSR_ text ends by naming the two arguments that its example supplies.
constexpr OperatorWord kOperatorWords[] = {
    {"+", "dodawanie"},
    {"-", "odejmowanie"},
    {"*", "mnożenie"},
    {"/", "dzielenie"},
    {"&", "iloczyn bitowy"},
    {"%", "reszta z dzielenia"},
    {"|", "suma bitowa"},
    {"!", "negacja logiczna: 1, gdy argument jest równy 0, w przeciwnym razie 0"},
    {">>", "przesunięcie bitowe w prawo"},
    {"<<", "przesunięcie bitowe w lewo"},
    {"||", "suma logiczna"},
    {"&&", "iloczyn logiczny"},
    {"min", "mniejszy z dwóch argumentów"},
    {"max", "większy z dwóch argumentów"},
    {"sqrt", "pierwiastek kwadratowy"},
    {"sin", "sinus"},
    {"cos", "cosinus"},
    {"tg", "tangens"},
    {"ctg", "cotangens"},
    {"asin", "arcus sinus"},
    {"acos", "arcus cosinus"},
    {"MODBUSR_IN", "odczyt wejścia urządzenia podrzędnego Modbus RTU: adres urządzenia, adres"},
    {"MODBUSR_OUT", "odczyt wyjścia urządzenia podrzędnego Modbus RTU: adres urządzenia, adres"},
    {"MODBUSR_I", "odczyt rejestru INT urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru"},
    {"MODBUSR_DI", "odczyt rejestru DINT urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru"},
    {"MODBUSR_W", "odczyt rejestru WORD urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru"},
    {"MODBUSR_DW", "odczyt rejestru DWORD urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru"},
    {"MODBUSR_REAL", "odczyt rejestru REAL urządzenia podrzędnego Modbus RTU: adres urządzenia, adres rejestru"},
};

// Linear search; the template takes the array size so both tables share one function. An empty
// view means no word, and callers test for that with empty().
template <std::size_t N>
std::string_view WordFor(const OperatorWord (&words)[N], std::string_view name) {
  for (const auto& w : words)
    if (w.name == name) return w.text;
  return {};
}

// Bytes of 0x80 and above count as word characters, so a UTF-8 Polish letter never splits a word,
// while symbols, spaces and punctuation end one. The see-also pass and Linked split lines by this
// same rule.
bool IsWordChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Names made of word characters stand as they are in an anchor; operator
// symbols are written as their bytes in hexadecimal ("op-x2B" for "+").
std::string AnchorPart(std::string_view name) {
  // A name is plain when it is non-empty and made only of letters, digits and underscores; any
  // other name, including an empty one, takes the hex form.
  bool plain = !name.empty();
  for (char c : name) plain = plain && (IsLetter(c) || IsDigit(c) || c == '_');
  if (plain) return std::string(name);
  // The leading x keeps hex anchors apart from plain names. For example, ">=" becomes "x3E3D", and
  // an empty name becomes just "x".
  std::string out = "x";
  char hex[3];
  for (char c : name) {
    // The cast makes every byte print as exactly two digits, and hex has room for those two digits
    // and the terminator.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out;
}

std::string Code(int code) {
  char text[24];
  // Writes decimal then hex; for example, 10 gives "10 (0x0A)". snprintf truncates rather than
  // writing past the buffer.
  std::snprintf(text, sizeof text, "%d (0x%02X)", code, code);
  return text;
}

// The grey facts line of a register entry. For an indexed register named X it reads "Rejestr, kod
// N; zapisywany z numerem za nazwą (X1, X2 ...); " and then the access text.
std::string RegisterFacts(const controller::RegisterInfo& r) {
  std::string name(r.name);
  std::string facts = "Rejestr, kod " + std::to_string(r.code) + "; ";
  facts += r.indexed ? "zapisywany z numerem za nazwą (" + name + "1, " + name + "2 ...); "
                     : "zapisywany bez numeru; ";
  facts += r.readOnly ? "tylko do odczytu." : "zapis i odczyt.";
  return facts;
}

// The configuration register of an interrupt source: "CFGINT_" and the
// source's name without its number (IN5 → CFGINT_IN, TICK_100MS →
// CFGINT_TICK_100MS).
std::string ConfigRegisterOf(std::string_view source) {
  while (!source.empty() && IsDigit(source.back())) source.remove_suffix(1);
  const std::string name = "CFGINT_" + std::string(source);
  // An empty result tells BuildSections to leave out the line naming the enabling register.
  return FindRegister(name) >= 0 ? name : std::string();
}

// Section order and table order together fix the order of the page index, the page itself and
// every see-also list.
std::vector<HelpSection> BuildSections() {
  std::vector<HelpSection> sections;

  HelpSection commands{"sec-cmd", "Komendy", {}};
  for (const auto& c : controller::kCommands) {
    HelpEntry e{"cmd-" + AnchorPart(c.keyword), std::string(c.keyword), "komenda",
                "Komenda, kod operacji " + std::to_string(c.opcode) + ".", {}, {}};
    // Appends the Help.cpp text; a keyword without one still gets an entry, holding only its facts
    // line.
    CommandHelp(c.keyword, e.lines);
    commands.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(commands));

  HelpSection registers{"sec-reg", "Rejestry", {}};
  for (const auto& r : controller::kRegisters) {
    HelpEntry e{"reg-" + AnchorPart(r.name), std::string(r.name), "rejestr", RegisterFacts(r), {}, {}};
    RegisterHelp(r.name, e.lines);
    registers.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(registers));

  HelpSection interrupts{"sec-int", "Źródła przerwań", {}};
  // The loop index is the source number printed in the facts, so the table's order is the sources'
  // numbering.
  for (std::size_t i = 0; i < kInterruptSources.size(); ++i) {
    const std::string name(kInterruptSources[i]);
    HelpEntry e{"int-" + AnchorPart(name), name, "przerwanie",
                "Źródło przerwania nr " + std::to_string(i) + ".", {}, {}};
    e.lines.push_back("Obsługą przerwania jest etykieta INT_" + name + ": zakończona komendą RETURN albo HARDINT_" +
                      name + ": (bez RETURN).");
    e.lines.push_back("Sterownik zgłasza błąd, gdy włączone przerwanie nie ma etykiety obsługi.");
    if (const std::string reg = ConfigRegisterOf(name); !reg.empty())
      e.lines.push_back("Przerwanie włącza rejestr " + reg + ".");
    interrupts.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(interrupts));

  HelpSection comparisons{"sec-cmp", "Porównania", {}};
  for (const auto& c : controller::kComparisons) {
    HelpEntry e{"cmp-" + AnchorPart(c.name), std::string(c.name), "porównanie",
                "Porównanie, kod " + Code(c.code) + "; stoi między argumentami warunku IF, WHILE lub WAIT.", {}, {}};
    if (const auto word = WordFor(kComparisonWords, c.name); !word.empty())
      e.lines.push_back("Warunek spełniony, gdy: " + std::string(word) + ".");
    // The blank row, the marker and the example follow the layout Help.cpp uses, so WriteEntry
    // renders them the same way.
    e.lines.push_back(" ");
    e.lines.push_back("PRZYKŁAD:");
    e.lines.push_back("IF A " + std::string(c.name) + " B");
    comparisons.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(comparisons));

  HelpSection operators{"sec-op", "Operatory i funkcje", {}};
  for (const auto& o : controller::kOperators) {
    const std::string name(o.name);
    // A name starting with a letter, such as sqrt or MODBUSR_I, is a function; a symbol is an
    // infix operator.
    const bool function = IsLetter(name.front());
    HelpEntry e{"op-" + AnchorPart(name), name, function ? "funkcja" : "operator",
                std::string(function ? "Funkcja" : "Operator") + " przypisania SET, kod " + Code(o.code) + ".", {},
                {}};
    if (const auto word = WordFor(kOperatorWords, name); !word.empty()) e.lines.emplace_back(word);
    e.lines.push_back(" ");
    e.lines.push_back("PRZYKŁAD:");
    // "!" is unary, MODBUSR_ reads take two arguments, min and max take two, other functions take
    // one, and symbols sit between A and B. For example, "<<" gives "SET X = A << B".
    if (name == "!") e.lines.push_back("SET X = !A");
    else if (function && name.starts_with("MODBUSR_")) e.lines.push_back("SET X = " + name + "(1, 10)");
    else if (name == "min" || name == "max") e.lines.push_back("SET X = " + name + "(A, B)");
    else if (function) e.lines.push_back("SET X = " + name + "(A)");
    else e.lines.push_back("SET X = A " + name + " B");
    operators.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(operators));

  HelpSection constants{"sec-const", "Stałe", {}};
  for (const auto& c : kConstants) {
    HelpEntry e{"const-" + AnchorPart(c.name), std::string(c.name), "stała",
                "Stała; w programie zastępowana wartością " + std::string(c.value) + ".", {}, {}};
    constants.entries.push_back(std::move(e));
  }
  sections.push_back(std::move(constants));

  // Who mentions whom: every word of a text that names another entry.
  std::map<std::string, std::vector<std::string>> mentionedBy;
  // Only help lines are scanned, never titles or facts. An entry names each target at most once
  // and never itself, and targets collect their referrers in section and entry order. For example,
  // every comparison's example starts with IF, so IF's see-also lists all the comparisons.
  for (const auto& s : sections)
    for (const auto& e : s.entries) {
      std::set<std::string> seen;
      for (const auto& line : e.lines)
        for (std::size_t i = 0; i < line.size();) {
          if (!IsWordChar(line[i])) {
            ++i;
            continue;
          }
          std::size_t end = i;
          while (end < line.size() && IsWordChar(line[end])) ++end;
          const std::string target = HelpAnchorForWord(std::string_view(line).substr(i, end - i));
          if (!target.empty() && target != e.anchor && seen.insert(target).second)
            mentionedBy[target].push_back(e.anchor);
          i = end;
        }
    }
  // An entry that no other entry mentions keeps an empty see-also, and WriteEntry prints no
  // see-also line for it.
  for (auto& s : sections)
    for (auto& e : s.entries)
      if (auto it = mentionedBy.find(e.anchor); it != mentionedBy.end()) e.seeAlso = it->second;
  return sections;
}

// Replaces the four characters that HTML gives meaning to in text and attributes; every other
// byte, UTF-8 included, passes through unchanged.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A line of text with every word that names another entry made a link.
std::string Linked(std::string_view line, const std::string& self) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsWordChar(line[i])) {
      out += Escape(line.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && IsWordChar(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    const std::string target = HelpAnchorForWord(word);
    // A word naming the entry being written stays plain text, so an entry never links to itself.
    if (!target.empty() && target != self) out += "<a href=\"#" + target + "\">" + Escape(word) + "</a>";
    else out += Escape(word);
    i = end;
  }
  return out;
}

// Linear search returning the first entry with the anchor, or null when no entry has it.
const HelpEntry* FindEntry(const std::vector<HelpSection>& sections, const std::string& anchor) {
  for (const auto& s : sections)
    for (const auto& e : s.entries)
      if (e.anchor == anchor) return &e;
  return nullptr;
}

// Writes a heading carrying the named anchor and the kind, then the grey facts, then the lines,
// then the see-also links.
void WriteEntry(std::string& html, const HelpEntry& e, const std::vector<HelpSection>& sections) {
  html += "<h3><a name=\"" + e.anchor + "\">" + Escape(e.title) + "</a> <span style=\"font-weight:normal;"
          "color:#606060\">(" + e.kind + ")</span></h3>\n";
  html += "<p style=\"color:#606060\">" + Escape(e.facts) + "</p>\n";
  if (!e.lines.empty()) {
    html += "<p>";
    bool examples = false;
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
      const std::string& line = e.lines[i];
      if (i > 0) html += "<br>\n";
      // A one-space line adds only the break written just before it, which shows as an empty row.
      if (line == " ") continue;
      // From the marker on, every non-blank line is an example set in monospace; the flag never
      // switches back.
      if (line == "PRZYKŁAD:") {
        html += "<b>" + Escape(line) + "</b>";
        examples = true;
      } else if (examples) {
        html += "<tt>" + Linked(line, e.anchor) + "</tt>";
      } else {
        html += Linked(line, e.anchor);
      }
    }
    html += "</p>\n";
  }
  if (!e.seeAlso.empty()) {
    html += "<p>Zobacz też: ";
    for (std::size_t i = 0; i < e.seeAlso.size(); ++i) {
      // Every see-also anchor was taken from an entry of these same sections, so the lookup finds
      // it.
      const HelpEntry* other = FindEntry(sections, e.seeAlso[i]);
      if (i > 0) html += ", ";
      html += "<a href=\"#" + other->anchor + "\">" + Escape(other->title) + "</a>";
    }
    html += "</p>\n";
  }
}

}  // namespace

// Returns a freshly built copy; later changes by the caller do not affect the next call.
std::vector<HelpSection> LanguageHelpSections() { return BuildSections(); }

// The page starts with a top anchor and a section index joined by " | ". Each section then gets
// its list of entry links, its entries and a link back to the top.
std::string LanguageHelpHtml() {
  const std::vector<HelpSection> sections = BuildSections();
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>QTR316 - język programów</title></head>\n"
      "<body>\n<h1><a name=\"top\">Język programów sterownika QTR316</a></h1>\n<p>";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) html += " | ";
    html += "<a href=\"#" + sections[i].anchor + "\">" + Escape(sections[i].title) + "</a>";
  }
  html += "</p>\n";
  for (const auto& s : sections) {
    html += "<h2><a name=\"" + s.anchor + "\">" + Escape(s.title) + "</a></h2>\n<p>";
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
      if (i > 0) html += " ";
      html += "<a href=\"#" + s.entries[i].anchor + "\">" + Escape(s.entries[i].title) + "</a>";
    }
    html += "</p>\n";
    for (const auto& e : s.entries) WriteEntry(html, e, sections);
    html += "<p><a href=\"#top\">Do początku</a></p>\n";
  }
  html += "</body></html>\n";
  return html;
}

// Tries the kinds in this order and returns the first hit: command, register, constant,
// letter-named operator, indexed register, handler label, interrupt source. A word that is both a
// command and a register therefore links to the command. Symbol operators are never returned.
// Empty input returns empty.
std::string HelpAnchorForWord(std::string_view word) {
  if (word.empty()) return {};
  if (FindCommand(word) >= 0) return "cmd-" + AnchorPart(word);
  if (FindRegister(word) >= 0) return "reg-" + AnchorPart(word);
  for (const auto& c : kConstants)
    if (c.name == word) return "const-" + AnchorPart(word);
  if (IsLetter(word.front()) && FindOperator(word) >= 0) return "op-" + AnchorPart(word);
  // A word with a number attached links to its register only when that register is marked indexed.
  const IndexedNameView split = SplitIndexedNameView(word);
  if (split.hasIndex) {
    const int row = FindRegister(split.name);
    if (row >= 0 && controller::kRegisters[row].indexed) return "reg-" + AnchorPart(split.name);
  }
  // The handler labels INT_x and HARDINT_x link to source x when x is an interrupt source.
  for (std::string_view prefix : {"INT_", "HARDINT_"})
    if (word.starts_with(prefix) && FindInterruptSource(word.substr(prefix.size())) >= 0)
      return "int-" + AnchorPart(word.substr(prefix.size()));
  if (FindInterruptSource(word) >= 0) return "int-" + AnchorPart(word);
  return {};
}

}  // namespace kvl
