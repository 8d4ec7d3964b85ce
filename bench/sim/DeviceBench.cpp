// Cost of the virtual controller's two hot paths: a millisecond of motion
// with all four axes moving, and answering a status poll.
#include <benchmark/benchmark.h>

#include <memory>

#include "Device.h"
#include "Requests.h"

namespace {

using namespace devlink;

// On the heap: a device cannot be copied or moved (its program
// interpreter keeps a reference to it).
std::unique_ptr<qtrsim::Device> MovingDevice() {
  auto d = std::make_unique<qtrsim::Device>();
  d->Handle(BuildAxisCommand(Cmd::EnableDrives, kAllAxes).bytes());
  d->Handle(BuildMotion(Cmd::SpeedAbsolute, kAllAxes, 20.0f).bytes());
  return d;
}

void TickOneSecond(benchmark::State& state) {
  auto d = MovingDevice();
  for (auto _ : state) d->Tick(1000);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TickOneSecond);

void AnswerStatusPoll(benchmark::State& state) {
  auto d = MovingDevice();
  const Payload poll = BuildPollIoStatus({});
  for (auto _ : state) benchmark::DoNotOptimize(d->Handle(poll.bytes()));
}
BENCHMARK(AnswerStatusPoll);

}  // namespace

BENCHMARK_MAIN();
