// Checks the edit state machine of the typed line: every editing key at the start, middle and
// end of a line, the insert-mode endings, the 255-character limit and the key classes.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/console/line_test_keys.h"

namespace {

// Runs lists of keystrokes through the line editor alone, without a console or screen, and
// compares the state they leave. Each list goes to a new editor through edit(), which gathers the
// results in this struct: the line, the position, the insert mode, the sum of the bells and the
// outcome of the last key only. Tables of cases cover the editing keys, the end of insert mode,
// the full line and the outcomes; two loops then go through the character codes and the extended
// scan codes.
struct Edited {
  std::string line;
  std::size_t index;
  bool insert;
  int bells;
  EditOutcome last;
};

// Feeds the keys to a fresh editor and reports where it ended.
Edited edit(const Keys& keys) {
  // A new editor has an empty line, index 0 and overwrite mode, so a case that needs insert mode
  // has to press Ins itself.
  LineEditor editor;
  Edited r{"", 0, false, 0, {}};
  for (const Keystroke& k : keys) {
    // Overwritten by each key, so only the outcome of the last one is compared, while the bells
    // are added up and an earlier refusal still counts.
    r.last = editor.apply(k);
    r.bells += r.last.bell ? 1 : 0;
  }
  r.line = editor.line();
  r.index = editor.index();
  r.insert = editor.insertMode();
  return r;
}

struct EditCase {
  const char* what;
  Keys keys;
  std::string line;
  std::size_t index;
};
// Test names show the case's description.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class EditKeys : public testing::TestWithParam<EditCase> {};

TEST_P(EditKeys, LeaveTheLineAndPosition) {
  const EditCase& c = GetParam();
  const Edited r = edit(c.keys);
  EXPECT_EQ(r.line, c.line) << c.what;
  EXPECT_EQ(r.index, c.index) << c.what;
  EXPECT_EQ(r.bells, 0) << c.what;
}

// The tests are named by their number in the list, since the descriptions hold blanks and signs
// that a test name may not contain; a case put in the middle therefore renames those after it. Two
// cases traced: Tab at index 1 of abcdefghij overwrites the seven characters up to index 8 and
// leaves ij; word right from index 1 of "foo, bar" passes the rest of foo, the comma and the blank
// and stops at 5.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditKeys,
    testing::Values(
        EditCase{"typing overwrites", typed("abc") + HOME + typed("X"), "Xbc", 1},
        EditCase{"typing at the end appends", typed("abc") + LEFT + typed("XYZ"), "abXYZ", 5},
        EditCase{"insert mode inserts", typed("abc") + HOME + INS + typed("XY"), "XYabc", 2},
        EditCase{"Ins, Left, then typing overwrites again", typed("abc") + INS + LEFT + typed("X"), "abX", 3},
        EditCase{"Backspace at the end", typed("abc") + BACKSPACE, "ab", 2},
        EditCase{"Backspace in the middle", typed("abc") + LEFT + BACKSPACE, "ac", 1},
        EditCase{"Backspace at index 0 deletes the first", typed("abc") + HOME + BACKSPACE, "bc", 0},
        EditCase{"Backspace on an empty line", BACKSPACE, "", 0},
        EditCase{"Ctrl-H is Backspace", typed("abc") + LEFT + ctrl('H'), "ac", 1},
        EditCase{"Del in the middle", typed("abc") + HOME + key(Scan::Del), "bc", 0},
        EditCase{"Del at the end", typed("abc") + key(Scan::Del), "abc", 3},
        EditCase{"Left at index 0", typed("ab") + HOME + LEFT, "ab", 0},
        EditCase{"Ctrl-] is Left", typed("abc") + ctrl(']') + ctrl(']'), "abc", 1},
        EditCase{"Right in the middle", typed("abc") + HOME + RIGHT + typed("X"), "aXc", 2},
        EditCase{"Right at the end types a blank", typed("ab") + RIGHT + RIGHT, "ab  ", 4},
        EditCase{"Ctrl-\\ is Right", typed("ab") + HOME + ctrl('\\'), "ab", 1},
        EditCase{"Right on an empty line", RIGHT, " ", 1}, EditCase{"Home", typed("abc") + HOME, "abc", 0},
        EditCase{"Ctrl-K is Home", typed("abc") + ctrl('K'), "abc", 0},
        EditCase{"End", typed("abc") + HOME + RIGHT + END, "abc", 3},
        EditCase{"Ctrl-N is End", typed("abc") + HOME + ctrl('N'), "abc", 3},
        EditCase{"word left from the end", typed("foo bar") + key(Scan::CtrlLeft), "foo bar", 4},
        EditCase{"word left twice", typed("foo bar") + key(Scan::CtrlLeft) + ctrl('B'), "foo bar", 0},
        EditCase{"word left from inside a word", typed("hello world") + LEFT + LEFT + ctrl('B'),
                 "hello world", 6},
        EditCase{"word left over punctuation", typed("ab,  cd") + LEFT + LEFT + ctrl('B'), "ab,  cd", 0},
        EditCase{"word left at index 0", typed("ab") + HOME + ctrl('B'), "ab", 0},
        EditCase{"word left over separators only", typed("  ,") + ctrl('B'), "  ,", 0},
        EditCase{"word right from the start", typed("foo bar") + HOME + key(Scan::CtrlRight), "foo bar", 4},
        EditCase{"word right from inside a word", typed("foo, bar") + HOME + RIGHT + ctrl('F'), "foo, bar",
                 5},
        EditCase{"word right off the last word", typed("foo bar") + HOME + ctrl('F') + ctrl('F'), "foo bar",
                 7},
        EditCase{"word right from a separator", typed("a-b") + HOME + RIGHT + ctrl('F'), "a-b", 2},
        EditCase{"digits are word characters", typed("x1 2y") + HOME + ctrl('F'), "x1 2y", 3},
        EditCase{"Ctrl-End in the middle", typed("abcdef") + HOME + RIGHT + RIGHT + key(Scan::CtrlEnd), "ab",
                 2},
        EditCase{"Ctrl-E at the start", typed("abc") + HOME + ctrl('E'), "", 0},
        EditCase{"Ctrl-E at the end", typed("abc") + ctrl('E'), "abc", 3},
        EditCase{"Esc clears from anywhere", typed("abc") + LEFT + code(27), "", 0},
        EditCase{"Ctrl-U clears", typed("abc") + ctrl('U'), "", 0},
        EditCase{"Esc on an empty line", code(27), "", 0},
        EditCase{"Tab from index 0", TAB, std::string(8, ' '), 8},
        EditCase{"Tab to the next multiple of 8", typed("abc") + TAB + typed("d"), "abc     d", 9},
        EditCase{"Tab from a multiple of 8", typed("abcdefgh") + TAB, "abcdefgh        ", 16},
        EditCase{"Tab overwrites in overwrite mode", typed("abcdefghij") + HOME + RIGHT + TAB, "a       ij",
                 8},
        EditCase{"Tab inserts in insert mode", typed("ab") + HOME + INS + TAB, "        ab", 8},
        EditCase{"Ctrl-J changes nothing", typed("ab") + LEFT + ctrl('J'), "ab", 1},
        EditCase{"Ctrl-T changes nothing", typed("ab") + LEFT + ctrl('T'), "ab", 1},
        EditCase{"F1 does nothing", typed("ab") + key(Scan::F1) + key(Scan::F12), "ab", 2},
        EditCase{"extended keys outside the table do nothing",
                 typed("ab") + key(Scan::CtrlUp) + key(Scan::AltEnter) + key(Scan::CtrlTab), "ab", 2},
        EditCase{"control characters are entered", code(1) + code(4) + code(15) + code(26),
                 "\x01\x04\x0f\x1a", 4},
        EditCase{"codes above 127 are entered", code(128) + code(255), "\x80\xff", 2}),
    [](const testing::TestParamInfo<EditCase>& p) { return std::to_string(p.index); });

