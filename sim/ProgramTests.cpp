/*
 * Reads the plain test text for program runs and judges its results. ParseTestFile walks the file
 * line by line and hands each input, expect and expect-at list to ParseInputs, ParseExpectations
 * or ParseExpectationsAt. Those split the list with SplitList and parse each item through
 * ParseList, so a list with one bad item adds nothing. Times become ticks through TickAtOrAfter,
 * numbers go through ParseNumber, which accepts a decimal comma, and Holds later compares a found
 * value with a parsed expectation. CheckInputTarget is called separately, once an input's operand
 * has been resolved to a type byte and index.
 */
#include "ProgramTests.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "Codes.h"
#include "ProgramImage.h"
#include "ProjectFiles.h"

namespace qtrsim {
namespace {

// Upper bound in seconds for every time in the file: the @ and expect-at times and a test's «for»
// limit. At 1e7 s the tick is 1e10, well inside 64 bits.
constexpr double kMaxSeconds = 1e7;
// The suffix CompiledProgramFor strips: a dot, then the tests extension.
const std::string kTestsSuffix = std::string(".") + kvl::kTestsExtension;

// Strips blanks, tabs and carriage returns at both ends, so CRLF lines read like LF lines.
// All-blank text gives an empty string.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at commas that end an item: the next non-blank character is no
// digit, so «1,5» stays one number.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t from = 0;
  // Runs one past the end so the last item is pushed as well. For «IN1=1@0, IN2=0,5@1», the first
  // comma is followed by a blank and then I, so it ends an item; the one in 0,5 is followed by 5
  // and stays, giving two items. An empty list or a trailing comma yields an empty item, which
  // ParseList refuses.
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size()) {
      if (list[i] != ',') continue;
      const auto next = list.find_first_not_of(" \t", i + 1);
      if (next != std::string::npos && IsDigit(list[next])) continue;
    }
    items.push_back(Trim(list.substr(from, i - from)));
    from = i + 1;
  }
  return items;
}

// On failure `ms` is left as it was; negative, too large or non-numeric text fails.
bool ParseSeconds(const std::string& text, std::uint64_t& ms) {
  double s = 0;
  if (!ParseNumber(text, s) || s < 0 || s > kMaxSeconds) return false;
  ms = TickAtOrAfter(s);
  return true;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

bool ParseExpression(const std::string& item, Expectation& e, std::string& error) {
  // Two-character operators are tried before one-character ones, so «<=» is not taken as «<» with
  // a value starting «=».
  static constexpr struct {
    const char* text;
    Compare compare;
  } kOps[] = {{"<=", Compare::LessOrEqual}, {">=", Compare::GreaterOrEqual}, {"!=", Compare::NotEqual},
              {"=", Compare::Equal},        {"<", Compare::Less},            {">", Compare::Greater}};
  const std::string need = " needs OPERAND OP VALUE[~TOL] with OP one of = != < > <= >=, e.g. PosM1=100~0.01";
  // The operator starts at the first of these characters. Finding one at position 0 means there is
  // no operand.
  const auto at = item.find_first_of("=<>!");
  if (at == std::string::npos || at == 0) {
    error = Quote(item) + need;
    return false;
  }
  e.operand = Trim(item.substr(0, at));
  std::size_t opLength = 0;
  for (const auto& op : kOps) {
    if (item.compare(at, std::char_traits<char>::length(op.text), op.text) == 0) {
      e.compare = op.compare;
      opLength = std::char_traits<char>::length(op.text);
      break;
    }
  }
  std::string rest = item.substr(at + opLength);
  // An operator that matched nothing, such as a lone «!», fails here. So does a third operator
  // character after the match: «a<==1» leaves «=1» and «a=<1» leaves «<1».
  if (opLength == 0 || e.operand.empty() || (!rest.empty() && (rest[0] == '=' || rest[0] == '<' || rest[0] == '>'))) {
    error = Quote(item) + need;
    return false;
  }
  e.tolerance = Expectation::kDefaultTolerance;
  // For «PosM1=100~0.01», rest is «100~0.01». The tolerance becomes 0.01, and the cut at the tilde
  // leaves «100» as the value.
  if (const auto tilde = rest.find('~'); tilde != std::string::npos) {
    const std::string tol = Trim(rest.substr(tilde + 1));
    if (!ParseNumber(tol, e.tolerance) || e.tolerance < 0) {
      error = Quote(item) + ": the tolerance after ~ must be a number of 0 or more (got " + Quote(tol) + ")";
      return false;
    }
    rest.resize(tilde);
  }
  const std::string value = Trim(rest);
  if (!ParseNumber(value, e.value)) {
    error = Quote(item) + ": " + Quote(value) + " is no number; write the value as 12, -3.5 or 3,5";
    return false;
  }
  // The item as written is kept for messages; ParseExpectationsAt later prefixes it with the time.
  e.text = item;
  return true;
}

// Items are parsed into a local vector and appended only when every one succeeds, so a failing
// list leaves `out` unchanged. The parse callback writes its own message into the caller's error.
template <class Item, class ParseItem>
bool ParseList(const std::string& list, std::vector<Item>& out, std::string& error, ParseItem parse,
               const char* what) {
  std::vector<Item> parsed;
  for (const auto& item : SplitList(list)) {
    if (item.empty()) {
      error = Quote(list) + ": an empty item; separate " + what + " with single commas";
      return false;
    }
    Item x;
    if (!parse(item, x)) return false;
    parsed.push_back(std::move(x));
  }
  out.insert(out.end(), parsed.begin(), parsed.end());
  return true;
}

// True only for whole numbers in [lo, hi]. NaN fails every comparison and is refused.
bool WholeIn(double v, double lo, double hi) { return v == std::trunc(v) && v >= lo && v <= hi; }

}  // namespace

