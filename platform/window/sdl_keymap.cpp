// The window's key table: which PC keystroke each SDL key gives with Shift, Ctrl and Alt.
#include "platform/window/sdl_keymap.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp437.h"

namespace {

using Meaning = std::optional<Keystroke>;

constexpr Meaning ch(std::uint8_t code) { return Keystroke::character(code); }
constexpr Meaning ext(std::uint8_t scan) { return Keystroke::extended(scan); }
constexpr Meaning NOTHING = std::nullopt;

// PC scan codes of the enhanced keyboard that carry no character and lie outside the
// delivered table: the console consumes them without a result.
constexpr std::uint8_t ALT_ESC = 1, CTRL_CENTRE = 143, CTRL_INS = 146, CTRL_DEL = 147, ALT_HOME = 151,
                       ALT_UP = 152, ALT_PGUP = 153, ALT_LEFT = 155, ALT_RIGHT = 157, ALT_END = 159,
                       ALT_DOWN = 160, ALT_PGDN = 161, ALT_INS = 162, ALT_DEL = 163, ALT_TAB = 165;

// What a key gives alone, with Shift, with Ctrl and with left Alt. Like the PC keyboard,
// Alt is looked at first, then Ctrl, then Shift.
struct NamedKey {
  SDL_Keycode key;
  Meaning plain, shift, ctrl, alt;
};

constexpr std::array<NamedKey, 32> NAMED_KEYS = {{
    {SDLK_RETURN, ch(13), ch(13), ch(10), ext(Scan::AltEnter)},
    {SDLK_KP_ENTER, ch(13), ch(13), ch(10), ext(Scan::AltEnter)},
    {SDLK_BACKSPACE, ch(8), ch(8), ch(127), ext(Scan::AltBackspace)},
    {SDLK_TAB, ch(9), ext(Scan::ShiftTab), ext(Scan::CtrlTab), ext(ALT_TAB)},
    {SDLK_ESCAPE, ch(27), ch(27), ch(27), ext(ALT_ESC)},
    {SDLK_F1, ext(59), ext(84), ext(94), ext(104)},
    {SDLK_F2, ext(60), ext(85), ext(95), ext(105)},
    {SDLK_F3, ext(61), ext(86), ext(96), ext(106)},
    {SDLK_F4, ext(62), ext(87), ext(97), ext(107)},
    {SDLK_F5, ext(63), ext(88), ext(98), ext(108)},
    {SDLK_F6, ext(64), ext(89), ext(99), ext(109)},
    {SDLK_F7, ext(65), ext(90), ext(100), ext(110)},
    {SDLK_F8, ext(66), ext(91), ext(101), ext(111)},
    {SDLK_F9, ext(67), ext(92), ext(102), ext(112)},
    {SDLK_F10, ext(68), ext(93), ext(103), ext(113)},
    {SDLK_F11, ext(Scan::F11), ext(Scan::ShiftF11), ext(Scan::CtrlF11), ext(Scan::AltF11)},
    {SDLK_F12, ext(Scan::F12), ext(Scan::ShiftF12), ext(Scan::CtrlF12), ext(Scan::AltF12)},
    {SDLK_HOME, ext(Scan::Home), ext(Scan::Home), ext(Scan::CtrlHome), ext(ALT_HOME)},
    {SDLK_UP, ext(Scan::Up), ext(Scan::Up), ext(Scan::CtrlUp), ext(ALT_UP)},
    {SDLK_PAGEUP, ext(Scan::PgUp), ext(Scan::PgUp), ext(Scan::CtrlPgUp), ext(ALT_PGUP)},
    {SDLK_LEFT, ext(Scan::Left), ext(Scan::Left), ext(Scan::CtrlLeft), ext(ALT_LEFT)},
    {SDLK_RIGHT, ext(Scan::Right), ext(Scan::Right), ext(Scan::CtrlRight), ext(ALT_RIGHT)},
    {SDLK_END, ext(Scan::End), ext(Scan::End), ext(Scan::CtrlEnd), ext(ALT_END)},
    {SDLK_DOWN, ext(Scan::Down), ext(Scan::Down), ext(Scan::CtrlDown), ext(ALT_DOWN)},
    {SDLK_PAGEDOWN, ext(Scan::PgDn), ext(Scan::PgDn), ext(Scan::CtrlPgDn), ext(ALT_PGDN)},
    {SDLK_INSERT, ext(Scan::Ins), ext(Scan::Ins), ext(CTRL_INS), ext(ALT_INS)},
    {SDLK_DELETE, ext(Scan::Del), ext(Scan::Del), ext(CTRL_DEL), ext(ALT_DEL)},
    // The centre key of the numeric pad, with Num Lock off.
    {SDLK_KP_5, ext(Scan::Centre), ext(Scan::Centre), ext(CTRL_CENTRE), NOTHING},
    {SDLK_PRINTSCREEN, NOTHING, NOTHING, ext(Scan::CtrlPrtSc), NOTHING},
    {SDLK_PAUSE, NOTHING, NOTHING, Keystroke::ctrlBreak(), NOTHING},
    // Shift, Ctrl and Alt change nothing here: the space is always the space.
    {SDLK_SPACE, NOTHING, NOTHING, ch(32), ch(32)},
    {SDLK_KP_SPACE, NOTHING, NOTHING, ch(32), ch(32)},
}};

// The numeric pad: with Num Lock off (or on with Shift, or with Ctrl) its keys are the
// cursor keys; with left Alt its digits enter a character code.
struct KeypadKey {
  SDL_Scancode scancode;
  int digit;  // -1 for the point
  SDL_Keycode cursorKey;
};

constexpr std::array<KeypadKey, 11> KEYPAD_KEYS = {{
    {SDL_SCANCODE_KP_7, 7, SDLK_HOME},
    {SDL_SCANCODE_KP_8, 8, SDLK_UP},
    {SDL_SCANCODE_KP_9, 9, SDLK_PAGEUP},
    {SDL_SCANCODE_KP_4, 4, SDLK_LEFT},
    {SDL_SCANCODE_KP_5, 5, SDLK_KP_5},
    {SDL_SCANCODE_KP_6, 6, SDLK_RIGHT},
    {SDL_SCANCODE_KP_1, 1, SDLK_END},
    {SDL_SCANCODE_KP_2, 2, SDLK_DOWN},
    {SDL_SCANCODE_KP_3, 3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, 0, SDLK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, -1, SDLK_DELETE},
}};

// The keys of the typewriter block, by the character of the US layout and by position:
// the PC scan code, and the control code that Ctrl with it types where there is one.
// Ctrl with any other of them, and Alt with one that has no Alt code of its own, give
// the key's scan code, which carries no character (Ctrl-2 so gives the table's 3).
struct TypewriterKey {
  char character;
  SDL_Scancode scancode;
  std::uint8_t pcScan;
  std::uint8_t control;  // 0: none
};

// clang-format off
constexpr std::array<TypewriterKey, 47> TYPEWRITER_KEYS = {{
    {'1', SDL_SCANCODE_1, 2, 0},          {'2', SDL_SCANCODE_2, 3, 0},
    {'3', SDL_SCANCODE_3, 4, 0},          {'4', SDL_SCANCODE_4, 5, 0},
    {'5', SDL_SCANCODE_5, 6, 0},          {'6', SDL_SCANCODE_6, 7, 30},
    {'7', SDL_SCANCODE_7, 8, 0},          {'8', SDL_SCANCODE_8, 9, 0},
    {'9', SDL_SCANCODE_9, 10, 0},         {'0', SDL_SCANCODE_0, 11, 0},
    {'-', SDL_SCANCODE_MINUS, 12, 31},    {'=', SDL_SCANCODE_EQUALS, 13, 0},
    {'q', SDL_SCANCODE_Q, 16, 17},        {'w', SDL_SCANCODE_W, 17, 23},
    {'e', SDL_SCANCODE_E, 18, 5},         {'r', SDL_SCANCODE_R, 19, 18},
    {'t', SDL_SCANCODE_T, 20, 20},        {'y', SDL_SCANCODE_Y, 21, 25},
    {'u', SDL_SCANCODE_U, 22, 21},        {'i', SDL_SCANCODE_I, 23, 9},
    {'o', SDL_SCANCODE_O, 24, 15},        {'p', SDL_SCANCODE_P, 25, 16},
    {'[', SDL_SCANCODE_LEFTBRACKET, 26, 27},
    {']', SDL_SCANCODE_RIGHTBRACKET, 27, 29},
    {'a', SDL_SCANCODE_A, 30, 1},         {'s', SDL_SCANCODE_S, 31, 19},
    {'d', SDL_SCANCODE_D, 32, 4},         {'f', SDL_SCANCODE_F, 33, 6},
    {'g', SDL_SCANCODE_G, 34, 7},         {'h', SDL_SCANCODE_H, 35, 8},
    {'j', SDL_SCANCODE_J, 36, 10},        {'k', SDL_SCANCODE_K, 37, 11},
    {'l', SDL_SCANCODE_L, 38, 12},        {';', SDL_SCANCODE_SEMICOLON, 39, 0},
    {'\'', SDL_SCANCODE_APOSTROPHE, 40, 0},
    {'`', SDL_SCANCODE_GRAVE, 41, 0},     {'\\', SDL_SCANCODE_BACKSLASH, 43, 28},
    {'z', SDL_SCANCODE_Z, 44, 26},        {'x', SDL_SCANCODE_X, 45, 24},
    {'c', SDL_SCANCODE_C, 46, 3},         {'v', SDL_SCANCODE_V, 47, 22},
    {'b', SDL_SCANCODE_B, 48, 2},         {'n', SDL_SCANCODE_N, 49, 14},
    {'m', SDL_SCANCODE_M, 50, 13},        {',', SDL_SCANCODE_COMMA, 51, 0},
    {'.', SDL_SCANCODE_PERIOD, 52, 0},    {'/', SDL_SCANCODE_SLASH, 53, 0},
}};
// clang-format on

// Keys that only change the others, or the lock states; alone they type nothing.
constexpr std::array<SDL_Keycode, 12> MODIFIER_KEYS = {
    SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,    SDLK_LALT,         SDLK_RALT,
    SDLK_LGUI,   SDLK_RGUI,   SDLK_MODE,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK,
};

// Shift, Ctrl, Alt and the lock keys pressed alone put nothing into the queue.
bool isModifierKey(SDL_Keycode key) {
  for (SDL_Keycode m : MODIFIER_KEYS)
    if (m == key) return true;
  return false;
}

bool ctrlHeld(Uint16 mods) { return (mods & KMOD_CTRL) != 0; }
// Right Alt is AltGr: it selects characters and is no Alt key.
bool altHeld(Uint16 mods) { return (mods & KMOD_LALT) != 0; }
bool shiftHeld(Uint16 mods) { return (mods & KMOD_SHIFT) != 0; }

// The meaning for these modifiers, Alt first, then Ctrl, then Shift.
Meaning meaningFor(const NamedKey& key, Uint16 mods) {
  if (altHeld(mods)) return key.alt;
  if (ctrlHeld(mods)) return key.ctrl;
  if (shiftHeld(mods)) return key.shift;
  return key.plain;
}

// Named keys are found by SDL's key code: their meaning does not depend on the layout.
const NamedKey* findNamedKey(SDL_Keycode key) {
  for (const auto& row : NAMED_KEYS)
    if (row.key == key) return &row;
  return nullptr;
}

// The pad is found by position: its key codes change with Num Lock on some systems.
const KeypadKey* findKeypadKey(SDL_Scancode scancode) {
  for (const auto& row : KEYPAD_KEYS)
    if (row.scancode == scancode) return &row;
  return nullptr;
}

// By the character the layout puts on the key; a key whose character is outside ASCII
// (another layout's letters) is taken by its position on the US layout.
const TypewriterKey* findTypewriterKey(const SDL_Keysym& key) {
  for (const auto& row : TYPEWRITER_KEYS)
    if (row.character == key.sym) return &row;
  for (const auto& row : TYPEWRITER_KEYS)
    if (row.scancode == key.scancode) return &row;
  return nullptr;
}

// Alt with a typewriter key gives its Alt code, or its scan code; Ctrl gives its control
// code, or its scan code.
Meaning typewriterMeaning(const TypewriterKey& key, Uint16 mods) {
  if (altHeld(mods)) {
    if (auto scan = altScanCode(key.character)) return ext(*scan);
    return ext(key.pcScan);
  }
  if (key.control != 0) return ch(key.control);
  return ext(key.pcScan);
}

// The next code point of UTF-8 text, or U+FFFD for a malformed sequence (which matches
// no code-page-437 glyph and is dropped).
char32_t nextCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  const int length = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (length < 0) return U'\uFFFD';
  char32_t c = length == 0 ? lead : lead & (0x3F >> length);
  for (int i = 0; i < length; ++i) {
    if (text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (static_cast<unsigned char>(text.front()) & 0x3F);
    text.remove_prefix(1);
  }
  return c;
}

}  // namespace

