// A screen with texts written at given cells, for tests of what hosts make of a screen.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "console/screen.h"

inline Screen writtenScreen(std::initializer_list<std::pair<Cursor, std::string_view>> texts) {
  Screen screen;
  for (const auto& [at, text] : texts) {
    screen.moveCursor(at.row, at.column);
    screen.writeText(text);
  }
  return screen;
}
