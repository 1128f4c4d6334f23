// The three searches and the not-found screen.
#include "lookup/lookup.h"

std::string foldInput(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

void LookupProgram::searchByName() { search("What is the name of the element", catalogue_.name, true); }
void LookupProgram::searchBySymbol() { search("What is the element symbol", catalogue_.symbol, true); }
void LookupProgram::searchByNumber() { search("What is the atomic number", catalogue_.number, false); }

// Every slot from 1 to 103 is compared, a later match replacing an earlier one; the
// column's values are distinct, so at most one matches.
void LookupProgram::search(std::string_view prompt, const ElementCatalogue::Column& column, bool folded) {
  console_.moveCursor(23, 17);
  searchText_ = console_.inputLine(prompt);
  if (folded) searchText_ = foldInput(searchText_);
  for (int i = 1; i <= static_cast<int>(ELEMENT_COUNT); ++i)
    if (textEquals(column[i], searchText_)) foundIndex_ = i;
  if (foundIndex_ != 0)
    showReport();
  else
    showNotFound();
}

void LookupProgram::showNotFound() {
  console_.clearScreen();
  console_.moveCursor(11, 31);
  console_.writeLine("Element was not found!");
  console_.moveCursor(23, 34);
  console_.writeLine("Press any key...");
  waitAnyKey();
}