// Only key and text events type anything; the rest are for the window host.
void SdlKeyMapper::feed(const SDL_Event& event, std::deque<Keystroke>& typed) {
  switch (event.type) {
    case SDL_KEYDOWN:
      keyDown(event.key, typed);
      break;
    case SDL_KEYUP:
      keyUp(event.key.keysym, typed);
      break;
    case SDL_TEXTINPUT:
      textInput(event.text.text, typed);
      break;
    default:
      break;
  }
}

// Nothing half typed survives a discard of the type-ahead.
void SdlKeyMapper::forget() {
  keyHandled_ = false;
  altCode_.reset();
}

// Every key-down decides at once whether the text event that may follow it counts.
void SdlKeyMapper::keyDown(const SDL_KeyboardEvent& event, std::deque<Keystroke>& typed) {
  const SDL_Keysym& key = event.keysym;
  modifiers_ = key.mod;
  keyHandled_ = false;
  if (isModifierKey(key.sym)) {
    if (key.sym == SDLK_LALT && event.repeat == 0) altCode_.reset();  // a fresh Alt code
    return;
  }
  const KeypadKey* pad = findKeypadKey(key.scancode);
  if (altHeld(modifiers_) && pad != nullptr && pad->digit >= 0) {
    altCode_ = (altCode_.value_or(0) * 10 + pad->digit) % 256;
    keyHandled_ = true;
    return;
  }
  altCode_.reset();
  const auto keystroke = keystrokeOf(key);
  if (keystroke) typed.push_back(*keystroke);
  keyHandled_ = keystroke.has_value() || ctrlHeld(modifiers_) || altHeld(modifiers_);
}