// What each key does to insert mode: the keys that end it (and their Ctrl twins) switch
// back to overwrite mode; editing, bell and character keys leave it on.
TEST(LineEditorInsertMode, EndsOnlyOnTheListedKeys) {
  struct ModeCase {
    const char* what;
    Keys keys;
    bool ends;
  };
  // clang-format off
  const std::vector<ModeCase> cases = {
      {"Enter", code(13), true},       {"Left", LEFT, true},
      {"Ctrl-]", ctrl(']'), true},     {"Right", RIGHT, true},
      {"Ctrl-\\", ctrl('\\'), true},   {"Home", HOME, true},
      {"Ctrl-K", ctrl('K'), true},     {"End", END, true},
      {"Ctrl-N", ctrl('N'), true},     {"Ctrl-Left", key(Scan::CtrlLeft), true},
      {"Ctrl-B", ctrl('B'), true},     {"Ctrl-Right", key(Scan::CtrlRight), true},
      {"Ctrl-F", ctrl('F'), true},     {"Ctrl-End", key(Scan::CtrlEnd), true},
      {"Ctrl-E", ctrl('E'), true},     {"Esc", code(27), true},
      {"Ctrl-U", ctrl('U'), true},     {"Ctrl-J", ctrl('J'), true},
      {"Backspace", BACKSPACE, false}, {"Del", key(Scan::Del), false},
      {"Tab", TAB, false},             {"Ctrl-T", ctrl('T'), false},
      {"Up", key(Scan::Up), false},    {"Ctrl-G", ctrl('G'), false},
      {"F1", key(Scan::F1), false},    {"Ctrl-Up", key(Scan::CtrlUp), false},
      {"a letter", typed("x"), false}, {"Ins", INS, true},
      {"Ctrl-R", ctrl('R'), true},     {"Ctrl-R twice", ctrl('R') + ctrl('R'), false},
  };
  // clang-format on
  for (const ModeCase& c : cases) {
    // Ins comes after the two Lefts because Left ends insert mode. The key under test then meets
    // index 2 of abcd, with characters on both sides, so moving or deleting has something to act
    // on.
    const Edited r = edit(typed("abcd") + LEFT + LEFT + INS + c.keys);
    EXPECT_EQ(r.insert, !c.ends) << c.what;
  }
  // Ctrl-R switches both ways, as Ins does: in the list above one press ends the mode and two
  // leave it on, and here one press on a new editor turns it on.
  EXPECT_TRUE(edit(ctrl('R')).insert);
}

