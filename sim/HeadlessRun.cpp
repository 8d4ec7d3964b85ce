/*
 * Runs a compiled program file on a simulated device in simulated time, with no serial link, both
 * for single runs and for test files. Prepare reads and checks the file and resolves every shown,
 * input and expected operand. Execute loads the program and position blocks into a fresh device
 * and steps it 1 ms at a time, applying input changes and checking timed expectations as their
 * times come. Shown values and untimed expectations are read once the loop ends. RunHeadless and
 * RunTestFile print the Outcome and map it to an exit code; RunTestFile prepares every test before
 * it runs any.
 */
#include "HeadlessRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "Compiler.h"
#include "Device.h"
#include "PositionTable.h"
#include "ProjectFiles.h"
#include "controller/Records.h"
#include "Replies.h"
#include "Requests.h"
#include "StateFile.h"
#include "TextCodec.h"

namespace qtrsim {
namespace {

// A trace row is written whenever the simulated time is a multiple of this, plus one row at the
// start.
constexpr std::uint32_t kTraceMs = 10;
// Operand types that Apply holds as device inputs instead of writing as registers.
constexpr std::uint8_t kRegIn = 2, kRegAin = 4;

// Shortest text that reads back as the same single.
std::string Shortest(float v) {
  char buf[32];
  // Without a precision, to_chars gives the shortest text that parses back to the same float; 0.1f
  // gives "0.1". 32 chars is more than any float needs.
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Milliseconds as seconds in the shortest float text: 1500 gives "1.5".
std::string Seconds(std::uint64_t ms) { return Shortest(static_cast<float>(static_cast<double>(ms) / 1000.0)); }

// The program's own compiler tables, for variable names: from the program
// source beside the compiled file, when it compiles to the same image.
std::unique_ptr<kvl::Compiler> NamesFor(const std::string& kvc, const kvl::ProgramImage& image) {
  // This compiler is kept only if the sibling source compiles to the very image being run;
  // otherwise names could point to the wrong registers.
  auto compiler = std::make_unique<kvl::Compiler>();
  const auto prgPath = kvl::SiblingPath(kvc, "prg");
  const auto prg = prgPath ? kvl::ReadFileBytes(*prgPath) : std::nullopt;
  if (prg) {
    kvl::ProgramSources sources;
    sources.program = kvl::SplitLines(*prg);
    if (const auto defs = kvl::ReadFileBytes(kvl::DefinitionsPath(*prgPath))) sources.definitions = kvl::SplitLines(*defs);
    kvl::PositionTable positions;
    // Positions are loaded so that the compiled image can match the file, which also carries the
    // position table.
    if (const auto csv = kvl::ReadFileBytes(*kvl::SiblingPath(*prgPath, "csv"))) kvl::LoadPositionFile(*csv, positions);
    const auto out = compiler->CompileProgram(sources, positions, {false, ""});
    // A match needs both the instruction count and the CRC. Any difference drops this compiler and
    // falls through to the empty one.
    if (out.ok && compiler->Image().count == image.count && compiler->Image().ComputeCrc() == image.crc) return compiler;
    compiler = std::make_unique<kvl::Compiler>();
  }
  // With no matching source, an empty program is compiled so that ResolveOperand still has tables,
  // but none from the program source.
  compiler->CompileProgram({}, kvl::PositionTable(), {false, ""});
  return compiler;
}

// A compiled program, its operands resolved, ready to run on a fresh device.
struct Prepared {
  // The whole file is kept because Execute copies the instruction records from its start and the
  // position block that follows the program image.
  std::string bytes;  // the compiled-program file
  kvl::ProgramImage image;
  // One per --show operand, in the same order, so Execute pairs them with o.show by index.
  std::vector<kvl::Operand> shown;
  std::vector<kvl::Operand> inputs;        // one per HeadlessOptions::inputs
  std::vector<kvl::Operand> expectations;  // one per HeadlessOptions::expectations
};

// Appended to every resolve error, since a name that does not resolve usually means the source was
// not found or did not match.
const char* const kNamesHint = " (variables are found by name in the program source beside the compiled file)";

// Checks run in order: readable, exact file size, instruction count, checksum, then every operand.
// The first failure sets error and stops.
bool Prepare(const HeadlessOptions& o, Prepared& p, std::string& error) {
  const auto bytes = kvl::ReadFileBytes(o.program);
  if (!bytes) {
    error = "cannot read " + o.program + ". Give the path of a compiled program (NAME.kvc).";
    return false;
  }
  if (bytes->size() != controller::kCompiledFileSize) {
    error = o.program + " is not a compiled program (" + std::to_string(controller::kCompiledFileSize) +
            " bytes expected). Compile the program with kvlc or the editor.";
    return false;
  }
  p.bytes = *bytes;
  // The size check above ensures Decode reads a full-sized buffer.
  p.image = kvl::ProgramImage::Decode(reinterpret_cast<const std::uint8_t*>(p.bytes.data()));
  // A count of zero means the file holds no program.
  if (p.image.count == 0 || p.image.count > kvl::kMaxInstructions) {
    error = o.program + " holds no program. Compile the program again.";
    return false;
  }
  if (p.image.ComputeCrc() != p.image.crc) {
    error = o.program + " is damaged (its checksum does not match). Compile the program again.";
    return false;
  }

  // Resolve every operand before running, so that a wrong name costs no run.
  const auto names = NamesFor(o.program, p.image);
  auto resolve = [&](const std::string& text, const std::string& what, kvl::Operand& op) {
    // Only a resolved operand that is not a constant passes; a constant can be neither read nor
    // set.
    if (names->ResolveOperand(text, false, op) == 0 && !kvl::IsConstant(op)) return true;
    error = what + "\"" + text + "\" is no register or variable of the program" + kNamesHint + ".";
    return false;
  };
  for (const auto& s : o.show) {
    // The slot is added before resolving, which keeps p.shown aligned with o.show by index.
    if (!resolve(s, "--show: ", p.shown.emplace_back())) return false;
  }
  for (const auto& in : o.inputs) {
    kvl::Operand& op = p.inputs.emplace_back();
    if (!resolve(in.operand, "input \"" + in.text + "\": ", op)) return false;
    // Type and index are checked against the I/O extension setting; the message it gives is
    // prefixed with "input ".
    if (!CheckInputTarget(in, op.type, op.index, o.ioExtension, error)) {
      error = "input " + error;
      return false;
    }
  }
  for (const auto& e : o.expectations) {
    if (!resolve(e.operand, "expectation \"" + e.text + "\": ", p.expectations.emplace_back())) return false;
  }
  return true;
}

struct Value {
  // Numeric value, compared by Holds; text is the printed form, with no float noise for integers.
  double number = 0;
  std::string text;
};

// User registers are read straight from the device's register memory. Every other type goes
// through a one-entry watch poll sent to Device::Handle, the path the studio uses.
Value Read(Device& device, const kvl::Operand& op) {
  // Four raw bytes at the operand index; only the Dint and Real cases use them.
  const auto raw4 = device.Registers().Raw4(op.index);
  auto whole = [](std::int64_t v) { return Value{static_cast<double>(v), std::to_string(v)}; };
  switch (op.type) {
    // Int reads the word as signed: 0xFFFF gives -1, while BigB below gives 65535.
    case kvl::optype::kUserInt: return whole(static_cast<std::int16_t>(device.Registers().Word(op.index)));
    case kvl::optype::kUserBigB: return whole(device.Registers().Word(op.index));
    // Flags are packed 16 to a word: index 35 reads bit 3 of word 2.
    case kvl::optype::kUserB: return whole((device.Registers().Word(op.index / 16) >> (op.index % 16)) & 1);
    case kvl::optype::kUserDint:
      return whole(devlink::UserRegValue::FromRaw(devlink::UserRegType::Dint, raw4).AsDint());
    case kvl::optype::kUserReal: {
      const float v = devlink::UserRegValue::FromRaw(devlink::UserRegType::Real, raw4).AsReal();
      return {v, Shortest(v)};
    }
    default: {
      // Slot 0 is the only entry used in this watch list.
      devlink::WatchList w{};
      w[0] = {op.type, op.index};
      devlink::WatchValues v{};
      const auto reply = device.Handle(devlink::BuildPollWatch(w).bytes());
      devlink::DecodeWatchValues(reply->bytes(), v);
      return {v[0], Shortest(v[0])};
    }
  }
}

// Sets an input as a test asks; CheckInputTarget has vetted type and value.
void Apply(Device& device, const kvl::Operand& op, double value) {
  using devlink::UserRegValue;
  // Register writes are sent as write requests through Handle, the same way a link request would
  // arrive.
  auto write = [&](const UserRegValue& v) { device.Handle(devlink::BuildWriteUserRegister(op.index, v).bytes()); };
  switch (op.type) {
    // Any nonzero value holds the input active.
    case kRegIn: device.HoldInput(op.index, value != 0); break;
    // The value is in volts and is held in millivolts: 2.5 becomes 2500.
    case kRegAin: device.HoldAnalogInput(op.index, static_cast<std::uint16_t>(std::lround(value * 1000.0))); break;
    case kvl::optype::kUserInt: write(UserRegValue::Int(static_cast<std::int16_t>(value))); break;
    case kvl::optype::kUserBigB: write(UserRegValue::Word(static_cast<std::uint16_t>(value))); break;
    case kvl::optype::kUserDint: write(UserRegValue::Dint(static_cast<std::int32_t>(value))); break;
    case kvl::optype::kUserReal: write(UserRegValue::Real(static_cast<float>(value))); break;
    // Flags are a read-modify-write of their word: setting index 35 reads word 2, sets bit 3 and
    // writes word 2 back, so its other 15 flags keep their values.
    case kvl::optype::kUserB: {
      const auto bit = static_cast<std::uint16_t>(1u << (op.index % 16));
      const std::uint16_t word = device.Registers().Word(op.index / 16);
      const auto next = static_cast<std::uint16_t>(value != 0 ? word | bit : word & ~bit);
      device.Handle(devlink::BuildWriteUserRegister(static_cast<std::uint16_t>(op.index / 16), UserRegValue::Word(next)).bytes());
      break;
    }
    default: break;
  }
}

struct Outcome {
  ProgramStatus status;
  // When the loop saw the program leave Running, else the final simulated time.
  std::uint64_t endMs = 0;  // when the program stopped running (or the limit)
  std::uint64_t executed = 0;
  std::vector<std::string> shown;     // "OPERAND = VALUE"
  std::vector<std::string> failures;  // one line per expectation that did not hold
  // Set when the final flush of the trace stream reports an error.
  bool traceFailed = false;
};

Outcome Execute(const HeadlessOptions& o, const Prepared& p, const DeviceConfig& base, std::ostream* trace) {
  DeviceConfig cfg = base;
  // The run's own I/O extension setting overrides the base configuration.
  cfg.ioExtension = o.ioExtension;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(p.bytes.data());
  Bank& bank = cfg.memory.programs[0];
  // Bank 0 is cleared to full capacity first, so slots past the program's count read as zero.
  bank.records.assign(controller::kProgramSlots * controller::kInstructionRecordSize, 0);
  std::copy(raw, raw + p.image.count * controller::kInstructionRecordSize, bank.records.begin());
  bank.count = p.image.count;
  // Count and checksum come from the decoded header, which Prepare has already checked.
  bank.checksum = p.image.crc;
  Bank& positions = cfg.memory.positions[0];
  const std::uint8_t* block = raw + controller::kProgramImageSize;
  positions.records.assign(block, block + controller::kPositionSlots * controller::kPositionRecordSize);
  // The position count is read little-endian from two bytes of the block, at offset 3600, and
  // capped at kPositionSlots.
  positions.count = static_cast<std::uint16_t>(std::min<int>(block[3600] | (block[3601] << 8), controller::kPositionSlots));
  positions.checksum = static_cast<std::uint16_t>(block[3602] | (block[3603] << 8));

  Outcome r;
  // A fresh device for every call, so tests in one file share no state.
  Device device(cfg);
  // Input changes in time order (stable: a later item for the same time wins).
  std::vector<std::size_t> order(o.inputs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps file order for equal times, so a later change to the same target
  // overwrites an earlier one.
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return o.inputs[a].atMs < o.inputs[b].atMs; });
  std::size_t nextInput = 0;
  // Applied before the tick that reaches their time, so the program sees
  // them at that tick; those at 0 s before the start.
  auto applyInputsUpTo = [&](std::uint64_t ms) {
    // Called with NowMs()+1 before each Tick(1): a change at 250 ms is applied at 249 ms, so the
    // tick that reaches 250 ms sees it.
    for (; nextInput < order.size() && o.inputs[order[nextInput]].atMs <= ms; ++nextInput)
      Apply(device, p.inputs[order[nextInput]], o.inputs[order[nextInput]].value);
  };
  // The latest timed check; after the program stops, the loop still runs up to this time so the
  // checks come due.
  std::uint64_t lastCheckMs = 0;
  for (const auto& e : o.expectations)
    if (e.atMs) lastCheckMs = std::max(lastCheckMs, *e.atMs);
  auto check = [&](std::size_t i) {
    const Expectation& e = o.expectations[i];
    const Value found = Read(device, p.expectations[i]);
    if (!Holds(e, found.number)) r.failures.push_back("failed: " + e.text + ", found " + e.operand + " = " + found.text);
  };
  // A timed expectation is checked only on the tick whose time equals its atMs exactly, so each
  // runs at most once.
  auto checkDueAt = [&](std::uint64_t ms) {
    for (std::size_t i = 0; i < o.expectations.size(); ++i)
      if (o.expectations[i].atMs == ms) check(i);
  };
  // One row per call: time in seconds, then each axis position, in the columns of the header
  // RunHeadless writes.
  auto writeTrace = [&] {
    if (!trace) return;
    *trace << Seconds(device.NowMs());
    for (int a = 0; a < kAxisCount; ++a)
      *trace << ',' << Shortest(static_cast<float>(device.AxisAt(a).Position(device.Memory().axes[a])));
    *trace << '\n';
  };

  // Changes at 0 s are applied before the program starts, so its first instruction sees them.
  applyInputsUpTo(0);
  // As an operator does in the console before starting: drives on.
  device.Handle(devlink::BuildAxisCommand(devlink::Cmd::EnableDrives, 15).bytes());
  // Starts program bank 0 with position bank 0, the banks loaded above.
  device.Handle(devlink::BuildStartProgram(0, 0).bytes());
  const auto limitMs = TickAtOrAfter(o.seconds);
  writeTrace();
  checkDueAt(0);
  std::optional<std::uint64_t> endMs;
  while (device.NowMs() < limitMs) {
    // Any state other than Running counts as stopped, Paused included.
    if (!endMs && device.Program().state != controller::RunState::Running) endMs = device.NowMs();
    // After the program stopped, time goes on only for checks still due.
    if (endMs && device.NowMs() >= lastCheckMs) break;
    applyInputsUpTo(device.NowMs() + 1);
    device.Tick(1);
    checkDueAt(device.NowMs());
    if (device.NowMs() % kTraceMs == 0) writeTrace();
  }
  // Catches a stop on the very last tick before the limit, which the loop no longer inspects.
  if (!endMs && device.Program().state != controller::RunState::Running) endMs = device.NowMs();

  // Shown values are read from the final state, after the loop.
  for (std::size_t i = 0; i < p.shown.size(); ++i) r.shown.push_back(o.show[i] + " = " + Read(device, p.shown[i]).text);
  for (std::size_t i = 0; i < o.expectations.size(); ++i)
    if (!o.expectations[i].atMs) check(i);
  r.status = device.Program();
  // A program still running at the limit reports the limit time.
  r.endMs = endMs.value_or(device.NowMs());
  r.executed = device.ExecutedInstructions();
  if (trace) r.traceFailed = !trace->flush();
  return r;
}

// The state is printed as its numeric value.
std::string Summary(const Outcome& r) {
  return "state=" + std::to_string(static_cast<int>(r.status.state)) + " error=" + std::to_string(r.status.error) +
         " time=" + Seconds(r.endMs) + " instructions=" + std::to_string(r.executed);
}

bool LoadBase(const HeadlessOptions& o, DeviceConfig& cfg, std::string& error) {
  // With no state file, the default configuration is used.
  if (o.stateFile.empty()) return true;
  std::string why;
  if (LoadStateFile(o.stateFile, cfg.memory, why) == StateLoad::Loaded) return true;
  // Anything but Loaded fails; an empty reason is reported as a file that does not exist.
  error = "cannot use state file " + o.stateFile + ": " + (why.empty() ? "it does not exist" : why) +
          ". Give an existing --state file or leave it out.";
  return false;
}

}  // namespace

int RunHeadless(const HeadlessOptions& o, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& message) {
    err << "qtr316sim: " << message << '\n';
    return kRunUsage;
  };
  std::string error;
  Prepared p;
  DeviceConfig cfg;
  // Prepare runs before LoadBase; either error is printed to err and returns kRunUsage, and
  // nothing runs.
  if (!Prepare(o, p, error) || !LoadBase(o, cfg, error)) return fail(error);
  // The run never goes past the limit, so an expectation timed later would never be checked; it is
  // rejected up front.
  for (const auto& e : o.expectations)
    if (e.atMs && *e.atMs > TickAtOrAfter(o.seconds))
      return fail("--expect-at \"" + e.text + "\" lies after the time limit of " + Shortest(static_cast<float>(o.seconds)) +
                  " s; raise --for or check earlier.");

