// The rules of the text picture shared by the hosts that show cells.
#include "platform/common/text_picture.h"

#include <algorithm>

#include "console/cp437.h"

// Most cells hold ASCII, which needs no look-up.
bool isShowable(char32_t c) {
  if (c < 0x7F) return c >= 0x20;
  if (c >= 0x2500 && c <= 0x259F) return true;
  // 0x7F gets past the ASCII test above, so it is refused here whatever the map holds for it.
  return c != 0x7F && cp437FromUnicode(c).has_value();
}

int firstShownRow(int height, int cursorRow, int lowestRowShowingSomething) {
  if (height >= TEXT_ROWS) return 1;
  const int last =
      lowestRowShowingSomething == 0 ? cursorRow : std::min(cursorRow, lowestRowShowingSomething);
  // With height 16, cursor row 25 and lowest row 20, last is 20 and the window starts at row 5; a
  // last of 10 would give -5, hence the floor of 1.
  return std::max(1, last - height + 1);
}

std::vector<std::string> sizeNoticeLines(int rows, int columns) {
  const std::string text = "The terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
                           "; ORBITALIS needs at least " + std::to_string(TEXT_COLUMNS) + "x" +
                           std::to_string(MIN_SHOWN_ROWS) + ". Ctrl-C quits.";
  std::vector<std::string> lines;
  // At least 1, or a width of 0 would never move `at` forward and the loop would not end.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), at + width);
    if (end < text.size()) {
      // The search includes the character just past the width, so at width 12 "The terminal" fills
      // its line; a word longer than the width is cut.
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return lines;
}
