/*
 * Compiles one program project from its path. It checks the shape of the name first and only then
 * reads the program, the optional definitions and the optional position file. Each failure becomes
 * a FileError with advice, returned before a Compiler is created. Finally it runs the compiler and
 * maps its outcome and the write of the compiled file to a status.
 */
#include "ProjectCompile.h"

#include <filesystem>
#include <optional>

#include "PositionTable.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace kvl {

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

ProjectCompile FileError(std::string message) {
  ProjectCompile r;
  r.status = ProjectCompile::Status::FileError;
  r.error = std::move(message);
  return r;
}

}  // namespace

ProjectCompile CompileProjectFile(const std::string& program) {
  // Sibling files are named from the program path without its last three
  // characters, so the name must have more than three.
  const auto kvcPath = SiblingPath(program, "kvc");
  const auto csvPath = SiblingPath(program, "csv");
  // The filename is checked as well as the whole path: for «dir/b.c» the path is long enough for
  // SiblingPath, but the filename «b.c» has only three characters and is refused.
  if (std::filesystem::path(program).filename().string().size() <= 3 || !kvcPath)
    return FileError("the program name " + Quoted(program) +
                     " is too short: name it with a three-character extension, such as prog.prg");
  // A program named «prog.kvc» gets the compiled path «prog.kvc» itself, so writing the compiled
  // file would replace the source.
  if (*kvcPath == program)
    return FileError(Quoted(program) + " would be overwritten by its own compiled file; name the program *.prg");

  std::error_code ec;
  // Checking first tells a missing program apart from an unreadable one, since ReadFileBytes
  // reports both as none.
  if (!std::filesystem::is_regular_file(program, ec))
    return FileError("cannot read the program " + Quoted(program) + ": no such file");
  const auto programText = ReadFileBytes(program);
  if (!programText) return FileError("cannot read the program " + Quoted(program) + ": check its permissions");

  // The compiler reads the lines where they lie in the files' text.
  ProgramLines lines;
  // The lines are views into programText and defsText, which stay alive until after CompileLines.
  lines.program = SplitLineViews(*programText);
  const std::string defsPath = DefinitionsPath(program);
  std::optional<std::string> defsText;
  // Without a definitions file, lines.definitions stays empty and compiling goes on.
  if (std::filesystem::exists(defsPath, ec)) {
    defsText = ReadFileBytes(defsPath);
    if (!defsText) return FileError("cannot read the definitions " + Quoted(defsPath) + ": check its permissions");
    lines.definitions = SplitLineViews(*defsText);
  }

  PositionTable positions;
  if (std::filesystem::exists(*csvPath, ec)) {
    const auto csvText = ReadFileBytes(*csvPath);
    if (!csvText) return FileError("cannot read the position file " + Quoted(*csvPath) + ": check its permissions");
    const PositionLoadResult loaded = LoadPositionFile(*csvText, positions);
    // loaded.line is 0-based; adding 1 gives the line number shown to the user.
    if (loaded.status == PositionLoad::EmptyField)
      return FileError("position file " + Quoted(*csvPath) + ", line " + std::to_string(loaded.line + 1) +
                       ": empty field; each line needs a name and four coordinates (x for an unused axis)");
    if (loaded.status == PositionLoad::TooManyFields)
      return FileError("position file " + Quoted(*csvPath) + ", line " + std::to_string(loaded.line + 1) +
                       ": more than five fields; a line holds a name and four coordinates separated by ';', and a "
                       "name cannot contain ';'");
    if (loaded.status == PositionLoad::TooManyLines)
      return FileError("position file " + Quoted(*csvPath) + " holds more than 200 positions; remove the extra lines");
  }

  ProjectCompile r;
  r.compiler = std::make_unique<Compiler>();
  CompileOptions options;
  options.programPath = program;
  r.outcome = r.compiler->CompileLines(lines, positions, options);
  // Compile errors take precedence, so compiledFile is looked at only after a successful
  // compilation.
  if (!r.outcome.ok) {
    r.status = ProjectCompile::Status::CompileErrors;
  } else if (r.outcome.compiledFile != CompiledFileWrite::Written) {
    r.status = ProjectCompile::Status::FileError;
    r.error = "cannot write the compiled program " + Quoted(*kvcPath) + ": check the folder's permissions";
  } else {
    r.status = ProjectCompile::Status::Compiled;
  }
  return r;
}

}  // namespace kvl
