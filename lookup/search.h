// How a search compares typed text with the catalogue, for the menu's searches and for any
// other caller that must find an element exactly as they do.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

// Whether capital letters in the typed text become small letters before it is compared
// (names and symbols are stored in small letters, numbers have none).
enum class Folding { None, SmallLetters };

// What one search compares: the catalogue column it scans, and how the typed text is folded.
struct SearchRule {
  ElementCatalogue::Column ElementCatalogue::*column;
  Folding folding;
};

// Capital letters A to Z become small letters; every other character stays.
std::string foldInput(std::string_view text);

// The text a search compares: the typed text, folded when the rule folds.
std::string comparedText(SearchRule rule, std::string_view typed);

// The atomic number of the element whose text in the rule's column equals the compared
// text exactly, 0 for none. Slots 1 to 103 are all compared and a later match replaces an
// earlier one; the column's values are distinct, so at most one matches. The typed text is
// taken as given: the blanks that line input drops are the caller's to drop.
int findElement(const ElementCatalogue& catalogue, SearchRule rule, std::string_view typed);
