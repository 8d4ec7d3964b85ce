#pragma once
// Finding a name in a list by its hash instead of comparing it with every
// entry in turn. The list keeps the names and their order; the index holds
// only positions in it, so it stays right when the list's storage moves, and
// it must be told of every name the list gains and of the list being
// cleared. Where a name occurs twice, the first one added is found, as a
// search from the front of the list would find it.

#include <algorithm>
#include <cstdint>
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
      if (slot.hash == hash && std::string_view(nameAt(slot.at)) == name) return slot.at;
    }
  }

  // Position `at` now holds `name`; ignored when the name is already there.
  template <class NameAt>
  void Add(std::string_view name, int at, NameAt nameAt) {
    if (Find(name, nameAt) >= 0) return;
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(Hash(name), at);
    ++count_;
  }

  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }

  // FNV-1a: short names, few collisions, no set-up.
  static std::uint32_t Hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
  }

 private:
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
