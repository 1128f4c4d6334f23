// Checks inputLine on the headless host: the prompt, the field rules and "Redo from start",
// the redraw of the edited line across rows and the scrolling window, the mark, Break and
// the end of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/screen_text.h"
#include "tests/console/line_test_keys.h"
#include "tests/support/headless_host.h"

namespace {

// 25 characters long, a length the expected columns of the search cases depend on; changing the
// text shifts every cell that follows the prompt.
const std::string NUMBER = "What is the atomic number";  // the search prompt, at row 23, column 17

// The rows of interest by number; every other row is expected empty.
using Rows = std::map<int, std::string>;

// A screen's rows as "row|text" lines, empty rows left out, so that a failure shows both
// screens as readable text.
std::string listRows(const Rows& rows) {
  // The result doubles as the comparison key: actual and expected screens both pass through this
  // function, so equal strings mean equal rows after trailing blanks are dropped.
  std::string text;
  // The pair is taken by value so that trimming changes a copy and leaves the caller's map as it
  // was. The map also iterates in row order, so the order in which a case lists its rows does not
  // matter.
  for (auto [row, line] : rows) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A row of blanks counts as empty, so a case need not list it. The other side of this is that
    // blanks at a row's end cannot be seen in a comparison; cases that depend on them check the
    // cursor or the returned text instead.
    if (line.empty()) continue;
    char number[8];
    // Row 5 gives " 5|" and row 23 gives "23|", so the texts line up in a failure message.
    std::snprintf(number, sizeof number, "%2d|", row);
    text += number + line + "\n";
  }
  return text;
}

std::string shown(const Screen& screen) {
  // The returned rows count from 0, while the cases count from 1 as the cursor does; the loop
  // below shifts by one, so rows[22] becomes row 23.
  const auto rows = screenTextRows(screen);
  Rows all;
  // Every text row is entered, including those expected to be empty, so stray text on a row the
  // case does not mention appears in the listing and fails the comparison.
  for (int row = 1; row <= TEXT_ROWS; ++row) all[row] = rows[row - 1];
  return listRows(all);
}

// Text starting at a column.
std::string at(int column, const std::string& text) { return std::string(column - 1, ' ') + text; }

// Characters that show where each one went: a to z, then 0 to 9, again and again.
std::string sample(std::size_t length) {
  // 36 different characters, so a character that is lost, doubled or moved by a few cells changes
  // the text. In a sample of 37 characters the last one is "a" again.
  const std::string cycle = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += cycle[i % cycle.size()];
  return text;
}

// Where the caller puts the cursor and what it asks.
struct Prompt {
  // Both count from 1, and the prompt's first character goes into this cell.
  int row, column;
  // Given without the question mark: the expected rows show that inputLine adds "? " itself, two
  // cells that count when working out where the line starts.
  std::string text;
};

// The 25 characters fill columns 17 to 41 and "? " fills 42 and 43, so the edited line starts at
// column 44 and has 37 cells before the row ends at column 80.
const Prompt SEARCH{23, 17, NUMBER};
// "Name? " takes six cells, which leaves 74 on the first row. That is why sample(74) and
// substr(74) recur in the cases: they mark the point where the line passes to row 6.
const Prompt NAME{5, 1, "Name"};  // the line starts at row 5, column 7

// A graphics screen on the headless host, as the searches find it.
struct Session {
  // Must stay above console: members are initialised in declaration order, and console is
  // constructed from host.
  HeadlessHost host;
  Console console{host, host};

  // The whole script is queued before any reading starts, so a test sets the host's flags or
  // writes old text on the screen after construction and then calls read or stop.
  explicit Session(const Keys& keys) {
    console.setMode(ScreenMode::GraphicsMode);
    console.clearScreen();
    for (const Keystroke& k : keys) host.press(k);
  }

  std::string read(const Prompt& prompt) {
    // inputLine takes no position; it prompts where the cursor stands. Moving the cursor here also
    // means that a test may move it for its own writing beforehand.
    console.moveCursor(prompt.row, prompt.column);
    return console.inputLine(prompt.text);
  }

