#pragma once
// The trend recorder's model, free of Qt: which values of the status replies
// a channel follows, the samples each channel keeps (a bounded ring), the
// breaks where the link was lost, what a plot of a time span shows, and the
// recording as CSV text.
//
// Times are milliseconds since the recording began. A sample holds the value
// a whole status reply carried; a break is a sample without a value. Two
// samples further apart than the time a silent link takes to count as lost
// are not joined either: nobody knows what happened between them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Layouts.h"

namespace trend {

constexpr int kMaxChannels = 8;
// Samples farther apart than this are not joined, and a value is not held
// longer than this (the time a controller that went silent needs to count as
// lost: 31 polls of 50 ms).
constexpr std::int64_t kJoinLimitMs = 1550;
// Per channel, when a recording grows until stopped: at 20 replies a second,
// almost three hours; 8 channels stay near 26 MB.
constexpr std::size_t kDefaultCapacity = 200000;
constexpr std::int64_t kMinWindowMs = 10'000;
constexpr std::int64_t kMaxWindowMs = 600'000;

enum class Source : std::uint8_t {
  None,
  Position,  // axis status, per axis
  Speed,
  State,
  Encoder,  // I/O status, per axis
  Input,    // digital input, IN1..
  Output,   // digital output, OUT1..
  Analog,   // analog input, volts
  Register,  // user register at `address`, read as `type`
  Watched,   // a row of the editor's watch grid, by its name text
};

struct Signal {
  Source source = Source::None;
  int index = 0;  // axis, input, output or analog input, from 0
  std::uint16_t address = 0;  // user register
  devlink::UserRegType type = devlink::UserRegType::Word;
  std::string watched{};  // a watched variable: its name in the watch grid
  friend bool operator==(const Signal&, const Signal&) = default;

  // A user register, read as the user register page reads it.
  static Signal UserRegister(std::uint16_t address, devlink::UserRegType type) {
    return {Source::Register, 0, address, type};
  }
  // A variable or register watched in the program editor, followed by its
  // name wherever its row is.
  static Signal Watch(std::string name) { return {Source::Watched, 0, 0, devlink::UserRegType::Word, std::move(name)}; }
  // The name shown and written in the CSV header ("Pozycja M1", "IN3",
  // "R1002 INT", a watched name as "LICZNIK").
  std::string Name() const;
  // Drawn as steps (states and digital lines) rather than joined by lines.
  bool Steps() const;
  bool FromAxisStatus() const { return source == Source::Position || source == Source::Speed || source == Source::State; }
  bool FromIoStatus() const { return source == Source::Encoder || source == Source::Input || source == Source::Output || source == Source::Analog; }
  // The value the reply gives this signal.
  double ValueIn(const devlink::AxisStatus& s) const;
  double ValueIn(const devlink::IoStatus& s) const;
  // Written as a 32-bit float holds it (positions, speeds) rather than as a
  // whole number or millivolts in volts.
  bool IsFloat() const {
    return source == Source::Position || source == Source::Speed || source == Source::Encoder ||
           source == Source::Watched || (source == Source::Register && type == devlink::UserRegType::Real);
  }
  // The value of the register's four polled bytes.
  double ValueIn(const std::array<std::uint8_t, 4>& raw) const;
};

// Every signal a channel can follow, in the order the window lists them.
std::vector<Signal> AllSignals();

// The editor's watched rows at one watch reply: each name with its value,
// none when the value is not known to be current (link down, or not yet the
// answer to the watch list as it stands).
struct WatchedValue {
  std::string name;
  std::optional<double> value;
};
using WatchSnapshot = std::vector<WatchedValue>;

struct Sample {
  std::int64_t ms = 0;
  std::optional<double> value;  // none: a break (link lost)
};

// A bounded ring: pushing onto a full ring drops the oldest sample. Its
// memory grows with the samples up to the capacity, so a recorder that is
// never started costs nothing.
class SampleRing {
 public:
  explicit SampleRing(std::size_t capacity = kDefaultCapacity);
  // True when the oldest sample had to go to make room.
  bool Push(const Sample& s);
  void PopFront();
  void Clear();
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  std::size_t Capacity() const { return capacity_; }
  const Sample& operator[](std::size_t i) const { return buffer_[(head_ + i) % buffer_.size()]; }
  const Sample& Front() const { return (*this)[0]; }
  const Sample& Back() const { return (*this)[size_ - 1]; }
  // The first sample at or after `ms` (Size() when none).
  std::size_t LowerBound(std::int64_t ms) const;

