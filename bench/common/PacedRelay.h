#pragma once
// A serial line of a given speed between two programs on pseudo-terminals,
// which have no speed of their own. The relay opens a pseudo-terminal of its
// own for the near program (Path()) and the far program's port, and carries
// bytes both ways, each leaving when the shared wire is free: one wire for
// both directions, as on RS-485, 10 bits a byte (8N1). Plain C++ for the
// benchmarks; needs libutil (openpty).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace benchline {

inline std::uint64_t NowUs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

inline void MakeRaw(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

class PacedRelay {
 public:
  PacedRelay(const std::string& farPath, std::uint32_t baud) : byteUs_(10.0 * 1e6 / baud) {
    char name[256] = {};
    if (openpty(&near_, &nearSlave_, name, nullptr, nullptr) == 0) {
      MakeRaw(nearSlave_);
      path_ = name;
    }
    far_ = open(farPath.c_str(), O_RDWR | O_NOCTTY);
    if (far_ >= 0) MakeRaw(far_);
    if (Ok()) thread_ = std::thread([this] { Run(); });
  }
  ~PacedRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {far_, near_, nearSlave_})
      if (fd >= 0) close(fd);
  }
  PacedRelay(const PacedRelay&) = delete;
  PacedRelay& operator=(const PacedRelay&) = delete;

  // The near program's port.
  const std::string& Path() const { return path_; }
  bool Ok() const { return far_ >= 0 && near_ >= 0; }

 private:
  void Run() {
    prctl(PR_SET_TIMERSLACK, 1UL);  // wake-ups to the microsecond
    double wireFree = 0;
    std::uint8_t buf[256];
    while (!stop_) {
      pollfd p[2] = {{near_, POLLIN, 0}, {far_, POLLIN, 0}};
      if (poll(p, 2, 20) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & POLLIN)) continue;
        const ssize_t n = read(p[i].fd, buf, sizeof buf);
        if (n <= 0) continue;
        const int to = i == 0 ? far_ : near_;
        // Byte k has crossed the wire at start + (k + 1) byte times. A late
        // wake-up sends every byte that is due by then at once, so the
        // relay's own delays do not stretch the wire.
        const double start = std::max(wireFree, static_cast<double>(NowUs()));
        ssize_t sent = 0;
        while (sent < n) {
          const double due = start + static_cast<double>(sent + 1) * byteUs_;
          std::this_thread::sleep_until(
              std::chrono::steady_clock::time_point(std::chrono::microseconds(static_cast<std::int64_t>(due))));
          ssize_t ready = sent + 1;
          const double now = static_cast<double>(NowUs());
          while (ready < n && start + static_cast<double>(ready + 1) * byteUs_ <= now) ++ready;
          (void)!write(to, buf + sent, static_cast<std::size_t>(ready - sent));
          sent = ready;
        }
        wireFree = start + static_cast<double>(n) * byteUs_;
      }
    }
  }

  double byteUs_;
  int near_ = -1, nearSlave_ = -1, far_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace benchline
