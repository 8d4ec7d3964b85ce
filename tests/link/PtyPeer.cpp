/*
 * Plays a controller at the far end of a pseudo-terminal. When the studio writes, the notifier
 * calls OnReadable, which drains the line, feeds the bytes to the frame scanner and records each
 * whole payload with its time. Each payload is then passed to Answer, which applies the test's
 * rules before sending played::Answer's reply back in a frame. Hangup closes both ends; the
 * destructor calls it.
 */
#include "PtyPeer.h"

#include <unistd.h>

#include <QSocketNotifier>

#include "Frame.h"
#include "PlayedController.h"
#include "RawPty.h"

PtyPeer::PtyPeer() {
  // The peer keeps its own handle on the studio's end, so that the far end
  // stays readable while the studio closes and reopens its port.
  const testsupport::RawPty pty = testsupport::OpenRawPty();
  master_ = pty.master;
  slave_ = pty.slave;
  path_ = pty.path;
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &PtyPeer::OnReadable);
  clock_.start();
}

PtyPeer::~PtyPeer() { Hangup(); }

void PtyPeer::Hangup() {
  // The notifier goes before the handles it watches are closed.
  if (notifier_) {
    notifier_->setEnabled(false);
    delete notifier_;
    notifier_ = nullptr;
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  // -1 marks both ends closed, so a second Hangup, such as the destructor's after a test's own
  // call, does nothing.
  master_ = slave_ = -1;
}

int PtyPeer::LineBaudRate() const {
  termios t{};
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return -1;
  // Rates not listed give 0; -1 means the line is closed or its settings could not be read.
  switch (cfgetospeed(&t)) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

void PtyPeer::Write(const Bytes& bytes) {
  if (master_ >= 0 && !bytes.empty()) (void)!::write(master_, bytes.data(), bytes.size());
}

void PtyPeer::Send(const Bytes& payload) {
  // The buffer holds the payload plus the frame overhead and is cut to the length BuildFrame
  // returns.
  Bytes frame(payload.size() + devlink::kFrameOverhead);
  frame.resize(devlink::BuildFrame(payload.data(), payload.size(), frame.data()));
  Write(frame);
}

int PtyPeer::Count(std::uint8_t code) const {
  int n = 0;
  for (const auto& r : received_) n += !r.payload.empty() && r.payload[0] == code;
  return n;
}

std::vector<qint64> PtyPeer::Times(std::uint8_t code) const {
  std::vector<qint64> t;
  for (const auto& r : received_)
    if (!r.payload.empty() && r.payload[0] == code) t.push_back(r.ms);
  return t;
}

void PtyPeer::OnReadable() {
  std::uint8_t chunk[512];
  for (;;) {
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n <= 0) break;
    scanner_.Feed({chunk, static_cast<std::size_t>(n)}, static_cast<std::uint64_t>(clock_.nsecsElapsed() / 1000));
    raw_.insert(raw_.end(), chunk, chunk + n);
  }
  // Frames are taken only after every chunk is fed, so a frame split across two reads still comes
  // out whole.
  while (auto payload = scanner_.Next()) {
    received_.push_back({*payload, clock_.elapsed()});
    Answer(*payload);
  }
  garbage_ += scanner_.TakeSkipped();
}

void PtyPeer::Answer(const Bytes& request) {
  if (silent || request.empty()) return;
  if (script && script(request)) return;
  const std::uint8_t code = request[0];
  if (ignore.count(code)) return;
  // received_ already holds this copy: with answerOnCopy 2 the first copy counts 1 and is skipped,
  // the second counts 2 and is answered.
  if (code == delayedCode && Count(code) < answerOnCopy) return;
  Send(played::Answer(request, firmwareVersion, hardwareVersion));
}
