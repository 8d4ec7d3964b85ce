/*
 * Compile builds a fresh Compiler on every call, hands it the program and definitions split into
 * lines together with a position table and options, and returns that compiler beside its outcome.
 * Tests can then check both the reported result and the state the compiler keeps. Positions builds
 * a table from bare names. ErrorMarks reduces console error lines to short "line:code" strings.
 * Hex and Lines turn bytes and line lists into single strings that are easy to compare.
 */
#pragma once
// Compiling small programs given as text, and reading the results back in
// forms that are easy to compare.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Compiler.h"
#include "TextCodec.h"

namespace kvltest {

struct Compiled {
  // Owned on the heap, so returning a Compiled by value moves only the pointer, and the reference
  // from image() stays valid afterwards.
  std::unique_ptr<kvl::Compiler> compiler = std::make_unique<kvl::Compiler>();
  kvl::CompileOutcome outcome;
  const kvl::ProgramImage& image() const { return compiler->Image(); }
};

inline kvl::PositionTable Positions(std::vector<std::string> names) {
  std::vector<kvl::PositionRow> rows;
  // Every row gets the same four column values, so only the names differ between positions.
  for (auto& n : names) rows.push_back({n, {"1", "2", "x", "x"}});
  return kvl::PositionTable(std::move(rows));
}

// Lines separated by "\n"; text is taken as Windows-1250 bytes.
inline Compiled Compile(const std::string& program, const std::string& definitions = "",
                        const kvl::PositionTable& positions = kvl::PositionTable(),
                        kvl::CompileOptions options = {}) {
  Compiled c;
  c.outcome = c.compiler->CompileProgram({kvl::SplitLines(program), kvl::SplitLines(definitions)},
                                         positions, options);
  return c;
}

inline std::string Hex(const kvl::Record& r) {
  std::string s;
  char buf[4];
  for (std::size_t i = 0; i < r.size(); ++i) {
    // The first byte has no leading space, so {0x0C, 0x01} gives "0C 01". The four-byte buffer
    // fits " XX" plus the terminator.
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", r[i]);
    s += buf;
  }
  return s;
}

// Error lines shortened to "line:code" ("line:?" for the unidentified error).
inline std::vector<std::string> ErrorMarks(const kvl::Diagnostics& d) {
  std::vector<std::string> marks;
  for (const auto& l : d.lines) {
    // Only error lines that start with "Linia " are counted, so error lines without a program or
    // definitions line, such as position table failures, are skipped.
    if (l.kind != kvl::LineKind::Error || !l.text.starts_with("Linia ")) continue;
    const auto colon = l.text.find(':');
    // For "Linia 3: BŁĄD 21 Etykieta..." the text between the six-character prefix and the colon
    // is "3", and the rest after ": " is "BŁĄD 21 Etykieta...".
    const std::string line = l.text.substr(6, colon - 6);
    const std::string rest = l.text.substr(colon + 2);
    // The unidentified-error text has a colon straight after the word, so it becomes "line:?". Any
    // other error keeps the number up to the next space, here giving "3:21".
    if (rest.starts_with("BŁĄD: ")) {
      marks.push_back(line + ":?");
    } else {
      const std::string number = rest.substr(std::string("BŁĄD ").size());
      marks.push_back(line + ":" + number.substr(0, number.find(' ')));
    }
  }
  return marks;
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  // Each line, the last one included, ends with "\n".
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace kvltest
