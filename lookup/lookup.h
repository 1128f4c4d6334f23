// The lookup program: start, main menu, the three searches, the report sheet and quitting.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/element_records.h"
#include "console/console.h"

// The program's own state, owned here and nowhere else: the catalogue, the index the last
// search found and the search text.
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

  void searchByName();
  void searchBySymbol();
  void searchByNumber();
  void showReport();
  void showNotFound();

  // For callers that show report sheets without the menu (lookup/one_shot.cpp): the start's
  // loading alone, and the sheet of the element with this atomic number, waiting for its key
  // as after a search.
  void load();
  void showReportOf(int number) {
    foundIndex_ = number;
    showReport();
  }

  int foundIndex() const { return foundIndex_; }
  const std::string& searchText() const { return searchText_; }
  const ElementCatalogue& catalogue() const { return catalogue_; }

 private:
  // One search: prompt at row 23 column 17, optional folding, a scan of all 103 slots.
  void search(std::string_view prompt, const ElementCatalogue::Column& column, bool folded);

  Console& console_;
  ElementCatalogue catalogue_;
  int foundIndex_ = 0;
  std::string searchText_;
};

// Capital letters A to Z become small letters; every other character stays.
std::string foldInput(std::string_view text);