  std::ofstream trace;
  if (!o.trace.empty()) {
    // Binary mode keeps the '\n' line ends as written.
    trace.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail("cannot write the trace file " + o.trace + ". Give a writable --trace path.");
    trace << "time,M1,M2,M3,M4\n";
  }
  const Outcome r = Execute(o, p, cfg, o.trace.empty() ? nullptr : &trace);
  for (const auto& line : r.shown) out << line << '\n';
  for (const auto& line : r.failures) out << line << '\n';
  out << Summary(r) << '\n';
  if (!o.expectations.empty())
    out << "expectations: " << o.expectations.size() - r.failures.size() << " held, " << r.failures.size()
        << " failed\n";
  // A trace write failure takes precedence over every other result.
  if (r.traceFailed) return fail("could not write all of the trace file " + o.trace + ".");
  if (!r.failures.empty()) return kRunExpectationFailed;
  switch (r.status.state) {
    case controller::RunState::Stopped: return kRunEnded;
    case controller::RunState::Error: return kRunFailed;
    // A test runs for its time limit: still running then is no failure.
    default: return o.expectations.empty() ? kRunStillRunning : kRunEnded;
  }
}

int RunTestFile(const std::string& file, const HeadlessOptions& base, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& message) {
    err << "qtr316sim: " << message << '\n';
    return kRunUsage;
  };
  const auto text = kvl::ReadFileBytes(file);
  if (!text) return fail("cannot read the test file " + file + ". Give the path of a test file (NAME.tests).");
  std::vector<ProgramTest> tests;
  std::string error;
  // The test file's folder is passed to ParseTestFile along with the default program path.
  const std::string folder = std::filesystem::path(file).parent_path().string();
  if (!ParseTestFile(*text, folder, CompiledProgramFor(file), tests, error)) return fail(file + ", " + error);

  // Every test is checked before the first runs: a typing error in the
  // last test should not cost the time of all the others.
  DeviceConfig cfg;
  // One base configuration serves all tests; Execute takes its own copy.
  if (!LoadBase(base, cfg, error)) return fail(error);
  std::vector<HeadlessOptions> runs;
  std::vector<Prepared> prepared(tests.size());
  for (std::size_t i = 0; i < tests.size(); ++i) {
    // Each test copies the base options (show, trace, state file, extension) and replaces program,
    // time limit, inputs and expectations.
    HeadlessOptions o = base;
    o.program = tests[i].program;
    o.seconds = tests[i].seconds;
    o.inputs = tests[i].inputs;
    o.expectations = tests[i].expectations;
    if (!Prepare(o, prepared[i], error)) {
      // A hint is added only when the default program is used and its file is missing.
      if (o.program == CompiledProgramFor(file) && !std::filesystem::exists(o.program))
        error += " A test without a \"program\" line runs the program named like the test file: compile it first.";
      return fail(file + ", line " + std::to_string(tests[i].line) + ", test \"" + tests[i].name + "\": " + error);
    }
    runs.push_back(std::move(o));
  }
  int failed = 0;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    // Tests write no trace.
    const Outcome r = Execute(runs[i], prepared[i], cfg, nullptr);
    std::vector<std::string> why = r.failures;
    // An error stop fails the test even when every expectation held, and it is listed first.
    if (r.status.state == controller::RunState::Error)
      why.insert(why.begin(), "the program stopped with error " + std::to_string(r.status.error) + " at instruction " +
                                  std::to_string(r.status.instruction) + " after " + Seconds(r.endMs) + " s");
    failed += why.empty() ? 0 : 1;
    out << (why.empty() ? "PASS  " : "FAIL  ") << tests[i].name << "  (" << Summary(r) << ")\n";
    for (const auto& line : why) out << "      " << line << '\n';
  }
  out << tests.size() << (tests.size() == 1 ? " test: " : " tests: ") << tests.size() - failed << " passed, "
      << failed << " failed\n";
  // A single failing test makes the whole file return kRunExpectationFailed.
  return failed ? kRunExpectationFailed : kRunEnded;
}

}  // namespace qtrsim
