// Cost of the virtual controller's two hot paths: a millisecond of motion
// with all four axes moving, and answering a status poll.
#include <benchmark/benchmark.h>

#include "Device.h"
#include "Requests.h"

namespace {

using namespace devlink;

qtrsim::Device MovingDevice() {
  qtrsim::Device d;
  d.Handle(BuildAxisCommand(Cmd::EnableDrives, kAllAxes).bytes());
  d.Handle(BuildMotion(Cmd::SpeedAbsolute, kAllAxes, 20.0f).bytes());
  return d;
}

void TickOneSecond(benchmark::State& state) {
  qtrsim::Device d = MovingDevice();
  for (auto _ : state) d.Tick(1000);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TickOneSecond);

void AnswerStatusPoll(benchmark::State& state) {
  qtrsim::Device d = MovingDevice();
  const Payload poll = BuildPollIoStatus({});
  for (auto _ : state) benchmark::DoNotOptimize(d.Handle(poll.bytes()));
}
BENCHMARK(AnswerStatusPoll);

}  // namespace

BENCHMARK_MAIN();
