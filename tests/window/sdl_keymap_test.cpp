// The window's key table: SDL key and text events as a keyboard sends them, and the PC
// keystrokes they type.
#include "platform/window/sdl_keymap.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/key_script.h"

namespace {

// Left and right Alt are kept apart because the cases expect different things of them: RALT stands
// for AltGr, which types characters, while LALT turns keys into extended keystrokes. The values
// are bit masks, so held keys combine with |.
constexpr Uint16 LALT = KMOD_LALT, RALT = KMOD_RALT, CTRL = KMOD_LCTRL, RCTRL = KMOD_RCTRL,
                 SHIFT = KMOD_LSHIFT, NUM = KMOD_NUM;

// Takes an int so that both 'n' and a code such as 130 can be passed without a cast at the call.
// The cast keeps only the low eight bits, so pass 0 to 255.
Keystroke ch(int code) { return Keystroke::character(static_cast<std::uint8_t>(code)); }
Keystroke ext(int scan) { return Keystroke::extended(static_cast<std::uint8_t>(scan)); }

// The scancode is looked up from the keycode in SDL's current layout, so call this inside a test
// body, after SetUpTestSuite has started video, and not from a namespace-scope constant.
SDL_Event down(SDL_Keycode key, Uint16 mods = 0) {
  return keyEvent(SDL_KEYDOWN, key, SDL_GetScancodeFromKey(key), mods);
}
// The modifiers are those left once the key is up, so letting go of Alt itself is written
// up(SDLK_LALT), with none.
SDL_Event up(SDL_Keycode key, Uint16 mods = 0) {
  return keyEvent(SDL_KEYUP, key, SDL_GetScancodeFromKey(key), mods);
}
// Works the other way round from down: a pad key is named by its position and the keycode is
// derived from that. The modifiers have no default, so each pad case has to state Num Lock.
SDL_Event padDown(SDL_Scancode scancode, Uint16 mods) {
  return keyEvent(SDL_KEYDOWN, SDL_GetKeyFromScancode(scancode), scancode, mods);
}
// SDL reports typed characters in an event of their own, apart from the key-down, so a case
// decides whether text follows a key and what it says.
SDL_Event text(const char* utf8) { return textEvent(utf8); }

// Makes a failed comparison readable, codes in decimal: F1 and then b come out as "ext(59) ch(98)
// ".
std::string describe(const std::deque<Keystroke>& keys) {
  std::string out;
  for (const auto& k : keys) {
    const char* kind = k.kind == Keystroke::Kind::Character  ? "ch"
                       : k.kind == Keystroke::Kind::Extended ? "ext"
                                                             : "break";
    out += std::string(kind) + "(" + std::to_string(k.code) + ") ";
  }
  return out;
}

// The events go in order into one mapper, and typed is the total after the last of them. An empty
// typed is a real expectation: the events must type nothing.
struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<Keystroke> typed;
};

// The key events carry the positions of SDL's default (US) layout, known once video is up.
class SdlKeyMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
};

// Feeds each case to a mapper of its own, since a mapper carries state from event to event, such
// as a half-entered Alt code or text still to be dropped. EXPECT lets the remaining cases run
// after a failure.
void expectTyped(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SdlKeyMapper mapper;
    std::deque<Keystroke> typed;
    // feed appends to typed, and one event may add no keystroke, one or several: the single text
    // event "n\xC3\xA9" adds two.
    for (const auto& e : c.events) mapper.feed(e, typed);
    const std::deque<Keystroke> expected(c.typed.begin(), c.typed.end());
    EXPECT_EQ(typed, expected) << c.name << ": got " << describe(typed) << ", want " << describe(expected);
  }
}

