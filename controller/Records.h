#pragma once
// Sizes of what a program bank and a position bank hold, and of the compiled
// program file that carries both. The compiler writes these records, the
// transfer sends them one by one, and the controller keeps and runs them.

#include <cstddef>
#include <cstdint>

namespace controller {

// A program: up to 4000 instruction records of 16 bytes, then the
// instruction count and the CRC of the records in use (two 16-bit words).
constexpr std::size_t kInstructionRecordSize = 16;
constexpr std::size_t kProgramSlots = 4000;
constexpr std::size_t kProgramImageSize = kProgramSlots * kInstructionRecordSize + 4;

// The position table: up to 200 entries of 18 bytes (a zero byte, the axis
// mask and four f32 coordinates), then the entry count and the CRC.
constexpr std::size_t kPositionRecordSize = 18;
constexpr std::size_t kPositionSlots = 200;
constexpr std::size_t kPositionBlockSize = kPositionSlots * kPositionRecordSize + 4;

// The compiled-program file: the program image, then the position block.
constexpr std::size_t kCompiledFileSize = kProgramImageSize + kPositionBlockSize;

constexpr std::size_t kProgramBankCount = 4;
constexpr std::size_t kPositionBankCount = 8;

// What the controller answers to each step of a program or position
// transfer: the number of the next record it expects, or one of these words
// once the transfer ends or fails. They lie above every record number.
constexpr std::uint16_t kTransferDone = 0xFFFF;           // all records received and stored
constexpr std::uint16_t kTransferChecksumError = 0xFFFE;  // the records failed their checksum, or the header was refused
constexpr std::uint16_t kTransferWriteError = 0xFFFD;     // the bank could not be written to memory
static_assert(kPositionSlots < kTransferWriteError && kProgramSlots < kTransferWriteError,
              "a record number never reads as a result word");

static_assert(kProgramImageSize == 64004 && kPositionBlockSize == 3604 && kCompiledFileSize == 67608,
              "the file layout is fixed by the controller and by files already written");

}  // namespace controller
