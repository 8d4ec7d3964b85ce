/*
 * Holds the user register words and moves the retentive window between them and the non-volatile
 * copy the caller passes in. Studio writes, polls and program writes use the words directly.
 * Retentive serves read, save and reset requests and calls the caller's commit to store the copy,
 * and LoadRetentive fills the window at power-on.
 */
#include "UserMemory.h"

#include <algorithm>

#include "controller/BytePack.h"
#include "controller/Memory.h"

namespace qtrsim {

using devlink::RetentiveResult;

std::uint16_t UserMemory::Word(std::uint32_t address) const {
  return address < words_.size() ? words_[address] : 0;
}

bool UserMemory::SetWord(std::uint32_t address, std::uint16_t word) {
  if (address >= words_.size()) return false;
  words_[address] = word;
  return true;
}

std::array<std::uint8_t, 4> UserMemory::Raw4(std::uint32_t address) const {
  std::array<std::uint8_t, 4> raw{};
  controller::PutU16(Word(address), raw.data());
  controller::PutU16(Word(address + 1), raw.data() + 2);
  return raw;
}

std::uint8_t UserMemory::Write(const devlink::UserRegisterWrite& w) {
  // Types up to Int take one word; Real and the types just below it take two.
  if (w.type > static_cast<std::uint8_t>(devlink::UserRegType::Real)) return devlink::kUserRegBadType;
  const bool narrow = w.type <= static_cast<std::uint8_t>(devlink::UserRegType::Int);
  const std::uint32_t words = narrow ? 1 : 2;
  // With 2000 words, a two-word write at 1999 needs 1999 + 2 = 2001 > 2000 and is refused whole.
  if (w.address + words > words_.size()) return devlink::kUserRegOutOfRange;
  words_[w.address] = controller::GetU16(w.raw.data());
  if (!narrow) words_[w.address + 1] = controller::GetU16(w.raw.data() + 2);
  return devlink::kUserRegWritten;
}

RetentiveResult UserMemory::Retentive(std::uint16_t operation, std::uint64_t nowMs,
                                      std::array<std::uint16_t, controller::kRetentiveCount>& retentive,
                                      const std::function<bool()>& commit) {
  // The retentive window runs from kRetentiveFirst to the end of the words.
  const auto area = words_.begin() + controller::kRetentiveFirst;
  switch (operation) {
    case controller::MEM_READ:
      std::copy(retentive.begin(), retentive.end(), area);
      return RetentiveResult::Read;
    case controller::MEM_SAVE: {
      // The first save is never held off. A later one within kSaveIntervalMs of the last save that
      // wrote the copy is answered TooSoon.
      if (lastSaveMs_ && nowMs - *lastSaveMs_ < kSaveIntervalMs) return RetentiveResult::TooSoon;
      // Comparing costs no write, so it does not count against the interval.
      if (std::equal(retentive.begin(), retentive.end(), area)) return RetentiveResult::AlreadyEqual;
      const auto previous = retentive;
      std::copy(area, words_.end(), retentive.begin());
      lastSaveMs_ = nowMs;
      if (commit()) return RetentiveResult::Saved;
      // On a failed commit the copy returns to its old contents, but lastSaveMs_ keeps the new
      // time, so the next save is still held off.
      retentive = previous;
      return RetentiveResult::WriteError;
    }
    case controller::MEM_RESET: {
      // The working words are cleared before the commit. A failed commit restores only the
      // non-volatile copy, not these words.
      std::fill(area, words_.end(), 0);
      const auto previous = retentive;
      retentive.fill(0);
      if (commit()) return RetentiveResult::Reset;
      retentive = previous;
      return RetentiveResult::WriteError;
    }
    default:
      return RetentiveResult::UnknownOperation;
  }
}

void UserMemory::LoadRetentive(const std::array<std::uint16_t, controller::kRetentiveCount>& retentive) {
  std::copy(retentive.begin(), retentive.end(), words_.begin() + controller::kRetentiveFirst);
}

}  // namespace qtrsim
