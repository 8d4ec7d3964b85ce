// kvlc: the command-line compiler. It compiles a program project exactly as
// the editor does (same library, same console lines) and writes the
// compiled-program file beside it.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Compiler.h"
#include "NumberFormat.h"
#include "ProjectCompile.h"
#include "TextCodec.h"

namespace {

// These are the three exit statuses listed in kHelp.
constexpr int kSuccess = 0, kCompileErrors = 1, kUsageOrFile = 2;

const char* const kHelp =
    "Usage: kvlc [OPTIONS] PROGRAM\n"
    "\n"
    "Compiles the controller program PROGRAM (usually NAME.prg) as the studio's\n"
    "editor does and writes NAME.kvc beside it.\n"
    "\n"
    "Read with it, when they exist:\n"
    "  PROGRAM + \"def\"   the Definitions document (NAME.prgdef)\n"
    "  NAME.csv          the position table; without it the table holds one\n"
    "                    position POS0 with no axis used\n"
    "Text files are Windows-1250; the compiler's console lines are printed in UTF-8.\n"
    "\n"
    "Options:\n"
    "  --dump                  also print every instruction record in hex with the\n"
    "                          line it came from\n"
    "  --decimal-separator=C   read position coordinates with C, \",\" or \".\".\n"
    "                          The default is the decimal point of the locale\n"
    "                          (LC_ALL, LC_NUMERIC, LANG), \".\" when it is neither.\n"
    "  --help                  show this text\n"
    "\n"
    "Exit status: 0 compiled, 1 the program has errors (nothing written),\n"
    "2 wrong usage or a file that cannot be read or written.\n";

// It writes to stderr with the "kvlc: " prefix and returns the usage/file status, so a caller can
// simply write return Fail(...).
int Fail(const std::string& message) {
  std::fprintf(stderr, "kvlc: %s\n", message.c_str());
  return kUsageOrFile;
}

// setlocale(LC_ALL, "") adopts the environment's locale for the rest of the process before its
// decimal point is read. Any separator other than ',' is reported as '.'.
char LocaleDecimalSeparator() {
  std::setlocale(LC_ALL, "");
  const lconv* lc = std::localeconv();
  const char c = lc && lc->decimal_point ? lc->decimal_point[0] : '.';
  return c == ',' ? ',' : '.';
}

void PrintLine(std::string text) {
  // The console pads its lines with blanks to colour them across; a terminal
  // needs none of that.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void Dump(const kvl::Compiler& compiler) {
  const kvl::ProgramImage& image = compiler.Image();
  for (int k = 0; k < image.count; ++k) {
    std::printf("%04d  line %-5d ", k, compiler.LineOfInstruction(k) + 1);
    for (std::uint8_t b : image.slots[k]) std::printf(" %02X", b);
    std::printf("\n");
  }
  std::printf("count %d  crc 0x%04X\n", image.count, image.crc);
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

int main(int argc, char** argv) {
  // The locale default is set before the arguments are read, so --decimal-separator overrides it.
  // When that option is given more than once, the last one wins.
  numfmt::SetDecimalSeparator(LocaleDecimalSeparator());
  bool dump = false;
  std::string program;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return kSuccess;
    } else if (arg == "--dump") {
      dump = true;
    } else if (arg.starts_with("--decimal-separator=")) {
      const std::string value = arg.substr(std::strlen("--decimal-separator="));
      if (value != "," && value != ".")
        return Fail("--decimal-separator takes \",\" or \".\", not \"" + value + "\"");
      numfmt::SetDecimalSeparator(value[0]);
    } else if (arg.starts_with("-") && arg != "-") {
      return Fail("unknown option " + arg + "; see kvlc --help");
    } else if (program.empty()) {
      program = arg;
    } else {
      return Fail("one PROGRAM only, got " + Quoted(program) + " and " + Quoted(arg) + "; see kvlc --help");
    }
  }
  if (program.empty()) return Fail("no PROGRAM given; usage: kvlc [--dump] PROGRAM (see kvlc --help)");

  const kvl::ProjectCompile compiled = kvl::CompileProjectFile(program);
  // Only a file error with no compiler result stops here, before any diagnostics are printed. A
  // file error that still has a compiler result prints its lines and dump first and fails further
  // down.
  if (compiled.status == kvl::ProjectCompile::Status::FileError && !compiled.compiler) return Fail(compiled.error);
  for (const auto& line : compiled.outcome.diagnostics.lines) PrintLine(line.text);
  if (dump) Dump(*compiled.compiler);
  // stdout is flushed before Fail may write to stderr, so the diagnostics appear ahead of the
  // error message.
  std::fflush(stdout);

  // Compile errors are checked before file errors, so a program with errors exits with 1.
  if (compiled.status == kvl::ProjectCompile::Status::CompileErrors) return kCompileErrors;
  if (compiled.status == kvl::ProjectCompile::Status::FileError) return Fail(compiled.error);
  return kSuccess;
}
