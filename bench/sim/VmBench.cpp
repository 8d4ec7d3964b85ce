// How many instructions the program interpreter executes per second of wall
// time: a loop of assignments with arithmetic, conditions and jumps, run
// through Device::Tick as the simulator runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "Compiler.h"
#include "Crc16.h"
#include "Device.h"
#include "Requests.h"
#include "TextCodec.h"

namespace {

// Builds a device whose bank 0 holds the compiled loop program, then starts that program; returns
// null when the program fails to compile.
std::unique_ptr<qtrsim::Device> LoopingDevice() {
  kvl::Compiler compiler;
  const char* program =
      "SET I = 0\nSET S = 0\nLOOP:\nSET I = I + 1\nSET T = I * 2\nSET S = S + T\nIF I > 100000\nSET I = 0\nSET S = 0\n"
      "ENDIF\nJUMP LOOP\n";
  if (!compiler.CompileProgram({kvl::SplitLines(program), {}}, kvl::PositionTable(), {false, ""}).ok) return nullptr;
  qtrsim::DeviceConfig cfg;
  qtrsim::Bank& bank = cfg.memory.programs[0];
  const kvl::ProgramImage& image = compiler.Image();
  bank.count = image.count;
  // The bank stores 16 bytes per record, so slot i is copied starting at byte i*16; slot 3, for
  // example, starts at byte 48.
  for (int i = 0; i < image.count; ++i) std::copy(image.slots[i].begin(), image.slots[i].end(), bank.records.begin() + i * 16);
  // The CRC covers only the count*16 filled bytes.
  bank.checksum = devlink::Crc16(bank.records.data(), image.count * 16u);
  auto d = std::make_unique<qtrsim::Device>(cfg);
  d->Handle(devlink::BuildStartProgram(0, 0).bytes());
  return d;
}

void SimpleInstructions(benchmark::State& state) {
  auto d = LoopingDevice();
  if (!d) return state.SkipWithError("the benchmark program does not compile");
  const std::uint64_t before = d->ExecutedInstructions();
  for (auto _ : state) d->Tick(1000);
  // A stopped program would have run ticks without instructions, so the instruction count would no
  // longer mean what it claims.
  if (d->Program().state != controller::RunState::Running) state.SkipWithError("the program stopped");
  // The items are the instructions executed across all iterations; with real time, the rate is
  // instructions per wall-clock second.
  state.SetItemsProcessed(static_cast<std::int64_t>(d->ExecutedInstructions() - before));
}
BENCHMARK(SimpleInstructions)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
