// The extended-key table and the key texts built from keystrokes.
#include "console/keys.h"

#include <array>

namespace {

// Every scan code that pollKey delivers as a two-byte key text, as ranges.
struct ScanRange {
  std::uint8_t first, last;
};
// clang-format off
constexpr std::array<ScanRange, 10> DELIVERED_EXTENDED = {{
    {3, 3},      // Ctrl-2
    {15, 25},    // Shift-Tab, Alt-Q to Alt-P
    {30, 38},    // Alt-A to Alt-L
    {44, 50},    // Alt-Z to Alt-M
    {59, 68},    // F1 to F10
    {71, 73},    // Home, Up, PgUp
    {75, 75},    // Left
    {77, 77},    // Right
    {79, 83},    // End, Down, PgDn, Ins, Del
    {84, 140},   // Shift/Ctrl/Alt-F1..F10, Ctrl-PrtSc..Ctrl-Home, Alt-1..Alt-=, Ctrl-PgUp, F11..Alt-F12
}};
// clang-format on

// The letters in the order of the keyboard rows that their Alt scan codes follow.
constexpr std::string_view ALT_LETTER_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t ALT_LETTER_ROW_START[] = {Scan::AltQ, Scan::AltA, Scan::AltZ};
constexpr std::string_view ALT_DIGIT_ROW = "1234567890-=";

}  // namespace

std::optional<std::uint8_t> altScanCode(char c) {
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (std::size_t row = 0; row < 3; ++row) {
    if (auto at = ALT_LETTER_ROWS[row].find(lower); at != std::string_view::npos)
      return static_cast<std::uint8_t>(ALT_LETTER_ROW_START[row] + at);
  }
  if (auto at = ALT_DIGIT_ROW.find(c); at != std::string_view::npos)
    return static_cast<std::uint8_t>(Scan::Alt1 + at);
  return std::nullopt;
}

bool isDeliveredExtendedKey(std::uint8_t scan) {
  // 114..119 and 132 sit inside the last range, 120..131 are the Alt digits; all in the table.
  for (const auto& range : DELIVERED_EXTENDED)
    if (scan >= range.first && scan <= range.last) return true;
  return false;
}

std::string keyText(const Keystroke& key) {
  switch (key.kind) {
    case Keystroke::Kind::Character:
      return std::string(1, static_cast<char>(key.code));
    case Keystroke::Kind::Extended:
      if (isDeliveredExtendedKey(key.code)) return std::string{'\0', static_cast<char>(key.code)};
      return {};
    case Keystroke::Kind::CtrlBreak:
      return {};
  }
  return {};
}

bool textEquals(std::string_view a, std::string_view b) { return a == b; }
