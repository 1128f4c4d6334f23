// The main menu's items, one row each: the letters that choose it, its label and place, and
// for a search what it asks and how it compares. A further search is one more row.
#pragma once

#include <array>
#include <string_view>

#include "lookup/lookup.h"
#include "lookup/search.h"

struct MenuItem;
// What choosing an item does; it runs until the program is back at the menu loop or ended.
using MenuAction = void (*)(LookupProgram& program, const MenuItem& item);

struct MenuItem {
  std::string_view letters;  // each one chooses the item
  int row, column;           // where the label stands on the menu
  std::string_view label;
  std::string_view prompt;  // what a search asks
  SearchRule rule;          // what a search compares
  MenuAction choose;
};

// A search item asks its prompt on the menu screen and compares by its rule.
inline void runSearch(LookupProgram& program, const MenuItem& item) {
  program.search(item.prompt, item.rule);
}
// The quit item ends the program; it has no prompt and compares nothing.
[[noreturn]] inline void runQuit(LookupProgram& program, const MenuItem&) { program.quitProgram(); }

// In the order the labels are drawn. Every other key on the menu is ignored.
// clang-format off
inline constexpr std::array<MenuItem, 4> MENU_ITEMS = {{
    {"Nn", 6, 17, "1) Search by Element (N)ame", "What is the name of the element",
     {&ElementCatalogue::name, Folding::SmallLetters}, &runSearch},
    {"Ss", 8, 17, "2) Search by Element (S)ymbol", "What is the element symbol",
     {&ElementCatalogue::symbol, Folding::SmallLetters}, &runSearch},
    {"Aa", 10, 17, "3) Search by (A)tomic Number", "What is the atomic number",
     {&ElementCatalogue::number, Folding::None}, &runSearch},
    {"Qq", 15, 20, "(Q)uit to DOS", "", {}, &runQuit},
}};
// clang-format on

// The rule of the menu's search in this column, for callers outside the menu that must
// compare exactly as it does; a column no search scans does not compile.
consteval SearchRule searchRuleFor(ElementCatalogue::Column ElementCatalogue::*column) {
  for (const MenuItem& item : MENU_ITEMS)
    if (item.rule.column == column) return item.rule;
  throw "no search of the menu scans this column";
}
