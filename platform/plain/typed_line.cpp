// Typed lines to keystrokes: text kept, the terminal's key sequences dropped.
#include "platform/plain/typed_line.h"

#include "console/cp437.h"

namespace {

constexpr char ESC = '\x1b', TAB = '\t';

// The length of the escape sequence at the front of `text` (which starts with ESC): CSI
// (ESC [, parameters, a final byte from @ to ~), SS3 (ESC O and one byte) or ESC and one
// character; as far as the text goes when it is cut short.
std::size_t escapeLength(std::string_view text) {
  if (text.size() < 2) return text.size();
  if (text[1] == 'O') return std::min<std::size_t>(3, text.size());
  if (text[1] != '[') return 2;
  std::size_t end = 2;
  while (end < text.size() && !(text[end] >= '@' && text[end] <= '~')) ++end;
  return std::min(end + 1, text.size());
}

}  // namespace

std::vector<Keystroke> typedLineKeys(std::string_view line) {
  std::vector<Keystroke> keys;
  while (!line.empty()) {
    const char first = line.front();
    if (first == ESC) {
      line.remove_prefix(escapeLength(line));
    } else if (first == TAB) {
      keys.push_back(Keystroke::character(static_cast<std::uint8_t>(TAB)));
      line.remove_prefix(1);
    } else if (const auto key = typedCharacter(takeCodePoint(line))) {
      keys.push_back(*key);
    }
  }
  return keys;
}