// Releasing left Alt ends a code typed on the numeric pad; code 0 types nothing.
void SdlKeyMapper::keyUp(const SDL_Keysym& key, std::deque<Keystroke>& typed) {
  modifiers_ = key.mod;
  if (key.sym != SDLK_LALT) return;
  if (altCode_ && *altCode_ != 0) typed.push_back(Keystroke::character(static_cast<std::uint8_t>(*altCode_)));
  altCode_.reset();
}

std::optional<Keystroke> SdlKeyMapper::keystrokeOf(const SDL_Keysym& key) const {
  Uint16 mods = modifiers_;
  if (const KeypadKey* pad = findKeypadKey(key.scancode)) {
    const bool numLock = (mods & KMOD_NUM) != 0;
    const bool cursorKeys = ctrlHeld(mods) || altHeld(mods) || numLock == shiftHeld(mods);
    if (!cursorKeys) return std::nullopt;                   // a digit or the point, typed by text input
    if (numLock) mods &= static_cast<Uint16>(~KMOD_SHIFT);  // Shift only undid Num Lock
    return meaningFor(*findNamedKey(pad->cursorKey), mods);
  }
  if (const NamedKey* named = findNamedKey(key.sym)) return meaningFor(*named, mods);
  if (!ctrlHeld(mods) && !altHeld(mods)) return std::nullopt;
  if (const TypewriterKey* typewriter = findTypewriterKey(key)) return typewriterMeaning(*typewriter, mods);
  return std::nullopt;
}

// A text event stands for the key-down before it, so that key's handling and modifiers
// decide whether it counts; control pictures (codes below 32) are never typed as text.
void SdlKeyMapper::textInput(const char* utf8, std::deque<Keystroke>& typed) {
  const bool dropped = keyHandled_ || ctrlHeld(modifiers_) || altHeld(modifiers_);
  keyHandled_ = false;
  if (dropped) return;
  for (std::string_view text(utf8); !text.empty();) {
    const auto code = cp437FromUnicode(nextCodePoint(text));
    if (code && *code >= 32) typed.push_back(Keystroke::character(*code));
  }
}
