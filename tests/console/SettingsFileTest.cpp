// Settings files: a round trip, the order and the keys of an existing file,
// the fields written as whole numbers, bad files refused by their first bad
// key, and what a file would change.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NumberFormat.h"
#include "SettingsFile.h"

namespace fs = std::filesystem;
using settingsfile::Settings;

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  fs::path dir;
  std::string path;

  void SetUp() override {
    numfmt::SetDecimalSeparator(',');
    dir = fs::temp_directory_path() / ("qt316-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    path = (dir / "machine.cfg").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Text() const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& text) const { std::ofstream(path) << text; }
};

Settings Sample() {
  Settings s;
  for (int a = 0; a < 4; ++a) {
    auto& b = s.blocks.axes[a];
    b.unit = static_cast<std::uint8_t>(a + 1);
    b.gear = 333.3333f + a;
    b.acceleration = 1200;
    b.deceleration = 800;
    b.speed = 150;
    b.motorResolution = 200 * (a + 1);
    b.encoderResolution = 1600;
    b.encoderOffset = 65436;
    b.homeMode = 3;
    b.limitMode = 2;
    b.limitLeft = -12.5f;
    b.limitRight = 12345;
    b.homeInputLeft = 20;
    b.homeInputRight = 9;
    b.positionControl = 1;
    b.errorReaction = 3;
    b.errorTimeMs = 500;
    b.kp = 25;
    b.kpSpeed = 30;
  }
  for (std::size_t i = 0; i < devlink::kInputCount; ++i)
    s.blocks.inputs.inputs[i] = {static_cast<std::uint8_t>(i % 6), static_cast<std::uint8_t>(i % 2),
                                 static_cast<std::uint8_t>(100 + i)};
  s.blocks.analog.inputs[0] = {-5, 10};
  s.blocks.analog.inputs[1] = {0, 1000};
  s.blocks.activation = {2, 3, 7};
  s.comm.slaveItem = 199;
  s.comm.baudItem = {0, 4, 1};
  s.comm.parityItem = {1, 2, 0};
  s.comm.com2Master = true;
  s.comm.timeoutItem = 250;
  s.comm.retryItem = 20;
  s.blocks.comm = params::BuildCommBlock(s.comm);
  return s;
}

TEST_F(SettingsFile, WhatIsSavedLoadsBackTheSame) {
  for (char separator : {',', '.'}) {
    numfmt::SetDecimalSeparator(separator);
    const Settings s = Sample();
    ASSERT_TRUE(settingsfile::Save(path, s));
    const auto loaded = settingsfile::Load(path);
    ASSERT_TRUE(loaded.settings) << loaded.error.section << "/" << loaded.error.key;
    EXPECT_EQ(*loaded.settings, s) << "separator " << separator;
    fs::remove(path);
  }
}

// The ramps, KP_SPEED and the analog values go into their keys as whole
// numbers, as tools that read them as integers expect, and beside that in
// full, so a backup restores the very value read.
TEST_F(SettingsFile, WholeNumberKeysKeepTheirExactValueBeside) {
  Settings s = Sample();
  s.blocks.axes[0].acceleration = 12.6f;
  s.blocks.axes[0].deceleration = -12.6f;
  s.blocks.axes[0].kpSpeed = 99.9f;
  s.blocks.axes[1].kpSpeed = 12.34f;
  s.blocks.analog.inputs[1].atTenVolts = 10.9f;
  ASSERT_TRUE(settingsfile::Save(path, s));
  const std::string text = Text();
  EXPECT_NE(text.find("[Axis0]\nUnit=1\nGear=333,3333\nAcc=12\nDec=-12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("KpSpeed=99\n"), std::string::npos);
  EXPECT_NE(text.find("KpSpeed=12\n"), std::string::npos);
  EXPECT_NE(text.find("Axis1.KpSpeed=12,34\n"), std::string::npos) << text;
  const auto loaded = settingsfile::Load(path);
  ASSERT_TRUE(loaded.settings);
  EXPECT_EQ(*loaded.settings, s);
  EXPECT_TRUE(loaded.missing.empty());

  // A tool that knows only the whole number changed it: that one counts.
  std::string edited = text;
  edited.replace(edited.find("Acc=12\n"), 7, "Acc=40\n");
  Write(edited);
  const auto changed = settingsfile::Load(path);
  ASSERT_TRUE(changed.settings);
  EXPECT_EQ(changed.settings->blocks.axes[0].acceleration, 40);
  EXPECT_EQ(changed.settings->blocks.axes[0].deceleration, -12.6f);
}

// Files from a system with the other decimal sign, and from the tools that
// write no exact values, load all the same.
TEST_F(SettingsFile, EitherDecimalSignLoads) {
  for (char saved : {',', '.'})
    for (char loading : {',', '.'}) {
      SCOPED_TRACE(std::string("saved with ") + saved + ", loaded with " + loading);
      numfmt::SetDecimalSeparator(saved);
      Settings s = Sample();
      s.blocks.axes[2].gear = 12.5f;
      s.blocks.axes[3].limitRight = 0.00001f;
      ASSERT_TRUE(settingsfile::Save(path, s));
      numfmt::SetDecimalSeparator(loading);
      const auto loaded = settingsfile::Load(path);
      ASSERT_TRUE(loaded.settings) << loaded.error.key;
      EXPECT_EQ(*loaded.settings, s);
      fs::remove(path);
    }
  numfmt::SetDecimalSeparator('.');
  Write("[Axis0]\nUnit=3\nGear=2,5\nAcc=100\nKpSpeed=10\n[AIN0]\nLoVal=-5\n");
  const auto windows = settingsfile::Load(path);
  ASSERT_TRUE(windows.settings);
  EXPECT_EQ(windows.settings->blocks.axes[0].gear, 2.5f);
  EXPECT_EQ(windows.settings->blocks.axes[0].acceleration, 100);
  EXPECT_EQ(windows.settings->blocks.analog.inputs[0].atZeroVolts, -5);
}

// The desktop tells a settings file from the many other .cfg files by its
// first line (packaging/qt316-mime.xml): the file must start with it.
TEST_F(SettingsFile, StartsWithTheFirstAxisSection) {
  ASSERT_TRUE(settingsfile::Save(path, Sample()));
  EXPECT_EQ(Text().substr(0, 8), "[Axis0]\n");
}

// A file of another version lacks keys: they take the defaults the file
// format gives, and are listed.
TEST_F(SettingsFile, MissingKeysTakeTheirDefaultsAndAreListed) {
  ASSERT_TRUE(settingsfile::Save(path, Sample()));
  const std::string good = Text();
  Write(good.substr(0, good.find("[IN7]")));
  const auto r = settingsfile::Load(path);
  ASSERT_TRUE(r.settings);
  ASSERT_FALSE(r.missing.empty());
  EXPECT_EQ(r.missing.front().section, "IN7");
  EXPECT_EQ(r.missing.front().key, "Filter");
  EXPECT_EQ(r.settings->blocks.axes[3].motorResolution, 800);  // from the file
  EXPECT_EQ(r.settings->comm.slaveItem, 2);                    // [Device] lacked: address 3
  EXPECT_EQ(r.settings->comm.baudItem[1], 2);
  EXPECT_EQ(r.settings->blocks.analog.inputs[0].atTenVolts, 10);

  Write("[Axis1]\nUnit=2\n");
  const auto sparse = settingsfile::Load(path);
  ASSERT_TRUE(sparse.settings);
  const auto& m1 = sparse.settings->blocks.axes[0];
  EXPECT_EQ(m1.gear, 1000);
  EXPECT_EQ(m1.motorResolution, 200);
  EXPECT_EQ(m1.encoderResolution, 1600);
  EXPECT_EQ(m1.homeInputRight, 1);
  EXPECT_EQ(m1.kp, 10);
  EXPECT_EQ(m1.kpSpeed, 10);
  EXPECT_EQ(sparse.settings->blocks.axes[1].unit, 2);
}

TEST_F(SettingsFile, KeysComeInTableOrderAndOtherKeysOfTheFileStay) {
  Write("[Axis0]\nNote=spindle\nKp=1\n[Mine]\nx=1\n");
  ASSERT_TRUE(settingsfile::Save(path, Sample()));
  const std::string text = Text();
  EXPECT_NE(text.find("Note=spindle"), std::string::npos);
  EXPECT_NE(text.find("[Mine]\nx=1"), std::string::npos);
  EXPECT_NE(text.find("Kp=25"), std::string::npos);
  EXPECT_EQ(text.find("Kp=1\n"), std::string::npos);
  // A new file: every section and key in the order of the tables.
  fs::remove(path);
  ASSERT_TRUE(settingsfile::Save(path, Sample()));
  std::vector<std::string> order;
  std::istringstream lines(Text());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) order.push_back(line.substr(0, line.find('=')));
  const std::vector<std::string> axisKeys = {"[Axis0]",   "Unit",     "Gear",        "Acc",         "Dec",
                                             "Vel",       "MotResol", "EncResol",    "EncOffset",   "HomeMode",
                                             "LimitMode", "LimitL",   "LimitR",      "InKL",        "InKR",
                                             "PosCtrlMode", "ErrCtrlMode", "ErrTime", "Kp", "KpSpeed"};
  ASSERT_GE(order.size(), axisKeys.size());
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + axisKeys.size()), axisKeys);
  const std::vector<std::string> tail = {"[KVC_PROGRAM]", "Activate", "ProgBankToRun", "PosBankToRun", "[Device]",
                                         "SlaveAddr", "[COM0]", "Baudrate", "Parity", "[COM1]", "Baudrate", "Parity",
                                         "[COM2]", "Baudrate", "Parity", "MasterMode", "Timeout", "Retry"};
  // The exact values of the whole-number keys come last, in their own section.
  const std::size_t exact = 1 + 4 * 4 + 2 * 2;
  ASSERT_EQ(order.size(), 4 * 20 + 20 * 4 + 2 * 3 + tail.size() + exact);
  EXPECT_EQ(std::vector<std::string>(order.end() - exact - tail.size(), order.end() - exact), tail);
  EXPECT_EQ(order[order.size() - exact], "[ExactValues]");
  EXPECT_EQ(order[order.size() - exact + 1], "Axis0.Acc");
}

