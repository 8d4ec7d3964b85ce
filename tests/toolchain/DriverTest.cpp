// The console lines of a compilation, the program limits and the results
// kept afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "CompileHelpers.h"
#include "ProjectFiles.h"

using namespace kvl;
using namespace kvltest;

namespace {

// Both headers are fixed-width padded strings and are compared exactly, spaces and tab included.
const std::string kDefsHeader = "Definicje:" + std::string(92, ' ');
const std::string kProgramHeader = "Program:" + std::string(48, ' ') + "\t" + std::string(42, ' ');

// Each copy ends with "\n", so text appended after Repeat(x, n) starts on line n + 1.
std::string Repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\n";
  return s;
}

}  // namespace

TEST(Console, SuccessWithAWarning) {
  // Only the first assignment to the new name NOWA warns. The summary counts 3 commands, 1
  // variable and 1 position, even with an empty position table.
  const Compiled r = Compile("SET NOWA = 200\nSET NOWA = 1\nEND", "", PositionTable());
  const std::vector<ConsoleLine> expected = {
      {LineKind::Header, kDefsHeader, shade::kHeader},
      {LineKind::Note, "Brak danych w zakładce Definicje", std::nullopt},
      {LineKind::Header, kProgramHeader, shade::kHeader},
      {LineKind::Warning, "Linia 1: UWAGA Ustawiono zmienną : \"NOWA\"", std::nullopt},
      {LineKind::Summary, "Rozmiar programu: komendy 3/4000, zmienne 1/128, etykiety 0/128, pozycje 1/200",
       std::nullopt},
      {LineKind::Result, PadTo("Kompilacja zakończona SUKCESEM", 102), colors::Rgb{165, 255, 0}},
  };
  EXPECT_EQ(r.outcome.diagnostics.lines, expected);
  // The result line is padded to 102 characters, not bytes; its Polish letters take several bytes
  // each.
  EXPECT_EQ(Utf8Length(expected[5].text), 102u);
  EXPECT_TRUE(r.outcome.ok);
  EXPECT_TRUE(r.compiler->IsCompiled());
}

TEST(Console, FailureOrderAndColours) {
  // FOO is unknown, the IF is never closed, MAIN: is the last line, and the definitions' second
  // line is not a definition.
  const Compiled r = Compile("FOO\nIF 1 = 1\nMAIN:", "#A 1\nBAD");
  const std::vector<ConsoleLine> expected = {
      {LineKind::Error, "Linia 3: BŁĄD 21 Etykieta nie może kończyć programu", std::nullopt},
      {LineKind::Header, kDefsHeader, shade::kHeader},
      {LineKind::Error, "Linia 2: BŁĄD 55 Okno może zawierać tylko definicje (np. #PARAMETR 200)", std::nullopt},
      {LineKind::Header, kProgramHeader, shade::kHeader},
      {LineKind::Error, "Linia 1: BŁĄD 12 Nierozpoznana funkcja", colors::Rgb{255, 111, 111}},
      {LineKind::Error, "Linia 2: BŁĄD 46 Brak końca warunku IF - ENDIF", std::nullopt},
      {LineKind::Result, PadTo("Kompilacja zakończona BŁĘDEM", 102), colors::Rgb{255, 111, 111}},
  };
  // The label-at-end error comes before both headers. Only the first program error carries its own
  // colour.
  EXPECT_EQ(r.outcome.diagnostics.lines, expected);
  // These are the same errors in console order as 0-based lines: MAIN at 2, FOO at 0, IF at 1.
  EXPECT_EQ(r.outcome.diagnostics.programErrorLines, (std::vector<int>{2, 0, 1}));
  EXPECT_TRUE(r.outcome.diagnostics.showDefinitionsTab);
}

TEST(Console, SilentCompilationLeavesOutResultAndSummary) {
  CompileOptions silent;
  silent.verbose = false;
  // A program that warns and one that fails both give exactly two headers and one message line,
  // with no summary or result.
  for (const char* program : {"SET NOWA = 1", "FOO"}) {
    const Compiled r = Compile(program, "#A 1", PositionTable(), silent);
    ASSERT_EQ(r.outcome.diagnostics.lines.size(), 3u) << program;
    EXPECT_EQ(r.outcome.diagnostics.lines[0].text, kDefsHeader);
    EXPECT_EQ(r.outcome.diagnostics.lines[1].kind, LineKind::Header);
    EXPECT_NE(r.outcome.diagnostics.lines[2].kind, LineKind::Result);
  }
}

