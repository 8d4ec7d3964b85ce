#pragma once
// Compiling a program project from its files, as kvlc does: the program,
// its definitions and its position file beside it are read, the program is
// compiled and its compiled-program file is written. Shared by kvlc and
// qt316ctl so that both compile the very same way.

#include <memory>
#include <string>

#include "Compiler.h"

namespace kvl {

struct ProjectCompile {
  enum class Status {
    Compiled,       // compiled, and the compiled-program file written
    CompileErrors,  // the program has errors; nothing written
    FileError,      // a file could not be read or written, or is malformed
  };
  Status status = Status::FileError;
  // For FileError: what went wrong and what to do.
  std::string error;
  // The compiler's console lines, in order.
  CompileOutcome outcome;
  // The compiler with its results (image, positions, maps); empty after a
  // FileError before the compilation.
  std::unique_ptr<Compiler> compiler;
};

ProjectCompile CompileProjectFile(const std::string& programPath);

}  // namespace kvl
