// Turning the bytes a terminal sends into PC keystrokes: a small pure machine over the
// sequence tables of term_sequences.cpp, with time passed in as an argument.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

// A named key and the modifiers a terminal sequence carried with it.
struct TermKeyPress {
  PcKey key;
  PcModifiers modifiers = {};
};

// The tables (term_sequences.cpp). A complete sequence as the terminal sent it, modifier
// parameters included, to the key it names; none for a sequence no table knows.
std::optional<TermKeyPress> findSequence(std::string_view bytes);
// A byte below 32 or 127 typed on its own (not Esc): Backspace, Ctrl-2 or its control code.
Keystroke controlKeystroke(std::uint8_t byte);
// Esc followed by one byte: Alt with that key, or none for a combination the PC keyboard
// does not queue (Ctrl-Alt with a letter).
std::optional<Keystroke> altKeystroke(std::uint8_t byte);

// Bytes in, keystrokes out. A sequence may arrive split across any number of feeds; a lone
// Esc is told from the start of a sequence only by ESC_TIMEOUT_MS of quiet. Bytes that
// belong to a terminal sequence are never typed: control sequences of any length, string
// sequences (OSC, DCS, APC, PM, SOS) up to their terminator and old-style mouse reports
// are swallowed whole, counted rather than kept, so memory stays bounded.
class TermDecoder {
 public:
  static constexpr int ESC_TIMEOUT_MS = 50;
  // A control sequence whose held bytes pass this is no key: it is swallowed to its end
  // without being kept.
  static constexpr std::size_t LONGEST_SEQUENCE = 32;

  // Takes the next byte from the terminal; the quiet time starts again.
  void feed(std::uint8_t byte);
  // `ms` milliseconds passed without a byte; at ESC_TIMEOUT_MS of quiet whatever is held
  // is resolved (Esc, Alt with a sequence's introducer) or dropped (a broken sequence or
  // character), and a sequence being swallowed ends.
  void elapsed(int ms);

  // The oldest decoded keystroke, taken out of the decoder.
  std::optional<Keystroke> next();
  bool hasKey() const { return !keys_.empty(); }
  // Milliseconds of quiet still needed before the held bytes are resolved, or a swallowed
  // sequence is given up; -1 when there is neither.
  int msUntilTimeout() const;
  // Forgets every decoded keystroke, every held byte and any sequence being swallowed.
  void clear();

 private:
  enum class Progress { Wait, Go };
  // What the bytes being swallowed belong to: the tail of an over-long control sequence,
  // the body of a string sequence, or the body just after an Esc (perhaps its terminator).
  enum class Swallow : std::uint8_t { None, ControlSequence, String, StringEsc };

  // Decodes from the front of the held bytes as far as they allow.
  void resolve();
  Progress resolveEscape();
  Progress resolveSequence(std::size_t escAt);
  Progress resolveUtf8();
  void resolveByTimeout();
  bool swallowed(std::uint8_t byte);
  void emit(std::optional<Keystroke> key);

  std::string held_;  // the bytes of an unfinished sequence or character, at most a few dozen
  Swallow swallow_ = Swallow::None;
  int quietMs_ = 0;
  std::deque<Keystroke> keys_;
};
