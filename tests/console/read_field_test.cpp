// The field rules on single lines: plain and quoted fields, blanks, and malformed endings.
#include "console/read_field.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

// How a failed expectation names a field end.
static std::ostream& operator<<(std::ostream& out, FieldEnd end) {
  // There is no default case: a value outside the three enumerators writes nothing, and the stream
  // is still returned after the switch.
  switch (end) {
    case FieldEnd::Comma:
      return out << "Comma";
    case FieldEnd::LineEnd:
      return out << "LineEnd";
    case FieldEnd::Unexpected:
      return out << "Unexpected";
  }
  return out;
}

namespace {

// One call of readField with the whole Field it must return. The views point at string literals,
// so they stay valid for the entire run.
struct FieldCase {
  const char* what;
  std::string_view line;
  // Zero-based offset into line where reading starts. It may lie past the end: "ab" read from 7
  // must give next 2, the line's length.
  std::size_t position;
  Field expected;
};

// The expected next counts from the start of the line, not from position, and lies past the comma
// that ended the field: "fe,26" gives 3 from 0, then 5 from 3. Unexpected covers garbage ended by
// a comma as well as by the line end, so that value alone does not tell which came. Spaces, tabs
// and line feeds are skipped before a field, but only spaces are dropped after a plain one.
const FieldCase FIELD_CASES[] = {
    {"plain field to the line end", "iron", 0, {"iron", 4, FieldEnd::LineEnd}},
    {"plain field ended by a comma", "fe,26", 0, {"fe", 3, FieldEnd::Comma}},
    {"second field, read from past the comma", "fe,26", 3, {"26", 5, FieldEnd::LineEnd}},
    {"blanks of all three kinds around a plain field, inner blank kept",
     " \t\n noble gas  ,x",
     0,
     {"noble gas", 16, FieldEnd::Comma}},
    {"trailing spaces dropped at the line end", "iron   ", 0, {"iron", 7, FieldEnd::LineEnd}},
    {"two commas in a row give the empty text", "a,,b", 2, {"", 3, FieldEnd::Comma}},
    {"a comma at the line end leaves an empty last field", "a,", 2, {"", 2, FieldEnd::LineEnd}},
    {"a trailing tab stays", "ab\t", 0, {"ab\t", 3, FieldEnd::LineEnd}},
    {"a tab before trailing spaces stays", "ab\t  ,c", 0, {"ab\t", 6, FieldEnd::Comma}},
    {"a trailing line feed stays", "ab\n ", 0, {"ab\n", 4, FieldEnd::LineEnd}},
    {"blanks only before the line end", " \t\n ", 0, {"", 4, FieldEnd::LineEnd}},
    {"blanks only before a comma", "  \t,x", 0, {"", 4, FieldEnd::Comma}},
    {"empty line", "", 0, {"", 0, FieldEnd::LineEnd}},
    {"a position past the end reads as the end", "ab", 7, {"", 2, FieldEnd::LineEnd}},
    {"a quote inside a plain field is an ordinary character", "a\"b\",c", 0, {"a\"b\"", 5, FieldEnd::Comma}},
    {"bytes above 127 are ordinary characters",
     "\xC4\xC4\xC4\xC4,1+",
     0,
     {"\xC4\xC4\xC4\xC4", 5, FieldEnd::Comma}},
    {"quoted field keeps commas and blanks inside, blanks after it skipped",
     "\" a, b \" \t,c",
     0,
     {" a, b ", 11, FieldEnd::Comma}},
    {"quoted field at the line end, blanks after it skipped", "  \"he\" \t", 0, {"he", 8, FieldEnd::LineEnd}},
    {"empty quoted field", "\"\",x", 0, {"", 3, FieldEnd::Comma}},
    {"quoted field read after a comma", "x, \"y\"", 2, {"y", 6, FieldEnd::LineEnd}},
    {"quote without closing quote takes the rest, trailing blanks kept",
     "\"ab, c  ",
     0,
     {"ab, c  ", 8, FieldEnd::LineEnd}},
    {"a lone quote is the empty text", "\"", 0, {"", 1, FieldEnd::LineEnd}},
    {"garbage after a closing quote, dropped up to the next comma",
     "\"ab\"x y,c",
     0,
     {"ab", 8, FieldEnd::Unexpected}},
    {"garbage after a closing quote and blanks", "\"ab\" \tx", 0, {"ab", 7, FieldEnd::Unexpected}},
    {"a second quoted field right after the first is garbage",
     "\"a\"\"b\"",
     0,
     {"a", 6, FieldEnd::Unexpected}},
    {"garbage ending in a comma at the line end", "\"ab\"x,", 0, {"ab", 6, FieldEnd::Unexpected}},
};

TEST(ReadField, CutsOneFieldByTheFieldRules) {
  for (const FieldCase& c : FIELD_CASES) {
    SCOPED_TRACE(c.what);
    const Field got = readField(c.line, c.position);
    // The members are compared one by one without stopping, so a failing case shows each member
    // that differs.
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.next, c.expected.next);
    EXPECT_EQ(got.end, c.expected.end);
  }
}

// Reading a line field after field from its start visits every comma-separated piece once and
// stops at the line end, whatever the blanks, quotes and empty pieces in it.
TEST(ReadField, WalksALineFieldByField) {
  // The positions run 0, 4, 12, 13, 17, 19: the comma inside the quotes does not split, and the
  // empty piece at 12 still uses up its comma.
  const std::string_view line = " a , \"b,c\" ,,\td\t,\"e";
  const std::string expected[] = {"a", "b,c", "", "d\t", "e"};
  const std::size_t last = std::size(expected) - 1;
  std::size_t position = 0;
  for (std::size_t i = 0; i <= last; ++i) {
    SCOPED_TRACE(expected[i]);
    const Field field = readField(line, position);
    EXPECT_EQ(field.text, expected[i]);
    EXPECT_EQ(field.end, i < last ? FieldEnd::Comma : FieldEnd::LineEnd);
    // Strict progress holds here because the last piece is not empty; an empty last field returns
    // next equal to position, as "a," read from 2 does. A failure ends the test, since later reads
    // would start from the wrong place.
    ASSERT_GT(field.next, position);
    position = field.next;
  }
  // The unclosed quote takes the rest of the line, so the final position is its length, 19.
  EXPECT_EQ(position, line.size());
}

}  // namespace
