// Key scripts for the tests of the typed line: keystrokes built from text, scan codes and
// Ctrl letters, joined with +.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/keys.h"

using Keys = std::vector<Keystroke>;

inline Keys typed(std::string_view text) {
  Keys keys;
  for (char c : text) keys.push_back(Keystroke::character(static_cast<std::uint8_t>(c)));
  return keys;
}
inline Keys key(std::uint8_t scan) { return {Keystroke::extended(scan)}; }
inline Keys ctrl(char letter) { return {Keystroke::character(static_cast<std::uint8_t>(letter & 0x1f))}; }
inline Keys code(std::uint8_t c) { return {Keystroke::character(c)}; }
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline const Keys INS = key(Scan::Ins);
inline const Keys HOME = key(Scan::Home);
inline const Keys END = key(Scan::End);
inline const Keys LEFT = key(Scan::Left);
inline const Keys RIGHT = key(Scan::Right);
inline const Keys BACKSPACE = code(8);
inline const Keys TAB = code(9);
inline const Keys ENTER = code(13);
inline const Keys ESC = code(27);
