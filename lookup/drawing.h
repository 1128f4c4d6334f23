// Lines given as data, the way the menu and the report sheet draw their frames.
#pragma once

#include <span>

#include "console/console.h"

struct PixelLine {
  int x1, y1, x2, y2;
};

// Draws each line in the order given.
inline void drawLines(Console& console, std::span<const PixelLine> lines) {
  for (const auto& l : lines) console.drawLine(l.x1, l.y1, l.x2, l.y2);
}
