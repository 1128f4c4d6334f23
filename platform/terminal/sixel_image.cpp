// Sixel images of two-colour pictures: both colours painted, runs compressed.
#include "platform/terminal/sixel_image.h"

#include <algorithm>
#include <vector>

namespace {

// Sixel colours are percentages.
int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

// A run of one sixel character, repeated with `!` where that is shorter.
void appendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's pass over a band of six pixel rows as sixel characters: runs compressed, and
// the empty sixels at the end left out, as they paint nothing.
void appendSixelRow(std::string& out, const std::vector<std::uint8_t>& values) {
  int length = static_cast<int>(values.size());
  while (length > 0 && values[static_cast<std::size_t>(length - 1)] == 0) --length;
  for (int x = 0; x < length;) {
    int end = x + 1;
    while (end < length && values[static_cast<std::size_t>(end)] == values[static_cast<std::size_t>(x)])
      ++end;
    appendRun(out, static_cast<char>(63 + values[static_cast<std::size_t>(x)]), end - x);
    x = end;
  }
}

}  // namespace

// Each band of six pixel rows is painted all in colour 0 first, then colour 1 over it where
// the picture is lit: one run for the dark, and the lit pixels' runs, trailing dark left out.
std::string sixelImage(const BitPicture& picture, Rgb on) {
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(picture.width) + ";" + std::to_string(picture.height);
  out += "#0;2;0;0;0#1;2;" + std::to_string(percent(on.red)) + ";" + std::to_string(percent(on.green)) + ";" +
         std::to_string(percent(on.blue));
  std::vector<std::uint8_t> lit(static_cast<std::size_t>(picture.width));
  for (int top = 0; top < picture.height; top += 6) {
    if (top > 0) out += '-';
    const int rows = std::min(6, picture.height - top);
    out += "#0";
    appendRun(out, static_cast<char>(63 + (1 << rows) - 1), picture.width);
    bool any = false;
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t bits = 0;
      for (int i = 0; i < rows; ++i)
        if (picture.pixel(x, top + i)) bits |= static_cast<std::uint8_t>(1u << i);
      lit[static_cast<std::size_t>(x)] = bits;
      any = any || bits != 0;
    }
    if (!any) continue;
    out += "$#1";
    appendSixelRow(out, lit);
  }
  out += "\x1b\\";
  return out;
}
