// The decoding machine: where a sequence ends, UTF-8, the lone Esc, the held bytes and the
// swallowed sequences.
#include "platform/terminal/term_decoder.h"

#include <algorithm>

#include "console/cp437.h"

namespace {

constexpr std::uint8_t ESC = 0x1b, BEL = 0x07;
constexpr Keystroke ESC_KEY = Keystroke::character(ESC);

// After Esc: [ starts a control sequence (CSI), O a single shift (SS3) such as F1's.
bool isSequenceIntroducer(std::uint8_t b) { return b == '[' || b == 'O'; }
// After Esc: ] starts an operating system command (OSC), P a device control string (DCS),
// _ an application program command (APC), ^ a privacy message (PM) and X a start of
// string (SOS); each runs to BEL or Esc \. Their 8-bit forms (0x9D, 0x90, ...) and the
// 8-bit terminator 0x9C are not read: the input is UTF-8, where those bytes are parts of
// characters.
bool isStringIntroducer(std::uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7e; }
bool isParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2f; }

std::uint8_t byteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// How far the held bytes go towards one whole control sequence: not yet whole, whole after
// `length` bytes, or broken before byte `length`.
struct Extent {
  enum class Kind { Incomplete, Complete, Broken } kind;
  std::size_t length = 0;
};

// A character's extent is the code page's UTF-8 rule.
Utf8Extent utf8Extent(std::string_view bytes, std::size_t start) { return readUtf8(bytes.substr(start)); }

// An old-style mouse report, Esc [ M and three values (button, column, row), each 32 plus
// the number: one byte, or one UTF-8 character where the terminal encodes them so.
Extent mouseReportExtent(std::string_view bytes) {
  constexpr std::size_t VALUES = 3;
  std::size_t i = 3;
  for (std::size_t value = 0; value < VALUES; ++value) {
    if (i == bytes.size()) return {Extent::Kind::Incomplete};
    const Utf8Extent character = utf8Extent(bytes, i);
    if (character.kind == Utf8Extent::Kind::Incomplete) return {Extent::Kind::Incomplete};
    i += character.kind == Utf8Extent::Kind::Complete ? character.length : 1;
  }
  return {Extent::Kind::Complete, i};
}

// Where a sequence that starts with Esc [ or Esc O ends, by the structure every terminal
// shares (parameters, intermediates, one final byte), so that sequences no table knows
// are still swallowed whole. Three quirks: the Linux console's function keys carry a
// second '[' and then one letter; rxvt ends its shifted keys with '$' right after a
// number alone; an old-style mouse report carries three bytes after its final M.
Extent sequenceExtent(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 2;
  if (bytes[1] == '[' && i < size && bytes[i] == 'M') return mouseReportExtent(bytes);
  if (bytes[1] == '[' && i < size && bytes[i] == '[') {
    ++i;
    if (i == size) return {Extent::Kind::Incomplete};
    return isFinal(byteAt(bytes, i)) ? Extent{Extent::Kind::Complete, i + 1}
                                     : Extent{Extent::Kind::Broken, i};
  }
  while (i < size && isParameter(byteAt(bytes, i))) ++i;
  if (bytes[1] == '[') {
    while (i < size && isIntermediate(byteAt(bytes, i))) {
      if (bytes[i] == '$' && allDigits(bytes.substr(2, i - 2)))  // rxvt: $ after a number alone
        return {Extent::Kind::Complete, i + 1};
      ++i;
    }
  }
  if (i == size) return {Extent::Kind::Incomplete};
  return isFinal(byteAt(bytes, i)) ? Extent{Extent::Kind::Complete, i + 1} : Extent{Extent::Kind::Broken, i};
}

}  // namespace

void TermDecoder::feed(std::uint8_t byte) {
  quietMs_ = 0;
  held_.push_back(static_cast<char>(byte));
  resolve();
}

// The quiet also ends a sequence being swallowed: a terminal sends its sequences at once,
// so a string left open (or Alt-] with a key typed at once after it) gives up the keyboard.
void TermDecoder::elapsed(int ms) {
  if (held_.empty() && swallow_ == Swallow::None) return;
  quietMs_ += std::max(ms, 0);
  if (quietMs_ < ESC_TIMEOUT_MS) return;
  quietMs_ = 0;
  swallow_ = Swallow::None;
  resolveByTimeout();
}

std::optional<Keystroke> TermDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Keystroke key = keys_.front();
  keys_.pop_front();
  return key;
}

int TermDecoder::msUntilTimeout() const {
  if (held_.empty() && swallow_ == Swallow::None) return -1;
  return std::max(ESC_TIMEOUT_MS - quietMs_, 0);
}

void TermDecoder::clear() {
  held_.clear();
  keys_.clear();
  swallow_ = Swallow::None;
  quietMs_ = 0;
}

// Keystrokes leave in the order their bytes came; a combination without a key adds nothing.
void TermDecoder::emit(std::optional<Keystroke> key) {
  if (key) keys_.push_back(*key);
}

// Every unit is decided as soon as its bytes allow; only an unfinished one stays held,
// and it is always at the front. While a sequence is swallowed, each byte is dropped as
// it comes, so nothing is held.
void TermDecoder::resolve() {
  while (!held_.empty()) {
    const std::uint8_t first = byteAt(held_, 0);
    if (swallow_ != Swallow::None) {
      if (swallowed(first)) held_.erase(0, 1);
      continue;  // the swallow has ended, and the byte (perhaps with an Esc) is decoded anew
    }
    Progress progress = Progress::Go;
    if (first == ESC) {
      progress = resolveEscape();
    } else if (first >= 0x80) {
      progress = resolveUtf8();
    } else {
      emit(first < 32 || first == 127 ? controlKeystroke(first) : Keystroke::character(first));
      held_.erase(0, 1);
    }
    if (progress == Progress::Wait) return;
  }
}