// A NaN found value makes every comparison false, even !=. With value 100 and the default
// tolerance 1e-4, 100.00005 counts as equal, so «<» and «>» fail while «<=», «>=» and «=» hold.
bool Holds(const Expectation& e, double found) {
  if (std::isnan(found)) return false;
  const bool equal = std::fabs(found - e.value) <= e.tolerance;
  switch (e.compare) {
    case Compare::Equal: return equal;
    case Compare::NotEqual: return !equal;
    case Compare::Less: return found < e.value && !equal;
    case Compare::Greater: return found > e.value && !equal;
    case Compare::LessOrEqual: return found < e.value || equal;
    case Compare::GreaterOrEqual: return found > e.value || equal;
  }
  // Reached only for a Compare value outside the enumeration.
  return false;
}

std::uint64_t TickAtOrAfter(double seconds) {
  // In whole microseconds first, so that 1.5 is tick 1500 and not 1501.
  const auto us = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
  // Rounds up to whole milliseconds. 1.5 s is 1500000 µs, giving tick 1500; 1.5004 s is 1500400
  // µs, giving (1500400 + 999) / 1000 = 1501.
  return (us + 999) / 1000;
}

// Every comma becomes a dot, so «3,5» reads as 3.5. A leading «+» is skipped because from_chars
// takes none. The whole text must be consumed, so «1.5s» and surrounding blanks fail, and
// infinities and NaN are refused. `value` changes only on success.
bool ParseNumber(const std::string& text, double& value) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  const char* begin = t.data();
  if (!t.empty() && t[0] == '+') ++begin;
  double x = 0;
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), x);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(x)) return false;
  value = x;
  return true;
}

bool ParseInputs(const std::string& list, std::vector<InputChange>& out, std::string& error) {
  return ParseList(
      list, out, error,
      [&](const std::string& item, InputChange& in) {
        const auto eq = item.find('=');
        const auto at = item.find('@');
        if (eq == std::string::npos || at == std::string::npos || at < eq || eq == 0) {
          error = Quote(item) + " needs OPERAND=VALUE@SECONDS, e.g. IN3=1@1.5";
          return false;
        }
        in.operand = Trim(item.substr(0, eq));
        const std::string value = Trim(item.substr(eq + 1, at - eq - 1));
        const std::string time = Trim(item.substr(at + 1));
        if (in.operand.empty() || !ParseNumber(value, in.value)) {
          error = Quote(item) + " needs OPERAND=VALUE@SECONDS with a number as VALUE, e.g. AIN1=4.2@0";
          return false;
        }
        if (!ParseSeconds(time, in.atMs)) {
          error = Quote(item) + ": the time after @ must be seconds from 0, e.g. @1.5 (got " + Quote(time) + ")";
          return false;
        }
        in.text = item;
        return true;
      },
      "input changes");
}

bool ParseExpectations(const std::string& list, std::vector<Expectation>& out, std::string& error) {
  return ParseList(
      list, out, error, [&](const std::string& item, Expectation& e) { return ParseExpression(item, e, error); },
      "expectations");
}

