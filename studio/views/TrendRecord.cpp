/*
 * Implements the recorder's model: what each signal reads from a status reply, the growing bounded
 * ring that keeps a channel's samples, the reduction of samples to plot lines, the recording
 * itself and its CSV text. Each Take call turns a whole reply into one sample per matching
 * channel, timed from Start, then trims the rolling window. Trace and ValueAt both rely on
 * LowerBound over a ring whose samples arrive in rising time. Csv walks the union of all sample
 * times and asks ValueAt for each channel's cell.
 */
#include "TrendRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>


namespace trend {

namespace {

// The extension module brings IN21..IN28 and OUT9..OUT16.
constexpr int kInputs = 28;
constexpr int kOutputs = 16;

// Only '.' becomes the chosen decimal sign and a lower-case exponent becomes 'E', so with ',' the
// text "4.2" reads "4,2" and "1e-05" reads "1E-05".
std::string WithSeparator(std::string s, char separator) {
  for (char& c : s) {
    if (c == '.') c = separator;
    else if (c == 'e') c = 'E';
  }
  return s;
}

// The shortest text that reads back as the value: a float as the reply
// carried it, anything else (whole numbers, volts) as a double.
std::string NumberText(double v, bool isFloat, char separator) {
  char buf[48];
  // to_chars without a format gives the shortest text that reads back exactly; casting to float
  // first means 0.1f prints as "0.1" rather than the longer double digits of that float.
  const auto end = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)).ptr
                           : std::to_chars(buf, buf + sizeof buf, v).ptr;
  return WithSeparator(std::string(buf, end), separator);
}

std::string Seconds(std::int64_t ms, char separator) {
  char buf[32];
  // The sign is written apart from the magnitude so that a negative time keeps its milliseconds:
  // -1500 with ',' gives "-1,500", 61234 gives "61,234".
  std::snprintf(buf, sizeof buf, "%s%lld%c%03lld", ms < 0 ? "-" : "", static_cast<long long>(std::llabs(ms) / 1000),
                separator, static_cast<long long>(std::llabs(ms) % 1000));
  return buf;
}

}  // namespace

std::string Signal::Name() const {
  // Indexes count from 0 while the names count from 1, so axis 0 reads "M1".
  const std::string n = std::to_string(index + 1);
  switch (source) {
    case Source::None: return {};
    case Source::Position: return "Pozycja M" + n;
    case Source::Speed: return "Prędkość M" + n;
    case Source::State: return "Stan M" + n;
    case Source::Encoder: return "Enkoder M" + n;
    case Source::Input: return "IN" + n;
    case Source::Output: return "OUT" + n;
    case Source::Analog: return "AIN" + n + " [V]";
    case Source::Register: {
      static const char* const kTypes[] = {"WORD", "INT", "DINT", "REAL"};
      std::string name(1, 'R');
      name += std::to_string(address);
      name += ' ';
      // Masking the type with 3 keeps the index inside the four-entry table.
      return name + kTypes[static_cast<int>(type) & 3];
    }
    case Source::Watched: return watched;
  }
  return {};
}

double Signal::ValueIn(const std::array<std::uint8_t, 4>& raw) const {
  const auto v = devlink::UserRegValue::FromRaw(type, raw);
  switch (type) {
    case devlink::UserRegType::Word: return v.AsWord();
    case devlink::UserRegType::Int: return v.AsInt();
    case devlink::UserRegType::Dint: return v.AsDint();
    case devlink::UserRegType::Real: return v.AsReal();
  }
  return 0;
}

bool Signal::Steps() const {
  return source == Source::State || source == Source::Input || source == Source::Output;
}

double Signal::ValueIn(const devlink::AxisStatus& s) const {
  const devlink::AxisStatusRecord& r = s[static_cast<std::size_t>(index)];
  switch (source) {
    case Source::Position: return r.position;
    case Source::Speed: return r.speed;
    case Source::State: return r.state;
    default: return 0;
  }
}

double Signal::ValueIn(const devlink::IoStatus& s) const {
  switch (source) {
    case Source::Encoder: return s.encoderPositions[static_cast<std::size_t>(index)];
    // Bit `index` of the mask, so the value is always 0 or 1.
    case Source::Input: return (s.inputs >> index) & 1u;
    case Source::Output: return (s.outputs >> index) & 1u;
    // Millivolts as volts: 4200 gives 4.2 exactly as a decimal text.
    case Source::Analog: return s.analogMillivolts[static_cast<std::size_t>(index)] / 1000.0;
    default: return 0;
  }
}

