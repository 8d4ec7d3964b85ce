#pragma once
// Finding a name in a list by its hash instead of comparing it with every
// entry in turn. The list keeps the names and their order; the index holds
// only positions in it, so it stays right when the list's storage moves, and
// it must be told of every name the list gains and of the list being
// cleared. Where a name occurs twice, the first one added is found, as a
// search from the front of the list would find it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kvl {

class NameIndex {
 public:
  // nameAt(i): the name at position i of the list.
  template <class NameAt>
  int Find(std::string_view name, NameAt nameAt) const {
    if (count_ == 0) return -1;
    const std::uint32_t hash = Hash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      if (slot.at < 0) return -1;
      if (slot.hash == hash && Same(nameAt(slot.at), name)) return slot.at;
    }
  }

  // Position `at` now holds `name`; ignored when the name is already there.
  template <class NameAt>
  void Add(std::string_view name, int at, NameAt nameAt) {
    if (Find(name, nameAt) >= 0) return;
    if ((count_ + 1) * 4 > slots_.size()) Grow();  // at most a quarter full: short probes
    Place(Hash(name), at);
    ++count_;
  }

  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }

  // Names are short. Up to eight bytes are read as two overlapping words,
  // up to three as their first, middle and last byte; one multiplication
  // mixes them. Longer names are taken eight bytes at a time.
  static std::uint32_t Hash(std::string_view name) {
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t n = name.size();
    std::uint64_t x = n;
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8) x = (x ^ Load<std::uint64_t>(p + i)) * kMultiplier;
      x ^= Load<std::uint64_t>(p + n - 8);
    } else if (n >= 4) {
      x ^= (std::uint64_t{Load<std::uint32_t>(p)} << 32 | Load<std::uint32_t>(p + n - 4)) << 3;
    } else if (n > 0) {
      x ^= (std::uint64_t{p[0]} << 16 | std::uint64_t{p[n / 2]} << 8 | p[n - 1]) << 3;
    }
    return static_cast<std::uint32_t>((x * kMultiplier) >> 32);
  }

  // Equal names, compared with the same reads as Hash takes instead of a
  // call to memcmp: the reads of a short name cover every byte of it.
  static bool Same(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const auto* q = reinterpret_cast<const unsigned char*>(b.data());
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (Load<std::uint64_t>(p + i) != Load<std::uint64_t>(q + i)) return false;
      return Load<std::uint64_t>(p + n - 8) == Load<std::uint64_t>(q + n - 8);
    }
    if (n >= 4)
      return Load<std::uint32_t>(p) == Load<std::uint32_t>(q) &&
             Load<std::uint32_t>(p + n - 4) == Load<std::uint32_t>(q + n - 4);
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
  }

 private:
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

  template <class Word>
  static Word Load(const unsigned char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t at = -1;  // -1: empty
  };

  void Place(std::uint32_t hash, int at) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s].at >= 0) s = (s + 1) & mask;
    slots_[s] = {hash, at};
  }

  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 32));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.at >= 0) Place(slot.hash, slot.at);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace kvl
