#pragma once
// The files of a program project on disk. A program at «prog.prg» has its
// definitions at «prog.prgdef» and, named from the path without its last
// three characters, the position file «prog.csv» and the compiled-program
// file «prog.kvc» (67608 bytes: the program image, then the position block).

#include <optional>
#include <string>
#include <string_view>

#include "PositionTable.h"
#include "ProgramImage.h"

namespace kvl {

// A program's tests (qtr316sim --test) lie beside it, named like its other
// files: «prog.prg» has «prog.tests».
constexpr char kTestsExtension[] = "tests";

std::string DefinitionsPath(std::string_view programPath);
// programPath without its last three characters, plus `extension`; none when
// the path is too short to have that shape.
std::optional<std::string> SiblingPath(std::string_view programPath, std::string_view extension);

std::optional<std::string> ReadFileBytes(const std::string& path);
// Writes a temporary file beside `path` and renames it over the old one, so
// that a failed write (full disk, a folder that refuses new files) leaves the
// old file whole. On failure `error`, when given, says what went wrong.
bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string* error = nullptr);

std::string EncodeCompiledProgram(const ProgramImage& image, const PositionBlock& positions);
// Writes the same bytes straight from the image and the block, without
// building them in memory first.
// Replaces the file as WriteFileBytes does.
bool WriteCompiledProgram(const std::string& path, const ProgramImage& image, const PositionBlock& positions);

enum class CompiledFileStatus { Ok, WrongSize, NoInstructions, TooManyInstructions, TooManyPositions };

struct CompiledProgram {
  CompiledFileStatus status = CompiledFileStatus::Ok;
  ProgramImage image;
  PositionBlock positions;
};

// Accepts a file of exactly 67608 bytes whose instruction count is 1...4000
// and whose position count is at most 200, so that nobody reading either
// block walks past its end.
CompiledProgram DecodeCompiledProgram(std::string_view bytes);

}  // namespace kvl
