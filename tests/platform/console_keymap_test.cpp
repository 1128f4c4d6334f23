// The Windows console's key table: key events as ReadConsoleInputW reports them for a
// keyboard and layout, and the PC keystrokes they type.
#include "platform/windows/console_keymap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/keystroke_names.h"

namespace {

constexpr std::uint32_t SHIFT = ConsoleKey::Shift, CTRL = ConsoleKey::LeftCtrl, RCTRL = ConsoleKey::RightCtrl,
                        ALT = ConsoleKey::LeftAlt, RALT = ConsoleKey::RightAlt;
constexpr std::uint32_t ENHANCED = 0x100;  // a key of the grey block, which the pad's keys are not

// An empty typed means that the event types nothing, which is an expected result here and not an
// error.
struct Case {
  const char* what;
  ConsoleKeyEvent event;
  std::optional<Keystroke> typed;
};

// Each event is translated by itself through consoleKeystroke, with no memory of the events before
// it; sequences that depend on earlier keys go through readAll instead.
void expectTyped(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const auto got = consoleKeystroke(c.event);
    EXPECT_EQ(got, c.typed) << c.what << ": got " << describe(got) << ", want " << describe(c.typed);
  }
}

// Builds a key press; tests that need a release clear down afterwards. The character is what the
// layout produced, 0 if none, and may disagree with the virtual key, as in the AltGr cases.
ConsoleKeyEvent key(std::uint16_t vk, std::uint16_t scan, char16_t c, std::uint32_t state = 0) {
  return {.down = true, .virtualKey = vk, .scanCode = scan, .character = c, .controlState = state};
}

// clang-format off
TEST(ConsoleKeymap, TypedCharactersThroughCodePage437) {
  // The expected codes are positions in code page 437, not Unicode values: U+00E9 becomes 130 and
  // U+00DF becomes 225. A character without a place there types nothing. With AltGr the character
  // wins, so right Alt and Ctrl on Q give @ and not Alt-Q.
  expectTyped({
      {"a", key('A', 30, u'a'), ch('a')},
      {"Shift-A", key('A', 30, u'A', SHIFT), ch('A')},
      {"a on a layout with A where the US layout has Q", key('A', 16, u'a'), ch('a')},
      {"space", key(0x20, 57, u' '), ch(' ')},
      {"e acute", key('2', 3, u'\u00E9'), ch(130)},
      {"sharp s", key(0xDB, 12, u'\u00DF'), ch(225)},
      {"euro sign, which code page 437 lacks", key('E', 18, u'\u20AC', RALT | CTRL), std::nullopt},
      {"half of a surrogate pair", key(0, 0, u'\xD83D'), std::nullopt},
      {"a digit of the pad with Num Lock on", key(0x67, 71, u'7'), ch('7')},
      {"@ with AltGr (right Alt, the left Ctrl the console adds)", key('Q', 16, u'@', RALT | CTRL), ch('@')},
      {"{ with AltGr", key('7', 8, u'{', RALT | CTRL), ch('{')},
  });
}

// The virtual key decides, not the place on the keyboard: Z with scan code 21, where a US keyboard
// has Y, still gives 26. Ctrl-2 carries no character and becomes an extended key. Alt-X is AltZ +
// 1, that is 45, as X follows Z in the scan codes.
TEST(ConsoleKeymap, CtrlAndAltByTheLayoutsLettersAndDigits) {
  expectTyped({
      {"Ctrl-C, the break key", key('C', 46, 3, CTRL), ch(3)},
      {"Ctrl-C with the right Ctrl", key('C', 46, 3, RCTRL), ch(3)},
      {"Ctrl-Z where a German keyboard has it", key('Z', 21, 26, CTRL), ch(26)},
      {"Ctrl-2", key('2', 3, 0, CTRL), ext(3)},
      {"Ctrl-6", key('6', 7, 30, CTRL | SHIFT), ch(30)},
      {"Ctrl-[", key(0xDB, 26, 27, CTRL), ch(27)},
      {"Alt-X", key('X', 45, u'x', ALT), ext(Scan::AltZ + 1)},
      {"Alt-Shift-Q", key('Q', 16, u'Q', ALT | SHIFT), ext(Scan::AltQ)},
      {"Alt-1", key('1', 2, u'1', ALT), ext(Scan::Alt1)},
      {"Alt-=", key(0xBB, 13, u'=', ALT), ext(Scan::AltEquals)},
      {"Ctrl-Alt-A is Alt-A", key('A', 30, u'a', CTRL | ALT), ext(Scan::AltA)},
      {"Ctrl-Space", key(0x20, 57, u' ', CTRL), ch(' ')},
  });
}

