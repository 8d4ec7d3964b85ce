/*
 * Defines the interrupt sources, constants and name separators, and finds words in these and in
 * the controller's tables. Each Find function builds its TableIndex once, in a function-local
 * static on its first call. A lookup first rejects a token by its first byte and length, then
 * hashes it into the NameIndex, and returns the table row or -1. IsReservedName combines
 * FindCommand and FindRegister with a separator set that is also built once from kNameSeparators.
 */
#include "Lexicon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "NameIndex.h"
#include "controller/Memory.h"

namespace kvl {
namespace {

// The retentive-memory codes are stored as value texts like every constant;
// the text is built once from the shared numeric definition.
template <std::uint16_t V>
struct DecimalText {
  // Digits come out least significant first into rev and are then reversed: V = 123 gives rev
  // "321" and s "123". Six chars hold the five digits of 65535 plus the zero that length() stops
  // at.
  static constexpr auto Make() {
    std::array<char, 6> s{};
    std::uint16_t v = V;
    int n = 0;
    char rev[6]{};
    do {
      rev[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i) s[i] = rev[n - 1 - i];
    return s;
  }
  static constexpr std::array<char, 6> text = Make();
  static constexpr std::string_view view{text.data(), std::char_traits<char>::length(text.data())};
};

// The tables are searched for every token of every line, so each gets a
// hash index, built on first use, and a note of the lengths its names have
// for each first byte: most tokens that are no name of the table are turned
// away by that alone.
struct TableIndex {
  NameIndex names;
  // Names of 31 bytes or more share bit 31, so a long token is never wrongly turned away by the
  // filter; it only reaches the hash lookup.
  std::array<std::uint32_t, 256> lengths{};  // bit min(length, 31)