// Only the first colon splits the time from the list. «1.5: PosM1>0, IN1=1» gives two expectations
// at tick 1500, whose texts read «1.5:PosM1>0» and «1.5:IN1=1».
bool ParseExpectationsAt(const std::string& text, std::vector<Expectation>& out, std::string& error) {
  const auto colon = text.find(':');
  std::uint64_t ms = 0;
  if (colon == std::string::npos || !ParseSeconds(Trim(text.substr(0, colon)), ms)) {
    error = Quote(text) + " needs SECONDS:EXPR[,EXPR...], e.g. 1.5:PosM1>0";
    return false;
  }
  std::vector<Expectation> at;
  if (!ParseExpectations(text.substr(colon + 1), at, error)) return false;
  for (auto& e : at) {
    e.atMs = ms;
    e.text = Trim(text.substr(0, colon)) + ":" + e.text;
  }
  out.insert(out.end(), at.begin(), at.end());
  return true;
}

bool CheckInputTarget(const InputChange& in, std::uint8_t type, std::uint16_t index, bool ioExtension,
                      std::string& error) {
  namespace t = kvl::optype;
  // The type bytes this switch takes as digital and analog inputs; the user memory types come from
  // kvl::optype.
  constexpr std::uint8_t kIn = 2, kAin = 4;
  const double v = in.value;
  const double lastWord = controller::kUserRegisterCount - 1;
  auto refuse = [&](const std::string& why) {
    error = Quote(in.text) + ": " + why;
    return false;
  };
  switch (type) {
    case kIn:
      // With the I/O extension, eight more digital inputs are accepted. Without it, an index in
      // those eight gets the message pointing to --io-extension.
      if (index < 1 || index > devlink::kInputCount + (ioExtension ? 8 : 0))
        return refuse(index > devlink::kInputCount && index <= devlink::kInputCount + 8
                          ? "IN21 to IN28 are on the I/O extension; add --io-extension"
                          : "digital inputs are IN1 to IN20 (IN28 with --io-extension)");
      return v == 0 || v == 1 ? true : refuse("a digital input takes 0 or 1");
    case kAin:
      // The millivolt check allows a slack of 1e-6, so 4.2 passes although 4.2 * 1000 is not
      // exactly 4200 in binary; 4.2005 fails.
      if (index < 1 || index > devlink::kAnalogInputCount) return refuse("analog inputs are AIN1 and AIN2");
      // Volts at the input; the controller measures whole millivolts.
      if (v < 0 || v > 10 || std::fabs(v * 1000.0 - std::round(v * 1000.0)) > 1e-6)
        return refuse("an analog input takes volts from 0 to 10 in whole millivolts (at most three decimals)");
      return true;
    case t::kUserInt:
      if (index > lastWord) return refuse("user memory ends at word 1999");
      return WholeIn(v, -32768, 32767) ? true : refuse("$I takes a whole number from -32768 to 32767");
    case t::kUserBigB:
      if (index > lastWord) return refuse("user memory ends at word 1999");
      return WholeIn(v, 0, 65535) ? true : refuse("$B takes a whole number from 0 to 65535");
    case t::kUserB:
      // $b indexes bits, sixteen per word, so index / 16 is the word: bit 31999 lies in word 1999.
      if (index / 16 > lastWord) return refuse("user memory ends at word 1999 ($b31999)");
      return v == 0 || v == 1 ? true : refuse("$b takes 0 or 1");
    case t::kUserDint:
      // $D and $R take words index and index + 1, so the last allowed start is the word before the
      // last.
      if (index > lastWord - 1) return refuse("a DINT at this address would pass word 1999");
      return WholeIn(v, -2147483648.0, 2147483647.0) ? true : refuse("$D takes a whole number of 32 bits");
    case t::kUserReal:
      if (index > lastWord - 1) return refuse("a REAL at this address would pass word 1999");
      // Only the magnitude is checked, against the largest finite single-precision value; the
      // value need not be whole.
      return std::fabs(v) <= 3.4028234663852886e38 ? true : refuse("the value does not fit a REAL");
    default:
      return refuse("only digital inputs (IN), analog inputs (AIN) and user memory ($I $D $R $B $b) can be set");
  }
}

