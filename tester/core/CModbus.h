#pragma once
// The tester's Modbus RTU master.
//
// One request is on the line at a time. A request made while another waits
// for its answer is queued and goes out when that answer, or its time-out,
// has come; a stop can be put at the head of the queue. Every request ends
// in exactly one Result: an answer, an exception, a bad frame, a time-out,
// or "not sent" when the transport refused it or the link was lost.
//
// RTU frames carry no transaction number, so an answer is matched to the
// request on the line by what it echoes (slave, function, byte count or
// register and value); one that does not match is discarded, counted and
// named (late, foreign or malformed), never shown as the answer to another
// request. A read's answer does not name its register, so after a time-out
// the next request waits until the line has been quiet for a guard time: a
// slow slave's answer then comes while nothing is asked, and is set aside
// as late instead of landing on the next read. Two reads that ask exactly
// the same cannot be told apart by their answers.
//
// Plain C++: the caller moves the bytes, supplies the time (microseconds on
// a monotonic clock) and calls Poll() by NextDeadline().

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>

#include "AnswerFramer.h"
#include "ModbusFrames.h"

namespace modbus {

struct Request {
  std::uint8_t slave = 1;
  std::uint8_t function = kReadHolding;
  std::uint16_t reg = 0;
  std::uint16_t count = 1;   // registers read or written
  std::uint32_t value = 0;   // written value (16 or 32 bits)
  Bytes frame;
  std::uint64_t id = 0;      // counts up from 1 per request made
  bool urgent = false;       // a stop: it does not wait out the guard time
};

enum class Outcome {
  Answer,     // a normal answer that matches the request
  Exception,  // the slave refused the request with an exception code
  BadFrame,   // an answer came but failed the length or CRC check
  TimedOut,   // no answer within the response time-out
  NotSent,    // the transport refused it, or the link was lost first
};

struct Result {
  Outcome outcome = Outcome::TimedOut;
  Request request;
  Bytes frame;                    // the received bytes (answers and bad frames)
  std::uint8_t function = 0;      // byte 1 of the frame
  Bytes data;                     // read: the register bytes; write: the 4 echoed bytes
  std::uint8_t exceptionCode = 0; // with Outcome::Exception
};

// Why a received frame was thrown away without ending a request.
enum class Discard {
  Late,       // answers a request that had already ended (timed out or answered)
  Foreign,    // from another slave, or for another function than the one asked
  Malformed,  // failed the length or CRC check while no request waited for it,
              // or has the right slave and function but a byte count or echo
              // that does not fit the request
};

// Why a request was not made.
enum class Refusal {
  None,
  SlaveOutOfRange,  // not 1..247
  CountOutOfRange,  // reads of 1 or 2 registers only
  ValueOutOfRange,  // a 16-bit register takes 0..65535
  QueueFull,
  WrongAccess,      // a read-only register written, or a register the map does not have
};

struct Counters {
  std::uint64_t requests = 0;   // frames handed to the transport
  std::uint64_t answers = 0;    // answers and exceptions that matched a request
  std::uint64_t exceptions = 0;
  std::uint64_t badFrames = 0;
  std::uint64_t timeouts = 0;
  std::uint64_t late = 0;       // discarded, by Discard
  std::uint64_t foreign = 0;
  std::uint64_t malformed = 0;
};

class CModbus {
 public:
  struct Hooks {
    // Puts a frame on the line; false when nothing went out.
    std::function<bool(const Bytes&)> send;
    std::function<void(const Result&)> finished;
    std::function<void(const Bytes& frame, Discard why)> discarded;
  };

  static constexpr std::uint64_t kDefaultResponseTimeoutUs = 300'000;
  static constexpr std::size_t kMaxQueued = 32;

  // The silence of 3.5 characters of 11 bits at `baud`, and never below
  // 1.75 ms, as the serial line rules set it for fast lines; plus
  // `hostLatencyUs` for converters that deliver bytes in bursts.
  static std::uint64_t SilenceUs(std::uint32_t baud, std::uint64_t hostLatencyUs = 0);
  // 3.5 characters of 10 bits (8N1) at `baud`: the gap a request keeps
  // after the last frame on the line, so that the slave sees two frames.
  static std::uint64_t GapUs(std::uint32_t baud);

  explicit CModbus(Hooks hooks, std::uint64_t silenceUs = SilenceUs(19200),
                   std::uint64_t responseTimeoutUs = kDefaultResponseTimeoutUs);

  // `gapUs`: the quiet time before a request, counted from the last byte
  // received. After a time-out the next request waits for the line to be
  // quiet for the guard time as well, which is the response time-out: a
  // slave that answers up to twice the time-out late is heard out first.
  void SetTiming(std::uint64_t silenceUs, std::uint64_t responseTimeoutUs, std::uint64_t gapUs = 0);
  std::uint64_t ResponseTimeoutUs() const { return responseTimeoutUs_; }

  // urgent: ahead of everything queued (a stop), and taken even when the
  // queue is full; the request on the line still finishes first.
  Refusal Read(int slave, std::uint16_t first, int count, std::uint64_t nowUs, bool urgent = false);
  Refusal WriteRegister(int slave, std::uint16_t reg, std::int64_t value, std::uint64_t nowUs, bool urgent = false);
  Refusal Write32(int slave, std::uint16_t first, std::uint32_t bits, std::uint64_t nowUs, bool urgent = false);

  // Bytes from the transport, as they came.
  void Receive(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  // Ends what the time has ended: a response time-out, a frame cut short.
  void Poll(std::uint64_t nowUs);
  // When Poll() has something to do next.
  std::optional<std::uint64_t> NextDeadline() const;

  // The link is gone: the request on the line and every queued one end as
  // NotSent, and half-received bytes are dropped.
  void Abort();

  bool Idle() const { return !onLine_ && queue_.empty(); }
  // The id of the request made last.
  std::uint64_t LastId() const { return nextId_ - 1; }
  const std::optional<Request>& OnLine() const { return onLine_; }
  std::size_t Queued() const { return queue_.size(); }
  const Counters& counters() const { return counters_; }

 private:
  Refusal Submit(Request r, std::uint64_t nowUs, bool urgent);
  void SendNext(std::uint64_t nowUs);
  void Finish(Result r, std::uint64_t nowUs);
  void HandleFrame(AnswerFramer::Frame frame, std::uint64_t nowUs);
  static bool Matches(const Request& r, std::span<const std::uint8_t> frame);
  Discard Classify(std::span<const std::uint8_t> frame, bool forOnLine) const;
  void Discarded(const Bytes& frame, Discard why);
  std::uint64_t SendableFromUs() const;

  Hooks hooks_;
  AnswerFramer framer_;
  std::uint64_t responseTimeoutUs_;
  std::uint64_t gapUs_ = 0;
  std::uint64_t quietFromUs_ = 0;  // when the line is quiet enough to send
  // Set by a time-out, cleared when the next request goes out; meanwhile
  // every byte received pushes guardUntilUs_ on.
  bool guarding_ = false;
  std::uint64_t guardUntilUs_ = 0;
  std::deque<Request> queue_;
  std::optional<Request> onLine_;
  std::optional<Request> lastEnded_;  // the request that was on the line last
  std::uint64_t sentUs_ = 0;
  std::uint64_t nextId_ = 1;
  Counters counters_;
};

}  // namespace modbus
