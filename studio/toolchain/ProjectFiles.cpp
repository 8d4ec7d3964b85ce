#include "ProjectFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "controller/BytePack.h"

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

namespace {

// A file written under a temporary name beside its target and renamed over
// it only when every byte reached the disk.
class ReplacingWrite {
 public:
  explicit ReplacingWrite(const std::string& path) : path_(path), temp_(path + ".saving") {
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) error_ = std::strerror(errno);
  }
  ~ReplacingWrite() {
    if (file_) std::fclose(file_);
    if (!committed_) {
      std::error_code ignored;
      std::filesystem::remove(temp_, ignored);
    }
  }
  ReplacingWrite(const ReplacingWrite&) = delete;
  ReplacingWrite& operator=(const ReplacingWrite&) = delete;

  bool Write(const void* data, std::size_t n) {
    if (!file_ || failed_) return false;
    if (std::fwrite(data, 1, n, file_) != n) Fail();
    return !failed_;
  }

  bool Commit(std::string* error) {
    if (file_) {
      // Closing flushes: a full disk often shows only there.
      if (std::fclose(file_) != 0 && !failed_) Fail();
      file_ = nullptr;
      if (!failed_ && error_.empty()) {
        std::error_code ec;
        std::filesystem::rename(temp_, path_, ec);
        if (ec) error_ = ec.message();
        else committed_ = true;
      }
    }
    if (!committed_ && error) *error = error_.empty() ? std::string("write failed") : error_;
    return committed_;
  }

 private:
  void Fail() {
    failed_ = true;
    if (error_.empty()) error_ = std::strerror(errno);
  }

  std::string path_, temp_;
  std::FILE* file_ = nullptr;
  bool failed_ = false, committed_ = false;
  std::string error_;
};

}  // namespace

bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string* error) {
  ReplacingWrite out(path);
  out.Write(bytes.data(), bytes.size());
  return out.Commit(error);
}

std::string EncodeCompiledProgram(const ProgramImage& image, const PositionBlock& positions) {
  std::string bytes(controller::kCompiledFileSize, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  image.Encode(p);
  std::memcpy(p + controller::kProgramImageSize, positions.bytes.data(), controller::kPositionBlockSize);
  return bytes;
}

bool WriteCompiledProgram(const std::string& path, const ProgramImage& image, const PositionBlock& positions) {
  // The records lie in the image as the file holds them (ProgramImage.h).
  std::uint8_t tail[4];
  controller::PutU16(image.count, tail);
  controller::PutU16(image.crc, tail + 2);
  ReplacingWrite out(path);
  out.Write(image.slots.data(), sizeof image.slots) && out.Write(tail, sizeof tail) &&
      out.Write(positions.bytes.data(), positions.bytes.size());
  return out.Commit(nullptr);
}

CompiledProgram DecodeCompiledProgram(std::string_view bytes) {
  CompiledProgram result;
  if (bytes.size() != controller::kCompiledFileSize) {
    result.status = CompiledFileStatus::WrongSize;
    return result;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  result.image = ProgramImage::Decode(p);
  std::memcpy(result.positions.bytes.data(), p + controller::kProgramImageSize, controller::kPositionBlockSize);
  if (result.image.count == 0) result.status = CompiledFileStatus::NoInstructions;
  else if (result.image.count > kMaxInstructions) result.status = CompiledFileStatus::TooManyInstructions;
  else if (result.positions.Count() > kMaxPositions) result.status = CompiledFileStatus::TooManyPositions;
  return result;
}

}  // namespace kvl
