#include "Lexicon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "NameIndex.h"
#include "RetentiveMemory.h"

namespace kvl {
namespace {

// The retentive-memory codes are stored as value texts like every constant;
// the text is built once from the shared numeric definition.
template <std::uint16_t V>
struct DecimalText {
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
  std::array<std::uint32_t, 256> lengths{};  // bit min(length, 31)

  static unsigned LengthBit(std::size_t n) { return static_cast<unsigned>(std::min<std::size_t>(n, 31)); }
  bool MayHold(std::string_view s) const {
    return !s.empty() && (lengths[static_cast<unsigned char>(s[0])] >> LengthBit(s.size()) & 1u);
  }
};

template <std::size_t N, class T, class Key>
TableIndex IndexOver(const std::array<T, N>& table, Key key) {
  TableIndex index;
  const auto nameAt = [&](int i) { return key(table[i]); };
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = key(table[i]);
    index.names.Add(name, static_cast<int>(i), nameAt);
    if (!name.empty()) index.lengths[static_cast<unsigned char>(name[0])] |= 1u << TableIndex::LengthBit(name.size());
  }
  return index;
}

template <std::size_t N, class T, class Key>
int Lookup(const TableIndex& index, const std::array<T, N>& table, std::string_view text, Key key) {
  if (!index.MayHold(text)) return -1;
  return index.names.Find(text, [&](int i) { return key(table[i]); });
}

std::string_view KeywordOf(const CommandInfo& c) { return c.keyword; }
std::string_view NameOf(const RegisterInfo& r) { return r.name; }
std::string_view NameOf(const CodedName& c) { return c.name; }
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
  for (std::string_view sep : kNameSeparators) {
    if (sep.size() == 1) continue;
    if (std::none_of(sep.begin(), sep.end(), [&](char c) { return s.single[static_cast<unsigned char>(c)]; }))
      s.longer.push_back(sep);
  }
  return s;
}

}  // namespace

const std::array<CommandInfo, 41> kCommands = {{
    {"SET", 1},           {"IF", 2},           {"ELSE", 4},          {"ENDIF", 3},
    {"WAIT", 7},          {"WHILE", 5},        {"ENDWHILE", 6},      {"SWITCH", 14},
    {"CASE", 15},         {"ENDSWITCH", 16},   {"DELAY", 8},         {"JUMP", 9},
    {"RETURN", 10},       {"END", 12},         {"PULSE", 17},        {"MODBUSW_OUT", 20},
    {"MODBUSW_I", 21},    {"MODBUSW_DI", 22},  {"MODBUSW_W", 23},    {"MODBUSW_DW", 24},
    {"MODBUSW_REAL", 25}, {"MODBUSR_NREG", 26}, {"MEM_COPY", 30},    {"MEM_SET", 31},
    {"HOME", 100},        {"VABS", 101},       {"VREL", 102},        {"PABS", 103},
    {"PREL", 104},        {"BRAKE", 105},      {"STOP", 106},        {"WAITPOS", 107},
    {"MOVEPTP", 108},     {"MOVELIN", 109},    {"MOVELIN_REL", 110}, {"MOVELIN2", 116},
    {"MOVELIN2_REL", 117}, {"MOVETOCIRC", 111}, {"DOCIRC", 112},     {"DOARC", 115},
    {"PROGRESET", 13},
}};

const std::array<RegisterInfo, 49> kRegisters = {{
    {"OUT", 0, true, false},
    {"OUTPUTS", 1, false, false},
    {"IN", 2, true, true},
    {"INPUTS", 3, false, true},
    {"AIN", 4, true, true},
    {"STATUS", 5, false, true},
    {"M", 6, true, false},
    {"AccM", 7, true, false},
    {"DecM", 8, true, false},
    {"PosM", 9, true, false},
    {"VmaxM", 10, true, false},
    {"VactM", 11, true, true},
    {"StatM", 12, true, false},
    {"ENC", 13, true, false},
    {"XENC", 14, true, true},
    {"LimLM", 15, true, false},
    {"LimRM", 16, true, false},
    {"FASTIN", 17, true, true},
    {"DestPos", 18, true, true},
    {"PTPM", 30, true, false},
    {"CircX", 31, false, false},
    {"CircY", 32, false, false},
    {"CircR", 33, false, false},
    {"CircA", 34, false, false},
    {"LinX", 35, false, false},
    {"LinY", 36, false, false},
    {"LinVel", 37, false, false},
    {"LinAcc", 38, false, false},
    {"LinAxis", 44, false, false},
    {"VisionNew", 39, false, false},
    {"VisionNo", 40, false, false},
    {"VisionX", 41, false, false},
    {"VisionY", 42, false, false},
    {"VisionA", 43, false, false},
    {"CFGINT_IN", 100, true, false},
    {"CFGINT_MODBUS", 101, false, false},
    {"CFGINT_TICK", 102, false, false},
    {"CFGINT_TICK_100MS", 103, false, false},
    {"CFGINT_TICK_1000MS", 104, false, false},
    {"CFGINT_USER_REG", 105, true, false},
    {"CFGINT_M", 106, true, false},
    {"TIM", 110, true, false},
    {"TIMA", 111, true, false},
    {"TIMB", 112, true, false},
    {"MEM_INDEX", 120, false, false},
    {"MEM_INT", 121, true, false},
    {"MEM_DINT", 122, true, false},
    {"MEM_REAL", 123, true, false},
    {"MEM_RETENT_CTRL", 130, false, false},
}};

