#pragma once
// Controller programs written as text, compiled with the toolchain, stored in
// bank 0 of a virtual controller and run in simulated time.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Compiler.h"
#include "DeviceHarness.h"
#include "TextCodec.h"

namespace simtest {

// A program's lines joined with "\n".
inline std::string Prog(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\n";
  return s;
}

struct ProgramRun {
  kvl::Compiler compiler;
  std::unique_ptr<Device> device;

  // The value of a program variable by name; fails the test for an unknown one.
  float Var(const std::string& name) const {
    const auto& vars = compiler.Variables();
    const auto it = std::find(vars.begin(), vars.end(), name);
    EXPECT_NE(it, vars.end()) << "no variable " << name;
    return it == vars.end() ? -12345.0f : device->ProgramVariable(static_cast<int>(it - vars.begin()));
  }
  controller::RunState State() const { return device->Program().state; }
  int Error() const { return device->Program().error; }
  int Instruction() const { return device->Program().instruction; }
  std::int32_t Dint(std::uint16_t address) const {
    return UserRegValue::FromRaw(UserRegType::Dint, device->Registers().Raw4(address)).AsDint();
  }
  // Ticks one millisecond at a time until the program no longer runs, or
  // `limitMs` passed; true when it stopped running.
  bool RunUntilDone(std::uint32_t limitMs = 60000) {
    for (std::uint32_t t = 0; t < limitMs && State() == controller::RunState::Running; ++t) device->Tick(1);
    return State() != controller::RunState::Running;
  }
};

// Compiles (failing the test on a compile error), stores the image and the
// position block in bank 0 of a fresh device. With `start` the program is
// started through the link's start command.
inline std::unique_ptr<ProgramRun> LoadProgram(const std::string& program,
                                               const kvl::PositionTable& positions = kvl::PositionTable(),
                                               bool start = true, const std::string& definitions = "") {
  auto run = std::make_unique<ProgramRun>();
  const kvl::CompileOutcome out = run->compiler.CompileProgram(
      {kvl::SplitLines(program), kvl::SplitLines(definitions)}, positions, {false, ""});
  std::string console;
  for (const auto& l : out.diagnostics.lines) console += l.text + "\n";
  EXPECT_TRUE(out.ok) << program << "\n" << console;

  DeviceConfig cfg;
  qtrsim::Bank& bank = cfg.memory.programs[0];
  const kvl::ProgramImage& image = run->compiler.Image();
  bank.count = image.count;
  bank.checksum = image.ComputeCrc();
  for (int i = 0; i < image.count; ++i)
    std::copy(image.slots[i].begin(), image.slots[i].end(), bank.records.begin() + i * controller::kInstructionRecordSize);
  qtrsim::Bank& pos = cfg.memory.positions[0];
  const kvl::PositionBlock& block = run->compiler.Positions();
  pos.count = block.Count();
  pos.checksum = block.Crc();
  std::copy(block.bytes.begin(), block.bytes.begin() + controller::kPositionSlots * controller::kPositionRecordSize, pos.records.begin());
  run->device = std::make_unique<Device>(cfg);
  if (start) Ask(*run->device, BuildStartProgram(0, 0));
  return run;
}

inline kvl::PositionTable Positions(std::vector<kvl::PositionRow> rows) {
  return kvl::PositionTable(std::move(rows));
}

}  // namespace simtest
