// Micro benchmarks of the screen writer: writing text and lines, the scrolling window,
// lines on the raster, and the text every snapshot and terminal frame is built from.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_screens.h"
#include "console/screen.h"
#include "console/screen_text.h"

namespace {

// A 40-character text at a fixed place: the cost of the fit check and the glyph writes alone.
void BM_WriteText(benchmark::State& state) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  for (auto _ : state) {
    screen.moveCursor(12, 20);
    screen.writeText("Atomic Radius: 126 picometers         ");
    benchmark::DoNotOptimize(screen);
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_WriteText);

// Lines written from the bottom of the text window: every line end scrolls rows 1 to 24.
void BM_WriteLineScrolling(benchmark::State& state) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  screen.moveCursor(24, 1);
  for (auto _ : state) {
    screen.writeLine("Redo from start");
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_WriteLineScrolling);

// The scroll alone: a line end on row 24.
void BM_Scroll(benchmark::State& state) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  for (auto _ : state) {
    screen.moveCursor(24, 1);
    screen.newLine();
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_Scroll);

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};
// The menu's long rule, its frame side, a diagonal, and lines with both ends far off the
// screen (one crosses it, one misses it), which must cost no more than one across it.
constexpr LineCase LINE_CASES[] = {
    {"rule", 100, 25, 500, 25},
    {"side", 500, 0, 500, 150},
    {"diagonal", 0, 0, 639, 199},
    {"crossing_from_far_away", -2000000000, -1000000000, 2000000000, 1000000000},
    {"missing_from_far_away", -2000000000, 300, 2000000000, 900},
};

// One line of LINE_CASES drawn again and again on the same screen.
void BM_DrawLine(benchmark::State& state) {
  const LineCase& line = LINE_CASES[state.range(0)];
  state.SetLabel(line.name);
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  for (auto _ : state) {
    screen.drawLine(line.x1, line.y1, line.x2, line.y2);
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_DrawLine)->DenseRange(0, static_cast<int>(std::size(LINE_CASES)) - 1);

// The whole menu drawn as the program draws it, six lines and five texts.
void BM_DrawMenu(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(benchScreens().drawMenu());
}
BENCHMARK(BM_DrawMenu);

// The 25 text rows of a screen: once per snapshot of the stream host and per terminal frame.
void BM_ScreenText(benchmark::State& state) {
  const auto& named = benchScreens().all()[state.range(0)];
  state.SetLabel(std::string(named.name));
  for (auto _ : state) benchmark::DoNotOptimize(screenText(named.screen));
}
BENCHMARK(BM_ScreenText)->DenseRange(0, static_cast<int>(BenchScreens::COUNT) - 1);

// The comparison every idle poll makes before it decides there is nothing to show.
void BM_ScreenEquality(benchmark::State& state) {
  const Screen a = benchScreens().menu();
  const Screen b = a;
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_ScreenEquality);

}  // namespace
