// Code page 437 and UTF-8: typed characters back to codes, and text taken apart into code
// points as the hosts' key mappers read it.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> out;
  while (!text.empty()) out.push_back(takeCodePoint(text));
  return out;
}

TEST(TakeCodePoint, WholeSequencesAndMalformedOnes) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> points;
  };
  // clang-format off
  const Case cases[] = {
      {"a", {U'a'}},
      {"\xC3\xA9", {U'\u00E9'}},                 // two bytes
      {"\xE2\x96\x91x", {U'\u2591', U'x'}},      // three bytes, then more text
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},     // four bytes
      {"\x80" "a", {U'\uFFFD', U'a'}},           // a lone continuation byte
      {"\xC3" "a", {U'\uFFFD', U'a'}},           // a lead byte cut short keeps what follows
      {"\xE2\x96", {U'\uFFFD'}},                 // cut short at the end
      {"\xC0\xAF", {U'\uFFFD', U'\uFFFD'}},      // C0 leads only overlong forms
      {"\xE0\x80\xAF", {U'\uFFFD'}},             // an overlong slash, dropped whole
      {"\xED\xA0\x80", {U'\uFFFD'}},             // a surrogate
      {"\xF4\x90\x80\x80", {U'\uFFFD'}},         // past U+10FFFF
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(codePoints(c.text), c.points) << testing::PrintToString(c.text);
}

// Every code's glyph written as UTF-8 and read back is the same character, and typed it
// gives the code back (the blank glyphs give the space, 255 is the no-break space).
TEST(TakeCodePoint, EveryGlyphRoundTrips) {
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    std::string text;
    appendUtf8(text, CP437_TO_UNICODE[code]);
    std::string_view view = text;
    const char32_t c = takeCodePoint(view);
    EXPECT_TRUE(view.empty()) << code;
    EXPECT_EQ(c, CP437_TO_UNICODE[code]) << code;
    EXPECT_EQ(cp437FromUnicode(c), code) << code;
  }
  EXPECT_EQ(cp437FromUnicode(U' '), 32);
  EXPECT_EQ(cp437FromUnicode(U'\u00A0'), 255);
  EXPECT_EQ(cp437FromUnicode(U'\u20AC'), std::nullopt);  // the euro sign has no code
}

}  // namespace