// One virtual key gives different extended codes by its modifier, as Left and Ctrl-Left do. The
// enhanced flag makes no difference to Left or Enter here; it matters only once Alt is held.
// Ctrl-Break may arrive as Cancel or as Pause with Ctrl, and both must give the same keystroke.
TEST(ConsoleKeymap, NamedKeysUnderEachModifier) {
  expectTyped({
      {"F1", key(0x70, 59, 0), ext(Scan::F1)},
      {"Shift-F1", key(0x70, 59, 0, SHIFT), ext(Scan::ShiftF1)},
      {"Alt-F1", key(0x70, 59, 0, ALT), ext(Scan::AltF1)},
      {"F12", key(0x7B, 88, 0), ext(Scan::F12)},
      {"Left", key(0x25, 75, 0, ENHANCED), ext(Scan::Left)},
      {"the pad's 4 with Num Lock off", key(0x25, 75, 0), ext(Scan::Left)},
      {"Ctrl-Left", key(0x25, 75, 0, CTRL | ENHANCED), ext(Scan::CtrlLeft)},
      {"Ctrl-End", key(0x23, 79, 0, CTRL | ENHANCED), ext(Scan::CtrlEnd)},
      {"Home", key(0x24, 71, 0, ENHANCED), ext(Scan::Home)},
      {"Ins", key(0x2D, 82, 0, ENHANCED), ext(Scan::Ins)},
      {"Del", key(0x2E, 83, 0, ENHANCED), ext(Scan::Del)},
      {"the pad's 5 with Num Lock off", key(0x0C, 76, 0), ext(Scan::Centre)},
      {"Enter", key(0x0D, 28, u'\r'), ch(13)},
      {"the pad's Enter", key(0x0D, 28, u'\r', ENHANCED), ch(13)},
      {"Ctrl-Enter", key(0x0D, 28, u'\n', CTRL), ch(10)},
      {"Backspace", key(0x08, 14, 8), ch(8)},
      {"Ctrl-Backspace", key(0x08, 14, 127, CTRL), ch(127)},
      {"Esc", key(0x1B, 1, 27), ch(27)},
      {"Tab", key(0x09, 15, u'\t'), ch(9)},
      {"Shift-Tab", key(0x09, 15, u'\t', SHIFT), ext(Scan::ShiftTab)},
      {"PrtSc alone", key(0x2C, 55, 0), std::nullopt},
      {"Pause alone", key(0x13, 69, 0), std::nullopt},
      {"Ctrl-Break", key(ConsoleKey::Cancel, 70, 0, CTRL), Keystroke::ctrlBreak()},
      {"Ctrl-Pause", key(0x13, 69, 0, CTRL), Keystroke::ctrlBreak()},
  });
}

