// The byte sequences of xterm, VTE, kitty (legacy encoding), rxvt, tmux, screen and the
// Linux console, one line per terminal quirk, and the PC keystrokes their keys become.
//
// Collisions, where two terminals send the same bytes for different keys (xterm wins):
// - CSI 23 ~ and CSI 24 ~ are F11 and F12 in xterm; rxvt and the Linux console send them
//   for Shift-F1 and Shift-F2, which therefore arrive as F11 and F12.
// - CSI 23 ^ and CSI 24 ^ are Ctrl-F11 and Ctrl-F12 in rxvt and also its Ctrl-Shift-F1
//   and Ctrl-Shift-F2; they are read as Ctrl-F11 and Ctrl-F12.
// - Modifier bit 8 is Meta in xterm and Super in kitty; it is read as Alt.
// - Alt-[ and Alt-O send Esc [ and Esc O, the starts of sequences: they are only told apart
//   by the quiet after them, so Alt-O followed at once by A is Up.
// - Alt-], Alt-_, Alt-^, Alt-Shift-P and Alt-Shift-X send Esc ], Esc _, Esc ^, Esc P and
//   Esc X, the starts of the string sequences (OSC, APC, PM, DCS, SOS) that terminals
//   send as replies: they too are Alt keys only when quiet follows, and a key pressed at
//   once after them is taken as the start of a string and swallowed with it. Alt-P and
//   Alt-X with lowercase letters (Esc p, Esc x) are unaffected.
// - 8 and 127 are both Backspace (Ctrl-Backspace in kitty and xterm sends 8, Ctrl-H too).
// Keys no terminal can send: Ctrl-Break (Ctrl-C, the character 3, is the break of the
// edited line) and Ctrl-PrtSc; Ctrl-Tab and Ctrl-Enter send the same bytes as Tab and Enter
// (or Ctrl-J) in the legacy encoding.
#include <array>

#include "platform/terminal/term_decoder.h"

