// The editor with the largest program the controller holds: opening it
// (the text set into the view), colouring it whole, and compiling it with
// the console lines and marks shown. Everything runs on the GUI thread, so
// the time measured is the time the window does not answer.
//
//   build/bin/bench_editor

// Before any Qt header: the program builder names a lambda `emit`.
#include "LargestProgram.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "ProgramEditor.h"
#include "EditView.h"
#include "PositionPanel.h"

namespace {

struct Editor {
  TFPosPanel positions;
  TFDavOruz window;
  Editor() {
    window.Attach(nullptr, &positions, nullptr);
    positions.SetTable(kvlbench::LargestTable());
  }
};

void OpenColourAndCompile(benchmark::State& state, bool withErrors) {
  Editor e;  // made before the timed loop, gone before the application object
  kvl::ProgramSources sources = kvlbench::LargestProgram();
  // Every 40th line broken: 100 error lines, marks and console lines.
  if (withErrors)
    for (std::size_t i = 200; i < sources.program.size(); i += 40) sources.program[i] = "DELAY";
  for (auto _ : state) {
    e.window.ProgramView()->SetLines(sources.program);
    e.window.DefinitionsView()->SetLines(sources.definitions);
    e.window.ProgramView()->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    const bool ok = e.window.Compile();
    if (ok == withErrors) state.SkipWithError("the program did not compile as expected");
    QCoreApplication::processEvents();  // the marks and console painted
  }
  state.counters["lines"] = static_cast<double>(sources.program.size());
  state.counters["marks"] = e.window.ProgramView()->Breakpoints().Count();
}

void BM_OpenColourCompile(benchmark::State& state) { OpenColourAndCompile(state, false); }
void BM_OpenColourCompileWithErrors(benchmark::State& state) { OpenColourAndCompile(state, true); }

BENCHMARK(BM_OpenColourCompile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenColourCompileWithErrors)->Unit(benchmark::kMillisecond);

}  // namespace
