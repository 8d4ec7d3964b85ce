// Every example program compiles, read from disk as a project: program,
// definitions and position file by the project-file names.

#include <gtest/gtest.h>

#include <filesystem>

#include "Compiler.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

// Compiles every .prg in the examples folder, each with its definitions file and position file
// when these exist, and expects a clean compile with at least one instruction; the folder must
// hold three or more programs.
TEST(Examples, AllCompile) {
  int compiled = 0;
  for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() != ".prg") continue;
    const std::string program = entry.path().string();
    kvl::ProgramSources sources;
    sources.program = kvl::SplitLines(kvl::ReadFileBytes(program).value());
    if (const auto defs = kvl::ReadFileBytes(kvl::DefinitionsPath(program))) sources.definitions = kvl::SplitLines(*defs);
    kvl::PositionTable positions;
    // SiblingPath is dereferenced without a check, and a missing .csv just leaves the position
    // table empty.
    if (const auto csv = kvl::ReadFileBytes(*kvl::SiblingPath(program, "csv"))) {
      
        ASSERT_EQ(kvl::LoadPositionFile(*csv, positions).status, kvl::PositionLoad::Ok) << program;
    }

    kvl::Compiler compiler;
    const kvl::CompileOutcome out = compiler.CompileProgram(sources, positions);
    std::string console;
    for (const auto& line : out.diagnostics.lines) console += line.text + "\n";
    EXPECT_TRUE(out.ok) << program << "\n" << console;
    EXPECT_GT(compiler.Image().count, 0) << program;
    ++compiled;
  }
  // Counting guards against a wrong or empty folder, where the loop would pass having checked
  // nothing.
  EXPECT_GE(compiled, 3);
}
