#pragma once
// The language help as one HTML page, built from the lexicon tables and the
// hint texts the compiler holds: every command, register, interrupt source,
// comparison, operator and constant gets an entry, so a keyword added to the
// lexicon is in the help without anyone writing it there. Nothing here is
// written by hand beyond short words for the operators: an entry the hint
// texts say nothing about shows what the tables know (code, index, access)
// and the entries that mention it.

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

struct HelpEntry {
  std::string anchor;               // unique in the page: "cmd-SET", "reg-OUT", "op-x2B"
  std::string title;                // the keyword as a program writes it
  std::string kind;                 // "komenda", "rejestr", ... (Polish, shown beside the title)
  std::string facts;                // what the tables say: code, index, access
  std::vector<std::string> lines;   // the hint text, UTF-8; " " is a blank line
  std::vector<std::string> seeAlso; // anchors of the entries whose text mentions this one
};

struct HelpSection {
  std::string anchor;  // "sec-cmd"
  std::string title;
  std::vector<HelpEntry> entries;
};

// In lexicon order within each section.
std::vector<HelpSection> LanguageHelpSections();

// The whole page, UTF-8. Links between entries are fragment links (#anchor);
// every entry's title is the text of an anchor named after the entry.
std::string LanguageHelpHtml();

// The entry for a word as a program writes it («SET», «OUT4», «PosM»,
// «INT_IN1», «sqrt», «M_POS_OK»); empty for a word the language does not
// know (a variable, a label). A register name wins over an interrupt source
// of the same spelling: «IN1» in a program is the input.
std::string HelpAnchorForWord(std::string_view word);

}  // namespace kvl
