// Lines typed in the terminal's line mode as keystrokes: text kept, key sequences dropped.
#include "platform/plain/typed_line.h"

#include <gtest/gtest.h>

#include "tests/console/line_test_keys.h"

namespace {

// Each case passes one line to typedLineKeys and compares the complete key list, so a missing,
// extra or reordered key fails it.
TEST(TypedLine, KeepsTheTextAndDropsTheTerminalsKeySequences) {
  struct LineCase {
    const char* what;
    std::string_view line;
    Keys keys;
  };
  // The euro case splits its literal before "b" because a hex escape takes every hex digit after
  // it: "\xacb" would be one escape, not two characters. In the last case 0xff starts no UTF-8
  // character and 0xc3 lacks its second byte, yet the z after them must survive.
  const LineCase CASES[] = {
      {"text", "Fe 26", typed("Fe 26")},
      {"nothing", "", {}},
      {"a cursor key", "ne\x1b[D\x1b[Con", typed("neon")},
      {"a cursor key with parameters", "a\x1b[1;5Cb", typed("ab")},
      {"application cursor keys", "\x1bOAx\x1bOB", typed("x")},
      {"Alt and a letter", "\x1bxy", typed("y")},
      {"a sequence cut short by the line end", "ab\x1b[1;", typed("ab")},
      {"a lone Esc at the end", "ab\x1b", typed("ab")},
      {"Tab is typed", "a\tb", typed("a") + TAB + typed("b")},
      {"control characters are no text", "a\x01\x7f\x08z", typed("az")},
      {"UTF-8 by the code page", "caf\xc3\xa9 \xe2\x94\x80",
       typed("caf") + code(130) + typed(" ") + code(196)},
      {"a character the code page lacks",
       "a\xe2\x82\xac"
       "b",
       typed("ab")},
      {"broken UTF-8", "a\xff\xc3z", typed("az")},
  };
  for (const LineCase& c : CASES) EXPECT_EQ(typedLineKeys(c.line), c.keys) << c.what;
}

}  // namespace
