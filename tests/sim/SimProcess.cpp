/*
 * Runs qtr316sim as a child process with its output on pipes, and talks to its pseudo-terminal as
 * a link client. RunToExit collects both output streams until the program ends, while SimProcess
 * keeps it running, reads its printed lines one at a time and ends it with SIGTERM, then SIGKILL.
 * LinkClient writes framed requests to the port and feeds what comes back into a FrameScanner,
 * timestamped in microseconds, until a reply with the request's code arrives or each attempt's
 * wait runs out.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "Frame.h"

namespace simtest {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so that a passed deadline makes poll return at once; a negative timeout would make
// poll wait for ever.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// Starts qtr316sim with its standard output (and, when asked, standard
// error) on pipes.
int Spawn(const std::vector<std::string>& args, int& outFd, int* errFd) {
  int out[2], err[2] = {-1, -1};
  if (pipe(out) != 0) return -1;
  if (errFd && pipe(err) != 0) return -1;
  const pid_t pid = fork();
  // In the child: if execv fails it exits with 127, so a missing executable shows up as exit code
  // 127.
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (errFd) dup2(err[1], STDERR_FILENO);
    std::vector<char*> argv;
    std::string exe = QTR316SIM_PATH;
    argv.push_back(exe.data());
    // execv wants non-const char pointers, so the arguments are copied and pointed into while the
    // copy lives.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // The parent closes its write ends so that a read sees end of file once the child's copies
  // close.
  close(out[1]);
  outFd = out[0];
  if (errFd) {
    close(err[1]);
    *errFd = err[0];
  }
  return pid;
}

// Waits for the child to end; its exit code, or -1.
int Reap(int pid, Clock::time_point deadline) {
  int status = 0;
  while (true) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // -2 means a waitpid error or the deadline passing with the child still alive; callers then
    // kill it.
    if (r < 0 || Clock::now() > deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

ProcessResult RunToExit(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  ProcessResult result;
  int out = -1, err = -1;
  const int pid = Spawn(args, out, &err);
  if (pid < 0) return result;
  const auto deadline = Clock::now() + limit;
  char buf[512];
  // Both streams until both end: a full pipe would stop the program.
  pollfd p[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* text[2] = {&result.stdoutText, &result.stderrText};
  // poll ignores entries whose fd is negative, so a stream that has ended drops out while the
  // other is still read; the loop also ends when poll times out at the deadline.
  while ((p[0].fd >= 0 || p[1].fd >= 0) && poll(p, 2, MsLeft(deadline)) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n <= 0) {
        p[i].fd = -1;
        continue;
      }
      text[i]->append(buf, static_cast<std::size_t>(n));
    }
  }
  // This uses the same deadline as the reads, so the whole run stays within `limit`.
  result.exitCode = Reap(pid, deadline);
  if (result.exitCode == -2) {
    kill(pid, SIGKILL);
    Reap(pid, Clock::now() + std::chrono::seconds(5));
    result.exitCode = -1;
  }
  close(out);
  close(err);
  return result;
}

SimProcess::SimProcess(const std::vector<std::string>& extraArgs, bool ownPty) {
  std::vector<std::string> args;
  if (ownPty) args.push_back("--pty");
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = Spawn(args, stdout_, nullptr);
  if (pid_ < 0) return;
  // The first line the process prints is taken as the port path.
  path_ = NextLine(std::chrono::seconds(10));
}

std::string SimProcess::NextLine(std::chrono::milliseconds limit) {
  if (stdout_ < 0) return {};
  const auto deadline = Clock::now() + limit;
  std::string line;
  char c;
  // Reads one byte at a time so that nothing past the newline leaves the pipe and the next call
  // starts on the next line.
  for (pollfd p{stdout_, POLLIN, 0}; line.find('\n') == std::string::npos && poll(&p, 1, MsLeft(deadline)) > 0;) {
    if (read(stdout_, &c, 1) != 1) break;
    line += c;
  }
  // A partial line without its end counts as no line.
  if (line.empty() || line.back() != '\n') return {};
  line.pop_back();
  return line;
}

void SimProcess::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

int SimProcess::Stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int code = Reap(pid_, Clock::now() + std::chrono::seconds(10));
  if (code == -2) {
    kill(pid_, SIGKILL);
    Reap(pid_, Clock::now() + std::chrono::seconds(5));
    code = -1;
  }
  // Clearing pid_ makes the destructor's Stop return -1 at once after an explicit Stop.
  pid_ = -1;
  close(stdout_);
  stdout_ = -1;
  return code;
}

SimProcess::~SimProcess() { Stop(); }

LinkClient::LinkClient(const std::string& path) {
  // Opened non-blocking so that read never waits; poll does the waiting.
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  termios t{};
  tcgetattr(fd_, &t);
  cfmakeraw(&t);
  tcsetattr(fd_, TCSANOW, &t);
}

LinkClient::~LinkClient() {
  if (fd_ >= 0) close(fd_);
}

std::optional<devlink::Payload> LinkClient::ReadFrame(Clock::time_point deadline) {
  while (true) {
    // The scanner is emptied first: one read can carry several frames.
    const auto found = scanner_.Next();
    discarded_ += scanner_.TakeSkipped();
    if (found) return devlink::Payload::FromBytes(*found);
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(deadline)) <= 0) return std::nullopt;
    std::uint8_t buf[512];
    const ssize_t n = read(fd_, buf, sizeof buf);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    if (n > 0) scanner_.Feed({buf, static_cast<std::size_t>(n)}, static_cast<std::uint64_t>(us));
    // A controller that is gone leaves the line hung up: poll reports that at
    // once, for ever, so only the deadline ends the wait.
    else if (Clock::now() >= deadline) return std::nullopt;
  }
}

std::optional<devlink::Payload> LinkClient::Request(const devlink::Payload& request, int attempts,
                                                    std::chrono::milliseconds wait) {
  std::uint8_t frame[devlink::kMaxFrame];
  const std::size_t len = devlink::BuildFrame(request.data(), request.size(), frame);
  // Each attempt resends the whole frame with a fresh wait; with the defaults of 5 attempts of 400
  // ms this is at most about 2 s.
  for (int a = 0; a < attempts; ++a) {
    if (write(fd_, frame, len) != static_cast<ssize_t>(len)) return std::nullopt;
    const auto deadline = Clock::now() + wait;
    while (auto reply = ReadFrame(deadline)) {
      if (!reply->empty() && (*reply)[0] == request[0]) return reply;
      discarded_ += reply->size();  // a late answer to an earlier request
    }
  }
  return std::nullopt;
}

}  // namespace simtest