// A full line refuses whatever would lengthen it, with the bell and no change, while
// overwriting and ending it still work.
TEST(LineEditorCapacity, FullLineRefusesWhatLengthensIt) {
  const std::string full(EDIT_CAPACITY, 'a');
  struct FullCase {
    const char* what;
    Keys keys;
    std::string line;
    std::size_t index;
    int bells;
  };
  const std::string blank8 = std::string(8, ' ');
  // In the case that overwrites past the end, the line is a single word, so Ctrl-Right goes from 0
  // to 255 and three Lefts to 252. The next multiple of 8 is 256, one more than fits, so Tab is
  // refused and the position stays at 252. Overwriting the last character goes from 254 to 255
  // without lengthening anything and sounds no bell.
  const std::vector<FullCase> cases = {
      {"typing at the end", typed("b"), full, 255, 1},
      {"Right at the end", RIGHT, full, 255, 1},
      {"Tab at the end", TAB, full, 255, 1},
      {"inserting in the middle", HOME + INS + typed("b"), full, 0, 1},
      {"Tab in insert mode", HOME + INS + TAB, full, 0, 1},
      {"overwriting at the start", HOME + typed("bc"), "bc" + full.substr(2), 2, 0},
      {"Tab overwriting at the start", HOME + TAB, blank8 + full.substr(8), 8, 0},
      {"overwriting the last character", LEFT + typed("z"), full.substr(0, 254) + "z", 255, 0},
      {"Tab overwriting past the end", HOME + key(Scan::CtrlRight) + LEFT + LEFT + LEFT + TAB, full, 252, 1},
      {"a refused key leaves the rest of the keys working", typed("b") + BACKSPACE + typed("c"),
       full.substr(0, 254) + "c", 255, 1},
  };
  for (const FullCase& c : cases) {
    const Edited r = edit(typed(full) + c.keys);
    EXPECT_EQ(r.line, c.line) << c.what;
    EXPECT_EQ(r.index, c.index) << c.what;
    EXPECT_EQ(r.bells, c.bells) << c.what;
  }
}

