#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Compiler.h"
#include "TextCodec.h"

// The input is split at the first two 0x00 bytes into program, definitions
// and position file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    const auto cut = i < 2 ? rest.find('\0') : std::string_view::npos;
    parts[i] = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  static kvl::Compiler compiler;  // state carried between inputs, as in the editor
  kvl::PositionTable positions;
  kvl::LoadPositionFile(parts[2], positions);
  compiler.CompileProgram({kvl::SplitLines(parts[0]), kvl::SplitLines(parts[1])}, positions);
  kvl::Utf8ToCp1250(parts[0]);
  return 0;
}
