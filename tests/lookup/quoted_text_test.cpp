// Quoting outside text for the terminal: what stays, what becomes byte escapes.
#include "lookup/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

#include "lookup/unicode_classes.h"

namespace {

TEST(QuotedText, KeepsControlAndBrokenBytesOffTheTerminal) {
  struct Case {
    std::string query, quoted;
  };
  // clang-format off
  const Case cases[] = {
      {"xyz", "xyz"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // printable UTF-8 stays
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                        // C1 control (CSI)
      {"\xe2\x80\xae" "abc", "\\xe2\\x80\\xaeabc"},               // right-to-left override
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},                                 // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate
      {"\xe2\x94", "\\xe2\\x94"},                                 // cut short
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},               // past U+10FFFF
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(quotedForTerminal(c.query), c.quoted) << c.quoted;
}

// What shows nothing, or joins the character before it, is escaped as the controls are: the
// text between the quotes is all there is to see.
TEST(QuotedText, EscapesInvisibleCharactersAndMarksThatWouldJoinTheQuote) {
  struct Case {
    std::string query, quoted;
  };
  // clang-format off
  const Case cases[] = {
      {"fe\xf3\xa0\x81\x81", "fe\\xf3\\xa0\\x81\\x81"},               // U+E0041, a tag letter
      {"\xf3\xa0\x80\x81", "\\xf3\\xa0\\x80\\x81"},                   // U+E0001, the language tag
      {"f\xc2\xad" "e", "f\\xc2\\xade"},                                // U+00AD, the soft hyphen
      {"\xd8\x80", "\\xd8\\x80"},                                        // U+0600, an Arabic number sign
      {"\xe1\xa0\x8e", "\\xe1\\xa0\\x8e"},                              // U+180E, the Mongolian vowel separator
      {"\xef\xbf\xb9", "\\xef\\xbf\\xb9"},                              // U+FFF9, an interlinear annotation
      {"\xf0\x9d\x85\xb3", "\\xf0\\x9d\\x85\\xb3"},                    // U+1D173, a musical format
      {"\xe3\x85\xa4", "\\xe3\\x85\\xa4"},                              // U+3164, a Hangul filler
      {"\xe1\x85\x9f", "\\xe1\\x85\\x9f"},                              // U+115F, another
      {"\xef\xbe\xa0", "\\xef\\xbe\\xa0"},                              // U+FFA0, the half-width filler
      {"a\xef\xb8\x8f", "a\\xef\\xb8\\x8f"},                            // U+FE0F, a variation selector
      {"\xe2\x81\xa0", "\\xe2\\x81\\xa0"},                              // U+2060, the word joiner
      {"\xcc\x81" "fe", "\\xcc\\x81fe"},                                 // U+0301 at the start
      {"e\xcc\x81", "e\xcc\x81"},                                        // ... on its letter it stays
      {" \xcc\x81", " \xcc\x81"},                                        // ... and on a blank
      {"\x01\xcc\x81", "\\x01\\xcc\\x81"},                              // ... after an escape it goes too
      {"\"\xcc\x81", "\\\"\\xcc\\x81"},                                // ... as after an escaped quote
      {"\xe2\x83\x9d", "\\xe2\\x83\\x9d"},                              // U+20DD, an enclosing mark
      {"\xe0\xa4\x95\xe0\xa4\xbf", "\xe0\xa4\x95\xe0\xa4\xbf"},          // a spacing mark on its letter
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(quotedForTerminal(c.query), c.quoted) << c.quoted;
}

// The generated classes are sorted ranges that do not touch, as the search over them needs.
TEST(QuotedText, TheCodePointClassesAreSortedRanges) {
  for (const auto ranges : {INVISIBLE_CODE_POINTS, COMBINING_CODE_POINTS}) {
    ASSERT_FALSE(ranges.empty());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_LE(ranges[i].first, ranges[i].last) << i;
      if (i > 0) {
        EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1) << i;
      }
    }
  }
  EXPECT_TRUE(inRanges(INVISIBLE_CODE_POINTS, 0xE0001));
  EXPECT_TRUE(inRanges(INVISIBLE_CODE_POINTS, 0x00AD));
  EXPECT_FALSE(inRanges(INVISIBLE_CODE_POINTS, U'\u00e9'));
  EXPECT_TRUE(inRanges(COMBINING_CODE_POINTS, 0x0300));
  EXPECT_TRUE(inRanges(COMBINING_CODE_POINTS, 0x036F));
  EXPECT_FALSE(inRanges(COMBINING_CODE_POINTS, 0x0370));
  EXPECT_FALSE(inRanges(COMBINING_CODE_POINTS, 0));
}

}  // namespace
