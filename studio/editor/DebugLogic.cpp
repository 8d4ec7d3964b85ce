/*
 * Makes the debugger's decisions as plain functions and one small stateful class. Given a status
 * reply, the functions give the status line and button state, the button enables for that state,
 * the line for the instruction mark, the watch list from the watched names, a line's breakpoint
 * instruction, refusals for requests beyond the controller's program, and a checksum comparison.
 * The glue passes line maps in as callbacks, so nothing here needs the editor. Only ChangeTracker
 * keeps state between ticks: Depart and Update set the reference that Update compares against, and
 * Forget clears it.
 */
#include "DebugLogic.h"

#include <cctype>

#include "Compiler.h"
#include "Lexicon.h"

namespace debugger {

namespace {

constexpr colors::Rgb kRunning{154, 205, 50};
constexpr colors::Rgb kPaused{255, 165, 0};
constexpr colors::Rgb kFailed{255, 0, 0};
// Instruction numbers at or above this count as no instruction, both for the mark and for
// breakpoints.
constexpr int kInstructionSlots = 4000;
constexpr int kMappedLines = 10000;

// An unknown code gives an empty detail, so the status line then shows its prefix alone.
const char* ModbusDetail(int code) {
  switch (code) {
    case 1: return QT_TRANSLATE_NOOP("RunControl", "Błędna funkcja (kod 1)");
    case 2: return QT_TRANSLATE_NOOP("RunControl", "Nieistniejący rejestr (kod 2)");
    case 3: return QT_TRANSLATE_NOOP("RunControl", "Zakres wartości (kod 3)");
    case 16: return QT_TRANSLATE_NOOP("RunControl", "Brak odpowiedzi (TIMEOUT)");
    default: return "";
  }
}

const char* ProgramErrorDetail(int code) {
  switch (code) {
    case 249: return QT_TRANSLATE_NOOP("RunControl", "brak etykiety przerwania");
    case 250: return QT_TRANSLATE_NOOP("RunControl", "brak pozycji.");
    case 251: return QT_TRANSLATE_NOOP("RunControl", "brak programu.");
    case 252: return QT_TRANSLATE_NOOP("RunControl", "CRC");
    case 253: return QT_TRANSLATE_NOOP("RunControl", "niepoprawna komenda.");
    case 254: return QT_TRANSLATE_NOOP("RunControl", "skok do nieistniejącej linii.");
    default: return "";
  }
}

std::string CommandName(int opcode) {
  for (const controller::CommandInfo& c : controller::kCommands)
    if (c.opcode == opcode) return std::string(c.keyword);
  return "???";
}

// The entry a watched name gives, if any.
std::optional<devlink::WatchEntry> EntryFor(const std::string& name, const std::vector<std::string>& variables) {
  // Variables are matched first, and only by exact name, with their table position as the index.
  // Because of that order, a variable whose name looks like a register wins over the register.
  for (std::size_t i = 0; i < variables.size(); ++i)
    if (variables[i] == name) return devlink::WatchEntry{controller::operand::kVariable, static_cast<std::uint16_t>(i)};
  const kvl::IndexedName split = kvl::SplitIndexedName(name);
  for (const controller::RegisterInfo& r : controller::kRegisters)
    if (r.name == split.name)
      return devlink::WatchEntry{r.code, static_cast<std::uint16_t>(split.hasIndex ? split.index : 0)};
  return std::nullopt;
}

}  // namespace

ButtonEnables EnablesFor(ButtonState state) {
  ButtonEnables e;
  // Stop is set before the switch, so every state enables it, Offline included; Offline leaves
  // everything else off.
  e.stop = true;
  switch (state) {
    case ButtonState::Stopped: e.start = true; break;
    case ButtonState::Running:
      e.pause = true;
      e.programReadOnly = true;
      break;
    case ButtonState::Paused:
      e.start = e.pause = e.steps = e.timersBoxShown = true;
      e.programReadOnly = true;
      break;
    case ButtonState::Offline: break;
  }
  return e;
}

ProgramStatus StatusFor(bool connected, const devlink::IoStatus& io) {
  ProgramStatus s;
  // With no connection, the run state in `io` is ignored.
  if (!connected) {
    s.text = QT_TRANSLATE_NOOP("RunControl", "Brak połączenia");
    s.colour = colors::kError;
    s.buttons = ButtonState::Offline;
    return s;
  }
  switch (io.runState) {
    case 0:
      s.text = QT_TRANSLATE_NOOP("RunControl", "Program wyłączony");
      s.colour = colors::kIdle;
      break;
    case 1:
      s.text = QT_TRANSLATE_NOOP("RunControl", "Program uruchomiony");
      s.colour = kRunning;
      s.buttons = ButtonState::Running;
      break;
    case 2:
      s.text = QT_TRANSLATE_NOOP("RunControl", "Program wstrzymany");
      s.colour = kPaused;
      s.buttons = ButtonState::Paused;
      break;
    case 3:
      s.colour = kFailed;
      // A MODBUS error takes precedence over the program error. A program error of 1..41 is looked
      // up as a command opcode; any other code gets a fixed detail text, or an empty one.
      if (io.modbusError != 0) {
        s.text = QT_TRANSLATE_NOOP("RunControl", "Błąd MODBUS: ");
        s.detail = ModbusDetail(io.modbusError);
      } else if (io.programError >= 1 && io.programError <= 41) {
        s.text = QT_TRANSLATE_NOOP("RunControl", "Błąd programu: Komenda ");
        s.command = CommandName(io.programError);
      } else {
        s.text = QT_TRANSLATE_NOOP("RunControl", "Błąd programu:  ");
        s.detail = ProgramErrorDetail(io.programError);
      }
      break;
    default:
      // A state this studio does not know: the buttons follow the last known
      // state and the line keeps its text.
      s.keep = true;
      s.buttons = ButtonState::Running;
      break;
  }
  return s;
}

std::optional<int> LineToMark(const devlink::IoStatus& io, std::uint16_t lastShown, int lineCount,
                              const std::function<int(int)>& lineOf) {
  // Nothing moves when the instruction is out of range, the program is stopped (0) or the mark
  // already shows it: instruction 17 with lastShown 17 gives nothing.
  if (io.instruction >= kInstructionSlots || io.runState == 0 || io.instruction == lastShown) return std::nullopt;
  const int line = lineOf(io.instruction);
  // Lines outside the document, including -1 from lineOf, also give nothing.
  if (line < 0 || line >= lineCount) return std::nullopt;
  return line;
}

WatchBuild BuildWatch(const std::vector<std::string>& names, const std::vector<std::string>& variables,
                      const devlink::WatchList& previous, const WatchRefusal& refuse) {
  WatchBuild b;
  // Starting from a copy of `previous` lets the slots past the last entry built keep their old
  // entries.
  b.list = previous;
  for (const std::string& name : names) {
    std::optional<devlink::WatchEntry> entry;
    // A name is looked up only while a free slot remains; once all slots are filled, later names
    // get -1. With names x, foo, y and variables x, y, rowEntry becomes [0, -1, 1] and entries
    // becomes 2.
    if (b.entries < static_cast<int>(b.list.size())) entry = EntryFor(name, variables);
    if (entry && refuse) {
      if (const char* why = refuse(*entry)) {
        // Only the first refusal's reason is kept, but every refused name gets -1.
        if (!b.refusal) b.refusal = why;
        entry.reset();
      }
    }
    if (!entry) {
      b.rowEntry.push_back(-1);
      continue;
    }
    b.rowEntry.push_back(b.entries);
    b.list[static_cast<std::size_t>(b.entries++)] = *entry;
  }
  return b;
}

std::optional<std::uint16_t> BreakpointInstruction(int line, const std::function<int(int)>& instructionOf) {
  if (line < 0 || line >= kMappedLines) return std::nullopt;
  const int instruction = instructionOf(line);
  if (instruction < 0 || instruction >= kInstructionSlots) return std::nullopt;
  return static_cast<std::uint16_t>(instruction);
}

const char* PastEndRefusal(std::uint16_t breakpointInstruction, const ControllerProgram& program) {
  // No breakpoint, an unknown program or an unknown size lets the request through. With 120 known
  // instructions, instruction 119 passes and 120 is refused.
  if (breakpointInstruction == devlink::kNoBreakpoint || !program.known || program.instructions < 0) return nullptr;
  if (breakpointInstruction < program.instructions) return nullptr;
  return QT_TRANSLATE_NOOP("RunControl",
                           "Breakpoint nie został ustawiony: ta linia leży poza końcem programu w sterowniku "
                           "(program zmieniono i nie wysłano). Wyślij program do sterownika (F8) i ustaw "
                           "breakpoint ponownie.");
}

const char* PastEndRefusal(const devlink::WatchEntry& watch, const ControllerProgram& program) {
  if (!program.known || program.variables < 0) return nullptr;
  // Only variables can be refused: register entries always pass, and so do variable indexes below
  // the known count.
  if (watch.code != controller::operand::kVariable || watch.index < program.variables) return nullptr;
  return QT_TRANSLATE_NOOP("RunControl",
                           "Zmienna nie istnieje w programie sterownika (program zmieniono i nie wysłano), więc "
                           "nie jest podglądana. Wyślij program do sterownika (F8).");
}

ProgramMatch CompareWithEditor(const ControllerProgram& controller, std::optional<std::uint16_t> editorChecksum) {
  // Unknown when either checksum is missing.
  if (!controller.known || !editorChecksum) return ProgramMatch::Unknown;
  return controller.checksum == *editorChecksum ? ProgramMatch::Same : ProgramMatch::Differs;
}

void ChangeTracker::Depart(const devlink::WatchValues& shown) {
  // Marking the departure stops Update from replacing this reference when the running state shows
  // up.
  reference_ = shown;
  departed_ = true;
}

std::vector<bool> ChangeTracker::Update(std::uint8_t runState, const devlink::WatchValues& values) {
  // Every state other than running (1), paused included, counts as standing still. The latest
  // values are kept, but the comparison still uses the reference from the last departure.
  if (runState != 1) {
    standing_ = values;
    departed_ = false;
  } else if (!departed_ && standing_) {
    reference_ = standing_;
    departed_ = true;
  }
  std::vector<bool> changed(values.size(), false);
  // Until a reference exists, every entry reports unchanged.
  if (!reference_) return changed;
  for (std::size_t i = 0; i < values.size(); ++i) changed[i] = values[i] != (*reference_)[i];
  return changed;
}

void ChangeTracker::Forget() {
  // Nothing is marked changed after this until a new departure or standstill sets a reference.
  reference_.reset();
  standing_.reset();
  departed_ = false;
}

}  // namespace debugger