TEST(Console, MessagesWithTheirAdditions) {
  EXPECT_EQ(ErrorMessage(11), "BŁĄD 11 Przekroczony rozmiar programu (4000 linii)");
  EXPECT_EQ(ErrorMessage(30), "BŁĄD 30 Przekroczona liczba zmiennych (Maks. 128)");
  EXPECT_EQ(ErrorMessage(31), "BŁĄD 31 Przekroczona wartość liczbowa. Maksymalna wartość to (+/-)16777216");
  EXPECT_EQ(ErrorMessage(33), "BŁĄD 33 Niewłaściwy operator funkcji SET - powinien  być \"=\" ");
  // An unknown code, above or below the known range, falls back to the unidentified-error text.
  EXPECT_EQ(ErrorMessage(126), "BŁĄD: Niezidentyfikowany błąd");
  EXPECT_EQ(ErrorMessage(10), "BŁĄD: Niezidentyfikowany błąd");
  // The line argument is 0-based, so 3 prints as "Linia 4".
  EXPECT_EQ(ErrorLineText(25, 3), "Linia 4: BŁĄD 25 Błędna lub nieistniejąca etykieta skoku");
  EXPECT_EQ(WarningLineText(3, "LICZNIK"), "Linia 4: UWAGA Ustawiono zmienną : \"LICZNIK\"");
  // The name is taken as Windows-1250 bytes and printed as UTF-8, so byte 0xB9 appears as "ą".
  EXPECT_EQ(WarningLineText(0, "\xB9"), "Linia 1: UWAGA Ustawiono zmienną : \"ą\"");
}

TEST(Limits, FourThousandInstructions) {
  // Exactly 4000 instructions still fit.
  const Compiled full = Compile(Repeat("WAITPOS", 4000));
  ASSERT_TRUE(full.outcome.ok);
  EXPECT_EQ(full.image().count, 4000);
  EXPECT_EQ(full.compiler->Counts().instructions, 4000);

  // The 4001st stops the code pass: nothing after it is compiled or linked,
  // and an IF that did not fit leaves no block entry behind.
  const Compiled over = Compile(Repeat("WAITPOS", 4000) + "IF 1 = 1\nFOO\nENDIF");
  EXPECT_EQ(ErrorMarks(over.outcome.diagnostics), std::vector<std::string>{"4001:11"});
  EXPECT_EQ(over.image().count, 4000);
}

TEST(Limits, LabelsVariablesAndNesting) {
  std::string labels;
  for (int i = 0; i < 129; ++i) labels.append("L").append(std::to_string(i)).append(":\nWAITPOS\n");
  const Compiled manyLabels = Compile(labels + "JUMP L128");
  EXPECT_EQ(ErrorMarks(manyLabels.outcome.diagnostics), (std::vector<std::string>{"257:57", "259:25"}));
  EXPECT_EQ(manyLabels.compiler->Labels().size(), 128u);
  // Removing the last label and its WAITPOS leaves exactly 128 labels, which is accepted.
  labels.resize(labels.size() - std::string("L128:\nWAITPOS\n").size());
  EXPECT_TRUE(Compile(labels + "JUMP L127").outcome.ok);

  std::string variables;
  for (int i = 0; i < 129; ++i) variables += "SET V" + std::to_string(i) + " = 1\n";
  const Compiled manyVariables = Compile(variables);
  EXPECT_EQ(ErrorMarks(manyVariables.outcome.diagnostics), std::vector<std::string>{"129:?"});
  EXPECT_EQ(manyVariables.compiler->Variables().size(), 128u);

  const Compiled deep = Compile(Repeat("IF 1 = 1", 1024) + Repeat("ENDIF", 1024));
  EXPECT_TRUE(deep.outcome.ok);
  const Compiled tooDeep = Compile(Repeat("IF 1 = 1", 1025) + Repeat("ENDIF", 1025));
  EXPECT_EQ(ErrorMarks(tooDeep.outcome.diagnostics), std::vector<std::string>{"1025:58"});
  const Compiled loops = Compile(Repeat("WHILE 1 = 1", 1025) + Repeat("ENDWHILE", 1025));
  EXPECT_EQ(ErrorMarks(loops.outcome.diagnostics), std::vector<std::string>{"1025:58"});
}

