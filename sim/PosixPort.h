#pragma once
// The port side of qtr316sim on POSIX systems: a pseudo-terminal pair or an
// existing serial device, and the loop that serves the link on it. The only
// platform-specific part of the simulator.

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Device.h"
#include "LinkServer.h"

namespace qtrsim {

struct Port {
  int fd = -1;
  int keepOpen = -1;  // our own handle on a pty's slave side, see OpenPty
  std::string path;   // what a client opens
};

bool OpenPty(Port& port, std::string& error);
bool OpenTty(const std::string& path, std::uint32_t baud, Port& port, std::string& error);
void ClosePort(Port& port);

// The flags the signal handlers set.
struct ServeFlags {
  volatile std::sig_atomic_t stop = 0;       // end serving
  volatile std::sig_atomic_t faultsOff = 0;  // end the fault injection
};

// Another descriptor served by the same loop (the Modbus slave's), so that
// the device is only ever touched from one thread.
struct ExtraPort {
  int fd = -1;
  std::function<void()> onReadable;
};

// Serves until `flags.stop` is set; advances the device's time from a
// monotonic clock. Returns false, with the reason, when the port fails. A
// link port without a descriptor (fd -1) is not served.
bool Serve(Port& port, Device& device, LinkServer& link, const ServeFlags& flags, std::string& error,
           const std::vector<ExtraPort>& extras = {});

}  // namespace qtrsim
