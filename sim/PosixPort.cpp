#include "PosixPort.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace qtrsim {
namespace {

// Time between device ticks while nothing happens on the port.
constexpr int kTickMs = 5;
// Replies a client does not read are dropped beyond this, as a UART would.
constexpr std::size_t kMaxPendingOut = 64 * 1024;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool MakeRaw(int fd, speed_t speed, bool setSpeed, std::string& error) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return error = Errno("cannot read the line settings"), false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (setSpeed && (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0))
    return error = Errno("cannot set the line speed"), false;
  if (tcsetattr(fd, TCSANOW, &t) != 0) return error = Errno("cannot set the line to raw 8N1"), false;
  return true;
}

// Bytes that wait on the port from before we opened it were meant for a
// controller that was not there; carried out now they would act late.
bool DiscardWaitingInput(int fd, std::string& error) {
  if (tcflush(fd, TCIFLUSH) != 0) return error = Errno("cannot discard the input waiting on the port"), false;
  return true;
}

bool SetNonBlocking(int fd, std::string& error) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return error = Errno("cannot make the port non-blocking"), false;
  return true;
}

speed_t SpeedOf(std::uint32_t baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B38400;
  }
}

}  // namespace

bool OpenPty(Port& port, std::string& error) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return error = Errno("cannot create a pseudo-terminal"), false;
  port.fd = master;
  // Holding the slave side open keeps the master readable while no client
  // has it open (else reads fail with EIO between two clients), and lets the
  // line start raw, without echo.
  port.keepOpen = slave;
  port.path = name;
  return MakeRaw(slave, B38400, false, error) && DiscardWaitingInput(master, error) && SetNonBlocking(master, error);
}

bool OpenTty(const std::string& path, std::uint32_t baud, Port& port, std::string& error) {
  port.fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (port.fd < 0) return error = Errno(("cannot open " + path).c_str()), false;
  port.path = path;
  return MakeRaw(port.fd, SpeedOf(baud), true, error) && DiscardWaitingInput(port.fd, error);
}

void ClosePort(Port& port) {
  if (port.fd >= 0) close(port.fd);
  if (port.keepOpen >= 0) close(port.keepOpen);
  port.fd = port.keepOpen = -1;
}

bool Serve(Port& port, Device& device, LinkServer& link, const ServeFlags& flags, std::string& error,
           const std::vector<ExtraPort>& extras) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  auto nowUs = [&] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
  };
  std::uint64_t deviceMs = 0;
  std::vector<std::uint8_t> out;
  std::uint8_t buf[4096];
  bool faultsStopped = false;

  while (!flags.stop) {
    // A signal interrupts the wait below, so the flag is seen at once.
    if (flags.faultsOff && !faultsStopped) {
      link.StopFaults();
      faultsStopped = true;
    }
    const std::uint64_t now = nowUs();
    if (now / 1000 > deviceMs) {
      device.Tick(static_cast<std::uint32_t>(now / 1000 - deviceMs));
      deviceMs = now / 1000;
    }
    const auto due = link.TakeDue(now);
    out.insert(out.end(), due.begin(), due.end());
    if (out.size() > kMaxPendingOut) out.erase(out.begin(), out.end() - kMaxPendingOut);
    if (!out.empty()) {
      const ssize_t n = write(port.fd, out.data(), out.size());
      if (n > 0) {
        out.erase(out.begin(), out.begin() + n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
        return error = Errno("writing to the port failed"), false;
      }
    }

    int timeout = kTickMs;
    if (const auto next = link.NextDueUs())
      timeout = static_cast<int>(std::clamp<std::int64_t>((static_cast<std::int64_t>(*next) - static_cast<std::int64_t>(now) + 999) / 1000, 0, kTickMs));
    // poll() passes over the link's entry when it has no descriptor.
    std::vector<pollfd> fds{{port.fd, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0}};
    for (const auto& x : extras) fds.push_back({x.fd, POLLIN, 0});
    const int r = poll(fds.data(), fds.size(), timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return error = Errno("waiting on the port failed"), false;
    }
    for (std::size_t i = 0; i < extras.size(); ++i) {
      if (fds[i + 1].revents & (POLLERR | POLLNVAL)) return error = "the Modbus port reported an error", false;
      if (fds[i + 1].revents & POLLIN) extras[i].onReadable();
    }
    const pollfd& p = fds[0];
    if (p.revents & (POLLERR | POLLNVAL)) return error = "the port reported an error", false;
    if (p.revents & POLLIN) {
      const ssize_t n = read(port.fd, buf, sizeof buf);
      if (n > 0) {
        link.Receive({buf, static_cast<std::size_t>(n)}, nowUs());
      } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
        return error = Errno("reading from the port failed"), false;
      }
    }
  }
  return true;
}

}  // namespace qtrsim
