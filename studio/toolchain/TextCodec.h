#pragma once
// Text at the toolchain's edges.
//
// Programs, definitions and position files are Windows-1250 files with CR LF
// line ends, as the controller's Windows tools write them. The compiler works
// on those 8-bit bytes unchanged: one byte is one character, which is how the
// language counts (a token holds at most 40 characters) and how it classifies
// (every byte above 127 is an operator character). Conversion happens only at
// the edges: the editor hands in its text converted with Utf8ToCp1250, and
// the console lines the compiler produces are UTF-8, ready to show or print.
//
// The five byte values Windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90,
// 0x98) map to the C1 control characters of the same number, as Windows does,
// so every byte survives a round trip. A character Windows-1250 cannot hold,
// and every byte of malformed UTF-8, becomes "?".

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

std::string Cp1250ToUtf8(std::string_view cp1250);
std::string Utf8ToCp1250(std::string_view utf8);
// The characters of `utf8` that Windows-1250 cannot hold (Utf8ToCp1250 would
// make each a "?"), each once, in the order they first appear, as UTF-8.
std::vector<std::string> CharsOutsideCp1250(std::string_view utf8);

// Splits a document into lines at CR LF, LF or a lone CR. A line end after
// the last line does not start another, empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into `text`.
std::vector<std::string_view> SplitLineViews(std::string_view text);

// Each line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Counts code points, so that padding a UTF-8 line counts what the user sees.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace kvl
