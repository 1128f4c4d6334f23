// The comparison of the searches, one search on the menu screen, and the not-found screen.
#include "lookup/search.h"

#include <array>

#include "catalogue/element_records.h"
#include "lookup/drawing.h"
#include "lookup/lookup.h"

std::string foldInput(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string comparedText(SearchRule rule, std::string_view typed) {
  return rule.folding == Folding::SmallLetters ? foldInput(typed) : std::string(typed);
}

namespace {

// Every search asks on the menu screen below the frame.
constexpr int PROMPT_ROW = 23, PROMPT_COLUMN = 17;

constexpr std::array<PlacedText, 2> NOT_FOUND_TEXTS = {{
    {11, 31, "Element was not found!"},
    {23, 34, "Press any key..."},
}};

}  // namespace

int findElement(const ElementCatalogue& catalogue, SearchRule rule, std::string_view typed) {
  // A copy of the column's view, which no call can change, stays in registers.
  const ElementCatalogue::Column column = catalogue.*rule.column;
  const std::string compared = comparedText(rule, typed);
  // Most values differ from it in length or in their first character, and are passed over
  // without comparing the whole texts.
  int found = 0;
  for (int i = 1; i <= static_cast<int>(ELEMENT_COUNT); ++i) {
    const std::string_view value = column[i];
    if (value.size() == compared.size() && (value.empty() || value[0] == compared[0]) &&
        textEquals(value, compared))
      found = i;
  }
  return found;
}

// The prompt stands on the menu screen, which is not cleared; the menu was just drawn, so
// foundIndex is 0 on entry and stays 0 when nothing matches.
void LookupProgram::search(std::string_view prompt, SearchRule rule) {
  console_.moveCursor(PROMPT_ROW, PROMPT_COLUMN);
  foundIndex_ = findElement(catalogue_, rule, console_.inputLine(prompt));
  if (foundIndex_ != 0)
    showReport();
  else
    showNotFound();
}

void LookupProgram::showNotFound() {
  console_.clearScreen();
  writeTexts(console_, NOT_FOUND_TEXTS);
  waitAnyKey();
}
