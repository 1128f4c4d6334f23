// The browser's key tables: the PC key of each named key, and the typewriter keys by place.
#include "platform/web/web_keymap.h"

#include <array>

#include "console/cp437.h"

namespace {

// The keys the browser names in `key` (their meaning does not depend on the layout) and
// the PC key each is. "Clear" is the numeric pad's 5 with Num Lock off; "Cancel" is what
// browsers call Pause pressed with Ctrl.
struct NamedKey {
  std::string_view name;
  PcKey pcKey;
};

// clang-format off
constexpr std::array<NamedKey, 31> NAMED_KEYS = {{
    {"F1", PcKey::F1},   {"F2", PcKey::F2},   {"F3", PcKey::F3},   {"F4", PcKey::F4},
    {"F5", PcKey::F5},   {"F6", PcKey::F6},   {"F7", PcKey::F7},   {"F8", PcKey::F8},
    {"F9", PcKey::F9},   {"F10", PcKey::F10}, {"F11", PcKey::F11}, {"F12", PcKey::F12},
    {"Home", PcKey::Home}, {"ArrowUp", PcKey::Up},     {"PageUp", PcKey::PgUp},
    {"ArrowLeft", PcKey::Left}, {"Clear", PcKey::Centre}, {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},   {"ArrowDown", PcKey::Down}, {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins}, {"Delete", PcKey::Del},
    {"Tab", PcKey::Tab}, {"Enter", PcKey::Enter}, {"Backspace", PcKey::Backspace},
    {"Escape", PcKey::Esc}, {" ", PcKey::Space},
    {"PrintScreen", PcKey::PrtSc}, {"Pause", PcKey::Pause}, {"Cancel", PcKey::Pause},
}};

// The numeric pad by place: with Ctrl or Alt its keys are the cursor keys, whatever Num
// Lock says (the browser then names the digit in `key`).
struct PadKey {
  std::string_view code;
  PcKey cursorKey;
};

constexpr std::array<PadKey, 11> PAD_KEYS = {{
    {"Numpad7", PcKey::Home}, {"Numpad8", PcKey::Up},     {"Numpad9", PcKey::PgUp},
    {"Numpad4", PcKey::Left}, {"Numpad5", PcKey::Centre}, {"Numpad6", PcKey::Right},
    {"Numpad1", PcKey::End},  {"Numpad2", PcKey::Down},   {"Numpad3", PcKey::PgDn},
    {"Numpad0", PcKey::Ins},  {"NumpadDecimal", PcKey::Del},
}};

// The typewriter keys other than letters and digits, by place, and the character the US
// layout puts there, which finds the key in the console's typewriter block.
struct PunctuationKey {
  std::string_view code;
  char character;
};

constexpr std::array<PunctuationKey, 11> PUNCTUATION_KEYS = {{
    {"Minus", '-'},     {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''},      {"Backquote", '`'},
    {"Comma", ','},     {"Period", '.'},    {"Slash", '/'},
}};
// clang-format on

// The character of the US layout at this place of the typewriter block, if it is one.
std::optional<char> typewriterCharacter(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
  for (const auto& row : PUNCTUATION_KEYS)
    if (row.code == code) return row.character;
  return std::nullopt;
}

// The row of the table whose column holds the value, or none.
// The typewriter key at this place; where the browser names no place (an empty or unknown
// `code`, as some virtual keyboards send), the key that carries the character `key` names.
const TypewriterKey* typewriterAt(std::string_view code, std::string_view key) {
  if (const auto character = typewriterCharacter(code)) return typewriterKey(*character);
  if (key.size() == 1) return typewriterKey(key[0]);
  return nullptr;
}

template <typename Row, std::size_t N>
const Row* find(const std::array<Row, N>& table, std::string_view Row::*column, std::string_view value) {
  for (const auto& row : table)
    if (row.*column == value) return &row;
  return nullptr;
}

// The one code-page-437 character `key` names; none for a key name or several characters.
// Control pictures (codes below 32) are never typed as text: those codes are keys' own.
std::optional<Keystroke> characterNamed(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const char32_t c = takeCodePoint(key);
  if (!key.empty()) return std::nullopt;
  return typedCharacter(c);
}

// Meta is the desktop's; with Ctrl or Alt the pad and the typewriter keys go by place;
// the named keys by name; anything else is the character `key` names.
std::optional<Keystroke> keystrokeOf(std::string_view code, std::string_view key,
                                     BrowserModifiers modifiers) {
  if (modifiers.meta) return std::nullopt;
  // AltGr arrives as Ctrl and Alt held together on some systems: neither counts then.
  const bool ctrl = modifiers.ctrl && !modifiers.altGraph, alt = modifiers.alt && !modifiers.altGraph;
  PcModifiers pc;
  if (modifiers.shift) pc |= PcModifier::Shift;
  if (ctrl) pc |= PcModifier::Ctrl;
  if (alt) pc |= PcModifier::Alt;
  if (ctrl || alt) {
    if (const PadKey* pad = find(PAD_KEYS, &PadKey::code, code)) return pcKeystroke(pad->cursorKey, pc);
  }
  if (const NamedKey* named = find(NAMED_KEYS, &NamedKey::name, key)) return pcKeystroke(named->pcKey, pc);
  if (ctrl || alt) {
    const TypewriterKey* typewriter = typewriterAt(code, key);
    if (typewriter == nullptr) return std::nullopt;
    return alt ? altTypewriterKeystroke(*typewriter) : ctrlTypewriterKeystroke(*typewriter);
  }
  return characterNamed(key);
}

}  // namespace

// A keystroke with a scan code outside the extended-key table changes nothing anywhere in
// the program, so the browser keeps such keys (Ctrl-1 picks a tab, Alt-Left goes back).
std::optional<Keystroke> browserKeystroke(std::string_view code, std::string_view key,
                                          BrowserModifiers modifiers) {
  const auto typed = keystrokeOf(code, key, modifiers);
  if (typed && typed->kind == Keystroke::Kind::Extended && !isDeliveredExtendedKey(typed->code))
    return std::nullopt;
  return typed;
}