bool ParseTestFile(const std::string& text, const std::string& folder, const std::string& defaultProgram,
                   std::vector<ProgramTest>& out, std::string& error) {
  // Lines before the first «test» fill `common`. Each «test» line copies it as the start of a new
  // test, so program, limit, inputs and expectations given there reach every test.
  ProgramTest common;
  common.program = defaultProgram;
  std::vector<ProgramTest> tests;
  // A byte order mark from an editor that writes one is no line's start.
  std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
  std::string raw;
  int line = 0;
  // Relative program paths are joined to the file's folder. An empty path, an absolute path or an
  // empty folder leaves the text as written.
  auto resolve = [&](const std::string& path) {
    if (path.empty() || folder.empty() || std::filesystem::path(path).is_absolute()) return path;
    return (std::filesystem::path(folder) / path).string();
  };
  while (std::getline(in, raw)) {
    ++line;
    const std::string l = Trim(raw);
    if (l.empty() || l[0] == '#') continue;
    const auto space = l.find_first_of(" \t");
    const std::string word = l.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : Trim(l.substr(space));
    // Before the first test, a line changes `common`; after it, a line changes the most recent
    // test.
    ProgramTest& t = tests.empty() ? common : tests.back();
    std::string why;
    bool ok = true;
    if (word == "test") {
      if (rest.empty()) {
        why = "\"test\" needs a name, e.g. test belt starts";
        ok = false;
      } else {
        tests.push_back(common);
        tests.back().name = rest;
        tests.back().line = line;
      }
    } else if (word == "program") {
      t.program = resolve(rest);
      // The comma operator sets both `why` and `ok` when the path is empty; resolve returns an
      // empty path unchanged.
      if (rest.empty()) why = "\"program\" needs the compiled program, e.g. program sorter.kvc", ok = false;
    } else if (word == "for") {
      // On a bad number ParseNumber leaves t.seconds as it was; the failure still ends parsing
      // with the message.
      if (!ParseNumber(rest, t.seconds) || t.seconds <= 0 || t.seconds > kMaxSeconds)
        why = "\"for\" needs a time limit in seconds above 0 (got " + Quote(rest) + ")", ok = false;
    } else if (word == "input") {
      ok = ParseInputs(rest, t.inputs, why);
    } else if (word == "expect") {
      ok = ParseExpectations(rest, t.expectations, why);
    } else if (word == "expect-at") {
      ok = ParseExpectationsAt(rest, t.expectations, why);
    } else {
      why = "unknown line " + Quote(l) + "; lines start with test, program, for, input, expect or expect-at";
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
  }
  if (tests.empty()) {
    error = "no tests: start each test with a line \"test NAME\"";
    return false;
  }
  // These checks need the whole file: each test needs a program, from a line or the default. No
  // expect-at time may pass the limit in ticks. With «for 2» the limit is tick 2000, so «expect-at
  // 2.0004:…» (tick 2001) is refused. Plain expectations carry no atMs and are not checked.
  for (const auto& t : tests) {
    if (t.program.empty()) {
      error = "line " + std::to_string(t.line) + ": test \"" + t.name +
              "\" names no program; add a line \"program NAME.kvc\"";
      return false;
    }
    for (const auto& e : t.expectations) {
      if (e.atMs && *e.atMs > TickAtOrAfter(t.seconds)) {
        error = "line " + std::to_string(t.line) + ": test \"" + t.name + "\" checks " + Quote(e.text) +
                " after its time limit; raise \"for\" or check earlier";
        return false;
      }
    }
  }
  // `out` is replaced only when the whole file is valid.
  out = std::move(tests);
  return true;
}

// When SiblingPath yields nothing, the path with the tests suffix appended is used instead.
std::string TestFileFor(const std::string& programPath) {
  // Named like the program's other files: its path without the last three
  // characters, then the extension.
  return kvl::SiblingPath(programPath, kvl::kTestsExtension).value_or(programPath + kTestsSuffix);
}

// Empty unless the path ends in the tests suffix with at least one character before it. The suffix
// is then replaced by «.kvc».
std::string CompiledProgramFor(const std::string& testFilePath) {
  const std::string& ext = kTestsSuffix;
  if (testFilePath.size() <= ext.size() || testFilePath.compare(testFilePath.size() - ext.size(), ext.size(), ext) != 0)
    return {};
  return testFilePath.substr(0, testFilePath.size() - ext.size()) + ".kvc";
}

}  // namespace qtrsim