TEST(LineMaps, BothDirections) {
  const Compiled r = Compile("// head\nSET OUT1 = 1\n\nMAIN:\nWAITPOS\nJUMP MAIN");
  ASSERT_TRUE(r.outcome.ok);
  const int lineOf[] = {1, 4, 5};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.compiler->LineOfInstruction(k), lineOf[k]);
  // There is no fourth instruction, and out-of-range lines also map to -1.
  EXPECT_EQ(r.compiler->LineOfInstruction(3), -1);
  const int instructionOf[] = {-1, 0, -1, -1, 1, 2};
  for (int line = 0; line < 6; ++line) EXPECT_EQ(r.compiler->InstructionOfLine(line), instructionOf[line]);
  EXPECT_EQ(r.compiler->InstructionOfLine(-1), -1);
  EXPECT_EQ(r.compiler->InstructionOfLine(10000), -1);
}

TEST(LineMaps, LinesBeyondTheMapStillCompile) {
  const Compiled r = Compile(Repeat("", 10000) + "WAITPOS\nEND");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(r.compiler->LineOfInstruction(0), 10000);
  EXPECT_EQ(r.compiler->InstructionOfLine(9999), -1);
}

TEST(Results, CountsAfterSuccessOnly) {
  Compiler c;
  // The label takes no instruction slot, so three lines give two instructions. The positions count
  // is 1 with an empty table.
  const auto ok = c.CompileProgram({{"SET A = 1", "L:", "JUMP L"}, {}}, PositionTable());
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(c.Counts().instructions, 2);
  EXPECT_EQ(c.Counts().variables, 1);
  EXPECT_EQ(c.Counts().labels, 1);
  EXPECT_EQ(c.Counts().positions, 1);
  const std::uint16_t crc = c.LastCrc();
  // A failed compilation leaves the counts and CRC from the last success, but clears the compiled
  // flag.
  EXPECT_FALSE(c.CompileProgram({{"FOO"}, {}}, PositionTable()).ok);
  EXPECT_EQ(c.Counts().instructions, 2);
  EXPECT_EQ(c.LastCrc(), crc);
  EXPECT_FALSE(c.IsCompiled());
}

TEST(CompiledFile, WrittenBesideASavedProgramOnly) {
  namespace fs = std::filesystem;
  // The directory name includes the process id, so parallel test runs do not share files.
  const fs::path dir = fs::temp_directory_path() / ("kvl_driver_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto compileAt = [&](const std::string& name, bool create) {
    const std::string path = (dir / name).string();
    // With create false the program path never exists on disk, so nothing is written. When it is
    // written, the compiled file takes the program's name with a .kvc extension.
    if (create) WriteFileBytes(path, "END\r\n");
    CompileOptions options;
    options.programPath = path;
    return Compile("END", "", PositionTable(), options).outcome.compiledFile;
  };
  EXPECT_EQ(compileAt("saved.prg", true), CompiledFileWrite::Written);
  EXPECT_EQ(ReadFileBytes((dir / "saved.kvc").string())->size(), controller::kCompiledFileSize);
  EXPECT_EQ(compileAt("never.prg", false), CompiledFileWrite::NotAttempted);
  EXPECT_FALSE(fs::exists(dir / "never.kvc"));
  // A program named *.kvc keeps its text.
  EXPECT_EQ(compileAt("odd.kvc", true), CompiledFileWrite::NotAttempted);
  // The source file is left byte for byte as it was written.
  EXPECT_EQ(ReadFileBytes((dir / "odd.kvc").string()), "END\r\n");
  fs::remove_all(dir);
}

TEST(Positions, AFailingRowFailsTheCompilation) {
  // Row 1's name "P 2" contains a space, so column 1 of that row fails. The message numbers the
  // row 1 as well.
  PositionTable table({{"P1", {"1", "x", "x", "x"}}, {"P 2", {"1", "x", "x", "x"}}});
  const Compiled r = Compile("MOVEPTP @P1", "", table);
  EXPECT_FALSE(r.outcome.ok);
  ASSERT_TRUE(r.outcome.positionFailure.has_value());
  EXPECT_EQ(r.outcome.positionFailure->record.row, 1);
  EXPECT_EQ(r.outcome.positionFailure->failedColumn, 1);
  ASSERT_FALSE(r.outcome.diagnostics.lines.empty());
  EXPECT_EQ(r.outcome.diagnostics.lines[0].kind, LineKind::Error);
  EXPECT_EQ(r.outcome.diagnostics.lines[0].text,
            "Tablica pozycji, pozycja nr 1 (P 2): niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji - "
            "popraw nazwę");
  // A failing table leaves the compiler with no positions.
  EXPECT_EQ(r.compiler->Positions().Count(), 0);
}