// The blanks of a Tab go in all together or not at all, measured from the line's start.
TEST(LineEditorCapacity, TabFitsWholeOrNotAtAll) {
  struct TabCase {
    std::size_t length;  // the line, all typed, the position at its end
    bool fits;
  };
  // From 247 a single blank reaches 248 and fits; 248, 249 and 250 all lead to 256, which is too
  // long.
  for (const TabCase c : {TabCase{247, true}, TabCase{248, false}, TabCase{249, false}, TabCase{250, false},
                          TabCase{240, true}, TabCase{239, true}}) {
    const Edited r = edit(typed(std::string(c.length, 'a')) + TAB);
    // Tab adds 1 to 8 blanks, and a full 8 from a multiple of 8: 239 grows to 240, and 240 to 248.
    const std::size_t grown = c.length + 8 - c.length % 8;
    EXPECT_EQ(r.line.size(), c.fits ? grown : c.length) << c.length;
    EXPECT_EQ(r.bells, c.fits ? 0 : 1) << c.length;
  }
  // In insert mode the whole line moves on: 247 characters take a Tab at index 0, 248 not.
  EXPECT_EQ(edit(typed(std::string(247, 'a')) + HOME + INS + TAB).line.size(), 255u);
  EXPECT_EQ(edit(typed(std::string(248, 'a')) + HOME + INS + TAB).bells, 1);
  EXPECT_EQ(edit(typed(std::string(EDIT_CAPACITY + 10, 'a'))).line.size(), 255u);
}

// The outcome names the first cell the screen has to redraw, and only when the line changed.
TEST(LineEditorOutcome, ReportsTheFirstChangedIndex) {
  // An index names where the text first differs, not where the position ends: Backspace at the end
  // of abc removes the character at 2 and reports 2, and typing over index 1 reports 1 though the
  // position moves on to 2. Right reports an index only at the end of the line, where it adds a
  // blank.
  struct OutcomeCase {
    const char* what;
    Keys keys;
    // Its values are, in order, the first changed index, the bell, the end of the line by Enter or
    // Ctrl-M, and the break by Ctrl-C or Ctrl-Break. Empty braces mean that the key changed only
    // the position or the mode, or nothing.
    EditOutcome last;
  };
  // clang-format off
  const std::vector<OutcomeCase> cases = {
      {"typing at the end", typed("abc"), {2, false, false, false}},
      {"overwriting", typed("abc") + HOME + RIGHT + typed("x"), {1, false, false, false}},
      {"inserting", typed("abc") + HOME + INS + typed("x"), {0, false, false, false}},
      {"Backspace at the end", typed("abc") + BACKSPACE, {2, false, false, false}},
      {"Backspace at index 0", typed("abc") + HOME + BACKSPACE, {0, false, false, false}},
      {"Del", typed("abc") + LEFT + LEFT + key(Scan::Del), {1, false, false, false}},
      {"Ctrl-End", typed("abc") + LEFT + key(Scan::CtrlEnd), {2, false, false, false}},
      {"Esc", typed("abc") + LEFT + code(27), {0, false, false, false}},
      {"Tab", typed("abc") + TAB, {3, false, false, false}},
      {"Right at the end", typed("abc") + RIGHT, {3, false, false, false}},
      {"Right in the middle", typed("abc") + LEFT + RIGHT, {}},
      {"Left", typed("abc") + LEFT, {}},
      {"Backspace on an empty line", BACKSPACE, {}},
      {"Esc on an empty line", code(27), {}},
      {"Ins", typed("a") + INS, {}},
      {"Up", typed("a") + key(Scan::Up), {std::nullopt, true, false, false}},
      {"Enter", typed("ab") + HOME + code(13), {std::nullopt, false, true, false}},
      {"Ctrl-M", ctrl('M'), {std::nullopt, false, true, false}},
      {"Ctrl-C", typed("ab") + code(3), {std::nullopt, false, false, true}},
      {"Ctrl-Break", typed("ab") + Keys{Keystroke::ctrlBreak()}, {std::nullopt, false, false, true}},
  };
  // clang-format on
  for (const OutcomeCase& c : cases) EXPECT_EQ(edit(c.keys).last, c.last) << c.what;
}