namespace {

using K = PcKey;
using M = PcModifier;

struct TermSequence {
  std::string_view bytes;
  TermKeyPress press;
};

// Unmodified forms; modified forms are folded onto these (modifierForm below).
// clang-format off
constexpr TermSequence SEQUENCES[] = {
    // xterm, VTE, kitty, konsole, tmux: cursor keys and the edit block in normal mode
    {"\x1b[A", {K::Up}}, {"\x1b[B", {K::Down}}, {"\x1b[C", {K::Right}}, {"\x1b[D", {K::Left}},
    {"\x1b[H", {K::Home}}, {"\x1b[F", {K::End}}, {"\x1b[E", {K::Centre}},
    {"\x1b[2~", {K::Ins}}, {"\x1b[3~", {K::Del}}, {"\x1b[5~", {K::PgUp}}, {"\x1b[6~", {K::PgDn}},
    // xterm, VTE, kitty, tmux: the same keys in application cursor mode (left on by another program)
    {"\x1bOA", {K::Up}}, {"\x1bOB", {K::Down}}, {"\x1bOC", {K::Right}}, {"\x1bOD", {K::Left}},
    {"\x1bOH", {K::Home}}, {"\x1bOF", {K::End}}, {"\x1bOE", {K::Centre}},
    // xterm, VTE, kitty, tmux, screen: F1 to F4 as SS3, F5 to F12 as CSI n ~
    {"\x1bOP", {K::F1}}, {"\x1bOQ", {K::F2}}, {"\x1bOR", {K::F3}}, {"\x1bOS", {K::F4}},
    {"\x1b[15~", {K::F5}}, {"\x1b[17~", {K::F6}}, {"\x1b[18~", {K::F7}}, {"\x1b[19~", {K::F8}},
    {"\x1b[20~", {K::F9}}, {"\x1b[21~", {K::F10}}, {"\x1b[23~", {K::F11}}, {"\x1b[24~", {K::F12}},
    // every terminal: Shift-Tab (back tab)
    {"\x1b[Z", {K::Tab, M::Shift}},
    // tmux, screen, the Linux console, rxvt's VT220 keys: Home and End as Find and Select
    {"\x1b[1~", {K::Home}}, {"\x1b[4~", {K::End}},
    // rxvt: Home and End
    {"\x1b[7~", {K::Home}}, {"\x1b[8~", {K::End}},
    // rxvt, and kitty's F3 (CSI 13 ~): F1 to F4 in the VT220 style
    {"\x1b[11~", {K::F1}}, {"\x1b[12~", {K::F2}}, {"\x1b[13~", {K::F3}}, {"\x1b[14~", {K::F4}},
    // rxvt: Shift with the arrows
    {"\x1b[a", {K::Up, M::Shift}}, {"\x1b[b", {K::Down, M::Shift}},
    {"\x1b[c", {K::Right, M::Shift}}, {"\x1b[d", {K::Left, M::Shift}},
    // rxvt: Ctrl with the arrows
    {"\x1bOa", {K::Up, M::Ctrl}}, {"\x1bOb", {K::Down, M::Ctrl}},
    {"\x1bOc", {K::Right, M::Ctrl}}, {"\x1bOd", {K::Left, M::Ctrl}},
    // rxvt and the Linux console: Shift-F3 to Shift-F10 as the VT220's F13 to F20
    {"\x1b[25~", {K::F3, M::Shift}}, {"\x1b[26~", {K::F4, M::Shift}}, {"\x1b[28~", {K::F5, M::Shift}},
    {"\x1b[29~", {K::F6, M::Shift}}, {"\x1b[31~", {K::F7, M::Shift}}, {"\x1b[32~", {K::F8, M::Shift}},
    {"\x1b[33~", {K::F9, M::Shift}}, {"\x1b[34~", {K::F10, M::Shift}},
    // the Linux console: F1 to F5 with a second bracket, and the keypad's centre key
    {"\x1b[[A", {K::F1}}, {"\x1b[[B", {K::F2}}, {"\x1b[[C", {K::F3}}, {"\x1b[[D", {K::F4}},
    {"\x1b[[E", {K::F5}}, {"\x1b[G", {K::Centre}},
};

// rxvt marks the modifiers of CSI n ~ keys by replacing the ~.
struct SuffixModifiers {
  char suffix;
  PcModifiers modifiers;
};
constexpr SuffixModifiers RXVT_SUFFIXES[] = {{'$', M::Shift}, {'^', M::Ctrl}, {'@', M::Ctrl | M::Shift}};

// xterm's modifier parameter is 1 plus the sum of these bits. Bit 8 is Meta in xterm and
// Super in kitty; the PC has neither and reads it as Alt. Other bits (kitty's lock keys
// and the like) are ignored.
struct ModifierBit {
  int bit;
  PcModifier modifier;
};
constexpr ModifierBit XTERM_MODIFIER_BITS[] = {{1, M::Shift}, {2, M::Alt}, {4, M::Ctrl}, {8, M::Alt}};
// clang-format on

// A sequence exactly as one of the tables lists it.
std::optional<TermKeyPress> exactSequence(std::string_view bytes) {
  for (const auto& s : SEQUENCES)
    if (s.bytes == bytes) return s.press;
  return std::nullopt;
}

// xterm's modifier parameter, a number of at most three digits, read by its bits.
std::optional<PcModifiers> xtermModifiers(std::string_view parameter) {
  if (!allDigits(parameter) || parameter.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : parameter) value = value * 10 + (c - '0');
  if (value < 1) return std::nullopt;
  const int bits = value - 1;
  PcModifiers modifiers;
  for (const auto& entry : XTERM_MODIFIER_BITS)
    if (bits & entry.bit) modifiers |= entry.modifier;
  return modifiers;
}

// What stands between a modified sequence's introducer and its final byte.
enum class Shape : std::uint8_t {
  NumberAndModifier,  // n ; m, the final ~
  OneAndModifier,     // 1 ; m or ; m, any final
  Modifier,           // m
  RxvtNumber,         // n, the final one of RXVT_SUFFIXES
};

// A modified sequence's shape, and its unmodified form: '#' stands for the key's number,
// '$' for the final byte; the fallback is tried where the form names no key.
struct ModifiedForm {
  char introducer;
  Shape shape;
  std::string_view form, fallback;
};
// clang-format off
constexpr ModifiedForm MODIFIED_FORMS[] = {
    {'[', Shape::NumberAndModifier, "\x1b[#~", ""},         // xterm, VTE, kitty, tmux
    {'[', Shape::OneAndModifier,    "\x1b[$",  "\x1bO$"},   // xterm, VTE, kitty, tmux (SS3: F1 to F4)
    {'O', Shape::Modifier,          "\x1bO$",  ""},         // older xterm and konsole
    {'[', Shape::RxvtNumber,        "\x1b[#~", ""},         // rxvt
};
// clang-format on

// The key's number and the modifiers, where `body` has the shape; the final byte is
// `final`.
struct ShapeReading {
  std::string_view number;
  std::optional<PcModifiers> modifiers;
};
std::optional<ShapeReading> readShape(Shape shape, std::string_view body, char final) {
  const std::size_t separator = body.find(';');
  const std::string_view first = body.substr(0, separator);
  const std::string_view rest = separator == std::string_view::npos ? "" : body.substr(separator + 1);
  switch (shape) {
    case Shape::NumberAndModifier:
      if (separator == std::string_view::npos || final != '~' || !allDigits(first)) return std::nullopt;
      return ShapeReading{first, xtermModifiers(rest)};
    case Shape::OneAndModifier:
      if (separator == std::string_view::npos || !(first.empty() || first == "1")) return std::nullopt;
      return ShapeReading{"", xtermModifiers(rest)};
    case Shape::Modifier:
      if (!allDigits(body)) return std::nullopt;
      return ShapeReading{"", xtermModifiers(body)};
    case Shape::RxvtNumber:
      if (!allDigits(body)) return std::nullopt;
      for (const auto& s : RXVT_SUFFIXES)
        if (s.suffix == final) return ShapeReading{body, s.modifiers};
      return ShapeReading{body, std::nullopt};
  }
  return std::nullopt;
}

// A form with its number and final byte written in.
std::string writtenForm(std::string_view form, std::string_view number, char final) {
  std::string out;
  for (char c : form) {
    if (c == '#')
      out += number;
    else
      out += c == '$' ? final : c;
  }
  return out;
}

// A modified sequence folded onto its unmodified form, with the modifiers it carried; the
// first form whose introducer and shape fit decides.
std::optional<TermKeyPress> modifierForm(std::string_view bytes) {
  const char introducer = bytes[1];
  const char final = bytes.back();
  const std::string_view body = bytes.substr(2, bytes.size() - 3);
  for (const ModifiedForm& form : MODIFIED_FORMS) {
    if (form.introducer != introducer) continue;
    const auto reading = readShape(form.shape, body, final);
    if (!reading) continue;
    if (!reading->modifiers) return std::nullopt;
    auto press = exactSequence(writtenForm(form.form, reading->number, final));
    if (!press && !form.fallback.empty())
      press = exactSequence(writtenForm(form.fallback, reading->number, final));
    if (!press) return std::nullopt;
    press->modifiers |= *reading->modifiers;
    return press;
  }
  return std::nullopt;
}

// The named keys that terminals send as one control byte; Esc before one makes it Alt.
struct ByteNamedKey {
  std::uint8_t byte;
  PcKey key;
};
constexpr ByteNamedKey BYTE_NAMED_KEYS[] = {
    {'\r', K::Enter}, {8, K::Backspace}, {127, K::Backspace}, {'\t', K::Tab}, {' ', K::Space},
};

const ByteNamedKey* byteNamedKey(std::uint8_t byte) {
  for (const auto& entry : BYTE_NAMED_KEYS)
    if (entry.byte == byte) return &entry;
  return nullptr;
}

}  // namespace

std::optional<TermKeyPress> findSequence(std::string_view bytes) {
  if (auto press = exactSequence(bytes)) return press;
  if (bytes.size() < 3) return std::nullopt;
  return modifierForm(bytes);
}

Keystroke controlKeystroke(std::uint8_t byte) {
  // Ctrl-2 and Ctrl-Space type the null character: the PC's Ctrl-2.
  if (byte == 0) return ctrlTypewriterKeystroke(*typewriterKey('2'));
  if (const ByteNamedKey* named = byteNamedKey(byte)) return *pcKeystroke(named->key, {});
  return Keystroke::character(byte);
}

std::optional<Keystroke> altKeystroke(std::uint8_t byte) {
  // Terminals send the character the layout gives; the US layout's key carries it.
  if (const TypewriterKey* key = typewriterKey(static_cast<char>(byte))) return altTypewriterKeystroke(*key);
  if (const ByteNamedKey* named = byteNamedKey(byte)) return pcKeystroke(named->key, M::Alt);
  return std::nullopt;
}