  // Runs a script that does not finish the line: the program stops, and the stop is returned.
  std::optional<ProgramEnd> stop(const Prompt& prompt) {
    try {
      // The returned field is ignored. If the script does finish the line, control falls through
      // to the empty result below, and the ASSERT_TRUE in the calling test reports it.
      read(prompt);
    } catch (const ProgramEnd& end) {
      // Returned by value, as the caught object does not outlive the handler. An exception of
      // another type is not caught here and fails the test.
      return end;
    }
    return std::nullopt;
  }

  // What the user saw while the last keystroke was awaited.
  const Screen& editing() const { return host.lastFrame(Moment::EditKey); }
};

// --- The field rules and "Redo from start" ------------------------------------------------

struct FieldCase {
  // Appears in failure messages and, through PrintTo, as the printed parameter. The generated test
  // name itself is just the case's index.
  const char* what;
  Prompt prompt;
  Keys keys;
  // The field after trimming and unquoting, which may differ from what the rows show: typing "  he
  // " returns "he" but leaves the leading blanks on the screen.
  std::string result;
  Rows rows;
  // Where the cursor stands once inputLine has returned. In these cases it is column 1 of the row
  // below the one on which Enter was pressed, or one row lower when the line had just wrapped.
  Cursor after;
};
// Test names show the case's description.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }

class LineInputFields : public testing::TestWithParam<FieldCase> {};

TEST_P(LineInputFields, ReturnTheFieldAndLeaveTheRows) {
  const FieldCase& c = GetParam();
  Session session(c.keys);
  EXPECT_EQ(session.read(c.prompt), c.result) << c.what;
  // Read from the console's screen after the return, not from a recorded frame, so this is what
  // the caller's next output would be added to.
  EXPECT_EQ(shown(session.console.screen()), listRows(c.rows)) << c.what;
  EXPECT_EQ(session.console.screen().cursor(), c.after) << c.what;
  // No keystroke may be left over. Together with the result this shows that the last Enter in the
  // script, and not an earlier one, ended the read.
  EXPECT_EQ(session.host.pendingSteps(), 0u) << c.what;
}

// 15 characters long, a number used below to tell how much of an old row stays visible behind the
// message.
const std::string REDO = "Redo from start";
// 202 characters: 74 on row 5, 80 on row 6 and the last 48 on row 7. The message later covers the
// first 15 cells of row 7, so the text from index 74 + 80 + 15 = 169 remains beside it.
const std::string LONG_REJECTED = "a," + sample(200);  // three rows from row 5, column 7

