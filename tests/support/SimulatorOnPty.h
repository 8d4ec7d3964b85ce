#pragma once
// qtr316sim on a pseudo-terminal of its own, for the studio's serial link:
// started, its port read from its first line, and ended with the object.

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

namespace testsupport {

class SimulatorOnPty {
 public:
  // `program`: the qtr316sim executable; `extra`: more options (--state FILE).
  explicit SimulatorOnPty(const QString& program, const QStringList& extra = {}) {
    process_.start(program, QStringList{"--pty"} + extra);
  }
  ~SimulatorOnPty() {
    process_.kill();
    process_.waitForFinished(3000);
  }
  SimulatorOnPty(const SimulatorOnPty&) = delete;
  SimulatorOnPty& operator=(const SimulatorOnPty&) = delete;

  // The port to connect to; empty when the simulator did not come up.
  QString Port() {
    if (port_.isEmpty() && process_.waitForStarted(3000)) {
      // Before the studio exists: nothing else waits for this thread.
      const QDeadlineTimer deadline(5000);
      while (!process_.canReadLine() && !deadline.hasExpired()) process_.waitForReadyRead(100);
      if (process_.canReadLine()) port_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    return port_;
  }

 private:
  QProcess process_;
  QString port_;
};

}  // namespace testsupport
