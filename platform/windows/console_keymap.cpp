// The Windows console's key table: virtual keys onto the PC's named keys, the typewriter
// keys with Ctrl and Alt by their scan codes, and typed characters.
#include "platform/windows/console_keymap.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The keys named on their caps, by virtual-key code (the pad's keys with Num Lock off send
// the same codes as the cursor block). Ctrl-Break arrives as the cancel key.
struct NamedKey {
  std::uint16_t virtualKey;
  PcKey pcKey;
};
// clang-format off
constexpr std::array<NamedKey, 31> NAMED_KEYS = {{
    {0x70, PcKey::F1}, {0x71, PcKey::F2}, {0x72, PcKey::F3},   {0x73, PcKey::F4},
    {0x74, PcKey::F5}, {0x75, PcKey::F6}, {0x76, PcKey::F7},   {0x77, PcKey::F8},
    {0x78, PcKey::F9}, {0x79, PcKey::F10}, {0x7A, PcKey::F11}, {0x7B, PcKey::F12},
    {0x24, PcKey::Home}, {0x26, PcKey::Up},    {0x21, PcKey::PgUp},
    {0x25, PcKey::Left}, {0x0C, PcKey::Centre}, {0x27, PcKey::Right},
    {0x23, PcKey::End},  {0x28, PcKey::Down},  {0x22, PcKey::PgDn},
    {0x2D, PcKey::Ins},  {0x2E, PcKey::Del},
    {0x09, PcKey::Tab}, {0x0D, PcKey::Enter}, {0x08, PcKey::Backspace}, {0x1B, PcKey::Esc},
    {0x20, PcKey::Space}, {0x2C, PcKey::PrtSc}, {0x13, PcKey::Pause}, {ConsoleKey::Cancel, PcKey::Pause},
}};
// clang-format on

const NamedKey* namedKey(std::uint16_t virtualKey) {
  for (const NamedKey& named : NAMED_KEYS)
    if (named.virtualKey == virtualKey) return &named;
  return nullptr;
}

// The typewriter key pressed with Ctrl or Alt, as the layout names it: letters and digits
// by their virtual keys (which follow the layout, so Ctrl-Z is Ctrl-Z on a German keyboard
// too), other keys by the character they type, and else by their place on the PC keyboard.
const TypewriterKey* typewriterKeyOf(const ConsoleKeyEvent& event) {
  const std::uint16_t vk = event.virtualKey;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
    return typewriterKey(static_cast<char>(vk >= 'A' ? vk - 'A' + 'a' : vk));
  if (event.character > ' ' && event.character < 0x7F)
    if (const TypewriterKey* key = typewriterKey(static_cast<char>(event.character))) return key;
  for (char c = ' '; c < '~'; ++c)
    if (const TypewriterKey* key = typewriterKey(c); key != nullptr && key->scan == event.scanCode)
      return key;
  return nullptr;
}

PcModifiers modifiersOf(std::uint32_t state) {
  PcModifiers held;
  if ((state & ConsoleKey::Shift) != 0) held |= PcModifier::Shift;
  if ((state & (ConsoleKey::LeftCtrl | ConsoleKey::RightCtrl)) != 0) held |= PcModifier::Ctrl;
  if ((state & ConsoleKey::LeftAlt) != 0) held |= PcModifier::Alt;
  return held;
}

// A UTF-16 unit as a typed character; half of a surrogate pair is nothing code page 437 has.
std::optional<Keystroke> typedUnit(char16_t unit) {
  if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return std::nullopt;
  return typedCharacter(unit);
}

// A key of the numeric pad that enters a digit of an Alt code: Num Lock on or off, never
// the grey block beside it.
bool isPadDigit(const ConsoleKeyEvent& event) {
  constexpr std::uint16_t PAD_DIGIT_SCANS[] = {71, 72, 73, 75, 76, 77, 79, 80, 81, 82};
  if ((event.controlState & ConsoleKey::Enhanced) != 0) return false;
  return std::find(std::begin(PAD_DIGIT_SCANS), std::end(PAD_DIGIT_SCANS), event.scanCode) !=
         std::end(PAD_DIGIT_SCANS);
}

}  // namespace

std::optional<Keystroke> ConsoleKeyReader::read(const ConsoleKeyEvent& event) {
  if (event.virtualKey == ConsoleKey::Menu) {
    if (event.down) padDigitsTyped_ = false;
    if (!event.down && !padDigitsTyped_) return std::nullopt;
  } else if (event.down) {
    padDigitsTyped_ = (event.controlState & ConsoleKey::LeftAlt) != 0 && isPadDigit(event);
  }
  return consoleKeystroke(event);
}

// AltGr (right Alt, with the left Ctrl the console adds to it) types its character as
// text; the space alone types its character too, as any typed key does.
std::optional<Keystroke> consoleKeystroke(const ConsoleKeyEvent& event) {
  if (!event.down) {
    if (event.virtualKey == ConsoleKey::Menu) return typedUnit(event.character);
    return std::nullopt;
  }
  const bool altGr = (event.controlState & ConsoleKey::RightAlt) != 0 && event.character >= 32;
  if (altGr) return typedUnit(event.character);
  const PcModifiers held = modifiersOf(event.controlState);
  // With Alt the pad's keys are the digits of a character code, as on the PC.
  if (held.has(PcModifier::Alt) && isPadDigit(event)) return std::nullopt;
  if (const NamedKey* named = namedKey(event.virtualKey)) {
    if (event.virtualKey == ConsoleKey::Cancel) return Keystroke::ctrlBreak();
    return pcKeystroke(named->pcKey, held);
  }
  if (held.has(PcModifier::Alt) || held.has(PcModifier::Ctrl)) {
    const TypewriterKey* key = typewriterKeyOf(event);
    if (key == nullptr) return std::nullopt;
    return held.has(PcModifier::Alt) ? altTypewriterKeystroke(*key) : ctrlTypewriterKeystroke(*key);
  }
  return typedUnit(event.character);
}