std::vector<Signal> AllSignals() {
  std::vector<Signal> all;
  // Each source lists all axes before the next source; register and watched signals are not in
  // this list.
  for (Source s : {Source::Position, Source::Speed, Source::State, Source::Encoder})
    for (int a = 0; a < devlink::kAxisCount; ++a) all.push_back({s, a});
  for (int i = 0; i < kInputs; ++i) all.push_back({Source::Input, i});
  for (int i = 0; i < kOutputs; ++i) all.push_back({Source::Output, i});
  for (int i = 0; i < static_cast<int>(devlink::kAnalogInputCount); ++i) all.push_back({Source::Analog, i});
  return all;
}

// A capacity of 0 becomes 1, so a ring can always hold at least one sample.
SampleRing::SampleRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

// Doubles the storage (at most to the capacity), the samples in order from
// its start.
void SampleRing::Grow() {
  // The first growth gives 1024 slots (fewer if the capacity is smaller), then each doubles;
  // samples are copied in logical order, which is why head_ returns to 0.
  std::vector<Sample> bigger(std::min(capacity_, std::max<std::size_t>(1024, 2 * buffer_.size())));
  for (std::size_t i = 0; i < size_; ++i) bigger[i] = (*this)[i];
  buffer_ = std::move(bigger);
  head_ = 0;
}

bool SampleRing::Push(const Sample& s) {
  // Storage grows only when full and still below capacity; once at capacity the oldest sample is
  // popped and its slot is reused by the write below.
  if (size_ == buffer_.size() && buffer_.size() < capacity_) Grow();
  const bool full = size_ == capacity_;
  if (full) PopFront();
  buffer_[(head_ + size_) % buffer_.size()] = s;
  ++size_;
  return full;
}

void SampleRing::PopFront() {
  if (size_ == 0) return;
  head_ = (head_ + 1) % buffer_.size();
  --size_;
}

void SampleRing::Clear() {
  head_ = 0;
  size_ = 0;
}