// A printable key's key-down types nothing by itself; the character comes from the text event, so
// down, text and up of n give one 'n', not two. Characters are turned into code page 437, where é
// is 130, and one without a code there is dropped. After a stray byte decoding goes on: \xA9
// followed by x still types x.
TEST_F(SdlKeyMap, CharactersComeFromTextAndAltGrTypes) {
  // clang-format off
  expectTyped({
      {"n", {down(SDLK_n), text("n"), up(SDLK_n)}, {ch('n')}},
      {"Shift-N", {down(SDLK_n, SHIFT), text("N"), up(SDLK_n, SHIFT)}, {ch('N')}},
      {"space", {down(SDLK_SPACE), text(" ")}, {ch(' ')}},
      {"AltGr-q types @", {down(SDLK_q, RALT), text("@")}, {ch('@')}},
      {"AltGr-7 types {", {down(SDLK_7, RALT), text("{")}, {ch('{')}},
      {"accented letter", {down(SDLK_e), text("\xC3\xA9")}, {ch(130)}},  // é
      {"two characters at once", {text("n\xC3\xA9")}, {ch('n'), ch(130)}},
      {"no code page 437 glyph", {down(SDLK_e, RALT), text("\xE2\x82\xAC")}, {}},  // €
      {"cut UTF-8 sequence", {text("\xC3")}, {}},
      {"stray continuation byte", {text("\xA9x")}, {ch('x')}},
      {"shift alone", {down(SDLK_LSHIFT, SHIFT), up(SDLK_LSHIFT)}, {}},
      {"lock keys alone", {down(SDLK_CAPSLOCK), down(SDLK_NUMLOCKCLEAR), down(SDLK_SCROLLLOCK)}, {}},
      {"letters in order", {down(SDLK_f), text("f"), down(SDLK_e), text("e")}, {ch('f'), ch('e')}},
  });
  // clang-format on
}

// These keys type from the key-down alone, with no text event. Ctrl-Enter gives 10 because J is
// the tenth letter. AltGr does not count as Alt here: with it Esc stays 27, whereas left Alt makes
// it an extended key.
TEST_F(SdlKeyMap, EnterBackspaceTabEscAndTheirCombinations) {
  // clang-format off
  expectTyped({
      {"Enter", {down(SDLK_RETURN), up(SDLK_RETURN)}, {ch(13)}},
      {"keypad Enter", {down(SDLK_KP_ENTER)}, {ch(13)}},
      {"Shift-Enter", {down(SDLK_RETURN, SHIFT)}, {ch(13)}},
      {"Ctrl-Enter is Ctrl-J", {down(SDLK_RETURN, CTRL)}, {ch(10)}},
      {"Alt-Enter", {down(SDLK_RETURN, LALT)}, {ext(Scan::AltEnter)}},
      {"Backspace", {down(SDLK_BACKSPACE)}, {ch(8)}},
      {"Ctrl-Backspace", {down(SDLK_BACKSPACE, CTRL)}, {ch(127)}},
      {"Alt-Backspace", {down(SDLK_BACKSPACE, LALT)}, {ext(Scan::AltBackspace)}},
      {"Tab", {down(SDLK_TAB)}, {ch(9)}},
      {"Shift-Tab", {down(SDLK_TAB, SHIFT)}, {ext(Scan::ShiftTab)}},
      {"Ctrl-Tab", {down(SDLK_TAB, CTRL)}, {ext(Scan::CtrlTab)}},
      {"Esc", {down(SDLK_ESCAPE)}, {ch(27)}},
      {"Esc with AltGr", {down(SDLK_ESCAPE, RALT)}, {ch(27)}},
  });
  // clang-format on
}

// Ctrl gives the ASCII code less 64: C is 67 - 64 = 3, [ is 91 - 64 = 27, and the 6 and minus keys
// count as ^ and _, hence 30 and 31. A text event that follows must be dropped, or Ctrl-C would
// also type c. Space still yields exactly one 32. Comma has no control code, so its scan code 51
// comes out as an extended key.
TEST_F(SdlKeyMap, CtrlWithLettersAndPunctuation) {
  // clang-format off
  expectTyped({
      {"Ctrl-C is 3 and its text is dropped", {down(SDLK_c, CTRL), text("c"), up(SDLK_c, CTRL)}, {ch(3)}},
      {"Ctrl-A", {down(SDLK_a, CTRL)}, {ch(1)}},
      {"Ctrl-Z", {down(SDLK_z, CTRL)}, {ch(26)}},
      {"Ctrl-M is Enter's twin", {down(SDLK_m, CTRL)}, {ch(13)}},
      {"right Ctrl-Shift-C", {down(SDLK_c, RCTRL | SHIFT)}, {ch(3)}},
      {"Ctrl-[", {down(SDLK_LEFTBRACKET, CTRL)}, {ch(27)}},
      {"Ctrl-\\", {down(SDLK_BACKSLASH, CTRL)}, {ch(28)}},
      {"Ctrl-]", {down(SDLK_RIGHTBRACKET, CTRL)}, {ch(29)}},
      {"Ctrl-6", {down(SDLK_6, CTRL)}, {ch(30)}},
      {"Ctrl-minus", {down(SDLK_MINUS, CTRL)}, {ch(31)}},
      {"Ctrl-2 is the null key", {down(SDLK_2, CTRL)}, {ext(Scan::Ctrl2)}},
      {"Ctrl-space", {down(SDLK_SPACE, CTRL), text(" ")}, {ch(32)}},
      {"Ctrl-comma carries no character", {down(SDLK_COMMA, CTRL), text(",")}, {ext(51)}},
      // A layout whose letters are not ASCII: the key's position decides.
      {"Ctrl with the key at A's place", {keyEvent(SDL_KEYDOWN, 0x444, SDL_SCANCODE_A, CTRL)}, {ch(1)}},
      {"Ctrl-Pause is Ctrl-Break", {down(SDLK_PAUSE, CTRL)}, {Keystroke::ctrlBreak()}},
      {"Pause alone", {down(SDLK_PAUSE)}, {}},
      {"Ctrl-PrtSc", {down(SDLK_PRINTSCREEN, CTRL)}, {ext(Scan::CtrlPrtSc)}},
      {"Ctrl with an unknown key", {down(SDLK_APPLICATION, CTRL), text("x")}, {}},
  });
  // clang-format on
}

