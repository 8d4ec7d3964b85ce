// Cyclic reads of one 32-bit register (M1_POS_ACT) by the tester's master
// against the virtual controller's Modbus slave, over a line that carries
// bytes at the pace of 115200 baud (8N1, 10 bits a byte; one wire shared by
// both directions, as on RS-485). A pseudo-terminal has no speed of its own,
// so a relay between the master's pseudo-terminal and the controller's paces
// every byte.
//
// The wire allows one exchange per 8 request bytes + 9 answer bytes and one
// gap of 3.5 characters: 205 bit times, 1.780 ms, 562 requests a second.
// One gap, because the virtual controller's slave answers as soon as a
// request is whole; only the master keeps the silence before its request.
// "wire_share" is the rate reached as a share of that.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "CModbus.h"
#include "PacedRelay.h"

namespace {

constexpr std::uint32_t kBaud = 115200;
constexpr double kWireRate = kBaud / (17.0 * 10 + 35);

using benchline::MakeRaw;
using benchline::NowUs;

// qtr316sim --modbus-pty, and the path it serves.
struct Sim {
  int pid = -1;
  std::string path;
  Sim() {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl(QTR316SIM_PATH, "qtr316sim", "--modbus-pty", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') path += c;
    close(out[0]);
  }
  ~Sim() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

void CyclicReads(benchmark::State& state, const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  MakeRaw(fd);
  std::optional<modbus::Result> last;
  modbus::CModbus master(
      modbus::CModbus::Hooks{[fd](const modbus::Bytes& f) { return write(fd, f.data(), f.size()) == static_cast<ssize_t>(f.size()); },
                             [&last](const modbus::Result& r) { last = r; },
                             {}},
      modbus::CModbus::SilenceUs(kBaud, 20'000), modbus::CModbus::kDefaultResponseTimeoutUs);
  master.SetTiming(modbus::CModbus::SilenceUs(kBaud, 20'000), modbus::CModbus::kDefaultResponseTimeoutUs,
                   modbus::CModbus::GapUs(kBaud));
  std::uint8_t buf[256];
  std::int64_t answered = 0;
  for (auto _ : state) {
    last.reset();
    master.Read(1, 10020, 2, NowUs());
    while (!last) {
      // Wait for bytes or the master's next deadline (the gap before the
      // request, a time-out), to the microsecond.
      std::uint64_t waitUs = 1000;
      if (const auto d = master.NextDeadline()) {
        const auto now = NowUs();
        waitUs = *d > now ? std::min<std::uint64_t>(*d - now, 1000) : 0;
      }
      const timespec wait{0, static_cast<long>(waitUs * 1000)};
      pollfd p{fd, POLLIN, 0};
      if (ppoll(&p, 1, &wait, nullptr) > 0) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) master.Receive({buf, static_cast<std::size_t>(n)}, NowUs());
      }
      master.Poll(NowUs());
    }
    if (last->outcome == modbus::Outcome::Answer) ++answered;
  }
  close(fd);
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["wire_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / kWireRate, benchmark::Counter::kIsRate);
  state.counters["answered"] = static_cast<double>(answered);
  state.counters["timeouts"] = static_cast<double>(master.counters().timeouts);
}

void CyclicRead32At115200(benchmark::State& state) {
  Sim sim;
  if (sim.path.empty()) return state.SkipWithError("qtr316sim did not start its Modbus port");
  benchline::PacedRelay relay(sim.path, kBaud);
  if (!relay.Ok()) return state.SkipWithError("the relay could not open its pseudo-terminals");
  CyclicReads(state, relay.Path());
}
BENCHMARK(CyclicRead32At115200)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same reads straight on the controller's pseudo-terminal, with no wire
// speed: what the master, the slave and the operating system cost alone.
void CyclicRead32Unpaced(benchmark::State& state) {
  Sim sim;
  if (sim.path.empty()) return state.SkipWithError("qtr316sim did not start its Modbus port");
  CyclicReads(state, sim.path);
}
BENCHMARK(CyclicRead32Unpaced)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
