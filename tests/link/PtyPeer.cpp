#include "PtyPeer.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <stdexcept>

#include "Frame.h"
#include "PlayedController.h"

PtyPeer::PtyPeer() {
  termios raw{};
  cfmakeraw(&raw);
  char name[256] = {};
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
  // The peer keeps its own handle on the studio's end, so that the far end
  // stays readable while the studio closes and reopens its port.
  path_ = QString::fromLocal8Bit(name);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &PtyPeer::OnReadable);
  clock_.start();
}

PtyPeer::~PtyPeer() { Hangup(); }

void PtyPeer::Hangup() {
  if (notifier_) {
    notifier_->setEnabled(false);
    delete notifier_;
    notifier_ = nullptr;
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

int PtyPeer::LineBaudRate() const {
  termios t{};
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return -1;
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
    buffer_.insert(buffer_.end(), chunk, chunk + n);
    raw_.insert(raw_.end(), chunk, chunk + n);
  }
  // The studio sends whole frames; the peer still finds them in any split.
  while (buffer_.size() >= devlink::kFrameOverhead) {
    const std::size_t length = buffer_[1] + devlink::kFrameOverhead;
    if (buffer_[0] == devlink::kFrameStart && buffer_.size() < length) break;
    if (buffer_[0] != devlink::kFrameStart || !devlink::CheckRxFrame(buffer_.data(), length)) {
      buffer_.erase(buffer_.begin());
      ++garbage_;
      continue;
    }
    Bytes payload(buffer_.begin() + 2, buffer_.begin() + static_cast<std::ptrdiff_t>(length) - 2);
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
    received_.push_back({payload, clock_.elapsed()});
    Answer(payload);
  }
}

void PtyPeer::Answer(const Bytes& request) {
  if (silent || request.empty()) return;
  const std::uint8_t code = request[0];
  if (ignore.count(code)) return;
  if (code == delayedCode && Count(code) < answerOnCopy) return;
  Send(played::Answer(request, firmwareVersion, hardwareVersion));
}
