// Lines and texts given as data, the way the menu, the report sheet and the not-found screen
// draw their fixed parts.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

struct PixelLine {
  int x1, y1, x2, y2;
};

// A fixed text and the text position where it starts.
struct PlacedText {
  int row, column;
  std::string_view text;
};

// Draws each line in the order given.
inline void drawLines(Console& console, std::span<const PixelLine> lines) {
  for (const auto& l : lines) console.drawLine(l.x1, l.y1, l.x2, l.y2);
}

// Writes the text as its own line at its place.
inline void writePlaced(Console& console, const PlacedText& placed) {
  console.moveCursor(placed.row, placed.column);
  console.writeLine(placed.text);
}

// Writes each text at its place, in the order given.
inline void writeTexts(Console& console, std::span<const PlacedText> texts) {
  for (const auto& t : texts) writePlaced(console, t);
}