// True when the byte belongs to the sequence being swallowed. The tail of a control
// sequence runs to its final byte; any other byte ends it and is decoded, as in a
// broken sequence. A string runs to BEL or Esc \; Esc and another byte end it too, and
// that Esc then starts what follows (Esc Esc keeps only the second).
bool TermDecoder::swallowed(std::uint8_t byte) {
  switch (swallow_) {
    case Swallow::None:
      return false;
    case Swallow::ControlSequence:
      if (isParameter(byte) || isIntermediate(byte)) return true;
      swallow_ = Swallow::None;
      return isFinal(byte);
    case Swallow::String:
      if (byte == BEL) swallow_ = Swallow::None;
      if (byte == ESC) swallow_ = Swallow::StringEsc;
      return true;
    case Swallow::StringEsc:
      if (byte == ESC) return true;
      swallow_ = Swallow::None;
      if (byte == '\\') return true;
      held_.insert(0, 1, static_cast<char>(ESC));
      return false;
  }
  return false;
}

// Esc starts a sequence, a string, Alt with the next key, or stands alone. Esc Esc is Alt
// with a sequence when one follows (rxvt's Alt-arrows); otherwise the first Esc is a lone
// Esc, so Esc pressed twice quickly is Esc twice.
TermDecoder::Progress TermDecoder::resolveEscape() {
  if (held_.size() == 1) return Progress::Wait;
  const std::uint8_t second = byteAt(held_, 1);
  if (isSequenceIntroducer(second)) return resolveSequence(0);
  if (isStringIntroducer(second)) {
    if (held_.size() == 2) return Progress::Wait;  // Alt with the introducer, if quiet follows
    swallow_ = Swallow::String;
    held_.erase(0, 2);
    return Progress::Go;
  }
  if (second == ESC) {
    if (held_.size() == 2) return Progress::Wait;
    if (isSequenceIntroducer(byteAt(held_, 2))) return resolveSequence(1);
    emit(ESC_KEY);
    held_.erase(0, 1);
    return Progress::Go;
  }
  if (second >= 0x80) {
    // Alt with a character beyond ASCII: no PC key sends it, so it is dropped whole.
    const Utf8Extent extent = utf8Extent(held_, 1);
    if (extent.kind == Utf8Extent::Kind::Incomplete) return Progress::Wait;
    held_.erase(0, 1 + extent.length);
    return Progress::Go;
  }
  emit(altKeystroke(second));
  held_.erase(0, 2);
  return Progress::Go;
}

// The control sequence whose Esc is at `escAt` (0, or 1 after rxvt's Alt Esc): its key,
// nothing for one no table knows, or Alt with [ or O when the next byte breaks it. One
// that outgrows LONGEST_SEQUENCE is no key and is swallowed to its end without being kept.
TermDecoder::Progress TermDecoder::resolveSequence(std::size_t escAt) {
  const std::string_view sequence = std::string_view(held_).substr(escAt);
  const Extent extent = sequenceExtent(sequence);
  switch (extent.kind) {
    case Extent::Kind::Incomplete:
      if (sequence.size() <= LONGEST_SEQUENCE) return Progress::Wait;
      swallow_ = Swallow::ControlSequence;
      held_.clear();  // every held byte belongs to the sequence
      return Progress::Go;
    case Extent::Kind::Complete:
      if (auto press = findSequence(sequence.substr(0, extent.length))) {
        if (escAt == 1) press->modifiers |= PcModifier::Alt;
        emit(pcKeystroke(press->key, press->modifiers));
      }
      break;
    case Extent::Kind::Broken:
      // Esc [ or Esc O and then a byte no sequence has: Alt with [ or O, then that byte.
      if (escAt == 1) emit(ESC_KEY);
      if (extent.length == 2) emit(altKeystroke(byteAt(sequence, 1)));
      break;
  }
  held_.erase(0, escAt + extent.length);
  return Progress::Go;
}

// A typed character beyond ASCII: its code-page-437 code once all its bytes are here.
TermDecoder::Progress TermDecoder::resolveUtf8() {
  const Utf8Extent extent = utf8Extent(held_, 0);
  if (extent.kind == Utf8Extent::Kind::Incomplete) return Progress::Wait;
  if (extent.kind == Utf8Extent::Kind::Complete) emit(typedCharacter(extent.character));
  held_.erase(0, extent.length);
  return Progress::Go;
}

// After the quiet: Esc alone is Esc; Esc and one byte ([, O or a string's introducer) is
// Alt with that key, the key the user pressed; anything longer that is still unfinished
// is dropped.
void TermDecoder::resolveByTimeout() {
  while (!held_.empty()) {
    if (byteAt(held_, 0) != ESC) {
      held_.clear();
    } else if (held_.size() == 1) {
      emit(ESC_KEY);
      held_.clear();
    } else if (byteAt(held_, 1) == ESC) {
      emit(ESC_KEY);
      held_.erase(0, 1);
    } else {
      if (held_.size() == 2) emit(altKeystroke(byteAt(held_, 1)));
      held_.clear();
    }
  }
}
