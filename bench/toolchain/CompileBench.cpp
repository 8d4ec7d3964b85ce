// The silent compile runs on the GUI thread after every program start, so
// the largest program the controller holds must compile well inside one
// 60 Hz frame. This compiles such a program in process: 4000 instructions,
// 128 variables, 128 labels and 200 positions. count_instructions.sh
// measures the same program compiled by a whole kvlc process (README.md).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Compiler.h"
#include "LargestProgram.h"

namespace {

void BM_CompileLargestProgram(benchmark::State& state) {
  const kvl::ProgramSources sources = kvlbench::LargestProgram();
  const kvl::PositionTable positions = kvlbench::LargestTable();
  auto compiler = std::make_unique<kvl::Compiler>();
  kvl::CompileOptions silent;
  silent.verbose = false;
  std::string firstError;
  for (auto _ : state) {
    const kvl::CompileOutcome out = compiler->CompileProgram(sources, positions, silent);
    for (const auto& line : out.diagnostics.lines)
      if (line.kind == kvl::LineKind::Error && firstError.empty()) firstError = line.text;
  }
  const kvl::ProgramCounts& c = compiler->Counts();
  if (!compiler->IsCompiled() || c.instructions != 4000 || c.variables != 128 || c.labels != 128 ||
      c.positions != 200) {
    const std::string message = "the benchmark program does not compile to the largest size: " + firstError;
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_CompileLargestProgram)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
