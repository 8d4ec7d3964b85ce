/*
 * Converts the controller's non-volatile memory to a byte image and back, and moves that image to
 * and from disk. SerializeState writes a fixed order: the marker, the version as two 16-bit
 * halves, each layout block, the retentive words, the program and position banks, and a Crc16 over
 * all of it. DeserializeState checks marker, Crc16 and version, then reads the same order back,
 * using block sizes from devlink. In latches a failure flag, so a short image is noticed once, at
 * the end. LoadStateFile and SaveStateFile wrap these in file reads and a write-then-rename.
 */
#include "StateFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Crc16.h"
#include "Payload.h"

namespace qtrsim {
namespace {

constexpr char kMagic[8] = {'Q', 'T', 'R', 'S', 'I', 'M', 'N', 'V'};
// A file with any other version is refused rather than read.
constexpr std::uint32_t kVersion = 1;

class Out {
 public:
  void Bytes(std::span<const std::uint8_t> b) { v.insert(v.end(), b.begin(), b.end()); }
  void U16(std::uint16_t x) {
    std::uint8_t b[2];
    controller::PutU16(x, b);
    Bytes(b);
  }
  template <class T>
  void Layout(const T& value) {
    devlink::Payload p;
    devlink::Append(p, value);
    Bytes(p.bytes());
  }
  std::vector<std::uint8_t> v;
};

class In {
 public:
  explicit In(std::span<const std::uint8_t> b) : b_(b) {}
  // After a short read ok_ stays false for good. U16 then yields 0 and Layout leaves its value
  // untouched, so later reads run on harmlessly and Ok reports the failure once. pos_ never passes
  // the size, so the subtraction cannot wrap.
  bool Take(std::size_t n, std::span<const std::uint8_t>& out) {
    if (b_.size() - pos_ < n) return ok_ = false;
    out = b_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  std::uint16_t U16() {
    std::span<const std::uint8_t> s;
    return Take(2, s) ? controller::GetU16(s.data()) : 0;
  }
  template <class T>
  void Layout(T& value, std::size_t size) {
    std::span<const std::uint8_t> s;
    if (Take(size, s)) devlink::Extract(s, 0, value);
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Each bank is its count, its checksum, then its records with no length prefix. GetBanks reads
// back exactly slots times record size bytes per bank.
void PutBanks(Out& o, const std::vector<Bank>& banks) {
  for (const Bank& b : banks) {
    o.U16(b.count);
    o.U16(b.checksum);
    o.Bytes(b.records);
  }
}

// The number of banks and their sizes come from the caller's constants, not from the file. A count
// above the slot number is taken as damage.
bool GetBanks(In& in, std::vector<Bank>& banks, std::size_t count, std::size_t slots, std::size_t recordSize) {
  banks.assign(count, Bank{});
  for (Bank& b : banks) {
    b.count = in.U16();
    b.checksum = in.U16();
    std::span<const std::uint8_t> s;
    if (!in.Take(slots * recordSize, s) || b.count > slots) return false;
    b.records.assign(s.begin(), s.end());
  }
  return in.Ok();
}

}  // namespace

std::vector<std::uint8_t> SerializeState(const NonVolatileMemory& m) {
  Out o;
  o.Bytes({reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic});
  o.U16(kVersion & 0xFFFF);
  o.U16(kVersion >> 16);
  for (const auto& a : m.axes) o.Layout(a);
  o.Layout(m.inputs);
  o.Layout(m.analog);
  o.Layout(m.comm);
  o.Layout(m.activation);
  for (std::uint16_t w : m.retentive) o.U16(w);
  PutBanks(o, m.programs);
  PutBanks(o, m.positions);
  // The Crc16 covers everything before it, marker and version included.
  o.U16(devlink::Crc16(o.v.data(), o.v.size()));
  return std::move(o.v);
}

bool DeserializeState(std::span<const std::uint8_t> bytes, NonVolatileMemory& out, std::string& error) {
  // The minimum is the marker plus six bytes: the version's four and the Crc16's two.
  if (bytes.size() < sizeof kMagic + 6 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "it is not a qtr316sim state file";
    return false;
  }
  const std::size_t body = bytes.size() - 2;
  if (devlink::Crc16(bytes.data(), body) != controller::GetU16(bytes.data() + body)) {
    error = "its checksum does not match (the file is damaged)";
    return false;
  }
  // Reading stops before the Crc16, so AtEnd means the body was used up exactly.
  In in(bytes.first(body));
  std::span<const std::uint8_t> magic;
  in.Take(sizeof kMagic, magic);
  const std::uint32_t version = in.U16() | static_cast<std::uint32_t>(in.U16()) << 16;
  if (version != kVersion) {
    error = "it was written by another version (" + std::to_string(version) + ") of qtr316sim";
    return false;
  }
  // A fresh memory is filled and moved into `out` only on success, so `out` stays as it was on any
  // failure.
  NonVolatileMemory m;
  for (auto& a : m.axes) in.Layout(a, devlink::kAxisBlockSize);
  in.Layout(m.inputs, devlink::kInputBlockSize);
  in.Layout(m.analog, devlink::kAnalogBlockSize);
  in.Layout(m.comm, devlink::kCommBlockSize);
  in.Layout(m.activation, devlink::kActivationSize);
  for (auto& w : m.retentive) w = in.U16();
  const bool banksOk =
      GetBanks(in, m.programs, controller::kProgramBankCount, controller::kProgramSlots, controller::kInstructionRecordSize) &&
      GetBanks(in, m.positions, controller::kPositionBankCount, controller::kPositionSlots, controller::kPositionRecordSize);
  if (!banksOk || !in.Ok() || !in.AtEnd()) {
    error = "its contents do not have the expected layout (the file is damaged)";
    return false;
  }
  out = std::move(m);
  return true;
}

StateLoad LoadStateFile(const std::string& path, NonVolatileMemory& out, std::string& error) {
  std::error_code ec;
  // A path that does not exist, or whose existence cannot be checked, counts as Missing rather
  // than Failed.
  if (!std::filesystem::exists(path, ec)) return StateLoad::Missing;
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open it for reading: " + std::string(std::strerror(errno));
    return StateLoad::Failed;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) {
    error = "reading it failed";
    return StateLoad::Failed;
  }
  return DeserializeState(bytes, out, error) ? StateLoad::Loaded : StateLoad::Failed;
}

bool SaveStateFile(const std::string& path, const NonVolatileMemory& m, std::string& error) {
  const std::vector<std::uint8_t> bytes = SerializeState(m);
  // Writing to a temporary file first means the rename is the only step that touches `path`.
  const std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot create " + temp + ": " + std::strerror(errno);
      return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
      error = "writing " + temp + " failed";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    // The message was already taken from ec, so the removal's own error does not matter.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace qtrsim
