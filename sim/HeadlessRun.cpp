#include "HeadlessRun.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "Compiler.h"
#include "Device.h"
#include "PositionTable.h"
#include "ProjectFiles.h"
#include "Replies.h"
#include "Requests.h"
#include "StateFile.h"
#include "TextCodec.h"

namespace qtrsim {
namespace {

constexpr std::size_t kFileBytes = kvl::kImageBytes + kvl::kPositionBlockBytes;  // 67608
constexpr std::uint32_t kTraceMs = 10;

// Shortest text that reads back as the same single.
std::string Shortest(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

std::string Seconds(std::uint64_t ms) { return Shortest(static_cast<float>(static_cast<double>(ms) / 1000.0)); }

// The program's own compiler tables, for variable names: from the program
// source beside the compiled file, when it compiles to the same image.
std::unique_ptr<kvl::Compiler> NamesFor(const std::string& kvc, const kvl::ProgramImage& image) {
  auto compiler = std::make_unique<kvl::Compiler>();
  const auto prgPath = kvl::SiblingPath(kvc, "prg");
  const auto prg = prgPath ? kvl::ReadFileBytes(*prgPath) : std::nullopt;
  if (prg) {
    kvl::ProgramSources sources;
    sources.program = kvl::SplitLines(*prg);
    if (const auto defs = kvl::ReadFileBytes(kvl::DefinitionsPath(*prgPath))) sources.definitions = kvl::SplitLines(*defs);
    kvl::PositionTable positions;
    if (const auto csv = kvl::ReadFileBytes(*kvl::SiblingPath(*prgPath, "csv"))) kvl::LoadPositionFile(*csv, positions);
    const auto out = compiler->CompileProgram(sources, positions, {false, ""});
    if (out.ok && compiler->Image().count == image.count && compiler->Image().ComputeCrc() == image.crc) return compiler;
    compiler = std::make_unique<kvl::Compiler>();
  }
  compiler->CompileProgram({}, kvl::PositionTable(), {false, ""});
  return compiler;
}

}  // namespace

int RunHeadless(const HeadlessOptions& o, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& message) {
    err << "qtr316sim: " << message << '\n';
    return kRunUsage;
  };
  const auto bytes = kvl::ReadFileBytes(o.program);
  if (!bytes) return fail("cannot read " + o.program + ". Give the path of a compiled program (NAME.kvc).");
  if (bytes->size() != kFileBytes)
    return fail(o.program + " is not a compiled program (" + std::to_string(kFileBytes) +
                " bytes expected). Compile the program with kvlc or the editor.");
  const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes->data());
  const kvl::ProgramImage image = kvl::ProgramImage::Decode(raw);
  if (image.count == 0 || image.count > kvl::kMaxInstructions)
    return fail(o.program + " holds no program. Compile the program again.");
  if (image.ComputeCrc() != image.crc)
    return fail(o.program + " is damaged (its checksum does not match). Compile the program again.");

  DeviceConfig cfg;
  cfg.ioExtension = o.ioExtension;
  if (!o.stateFile.empty()) {
    std::string why;
    if (LoadStateFile(o.stateFile, cfg.memory, why) != StateLoad::Loaded)
      return fail("cannot use state file " + o.stateFile + ": " + (why.empty() ? "it does not exist" : why) +
                  ". Give an existing --state file or leave it out.");
  }
  Bank& bank = cfg.memory.programs[0];
  bank.records.assign(devlink::kProgramSlots * devlink::kProgramRecordSize, 0);
  std::copy(raw, raw + image.count * devlink::kProgramRecordSize, bank.records.begin());
  bank.count = image.count;
  bank.checksum = image.crc;
  Bank& positions = cfg.memory.positions[0];
  const std::uint8_t* block = raw + kvl::kImageBytes;
  positions.records.assign(block, block + devlink::kPositionSlots * devlink::kPositionRecordSize);
  positions.count = static_cast<std::uint16_t>(std::min<int>(block[3600] | (block[3601] << 8), devlink::kPositionSlots));
  positions.checksum = static_cast<std::uint16_t>(block[3602] | (block[3603] << 8));

  // Resolve what to show before running, so that a wrong name costs no run.
  const auto names = NamesFor(o.program, image);
  std::vector<kvl::Operand> shown;
  for (const auto& s : o.show) {
    kvl::Operand op;
    if (names->ResolveOperand(s, false, op) != 0 || kvl::IsConstant(op))
      return fail("--show: \"" + s + "\" is no register or variable of the program" +
                  " (variables are found by name in the program source beside the compiled file).");
    shown.push_back(op);
  }

  std::ofstream trace;
  if (!o.trace.empty()) {
    trace.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail("cannot write the trace file " + o.trace + ". Give a writable --trace path.");
    trace << "time,M1,M2,M3,M4\n";
  }

  Device device(cfg);
  // As an operator does in the console before starting: drives on.
  device.Handle(devlink::BuildAxisCommand(devlink::Cmd::EnableDrives, 15).bytes());
  device.Handle(devlink::BuildStartProgram(0, 0).bytes());
  const auto limitMs = static_cast<std::uint64_t>(std::llround(o.seconds * 1000.0));
  auto writeTrace = [&] {
    if (!trace) return;
    trace << Seconds(device.NowMs());
    for (int a = 0; a < kAxisCount; ++a)
      trace << ',' << Shortest(static_cast<float>(device.AxisAt(a).Position(device.Memory().axes[a])));
    trace << '\n';
  };
  writeTrace();
  while (device.NowMs() < limitMs && device.Program().state == devlink::RunState::Running) {
    device.Tick(1);
    if (device.NowMs() % kTraceMs == 0) writeTrace();
  }

  for (std::size_t i = 0; i < shown.size(); ++i) {
    const kvl::Operand& op = shown[i];
    const auto raw4 = device.Registers().Raw4(op.index);
    std::string text;
    switch (op.type) {
      case kvl::optype::kUserInt: text = std::to_string(static_cast<std::int16_t>(device.Registers().Word(op.index))); break;
      case kvl::optype::kUserBigB: text = std::to_string(device.Registers().Word(op.index)); break;
      case kvl::optype::kUserB: text = std::to_string((device.Registers().Word(op.index / 16) >> (op.index % 16)) & 1); break;
      case kvl::optype::kUserDint:
        text = std::to_string(devlink::UserRegValue::FromRaw(devlink::UserRegType::Dint, raw4).AsDint());
        break;
      case kvl::optype::kUserReal: text = Shortest(devlink::UserRegValue::FromRaw(devlink::UserRegType::Real, raw4).AsReal()); break;
      default: {
        devlink::WatchList w{};
        w[0] = {op.type, op.index};
        devlink::WatchValues v{};
        const auto reply = device.Handle(devlink::BuildPollWatch(w).bytes());
        devlink::DecodeWatchValues(reply->bytes(), v);
        text = Shortest(v[0]);
      }
    }
    out << o.show[i] << " = " << text << '\n';
  }
  const auto& p = device.Program();
  out << "state=" << static_cast<int>(p.state) << " error=" << static_cast<int>(p.error)
      << " time=" << Seconds(device.NowMs()) << " instructions=" << device.ExecutedInstructions() << '\n';
  if (trace) trace.flush();
  if (!o.trace.empty() && !trace) return fail("could not write all of the trace file " + o.trace + ".");
  switch (p.state) {
    case devlink::RunState::Stopped: return kRunEnded;
    case devlink::RunState::Error: return kRunFailed;
    default: return kRunStillRunning;
  }
}

}  // namespace qtrsim