const std::array<std::string_view, 43> kInterruptSources = {
    "IN1",        "IN2",         "IN3",       "IN4",       "IN5",       "IN6",
    "IN7",        "IN8",         "IN9",       "IN10",      "IN11",      "IN12",
    "IN13",       "IN14",        "IN15",      "IN16",      "IN17",      "IN18",
    "IN19",       "IN20",        "IN21",      "IN22",      "IN23",      "IN24",
    "IN25",       "IN26",        "IN27",      "IN28",      "IN29",      "IN30",
    "IN31",       "MODBUS",      "TICK",      "TICK_100MS", "TICK_1000MS", "USER_REG0",
    "USER_REG1",  "USER_REG2",   "USER_REG3", "M1",        "M2",        "M3",
    "M4",
};

const std::array<CodedName, 10> kComparisons = {{
    {"<", 0x3C}, {"=", 0x3D}, {">", 0x3E}, {">=", 0x7B}, {"<=", 0x79},
    {"!=", 0x5E}, {"&", 0x26}, {"|", 0x7C}, {"&&", 0x4C}, {"||", 0xF8},
}};

const std::array<CodedName, 28> kOperators = {{
    {"+", 0x2B},           {"-", 0x2D},          {"*", 0x2A},         {"/", 0x2F},
    {"&", 0x26},           {"%", 0x25},          {"|", 0xAE},         {"!", 0x21},
    {">>", 0x7C},          {"<<", 0x78},         {"||", 0xF8},        {"&&", 0x4C},
    {"min", 0xC8},         {"max", 0xC9},        {"sqrt", 0xCA},      {"sin", 0xCB},
    {"cos", 0xCC},         {"tg", 0xCD},         {"ctg", 0xCE},       {"asin", 0xCF},
    {"acos", 0xD0},        {"MODBUSR_IN", 0xDC}, {"MODBUSR_OUT", 0xDD}, {"MODBUSR_I", 0xDE},
    {"MODBUSR_DI", 0xDF},  {"MODBUSR_W", 0xE0},  {"MODBUSR_DW", 0xE1}, {"MODBUSR_REAL", 0xE2},
}};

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
    {"MEM_READ", DecimalText<devlink::MEM_READ>::view},
    {"MEM_SAVE", DecimalText<devlink::MEM_SAVE>::view},
    {"MEM_RESET", DecimalText<devlink::MEM_RESET>::view},
}};

const std::array<std::string_view, 18> kNameSeparators = {
    "/", "\\", "[", "]", "(", ")", "#", "%", "^", "$", "&", "-", "+", "/;", ".", ",", " ", "\t",
};

int FindCommand(std::string_view keyword) {
  static const TableIndex index = IndexOver(kCommands, KeywordOf);
  return Lookup(index, kCommands, keyword, KeywordOf);
}

int FindRegister(std::string_view name) {
  static const TableIndex index = IndexOver(kRegisters, [](const RegisterInfo& r) { return NameOf(r); });
  return Lookup(index, kRegisters, name, [](const RegisterInfo& r) { return NameOf(r); });
}

int FindInterruptSource(std::string_view name) {
  static const TableIndex index = IndexOver(kInterruptSources, Itself);
  return Lookup(index, kInterruptSources, name, Itself);
}

int FindComparison(std::string_view text) {
  static const TableIndex index = IndexOver(kComparisons, [](const CodedName& c) { return NameOf(c); });
  return Lookup(index, kComparisons, text, [](const CodedName& c) { return NameOf(c); });
}

int FindOperator(std::string_view text) {
  static const TableIndex index = IndexOver(kOperators, [](const CodedName& c) { return NameOf(c); });
  return Lookup(index, kOperators, text, [](const CodedName& c) { return NameOf(c); });
}

int IsReservedName(std::string_view name) {
  if (FindCommand(name) >= 0 || FindRegister(name) >= 0) return 16;
  static const Separators separators = MakeSeparators();
  for (char c : name)
    if (separators.single[static_cast<unsigned char>(c)]) return 15;
  for (std::string_view separator : separators.longer)
    if (name.find(separator) != std::string_view::npos) return 15;
  return 0;
}

bool IsInterruptLabelName(std::string_view name) {
  return name.starts_with("INT_") || name.starts_with("HARDINT_");
}

}  // namespace kvl