// After a rejection the message stands two rows below the line and the prompt returns at column 1
// beneath it: "a,b" on row 5 gives the message on row 7 and the prompt on row 8. A line of 73
// characters ends in column 79 and behaves the same, but 74 characters fill column 80, the editing
// position wraps to row 6, and everything lands one row lower. From row 23 the same steps would
// end on row 27; the window stops at row 24, so it scrolls three times and the first prompt ends
// on row 20.
INSTANTIATE_TEST_SUITE_P(
    LineInput, LineInputFields,
    testing::Values(
        FieldCase{"the search prompt", SEARCH, typed("26\r"), "26", {{23, at(17, NUMBER + "? 26")}}, {24, 1}},
        FieldCase{"blanks around are dropped", NAME, typed("  he  \r"), "he", {{5, "Name?   he"}}, {6, 1}},
        FieldCase{
            "inner blanks and case stay", NAME, typed(" Fe  Cu\r"), "Fe  Cu", {{5, "Name?  Fe  Cu"}}, {6, 1}},
        FieldCase{"a quoted field keeps commas and blanks",
                  NAME,
                  typed("\" a, b \"\r"),
                  " a, b ",
                  {{5, "Name? \" a, b \""}},
                  {6, 1}},
        FieldCase{"an unclosed quote runs to the end",
                  NAME,
                  typed("\"ab  \r"),
                  "ab  ",
                  {{5, "Name? \"ab"}},
                  {6, 1}},
        FieldCase{"blanks after the closing quote",
                  NAME,
                  typed("  \"ab\"   \r"),
                  "ab",
                  {{5, "Name?   \"ab\""}},
                  {6, 1}},
        FieldCase{"an empty quoted field", NAME, typed("\"\"\r"), "", {{5, "Name? \"\""}}, {6, 1}},
        FieldCase{"a quote inside a plain field", NAME, typed("a\"b\r"), "a\"b", {{5, "Name? a\"b"}}, {6, 1}},
        FieldCase{"an empty line", NAME, typed("\r"), "", {{5, "Name?"}}, {6, 1}},
        FieldCase{"blanks only", NAME, typed("   \r"), "", {{5, "Name?"}}, {6, 1}},
        FieldCase{"Right appends blanks that are trimmed",
                  NAME,
                  typed("fe") + RIGHT + RIGHT + ENTER,
                  "fe",
                  {{5, "Name? fe"}},
                  {6, 1}},
        FieldCase{"Tab blanks before the word",
                  NAME,
                  TAB + typed("fe\r"),
                  "fe",
                  {{5, "Name? " + std::string(8, ' ') + "fe"}},
                  {6, 1}},
        FieldCase{"Enter in the middle takes the whole line",
                  NAME,
                  typed("abc") + LEFT + LEFT + ENTER,
                  "abc",
                  {{5, "Name? abc"}},
                  {6, 1}},
        FieldCase{"a comma is rejected",
                  NAME,
                  typed("a,b\rhe\r"),
                  "he",
                  {{5, "Name? a,b"}, {7, REDO}, {8, "Name? he"}},
                  {9, 1}},
        FieldCase{"a character after the closing quote",
                  NAME,
                  typed("\"ab\" c\rx\r"),
                  "x",
                  {{5, "Name? \"ab\" c"}, {7, REDO}, {8, "Name? x"}},
                  {9, 1}},
        FieldCase{"a lone comma, then an empty line",
                  NAME,
                  typed(",\r\r"),
                  "",
                  {{5, "Name? ,"}, {7, REDO}, {8, "Name?"}},
                  {9, 1}},
        FieldCase{"two rejections in a row",
                  NAME,
                  typed("a,\r,b\rok\r"),
                  "ok",
                  {{5, "Name? a,"}, {7, REDO}, {8, "Name? ,b"}, {10, REDO}, {11, "Name? ok"}},
                  {12, 1}},
        FieldCase{"a rejection at the bottom scrolls",
                  SEARCH,
                  typed("a,b\rhe\r"),
                  "he",
                  {{20, at(17, NUMBER + "? a,b")}, {22, REDO}, {23, NUMBER + "? he"}},
                  {24, 1}},
        FieldCase{"a rejected line ending in column 79",
                  NAME,
                  typed(sample(72) + ",\r") + typed("x\r"),
                  "x",
                  {{5, "Name? " + sample(72) + ","}, {7, REDO}, {8, "Name? x"}},
                  {9, 1}},
        FieldCase{"a rejected line ending in column 80",
                  NAME,
                  typed(sample(73) + ",\r") + typed("x\r"),
                  "x",
                  {{5, "Name? " + sample(73) + ","}, {8, REDO}, {9, "Name? x"}},
                  {10, 1}},
        FieldCase{"an accepted line ending in column 80",
                  NAME,
                  typed(sample(74) + "\r"),
                  sample(74),
                  {{5, "Name? " + sample(74)}},
                  {7, 1}},
        FieldCase{"Enter from the first row of a longer line",
                  NAME,
                  typed(sample(100)) + HOME + ENTER,
                  sample(100),
                  {{5, "Name? " + sample(74)}, {6, sample(100).substr(74)}},
                  {6, 1}},
        FieldCase{"a rejected line is written over, not erased",
                  NAME,
                  typed(LONG_REJECTED) + HOME + ENTER + typed("x\r"),
                  "x",
                  {{5, "Name? " + LONG_REJECTED.substr(0, 74)},
                   {6, LONG_REJECTED.substr(74, 80)},
                   {7, REDO + LONG_REJECTED.substr(169)},
                   {8, "Name? x"}},
                  {9, 1}}),
    [](const testing::TestParamInfo<FieldCase>& p) { return std::to_string(p.index); });

// --- The line on the screen while it is edited --------------------------------------------

