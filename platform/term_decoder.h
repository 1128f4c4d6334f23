// Turning the bytes a terminal sends into PC keystrokes: a small pure machine over the
// sequence tables of term_sequences.cpp, with time passed in as an argument.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

// The keys terminals name by escape sequences, before they become PC scan codes.
enum class TermKey : std::uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Centre,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
  Tab,
};

// Modifier bits in xterm's order (its parameter is 1 plus these).
namespace TermModifier {
inline constexpr std::uint8_t Shift = 1, Alt = 2, Ctrl = 4;
}

struct TermKeyPress {
  TermKey key;
  std::uint8_t modifiers = 0;
};

// The tables (term_sequences.cpp). A complete sequence as the terminal sent it, modifier
// parameters included, to the key it names; none for a sequence no table knows.
std::optional<TermKeyPress> findSequence(std::string_view bytes);
// The PC keystroke of a key with modifiers; Alt wins over Ctrl, Ctrl over Shift, as on the PC.
Keystroke pcKeystroke(TermKeyPress press);
// A byte below 32 or 127 typed on its own (not Esc): Backspace, Ctrl-2 or its control code.
Keystroke controlKeystroke(std::uint8_t byte);
// Esc followed by one byte: Alt with that key, or none for a combination the PC keyboard
// does not queue (Ctrl-Alt with a letter).
std::optional<Keystroke> altKeystroke(std::uint8_t byte);

// Bytes in, keystrokes out. A sequence may arrive split across any number of feeds; a lone
// Esc is told from the start of a sequence only by ESC_TIMEOUT_MS of quiet.
class TermDecoder {
 public:
  static constexpr int ESC_TIMEOUT_MS = 50;
  // Held bytes longer than this are no sequence any terminal sends; they are dropped.
  static constexpr std::size_t LONGEST_SEQUENCE = 32;

  // Takes the next byte from the terminal; the quiet time starts again.
  void feed(std::uint8_t byte);
  // `ms` milliseconds passed without a byte; at ESC_TIMEOUT_MS of quiet whatever is held
  // is resolved (Esc, Alt with [ or O) or dropped (a broken sequence or character).
  void elapsed(int ms);

  // The oldest decoded keystroke, taken out of the decoder.
  std::optional<Keystroke> next();
  bool hasKey() const { return !keys_.empty(); }
  // Milliseconds of quiet still needed before the held bytes are resolved; -1 when none are held.
  int msUntilTimeout() const;
  // Forgets every decoded keystroke and every held byte.
  void clear();

 private:
  enum class Progress { Wait, Go };
  // Decodes from the front of the held bytes as far as they allow.
  void resolve();
  Progress resolveEscape();
  Progress resolveUtf8();
  void resolveByTimeout();
  void emit(std::optional<Keystroke> key);

  std::string held_;  // the bytes of an unfinished sequence or character
  int quietMs_ = 0;
  std::deque<Keystroke> keys_;
};
