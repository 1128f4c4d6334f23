// The named keys' keystrokes, the extended-key table and the key texts built from keystrokes.
#include "console/keys.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace {

using Meaning = std::optional<Keystroke>;
constexpr Meaning C(std::uint8_t code) { return Keystroke::character(code); }
constexpr Meaning X(std::uint8_t scan) { return Keystroke::extended(scan); }
constexpr Meaning NONE = std::nullopt;

// Each named key as the PC keyboard queues it plain, with Shift, with Ctrl and with Alt.
struct PcKeyRow {
  PcKey key;
  std::string_view name;
  Meaning plain, shift, ctrl, alt;
};
// clang-format off
constexpr std::array<PcKeyRow, PC_KEY_COUNT> PC_KEYS = {{
    {PcKey::F1,  "F1",  X(59), X(84), X(94),  X(104)},
    {PcKey::F2,  "F2",  X(60), X(85), X(95),  X(105)},
    {PcKey::F3,  "F3",  X(61), X(86), X(96),  X(106)},
    {PcKey::F4,  "F4",  X(62), X(87), X(97),  X(107)},
    {PcKey::F5,  "F5",  X(63), X(88), X(98),  X(108)},
    {PcKey::F6,  "F6",  X(64), X(89), X(99),  X(109)},
    {PcKey::F7,  "F7",  X(65), X(90), X(100), X(110)},
    {PcKey::F8,  "F8",  X(66), X(91), X(101), X(111)},
    {PcKey::F9,  "F9",  X(67), X(92), X(102), X(112)},
    {PcKey::F10, "F10", X(68), X(93), X(103), X(113)},
    {PcKey::F11, "F11", X(Scan::F11), X(Scan::ShiftF11), X(Scan::CtrlF11), X(Scan::AltF11)},
    {PcKey::F12, "F12", X(Scan::F12), X(Scan::ShiftF12), X(Scan::CtrlF12), X(Scan::AltF12)},
    // the cursor block and the pad with Num Lock off: Shift leaves these keys as they are
    {PcKey::Home,   "Home",   X(Scan::Home),   X(Scan::Home),   X(Scan::CtrlHome),   X(Scan::AltHome)},
    {PcKey::Up,     "Up",     X(Scan::Up),     X(Scan::Up),     X(Scan::CtrlUp),     X(Scan::AltUp)},
    {PcKey::PgUp,   "PgUp",   X(Scan::PgUp),   X(Scan::PgUp),   X(Scan::CtrlPgUp),   X(Scan::AltPgUp)},
    {PcKey::Left,   "Left",   X(Scan::Left),   X(Scan::Left),   X(Scan::CtrlLeft),   X(Scan::AltLeft)},
    {PcKey::Centre, "Centre", X(Scan::Centre), X(Scan::Centre), X(Scan::CtrlCentre), NONE},  // Alt: a pad digit
    {PcKey::Right,  "Right",  X(Scan::Right),  X(Scan::Right),  X(Scan::CtrlRight),  X(Scan::AltRight)},
    {PcKey::End,    "End",    X(Scan::End),    X(Scan::End),    X(Scan::CtrlEnd),    X(Scan::AltEnd)},
    {PcKey::Down,   "Down",   X(Scan::Down),   X(Scan::Down),   X(Scan::CtrlDown),   X(Scan::AltDown)},
    {PcKey::PgDn,   "PgDn",   X(Scan::PgDn),   X(Scan::PgDn),   X(Scan::CtrlPgDn),   X(Scan::AltPgDn)},
    {PcKey::Ins,    "Ins",    X(Scan::Ins),    X(Scan::Ins),    X(Scan::CtrlIns),    X(Scan::AltIns)},
    {PcKey::Del,    "Del",    X(Scan::Del),    X(Scan::Del),    X(Scan::CtrlDel),    X(Scan::AltDel)},
    // the keys with a control code: Ctrl-Enter is Ctrl-J, Ctrl-Backspace the character 127
    {PcKey::Tab,       "Tab",       C(9),  X(Scan::ShiftTab), X(Scan::CtrlTab), X(Scan::AltTab)},
    {PcKey::Enter,     "Enter",     C(13), C(13),             C(10),             X(Scan::AltEnter)},
    {PcKey::Backspace, "Backspace", C(8),  C(8),              C(127),            X(Scan::AltBackspace)},
    {PcKey::Esc,       "Esc",       C(27), C(27),             C(27),             X(Scan::AltEsc)},
    {PcKey::Space,     "Space",     C(32), C(32),             C(32),             C(32)},
    // PrtSc prints the screen and Pause pauses: only their Ctrl forms reach the queue
    {PcKey::PrtSc, "PrtSc", NONE, NONE, X(Scan::CtrlPrtSc), NONE},
    {PcKey::Pause, "Pause", NONE, NONE, Keystroke::ctrlBreak(), NONE},
}};
// clang-format on