struct ScreenCase {
  const char* what;
  Prompt prompt;
  Keys keys;  // never Enter: the case looks at the screen awaiting the next keystroke
  Rows rows;
  // The editing position at the last wait for a key. It is also how a case checks blanks that the
  // row listing drops, as after Tab.
  Cursor cursor;
  EditMark mark;
  // The count over the whole script, not just for the last keystroke.
  int bells;
};
// Test names show the case's description.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class LineInputScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(LineInputScreen, ShowsTheLineAndTheEditingPosition) {
  const ScreenCase& c = GetParam();
  Session session(c.keys);
  // With no Enter in the script the read runs out of keys and ends the program. That stop is
  // expected here; a missing one means that some keystroke finished the line.
  ASSERT_TRUE(session.stop(c.prompt)) << c.what;
  // The stop itself writes a message and leaves graphics mode, so the live screen is no longer of
  // use; the recorded frame still holds the line as it was being edited.
  const Screen& screen = session.editing();
  EXPECT_EQ(shown(screen), listRows(c.rows)) << c.what;
  EXPECT_EQ(screen.cursor(), c.cursor) << c.what;
  EXPECT_EQ(screen.mark(), c.mark) << c.what;
  EXPECT_EQ(static_cast<int>(session.host.bells.size()), c.bells) << c.what;
  // Looks at every wait for a key, not only the last, so a cursor left beyond the right edge
  // halfway through the script is caught even if a later keystroke brings it back.
  for (const PresentedFrame& frame : session.host.frames) {
    if (frame.moment == Moment::EditKey) {
      EXPECT_LE(frame.screen.cursor().column, TEXT_COLUMNS) << c.what;
    }
  }
}

// A line of exactly this length is the edge case: its last character fills column 80, and the
// editing position must already stand at column 1 of the next row.
const std::string S37 = sample(37);  // from column 44, exactly to column 80
// The longest line the cases allow. From column 44 it splits into 37 + 80 + 80 + 58 characters,
// hence the substr offsets 37, 117 and 197, and the editing position ends at column 59 of its
// fourth row.
const std::string S255 = sample(255);
const EditMark OVER = EditMark::Overwrite;
const EditMark INSERT = EditMark::Insert;

// Builds one row only, so the text given should have at most 37 characters; a longer line has its
// remaining characters listed as rows of their own.
std::string searchRow(const std::string& line) { return at(17, NUMBER + "? " + line); }

