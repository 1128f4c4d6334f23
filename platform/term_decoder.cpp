// The decoding machine: where a sequence ends, UTF-8, the lone Esc and the held bytes.
#include "platform/term_decoder.h"

#include <algorithm>

#include "console/cp437.h"

namespace {

constexpr std::uint8_t ESC = 0x1b;
constexpr Keystroke ESC_KEY = Keystroke::character(ESC);

bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7e; }
bool isParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2f; }
bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

std::uint8_t byteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// How far the held bytes go towards one whole unit (a sequence or a character): not yet
// whole, whole after `length` bytes, or broken before byte `length`.
struct Extent {
  enum class Kind { Incomplete, Complete, Broken } kind;
  std::size_t length = 0;
  char32_t character = 0;  // for UTF-8
};

// Where a sequence that starts with Esc [ or Esc O ends, by the structure every terminal
// shares (parameters, intermediates, one final byte), so that sequences no table knows
// are still swallowed whole. Two quirks: the Linux console's function keys carry a second
// '[' and then one letter; rxvt ends its shifted keys with '$' right after the number.
Extent sequenceExtent(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 2;
  if (bytes[1] == '[' && i < size && bytes[i] == '[') {
    ++i;
    if (i == size) return {Extent::Kind::Incomplete};
    return isFinal(byteAt(bytes, i)) ? Extent{Extent::Kind::Complete, i + 1}
                                     : Extent{Extent::Kind::Broken, i};
  }
  while (i < size && isParameter(byteAt(bytes, i))) ++i;
  if (bytes[1] == '[') {
    while (i < size && isIntermediate(byteAt(bytes, i))) {
      if (bytes[i] == '$' && i > 2 && isDigit(byteAt(bytes, i - 1))) return {Extent::Kind::Complete, i + 1};
      ++i;
    }
  }
  if (i == size) return {Extent::Kind::Incomplete};
  return isFinal(byteAt(bytes, i)) ? Extent{Extent::Kind::Complete, i + 1} : Extent{Extent::Kind::Broken, i};
}

// One UTF-8 character at `start`. Overlong forms, surrogates and stray continuation bytes
// are broken: the bytes before the first one that cannot belong are dropped.
Extent utf8Extent(std::string_view bytes, std::size_t start) {
  struct Lead {
    std::uint8_t first, last, mask;
    std::size_t length;
    char32_t smallest;
  };
  constexpr Lead LEADS[] = {
      {0xC2, 0xDF, 0x1F, 2, 0x80}, {0xE0, 0xEF, 0x0F, 3, 0x800}, {0xF0, 0xF4, 0x07, 4, 0x10000}};
  const std::uint8_t lead = byteAt(bytes, start);
  const auto found = std::find_if(std::begin(LEADS), std::end(LEADS),
                                  [&](const Lead& l) { return lead >= l.first && lead <= l.last; });
  if (found == std::end(LEADS)) return {Extent::Kind::Broken, 1};
  char32_t c = lead & found->mask;
  for (std::size_t k = 1; k < found->length; ++k) {
    if (start + k == bytes.size()) return {Extent::Kind::Incomplete};
    const std::uint8_t b = byteAt(bytes, start + k);
    if ((b & 0xC0) != 0x80) return {Extent::Kind::Broken, k};
    c = (c << 6) | (b & 0x3F);
  }
  if (c < found->smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return {Extent::Kind::Broken, found->length};
  return {Extent::Kind::Complete, found->length, c};
}

// A typed character becomes its code-page-437 code. Characters the code page lacks are
// dropped, and so are its pictures of control codes (a typed ♥ must not be Ctrl-C).
std::optional<Keystroke> typedCharacter(char32_t c) {
  const auto code = cp437FromUnicode(c);
  if (!code || *code < 32) return std::nullopt;
  return Keystroke::character(*code);
}

}  // namespace

void TermDecoder::feed(std::uint8_t byte) {
  quietMs_ = 0;
  held_.push_back(static_cast<char>(byte));
  resolve();
}

void TermDecoder::elapsed(int ms) {
  if (held_.empty()) return;
  quietMs_ += std::max(ms, 0);
  if (quietMs_ < ESC_TIMEOUT_MS) return;
  quietMs_ = 0;
  resolveByTimeout();
}

