#pragma once
// The debugger's decisions, without Qt: what the program status line says,
// which run-control buttons are usable in which run state, which line the
// current-instruction mark goes to, the watch list built from the watched
// names, the breakpoint instruction of a line, whether a request points past
// the program in the controller, and which watched values changed since the
// program last stood still. The editor's run-control glue only shows what
// these return and sends what they allow.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Colors.h"
#include "Layouts.h"

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace debugger {

inline constexpr char kTextContext[] = "RunControl";

// The run-control buttons' states; the numbers are the ones the window keeps.
enum class ButtonState { Stopped = 0, Running = 1, Paused = 2, Offline = 4 };

struct ButtonEnables {
  bool start = false;
  bool stop = false;
  bool pause = false;
  bool steps = false;           // step back and step forward
  bool timersBoxShown = false;  // "Wstrzymuj timery podczas pauzy"
  bool programReadOnly = false; // the Program view; the Definitions view stays editable
  friend bool operator==(const ButtonEnables&, const ButtonEnables&) = default;
};

// Stop is usable in every state: a program may run although the screen does
// not know it (the link is down, a status reply was lost), and stopping a
// stopped program does no harm.
ButtonEnables EnablesFor(ButtonState state);

// The program status line: an untranslated text in two parts (the glue
// translates each in kTextContext) plus a command name that is not
// translated, its background and the button state it calls for. `keep`: the
// run state is unknown and the line stays as it is.
struct ProgramStatus {
  const char* text = "";
  const char* detail = "";
  std::string command;
  colors::Rgb colour{211, 211, 211};
  ButtonState buttons = ButtonState::Stopped;
  bool keep = false;
  // The untranslated text as one string (tests, logs).
  std::string Untranslated() const { return std::string(text) + detail + command; }
};

ProgramStatus StatusFor(bool connected, const devlink::IoStatus& io);

// The line of the Program document to mark for the current instruction, when
// the mark has to move. `lineOf` gives the line of an instruction, -1 for none.
std::optional<int> LineToMark(const devlink::IoStatus& io, std::uint16_t lastShown, int lineCount,
                              const std::function<int(int)>& lineOf);

// The watch list from the watched names in grid order (Windows-1250, as the
// compiler's variable table holds them). A name gives an entry when it is a
// program variable (exact match) or a register followed by its index (PosM2);
// other names give none, and neither does a name `refuse` turns down (with
// its reason), so later names move up. Entries after the last one built keep
// what `previous` held. `rowEntry` tells which entry each name got, -1 none.
using WatchRefusal = std::function<const char*(const devlink::WatchEntry&)>;
struct WatchBuild {
  devlink::WatchList list{};
  std::vector<int> rowEntry;
  int entries = 0;
  const char* refusal = nullptr;  // the first refusal's reason
};
WatchBuild BuildWatch(const std::vector<std::string>& names, const std::vector<std::string>& variables,
                      const devlink::WatchList& previous, const WatchRefusal& refuse = {});

// The breakpoint instruction of a Program document line: the line map knows
// lines below 10000 only. `instructionOf` gives -1 for a line without one.
std::optional<std::uint16_t> BreakpointInstruction(int line, const std::function<int(int)>& instructionOf);

// What the studio knows of the program in the controller's bank: its size in
// instructions and variables (-1 unknown) and its checksum.
struct ControllerProgram {
  bool known = false;
  int instructions = -1;
  int variables = -1;
  std::uint16_t checksum = 0;
};

// A request past the end of the program in the controller is refused: the
// program was edited (and compiled) but not sent. Null when it may go.
const char* PastEndRefusal(std::uint16_t breakpointInstruction, const ControllerProgram& program);
const char* PastEndRefusal(const devlink::WatchEntry& watch, const ControllerProgram& program);

// Whether the lines shown belong to what the controller runs.
enum class ProgramMatch { Same, Differs, Unknown };
ProgramMatch CompareWithEditor(const ControllerProgram& controller, std::optional<std::uint16_t> editorChecksum);

// Watched values that changed since the program last stood still: the
// values shown when it was set moving (a start, a resume, a step) are the
// reference. The glue names each such departure it sends; a program set
// moving from elsewhere (the console) is noticed when its state leaves the
// standstill, with the values last seen standing.
class ChangeTracker {
 public:
  void Depart(const devlink::WatchValues& shown);
  // Every tick: for each entry, whether it differs from the reference.
  std::vector<bool> Update(std::uint8_t runState, const devlink::WatchValues& values);
  void Forget();

 private:
  std::optional<devlink::WatchValues> reference_;
  std::optional<devlink::WatchValues> standing_;  // the latest values while standing still
  bool departed_ = false;                          // a departure was named since the last standstill
};

}  // namespace debugger