 private:
  void Grow();

  std::size_t capacity_;
  std::vector<Sample> buffer_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

// A point of a channel's trace: x in pixels from the span's start, the value
// in the signal's units.
struct PlotPoint {
  double x = 0;
  double value = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
using PlotLine = std::vector<PlotPoint>;

// The lines that draw `ring` over [t0, t1] mapped onto `width` pixels: one
// line per joined run of samples, never across a break or a silence longer
// than kJoinLimitMs. Samples that share a pixel column are reduced to their
// first, lowest, highest and last, so a plot costs the same however long the
// span. Steps hold each value until the next sample. With `from` after t0,
// only the part from there on is traced (x still counts from t0), for
// drawing what is new; the line reaching `from` starts one sample before it.
std::vector<PlotLine> Trace(const SampleRing& ring, bool steps, double t0, double t1, int width);
std::vector<PlotLine> Trace(const SampleRing& ring, bool steps, double t0, double t1, int width, double from);

// The value a channel showed at `ms`: the last sample at or before it, unless
// that is a break or older than kJoinLimitMs.
std::optional<double> ValueAt(const SampleRing& ring, std::int64_t ms);

class Recorder {
 public:
  explicit Recorder(std::size_t capacity = kDefaultCapacity);

  // Channel `c` follows `s` from now on; what it held of another signal goes.
  void SetSignal(int c, Signal s);
  Signal SignalOf(int c) const { return channels_[c].signal; }
  const SampleRing& Samples(int c) const { return channels_[c].ring; }

  // Rolling: only the last `ms` are kept (clamped to 10 s .. 10 min), and
  // the one sample before them.
  // Zero: the recording grows until stopped, within each ring's capacity.
  void SetWindow(std::int64_t ms);
  std::int64_t Window() const { return windowMs_; }

  // A new recording starts at the clock's `nowMs`; the old one is cleared.
  void Start(std::int64_t nowMs);
  void Stop() { recording_ = false; }
  bool Recording() const { return recording_; }
  // Milliseconds since the recording began, from the clock's `nowMs`.
  std::int64_t Elapsed(std::int64_t nowMs) const { return nowMs - startMs_; }

  // Whole status replies, taken at the clock's `nowMs`. Nothing is recorded
  // while stopped.
  void TakeAxisStatus(std::int64_t nowMs, const devlink::AxisStatus& s);
  void TakeIoStatus(std::int64_t nowMs, const devlink::IoStatus& s);
  // The user registers the channels follow, for a 0x0E request (unused
  // slots ask again for the first); none when no channel follows one.
  std::optional<devlink::RegisterAddresses> RegisterRequest() const;
  // A whole 0x0E reply to a request for `asked`: each register channel takes
  // the value of a slot that asked for its address.
  void TakeRegisterValues(std::int64_t nowMs, const devlink::RegisterAddresses& asked,
                          const devlink::PolledRegisterValues& values);
  // The editor's watched values at one watch reply: each watched channel
  // takes the value of the row with its name; a row without a value, or no
  // row of that name any more, is a break.
  void TakeWatch(std::int64_t nowMs, const WatchSnapshot& snapshot);
  // The watched values are not being read (the editor is closed): the
  // watched channels break here.
  void MarkWatchBreak(std::int64_t nowMs);
  bool FollowsWatched() const;
  // The link was lost: every channel breaks here.
  void MarkBreak(std::int64_t nowMs);

  // Oldest samples were dropped because a ring was full (not by the rolling
  // window, which drops them by design). Cleared by Start.
  bool DroppedOldest() const { return droppedOldest_; }
  // The time of the last sample of any channel; 0 when empty.
  std::int64_t LastMs() const;

  // "t [s];NAME;..." for the channels in use, then one row per moment any
  // channel took a sample, CR LF; each cell the value the channel showed
  // then (ValueAt), empty after a break. Times in seconds with milliseconds;
  // numbers with `separator` as the decimal sign.
  std::string Csv(char separator) const;

 private:
  struct Channel {
    Signal signal;
    SampleRing ring;
  };
  void Add(Channel& ch, std::int64_t ms, std::optional<double> value);
  void Trim(std::int64_t ms);

  std::vector<Channel> channels_;
  std::int64_t windowMs_ = 60'000;
  std::int64_t startMs_ = 0;
  bool recording_ = false;
  bool droppedOldest_ = false;
};

}  // namespace trend
