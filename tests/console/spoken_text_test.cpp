// The screen read for speech: written codes only, markers as words, rows parted into fields.
#include "console/spoken_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr SpokenWord UNKNOWN[] = {{"\xC4\xC4\xC4\xC4", "unknown"}};

// Frames are drawn lines: their cells read blank, the text inside and beside them is read.
TEST(SpokenText, DrawnLinesReadBlankAndTheMarkerReadsAsItsWord) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  ASSERT_TRUE(screen.drawLine(0, 3, 639, 3));     // across row 1
  ASSERT_TRUE(screen.drawLine(4, 0, 4, 199));     // down column 1
  ASSERT_TRUE(screen.drawLine(100, 8, 100, 15));  // through "Fe" on row 2
  screen.moveCursor(2, 12);
  screen.writeText("Fe");
  screen.moveCursor(3, 7);
  screen.writeText("Density: \xC4\xC4\xC4\xC4 g/cm^3");
  screen.moveCursor(4, 7);
  screen.writeText("one \xC4 line, three \xC4\xC4\xC4, five \xC4\xC4\xC4\xC4\xC4");
  screen.moveCursor(5, 1);
  screen.writeChar(0);
  screen.writeChar(1);
  screen.writeChar(' ');
  screen.writeChar(255);
  screen.writeChar('x');
  const auto rows = spokenRows(screen, UNKNOWN);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "           Fe");
  EXPECT_EQ(rows[2], "      Density: unknown g/cm^3");
  EXPECT_EQ(rows[3], "      one ─ line, three ───, five unknown─");
  EXPECT_EQ(rows[4], " ☺  x");
  for (int row = 6; row <= TEXT_ROWS; ++row) EXPECT_EQ(rows[row - 1], "") << row;
  // Without words the marker is what it shows.
  EXPECT_EQ(spokenRows(screen, {})[2], "      Density: ──── g/cm^3");
}

// The reading goes to terminals as it is: no code written in a cell may reach them as a
// control character.
TEST(SpokenText, EveryCodeReadsAsAPrintableCharacter) {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    screen.moveCursor(code / TEXT_COLUMNS + 1, code % TEXT_COLUMNS + 1);
    screen.writeChar(static_cast<std::uint8_t>(code));
    ASSERT_EQ(screen.cell(code / TEXT_COLUMNS + 1, code % TEXT_COLUMNS + 1), code);
  }
  for (const std::string& row : spokenRows(screen, {})) {
    for (const char c : row) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 32 && byte != 127) << "byte " << int(byte) << " in " << row;
    }
  }
}

TEST(SpokenText, FieldsArePartedByThreeBlanksOrMore) {
  struct FieldCase {
    std::string_view row;
    std::vector<std::string_view> fields;
  };
  const FieldCase CASES[] = {
      {"", {}},
      {"     ", {}},
      {"Fe", {"Fe"}},
      {"   1) Search by Element (N)ame", {"1) Search by Element (N)ame"}},
      {"* * * ORBITALIS * * *  v 1.01", {"* * * ORBITALIS * * *  v 1.01"}},
      {"      Heat of Fusion: 13.8 kJ/mol           Description: transition element",
       {"Heat of Fusion: 13.8 kJ/mol", "Description: transition element"}},
      {"a   b    c", {"a", "b", "c"}},
      {"a  b", {"a  b"}},
      {"trailing   ", {"trailing"}},
  };
  for (const FieldCase& c : CASES) EXPECT_EQ(spokenFields(c.row), c.fields) << c.row;
}

}  // namespace