// Tab after "ab" moves to the eighth position counted from the line's start, 44 + 8 = 52. 117
// characters fill rows 23 and 24 exactly, so the wrapped editing position needs another row: the
// window scrolls once and Home finds the start on row 22. 255 characters need four rows and push
// the start to row 21. There "x", Right and Tab would each lengthen the line, which gives the
// three bells, while overwriting does not. Row 25 lies outside the window: of 80 characters, 74
// stay on it and the other six appear on row 24.
INSTANTIATE_TEST_SUITE_P(
    LineInput, LineInputScreen,
    testing::Values(
        ScreenCase{"nothing typed yet", SEARCH, {}, {{23, searchRow("")}}, {23, 44}, OVER, 0},
        ScreenCase{"typing", NAME, typed("abc"), {{5, "Name? abc"}}, {5, 10}, OVER, 0},
        ScreenCase{"Backspace at the start shifts and blanks",
                   NAME,
                   typed("abc") + HOME + BACKSPACE,
                   {{5, "Name? bc"}},
                   {5, 7},
                   OVER,
                   0},
        ScreenCase{"Backspace in the middle",
                   NAME,
                   typed("abc") + LEFT + BACKSPACE,
                   {{5, "Name? ac"}},
                   {5, 8},
                   OVER,
                   0},
        ScreenCase{"Del in the middle",
                   NAME,
                   typed("abcd") + HOME + RIGHT + key(Scan::Del),
                   {{5, "Name? acd"}},
                   {5, 8},
                   OVER,
                   0},
        ScreenCase{"insert mode",
                   NAME,
                   typed("abc") + HOME + INS + typed("X"),
                   {{5, "Name? Xabc"}},
                   {5, 8},
                   INSERT,
                   0},
        ScreenCase{"Ctrl-End",
                   NAME,
                   typed("abcdef") + HOME + RIGHT + RIGHT + key(Scan::CtrlEnd),
                   {{5, "Name? ab"}},
                   {5, 9},
                   OVER,
                   0},
        ScreenCase{"Esc", NAME, typed("abc") + LEFT + ESC, {{5, "Name?"}}, {5, 7}, OVER, 0},
        ScreenCase{"Tab counts from the line's start",
                   SEARCH,
                   typed("ab") + TAB,
                   {{23, searchRow("ab")}},
                   {23, 52},
                   OVER,
                   0},
        ScreenCase{"control codes show as glyphs",
                   NAME,
                   code(1) + code(4) + typed("x"),
                   {{5, "Name? ☺♦x"}},
                   {5, 10},
                   OVER,
                   0},
        ScreenCase{
            "Up only sounds the bell", NAME, typed("ab") + key(Scan::Up), {{5, "Name? ab"}}, {5, 9}, OVER, 1},
        ScreenCase{"F1 does nothing", NAME, typed("ab") + key(Scan::F1), {{5, "Name? ab"}}, {5, 9}, OVER, 0},
        ScreenCase{"Backspace on an empty line", NAME, BACKSPACE, {{5, "Name?"}}, {5, 7}, OVER, 0},
        ScreenCase{"the prompt wraps without a line end first",
                   Prompt{5, 70, NUMBER},
                   typed("fe"),
                   {{5, at(70, "What is the")}, {6, " atomic number? fe"}},
                   {6, 19},
                   OVER,
                   0},
        ScreenCase{"a start cell past column 80",
                   Prompt{5, 76, "abc"},
                   typed("x"),
                   {{5, at(76, "abc?")}, {6, "x"}},
                   {6, 2},
                   OVER,
                   0},
        ScreenCase{"a start cell past column 80 on row 24 scrolls",
                   Prompt{24, 76, "abc"},
                   {},
                   {{23, at(76, "abc?")}},
                   {24, 1},
                   OVER,
                   0},
        ScreenCase{"a line reaching column 80 wraps the cursor at once",
                   SEARCH,
                   typed(S37),
                   {{23, searchRow(S37)}},
                   {24, 1},
                   OVER,
                   0},
        ScreenCase{"in insert mode too",
                   SEARCH,
                   typed(S37.substr(0, 36)) + INS + typed(S37.substr(36)),
                   {{23, searchRow(S37)}},
                   {24, 1},
                   INSERT,
                   0},
        ScreenCase{
            "End after the wrap", SEARCH, typed(S37) + HOME + END, {{23, searchRow(S37)}}, {24, 1}, OVER, 0},
        ScreenCase{"Backspace back across the row",
                   SEARCH,
                   typed(S37 + "x") + BACKSPACE + BACKSPACE,
                   {{23, searchRow(S37.substr(0, 36))}},
                   {23, 80},
                   OVER,
                   0},
        ScreenCase{"Left back across the row",
                   SEARCH,
                   typed(S37 + "x") + LEFT + LEFT,
                   {{23, searchRow(S37)}, {24, "x"}},
                   {23, 80},
                   OVER,
                   0},
        ScreenCase{"inserting moves a character onto the next row",
                   SEARCH,
                   typed(S37) + HOME + INS + typed("X"),
                   {{23, searchRow("X" + S37.substr(0, 36))}, {24, S37.substr(36)}},
                   {23, 45},
                   INSERT,
                   0},
        ScreenCase{"a second row at the bottom scrolls the window",
                   SEARCH,
                   typed(sample(117)),
                   {{22, searchRow(S37)}, {23, sample(117).substr(37)}},
                   {24, 1},
                   OVER,
                   0},
        ScreenCase{"the start cell moved up with the window",
                   SEARCH,
                   typed(sample(117)) + HOME,
                   {{22, searchRow(S37)}, {23, sample(117).substr(37)}},
                   {22, 44},
                   OVER,
                   0},
        ScreenCase{"Esc blanks every row of the line",
                   SEARCH,
                   typed(sample(117)) + ESC,
                   {{22, searchRow("")}},
                   {22, 44},
                   OVER,
                   0},
        ScreenCase{"Ctrl-E leaves the later rows blank",
                   SEARCH,
                   typed(sample(100)) + HOME + RIGHT + ctrl('E'),
                   {{23, searchRow("a")}},
                   {23, 45},
                   OVER,
                   0},
        ScreenCase{"255 characters",
                   SEARCH,
                   typed(S255),
                   {{21, searchRow(S37)},
                    {22, S255.substr(37, 80)},
                    {23, S255.substr(117, 80)},
                    {24, S255.substr(197)}},
                   {24, 59},
                   OVER,
                   0},
        ScreenCase{"a full line refuses more with the bell",
                   SEARCH,
                   typed(S255 + "x") + RIGHT + TAB,
                   {{21, searchRow(S37)},
                    {22, S255.substr(37, 80)},
                    {23, S255.substr(117, 80)},
                    {24, S255.substr(197)}},
                   {24, 59},
                   OVER,
                   3},
        ScreenCase{"a full line still takes overwriting",
                   SEARCH,
                   typed(S255) + HOME + typed("XY"),
                   {{21, searchRow("XY" + S37.substr(2))},
                    {22, S255.substr(37, 80)},
                    {23, S255.substr(117, 80)},
                    {24, S255.substr(197)}},
                   {21, 46},
                   OVER,
                   0},
        ScreenCase{"a wrap at column 80 on row 25",
                   Prompt{25, 1, "Name"},
                   typed(sample(80)),
                   {{24, sample(80).substr(74)}, {25, "Name? " + sample(74)}},
                   {24, 7},
                   OVER,
                   0},
        ScreenCase{"row 25 keeps the line's start",
                   Prompt{25, 1, "Name"},
                   typed(sample(80)) + HOME,
                   {{24, sample(80).substr(74)}, {25, "Name? " + sample(74)}},
                   {25, 7},
                   OVER,
                   0}),
    [](const testing::TestParamInfo<ScreenCase>& p) { return std::to_string(p.index); });

