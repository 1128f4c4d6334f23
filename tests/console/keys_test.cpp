// The named keys' keystrokes, key texts of keystrokes, the extended-key table and textEquals.
#include "console/keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Compares the key functions with codes written out by hand: the text a keystroke delivers, the
// extended keys that deliver one, and the keystrokes that named and typewriter keys queue under
// the modifiers. No console or host takes part, and no state passes from one test to the next. The
// helper below gives the expected text of an extended key, a null byte and then the scan code; the
// braces list two characters, so the null byte counts and the length is 2.
std::string two(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(KeyText, CharactersAreOneByteExtendedKeysTwoBytes) {
  struct Case {
    Keystroke key;
    // Empty for a key that is consumed without a result. Character 0 is not such a key: its text
    // has length 1, so only the length tells the two apart.
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {Keystroke::character('n'), "n"},
      {Keystroke::character(3), "\x03"},       // Ctrl-C is an ordinary key here
      {Keystroke::character(13), "\r"},
      {Keystroke::character(200), "\xC8"},
      {Keystroke::character(0), std::string(1, '\0')},  // a redirected null byte
      {Keystroke::extended(Scan::F1), two(59)},
      {Keystroke::extended(Scan::Up), two(72)},
      {Keystroke::extended(Scan::ShiftTab), two(15)},
      {Keystroke::extended(Scan::Ctrl2), two(3)},
      {Keystroke::extended(Scan::F12), two(134)},
      {Keystroke::extended(Scan::AltF12), two(140)},
      {Keystroke::extended(Scan::CtrlPgUp), two(132)},
      {Keystroke::extended(Scan::CtrlUp), ""},
      {Keystroke::extended(Scan::CtrlDown), ""},
      {Keystroke::extended(Scan::AltEnter), ""},
      {Keystroke::extended(Scan::Centre), ""},
      {Keystroke::ctrlBreak(), ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(keyText(c.key), c.text) << int(c.key.code);
}

TEST(KeyText, DeliveredScanCodesAreExactlyTheTable) {
  std::set<int> table = {3, 15};
  for (int s = 16; s <= 25; ++s) table.insert(s);
  for (int s = 30; s <= 38; ++s) table.insert(s);
  for (int s = 44; s <= 50; ++s) table.insert(s);
  for (int s = 59; s <= 68; ++s) table.insert(s);
  for (int s : {71, 72, 73, 75, 77, 79, 80, 81, 82, 83}) table.insert(s);
  // The run ends at 140, Alt-F12; Ctrl-Up, 141, is the first code past it and delivers nothing.
  for (int s = 84; s <= 140; ++s) table.insert(s);
  // Going through all 256 codes catches a code delivered beyond the table as well as one missing
  // from it.
  for (int scan = 0; scan < 256; ++scan)
    EXPECT_EQ(isDeliveredExtendedKey(static_cast<std::uint8_t>(scan)), table.count(scan) == 1) << scan;
}

// Codes run along each row of keys from left to right, and a letter's case makes no difference: q
// starts its row at 16 and P, given as a capital, ends it at 25.
TEST(KeyText, AltScanCodesFollowTheKeyboardRows) {
  EXPECT_EQ(altScanCode('q'), 16);
  EXPECT_EQ(altScanCode('P'), 25);
  EXPECT_EQ(altScanCode('a'), 30);
  EXPECT_EQ(altScanCode('l'), 38);
  EXPECT_EQ(altScanCode('z'), 44);
  EXPECT_EQ(altScanCode('m'), 50);
  EXPECT_EQ(altScanCode('1'), 120);
  EXPECT_EQ(altScanCode('0'), 129);
  EXPECT_EQ(altScanCode('-'), 130);
  EXPECT_EQ(altScanCode('='), 131);
  // The comma key has scan code 51 in the typewriter table below, but this function gives no code
  // for it, and 51 is not a delivered code either.
  EXPECT_EQ(altScanCode(','), std::nullopt);
}

// The PC keyboard's own codes, written out once more by hand: every named key plain,
// with Shift, with Ctrl and with Alt.
TEST(PcKeys, EachKeyQueuesThePcKeyboardsCodeUnderEachModifier) {
  using M = std::optional<Keystroke>;
  // Both helpers return the optional type, so that a row can mix keystrokes with none, the mark of
  // a key that queues nothing under that modifier.
  const auto C = [](int code) -> M { return Keystroke::character(static_cast<std::uint8_t>(code)); };
  const auto X = [](int scan) -> M { return Keystroke::extended(static_cast<std::uint8_t>(scan)); };
  const M none = std::nullopt;
  struct Row {
    PcKey key;
    M plain, shift, ctrl, alt;
  };
  // clang-format off
  const Row rows[] = {
      {PcKey::F1, X(59), X(84), X(94), X(104)},     {PcKey::F2, X(60), X(85), X(95), X(105)},
      {PcKey::F3, X(61), X(86), X(96), X(106)},     {PcKey::F4, X(62), X(87), X(97), X(107)},
      {PcKey::F5, X(63), X(88), X(98), X(108)},     {PcKey::F6, X(64), X(89), X(99), X(109)},
      {PcKey::F7, X(65), X(90), X(100), X(110)},    {PcKey::F8, X(66), X(91), X(101), X(111)},
      {PcKey::F9, X(67), X(92), X(102), X(112)},    {PcKey::F10, X(68), X(93), X(103), X(113)},
      {PcKey::F11, X(133), X(135), X(137), X(139)}, {PcKey::F12, X(134), X(136), X(138), X(140)},
      {PcKey::Home, X(71), X(71), X(119), X(151)},  {PcKey::Up, X(72), X(72), X(141), X(152)},
      {PcKey::PgUp, X(73), X(73), X(132), X(153)},  {PcKey::Left, X(75), X(75), X(115), X(155)},
      {PcKey::Centre, X(76), X(76), X(143), none},  {PcKey::Right, X(77), X(77), X(116), X(157)},
      {PcKey::End, X(79), X(79), X(117), X(159)},   {PcKey::Down, X(80), X(80), X(145), X(160)},
      {PcKey::PgDn, X(81), X(81), X(118), X(161)},  {PcKey::Ins, X(82), X(82), X(146), X(162)},
      {PcKey::Del, X(83), X(83), X(147), X(163)},   {PcKey::Tab, C(9), X(15), X(148), X(165)},
      {PcKey::Enter, C(13), C(13), C(10), X(28)},   {PcKey::Backspace, C(8), C(8), C(127), X(14)},
      {PcKey::Esc, C(27), C(27), C(27), X(1)},      {PcKey::Space, C(32), C(32), C(32), C(32)},
      {PcKey::PrtSc, none, none, X(114), none},     {PcKey::Pause, none, none, Keystroke::ctrlBreak(), none},
  };
  // clang-format on
  ASSERT_EQ(std::size(rows), PC_KEY_COUNT) << "a key without its codes here";
  std::set<std::string_view> names;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(pcKeyName(row.key)));
    // As the number of rows equals the number of keys, distinct names also show that no key is
    // listed twice and none is left out.
    EXPECT_TRUE(names.insert(pcKeyName(row.key)).second) << "a name used twice";
    EXPECT_EQ(pcKeystroke(row.key, {}), row.plain);
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Shift), row.shift);
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Ctrl), row.ctrl);
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Alt), row.alt);
    // Alt is looked at first, then Ctrl, then Shift.
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Shift | PcModifier::Ctrl), row.ctrl);
    // A modifier that wins keeps its result even when that is nothing: PrtSc gives 114 with Ctrl,
    // but none with Ctrl and Alt together.
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Ctrl | PcModifier::Alt), row.alt);
    EXPECT_EQ(pcKeystroke(row.key, PcModifier::Shift | PcModifier::Alt), row.alt);
  }
  EXPECT_EQ(pcKeyName(PcKey::PgDn), "PgDn");
}