std::optional<Keystroke> TermDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Keystroke key = keys_.front();
  keys_.pop_front();
  return key;
}

int TermDecoder::msUntilTimeout() const {
  if (held_.empty()) return -1;
  return std::max(ESC_TIMEOUT_MS - quietMs_, 0);
}

void TermDecoder::clear() {
  held_.clear();
  keys_.clear();
  quietMs_ = 0;
}

// Keystrokes leave in the order their bytes came; a combination without a key adds nothing.
void TermDecoder::emit(std::optional<Keystroke> key) {
  if (key) keys_.push_back(*key);
}

// Every unit is decided as soon as its bytes allow; only an unfinished one stays held,
// and it is always at the front.
void TermDecoder::resolve() {
  while (!held_.empty()) {
    const std::uint8_t first = byteAt(held_, 0);
    Progress progress = Progress::Go;
    if (first == ESC) {
      progress = resolveEscape();
    } else if (first >= 0x80) {
      progress = resolveUtf8();
    } else {
      emit(first < 32 || first == 127 ? controlKeystroke(first) : Keystroke::character(first));
      held_.erase(0, 1);
    }
    if (progress == Progress::Wait) {
      if (held_.size() > LONGEST_SEQUENCE) held_.clear();
      return;
    }
  }
}

// Esc starts a sequence, Alt with the next key, or stands alone. Esc Esc is Alt with a
// sequence when one follows (rxvt's Alt-arrows); otherwise the first Esc is a lone Esc, so
// Esc pressed twice quickly is Esc twice.
TermDecoder::Progress TermDecoder::resolveEscape() {
  if (held_.size() == 1) return Progress::Wait;
  const std::uint8_t second = byteAt(held_, 1);
  if (second == '[' || second == 'O') {
    const Extent extent = sequenceExtent(held_);
    switch (extent.kind) {
      case Extent::Kind::Incomplete:
        return Progress::Wait;
      case Extent::Kind::Complete:
        if (const auto press = findSequence(std::string_view(held_).substr(0, extent.length)))
          emit(pcKeystroke(*press));
        break;
      case Extent::Kind::Broken:
        // Esc [ or Esc O and then a byte no sequence has: Alt with [ or O, then that byte.
        if (extent.length == 2) emit(altKeystroke(second));
        break;
    }
    held_.erase(0, extent.length);
    return Progress::Go;
  }
  if (second == ESC) {
    if (held_.size() == 2) return Progress::Wait;
    const std::uint8_t third = byteAt(held_, 2);
    if (third == '[' || third == 'O') {
      const std::string_view rest = std::string_view(held_).substr(1);
      const Extent extent = sequenceExtent(rest);
      if (extent.kind == Extent::Kind::Incomplete) return Progress::Wait;
      if (extent.kind == Extent::Kind::Complete) {
        if (auto press = findSequence(rest.substr(0, extent.length))) {
          press->modifiers |= TermModifier::Alt;
          emit(pcKeystroke(*press));
        }
        held_.erase(0, 1 + extent.length);
        return Progress::Go;
      }
    }
    emit(ESC_KEY);
    held_.erase(0, 1);
    return Progress::Go;
  }
  if (second >= 0x80) {
    // Alt with a character beyond ASCII: no PC key sends it, so it is dropped whole.
    const Extent extent = utf8Extent(held_, 1);
    if (extent.kind == Extent::Kind::Incomplete) return Progress::Wait;
    held_.erase(0, 1 + extent.length);
    return Progress::Go;
  }
  emit(altKeystroke(second));
  held_.erase(0, 2);
  return Progress::Go;
}

// A typed character beyond ASCII: its code-page-437 code once all its bytes are here.
TermDecoder::Progress TermDecoder::resolveUtf8() {
  const Extent extent = utf8Extent(held_, 0);
  if (extent.kind == Extent::Kind::Incomplete) return Progress::Wait;
  if (extent.kind == Extent::Kind::Complete) emit(typedCharacter(extent.character));
  held_.erase(0, extent.length);
  return Progress::Go;
}

// After the quiet: Esc alone is Esc; Esc [ or Esc O alone is Alt with [ or O (the key the
// user pressed); anything longer that is still unfinished is dropped.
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
