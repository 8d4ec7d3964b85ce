#include "CModbus.h"

#include <algorithm>

namespace modbus {

std::uint64_t CModbus::SilenceUs(std::uint32_t baud, std::uint64_t hostLatencyUs) {
  if (baud == 0) baud = 19200;
  const std::uint64_t chars = (35ULL * 11 * 1'000'000) / (10ULL * baud);
  return std::max<std::uint64_t>(chars, 1750) + hostLatencyUs;
}

std::uint64_t CModbus::GapUs(std::uint32_t baud) {
  if (baud == 0) baud = 19200;
  return (35ULL * 10 * 1'000'000 + 10ULL * baud - 1) / (10ULL * baud);
}

CModbus::CModbus(Hooks hooks, std::uint64_t silenceUs, std::uint64_t responseTimeoutUs)
    : hooks_(std::move(hooks)), framer_(silenceUs), responseTimeoutUs_(responseTimeoutUs) {}

void CModbus::SetTiming(std::uint64_t silenceUs, std::uint64_t responseTimeoutUs, std::uint64_t gapUs) {
  framer_.SetSilence(silenceUs);
  responseTimeoutUs_ = responseTimeoutUs;
  gapUs_ = gapUs;
}

Refusal CModbus::Read(int slave, std::uint16_t first, int count, std::uint64_t nowUs, bool urgent) {
  if (slave < kFirstSlave || slave > kLastSlave) return Refusal::SlaveOutOfRange;
  if (count < 1 || count > 2) return Refusal::CountOutOfRange;
  Request r;
  r.slave = static_cast<std::uint8_t>(slave);
  r.function = kReadHolding;
  r.reg = first;
  r.count = static_cast<std::uint16_t>(count);
  r.frame = ReadFrame(r.slave, first, r.count);
  return Submit(std::move(r), nowUs, urgent);
}

Refusal CModbus::WriteRegister(int slave, std::uint16_t reg, std::int64_t value, std::uint64_t nowUs, bool urgent) {
  if (slave < kFirstSlave || slave > kLastSlave) return Refusal::SlaveOutOfRange;
  // Wrapping a value into 16 bits would write a different number than the
  // one asked for.
  if (value < 0 || value > 0xFFFF) return Refusal::ValueOutOfRange;
  Request r;
  r.slave = static_cast<std::uint8_t>(slave);
  r.function = kWriteSingle;
  r.reg = reg;
  r.count = 1;
  r.value = static_cast<std::uint32_t>(value);
  r.frame = WriteSingleFrame(r.slave, reg, static_cast<std::uint16_t>(value));
  return Submit(std::move(r), nowUs, urgent);
}

Refusal CModbus::Write32(int slave, std::uint16_t first, std::uint32_t bits, std::uint64_t nowUs, bool urgent) {
  if (slave < kFirstSlave || slave > kLastSlave) return Refusal::SlaveOutOfRange;
  Request r;
  r.slave = static_cast<std::uint8_t>(slave);
  r.function = kWriteMultiple;
  r.reg = first;
  r.count = 2;
  r.value = bits;
  r.frame = Write32Frame(r.slave, first, bits);
  return Submit(std::move(r), nowUs, urgent);
}

Refusal CModbus::Submit(Request r, std::uint64_t nowUs, bool urgent) {
  // A stop is never turned away, however much waits.
  if (!urgent && queue_.size() >= kMaxQueued) return Refusal::QueueFull;
  r.id = nextId_++;
  r.urgent = urgent;
  if (urgent)
    queue_.push_front(std::move(r));
  else
    queue_.push_back(std::move(r));
  if (!onLine_) SendNext(nowUs);
  return Refusal::None;
}

std::uint64_t CModbus::SendableFromUs() const {
  // A stop does not wait out the guard: the answer to a write echoes its
  // register and value, which a late answer to a read never does.
  if (guarding_ && !queue_.empty() && !queue_.front().urgent) return std::max(quietFromUs_, guardUntilUs_);
  return quietFromUs_;
}

void CModbus::SendNext(std::uint64_t nowUs) {
  while (!onLine_ && !queue_.empty() && nowUs >= SendableFromUs()) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    // Bytes still held belong to an exchange that is over; left in place
    // they would be joined to the new answer.
    if (auto stale = framer_.TakePartial()) Discarded(stale->bytes, Discard::Late);
    // A stop slips through the guard; the guard still holds for what follows.
    if (!r.urgent) guarding_ = false;
    ++counters_.requests;
    // On the line before it is sent: a transport may deliver the answer
    // from inside send().
    onLine_ = std::move(r);
    sentUs_ = nowUs;
    const std::uint64_t id = onLine_->id;
    if (hooks_.send && hooks_.send(onLine_->frame)) continue;
    if (!onLine_ || onLine_->id != id) continue;
    Result res;
    res.outcome = Outcome::NotSent;
    res.request = std::move(*onLine_);
    onLine_.reset();
    if (hooks_.finished) hooks_.finished(res);
  }
}