// A binary search, valid only because samples are pushed in rising ms.
std::size_t SampleRing::LowerBound(std::int64_t ms) const {
  std::size_t lo = 0, hi = size_;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if ((*this)[mid].ms < ms) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

namespace {

// Builds the lines of a trace, reducing samples that share a pixel column.
class LineBuilder {
 public:
  // Samples falling in one pixel column (same floor of x) are gathered; Flush emits them as first,
  // lowest, highest and last, so samples 3, 1, 5, 2 in one column give (x0,3), (x0,1), (x0,5),
  // (xlast,2).
  explicit LineBuilder(std::vector<PlotLine>& out) : out_(out) {}

  void Break() {
    Flush();
    // An empty line is not emitted, so repeated breaks add nothing.
    if (!line_.empty()) out_.push_back(std::move(line_));
    line_.clear();
  }

  void Add(double x, double v) {
    const long col = static_cast<long>(std::floor(x));
    if (open_ && col == column_) {
      lo_ = std::min(lo_, v);
      hi_ = std::max(hi_, v);
      last_ = {x, v};
      ++count_;
      return;
    }
    Flush();
    open_ = true;
    column_ = col;
    first_ = last_ = {x, v};
    lo_ = hi_ = v;
    count_ = 1;
  }

  void Finish() { Break(); }

 private:
  void Flush() {
    if (!open_) return;
    open_ = false;
    line_.push_back(first_);
    if (count_ > 1) {
      // Lowest and highest in the order they would be met is not known
      // any more; drawn as a vertical stroke either order looks the same.
      if (lo_ != first_.value && lo_ != last_.value) line_.push_back({first_.x, lo_});
      // An extreme equal to the first or last value is already drawn by that point and is skipped.
      if (hi_ != first_.value && hi_ != last_.value) line_.push_back({first_.x, hi_});
      line_.push_back(last_);
    }
  }

  std::vector<PlotLine>& out_;
  PlotLine line_;
  bool open_ = false;
  long column_ = 0;
  PlotPoint first_, last_;
  double lo_ = 0, hi_ = 0;
  int count_ = 0;
};

}  // namespace

std::vector<PlotLine> Trace(const SampleRing& ring, bool steps, double t0, double t1, int width) {
  // With `from` equal to t0 the whole span is traced.
  return Trace(ring, steps, t0, t1, width, t0);
}

std::vector<PlotLine> Trace(const SampleRing& ring, bool steps, double t0, double t1, int width, double from) {
  std::vector<PlotLine> lines;
  if (ring.Empty() || t1 <= t0 || width <= 0) return lines;
  // Width 1000 over 10 000 ms gives 0.1 px per ms, so a sample 2500 ms after t0 lands at x = 250.
  const double perMs = static_cast<double>(width) / (t1 - t0);
  auto xOf = [&](std::int64_t ms) { return (static_cast<double>(ms) - t0) * perMs; };
  // One sample either side of the span, so that lines run off its edges.
  std::size_t first = ring.LowerBound(static_cast<std::int64_t>(std::ceil(std::max(from, t0))));
  if (first > 0) --first;
  std::size_t last = ring.LowerBound(static_cast<std::int64_t>(std::floor(t1)) + 1);
  if (last < ring.Size()) ++last;

  LineBuilder b(lines);
  const Sample* prev = nullptr;
  for (std::size_t i = first; i < last; ++i) {
    const Sample& s = ring[i];
    // A value that is no number (a REAL register can hold one) has no place
    // on the plot: the trace breaks there as for a lost link.
    if (!s.value || !std::isfinite(*s.value)) {
      b.Break();
      prev = nullptr;
      continue;
    }
    // A gap longer than kJoinLimitMs ends the line, so no segment spans a silence.
    if (prev && s.ms - prev->ms > kJoinLimitMs) b.Break(), prev = nullptr;
    // For steps the previous value is first carried to the new time: 0 at x=10 then 1 at x=20
    // gives (10,0), (20,0), (20,1).
    if (prev && steps && *prev->value != *s.value) b.Add(xOf(s.ms), *prev->value);
    b.Add(xOf(s.ms), *s.value);
    prev = &s;
  }
  b.Finish();
  return lines;
}

std::optional<double> ValueAt(const SampleRing& ring, std::int64_t ms) {
  // LowerBound(ms + 1) is the first sample after `ms`, so the one before it is the last at or
  // before: samples at 100 and 200 with ms = 150 give the one at 100, or none if 150 - 100
  // exceeded kJoinLimitMs.
  const std::size_t after = ring.LowerBound(ms + 1);
  if (after == 0) return std::nullopt;
  const Sample& s = ring[after - 1];
  if (!s.value || ms - s.ms > kJoinLimitMs) return std::nullopt;
  return s.value;
}

Recorder::Recorder(std::size_t capacity) {
  channels_.reserve(kMaxChannels);
  // Each channel gets its own ring with the same capacity.
  for (int c = 0; c < kMaxChannels; ++c) channels_.push_back({Signal{}, SampleRing(capacity)});
}

void Recorder::SetSignal(int c, Signal s) {
  Channel& ch = channels_[static_cast<std::size_t>(c)];
  // Setting the same signal again keeps its samples; only a different one clears the ring.
  if (ch.signal == s) return;
  ch.signal = s;
  ch.ring.Clear();
}

void Recorder::SetWindow(std::int64_t ms) {
  // Zero stays unbounded; anything else is clamped, so 5000 becomes 10 000.
  windowMs_ = ms == 0 ? 0 : std::clamp(ms, kMinWindowMs, kMaxWindowMs);
}

void Recorder::Start(std::int64_t nowMs) {
  for (Channel& ch : channels_) ch.ring.Clear();
  startMs_ = nowMs;
  droppedOldest_ = false;
  recording_ = true;
}

void Recorder::Add(Channel& ch, std::int64_t ms, std::optional<double> value) {
  // A break after a break (or before anything) says nothing new.
  if (!value && (ch.ring.Empty() || !ch.ring.Back().value)) return;
  // Push reports a drop only when the ring was at capacity, which the window trim never causes.
  if (ch.ring.Push({ms, value})) droppedOldest_ = true;
}

void Recorder::Trim(std::int64_t ms) {
  if (windowMs_ == 0) return;
  // One sample before the window stays: the line from it runs into the
  // window's left edge.
  for (Channel& ch : channels_)
    while (ch.ring.Size() > 1 && ch.ring[1].ms < ms - windowMs_) ch.ring.PopFront();
}

void Recorder::TakeAxisStatus(std::int64_t nowMs, const devlink::AxisStatus& s) {
  if (!recording_) return;
  // Sample times are relative to Start, so a recording begins near 0.
  const std::int64_t ms = nowMs - startMs_;
  for (Channel& ch : channels_)
    if (ch.signal.FromAxisStatus()) Add(ch, ms, ch.signal.ValueIn(s));
  Trim(ms);
}

void Recorder::TakeIoStatus(std::int64_t nowMs, const devlink::IoStatus& s) {
  if (!recording_) return;
  const std::int64_t ms = nowMs - startMs_;
  for (Channel& ch : channels_)
    if (ch.signal.FromIoStatus()) Add(ch, ms, ch.signal.ValueIn(s));
  Trim(ms);
}

std::optional<devlink::RegisterAddresses> Recorder::RegisterRequest() const {
  devlink::RegisterAddresses asked{};
  std::size_t n = 0;
  for (const Channel& ch : channels_)
    if (ch.signal.source == Source::Register) asked[n++] = ch.signal.address;
  if (n == 0) return std::nullopt;
  // Unused slots repeat the first address: channels on 1002 and 1010 ask {1002, 1010, 1002, ...}.
  for (std::size_t i = n; i < asked.size(); ++i) asked[i] = asked[0];
  return asked;
}

void Recorder::TakeRegisterValues(std::int64_t nowMs, const devlink::RegisterAddresses& asked,
                                  const devlink::PolledRegisterValues& values) {
  if (!recording_) return;
  const std::int64_t ms = nowMs - startMs_;
  for (Channel& ch : channels_) {
    if (ch.signal.source != Source::Register) continue;
    // The first slot with the channel's address supplies the value; a channel whose address was
    // not asked takes no sample, not a break.
    const auto slot = std::find(asked.begin(), asked.end(), ch.signal.address);
    if (slot != asked.end()) Add(ch, ms, ch.signal.ValueIn(values[static_cast<std::size_t>(slot - asked.begin())]));
  }
  Trim(ms);
}

void Recorder::TakeWatch(std::int64_t nowMs, const WatchSnapshot& snapshot) {
  if (!recording_) return;
  const std::int64_t ms = nowMs - startMs_;
  for (Channel& ch : channels_) {
    if (ch.signal.source != Source::Watched) continue;
    const auto row = std::find_if(snapshot.begin(), snapshot.end(),
                                  [&](const WatchedValue& w) { return w.name == ch.signal.watched; });
    // A missing row and a row without a value both store a break, which Add drops if the last
    // sample was already one.
    Add(ch, ms, row != snapshot.end() ? row->value : std::nullopt);
  }
  Trim(ms);
}

void Recorder::MarkWatchBreak(std::int64_t nowMs) {
  if (!recording_) return;
  for (Channel& ch : channels_)
    if (ch.signal.source == Source::Watched) Add(ch, nowMs - startMs_, std::nullopt);
}

bool Recorder::FollowsWatched() const {
  return std::any_of(channels_.begin(), channels_.end(),
                     [](const Channel& ch) { return ch.signal.source == Source::Watched; });
}

void Recorder::MarkBreak(std::int64_t nowMs) {
  if (!recording_) return;
  for (Channel& ch : channels_)
    if (ch.signal.source != Source::None) Add(ch, nowMs - startMs_, std::nullopt);
}

std::int64_t Recorder::LastMs() const {
  std::int64_t last = 0;
  for (const Channel& ch : channels_)
    if (!ch.ring.Empty()) last = std::max(last, ch.ring.Back().ms);
  return last;
}

std::string Recorder::Csv(char separator) const {
  std::vector<const Channel*> used;
  for (const Channel& ch : channels_)
    if (ch.signal.source != Source::None) used.push_back(&ch);
  // Cells are always split by ';', so a ',' decimal sign cannot be taken for a column boundary.
  std::string out = "t [s]";
  for (const Channel* ch : used) out += ';' + ch->signal.Name();
  out += "\r\n";

  std::vector<std::int64_t> times;
  for (const Channel* ch : used)
    for (std::size_t i = 0; i < ch->ring.Size(); ++i) times.push_back(ch->ring[i].ms);
  std::sort(times.begin(), times.end());
  // Rows are the sorted union of all sample times, each moment once: samples at 0 and 50 on one
  // channel and 25 on another give rows 0, 25, 50.
  times.erase(std::unique(times.begin(), times.end()), times.end());

  // Reserves about 8 characters for the time and 12 per cell; longer text only reallocates.
  out.reserve(out.size() + times.size() * (8 + 12 * used.size()));
  for (std::int64_t t : times) {
    out += Seconds(t, separator);
    for (const Channel* ch : used) {
      out += ';';
      // A channel with no sample yet, after a break, or silent too long leaves its cell empty: in
      // the example above the second channel's cell at 0 is empty.
      if (const auto v = ValueAt(ch->ring, t)) out += NumberText(*v, ch->signal.IsFloat(), separator);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace trend
