#include "ProjectFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "BytePack.h"

namespace kvl {

std::string DefinitionsPath(std::string_view programPath) { return std::string(programPath) + "def"; }

std::optional<std::string> SiblingPath(std::string_view programPath, std::string_view extension) {
  if (programPath.size() <= 3) return std::nullopt;
  return std::string(programPath.substr(0, programPath.size() - 3)) + std::string(extension);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  // One read of the whole file into a string of its size, rather than a
  // stream taken apart byte by byte; a file that grows meanwhile is read on
  // to its end all the same.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::string bytes;
  // Only a regular file's size means anything; a folder's is no length.
  struct stat info {};
  if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  for (char chunk[4096]; got == bytes.size();) {
    const std::size_t more = std::fread(chunk, 1, sizeof chunk, f);
    if (more == 0) break;
    bytes.append(chunk, more);
    got += more;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes: a full disk shows only there.
  return (std::fclose(f) == 0) && written;
}

std::string EncodeCompiledProgram(const ProgramImage& image, const PositionBlock& positions) {
  std::string bytes(kCompiledFileBytes, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  image.Encode(p);
  std::memcpy(p + kImageBytes, positions.bytes.data(), kPositionBlockBytes);
  return bytes;
}

bool WriteCompiledProgram(const std::string& path, const ProgramImage& image, const PositionBlock& positions) {
  // The records lie in the image as the file holds them (ProgramImage.h).
  std::uint8_t tail[4];
  devlink::PutU16(image.count, tail);
  devlink::PutU16(image.crc, tail + 2);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written =
      std::fwrite(image.slots.data(), 1, sizeof image.slots, f) == sizeof image.slots &&
      std::fwrite(tail, 1, sizeof tail, f) == sizeof tail &&
      std::fwrite(positions.bytes.data(), 1, positions.bytes.size(), f) == positions.bytes.size();
  return (std::fclose(f) == 0) && written;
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