// Left Alt types the key's scan code as an extended keystroke, so A gives 30 with or without
// Shift, and its text is dropped. Alt outranks Ctrl: with both held, C gives its scan code 46 and
// not the control code 3. Space is the exception and stays the character 32.
TEST_F(SdlKeyMap, LeftAltWithLettersDigitsMinusEquals) {
  // clang-format off
  expectTyped({
      {"Alt-A, its text dropped", {down(SDLK_a, LALT), text("a"), up(SDLK_a, LALT)}, {ext(30)}},
      {"Alt-Shift-A", {down(SDLK_a, LALT | SHIFT), text("A")}, {ext(30)}},
      {"Alt-Q", {down(SDLK_q, LALT)}, {ext(Scan::AltQ)}},
      {"Alt-P", {down(SDLK_p, LALT)}, {ext(Scan::AltP)}},
      {"Alt-L", {down(SDLK_l, LALT)}, {ext(Scan::AltL)}},
      {"Alt-Z", {down(SDLK_z, LALT)}, {ext(Scan::AltZ)}},
      {"Alt-M", {down(SDLK_m, LALT)}, {ext(Scan::AltM)}},
      {"Alt-1", {down(SDLK_1, LALT)}, {ext(Scan::Alt1)}},
      {"Alt-0", {down(SDLK_0, LALT)}, {ext(Scan::Alt0)}},
      {"Alt-minus", {down(SDLK_MINUS, LALT)}, {ext(Scan::AltMinus)}},
      {"Alt-equals", {down(SDLK_EQUALS, LALT)}, {ext(Scan::AltEquals)}},
      {"Alt before Ctrl", {down(SDLK_c, LALT | CTRL)}, {ext(46)}},
      {"Alt-comma is no table key", {down(SDLK_COMMA, LALT), text(",")}, {ext(51)}},
      {"Alt-space is the space", {down(SDLK_SPACE, LALT), text(" ")}, {ch(32)}},
      {"Alt-Esc", {down(SDLK_ESCAPE, LALT)}, {ext(1)}},
  });
  // clang-format on
}

// F1 to F10 run in steps of one from 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, and
// both ends of each run are checked. F11 and F12 lie outside those runs, in pairs from 133 on, so
// the same offset cannot serve them. The last case checks that dropping F1's text does not swallow
// the b typed next.
TEST_F(SdlKeyMap, FunctionKeysWithShiftCtrlAlt) {
  // clang-format off
  expectTyped({
      {"F1", {down(SDLK_F1)}, {ext(59)}},
      {"F10", {down(SDLK_F10)}, {ext(68)}},
      {"F11", {down(SDLK_F11)}, {ext(133)}},
      {"F12", {down(SDLK_F12)}, {ext(134)}},
      {"Shift-F1", {down(SDLK_F1, SHIFT)}, {ext(84)}},
      {"Shift-F10", {down(SDLK_F10, SHIFT)}, {ext(93)}},
      {"Ctrl-F1", {down(SDLK_F1, CTRL)}, {ext(94)}},
      {"Ctrl-F10", {down(SDLK_F10, CTRL)}, {ext(103)}},
      {"Alt-F1", {down(SDLK_F1, LALT)}, {ext(104)}},
      {"Alt-F10", {down(SDLK_F10, LALT)}, {ext(113)}},
      {"Shift-F11", {down(SDLK_F11, SHIFT)}, {ext(135)}},
      {"Shift-F12", {down(SDLK_F12, SHIFT)}, {ext(136)}},
      {"Ctrl-F11", {down(SDLK_F11, CTRL)}, {ext(137)}},
      {"Ctrl-F12", {down(SDLK_F12, CTRL)}, {ext(138)}},
      {"Alt-F11", {down(SDLK_F11, LALT)}, {ext(139)}},
      {"Alt-F12", {down(SDLK_F12, LALT)}, {ext(140)}},
      {"AltGr-F1 is F1", {down(SDLK_F1, RALT)}, {ext(59)}},
      {"a handled key's text is dropped", {down(SDLK_F1), text("x"), down(SDLK_b), text("b")}, {ext(59), ch('b')}},
  });
  // clang-format on
}

