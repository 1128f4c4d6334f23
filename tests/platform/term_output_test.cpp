// The terminal output as a table: a Screen in, the bytes out, read back by a model terminal
// that accepts nothing but the host's own sequences.
#include "platform/terminal/term_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/console/line_test_keys.h"
#include "tests/platform/terminal_model.h"
#include "tests/support/session.h"
#include "tests/support/written_screen.h"

namespace {

// A model terminal with the host's start sequence already obeyed.
TerminalModel startedModel(int rows, int columns) {
  TerminalModel model(rows, columns);
  model.feed("\x1b[?1049h\x1b[?25l");
  return model;
}

TEST(TermOutput, TheFirstFrameWritesEveryCellWithExplicitColours) {
  struct Size {
    int rows, columns;
    Cursor pictureOrigin;
  };
  for (const Size size :
       {Size{25, 80, {1, 1}}, Size{30, 100, {3, 11}}, Size{26, 81, {1, 1}}, Size{60, 200, {18, 61}}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    TermOutput output(size.rows, size.columns);
    TerminalModel model = startedModel(size.rows, size.columns);
    const Screen screen = writtenScreen({{{1, 1}, "Fe"}, {{25, 79}, "Zn"}});
    model.feed(output.frame(screen));
    EXPECT_EQ(model.faults, std::vector<std::string>{});
    EXPECT_EQ(model.unwrittenCells(), 0);
    EXPECT_EQ(model.text(size.pictureOrigin.row, size.pictureOrigin.column, 2), "Fe");
    EXPECT_EQ(model.text(size.pictureOrigin.row + 24, size.pictureOrigin.column + 78, 2), "Zn");
    // Text mode is light grey on black.
    EXPECT_EQ(model.cell(size.pictureOrigin.row, size.pictureOrigin.column).foreground, 37);
    EXPECT_EQ(model.cell(size.pictureOrigin.row, size.pictureOrigin.column).background, 40);
  }
}

struct ChangeCase {
  const char* what;
  std::function<void(Screen&)> change;
  // Exactly what the second frame writes, from the terminal's cursor where the first frame
  // left it: on the console's, after "Hg" at row 2.
  std::string bytes;
};

const std::vector<ChangeCase> CHANGE_CASES = {
    {"nothing", [](Screen&) {}, ""},
    {"two characters", [](Screen& s) { s.moveCursor(3, 5), s.writeText("Fe"); }, "\n\x1b[2CFe"},
    {"a long gap on the row is moved over", [](Screen& s) { s.moveCursor(3, 5), s.writeText("A     B"); },
     "\n\x1b[2CA\x1b[5CB"},
    {"a short gap is written again", [](Screen& s) { s.moveCursor(3, 5), s.writeText("A   B"); },
     "\n\x1b[2CA   B"},
    {"a gap of box characters is moved over",
     [](Screen& s) { s.moveCursor(7, 1), s.writeChar(196), s.writeChar(196), s.writeChar(196); },
     "\x1b[7H\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80"},
    {"the next row from column 1",
     [](Screen& s) { s.moveCursor(3, 70), s.writeText("x"), s.moveCursor(4, 1), s.writeText("y"); },
     "\n\x1b[67Cx\n\ry"},
    {"the next row in the same column",
     [](Screen& s) { s.moveCursor(3, 10), s.writeText("x"), s.moveCursor(4, 11), s.writeText("y"); },
     "\n\x1b[7Cx\ny"},
    {"rows further down, back along the row",
     [](Screen& s) {
       s.moveCursor(3, 40), s.writeText("x"), s.moveCursor(4, 38), s.writeText("y"), s.moveCursor(9, 39),
           s.writeText("z");
     },
     "\n\x1b[37Cx\n\x1b[3Dy\x1b[5Bz"},
    {"the same character written again", [](Screen& s) { s.moveCursor(2, 1), s.writeText("Hg"); }, ""},
    {"rows apart",
     [](Screen& s) { s.moveCursor(1, 1), s.writeText("x"), s.moveCursor(25, 80), s.writeText("y"); },
     "\x1b[Hx\x1b[25;80Hy\x1b[25;80H"},
    {"a box character by its code", [](Screen& s) { s.moveCursor(4, 4), s.writeChar(196); },
     "\n\n\x1b[C\xe2\x94\x80"},
    {"a blanked cell is written as a blank", [](Screen& s) { s.moveCursor(2, 2), s.writeText(" "); },
     "\x1b[D "},
    {"overwrite mark", [](Screen& s) { s.moveCursor(5, 10), s.setMark(EditMark::Overwrite); },
     "\x1b[5;10H\x1b[7m \x1b[D"},
    {"insert mark", [](Screen& s) { s.moveCursor(2, 2), s.setMark(EditMark::Insert); },
     "\x1b[D\x1b[4mg\x1b[D"},
};

TEST(TermOutput, WritesOnlyTheCellsThatChanged) {
  for (const auto& c : CHANGE_CASES) {
    SCOPED_TRACE(c.what);
    TermOutput output;
    Screen screen = writtenScreen({{{2, 1}, "Hg"}});
    output.frame(screen);
    c.change(screen);
    EXPECT_EQ(output.frame(screen), c.bytes);
    EXPECT_EQ(output.frame(screen), "") << "the same screen twice";
  }
}

TEST(TermOutput, TheMarkMovesAndLeavesOnlyTheCellsItTouched) {
  TermOutput output;
  TerminalModel model = startedModel(25, 80);
  Screen screen = writtenScreen({{{23, 17}, "What? ab"}});
  screen.setMark(EditMark::Overwrite);
  model.feed(output.frame(screen));
  EXPECT_TRUE(model.cell(23, 25).reverse);
  EXPECT_EQ(model.text(23, 25, 1), " ");

  const long long before = model.cellWrites;
  screen.setMark(EditMark::Insert);
  model.feed(output.frame(screen));
  EXPECT_FALSE(model.cell(23, 25).reverse);
  EXPECT_TRUE(model.cell(23, 25).underline);
  screen.moveCursor(23, 24);
  model.feed(output.frame(screen));
  EXPECT_FALSE(model.cell(23, 25).underline);
  EXPECT_TRUE(model.cell(23, 24).underline);
  EXPECT_EQ(model.text(23, 24, 1), "b");
  screen.setMark(EditMark::None);
  model.feed(output.frame(screen));
  EXPECT_FALSE(model.cell(23, 24).underline);
  EXPECT_EQ(model.cellWrites - before, 4);
  EXPECT_EQ(model.faults, std::vector<std::string>{});
}

// The menu's frame: a cell that a line crosses is never blank, and the lines join.
TEST(TermOutput, FramesAreDrawnByTheirConnections) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  for (auto [x1, y1, x2, y2] :
       {std::array{100, 0, 500, 0}, std::array{500, 0, 500, 150}, std::array{500, 150, 100, 150},
        std::array{100, 150, 100, 0}, std::array{100, 25, 500, 25}})
    screen.drawLine(x1, y1, x2, y2);
  TermOutput output;
  TerminalModel model = startedModel(25, 80);
  model.feed(output.frame(screen));
  EXPECT_EQ(model.faults, std::vector<std::string>{});
  EXPECT_EQ(model.row(1).substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(model.text(1, 13, 1), "┌");
  EXPECT_EQ(model.text(1, 14, 49), [] {
    std::string s;
    for (int i = 0; i < 49; ++i) s += "─";
    return s;
  }());
  EXPECT_EQ(model.text(1, 63, 1), "┐");
  EXPECT_EQ(model.text(4, 13, 1), "├");
  EXPECT_EQ(model.text(4, 63, 1), "┤");
  for (int row = 2; row <= 18; ++row) {
    if (row == 4) continue;
    EXPECT_EQ(model.text(row, 13, 1), "│") << row;
    EXPECT_EQ(model.text(row, 63, 1), "│") << row;
  }
  EXPECT_EQ(model.text(19, 13, 1), "└");
  EXPECT_EQ(model.text(19, 63, 1), "┘");
  // Graphics mode is white on black.
  EXPECT_EQ(model.cell(1, 13).foreground, 97);
  EXPECT_EQ(model.cell(10, 40).foreground, 97);
}

// A cell with pixels that join no neighbour shows the block character of the quarters that
// hold them: every one of the fifteen, each in a cell of its own between blank ones.
TEST(TermOutput, LoosePixelsShowAsTheQuarterBlocksTheyFill) {
  struct Quarter {
    int x, y;  // a pixel inside the quarter, off the cell's edges
  };
  constexpr Quarter QUARTERS[] = {
      {2, 2}, {5, 2}, {2, 5}, {5, 5}};  // top left, top right, bottom left, bottom right
  const std::string expected = "▘ ▝ ▀ ▖ ▌ ▞ ▛ ▗ ▚ ▐ ▜ ▄ ▙ ▟ █";
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  for (int mask = 1; mask < 16; ++mask) {
    const int left = (mask - 1) * 2 * 8, top = 8;  // row 2, columns 1, 3, 5 ...
    for (int quarter = 0; quarter < 4; ++quarter)
      if (mask & (1 << quarter))
        screen.drawLine(left + QUARTERS[quarter].x, top + QUARTERS[quarter].y, left + QUARTERS[quarter].x,
                        top + QUARTERS[quarter].y);
  }
  TermOutput output;
  TerminalModel model = startedModel(25, 80);
  model.feed(output.frame(screen));
  EXPECT_EQ(model.faults, std::vector<std::string>{});
  EXPECT_EQ(model.text(2, 1, 29), expected);
  EXPECT_EQ(model.row(1), std::string(80, ' '));
  EXPECT_EQ(model.row(3), std::string(80, ' '));
}

TEST(TermOutput, ControlCodesInCellsShowAsTheirPictures) {
  Screen screen;
  screen.moveCursor(1, 1);
  for (int code : {0, 1, 3, 7, 8, 9, 10, 13, 27, 127, 155, 255})
    screen.writeChar(static_cast<std::uint8_t>(code));
  TermOutput output;
  TerminalModel model = startedModel(25, 80);
  const std::string bytes = output.frame(screen);
  model.feed(bytes);
  EXPECT_EQ(model.faults, std::vector<std::string>{});
  EXPECT_EQ(model.text(1, 1, 12), " ☺♥•◘○◙♪←⌂¢ ");
  // Only ESC opens the host's own sequences; no other control byte and no C1 code.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    EXPECT_TRUE(b >= 0x20 || b == 0x1b) << "byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x7f);
    if (b == 0xc2) {
      EXPECT_GE(static_cast<unsigned char>(bytes[i + 1]), 0xa0) << "C1 control";
    }
  }
}

// The notice's words as the terminal shows them, row after row.
std::string shownWords(const TerminalModel& model) {
  std::string words;
  for (int row = 1; row <= model.rows(); ++row) {
    std::string text = model.row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    if (text.empty()) continue;
    words += (words.empty() ? "" : " ") + text;
  }
  return words;
}

TEST(TermOutput, ATerminalTooSmallForTheWindowShowsANoticeUntilItIsLargeEnough) {
  TermOutput output(20, 60);
  TerminalModel model = startedModel(20, 60);
  Screen screen = writtenScreen({{{1, 1}, "Fe"}});
  model.feed(output.frame(screen));
  EXPECT_EQ(model.faults, std::vector<std::string>{});
  EXPECT_EQ(model.unwrittenCells(), 0);
  EXPECT_EQ(shownWords(model), "The terminal is 60x20; ORBITALIS needs at least 80x16. Ctrl-C quits.");
  EXPECT_FALSE(model.contains("Fe"));
  screen.writeText("Cu");
  EXPECT_EQ(output.frame(screen), "") << "the notice stays as it is";

  // Too small in one direction only; a narrow terminal gets the words on several rows.
  struct Size {
    int rows, columns;
  };
  for (const Size size : {Size{30, 20}, Size{15, 80}, Size{25, 79}, Size{1, 1}}) {
    const std::string name = std::to_string(size.columns) + "x" + std::to_string(size.rows);
    SCOPED_TRACE(name);
    output.resize(size.rows, size.columns);
    model.resize(size.rows, size.columns);
    model.feed(output.frame(screen));
    EXPECT_EQ(model.faults, std::vector<std::string>{});
    EXPECT_EQ(model.unwrittenCells(), 0);
    if (size.rows > 4) {
      EXPECT_EQ(shownWords(model),
                "The terminal is " + name + "; ORBITALIS needs at least 80x16. Ctrl-C quits.");
    }
  }

  output.resize(25, 80);
  model.resize(25, 80);
  model.feed(output.frame(screen));
  EXPECT_EQ(model.faults, std::vector<std::string>{});
  EXPECT_EQ(model.unwrittenCells(), 0);
  EXPECT_EQ(model.text(1, 1, 4), "FeCu");
}

// A terminal of 16 to 24 rows shows a window of the picture's rows: from the top while that
// holds the text and the cursor, else the window ending on the lower of the cursor's row and
// the lowest row with anything on it.
TEST(TermOutput, AShortTerminalShowsTheWindowOfRowsThatHoldsTheCursorAndTheText) {
  struct WindowCase {
    const char* what;
    int rows;
    int lowestText;  // the row of the lowest text (0: none)
    Cursor cursor;
    bool marked;  // the overwrite mark on the cursor's cell, else a blank cursor row
    int firstShown;
  };
  const WindowCase CASES[] = {
      {"everything fits in 24 rows", 24, 19, {15, 33}, true, 1},
      {"a prompt on row 23 fits in 23 rows", 23, 23, {23, 50}, true, 1},
      {"a prompt on row 23 in 16 rows", 16, 23, {23, 50}, true, 8},
      {"a blank cursor row under the text costs no row of text", 23, 23, {24, 1}, false, 1},
      {"the same in 16 rows", 16, 23, {24, 1}, false, 8},
      {"the cursor above text further down", 16, 23, {20, 5}, true, 5},
      {"the cursor above the text's end, all of it in the window", 20, 24, {2, 1}, true, 1},
      {"a blank screen", 16, 0, {1, 1}, true, 1},
  };
  for (const WindowCase& c : CASES) {
    SCOPED_TRACE(c.what);
    Screen screen;
    screen.moveCursor(1, 1);
    screen.writeText("top");
    if (c.lowestText == 0) screen.clearScreen();
    if (c.lowestText > 0) {
      screen.moveCursor(c.lowestText, 70);
      screen.writeText("low");
    }
    screen.moveCursor(c.cursor.row, c.cursor.column);
    if (c.marked) screen.setMark(EditMark::Overwrite);
    TermOutput output(c.rows, 80);
    TerminalModel model = startedModel(c.rows, 80);
    model.feed(output.frame(screen));
    EXPECT_EQ(model.faults, std::vector<std::string>{});
    EXPECT_EQ(model.unwrittenCells(), 0);
    EXPECT_EQ(output.firstShownRow(), c.firstShown);
    for (int row = 1; row <= c.rows; ++row) {
      const int pictureRow = c.firstShown + row - 1;
      EXPECT_EQ(model.text(row, 1, 3), pictureRow == 1 && c.lowestText > 0 ? "top" : "   ") << row;
      EXPECT_EQ(model.text(row, 70, 3), pictureRow == c.lowestText ? "low" : "   ") << row;
      EXPECT_EQ(model.cell(row, c.cursor.column).reverse, c.marked && pictureRow == c.cursor.row) << row;
    }
  }
}

// The window follows the cursor down and back up, writing only the cells that differ.
TEST(TermOutput, TheWindowMovesWithTheCursorWritingOnlyWhatDiffers) {
  TermOutput output(16, 80);
  TerminalModel model = startedModel(16, 80);
  Screen screen = writtenScreen({{{1, 1}, "Search"}, {{12, 1}, "Middle"}});
  model.feed(output.frame(screen));
  EXPECT_EQ(model.text(12, 1, 6), "Middle");

  screen.moveCursor(23, 17);
  screen.writeText("What is the element symbol? ");
  screen.setMark(EditMark::Overwrite);
  const long long before = model.cellWrites;
  model.feed(output.frame(screen));
  EXPECT_EQ(output.firstShownRow(), 8);
  EXPECT_EQ(model.text(5, 1, 6), "Middle");
  EXPECT_EQ(model.text(16, 17, 28), "What is the element symbol? ");
  EXPECT_TRUE(model.cell(16, 45).reverse);
  EXPECT_LT(model.cellWrites - before, 80) << "the rows that are blank in both windows stay as they are";

  screen.clearScreen();
  screen.moveCursor(1, 1);
  screen.writeText("Menu");
  model.feed(output.frame(screen));
  EXPECT_EQ(output.firstShownRow(), 1);
  EXPECT_EQ(model.text(1, 1, 6), "Menu  ");
  EXPECT_FALSE(model.contains("Middle"));
  EXPECT_FALSE(model.contains("symbol"));
  EXPECT_EQ(model.faults, std::vector<std::string>{});
}

// Around the picture the terminal is cleared by one erase with the background set, so a
// frame costs the picture, never the terminal: the largest size a terminal can report too.
TEST(TermOutput, AnyTerminalSizeCostsOnlyThePicture) {
  const Screen screen = writtenScreen({{{1, 1}, "Fe"}, {{25, 79}, "Zn"}});
  const std::size_t pictureBytes = TermOutput(25, 80).frame(screen).size();
  struct Size {
    int rows, columns;
  };
  for (const Size size : {Size{26, 81}, Size{60, 200}, Size{10000, 10000}, Size{65535, 65535}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    TermOutput output(size.rows, size.columns);
    TerminalModel model = startedModel(size.rows, size.columns);
    const std::string bytes = output.frame(screen);
    EXPECT_LT(bytes.size(), pictureBytes + 25 * 16 + 16) << "a move per row and one erase more";
    model.feed(bytes);
    EXPECT_EQ(model.faults, std::vector<std::string>{});
    EXPECT_EQ(model.unwrittenCells(), 0);
    const int top = (size.rows - 25) / 2 + 1, left = (size.columns - 80) / 2 + 1;
    EXPECT_EQ(model.text(top, left, 2), "Fe");
    EXPECT_EQ(model.text(top + 24, left + 78, 2), "Zn");
    EXPECT_EQ(model.cell(size.rows, size.columns).background, 40);
  }
}

TEST(TermOutput, InvalidateAndModeChangesRedrawEverything) {
  TermOutput output;
  TerminalModel model = startedModel(25, 80);
  Screen screen = writtenScreen({{{1, 1}, "Fe"}});
  model.feed(output.frame(screen));
  output.invalidate();
  model.resize(25, 80);  // the terminal was cleared behind the host's back
  model.feed(output.frame(screen));
  EXPECT_EQ(model.unwrittenCells(), 0);
  EXPECT_EQ(model.text(1, 1, 2), "Fe");

  screen.setMode(ScreenMode::GraphicsMode);
  const long long before = model.cellWrites;
  model.feed(output.frame(screen));
  EXPECT_EQ(model.cellWrites - before, 80 * 25);
  EXPECT_EQ(model.cell(1, 1).foreground, 97);
  EXPECT_EQ(model.text(1, 1, 2), "  ");
  EXPECT_EQ(model.faults, std::vector<std::string>{});
}

// Screen readers and braille displays follow the terminal's cursor, hidden as it is: after
// every frame of a whole session it stands on the console's cursor cell, through the
// centring and the window of rows a short terminal shows (on the window's last row when the
// cursor's row is a blank one below it).
TEST(TermOutput, AfterEveryFrameTheTerminalsCursorStandsOnTheConsoles) {
  struct SessionCase {
    const char* what;
    Keys keys;
    Moment moment;  // the frame looked at: the last one at this moment
    Cursor cursor;  // the console's cursor there
  };
  const SessionCase SESSIONS[] = {
      {"the menu", {}, Moment::PollKey, {16, 1}},
      {"typing, after the typed text", typed("niro"), Moment::EditKey, {23, 53}},
      {"moving, on the character moved to",
       typed("niron") + LEFT + LEFT + HOME + RIGHT,
       Moment::EditKey,
       {23, 51}},
      {"a report sheet, on the line below its prompt", typed("sfe") + ENTER, Moment::PollKey, {24, 1}},
      {"not found, on the line below its prompt", typed("nxyz") + ENTER, Moment::PollKey, {24, 1}},
      {"a break's stop, after its message", typed("nab") + ctrl('c'), Moment::StopKey, {24, 32}},
  };
  struct Size {
    int rows, columns;
  };
  for (const SessionCase& c : SESSIONS) {
    HeadlessHost host;
    host.inputConsole = host.outputConsole = true;
    for (const Keystroke& k : c.keys) host.press(k);
    runSession(host);
    const Screen& looked = host.lastFrame(c.moment);
    EXPECT_EQ(looked.cursor(), c.cursor) << c.what;
    for (const Size size : {Size{25, 80}, Size{24, 80}, Size{16, 80}, Size{30, 100}}) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(size.columns) + "x" +
                   std::to_string(size.rows));
      TermOutput output(size.rows, size.columns);
      TerminalModel model = startedModel(size.rows, size.columns);
      const int height = std::min(size.rows, 25);
      const int top = (size.rows - height) / 2 + 1, left = (size.columns - 80) / 2 + 1;
      for (const PresentedFrame& frame : host.frames) {
        model.feed(output.frame(frame.screen));
        const Cursor at = frame.screen.cursor();
        const int windowRow = std::clamp(at.row - output.firstShownRow(), 0, height - 1);
        ASSERT_EQ(model.cursor(), std::make_pair(top + windowRow, left + at.column - 1));
        if (&frame.screen == &looked && size.rows >= 24) {
          EXPECT_EQ(windowRow, at.row - output.firstShownRow()) << "the cursor's row is shown";
        }
      }
      EXPECT_EQ(model.faults, std::vector<std::string>{});
    }
  }
}

}  // namespace