TEST_F(SettingsFile, ABadFileIsRefusedByItsFirstBadKey) {
  ASSERT_TRUE(settingsfile::Save(path, Sample()));
  const std::string good = Text();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    bool missing;
  };
  const Case cases[] = {
      {"damaged number", replaced("MotResol=200\n", "MotResol=2x0\n"), "Axis0", "MotResol", false},
      {"option out of range", replaced("Unit=1\n", "Unit=6\n"), "Axis0", "Unit", false},
      {"address out of range", replaced("SlaveAddr=199\n", "SlaveAddr=247\n"), "Device", "SlaveAddr", false},
      {"another device's file", "[Options]\nPort=COM3\n", "Axis0", "Unit", true},
      {"real not a number", replaced("Gear=333,3333\n", "Gear=abc\n"), "Axis0", "Gear", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    const auto r = settingsfile::Load(path);
    EXPECT_FALSE(r.settings);
    EXPECT_EQ(r.error.section, c.section);
    EXPECT_EQ(r.error.key, c.key);
    EXPECT_EQ(r.error.missing, c.missing);
  }
  fs::remove(path);
  const auto none = settingsfile::Load(path);
  EXPECT_FALSE(none.settings);
  EXPECT_TRUE(none.error.section.empty());
}

TEST_F(SettingsFile, CompareListsEveryKeyTheFileWouldChange) {
  const Settings current = Sample();
  Settings file = current;
  file.blocks.axes[1].gear = 400;
  file.blocks.inputs.inputs[6].level = 1;
  file.comm.slaveItem = 2;
  file.blocks.axes[2].acceleration = 1200.4f;  // the same whole number: its exact value tells
  file.blocks.axes[3].kpSpeed = 31.5f;         // both differ: listed once, exactly
  const auto diff = settingsfile::Compare(file, current);
  ASSERT_EQ(diff.size(), 5u);
  struct Row { const char* group; const char* key; const char* file; const char* current; };
  const Row rows[] = {{"M2", "Gear", "400", "334,3333"}, {"M4", "KpSpeed", "31,5", "30"}, {"IN7", "Level", "1", "0"},
                      {"Device", "SlaveAddr", "2", "199"}, {"M3", "Acc", "1200,4", "1200"}};
  for (std::size_t i = 0; i < diff.size(); ++i) {
    EXPECT_EQ(diff[i].group, rows[i].group) << i;
    EXPECT_EQ(diff[i].key, rows[i].key) << i;
    EXPECT_EQ(diff[i].fileValue, rows[i].file) << i;
    EXPECT_EQ(diff[i].currentValue, rows[i].current) << i;
  }
  EXPECT_TRUE(settingsfile::Compare(current, current).empty());
}