// Which SDL key is each named key of the shared table, and the pad's keys with Num Lock
// off; the key-down alone types the table's keystroke, except the space's text.
struct WindowForm {
  PcKey key;
  SDL_Keycode sdlKey;
  // Null for the keys that type on the key-down; only the space sets it, and the test then feeds a
  // second event.
  const char* text = nullptr;  // the text event that follows the key-down
};
// clang-format off
const WindowForm WINDOW_FORMS[] = {
    {PcKey::F1, SDLK_F1},   {PcKey::F2, SDLK_F2},   {PcKey::F3, SDLK_F3},   {PcKey::F4, SDLK_F4},
    {PcKey::F5, SDLK_F5},   {PcKey::F6, SDLK_F6},   {PcKey::F7, SDLK_F7},   {PcKey::F8, SDLK_F8},
    {PcKey::F9, SDLK_F9},   {PcKey::F10, SDLK_F10}, {PcKey::F11, SDLK_F11}, {PcKey::F12, SDLK_F12},
    {PcKey::Home, SDLK_HOME}, {PcKey::Up, SDLK_UP}, {PcKey::PgUp, SDLK_PAGEUP}, {PcKey::Left, SDLK_LEFT},
    {PcKey::Centre, SDLK_KP_5}, {PcKey::Right, SDLK_RIGHT}, {PcKey::End, SDLK_END}, {PcKey::Down, SDLK_DOWN},
    {PcKey::PgDn, SDLK_PAGEDOWN}, {PcKey::Ins, SDLK_INSERT}, {PcKey::Del, SDLK_DELETE},
    {PcKey::Tab, SDLK_TAB}, {PcKey::Enter, SDLK_RETURN}, {PcKey::Backspace, SDLK_BACKSPACE},
    {PcKey::Esc, SDLK_ESCAPE}, {PcKey::Space, SDLK_SPACE, " "},
    {PcKey::PrtSc, SDLK_PRINTSCREEN}, {PcKey::Pause, SDLK_PAUSE},
};
// clang-format on

struct Held {
  // The same held keys in two notations: sdl goes into the event, pc into the table lookup. The
  // two must agree, or the test compares with the wrong keystroke.
  Uint16 sdl;
  PcModifiers pc;
};
const Held HELD[] = {{0, {}},
                     {SHIFT, PcModifier::Shift},
                     {CTRL, PcModifier::Ctrl},
                     {LALT, PcModifier::Alt},
                     {RCTRL | SHIFT, PcModifier::Ctrl | PcModifier::Shift},
                     {LALT | CTRL, PcModifier::Alt | PcModifier::Ctrl},
                     {RALT, {}}};  // AltGr is no Alt

// Takes the expectation from the shared table. A combination without a keystroke there becomes an
// empty deque, so the tests also check that such a key types nothing.
std::deque<Keystroke> expectedFor(PcKey key, PcModifiers modifiers) {
  const auto keystroke = pcKeystroke(key, modifiers);
  return keystroke ? std::deque<Keystroke>{*keystroke} : std::deque<Keystroke>{};
}

