#pragma once
// A payload of the link (byte 0 is the command or reply code) held in place,
// and the field cursors that write and read layouts into it.
//
// Every layout is described once, as a function that walks its fields with a
// cursor; the same walk encodes with a FieldWriter and decodes with a
// FieldReader. A FieldReader never reads past the end of its bytes: a field
// that is not wholly there is left as it was, and Complete() turns false.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controller/BytePack.h"
#include "Codes.h"
#include "Frame.h"

namespace devlink {

class Payload {
 public:
  static constexpr std::size_t kCapacity = kMaxPayload;

  Payload() = default;
  explicit Payload(Cmd code) : size_(1) { bytes_[0] = Byte(code); }

  // Copies at most kCapacity bytes.
  static Payload FromBytes(std::span<const std::uint8_t> bytes) {
    Payload p;
    p.size_ = std::min(bytes.size(), kCapacity);
    std::copy_n(bytes.begin(), p.size_, p.bytes_.begin());
    return p;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size_}; }
  std::vector<std::uint8_t> ToVector() const { return {bytes_.begin(), bytes_.begin() + size_}; }
  // Code byte; meaningful when the payload is not empty.
  Cmd code() const { return static_cast<Cmd>(bytes_[0]); }

  // Grows with zero bytes (never beyond kCapacity) or shrinks.
  void Resize(std::size_t n) {
    n = std::min(n, kCapacity);
    if (n > size_) std::fill(bytes_.begin() + size_, bytes_.begin() + n, 0);
    size_ = n;
  }

  // Appends room for n bytes and returns where they start, or nullptr when
  // they do not fit.
  std::uint8_t* Grow(std::size_t n) {
    if (size_ + n > kCapacity) return nullptr;
    std::uint8_t* at = bytes_.data() + size_;
    Resize(size_ + n);
    return at;
  }

  friend bool operator==(const Payload& a, const Payload& b) {
    return std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin(), b.bytes().end());
  }

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

// Appends fields to a payload. Fields that no longer fit are left out.
class FieldWriter {
 public:
  explicit FieldWriter(Payload& out) : out_(out) {}

  void U8(std::uint8_t v) { if (auto* p = out_.Grow(1)) *p = v; }
  void U16(std::uint16_t v) { if (auto* p = out_.Grow(2)) controller::PutU16(v, p); }
  void I16(std::int16_t v) { if (auto* p = out_.Grow(2)) controller::PutI16(v, p); }
  void U32(std::uint32_t v) { if (auto* p = out_.Grow(4)) controller::PutU32(v, p); }
  void I32(std::int32_t v) { if (auto* p = out_.Grow(4)) controller::PutI32(v, p); }
  void F32(float v) { if (auto* p = out_.Grow(4)) controller::PutF32(v, p); }
  void Raw(const std::uint8_t* src, std::size_t n) {
    if (auto* p = out_.Grow(n)) std::copy_n(src, n, p);
  }
  void Skip(std::size_t n) { out_.Grow(n); }
  // Zero-terminated text in a field of fixed size; longer texts are cut so
  // that the terminator always fits.
  void Text(const std::string& s, std::size_t field) {
    auto* p = out_.Grow(field);
    if (!p || field == 0) return;
    std::copy_n(s.begin(), std::min(s.size(), field - 1), p);
  }

 private:
  Payload& out_;
};

// Reads fields from bytes, starting at `offset`.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> src, std::size_t offset = 0)
      : src_(src), pos_(offset) {}

  void U8(std::uint8_t& v) { if (auto* p = Take(1)) v = *p; }
  void U16(std::uint16_t& v) { if (auto* p = Take(2)) v = controller::GetU16(p); }
  void I16(std::int16_t& v) { if (auto* p = Take(2)) v = controller::GetI16(p); }
  void U32(std::uint32_t& v) { if (auto* p = Take(4)) v = controller::GetU32(p); }
  void I32(std::int32_t& v) { if (auto* p = Take(4)) v = controller::GetI32(p); }
  void F32(float& v) { if (auto* p = Take(4)) v = controller::GetF32(p); }
  void Raw(std::uint8_t* dst, std::size_t n) { if (auto* p = Take(n)) std::copy_n(p, n, dst); }
  void Skip(std::size_t n) { Take(n); }
  void Text(std::string& s, std::size_t field) {
    if (auto* p = Take(field)) {
      s.assign(reinterpret_cast<const char*>(p),
               std::find(p, p + field, std::uint8_t{0}) - p);
    }
  }

  // True while every field asked for so far was wholly present.
  bool Complete() const { return complete_; }

 private:
  const std::uint8_t* Take(std::size_t n) {
    if (pos_ > src_.size() || src_.size() - pos_ < n) {
      complete_ = false;
      pos_ = src_.size() + 1;  // later fields are missing too
      return nullptr;
    }
    const std::uint8_t* p = src_.data() + pos_;
    pos_ += n;
    return p;
  }

  std::span<const std::uint8_t> src_;
  std::size_t pos_;
  bool complete_ = true;
};

// A code followed by one byte, the form of many short requests and replies.
inline Payload CodeAndByte(Cmd code, std::uint8_t v) {
  Payload p(code);
  FieldWriter(p).U8(v);
  return p;
}

}  // namespace devlink