void CModbus::Finish(Result r, std::uint64_t nowUs) {
  lastEnded_ = std::move(onLine_);
  onLine_.reset();
  if (hooks_.finished) hooks_.finished(r);
  SendNext(nowUs);
}

bool CModbus::Matches(const Request& r, std::span<const std::uint8_t> f) {
  if (f[0] != r.slave) return false;
  if (f[1] == (r.function | kExceptionBit)) return true;
  if (f[1] != r.function) return false;
  switch (r.function) {
    case kReadHolding:
      return f[2] == 2 * r.count;
    case kWriteSingle:
      return std::equal(f.begin() + 2, f.begin() + 6, r.frame.begin() + 2);
    case kWriteMultiple:
      return std::equal(f.begin() + 2, f.begin() + 6, r.frame.begin() + 2);
    default:
      return false;
  }
}

Discard CModbus::Classify(std::span<const std::uint8_t> f, bool forOnLine) const {
  if (lastEnded_ && Matches(*lastEnded_, f)) return Discard::Late;
  // Begun before the request on the line went out: an earlier exchange's.
  if (onLine_ && !forOnLine) return Discard::Late;
  const Request* asked = forOnLine ? &*onLine_ : lastEnded_ ? &*lastEnded_ : nullptr;
  if (!asked || f[0] != asked->slave || (f[1] & ~kExceptionBit) != asked->function) return Discard::Foreign;
  return Discard::Malformed;
}

void CModbus::Discarded(const Bytes& frame, Discard why) {
  switch (why) {
    case Discard::Late: ++counters_.late; break;
    case Discard::Foreign: ++counters_.foreign; break;
    case Discard::Malformed: ++counters_.malformed; break;
  }
  if (hooks_.discarded) hooks_.discarded(frame, why);
}

void CModbus::HandleFrame(AnswerFramer::Frame frame, std::uint64_t nowUs) {
  const auto& f = frame.bytes;
  const bool good = frame.lengthReached && f.size() >= 5 && CrcMatches(f);
  const bool forOnLine = onLine_ && frame.firstByteUs >= sentUs_;
  if (!good) {
    ++counters_.badFrames;
    if (!forOnLine) return Discarded(f, Discard::Malformed);
    // The slave answered, but nothing in the answer can be trusted.
    Result r;
    r.outcome = Outcome::BadFrame;
    r.request = *onLine_;
    r.frame = f;
    Finish(std::move(r), nowUs);
    return;
  }
  if (!forOnLine || !Matches(*onLine_, f)) return Discarded(f, Classify(f, forOnLine));
  Result r;
  r.request = *onLine_;
  r.frame = f;
  r.function = f[1];
  ++counters_.answers;
  if (f[1] & kExceptionBit) {
    ++counters_.exceptions;
    r.outcome = Outcome::Exception;
    r.exceptionCode = f[2];
  } else {
    r.outcome = Outcome::Answer;
    if (f[1] == kReadHolding)
      r.data.assign(f.begin() + 3, f.end() - 2);
    else
      r.data.assign(f.begin() + 2, f.begin() + 6);
  }
  Finish(std::move(r), nowUs);
}

void CModbus::Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  // A time-out that fell due before these bytes came ends its request first,
  // so they cannot answer it.
  Poll(nowUs);
  if (!bytes.empty()) {
    quietFromUs_ = nowUs + gapUs_;
    if (guarding_) guardUntilUs_ = nowUs + responseTimeoutUs_;
  }
  for (auto& frame : framer_.Feed(bytes, nowUs)) HandleFrame(std::move(frame), nowUs);
}

void CModbus::Poll(std::uint64_t nowUs) {
  if (auto ended = framer_.Expire(nowUs)) HandleFrame(std::move(*ended), nowUs);
  // The time-out waits while an answer is still coming in.
  if (onLine_ && framer_.Empty() && nowUs >= sentUs_ + responseTimeoutUs_) {
    ++counters_.timeouts;
    guarding_ = true;
    guardUntilUs_ = nowUs + responseTimeoutUs_;
    Result r;
    r.outcome = Outcome::TimedOut;
    r.request = *onLine_;
    Finish(std::move(r), nowUs);
  }
  SendNext(nowUs);
}

std::optional<std::uint64_t> CModbus::NextDeadline() const {
  std::optional<std::uint64_t> d = framer_.Deadline();
  auto earliest = [&d](std::uint64_t t) { d = d ? std::min(*d, t) : t; };
  if (onLine_) earliest(sentUs_ + responseTimeoutUs_);
  else if (!queue_.empty()) earliest(SendableFromUs());
  return d;
}

void CModbus::Abort() {
  framer_.TakePartial();
  guarding_ = false;
  std::deque<Request> ended;
  if (onLine_) ended.push_back(std::move(*onLine_));
  onLine_.reset();
  for (auto& r : queue_) ended.push_back(std::move(r));
  queue_.clear();
  for (auto& r : ended) {
    Result res;
    res.outcome = Outcome::NotSent;
    res.request = std::move(r);
    if (hooks_.finished) hooks_.finished(res);
  }
}

}  // namespace modbus
