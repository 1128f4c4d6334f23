// The program flow around the main menu: start, menu screen, dispatch, waiting, quitting.
#include <array>

#include "catalogue/load_catalogue.h"
#include "lookup/drawing.h"
#include "lookup/lookup.h"
#include "lookup/menu_items.h"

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

constexpr PlacedText MENU_TITLE = {2, 17, "     * * * * * * ORBITALIS * * * * * * v 1.01"};

// The item one of whose letters the key text is, if any: two-byte key texts and every other
// character choose nothing.
const MenuItem* itemChosenBy(std::string_view key) {
  for (const MenuItem& item : MENU_ITEMS)
    for (const char& letter : item.letters)
      if (textEquals(key, std::string_view(&letter, 1))) return &item;
  return nullptr;
}

}  // namespace

void LookupProgram::load() { catalogue_ = loadCatalogue(console_); }

void LookupProgram::runProgram() {
  load();
  drawMenu();
  menuLoop();
}

// Whatever the screen showed before, clearing it makes the menu the same screen every time:
// it is drawn once, and after that the screen drawn is put back.
void LookupProgram::drawMenu() {
  console_.setMode(ScreenMode::GraphicsMode);
  foundIndex_ = 0;
  if (menuScreen_) return console_.showScreen(*menuScreen_);
  console_.clearScreen();
  drawLines(console_, MENU_LINES);
  writePlaced(console_, MENU_TITLE);
  for (const MenuItem& item : MENU_ITEMS) writePlaced(console_, {item.row, item.column, item.label});
  menuScreen_ = console_.screen();
}

// The only loop of the program: a search comes back here after its result screen has
// waited for a key and redrawn the menu, so the call depth never grows.
void LookupProgram::menuLoop() {
  for (;;)
    if (const MenuItem* item = itemChosenBy(console_.pollKey())) item->choose(*this, *item);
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
