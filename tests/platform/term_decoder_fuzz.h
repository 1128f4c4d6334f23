// The terminal decoder's fuzz entry, a plain function: any bytes may come from a terminal,
// and the decoder must keep its invariants. Returns what was broken, or nullptr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/term_decoder.h"

inline const char* fuzzTermDecoder(const std::uint8_t* data, std::size_t size) {
  auto drainInto = [](TermDecoder& d, std::vector<Keystroke>& keys) {
    while (auto k = d.next()) keys.push_back(*k);
  };

  // Whole, and in chunks cut where the data's own bytes say, with the keys taken between.
  TermDecoder whole, chunked;
  std::vector<Keystroke> wholeKeys, chunkedKeys;
  for (std::size_t i = 0; i < size; ++i) whole.feed(data[i]);
  drainInto(whole, wholeKeys);
  for (std::size_t i = 0; i < size; ++i) {
    chunked.feed(data[i]);
    if (data[i] % 3 == 0) drainInto(chunked, chunkedKeys);
  }
  drainInto(chunked, chunkedKeys);
  if (wholeKeys != chunkedKeys) return "the keys depend on how the bytes were split";

  // Every key takes at least one byte; no character is 0 (that is Ctrl-2) or 127 from a byte
  // (that is Backspace); control characters only come from their own byte.
  if (wholeKeys.size() > size) return "more keys than bytes";
  bool plain = true;
  for (std::size_t i = 0; i < size; ++i) plain = plain && data[i] != 0x1b && data[i] < 0x80;
  for (const auto& k : wholeKeys) {
    if (k.kind == Keystroke::Kind::CtrlBreak) return "a terminal cannot send Ctrl-Break";
    if (k.kind == Keystroke::Kind::Character && k.code == 0) return "character 0";
    if (k.kind == Keystroke::Kind::Extended && k.code == 0) return "scan code 0";
  }
  // Without Esc and UTF-8, every byte is exactly one key.
  if (plain) {
    if (wholeKeys.size() != size) return "a plain byte was lost";
    for (std::size_t i = 0; i < size; ++i) {
      const Keystroke expected = data[i] == 127 ? Keystroke::character(8) : controlKeystroke(data[i]);
      const Keystroke plainKey = data[i] >= 32 && data[i] < 127 ? Keystroke::character(data[i]) : expected;
      if (wholeKeys[i] != plainKey) return "a plain byte changed";
    }
  }

  // The data as the body of a string sequence (BEL and Esc, which end one, left out), and
  // its parameter bytes, then its intermediate bytes, as those of a private control
  // sequence (no key's) of any length: neither types anything, and the key after them
  // comes through as itself.
  std::string string = "\x1b]", parameters = "\x1b[?", intermediates;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0x07 && data[i] != 0x1b) string += static_cast<char>(data[i]);
    if (data[i] >= 0x30 && data[i] <= 0x3f) parameters += static_cast<char>(data[i]);
    if (data[i] >= 0x20 && data[i] <= 0x2f) intermediates += static_cast<char>(data[i]);
  }
  for (const std::string& sequence : {string + "\x07", string + "\x1b\\", parameters + intermediates + "~"}) {
    TermDecoder decoder;
    std::vector<Keystroke> keys;
    for (char b : sequence + "Q") decoder.feed(static_cast<std::uint8_t>(b));
    drainInto(decoder, keys);
    if (keys.size() != 1 || keys[0] != Keystroke::character('Q') || decoder.msUntilTimeout() != -1)
      return "a sequence that is no key typed something, or the key after it was lost";
  }

  // After the quiet nothing is held, and the next key comes through as itself.
  whole.elapsed(TermDecoder::ESC_TIMEOUT_MS);
  if (whole.msUntilTimeout() != -1) return "bytes held after the timeout";
  wholeKeys.clear();
  drainInto(whole, wholeKeys);
  whole.feed('Q');
  wholeKeys.clear();
  drainInto(whole, wholeKeys);
  if (wholeKeys.size() != 1 || wholeKeys[0] != Keystroke::character('Q'))
    return "no recovery after the timeout";
  return nullptr;
}