// A cell whose old content the wrapped editing position comes to stand on is blanked.
TEST(LineInputWrap, TheCellBehindColumn80IsBlankedAtTheEnd) {
  Session session(typed(S37));
  // The old text has to be written after the session is built, because its constructor clears the
  // screen, and before the read starts.
  session.console.moveCursor(24, 1);
  session.console.writeText("old text");
  ASSERT_TRUE(session.stop(SEARCH));
  // The 37 characters end in column 80 of row 23, so the editing position moves to row 24, column
  // 1. Only that cell is blanked: "old text" loses its "o" and keeps the rest.
  EXPECT_EQ(shown(session.editing()), listRows({{23, searchRow(S37)}, {24, " ld text"}}));
}

// --- The mark ------------------------------------------------------------------------------

// The pixel rows of the cell at the cursor that the shown picture inverts.
std::string invertedLines(const Screen& screen) {
  // displayPixels gives the picture with the mark drawn in, while raster gives the pixels without
  // it. The mark is found by comparing the two.
  const Raster shownPixels = screen.displayPixels();
  const Cursor c = screen.cursor();
  std::string lines;
  for (int line = 0; line < 8; ++line) {
    // The complement is computed as an int, so without the cast the bits above the byte would be
    // set and the comparison could not match: for 0x00 the wanted value is 0xFF, not -1.
    const auto inverted = static_cast<std::uint8_t>(~screen.raster().cellLine(c.row, c.column, line));
    // One character per pixel row, top first: "#" where the shown row is the exact inverse, "."
    // otherwise. A mark on the lower half therefore reads "....####".
    lines += shownPixels.cellLine(c.row, c.column, line) == inverted ? '#' : '.';
  }
  return lines;
}

