// The bytes and the time of `--graphics` beside the text picture's: every frame the program
// presents for a search typed key by key (`a`, `2`, `6`, Enter), iron's report sheet and the
// way back to the menu, as in the pseudo-terminal probe; and one typed character alone.
// An 80x26 terminal of 8x16 cells (640x400 pictures, the sixel's spare row below).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/bench_screens.h"
#include "platform/terminal/term_graphics.h"
#include "platform/terminal/term_output.h"

namespace {

constexpr TerminalPixels TERMINAL{26, 80, 640, 416};

// Every screen presented at `moment` (all of them without one), the first being the menu.
std::vector<Screen> presentedFor(std::string_view keys, std::optional<Moment> moment = std::nullopt) {
  HeadlessHost host;
  host.type(keys);
  runSession(host, host);
  std::vector<Screen> screens;
  for (const auto& frame : host.frames)
    if (!moment || frame.moment == *moment) screens.push_back(frame.screen);
  return screens;
}

// The text picture and the two protocols behind one call, so that one loop measures all three.
class Picture {
 public:
  explicit Picture(int kind) : kind_(kind), text_(TEXT_ROWS, TEXT_COLUMNS) {
    if (kind_ > 0) {
      graphics_.emplace(kind_ == 1 ? GraphicsProtocol::Sixel : GraphicsProtocol::Kitty);
      graphics_->resize(TERMINAL);
    }
  }
  std::string frame(const Screen& screen) {
    return graphics_ ? graphics_->frame(screen) : text_.frame(screen);
  }
  void invalidate() {
    if (graphics_) graphics_->erase();
    text_.invalidate();
  }
  static const char* name(int kind) { return kind == 0 ? "text" : kind == 1 ? "sixel" : "kitty"; }

 private:
  int kind_;
  TermOutput text_;
  std::optional<GraphicsOutput> graphics_;
};

// The first menu, the search with its report sheet, and the way back, as three counters.
void BM_GraphicsSearchAndBack(benchmark::State& state) {
  const std::vector<Screen> screens = presentedFor("a26\r ");
  Picture picture(static_cast<int>(state.range(0)));
  std::size_t first = 0, search = 0, back = 0;
  for (auto _ : state) {
    picture.invalidate();
    first = picture.frame(screens.front()).size();
    search = 0;
    for (std::size_t i = 1; i + 1 < screens.size(); ++i) search += picture.frame(screens[i]).size();
    back = picture.frame(screens.back()).size();
  }
  state.SetLabel(Picture::name(static_cast<int>(state.range(0))));
  state.counters["first_menu"] = static_cast<double>(first);
  state.counters["search_and_report"] = static_cast<double>(search);
  state.counters["back_to_menu"] = static_cast<double>(back);
  state.counters["bytes"] = static_cast<double>(first + search + back);
}
BENCHMARK(BM_GraphicsSearchAndBack)->Arg(0)->Arg(1)->Arg(2);

// One character typed into the edited line and taken back again: what a keystroke costs.
void BM_GraphicsTypedCharacter(benchmark::State& state) {
  const std::vector<Screen> screens = presentedFor("a2", Moment::EditKey);
  const Screen& before = screens[screens.size() - 2];
  const Screen& after = screens.back();
  Picture picture(static_cast<int>(state.range(0)));
  picture.frame(before);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = picture.frame(after).size();
    benchmark::DoNotOptimize(picture.frame(before));
  }
  state.SetLabel(Picture::name(static_cast<int>(state.range(0))));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GraphicsTypedCharacter)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
