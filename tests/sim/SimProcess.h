#pragma once
// qtr316sim as a separate process, and a client that talks to it over the
// pseudo-terminal with frames and payloads of the link, the way a studio
// would: send a request, wait a bounded time for its reply, repeat a few
// times when nothing comes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FrameScanner.h"
#include "Payload.h"

namespace simtest {

struct ProcessResult {
  int exitCode = -1;  // -1: did not end in time, or died from a signal
  std::string stderrText;
  std::string stdoutText;
};

// Runs qtr316sim with `args` until it ends (at most `limit`).
ProcessResult RunToExit(const std::vector<std::string>& args, std::chrono::milliseconds limit);

class SimProcess {
 public:
  // Starts qtr316sim --pty with the extra arguments (without --pty when
  // `ownPty` is false: the arguments then name the port) and reads the path
  // it prints; Path() is empty when that did not happen in time.
  explicit SimProcess(const std::vector<std::string>& extraArgs, bool ownPty = true);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& Path() const { return path_; }
  // The next line the process prints (without its end), empty when none
  // comes in time: with two ports the second path.
  std::string NextLine(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Sends `signal` to the running process.
  void Signal(int signal) const;
  // Asks the process to end (SIGTERM) and returns its exit code, -1 when it
  // did not end in time (it is then killed).
  int Stop();

 private:
  int pid_ = -1;
  int stdout_ = -1;
  std::string path_;
};

class LinkClient {
 public:
  explicit LinkClient(const std::string& path);
  // Talks over an open descriptor, which it then owns.
  explicit LinkClient(int fd) : fd_(fd) {}
  ~LinkClient();
  LinkClient(const LinkClient&) = delete;
  LinkClient& operator=(const LinkClient&) = delete;

  bool Open() const { return fd_ >= 0; }
  // Sends the request and returns the first intact reply with the same code.
  std::optional<devlink::Payload> Request(const devlink::Payload& request, int attempts = 5,
                                          std::chrono::milliseconds wait = std::chrono::milliseconds(400));
  // Bytes of replies that failed their check or did not match a request.
  std::size_t Discarded() const { return discarded_; }

 private:
  std::optional<devlink::Payload> ReadFrame(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  devlink::FrameScanner scanner_;
  std::size_t discarded_ = 0;
};

}  // namespace simtest
