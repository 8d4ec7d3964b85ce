#pragma once
// A pseudo-terminal in raw mode, its master end non-blocking: the far end of
// a serial line that a test plays. The slave end's path is what the program
// under test opens. Needs libutil (openpty).

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

#include <QString>
#include <stdexcept>

namespace testsupport {

struct RawPty {
  int master = -1;
  int slave = -1;
  QString path;
};

inline RawPty OpenRawPty() {
  termios raw{};
  cfmakeraw(&raw);
  char name[256] = {};
  RawPty pty;
  if (openpty(&pty.master, &pty.slave, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
  pty.path = QString::fromLocal8Bit(name);
  fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
  return pty;
}

}  // namespace testsupport
