#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "ProjectFiles.h"

namespace {

// Holds the largest file this process may write at `bytes` while it lives,
// so that a write fails half-way as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

std::filesystem::path TempFile(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / ("qt316-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace

// A write that fails half-way leaves the old file whole and no temporary
// file beside it; one that succeeds replaces it.
TEST(ProjectFiles, FailedWriteKeepsTheOldFile) {
  const auto path = TempFile("prog.prg");
  ASSERT_TRUE(kvl::WriteFileBytes(path.string(), "OLD\r\n"));
  {
    FileSizeLimit limit(64);
    std::string error;
    EXPECT_FALSE(kvl::WriteFileBytes(path.string(), std::string(1000, 'N'), &error));
    EXPECT_FALSE(error.empty());
    kvl::ProgramImage image;
    image.count = 1;
    EXPECT_FALSE(kvl::WriteCompiledProgram(path.string(), image, {}));
  }
  EXPECT_EQ(kvl::ReadFileBytes(path.string()), "OLD\r\n");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".saving"));
  ASSERT_TRUE(kvl::WriteFileBytes(path.string(), "NEW\r\n"));
  EXPECT_EQ(kvl::ReadFileBytes(path.string()), "NEW\r\n");
  std::filesystem::remove_all(path.parent_path());
}

// A target that cannot be created says why.
TEST(ProjectFiles, UnwritableTargetSaysWhy) {
  std::string error;
  EXPECT_FALSE(kvl::WriteFileBytes("/nonexistent-folder/prog.prg", "X", &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}
