// Micro benchmarks of the terminal presenter: the bytes of a whole frame, of the change from
// one screen to the next, of one typed character, and of a present that finds nothing new.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_screens.h"
#include "platform/terminal/term_output.h"

namespace {

// Every cell of an 80x25 terminal written, as after a start, a resize or a resume.
void BM_FrameEverything(benchmark::State& state) {
  const Screen& menu = benchScreens().menu();
  TermOutput output(TEXT_ROWS, TEXT_COLUMNS);
  std::size_t bytes = 0;
  for (auto _ : state) {
    output.invalidate();
    const std::string frame = output.frame(menu);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FrameEverything);

// The change between two screens the terminal already knows one of, in both directions.
void BM_FrameMenuAndReport(benchmark::State& state) {
  const Screen& menu = benchScreens().menu();
  const Screen& report = benchScreens().report();
  TermOutput output(TEXT_ROWS, TEXT_COLUMNS);
  output.frame(menu);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string there = output.frame(report);
    const std::string back = output.frame(menu);
    bytes = there.size() + back.size();
    benchmark::DoNotOptimize(there);
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FrameMenuAndReport);

// One character typed into the edited line and taken back: the frames a keystroke costs.
void BM_FrameTypedCharacter(benchmark::State& state) {
  Screen before = benchScreens().prompt();
  Screen after = before;
  after.writeChar('7');
  TermOutput output(TEXT_ROWS, TEXT_COLUMNS);
  output.frame(before);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string typed = output.frame(after);
    const std::string undone = output.frame(before);
    bytes = typed.size();
    benchmark::DoNotOptimize(typed);
    benchmark::DoNotOptimize(undone);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FrameTypedCharacter);

// A frame of a screen the terminal already shows: no bytes, but every cell looked at.
void BM_FrameUnchanged(benchmark::State& state) {
  const Screen& menu = benchScreens().menu();
  TermOutput output(TEXT_ROWS, TEXT_COLUMNS);
  output.frame(menu);
  for (auto _ : state) benchmark::DoNotOptimize(output.frame(menu));
}
BENCHMARK(BM_FrameUnchanged);

// The picture centred in a large terminal, drawn whole.
void BM_FrameEverythingLargeTerminal(benchmark::State& state) {
  const Screen& report = benchScreens().report();
  TermOutput output(60, 200);
  for (auto _ : state) {
    output.invalidate();
    benchmark::DoNotOptimize(output.frame(report));
  }
}
BENCHMARK(BM_FrameEverythingLargeTerminal);

}  // namespace