TEST(LineInputMark, MarksTheEditingPositionOnlyWhileAKeyIsAwaited) {
  struct MarkCase {
    const char* what;
    Keys keys;
    std::string inverted;  // per pixel row of the cell, top first
  };
  // The third case needs no key to move the cursor: 37 characters wrap it to an empty cell at row
  // 24, column 1, which shows that the mark is drawn on a blank cell as well as on a letter.
  for (const MarkCase& c : {MarkCase{"overwrite", typed("ab") + LEFT, "########"},
                            MarkCase{"insert", typed("ab") + LEFT + INS, "....####"},
                            MarkCase{"after the wrap", typed(S37), "########"}}) {
    Session session(c.keys);
    ASSERT_TRUE(session.stop(SEARCH));
    const Screen& waiting = session.editing();
    EXPECT_EQ(invertedLines(waiting), c.inverted) << c.what;
    // A copy of the shown picture in which the loop puts the unmarked pixels back into the
    // cursor's cell. If the mark touches that cell alone, the copy then equals the raster.
    Raster outside = waiting.displayPixels();
    const Cursor cell = waiting.cursor();
    for (int line = 0; line < 8; ++line)
      outside.setCellLine(cell.row, cell.column, line,
                          waiting.raster().cellLine(cell.row, cell.column, line));
    EXPECT_EQ(outside, waiting.raster()) << c.what << ": only the cursor cell is marked";
  }

  // Up is in the script for its bell: the host records the screen at that moment, which gives a
  // view from inside the handling of a key, between two waits.
  Session done(typed("ab") + INS + key(Scan::Up) + ENTER);
  done.read(SEARCH);
  // Insert mode was still on when Enter was pressed, so this also shows that returning clears the
  // insert form of the mark.
  EXPECT_EQ(done.console.screen().mark(), EditMark::None);
  EXPECT_EQ(done.console.screen().displayPixels(), done.console.screen().raster());
  // An assertion that ends the test, since the next check reads the first recorded bell and needs
  // it to exist.
  ASSERT_EQ(done.host.bells.size(), 1u);
  EXPECT_EQ(done.host.bells[0].mark(), EditMark::None) << "the mark is off while a key is handled";
}

// --- Break and the end of input ------------------------------------------------------------

struct StopCase {
  const char* what;
  Keys keys;  // the script after the line's keys
  // Sets both sides of the host alike. The mixed settings, where one side is redirected, are
  // covered by the separate break test at the end.
  bool consoleFlags;
  ProgramEndReason reason;
  std::string message;
  // Taken when the message is written, before any "Hit any key" line can appear beneath it.
  Rows atMessage;             // the rows when the stop's message has been written
  // An empty optional is itself an expectation: the test then requires that no wait for a key took
  // place.
  std::optional<Rows> atKey;  // the rows while "Hit any key" waits, if it does
};
// Test names show the case's description.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class LineInputStops : public testing::TestWithParam<StopCase> {};

TEST_P(LineInputStops, WriteTheMessagePastTheLine) {
  const StopCase& c = GetParam();
  Session session(c.keys);
  // The flags must be set before the read below, as the break is handled inside it.
  session.host.inputConsole = c.consoleFlags;
  session.host.outputConsole = c.consoleFlags;
  const std::optional<ProgramEnd> end = session.stop(NAME);
  ASSERT_TRUE(end) << c.what;
  EXPECT_EQ(end->reason, c.reason) << c.what;
  EXPECT_EQ(end->message, c.message) << c.what;
  // Taken from the recorded frames, because by the time the exception arrives here the console has
  // already gone back to text mode.
  const Screen& atMessage = session.host.lastFrame(Moment::StopMessage);
  EXPECT_EQ(shown(atMessage), listRows(c.atMessage)) << c.what;
  EXPECT_EQ(atMessage.mark(), EditMark::None) << c.what;
  bool waited = false;
  for (const PresentedFrame& frame : session.host.frames) waited = waited || frame.moment == Moment::StopKey;
  // Ends the test on a mismatch, so that the frame of the key wait is looked up below only when
  // there is one.
  ASSERT_EQ(waited, c.atKey.has_value()) << c.what;
  if (c.atKey) {
    EXPECT_EQ(shown(session.host.lastFrame(Moment::StopKey)), listRows(*c.atKey)) << c.what;
    // Equality, not a lower limit: the pause before the wait is the only thing in the whole run
    // that may move the host's clock.
    EXPECT_EQ(session.host.clockMs, STOP_PAUSE_MS) << c.what;
  }
  // The session began in graphics mode, so this shows that a stop restores text mode, for a break
  // and for the end of input alike.
  EXPECT_EQ(session.console.screen().mode(), ScreenMode::TextMode) << c.what;
}

// Arrives as an ordinary character code, whereas Ctrl-Break below is a keystroke of its own kind.
// Both must lead to the same reason, message and rows.
const Keys CTRL_C = code(3);
const Keys CTRL_BREAK = {Keystroke::ctrlBreak()};
const std::string BREAK = "*Break*";
const std::string EOF_MESSAGE = "Input past end of file in inputLine";
const std::string HIT = "Hit any key to return to system";