// Checks that the window's mapper and the shared table agree, for each listed key under each entry
// of HELD.
TEST_F(SdlKeyMap, EveryKeyOfThePcTableTypesItsKeystrokeWithEachModifier) {
  // Only the counts are compared, so WINDOW_FORMS must list each key once; a duplicate could hide
  // a missing one.
  ASSERT_EQ(std::size(WINDOW_FORMS), PC_KEY_COUNT) << "a key of the shared table without its SDL key";
  for (const WindowForm& form : WINDOW_FORMS) {
    // The row has to stay in WINDOW_FORMS for the count above, but HELD does not suit the pad,
    // where left Alt starts a character code.
    if (form.key == PcKey::Centre) continue;  // a key of the pad only: below
    for (const Held& held : HELD) {
      SdlKeyMapper mapper;
      std::deque<Keystroke> typed;
      mapper.feed(down(form.sdlKey, held.sdl), typed);
      if (form.text) mapper.feed(text(form.text), typed);
      EXPECT_EQ(typed, expectedFor(form.key, held.pc))
          << pcKeyName(form.key) << " with SDL modifiers " << held.sdl << ": got " << describe(typed);
    }
  }
}

// Sends the pad keys by position and expects what the table gives for the matching cursor keys.
TEST_F(SdlKeyMap, ThePadWithNumLockOffIsTheCursorBlock) {
  struct PadKey {
    SDL_Scancode scancode;
    PcKey key;
  };
  // clang-format off
  const PadKey pad[] = {
      {SDL_SCANCODE_KP_7, PcKey::Home}, {SDL_SCANCODE_KP_8, PcKey::Up},   {SDL_SCANCODE_KP_9, PcKey::PgUp},
      {SDL_SCANCODE_KP_4, PcKey::Left}, {SDL_SCANCODE_KP_5, PcKey::Centre}, {SDL_SCANCODE_KP_6, PcKey::Right},
      {SDL_SCANCODE_KP_1, PcKey::End},  {SDL_SCANCODE_KP_2, PcKey::Down}, {SDL_SCANCODE_KP_3, PcKey::PgDn},
      {SDL_SCANCODE_KP_0, PcKey::Ins},  {SDL_SCANCODE_KP_PERIOD, PcKey::Del},
  };
  // clang-format on
  for (const PadKey& p : pad) {
    // Alt with the pad enters a character code instead; Shift alone makes the pad type
    // digits when Num Lock is off and undoes Num Lock when it is on.
    const Held combinations[] = {{0, {}},
                                 {CTRL, PcModifier::Ctrl},
                                 {CTRL | SHIFT, PcModifier::Ctrl | PcModifier::Shift},
                                 {NUM | SHIFT, {}},
                                 {NUM | CTRL, PcModifier::Ctrl}};
    // In the NUM | SHIFT row Shift is used up in undoing Num Lock, so the keystroke expected is
    // the unmodified one. With Ctrl the pad acts as the cursor block even while Num Lock is on.
    for (const Held& held : combinations) {
      SdlKeyMapper mapper;
      std::deque<Keystroke> typed;
      mapper.feed(padDown(p.scancode, held.sdl), typed);
      EXPECT_EQ(typed, expectedFor(p.key, held.pc))
          << pcKeyName(p.key) << " on the pad with SDL modifiers " << held.sdl << ": got " << describe(typed);
    }
  }
}

