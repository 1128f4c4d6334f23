// The lookup program: start, main menu, the searches it offers, the report sheet and quitting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/element_records.h"
#include "console/console.h"
#include "lookup/search.h"

// The program's own state, owned here and nowhere else: the catalogue, the index the last
// search found and the search text; beside it, the menu's screen as first drawn.
class LookupProgram {
 public:
  explicit LookupProgram(Console& console) : console_(console) {}

  // The process entry: loading, the menu, then the menu loop until an ending.
  [[noreturn]] void runProgram();

  // Draws the fixed menu screen and forgets the last search.
  void drawMenu();
  // Polls and dispatches the menu letters for the rest of the run.
  [[noreturn]] void menuLoop();
  // Waits for any key, then redraws the menu; the menu loop then goes on.
  void waitAnyKey();
  [[noreturn]] void quitProgram();

  // One search: the prompt on the menu screen, then the report sheet of the element the
  // typed line finds by the rule, or the not-found screen.
  void search(std::string_view prompt, SearchRule rule);
  void showReport();
  void showNotFound();

  // For callers that show report sheets without the menu (lookup/one_shot.cpp): the start's
  // loading alone, and the sheet of the element with this atomic number drawn as after a
  // search, short of the row that asks for a key (nothing will be pressed).
  void load();
  void drawReportOf(int number) {
    foundIndex_ = number;
    drawReport();
  }
  const ElementCatalogue& catalogue() const { return catalogue_; }

 private:
  void drawReport();

  Console& console_;
  ElementCatalogue catalogue_;
  int foundIndex_ = 0;
  std::optional<Screen> menuScreen_;  // the menu as first drawn
};

// The symbol as the report sheet shows it: its first letter a capital (`Fe` for `fe`).
std::string shownSymbol(std::string_view symbol);
