// The program flow around the main menu: start, menu screen, dispatch, waiting, quitting.
#include <array>

#include "catalogue/load_catalogue.h"
#include "lookup/drawing.h"
#include "lookup/lookup.h"

namespace {

// The frame, then the rules under the title and under the items, in drawing order.
constexpr std::array<PixelLine, 6> MENU_LINES = {{
    {100, 0, 500, 0},
    {500, 0, 500, 150},
    {500, 150, 100, 150},
    {100, 150, 100, 0},
    {100, 25, 500, 25},
    {100, 125, 500, 125},
}};

struct MenuText {
  int row, column;
  std::string_view text;
};
constexpr std::array<MenuText, 5> MENU_TEXTS = {{
    {2, 17, "     * * * * * * ORBITALIS * * * * * * v 1.01"},
    {6, 17, "1) Search by Element (N)ame"},
    {8, 17, "2) Search by Element (S)ymbol"},
    {10, 17, "3) Search by (A)tomic Number"},
    {15, 20, "(Q)uit to DOS"},
}};

// The menu letters and what each starts; every other key text is ignored.
struct MenuKey {
  char key;
  void (LookupProgram::*action)();
};
constexpr std::array<MenuKey, 6> MENU_KEYS = {{
    {'N', &LookupProgram::searchByName},
    {'n', &LookupProgram::searchByName},
    {'S', &LookupProgram::searchBySymbol},
    {'s', &LookupProgram::searchBySymbol},
    {'A', &LookupProgram::searchByNumber},
    {'a', &LookupProgram::searchByNumber},
}};

}  // namespace

void LookupProgram::runProgram() {
  loadCatalogue(console_, catalogue_);
  drawMenu();
  menuLoop();
}

void LookupProgram::drawMenu() {
  console_.setMode(ScreenMode::GraphicsMode);
  console_.clearScreen();
  foundIndex_ = 0;
  drawLines(console_, MENU_LINES);
  for (const auto& t : MENU_TEXTS) {
    console_.moveCursor(t.row, t.column);
    console_.writeLine(t.text);
  }
}

// The only loop of the program: a search comes back here after its result screen has
// waited for a key and redrawn the menu, so the call depth never grows.
void LookupProgram::menuLoop() {
  for (;;) {
    const std::string key = console_.pollKey();
    if (key.empty()) continue;
    if (textEquals(key, "Q") || textEquals(key, "q")) quitProgram();
    for (const auto& entry : MENU_KEYS) {
      if (textEquals(key, std::string_view(&entry.key, 1))) {
        (this->*entry.action)();
        break;
      }
    }
  }
}

void LookupProgram::waitAnyKey() {
  while (console_.pollKey().empty()) {
  }
  drawMenu();
}

void LookupProgram::quitProgram() {
  console_.setMode(ScreenMode::TextMode);
  console_.clearScreen();
  console_.end(ProgramEndReason::Quit);
}
