// The screens the benchmarks work on, made by the program itself on the headless host: the
// menu, the prompt with a typed number, iron's report sheet, and a screen of every code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "lookup/lookup.h"
#include "tests/support/headless_host.h"
#include "tests/support/run_session.h"

class BenchScreens {
 public:
  struct Named {
    std::string_view name;
    Screen screen;
  };
  static constexpr std::size_t COUNT = 6;

  BenchScreens()
      : all_{{{"blank", Screen{}},
              {"menu", presentedAfter("", Moment::PollKey)},
              {"prompt", presentedAfter("a26", Moment::EditKey)},
              {"report", presentedAfter("a26\r", Moment::PollKey)},
              {"not_found", presentedAfter("a0\r", Moment::PollKey)},
              {"every_code", everyCode()}}} {}

  const std::array<Named, COUNT>& all() const { return all_; }
  const Screen& menu() const { return all_[1].screen; }
  const Screen& prompt() const { return all_[2].screen; }
  const Screen& report() const { return all_[3].screen; }

  // The menu drawn from a blank screen, as the program draws it after every search.
  static Screen drawMenu() {
    HeadlessHost host;
    Console console(host, host);
    LookupProgram program(console);
    program.drawMenu();
    return console.screen();
  }

 private:
  // The last screen presented at `moment` after the program has read `keys`.
  static Screen presentedAfter(std::string_view keys, Moment moment) {
    HeadlessHost host;
    host.type(keys);
    runSession(host, host);
    return host.lastFrame(moment);
  }

  // All 256 codes, over and over, on every cell of a text-mode screen: the most bytes a
  // row of text can take.
  static Screen everyCode() {
    Screen screen;
    for (int cell = 0; cell < TEXT_ROWS * TEXT_COLUMNS; ++cell) {
      screen.moveCursor(cell / TEXT_COLUMNS + 1, cell % TEXT_COLUMNS + 1);
      screen.writeChar(static_cast<std::uint8_t>(cell));
    }
    return screen;
  }

  std::array<Named, COUNT> all_;
};

// Built once for all benchmarks of a run.
inline const BenchScreens& benchScreens() {
  static const BenchScreens screens;
  return screens;
}
