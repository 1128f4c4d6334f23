// The window host's cost from a key to the shown picture: the window opened at each size
// given on the X display of $DISPLAY, then every screen of a number typed and erased key by
// key presented in turn, each one a present of a one-key change. Prints "name value" lines,
// as bench/pty_probe.cpp does: the median and the slowest present in microseconds.
//   orbitalis_window_frames WIDTHxHEIGHT...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/window_host.h"
#include "tests/support/headless_host.h"
#include "tests/support/run_session.h"

namespace {

constexpr int ROUNDS = 40;

// The screens read for each key of the number search: "a", then "26" typed and erased.
std::vector<Screen> typedAndErased() {
  HeadlessHost host;
  host.type("a26\b\b26\b\b");
  runSession(host, host);
  std::vector<Screen> screens;
  for (const auto& frame : host.frames)
    if (frame.moment == Moment::EditKey) screens.push_back(frame.screen);
  return screens;
}

// Every present of `screens` after the first, ROUNDS times over, in microseconds.
std::vector<double> presentTimes(WindowHost& host, const std::vector<Screen>& screens) {
  std::vector<double> times;
  host.present(screens.front(), Moment::EditKey);
  for (int round = 0; round < ROUNDS; ++round) {
    for (std::size_t i = 1; i < screens.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      host.present(screens[i], Moment::EditKey);
      const auto end = std::chrono::steady_clock::now();
      times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    host.present(screens.front(), Moment::EditKey);
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: orbitalis_window_frames WIDTHxHEIGHT...\n", stderr);
    return 2;
  }
  const std::vector<Screen> screens = typedAndErased();
  for (int i = 1; i < argc; ++i) {
    WindowSize size;
    if (std::sscanf(argv[i], "%dx%d", &size.width, &size.height) != 2) {
      std::fprintf(stderr, "orbitalis_window_frames: not a size: %s\n", argv[i]);
      return 2;
    }
    WindowHost host(WindowHost::Options{size});
    std::vector<double> times = presentTimes(host, screens);
    std::sort(times.begin(), times.end());
    std::printf("present_us_median_%s %.1f\n", argv[i], times[times.size() / 2]);
    std::printf("present_us_slowest_%s %.1f\n", argv[i], times.back());
  }
  return 0;
}
