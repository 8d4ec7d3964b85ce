/*
 * Tests IniFile against real files: defaults for missing or unreadable files, values mixed with
 * defaults, writes that replace in place and keep section order, a failed save that leaves the old
 * file whole, and a path with Polish letters. Each test works in its own temporary folder, which
 * SetUp empties and creates and TearDown removes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IniFile.h"

namespace fs = std::filesystem;

struct IniFixture : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so tests do not share a
    // folder.
    dir = fs::temp_directory_path() / ("qt316_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path() const { return (dir / "config.ini").string(); }
  // Binary mode writes "\r\n" exactly as given.
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(IniFixture, MissingFileGivesDefaults) {
  IniFile ini(Path());
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.ReadInteger("Settings", "DecimalPoint", 2), 2);
  EXPECT_EQ(ini.ReadString("Panel", "M1UserName", "M1"), "M1");
  EXPECT_FALSE(ini.ReadBool("Communication", "SerialEnable", false));
}

TEST_F(IniFixture, PartialFileMixesValuesAndDefaults) {
  Write("[Settings]\r\nDecimalPoint=4\r\n[Communication]\r\nSerialEnable=1\r\nSerialBaudrate=abc\r\n");
  IniFile ini(Path());
  EXPECT_TRUE(ini.Loaded());
  EXPECT_EQ(ini.ReadInteger("Settings", "DecimalPoint", 2), 4);
  EXPECT_TRUE(ini.ReadBool("Communication", "SerialEnable", false));
  // A value that is not a number yields the default, just like an absent key.
  EXPECT_EQ(ini.ReadInteger("Communication", "SerialBaudrate", 2), 2);  // not a number
  EXPECT_EQ(ini.ReadInteger("Communication", "SerialComName", 0), 0);  // absent
}

TEST_F(IniFixture, UnreadableFileGivesDefaults) {
  // A folder at the file's path makes both the load and the save fail.
  fs::create_directories(Path());  // a folder where the file should be
  IniFile ini(Path());
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.ReadInteger("Settings", "DecimalPoint", 2), 2);
  ini.WriteInteger("Settings", "DecimalPoint", 3);
  EXPECT_FALSE(ini.Save());
}

TEST_F(IniFixture, WritesReplaceInPlaceAndKeepOrder) {
  Write("[Settings]\nDecimalPoint=1\n[Panel]\nM1UserName=Oś X\n");
  {
    IniFile ini(Path());
    ini.WriteInteger("Settings", "DecimalPoint", 3);
    ini.WriteString("Panel", "M2UserName", "Oś Y");
    ini.WriteBool("Communication", "SerialEnable", true);
    ASSERT_TRUE(ini.Save());
  }
  const std::string text = Read();
  // A section that did not exist before is placed after the existing ones.
  EXPECT_LT(text.find("[Settings]"), text.find("[Panel]"));
  EXPECT_LT(text.find("[Panel]"), text.find("[Communication]"));
  EXPECT_NE(text.find("DecimalPoint=3"), std::string::npos);
  EXPECT_EQ(text.find("DecimalPoint=1"), std::string::npos);
  IniFile again(Path());
  EXPECT_EQ(again.ReadString("Panel", "M1UserName", ""), "Oś X");
  EXPECT_EQ(again.ReadString("Panel", "M2UserName", ""), "Oś Y");
  EXPECT_TRUE(again.ReadBool("Communication", "SerialEnable", false));
}

// A save that fails half-way (here: a file size limit, as on a full disk)
// leaves the old file whole.
TEST_F(IniFixture, FailedSaveKeepsTheOldFile) {
  Write("[Options]\r\nWindowWidth=1024\r\n");
  IniFile ini(Path());
  // Fifty 40-character values add well over the 100-byte limit set below, so the write must run
  // out of room.
  for (int i = 0; i < 50; ++i) ini.WriteString("Options", ("Key" + std::to_string(i)).c_str(), std::string(40, 'v'));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process. The limit and the handler are restored before any check, so a failing check cannot
  // leave them set.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old;
  limit.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool saved = ini.Save();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(), "[Options]\r\nWindowWidth=1024\r\n");
  // No file with the ".saving" suffix may be left next to the settings file.
  EXPECT_FALSE(fs::exists(Path() + ".saving"));
}

// A settings folder in a home like /home/łukasz: the UTF-8 path the studio
// gives names that very folder, for reading and for the replace on saving.
TEST_F(IniFixture, FolderWithPolishLetters) {
  const fs::path folder = dir / fs::path(u8"łukasz/.config/QT316 Zażółć");
  fs::create_directories(folder);
  const std::u8string u8 = (folder / "config.ini").u8string();
  // IniFile takes a std::string, so the UTF-8 bytes of the path are copied into one unchanged.
  const std::string path(u8.begin(), u8.end());
  {
    IniFile ini(path);
    EXPECT_FALSE(ini.Loaded());
    ini.WriteString("Panel", "M1UserName", "Oś Ż");
    ASSERT_TRUE(ini.Save());
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "config.ini"));
  EXPECT_FALSE(fs::exists(folder / "config.ini.saving"));
  IniFile again(path);
  EXPECT_TRUE(again.Loaded());
  EXPECT_EQ(again.ReadString("Panel", "M1UserName", ""), "Oś Ż");
}