// Names the expected codes outright instead of asking pcKeystroke, so a wrong entry in that table
// shows here. With Num Lock on, pad 8 types only through its text event, giving one '8'.
TEST_F(SdlKeyMap, CursorBlockAndNumericPad) {
  // clang-format off
  expectTyped({
      {"Home", {down(SDLK_HOME)}, {ext(Scan::Home)}},
      {"Up", {down(SDLK_UP)}, {ext(Scan::Up)}},
      {"Shift-Up", {down(SDLK_UP, SHIFT)}, {ext(Scan::Up)}},
      {"PgUp", {down(SDLK_PAGEUP)}, {ext(Scan::PgUp)}},
      {"Left", {down(SDLK_LEFT)}, {ext(Scan::Left)}},
      {"Right", {down(SDLK_RIGHT)}, {ext(Scan::Right)}},
      {"End", {down(SDLK_END)}, {ext(Scan::End)}},
      {"Down", {down(SDLK_DOWN)}, {ext(Scan::Down)}},
      {"PgDn", {down(SDLK_PAGEDOWN)}, {ext(Scan::PgDn)}},
      {"Ins", {down(SDLK_INSERT)}, {ext(Scan::Ins)}},
      {"Del", {down(SDLK_DELETE)}, {ext(Scan::Del)}},
      {"Ctrl-Left", {down(SDLK_LEFT, CTRL)}, {ext(Scan::CtrlLeft)}},
      {"Ctrl-Right", {down(SDLK_RIGHT, CTRL)}, {ext(Scan::CtrlRight)}},
      {"Ctrl-End", {down(SDLK_END, CTRL)}, {ext(Scan::CtrlEnd)}},
      {"Ctrl-PgDn", {down(SDLK_PAGEDOWN, CTRL)}, {ext(Scan::CtrlPgDn)}},
      {"Ctrl-Home", {down(SDLK_HOME, CTRL)}, {ext(Scan::CtrlHome)}},
      {"Ctrl-PgUp", {down(SDLK_PAGEUP, CTRL)}, {ext(Scan::CtrlPgUp)}},
      {"Ctrl-Up", {down(SDLK_UP, CTRL)}, {ext(Scan::CtrlUp)}},
      {"Ctrl-Down", {down(SDLK_DOWN, CTRL)}, {ext(Scan::CtrlDown)}},
      {"pad 8, Num Lock off", {padDown(SDL_SCANCODE_KP_8, 0)}, {ext(Scan::Up)}},
      {"pad 5, Num Lock off", {padDown(SDL_SCANCODE_KP_5, 0)}, {ext(Scan::Centre)}},
      {"pad point, Num Lock off", {padDown(SDL_SCANCODE_KP_PERIOD, 0)}, {ext(Scan::Del)}},
      {"pad 4 with Ctrl", {padDown(SDL_SCANCODE_KP_4, CTRL | NUM)}, {ext(Scan::CtrlLeft)}},
      {"pad 8, Num Lock on, types 8", {padDown(SDL_SCANCODE_KP_8, NUM), text("8")}, {ch('8')}},
      {"pad 8, Num Lock on, Shift", {padDown(SDL_SCANCODE_KP_8, NUM | SHIFT)}, {ext(Scan::Up)}},
  });
  // clang-format on
}

// The digits build a decimal number that is typed when Alt is released: 1, 3, 0 gives 130, and 321
// gives 321 - 256 = 65. 256 wraps to 0, which types nothing. Pressing x after the 6 types Alt-X,
// scan code 45, and discards the 6, so the release adds nothing.
TEST_F(SdlKeyMap, LeftAltWithThePadDigitsEntersACode) {
  const SDL_Event altDown = down(SDLK_LALT, LALT), altUp = up(SDLK_LALT);
  const auto pad = [](SDL_Scancode s) { return padDown(s, LALT); };
  // clang-format off
  expectTyped({
      {"Alt 130", {altDown, pad(SDL_SCANCODE_KP_1), pad(SDL_SCANCODE_KP_3), pad(SDL_SCANCODE_KP_0), altUp},
       {ch(130)}},
      {"only on release", {altDown, pad(SDL_SCANCODE_KP_6), pad(SDL_SCANCODE_KP_5)}, {}},
      {"counted modulo 256", {altDown, pad(SDL_SCANCODE_KP_3), pad(SDL_SCANCODE_KP_2), pad(SDL_SCANCODE_KP_1), altUp},
       {ch(65)}},
      {"code 0 types nothing", {altDown, pad(SDL_SCANCODE_KP_2), pad(SDL_SCANCODE_KP_5), pad(SDL_SCANCODE_KP_6), altUp},
       {}},
      {"another key ends the code", {altDown, pad(SDL_SCANCODE_KP_6), down(SDLK_x, LALT), altUp}, {ext(45)}},
      {"Alt alone", {altDown, altUp}, {}},
      {"a fresh code each time",
       {altDown, pad(SDL_SCANCODE_KP_6), pad(SDL_SCANCODE_KP_5), altUp, altDown, pad(SDL_SCANCODE_KP_6),
        pad(SDL_SCANCODE_KP_6), altUp},
       {ch('A'), ch('B')}},
  });
  // clang-format on
}

// Without the call to forget, releasing Alt would type character 6. The empty result also shows
// that the pad digit typed nothing of its own.
TEST_F(SdlKeyMap, ForgetDropsAHalfEnteredCode) {
  SdlKeyMapper mapper;
  std::deque<Keystroke> typed;
  mapper.feed(down(SDLK_LALT, LALT), typed);
  mapper.feed(padDown(SDL_SCANCODE_KP_6, LALT), typed);
  mapper.forget();
  mapper.feed(up(SDLK_LALT), typed);
  EXPECT_TRUE(typed.empty()) << describe(typed);
}

}  // namespace
