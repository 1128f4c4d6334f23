// Code page 437 and Unicode: the character each code shows, and back for typed text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode character of each code's glyph; the blank glyphs (0, 32, 255) are U+0020.
extern const std::array<char32_t, 256> CP437_TO_UNICODE;

// The code whose glyph is this character, if code page 437 has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t c);

void appendUtf8(std::string& out, char32_t c);

// Takes the first code point of UTF-8 text off its front; a malformed sequence gives
// U+FFFD, which no code has. `text` must not be empty.
char32_t takeCodePoint(std::string_view& text);
