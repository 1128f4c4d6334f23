// The report sheet: placement by length inside the cell, whole sheets, the frame's pixels.
#include <gtest/gtest.h>

#include "support/session.h"

namespace {

// The report sheet of the element with this atomic number, as it waits for a key.
Screen sheetOf(const std::string& number) {
  HeadlessHost host;
  host.type("a" + number + "\r");
  runSession(host);
  return host.lastFrame(Moment::PollKey);
}

// The text written from (row, column) on, and nothing written just before it.
::testing::AssertionResult standsAt(const Screen& s, int row, int column, std::string_view text) {
  if (column > 1 && s.cell(row, column - 1) != ' ')
    return ::testing::AssertionFailure() << "something stands before column " << column;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (s.cell(row, column + static_cast<int>(i)) != static_cast<std::uint8_t>(text[i]))
      return ::testing::AssertionFailure() << "'" << text << "' is not at " << row << "," << column;
  if (s.cell(row, column + static_cast<int>(text.size())) != ' ')
    return ::testing::AssertionFailure() << "something follows '" << text << "'";
  return ::testing::AssertionSuccess();
}

TEST(ReportSheet, CellValuesArePlacedByTheirLength) {
  struct Case {
    const char* number;
    int row, column;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      // atomic number: one digit at 41, two or three at 40
      {"1", 4, 41, "1"}, {"26", 4, 40, "26"}, {"103", 4, 40, "103"},
      // display symbol: capital first letter; one letter at 41, two at 40
      {"1", 6, 41, "H"}, {"26", 6, 40, "Fe"}, {"74", 6, 41, "W"}, {"103", 6, 40, "Lr"},
      // mass: 3 -> 40, 5 -> 39, 6 or 7 -> 38, 8 -> 37
      {"86", 8, 40, "222"}, {"3", 8, 39, "6.941"}, {"1", 8, 38, "1.0079"},
      {"33", 8, 38, "74.9216"}, {"13", 8, 37, "26.98154"},
      // group above the cell: 4 or 5 letters at 39, 2 or 3 at 40
      {"1", 2, 40, "IA"}, {"4", 2, 40, "IIA"}, {"103", 2, 39, "IIIB"}, {"2", 2, 39, "VIIIA"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_TRUE(standsAt(sheetOf(c.number), c.row, c.column, c.text)) << c.number;
}

TEST(ReportSheet, WholeSheetsMatchTheirGoldenScreens) {
  for (const char* element : {"1", "13", "85", "103"}) {
    SCOPED_TRACE(element);
    EXPECT_TRUE(matchesGolden(sheetOf(element), std::string("lookup/golden/sheet_") + element + ".txt"));
  }
}

TEST(ReportSheet, CellFrameIsDrawnPixelForPixel) {
  const Raster r = sheetOf("26").raster();
  for (int x = 280; x <= 360; ++x) {
    EXPECT_TRUE(r.pixel(x, 20)) << x;
    EXPECT_TRUE(r.pixel(x, 70)) << x;
  }
  for (int y = 20; y <= 70; ++y) {
    EXPECT_TRUE(r.pixel(280, y)) << y;
    EXPECT_TRUE(r.pixel(360, y)) << y;
  }
  EXPECT_FALSE(r.pixel(279, 20));
  EXPECT_FALSE(r.pixel(361, 70));
  EXPECT_FALSE(r.pixel(280, 71));
  // nothing else of the sheet touches the frame's cells on rows 3 and 9
  EXPECT_FALSE(r.pixel(290, 19));
  EXPECT_FALSE(r.pixel(290, 21));
}

TEST(ReportSheet, UnknownValueStandsBetweenLabelAndUnit) {
  const Screen s = sheetOf("85");
  EXPECT_TRUE(standsAt(s, 13, 45, "Density:"));
  EXPECT_EQ(screenTextRows(s)[12].substr(44), "Density: ──── g/cm^3");
}

TEST(ReportSheet, AnyKeyReturnsToTheSameMenu) {
  HeadlessHost host;
  host.type("a26\r").press(Keystroke::extended(Scan::F1)).type("q");
  EXPECT_EQ(runSession(host).reason, ProgramEndReason::Quit);
  EXPECT_TRUE(matchesGolden(host.lastFrame(Moment::PollKey), "lookup/golden/menu.txt"));
}

}  // namespace
