#include "ProjectFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace kvl {

std::string DefinitionsPath(std::string_view programPath) { return std::string(programPath) + "def"; }

std::optional<std::string> SiblingPath(std::string_view programPath, std::string_view extension) {
  if (programPath.size() <= 3) return std::nullopt;
  return std::string(programPath.substr(0, programPath.size() - 3)) + std::string(extension);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

std::string EncodeCompiledProgram(const ProgramImage& image, const PositionBlock& positions) {
  std::string bytes(kCompiledFileBytes, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  image.Encode(p);
  std::memcpy(p + kImageBytes, positions.bytes.data(), kPositionBlockBytes);
  return bytes;
}

CompiledProgram DecodeCompiledProgram(std::string_view bytes) {
  CompiledProgram result;
  if (bytes.size() != kCompiledFileBytes) {
    result.status = CompiledFileStatus::WrongSize;
    return result;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  result.image = ProgramImage::Decode(p);
  std::memcpy(result.positions.bytes.data(), p + kImageBytes, kPositionBlockBytes);
  if (result.image.count == 0) result.status = CompiledFileStatus::NoInstructions;
  else if (result.image.count > kMaxInstructions) result.status = CompiledFileStatus::TooManyInstructions;
  else if (result.positions.Count() > kMaxPositions) result.status = CompiledFileStatus::TooManyPositions;
  return result;
}

}  // namespace kvl