// Alt and Ctrl with the typewriter keys, found by either of their characters.
TEST(PcKeys, TypewriterKeysWithAltAndCtrl) {
  struct Case {
    char character;
    // Letters give their place in the alphabet with Ctrl, so q gives character 17. Keys without a
    // control character, such as the semicolon, queue a scan code instead, here 39 under both
    // modifiers.
    Keystroke alt, ctrl;
  };
  const auto C = [](int code) { return Keystroke::character(static_cast<std::uint8_t>(code)); };
  const auto X = [](int scan) { return Keystroke::extended(static_cast<std::uint8_t>(scan)); };
  // clang-format off
  const Case cases[] = {
      {'q', X(16), C(17)},  {'Q', X(16), C(17)},  {'m', X(50), C(13)},   {'a', X(30), C(1)},
      {'1', X(120), X(2)},  {'!', X(120), X(2)},  {'2', X(121), X(3)},   {'@', X(121), X(3)},
      {'6', X(125), C(30)}, {'^', X(125), C(30)}, {'0', X(129), X(11)},  {'-', X(130), C(31)},
      {'_', X(130), C(31)}, {'=', X(131), X(13)}, {'+', X(131), X(13)},  {'[', X(26), C(27)},
      {'{', X(26), C(27)},  {']', X(27), C(29)},  {'\\', X(43), C(28)}, {'|', X(43), C(28)},
      {';', X(39), X(39)},  {'"', X(40), X(40)},  {'~', X(41), X(41)},   {',', X(51), X(51)},
      {'>', X(52), X(52)},  {'/', X(53), X(53)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.character));
    const TypewriterKey* key = typewriterKey(c.character);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(altTypewriterKeystroke(*key), c.alt);
    EXPECT_EQ(ctrlTypewriterKeystroke(*key), c.ctrl);
  }
  for (char c : {' ', '\r', '\t', '\x7f', '\0'}) EXPECT_EQ(typewriterKey(c), nullptr) << int(c);
  // Every printable character but the space is on a key, and on one only (47 keys, two each).
  std::set<char> seen;
  for (int c = 1; c < 128; ++c)
    if (const TypewriterKey* key = typewriterKey(static_cast<char>(c))) {
      EXPECT_TRUE(key->plain == c || key->shifted == c);
      seen.insert(static_cast<char>(c));
    }
  // Codes 33 to 126 make 94 characters; one more or fewer means that a control character found a
  // key or a printable one did not.
  EXPECT_EQ(seen.size(), 94u);
}

TEST(TextEquals, SameLengthSameBytes) {
  EXPECT_TRUE(textEquals("", ""));
  EXPECT_TRUE(textEquals("ab", "ab"));
  EXPECT_FALSE(textEquals("ab", "ab "));
  EXPECT_FALSE(textEquals("n", "N"));
  // The null byte is made with an explicit length, since a plain literal would end before it and
  // compare as empty.
  EXPECT_FALSE(textEquals("", std::string(1, '\0')));
}

}  // namespace
