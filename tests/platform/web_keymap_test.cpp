// The page's key table: browser key events (code, key, modifiers) as a keyboard and layout
// send them, and the PC keystrokes they type.
#include "platform/web/web_keymap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/platform/keystroke_names.h"

namespace {

constexpr int SHIFT = BrowserModifiers::SHIFT, CTRL = BrowserModifiers::CTRL, ALT = BrowserModifiers::ALT,
              ALTGR = BrowserModifiers::ALT_GRAPH, META = BrowserModifiers::META;

struct Case {
  const char* code;
  const char* key;
  int modifiers;
  std::optional<Keystroke> typed;
};

void expectTyped(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const auto got = browserKeystroke(c.code, c.key, BrowserModifiers::fromBits(c.modifiers));
    EXPECT_EQ(got, c.typed) << c.code << " \"" << c.key << "\" modifiers " << c.modifiers << ": got "
                            << describe(got) << ", want " << describe(c.typed);
  }
}

// clang-format off
TEST(WebKeymap, PrintableCharactersByKeyThroughCodePage437) {
  expectTyped({
      {"KeyA", "a", 0, ch('a')},
      {"KeyA", "A", SHIFT, ch('A')},
      {"KeyQ", "a", 0, ch('a')},             // a layout with A where the US layout has Q
      {"Space", " ", 0, ch(' ')},
      {"Space", " ", SHIFT, ch(' ')},
      {"Digit2", "\u00E9", 0, ch(130)},      // é on a French layout
      {"Minus", "\u00DF", 0, ch(225)},       // ß on a German layout
      {"Quote", "\u00E4", 0, ch(132)},
      {"KeyZ", "\u03A9", 0, ch(234)},        // Ω
      {"Numpad7", "7", 0, ch('7')},          // the pad with Num Lock on types digits
      {"KeyE", "\u20AC", ALTGR, std::nullopt},  // the euro sign has no code
      {"KeyX", "\u263A", 0, std::nullopt},   // the picture of code 1 is never typed
      {"KeyX", "xy", 0, std::nullopt},       // more than one character
      {"KeyX", "\xC3", 0, std::nullopt},     // malformed text
      {"", "", 0, std::nullopt},
  });
}

TEST(WebKeymap, NamedKeysByKeyWithTheirModifiers) {
  expectTyped({
      {"Enter", "Enter", 0, ch(13)},          {"NumpadEnter", "Enter", 0, ch(13)},
      {"Backspace", "Backspace", 0, ch(8)},   {"Tab", "Tab", 0, ch(9)},
      {"Tab", "Tab", SHIFT, ext(15)},         {"Escape", "Escape", 0, ch(27)},
      {"ArrowLeft", "ArrowLeft", 0, ext(75)}, {"ArrowLeft", "ArrowLeft", CTRL, ext(115)},
      {"ArrowRight", "ArrowRight", CTRL, ext(116)},
      {"Home", "Home", 0, ext(71)},           {"End", "End", CTRL, ext(117)},
      {"Insert", "Insert", 0, ext(82)},       {"Delete", "Delete", 0, ext(83)},
      {"PageDown", "PageDown", CTRL, ext(118)},
      {"F1", "F1", 0, ext(59)},   {"F1", "F1", SHIFT, ext(84)}, {"F1", "F1", CTRL, ext(94)},
      {"F1", "F1", ALT, ext(104)}, {"F11", "F11", 0, ext(133)}, {"F12", "F12", ALT, ext(140)},
      {"Numpad7", "Home", 0, ext(71)},        // the pad with Num Lock off
      {"PrintScreen", "PrintScreen", 0, std::nullopt},
      {"PrintScreen", "PrintScreen", CTRL, ext(114)},
      {"Unidentified", "Unidentified", 0, std::nullopt},
      {"AudioVolumeUp", "AudioVolumeUp", 0, std::nullopt},
      {"ShiftLeft", "Shift", SHIFT, std::nullopt},
      {"ControlLeft", "Control", CTRL, std::nullopt},
  });
}

TEST(WebKeymap, PauseWithCtrlIsCtrlBreakAlonePausesNothing) {
  expectTyped({
      {"Pause", "Pause", 0, std::nullopt},
      {"Pause", "Pause", CTRL, Keystroke::ctrlBreak()},
      {"Pause", "Cancel", CTRL, Keystroke::ctrlBreak()},  // the name browsers give Ctrl-Pause
  });
}