TEST(ConsoleKeymap, ReleasesAndModifiersAloneTypeNothingButAnAltCode) {
  ConsoleKeyEvent released = key('A', 30, u'a');
  released.down = false;
  // The release of Alt carries the finished character of a pad code: 0233 is U+00E9, which code
  // page 437 holds at 130.
  ConsoleKeyEvent altCode = key(ConsoleKey::Menu, 56, u'\u00E9');
  altCode.down = false;
  ConsoleKeyEvent altAlone = key(ConsoleKey::Menu, 56, 0);
  altAlone.down = false;
  // With Alt held, 0x23 without the enhanced flag is the pad's 1 and belongs to a code, so it
  // types nothing; with the flag it is the grey End and types Alt-End.
  expectTyped({
      {"a released", released, std::nullopt},
      {"Alt released after Alt-0233 on the pad", altCode, ch(130)},
      {"Alt released alone", altAlone, std::nullopt},
      {"Shift", key(0x10, 42, 0, SHIFT), std::nullopt},
      {"Ctrl", key(0x11, 29, 0, CTRL), std::nullopt},
      {"Alt", key(ConsoleKey::Menu, 56, 0, ALT), std::nullopt},
      {"a pad digit while Alt is held for a code", key(0x62, 80, 0, ALT), std::nullopt},
      {"the pad's 1 with Num Lock off while Alt is held", key(0x23, 79, 0, ALT), std::nullopt},
      {"Alt-End on the grey block", key(0x23, 79, 0, ALT | ENHANCED), ext(Scan::AltEnd)},
      {"Caps Lock", key(0x14, 58, 0), std::nullopt},
  });
}
// clang-format on

// The events in order as a console reports them, and the keystrokes the reader makes of them.
std::vector<Keystroke> readAll(const std::vector<ConsoleKeyEvent>& events) {
  // One reader takes the whole list, because the meaning of an Alt release depends on the keys
  // before it. A new one for each call keeps one sequence from affecting the next.
  ConsoleKeyReader reader;
  std::vector<Keystroke> typed;
  // Events that type nothing are left out, so the result holds keystrokes only and may be shorter
  // than the events.
  for (const ConsoleKeyEvent& event : events)
    if (const auto k = reader.read(event)) typed.push_back(*k);
  return typed;
}

// Works on a copy, so the press passed in stays usable and the release keeps its key, scan code
// and character.
ConsoleKeyEvent released(ConsoleKeyEvent event) {
  event.down = false;
  return event;
}

TEST(ConsoleKeyReader, AnAltReleaseTypesACharacterOnlyAfterPadDigits) {
  // Taken alone, an Alt release with a character types it. Within a sequence the reader must drop
  // that character unless pad digits came while Alt was down, or Alt-X would type an x as well.
  const ConsoleKeyEvent altDown = key(ConsoleKey::Menu, 56, 0, ALT);
  // Alt-X as wine reports it: the release of Alt carries the x again.
  EXPECT_EQ(readAll({altDown, key('X', 45, u'x', ALT), released(key(ConsoleKey::Menu, 56, u'x'))}),
            std::vector<Keystroke>{ext(45)});
  // Alt with 1, 3, 0 on the pad (Num Lock on, then off) types é as Alt is released.
  EXPECT_EQ(readAll({altDown, key(0x61, 79, 0, ALT), key(0x63, 81, 0, ALT), key(0x60, 82, 0, ALT),
                     released(key(ConsoleKey::Menu, 56, u'\u00E9'))}),
            std::vector<Keystroke>{ch(130)});
  // Without the enhanced flag, End, PgDn and Ins are the pad's 1, 3 and 0, so this is the same
  // code 130 as above.
  EXPECT_EQ(readAll({altDown, key(0x23, 79, 0, ALT), key(0x22, 81, 0, ALT), key(0x2D, 82, 0, ALT),
                     released(key(ConsoleKey::Menu, 56, u'\u00E9'))}),
            std::vector<Keystroke>{ch(130)});
  // The grey block's End is no pad digit.
  EXPECT_EQ(readAll({altDown, key(0x23, 79, 0, ALT | ENHANCED), released(key(ConsoleKey::Menu, 56, u'x'))}),
            std::vector<Keystroke>{ext(Scan::AltEnd)});
}

}  // namespace
