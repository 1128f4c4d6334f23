// Code page 437 and Unicode: the character each code shows, and back for typed text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode character of each code's glyph; the blank glyphs (0, 32, 255) are U+0020.
extern const std::array<char32_t, 256> CP437_TO_UNICODE;

// The code whose glyph is this character, if code page 437 has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t c);

// Writes c as UTF-8 (one to four bytes) at `out` and returns the end; inline, because
// every snapshot encodes up to 2,000 characters with it.
inline char* putUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}
// putUtf8 onto the end of a string.
void appendUtf8(std::string& out, char32_t c);
// The bytes putUtf8 writes for c; inline, because the terminal output prices every cell with it.
inline int utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// How far the UTF-8 character at the front of some bytes goes, read strictly (overlong
// forms, surrogates, values past U+10FFFF and stray continuation bytes are broken), so
// that bytes arriving one by one and whole texts are judged by one rule.
struct Utf8Extent {
  enum class Kind { Incomplete, Complete, Broken } kind;
  // Complete: the character's bytes; Broken: the bytes before the first one that cannot
  // belong, to be dropped; Incomplete: 0, as every byte so far may still belong.
  std::size_t length = 0;
  char32_t character = 0;  // when Complete
};

// The character at the front of `bytes`, which must not be empty; ASCII is a character of
// one byte.
Utf8Extent readUtf8(std::string_view bytes);

// Takes the first code point of UTF-8 text off its front; a malformed or cut-short
// sequence gives U+FFFD, which no code has. `text` must not be empty.
char32_t takeCodePoint(std::string_view& text);
