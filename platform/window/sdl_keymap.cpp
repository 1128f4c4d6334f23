// The window's key tables: the PC key of each SDL key, and the typewriter keys with Ctrl and Alt.
#include "platform/window/sdl_keymap.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp437.h"

namespace {

using Meaning = std::optional<Keystroke>;

constexpr Meaning NOTHING = std::nullopt;

// The keys named on their caps, found by SDL's key code (their meaning does not depend on
// the layout), and the PC key each is. Shift and the space alone type their character
// by the text event, which AltGr may change; the key-down only counts with Ctrl or Alt.
struct NamedKey {
  SDL_Keycode key;
  PcKey pcKey;
  bool typedAsText = false;
};

// clang-format off
constexpr std::array<NamedKey, 31> NAMED_KEYS = {{
    {SDLK_F1, PcKey::F1},   {SDLK_F2, PcKey::F2},   {SDLK_F3, PcKey::F3},   {SDLK_F4, PcKey::F4},
    {SDLK_F5, PcKey::F5},   {SDLK_F6, PcKey::F6},   {SDLK_F7, PcKey::F7},   {SDLK_F8, PcKey::F8},
    {SDLK_F9, PcKey::F9},   {SDLK_F10, PcKey::F10}, {SDLK_F11, PcKey::F11}, {SDLK_F12, PcKey::F12},
    {SDLK_HOME, PcKey::Home}, {SDLK_UP, PcKey::Up},       {SDLK_PAGEUP, PcKey::PgUp},
    {SDLK_LEFT, PcKey::Left}, {SDLK_RIGHT, PcKey::Right},
    {SDLK_END, PcKey::End},   {SDLK_DOWN, PcKey::Down},   {SDLK_PAGEDOWN, PcKey::PgDn},
    {SDLK_INSERT, PcKey::Ins}, {SDLK_DELETE, PcKey::Del},
    {SDLK_TAB, PcKey::Tab}, {SDLK_RETURN, PcKey::Enter}, {SDLK_KP_ENTER, PcKey::Enter},
    {SDLK_BACKSPACE, PcKey::Backspace}, {SDLK_ESCAPE, PcKey::Esc},
    {SDLK_SPACE, PcKey::Space, true}, {SDLK_KP_SPACE, PcKey::Space, true},
    {SDLK_PRINTSCREEN, PcKey::PrtSc}, {SDLK_PAUSE, PcKey::Pause},
}};
// clang-format on

// The numeric pad: with Num Lock off (or on with Shift, or with Ctrl) its keys are the
// cursor keys; with left Alt its digits enter a character code.
struct KeypadKey {
  SDL_Scancode scancode;
  int digit;        // -1 for the point
  PcKey cursorKey;  // with Num Lock off; the pad's 5 is the centre key
};

constexpr std::array<KeypadKey, 11> KEYPAD_KEYS = {{
    {SDL_SCANCODE_KP_7, 7, PcKey::Home},
    {SDL_SCANCODE_KP_8, 8, PcKey::Up},
    {SDL_SCANCODE_KP_9, 9, PcKey::PgUp},
    {SDL_SCANCODE_KP_4, 4, PcKey::Left},
    {SDL_SCANCODE_KP_5, 5, PcKey::Centre},
    {SDL_SCANCODE_KP_6, 6, PcKey::Right},
    {SDL_SCANCODE_KP_1, 1, PcKey::End},
    {SDL_SCANCODE_KP_2, 2, PcKey::Down},
    {SDL_SCANCODE_KP_3, 3, PcKey::PgDn},
    {SDL_SCANCODE_KP_0, 0, PcKey::Ins},
    {SDL_SCANCODE_KP_PERIOD, -1, PcKey::Del},
}};

// The keys of the typewriter block by the character of the US layout and by position;
// what they give with Ctrl and Alt is the PC keyboard's (console/keys).
struct TypewriterPlace {
  char character;
  SDL_Scancode scancode;
};

// clang-format off
constexpr std::array<TypewriterPlace, 47> TYPEWRITER_PLACES = {{
    {'1', SDL_SCANCODE_1},             {'2', SDL_SCANCODE_2},             {'3', SDL_SCANCODE_3},
    {'4', SDL_SCANCODE_4},             {'5', SDL_SCANCODE_5},             {'6', SDL_SCANCODE_6},
    {'7', SDL_SCANCODE_7},             {'8', SDL_SCANCODE_8},             {'9', SDL_SCANCODE_9},
    {'0', SDL_SCANCODE_0},             {'-', SDL_SCANCODE_MINUS},         {'=', SDL_SCANCODE_EQUALS},
    {'q', SDL_SCANCODE_Q},             {'w', SDL_SCANCODE_W},             {'e', SDL_SCANCODE_E},
    {'r', SDL_SCANCODE_R},             {'t', SDL_SCANCODE_T},             {'y', SDL_SCANCODE_Y},
    {'u', SDL_SCANCODE_U},             {'i', SDL_SCANCODE_I},             {'o', SDL_SCANCODE_O},
    {'p', SDL_SCANCODE_P},             {'[', SDL_SCANCODE_LEFTBRACKET},   {']', SDL_SCANCODE_RIGHTBRACKET},
    {'a', SDL_SCANCODE_A},             {'s', SDL_SCANCODE_S},             {'d', SDL_SCANCODE_D},
    {'f', SDL_SCANCODE_F},             {'g', SDL_SCANCODE_G},             {'h', SDL_SCANCODE_H},
    {'j', SDL_SCANCODE_J},             {'k', SDL_SCANCODE_K},             {'l', SDL_SCANCODE_L},
    {';', SDL_SCANCODE_SEMICOLON},     {'\'', SDL_SCANCODE_APOSTROPHE},   {'`', SDL_SCANCODE_GRAVE},
    {'\\', SDL_SCANCODE_BACKSLASH},    {'z', SDL_SCANCODE_Z},             {'x', SDL_SCANCODE_X},
    {'c', SDL_SCANCODE_C},             {'v', SDL_SCANCODE_V},             {'b', SDL_SCANCODE_B},
    {'n', SDL_SCANCODE_N},             {'m', SDL_SCANCODE_M},             {',', SDL_SCANCODE_COMMA},
    {'.', SDL_SCANCODE_PERIOD},        {'/', SDL_SCANCODE_SLASH},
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

// SDL's modifier state as the PC keyboard's modifiers, with right Alt left out.
PcModifiers pcModifiers(Uint16 mods) {
  PcModifiers modifiers;
  if (shiftHeld(mods)) modifiers |= PcModifier::Shift;
  if (ctrlHeld(mods)) modifiers |= PcModifier::Ctrl;
  if (altHeld(mods)) modifiers |= PcModifier::Alt;
  return modifiers;
}

// A named key's keystroke under these modifiers, or none where its text event types it.
Meaning meaningFor(const NamedKey& key, Uint16 mods) {
  if (key.typedAsText && !ctrlHeld(mods) && !altHeld(mods)) return NOTHING;
  return pcKeystroke(key.pcKey, pcModifiers(mods));
}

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
  for (const auto& place : TYPEWRITER_PLACES)
    if (place.character == key.sym) return typewriterKey(place.character);
  for (const auto& place : TYPEWRITER_PLACES)
    if (place.scancode == key.scancode) return typewriterKey(place.character);
  return nullptr;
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
    return pcKeystroke(pad->cursorKey, pcModifiers(mods));
  }
  if (const NamedKey* named = findNamedKey(key.sym)) return meaningFor(*named, mods);
  if (!ctrlHeld(mods) && !altHeld(mods)) return std::nullopt;
  if (const TypewriterKey* typewriter = findTypewriterKey(key))
    return altHeld(mods) ? altTypewriterKeystroke(*typewriter) : ctrlTypewriterKeystroke(*typewriter);
  return std::nullopt;
}

// A text event stands for the key-down before it, so that key's handling and modifiers
// decide whether it counts; control pictures (codes below 32) are never typed as text.
void SdlKeyMapper::textInput(const char* utf8, std::deque<Keystroke>& typed) {
  const bool dropped = keyHandled_ || ctrlHeld(modifiers_) || altHeld(modifiers_);
  keyHandled_ = false;
  if (dropped) return;
  for (std::string_view text(utf8); !text.empty();) {
    if (const auto key = typedCharacter(takeCodePoint(text))) typed.push_back(*key);
  }
}
