#pragma once
// The state of the controller's program as the I/O and program status block
// reports it, and the error codes of a program that ended in error. The
// interpreter sets them and the studio shows them: one definition for both.

#include <cstdint>

namespace controller {

enum class RunState : std::uint8_t { Stopped = 0, Running = 1, Paused = 2, Error = 3 };

// A program that fails on a statement reports that statement's opcode
// (1..117); these codes name the failures that belong to no statement.
constexpr std::uint8_t kErrNoInterruptLabel = 249;  // an interrupt switched on without a handler
constexpr std::uint8_t kErrNoPosition = 250;        // a position-table entry that does not exist
constexpr std::uint8_t kErrNoProgram = 251;         // the bank holds no program
constexpr std::uint8_t kErrCrc = 252;               // the bank's program fails its checksum
constexpr std::uint8_t kErrInvalidCommand = 253;    // an opcode the controller does not know
constexpr std::uint8_t kErrBadJump = 254;           // a jump or return outside the program

}  // namespace controller
