// Key texts of keystrokes, the extended-key table and textEquals.
#include "console/keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string two(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(KeyText, CharactersAreOneByteExtendedKeysTwoBytes) {
  struct Case {
    Keystroke key;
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
  for (int s = 84; s <= 140; ++s) table.insert(s);
  for (int scan = 0; scan < 256; ++scan)
    EXPECT_EQ(isDeliveredExtendedKey(static_cast<std::uint8_t>(scan)), table.count(scan) == 1) << scan;
}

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
  EXPECT_EQ(altScanCode(','), std::nullopt);
}

TEST(TextEquals, SameLengthSameBytes) {
  EXPECT_TRUE(textEquals("", ""));
  EXPECT_TRUE(textEquals("ab", "ab"));
  EXPECT_FALSE(textEquals("ab", "ab "));
  EXPECT_FALSE(textEquals("n", "N"));
  EXPECT_FALSE(textEquals("", std::string(1, '\0')));
}

}  // namespace