TEST(WebKeymap, CtrlAndAltCombinationsByPlaceWhateverTheLayoutPrints) {
  expectTyped({
      {"KeyC", "c", CTRL, ch(3)},            {"KeyC", "C", CTRL | SHIFT, ch(3)},
      {"KeyQ", "a", CTRL, ch(17)},           // Ctrl-Q by place on a layout that prints A there
      {"KeyA", "q", CTRL, ch(1)},
      {"Digit6", "6", CTRL, ch(30)},         {"Minus", "-", CTRL, ch(31)},
      {"BracketLeft", "[", CTRL, ch(27)},    {"Backslash", "\\", CTRL, ch(28)},
      {"Digit2", "2", CTRL, ext(3)},         // Ctrl-2: a scan code without a character
      {"KeyX", "x", ALT, ext(45)},           {"KeyQ", "a", ALT, ext(16)},
      {"Digit1", "1", ALT, ext(120)},        {"Equal", "=", ALT, ext(131)},
      {"Numpad7", "7", CTRL, ext(119)},      // the pad is the cursor keys with Ctrl
      {"", "c", CTRL, ch(3)},                // no place given: the key with that character
      {"Unidentified", "X", ALT, ext(45)},
      {"", "!", ALT, ext(120)},              // Alt ignores Shift: Alt-! is Alt-1
      {"IntlRo", "\u00E7", CTRL, std::nullopt},  // no key of the US typewriter block
  });
}

// Keystrokes whose scan codes lie outside the extended-key table change nothing in the
// program; the browser keeps those keys.
TEST(WebKeymap, KeysWithoutMeaningStayTheBrowsers) {
  expectTyped({
      {"Digit1", "1", CTRL, std::nullopt},          // Ctrl-1 picks the first tab
      {"ArrowLeft", "ArrowLeft", ALT, std::nullopt},  // Alt-Left goes back
      {"Comma", ",", ALT, std::nullopt},            // Alt with punctuation
      {"ArrowUp", "ArrowUp", CTRL, std::nullopt},
      {"Numpad5", "Clear", 0, std::nullopt},        // the pad's centre
      {"Enter", "Enter", ALT, std::nullopt},
  });
}

TEST(WebKeymap, AltGrTypesAndMetaBelongsToTheBrowser) {
  expectTyped({
      {"KeyQ", "@", CTRL | ALT | ALTGR, ch('@')},  // AltGr as Ctrl and Alt together
      {"Digit7", "{", ALTGR, ch('{')},
      {"Digit2", "\u00B2", ALTGR, ch(253)},        // ²
      {"KeyC", "c", META, std::nullopt},
      {"ArrowLeft", "ArrowLeft", META, std::nullopt},
  });
}
// clang-format on

// With Ctrl the whole numeric pad is the cursor keys by place, whether Num Lock makes it send
// digits or the names of those keys: the PC's Ctrl cursor key where pollKey delivers one, else
// nothing (the browser keeps the key). With Alt none is delivered.
TEST(WebKeymap, EveryPadKeyWithCtrlIsItsCursorKey) {
  struct PadCase {
    const char *code, *digit, *name;
    std::optional<Keystroke> withCtrl;
  };
  // clang-format off
  const PadCase pad[] = {
      {"Numpad7", "7", "Home", ext(119)},     {"Numpad8", "8", "ArrowUp", std::nullopt},
      {"Numpad9", "9", "PageUp", ext(132)},   {"Numpad4", "4", "ArrowLeft", ext(115)},
      {"Numpad5", "5", "Clear", std::nullopt}, {"Numpad6", "6", "ArrowRight", ext(116)},
      {"Numpad1", "1", "End", ext(117)},      {"Numpad2", "2", "ArrowDown", std::nullopt},
      {"Numpad3", "3", "PageDown", ext(118)}, {"Numpad0", "0", "Insert", std::nullopt},
      {"NumpadDecimal", ".", "Delete", std::nullopt},
  };
  // clang-format on
  std::vector<Case> cases;
  for (const PadCase& key : pad) {
    for (const char* sent : {key.digit, key.name}) {
      cases.push_back({key.code, sent, CTRL, key.withCtrl});
      cases.push_back({key.code, sent, CTRL | SHIFT, key.withCtrl});
      cases.push_back({key.code, sent, ALT, std::nullopt});
    }
  }
  expectTyped(cases);
}

TEST(WebEvent, EveryKeystrokeTravelsAsOneNonNegativeNumber) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int code = 0; code < 256; ++code) {
      const Keystroke k{static_cast<Keystroke::Kind>(kind), static_cast<std::uint8_t>(code)};
      EXPECT_GE(WebEvent::encode(k), 0);
      EXPECT_EQ(WebEvent::decode(WebEvent::encode(k)), k);
    }
  }
}

}  // namespace
