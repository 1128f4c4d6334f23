// Keystrokes as the PC keyboard delivers them, the PC's named keys under each modifier,
// the key texts of pollKey, and textEquals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One keystroke of the type-ahead queue: a character code, or a PC scan code for a key
// that carries none. Ctrl-Break has neither and is a kind of its own.
struct Keystroke {
  enum class Kind : std::uint8_t { Character, Extended, CtrlBreak };
  Kind kind = Kind::Character;
  std::uint8_t code = 0;  // the character code, or the scan code of an Extended key

  static constexpr Keystroke character(std::uint8_t c) { return {Kind::Character, c}; }
  static constexpr Keystroke extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
  static constexpr Keystroke ctrlBreak() { return {Kind::CtrlBreak, 0}; }
  bool operator==(const Keystroke&) const = default;
};

// PC scan codes of the keys that carry no character code. Those in the extended-key table
// reach the program; the rest (Ctrl-Up, Alt-Enter, ...) are consumed without a result.
namespace Scan {
inline constexpr std::uint8_t ShiftTab = 15, Ctrl2 = 3;
inline constexpr std::uint8_t F1 = 59, F10 = 68, F11 = 133, F12 = 134;
inline constexpr std::uint8_t ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
inline constexpr std::uint8_t ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137, CtrlF12 = 138, AltF11 = 139,
                              AltF12 = 140;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                              PgDn = 81, Ins = 82, Del = 83;
inline constexpr std::uint8_t CtrlPrtSc = 114, CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
                              CtrlHome = 119, CtrlPgUp = 132;
inline constexpr std::uint8_t AltQ = 16, AltP = 25, AltA = 30, AltL = 38, AltZ = 44, AltM = 50;
inline constexpr std::uint8_t Alt1 = 120, Alt0 = 129, AltMinus = 130, AltEquals = 131;
// Outside the table: delivered by hosts, dropped by pollKey, ignored by the line editor.
inline constexpr std::uint8_t CtrlUp = 141, CtrlDown = 145, CtrlTab = 148, AltEnter = 28, AltBackspace = 14,
                              Centre = 76;
inline constexpr std::uint8_t AltEsc = 1, AltTab = 165, CtrlCentre = 143, CtrlIns = 146, CtrlDel = 147;
inline constexpr std::uint8_t AltHome = 151, AltUp = 152, AltPgUp = 153, AltLeft = 155, AltRight = 157,
                              AltEnd = 159, AltDown = 160, AltPgDn = 161, AltIns = 162, AltDel = 163;
}  // namespace Scan

// The keys of the PC keyboard that are named rather than typed: every host (terminal
// sequences, window key events, browser key codes) maps its own input onto these and a
// set of modifiers, and pcKeystroke gives the keystroke. Centre is the numeric pad's 5
// with Num Lock off; PrtSc and Pause only queue a keystroke with Ctrl.
// clang-format off
enum class PcKey : std::uint8_t {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PgUp, Left, Centre, Right, End, Down, PgDn, Ins, Del,
  Tab, Enter, Backspace, Esc, Space, PrtSc, Pause,
  Count  // not a key: the number of keys
};
// clang-format on
inline constexpr std::size_t PC_KEY_COUNT = static_cast<std::size_t>(PcKey::Count);

// The modifier keys held with a key, as a small set of bits. Left and right are one
// (right Alt, which is AltGr on many layouts, is the host's to tell apart).
enum class PcModifier : std::uint8_t { Shift = 1, Ctrl = 2, Alt = 4 };
class PcModifiers {
 public:
  constexpr PcModifiers() = default;
  // One modifier is a set of one, so PcModifier::Alt may stand where a set is asked for.
  constexpr PcModifiers(PcModifier m) : bits_(static_cast<std::uint8_t>(m)) {}
  constexpr bool has(PcModifier m) const { return (bits_ & static_cast<std::uint8_t>(m)) != 0; }
  constexpr PcModifiers operator|(PcModifiers other) const { return fromBits(bits_ | other.bits_); }
  constexpr PcModifiers& operator|=(PcModifiers other) { return *this = *this | other; }
  constexpr bool operator==(const PcModifiers&) const = default;

 private:
  static constexpr PcModifiers fromBits(int bits) {
    PcModifiers m;
    m.bits_ = static_cast<std::uint8_t>(bits);
    return m;
  }
  std::uint8_t bits_ = 0;
};
constexpr PcModifiers operator|(PcModifier a, PcModifier b) { return PcModifiers(a) | b; }

// The keystroke a named key queues with these modifiers; none where the PC keyboard
// queues nothing (PrtSc alone, Alt with the pad's centre). As on the PC, Alt is looked at
// first, then Ctrl, then Shift, so Ctrl-Alt-F1 is Alt-F1.
std::optional<Keystroke> pcKeystroke(PcKey key, PcModifiers modifiers);
// The key's name as written on the keycap ("F1", "PgUp"), for messages and tests.
std::string_view pcKeyName(PcKey key);

// The scan code of the Alt combination with a letter, digit, minus or equals; none for
// any other character (Alt with punctuation carries no code the program knows).
std::optional<std::uint8_t> altScanCode(char c);

// A key of the typewriter block as the US layout labels it: its character, its character
// with Shift, its PC scan code, and the control code Ctrl with it types (0: none).
struct TypewriterKey {
  char plain, shifted;
  std::uint8_t scan, control;
};
// The typewriter key that carries this character, alone or with Shift; none for others.
const TypewriterKey* typewriterKey(char c);
// Alt with a typewriter key: its Alt code, or else its scan code (Alt ignores Shift, so
// Alt-! is Alt-1). Ctrl with one: its control code, or else its scan code (Ctrl-2 so gives 3).
Keystroke altTypewriterKeystroke(const TypewriterKey& key);
Keystroke ctrlTypewriterKeystroke(const TypewriterKey& key);

// A character typed as text (from a terminal, a window or a browser) becomes its
// code-page-437 code. Characters the code page lacks are dropped, and so are its pictures
// of control codes: a typed ♥ must not be Ctrl-C, those codes are keys' own.
std::optional<Keystroke> typedCharacter(char32_t c);

// True when the scan code is one of the extended keys that pollKey delivers.
bool isDeliveredExtendedKey(std::uint8_t scan);

// The key text of a keystroke: one byte for a character, 0 and the scan code for a
// delivered extended key, empty for anything else.
std::string keyText(const Keystroke& key);

// Texts are equal exactly when they have the same bytes: no folding, no trimming.
bool textEquals(std::string_view a, std::string_view b);

// Whether a text is a number written in ASCII digits alone: at least one, and nothing else
// (an atomic number typed or asked for, a number in a terminal's key sequence).
bool allDigits(std::string_view text);