  static unsigned LengthBit(std::size_t n) { return static_cast<unsigned>(std::min<std::size_t>(n, 31)); }
  bool MayHold(std::string_view s) const {
    // A table holding «SET» sets bit 3 of lengths['S']; the token «SETX» tests bit 4 and, with no
    // other four-byte S-name, is rejected without hashing. Empty text is always rejected.
    return !s.empty() && (lengths[static_cast<unsigned char>(s[0])] >> LengthBit(s.size()) & 1u);
  }
};

template <std::size_t N, class T, class Key>
TableIndex IndexOver(const std::array<T, N>& table, Key key) {
  TableIndex index;
  const auto nameAt = [&](int i) { return key(table[i]); };
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = key(table[i]);
    // NameIndex::Add ignores a name already present, so a repeated name keeps its first row,
    // matching the first-match rule of a search from the front.
    index.names.Add(name, static_cast<int>(i), nameAt);
    // An empty name adds no length bit; MayHold turns away empty text before any hash lookup.
    if (!name.empty()) index.lengths[static_cast<unsigned char>(name[0])] |= 1u << TableIndex::LengthBit(name.size());
  }
  return index;
}

template <std::size_t N, class T, class Key>
int Lookup(const TableIndex& index, const std::array<T, N>& table, std::string_view text, Key key) {
  if (!index.MayHold(text)) return -1;
  return index.names.Find(text, [&](int i) { return key(table[i]); });
}

std::string_view KeywordOf(const controller::CommandInfo& c) { return c.keyword; }
std::string_view NameOf(const controller::RegisterInfo& r) { return r.name; }
std::string_view NameOf(const controller::CodedName& c) { return c.name; }
std::string_view Itself(std::string_view s) { return s; }

// Bytes that separate names, from the one-character separators; a longer
// separator is kept for a text search only when none of its characters is
// a separator on its own (today none is).
struct Separators {
  std::array<bool, 256> single{};
  std::vector<std::string_view> longer;
};

Separators MakeSeparators() {
  Separators s;
  for (std::string_view sep : kNameSeparators)
    if (sep.size() == 1) s.single[static_cast<unsigned char>(sep[0])] = true;
  // A longer separator holding a single-byte separator is dropped, because the byte scan in
  // IsReservedName already catches any name containing it: «/;» holds «/», so it is not kept.
  for (std::string_view sep : kNameSeparators) {
    if (sep.size() == 1) continue;
    if (std::none_of(sep.begin(), sep.end(), [&](char c) { return s.single[static_cast<unsigned char>(c)]; }))
      s.longer.push_back(sep);
  }
  return s;
}

}  // namespace

// FindInterruptSource returns a position in this array, so the order of the entries is the
// numbering of the sources.
const std::array<std::string_view, controller::source::kCount> kInterruptSources = {
    "IN1",        "IN2",         "IN3",       "IN4",       "IN5",       "IN6",
    "IN7",        "IN8",         "IN9",       "IN10",      "IN11",      "IN12",
    "IN13",       "IN14",        "IN15",      "IN16",      "IN17",      "IN18",
    "IN19",       "IN20",        "IN21",      "IN22",      "IN23",      "IN24",
    "IN25",       "IN26",        "IN27",      "IN28",      "IN29",      "IN30",
    "IN31",       "MODBUS",      "TICK",      "TICK_100MS", "TICK_1000MS", "USER_REG0",
    "USER_REG1",  "USER_REG2",   "USER_REG3", "M1",        "M2",        "M3",
    "M4",
};



// Values are texts, as a program would write them; the last three are built from the controller's
// numeric definitions, so they follow those definitions.
const std::array<ConstantInfo, 22> kConstants = {{
    {"OFF", "0"},
    {"ON", "1"},
    {"OPEN", "0"},
    {"CLOSE", "1"},
    {"M_OFF", "0"},
    {"M_ON", "1"},
    {"M_SPEED", "2"},
    {"M_POS_SEARCH", "3"},
    {"M_POS_OK", "4"},
    {"M_POS_ERROR", "5"},
    {"M_HOMING", "6"},
    {"M_FAULT", "7"},
    {"M_POS_CORRECTION", "8"},
    {"M_POS_LIML", "9"},
    {"M_POS_LIMR", "10"},
    {"RIS", "1"},
    {"FALL", "2"},
    {"RIS_FALL", "3"},
    {"HIGH", "4"},
    {"MEM_READ", DecimalText<controller::MEM_READ>::view},
    {"MEM_SAVE", DecimalText<controller::MEM_SAVE>::view},
    {"MEM_RESET", DecimalText<controller::MEM_RESET>::view},
}};

const std::array<std::string_view, 18> kNameSeparators = {
    "/", "\\", "[", "]", "(", ")", "#", "%", "^", "$", "&", "-", "+", "/;", ".", ",", " ", "\t",
};

int FindCommand(std::string_view keyword) {
  // The index is built on the first call and reused for every later one.
  static const TableIndex index = IndexOver(controller::kCommands, KeywordOf);
  return Lookup(index, controller::kCommands, keyword, KeywordOf);
}

int FindRegister(std::string_view name) {
  static const TableIndex index = IndexOver(controller::kRegisters, [](const controller::RegisterInfo& r) { return NameOf(r); });
  return Lookup(index, controller::kRegisters, name, [](const controller::RegisterInfo& r) { return NameOf(r); });
}

int FindInterruptSource(std::string_view name) {
  static const TableIndex index = IndexOver(kInterruptSources, Itself);
  return Lookup(index, kInterruptSources, name, Itself);
}

int FindComparison(std::string_view text) {
  static const TableIndex index = IndexOver(controller::kComparisons, [](const controller::CodedName& c) { return NameOf(c); });
  return Lookup(index, controller::kComparisons, text, [](const controller::CodedName& c) { return NameOf(c); });
}

int FindOperator(std::string_view text) {
  static const TableIndex index = IndexOver(controller::kOperators, [](const controller::CodedName& c) { return NameOf(c); });
  return Lookup(index, controller::kOperators, text, [](const controller::CodedName& c) { return NameOf(c); });
}

int IsReservedName(std::string_view name) {
  // A whole-name match with a command or register returns 16 before any separator scan, so 15 is
  // reported only for names that are not keywords.
  if (FindCommand(name) >= 0 || FindRegister(name) >= 0) return 16;
  static const Separators separators = MakeSeparators();
  for (char c : name)
    if (separators.single[static_cast<unsigned char>(c)]) return 15;
  for (std::string_view separator : separators.longer)
    if (name.find(separator) != std::string_view::npos) return 15;
  return 0;
}

bool IsInterruptLabelName(std::string_view name) {
  // The comparison is case-sensitive: «int_A» is not an interrupt label.
  return name.starts_with("INT_") || name.starts_with("HARDINT_");
}

}  // namespace kvl
