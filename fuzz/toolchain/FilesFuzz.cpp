#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "PositionTable.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

// The input as each file a project opens. The compiled program has a fixed
// size, so besides the input as it is, the input repeated to that size is
// decoded too, to get past the size check into the count checks.
// Each reader must also give back what it read: a decoded compiled program
// encodes to the same bytes, a position file saved and read again is the
// same table, and Windows-1250 text converted to UTF-8 and back is unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  kvl::DecodeCompiledProgram(bytes);
  if (size > 0) {
    std::string file;
    file.reserve(controller::kCompiledFileSize);
    while (file.size() < controller::kCompiledFileSize)
      file.append(bytes.substr(0, controller::kCompiledFileSize - file.size()));
    const kvl::CompiledProgram program = kvl::DecodeCompiledProgram(file);
    if (program.status == kvl::CompiledFileStatus::Ok) {
      program.image.ComputeCrc();
      program.positions.Crc();
      if (kvl::EncodeCompiledProgram(program.image, program.positions) != file) std::abort();
    }
  }

  kvl::PositionTable table;
  const kvl::PositionLoadResult loaded = kvl::LoadPositionFile(bytes, table);
  if (loaded.status != kvl::PositionLoad::TooManyLines) {
    kvl::PositionBlock block;
    kvl::BuildPositionBlock(table, block);
    kvl::PositionTable again;
    kvl::LoadPositionFile(kvl::SavePositionFile(table), again);
    if (again.Rows() != table.Rows()) std::abort();
  }

  // A program document as the editor opens it and saves it.
  const std::string utf8 = kvl::Cp1250ToUtf8(bytes);
  kvl::Utf8Length(utf8);
  if (kvl::Utf8ToCp1250(utf8) != bytes) std::abort();
  const std::vector<std::string> lines = kvl::SplitLines(utf8);
  kvl::JoinLinesCrLf(lines);
  kvl::Utf8ToCp1250(bytes);  // text that is not UTF-8, as a paste might bring
  return 0;
}