// clang-format off
constexpr TypewriterKey TYPEWRITER_KEYS[] = {
    {'1', '!', 2, 0},   {'2', '@', 3, 0},   {'3', '#', 4, 0},    {'4', '$', 5, 0},
    {'5', '%', 6, 0},   {'6', '^', 7, 30},  {'7', '&', 8, 0},    {'8', '*', 9, 0},
    {'9', '(', 10, 0},  {'0', ')', 11, 0},  {'-', '_', 12, 31},  {'=', '+', 13, 0},
    {'q', 'Q', 16, 17}, {'w', 'W', 17, 23}, {'e', 'E', 18, 5},   {'r', 'R', 19, 18},
    {'t', 'T', 20, 20}, {'y', 'Y', 21, 25}, {'u', 'U', 22, 21},  {'i', 'I', 23, 9},
    {'o', 'O', 24, 15}, {'p', 'P', 25, 16}, {'[', '{', 26, 27},  {']', '}', 27, 29},
    {'a', 'A', 30, 1},  {'s', 'S', 31, 19}, {'d', 'D', 32, 4},   {'f', 'F', 33, 6},
    {'g', 'G', 34, 7},  {'h', 'H', 35, 8},  {'j', 'J', 36, 10},  {'k', 'K', 37, 11},
    {'l', 'L', 38, 12}, {';', ':', 39, 0},  {'\'', '"', 40, 0},  {'`', '~', 41, 0},
    {'\\', '|', 43, 28},
    {'z', 'Z', 44, 26}, {'x', 'X', 45, 24}, {'c', 'C', 46, 3},   {'v', 'V', 47, 22},
    {'b', 'B', 48, 2},  {'n', 'N', 49, 14}, {'m', 'M', 50, 13},  {',', '<', 51, 0},
    {'.', '>', 52, 0},  {'/', '?', 53, 0},
};
// clang-format on

// Every row sits at its key's place, so a key added to the enum needs its row here.
constexpr bool rowsFollowTheEnum() {
  for (std::size_t i = 0; i < PC_KEYS.size(); ++i)
    if (static_cast<std::size_t>(PC_KEYS[i].key) != i) return false;
  return true;
}
static_assert(rowsFollowTheEnum(), "PC_KEYS must list every PcKey once, in the enum's order");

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

const TypewriterKey* typewriterKey(char c) {
  for (const auto& key : TYPEWRITER_KEYS)
    if (key.plain == c || key.shifted == c) return &key;
  return nullptr;
}

Keystroke altTypewriterKeystroke(const TypewriterKey& key) {
  return Keystroke::extended(altScanCode(key.plain).value_or(key.scan));
}

Keystroke ctrlTypewriterKeystroke(const TypewriterKey& key) {
  if (key.control != 0) return Keystroke::character(key.control);
  return Keystroke::extended(key.scan);
}

bool isDeliveredExtendedKey(std::uint8_t scan) {
  // 114..119 and 132 sit inside the last range, 120..131 are the Alt digits; all in the table.
  for (const auto& range : DELIVERED_EXTENDED)
    if (scan >= range.first && scan <= range.last) return true;
  return false;
}

std::optional<Keystroke> typedCharacter(char32_t c) {
  const auto code = cp437FromUnicode(c);
  if (!code || *code < 32) return std::nullopt;
  return Keystroke::character(*code);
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

std::optional<Keystroke> pcKeystroke(PcKey key, PcModifiers modifiers) {
  const PcKeyRow& row = PC_KEYS[static_cast<std::size_t>(key)];
  if (modifiers.has(PcModifier::Alt)) return row.alt;
  if (modifiers.has(PcModifier::Ctrl)) return row.ctrl;
  if (modifiers.has(PcModifier::Shift)) return row.shift;
  return row.plain;
}

std::string_view pcKeyName(PcKey key) { return PC_KEYS[static_cast<std::size_t>(key)].name; }

bool textEquals(std::string_view a, std::string_view b) { return a == b; }

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
