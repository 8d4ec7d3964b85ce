/*
 * Plays a Modbus slave on the master side of a raw pseudo-terminal, with the tester opening
 * Path(). A Qt notifier calls OnReadable, which buffers bytes and cuts them into whole requests.
 * It records each request, applies writes to `registers_`, and sends whatever `answer` returns,
 * either at once or after `delayMs` through a single-shot timer. This needs a running Qt event
 * loop. `outstanding_` counts requests whose answer has not yet been written.
 */
#include "PlayedSlave.h"

#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>

#include "RawPty.h"

using namespace modbus;

PlayedSlave::PlayedSlave() {
  const testsupport::RawPty pty = testsupport::OpenRawPty();
  master_ = pty.master;
  slave_ = pty.slave;
  path_ = pty.path;
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &PlayedSlave::OnReadable);
  answer = [this](const Bytes& r) { return NormalAnswer(r); };
}

PlayedSlave::~PlayedSlave() {
  delete notifier_;
  ::close(master_);
  ::close(slave_);
}

// Nothing checks the range: `reg` must lie in 0..65535, the size of `registers_`.
std::uint16_t PlayedSlave::Register(int reg) const { return registers_[static_cast<std::size_t>(reg)]; }
void PlayedSlave::SetRegister(int reg, std::uint16_t v) { registers_[static_cast<std::size_t>(reg)] = v; }

// For function 3 the reply is address, function, byte count, then each register high byte first.
// Reading 2 registers gives a byte count of 4. Any other function echoes request bytes 2..5. The
// CRC is appended last.
Bytes PlayedSlave::NormalAnswer(const Bytes& q) const {
  const int reg = (q[2] << 8) | q[3];
  Bytes a{q[0], q[1]};
  if (q[1] == kReadHolding) {
    const int count = (q[4] << 8) | q[5];
    a.push_back(static_cast<std::uint8_t>(2 * count));
    for (int i = 0; i < count; ++i) {
      a.push_back(static_cast<std::uint8_t>(Register(reg + i) >> 8));
      a.push_back(static_cast<std::uint8_t>(Register(reg + i)));
    }
  } else {
    for (std::size_t i = 2; i < 6; ++i) a.push_back(q[i]);
  }
  AppendCrc(a);
  return a;
}

void PlayedSlave::Write(const Bytes& bytes) { (void)::write(master_, bytes.data(), bytes.size()); }

void PlayedSlave::OnReadable() {
  std::uint8_t buf[256];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) return;
  pending_.insert(pending_.end(), buf, buf + n);
  // Requests are 8 bytes, or 9 plus their byte count for function 16.
  while (pending_.size() >= 8) {
    // Function 16 is 9 bytes plus its byte count at index 6. Two registers have a byte count of 4,
    // giving 13 bytes. Every other function is 8 bytes.
    const std::size_t length = pending_[1] == kWriteMultiple ? (pending_.size() >= 7 ? 9u + pending_[6] : 0u) : 8u;
    if (length == 0 || pending_.size() < length) break;
    Bytes q(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
    requests_.push_back(q);
    maxOutstanding_ = std::max(maxOutstanding_, ++outstanding_);
    // Writes reach `registers_` before `answer` runs, so a custom answer sees the written values.
    if (q[1] == kWriteSingle) SetRegister((q[2] << 8) | q[3], static_cast<std::uint16_t>((q[4] << 8) | q[5]));
    if (q[1] == kWriteMultiple)
      for (int i = 0; i < q[6] / 2; ++i)
        SetRegister(((q[2] << 8) | q[3]) + i, static_cast<std::uint16_t>((q[7 + 2 * i] << 8) | q[8 + 2 * i]));
    const Bytes a = answer ? answer(q) : Bytes{};
    if (a.empty()) {
      --outstanding_;  // never answered: the master's time-out ends it
      continue;
    }
    // The timer lambda captures a copy of the answer and only then counts the request as answered,
    // so MaxOutstanding reflects delayed answers.
    if (delayMs > 0)
      QTimer::singleShot(delayMs, this, [this, a] {
        --outstanding_;
        Write(a);
      });
    else
      --outstanding_, Write(a);
  }
}