// Every character code falls into one class: entered, bell only, or an editing key that
// changes this line or position in its own way.
TEST(LineEditorKeyClasses, EveryCharacterCodeIsClassified) {
  // Control characters that go into the line like letters; the editing keys among the codes below
  // 32 are in neither list.
  const std::string entered = "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a";
  // A list of characters and not a literal, because the null byte would end a literal at once and
  // leave the list empty.
  const std::string bellOnly{'\0', '\x07', '\x0c', '\x1e', '\x1f'};
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<char>(c);
    // The position is on the y, in overwrite mode: an entered character replaces it and the line
    // stays two long.
    const Edited r = edit(typed("xy") + LEFT + code(static_cast<std::uint8_t>(c)));
    if (c >= 32 || entered.find(byte) != std::string::npos) {
      EXPECT_EQ(r.line, std::string("x") + byte) << c;
      EXPECT_EQ(r.bells, 0) << c;
    } else if (bellOnly.find(byte) != std::string::npos) {
      EXPECT_EQ(r.line, "xy") << c;
      EXPECT_EQ(r.index, 1u) << c;
      EXPECT_EQ(r.bells, 1) << c;
    } else {
      // Editing keys, and control keys without effect such as Ctrl-T, are only checked for silence
      // here; what they do to the line is in the tables above.
      EXPECT_EQ(r.bells, 0) << c;
    }
  }
}

// Extended keys: the editing keys have their own effect and plain F1 to F12 none; every other
// key that pollKey delivers only sounds the bell; the keys it consumes do nothing at all.
TEST(LineEditorKeyClasses, EveryExtendedKeyIsClassified) {
  const std::vector<std::uint8_t> editing = {Scan::Home,     Scan::Left,      Scan::Right,
                                             Scan::End,      Scan::Ins,       Scan::Del,
                                             Scan::CtrlLeft, Scan::CtrlRight, Scan::CtrlEnd};
  for (int scan = 0; scan < 256; ++scan) {
    const auto s = static_cast<std::uint8_t>(scan);
    if (std::find(editing.begin(), editing.end(), s) != editing.end()) continue;
    // F11 and F12 have codes 133 and 134, apart from the run 59 to 68 of F1 to F10, so they are
    // compared singly. Function keys with Shift, Ctrl or Alt are not plain and ring.
    const bool plainF = (s >= Scan::F1 && s <= Scan::F10) || s == Scan::F11 || s == Scan::F12;
    // Ins is pressed last before the key, so that a key which wrongly ends insert mode is noticed
    // as well as one that edits or moves.
    const Edited r = edit(typed("xy") + LEFT + INS + key(s));
    // Up, 72, is delivered and rings once; F1, 59, is delivered but silent; Ctrl-Up, 141, is not
    // delivered and stays silent.
    EXPECT_EQ(r.bells, isDeliveredExtendedKey(s) && !plainF ? 1 : 0) << scan;
    EXPECT_EQ(r.line, "xy") << scan;
    EXPECT_EQ(r.index, 1u) << scan;
    EXPECT_TRUE(r.insert) << scan;
  }
}

}  // namespace