// A file against the page and the controller: each row says which of the
// two differs, with all three values.
TEST_F(SettingsFile, CompareWithThePageAndTheControllerSaysWhichDiffers) {
  const Settings controller = Sample();
  Settings page = controller;
  page.blocks.axes[0].motorResolution = 999;  // an edit not yet written
  Settings file = controller;
  file.blocks.axes[1].kp = 40;                // the file differs from both
  const auto rows = settingsfile::CompareWithPageAndController(file, page, controller);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].group, "M1");
  EXPECT_EQ(rows[0].key, "MotResol");
  EXPECT_TRUE(rows[0].differsFromPage);
  EXPECT_FALSE(rows[0].differsFromController);
  EXPECT_EQ(rows[0].fileValue, "200");
  EXPECT_EQ(rows[0].pageValue, "999");
  EXPECT_EQ(rows[0].controllerValue, "200");
  EXPECT_EQ(rows[1].group, "M2");
  EXPECT_EQ(rows[1].key, "Kp");
  EXPECT_TRUE(rows[1].differsFromPage && rows[1].differsFromController);
  EXPECT_EQ(rows[1].pageValue, "25");
  // The controller not read: only the page counts.
  const auto pageOnly = settingsfile::CompareWithPageAndController(file, page, std::nullopt);
  ASSERT_EQ(pageOnly.size(), 2u);
  EXPECT_FALSE(pageOnly[1].differsFromController);
  EXPECT_TRUE(pageOnly[1].controllerValue.empty());
}

}  // namespace