// Break writes straight after the line's last character, wherever the cursor was: Home before
// Ctrl-C still gives "abcdef*Break*". With 70 characters the text begins in column 77, so "*Bre"
// fills the row and "ak*" goes to the next. The end-of-input message starts on a new row instead.
// 100 characters end on row 6 and put it on row 7; 74 characters have already wrapped the position
// to row 6, so the line end leads to row 7 as well and row 6 stays empty.
INSTANTIATE_TEST_SUITE_P(
    LineInput, LineInputStops,
    testing::Values(StopCase{"Ctrl-C",
                             typed("abc") + CTRL_C + typed("x"),
                             false,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? abc*Break*"}},
                             std::nullopt},
                    StopCase{"Ctrl-Break",
                             typed("abc") + CTRL_BREAK,
                             false,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? abc*Break*"}},
                             std::nullopt},
                    StopCase{"Break from the line's start",
                             typed("abcdef") + HOME + INS + CTRL_C,
                             false,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? abcdef*Break*"}},
                             std::nullopt},
                    StopCase{"Break on a line ending in column 80",
                             typed(sample(74)) + CTRL_C,
                             false,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? " + sample(74)}, {6, BREAK}},
                             std::nullopt},
                    StopCase{"Break with *Break* wrapping",
                             typed(sample(70)) + CTRL_C,
                             false,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? " + sample(70) + "*Bre"}, {6, "ak*"}},
                             std::nullopt},
                    StopCase{"Break on the console waits for a key",
                             typed("abc") + CTRL_C + typed("y"),
                             true,
                             ProgramEndReason::Break,
                             BREAK,
                             {{5, "Name? abc*Break*"}},
                             Rows{{5, "Name? abc*Break*"}, {6, HIT}}},
                    StopCase{"the end of input",
                             typed("abc"),
                             false,
                             ProgramEndReason::FatalError,
                             EOF_MESSAGE,
                             {{5, "Name? abc"}, {6, EOF_MESSAGE}},
                             std::nullopt},
                    StopCase{"the end of input from the start of a longer line",
                             typed(sample(100)) + HOME,
                             false,
                             ProgramEndReason::FatalError,
                             EOF_MESSAGE,
                             {{5, "Name? " + sample(74)}, {6, sample(100).substr(74)}, {7, EOF_MESSAGE}},
                             std::nullopt},
                    StopCase{"the end of input on a line ending in column 80",
                             typed(sample(74)),
                             false,
                             ProgramEndReason::FatalError,
                             EOF_MESSAGE,
                             {{5, "Name? " + sample(74)}, {7, EOF_MESSAGE}},
                             std::nullopt}),
    [](const testing::TestParamInfo<StopCase>& p) { return std::to_string(p.index); });

// On the console the break waits for one key after the pause, dropping what was typed ahead;
// with either side redirected it waits for nothing.
TEST(LineInputBreak, BreakWaitsForOneKeyOnlyOnTheConsole) {
  struct FlagCase {
    bool input, output;
    bool waits;
  };
  // All four combinations are listed, and only the one with both sides on the console waits.
  for (const FlagCase f : {FlagCase{true, true, true}, FlagCase{true, false, false},
                           FlagCase{false, true, false}, FlagCase{false, false, false}}) {
    Session session(typed("ab") + CTRL_C + typed("typed ahead"));
    // The idle step separates what was typed ahead from what arrives later. Discarding must stop
    // there, "k" then answers the wait, and "left over" must remain unread.
    session.host.idle(1).type("k").type("left over");
    session.host.inputConsole = f.input;
    session.host.outputConsole = f.output;
    ASSERT_TRUE(session.stop(NAME));
    const std::size_t leftOver = std::string("left over").size();
    // Counts the steps still queued. With the wait, the typed-ahead text, the idle step and "k"
    // are gone, leaving 9. Without it nothing after Ctrl-C is touched: 11 characters, the idle
    // step, "k" and 9 more make 22.
    EXPECT_EQ(session.host.pendingSteps(),
              f.waits ? leftOver : std::string("typed ahead").size() + 1 + 1 + leftOver)
        << f.input << f.output;
    // Checked separately from the count of steps, so that throwing the typed-ahead keys away is
    // told apart from reading them one by one as answers.
    EXPECT_EQ(session.host.discards, f.waits ? 1 : 0) << f.input << f.output;
  }
}

}  // namespace
