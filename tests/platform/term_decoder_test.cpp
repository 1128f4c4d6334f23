// The terminal key decoder as a table: bytes of each terminal family to keystrokes, every
// case also fed one byte at a time; the Esc timeout by elapsed(); garbage and UTF-8.
#include "platform/terminal/term_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/term_decoder_fuzz.h"

using namespace std::string_literals;

namespace {

constexpr Keystroke C(std::uint8_t code) { return Keystroke::character(code); }
constexpr Keystroke X(std::uint8_t scan) { return Keystroke::extended(scan); }

std::string describe(const std::vector<Keystroke>& keys) {
  std::string text;
  for (const auto& k : keys) {
    if (!text.empty()) text += ' ';
    text += (k.kind == Keystroke::Kind::Character  ? "c"
             : k.kind == Keystroke::Kind::Extended ? "x"
                                                   : "break");
    text += std::to_string(k.code);
  }
  return text;
}

std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

std::vector<Keystroke> drain(TermDecoder& decoder) {
  std::vector<Keystroke> keys;
  while (auto k = decoder.next()) keys.push_back(*k);
  return keys;
}

struct DecodeCase {
  const char* terminal;
  std::string bytes;
  std::vector<Keystroke> keys;
};

// Complete input: after the last byte nothing may be held back waiting for more.
// clang-format off
const std::vector<DecodeCase> DECODE_CASES = {
    // printable characters and control codes, as every terminal sends them
    {"any", "Fe~ ", {C('F'), C('e'), C('~'), C(' ')}},
    {"any", std::string(1, '\0'), {X(Scan::Ctrl2)}},
    {"any", "\x7f", {C(8)}},
    {"any", "\x08", {C(8)}},
    {"any", "\x03\r\n\t", {C(3), C(13), C(10), C(9)}},
    {"any", "\x01\x0b\x0e\x12\x15\x1c\x1d\x1e\x1f", {C(1), C(11), C(14), C(18), C(21), C(28), C(29), C(30), C(31)}},
    // xterm, VTE, kitty, tmux: cursor block, edit block, function keys
    {"xterm", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(Scan::Up), X(Scan::Down), X(Scan::Right), X(Scan::Left)}},
    {"xterm", "\x1b[H\x1b[F\x1b[E", {X(Scan::Home), X(Scan::End), X(Scan::Centre)}},
    {"xterm", "\x1bOA\x1bOH\x1bOF", {X(Scan::Up), X(Scan::Home), X(Scan::End)}},
    {"xterm", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(Scan::Ins), X(Scan::Del), X(Scan::PgUp), X(Scan::PgDn)}},
    {"xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
    {"xterm", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {X(63), X(64), X(65), X(66), X(67), X(68)}},
    {"xterm", "\x1b[23~\x1b[24~", {X(Scan::F11), X(Scan::F12)}},
    {"xterm", "\x1b[Z", {X(Scan::ShiftTab)}},
    // xterm modifier parameters: Shift 2, Alt 3, Ctrl 5, Ctrl-Shift 6, Meta 9
    {"xterm", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {X(Scan::ShiftF1), X(Scan::CtrlF1), X(Scan::AltF1)}},
    {"xterm", "\x1b[1;2S\x1b[1;5S\x1b[1;3S", {X(87), X(97), X(107)}},
    {"xterm", "\x1b[15;2~\x1b[21;5~\x1b[20;3~", {X(88), X(103), X(112)}},
    {"xterm", "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
     {X(Scan::ShiftF11), X(Scan::ShiftF12), X(Scan::CtrlF11), X(Scan::CtrlF12), X(Scan::AltF11), X(Scan::AltF12)}},
    {"xterm", "\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B", {X(Scan::CtrlLeft), X(Scan::CtrlRight), X(Scan::CtrlUp), X(Scan::CtrlDown)}},
    {"xterm", "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {X(Scan::CtrlHome), X(Scan::CtrlEnd), X(Scan::CtrlPgUp), X(Scan::CtrlPgDn)}},
    {"xterm", "\x1b[1;2A\x1b[1;2H\x1b[2;2~", {X(Scan::Up), X(Scan::Home), X(Scan::Ins)}},  // Shift leaves them
    {"xterm", "\x1b[1;6D\x1b[1;7D", {X(Scan::CtrlLeft), X(155)}},  // Alt wins over Ctrl
    {"xterm", "\x1b[1;3A\x1b[1;9A\x1b[3;3~", {X(152), X(152), X(163)}},
    {"xterm", "\x1b[1;5Z", {X(Scan::CtrlTab)}},
    {"older xterm, konsole", "\x1bO2P\x1bO5Q", {X(Scan::ShiftF1), X(95)}},
    // kitty, legacy encoding
    {"kitty", "\x1b[1;5R\x1b[13~\x1b[3;5~", {X(96), X(61), X(147)}},
    // rxvt
    {"rxvt", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {X(59), X(60), X(61), X(62)}},
    {"rxvt", "\x1b[7~\x1b[8~", {X(Scan::Home), X(Scan::End)}},
    {"rxvt", "\x1bOd\x1bOc\x1bOa\x1bOb", {X(Scan::CtrlLeft), X(Scan::CtrlRight), X(Scan::CtrlUp), X(Scan::CtrlDown)}},
    {"rxvt", "\x1b[d\x1b[a", {X(Scan::Left), X(Scan::Up)}},
    {"rxvt", "\x1b[2$\x1b[3$", {X(Scan::Ins), X(Scan::Del)}},
    {"rxvt", "\x1b[7^\x1b[8^\x1b[5^\x1b[6^", {X(Scan::CtrlHome), X(Scan::CtrlEnd), X(Scan::CtrlPgUp), X(Scan::CtrlPgDn)}},
    {"rxvt", "\x1b[11^\x1b[21^", {X(Scan::CtrlF1), X(103)}},
    {"rxvt", "\x1b[25~\x1b[34~", {X(86), X(93)}},  // Shift-F3, Shift-F10
    {"rxvt", "\x1b[23$\x1b[24$\x1b[23^\x1b[24^", {X(Scan::ShiftF11), X(Scan::ShiftF12), X(Scan::CtrlF11), X(Scan::CtrlF12)}},
    {"rxvt", "\x1b[2@", {X(146)}},  // Ctrl-Shift-Ins is Ctrl-Ins
    {"rxvt", "\x1b\x1b[A\x1b\x1bOP\x1b\x1b[11~", {X(152), X(Scan::AltF1), X(Scan::AltF1)}},
    // tmux and screen
    {"tmux", "\x1b[1~\x1b[4~", {X(Scan::Home), X(Scan::End)}},
    // the Linux console
    {"linux", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {X(59), X(60), X(61), X(62), X(63)}},
    {"linux", "\x1b[G", {X(Scan::Centre)}},
    // Alt with letters (either case), digits, minus and equals; other Alt keys carry no code
    {"any", "\x1bq\x1bp\x1b" "a\x1bL\x1bz\x1bM",
     {X(Scan::AltQ), X(Scan::AltP), X(Scan::AltA), X(Scan::AltL), X(Scan::AltZ), X(Scan::AltM)}},
    {"any", "\x1b" "1\x1b" "0\x1b-\x1b=", {X(Scan::Alt1), X(Scan::Alt0), X(Scan::AltMinus), X(Scan::AltEquals)}},
    {"any", "\x1b!\x1b)\x1b+", {X(Scan::Alt1), X(Scan::Alt0), X(Scan::AltEquals)}},
    {"any", "\x1b,\x1b/\x1b;", {X(51), X(53), X(39)}},
    {"any", "\x1b\r\x1b\x7f\x1b\x08\x1b\t", {X(Scan::AltEnter), X(Scan::AltBackspace), X(Scan::AltBackspace), X(165)}},
    {"any", "\x1b \x1b\x03x", {C(' '), C('x')}},  // Alt-Space types a blank; Ctrl-Alt-C nothing
    // Esc Esc without a sequence after it: the first is a lone Esc
    {"any", "\x1b\x1bx", {C(27), X(45)}},
    // sequences in a row, with characters between
    {"any", "a\x1b[Db\x1b[1;5Dc", {C('a'), X(Scan::Left), C('b'), X(Scan::CtrlLeft), C('c')}},
    // unknown complete sequences are swallowed whole
    {"garbage", "\x1b[99~a", {C('a')}},
    {"garbage", "\x1b[?1;2c\x1b[<0;10;5M\x1b[200~\x1b[38;5;1mb", {C('b')}},
    {"garbage", "\x1b[24;80R\x1b[2;0~\x1b[9$\x1bOz\x1b[[zc", {C('c')}},
    {"garbage", "\x1b[?1;2$y\x1b[2 qd", {C('d')}},  // $ and space before a final
    {"garbage", "\x1b[1\x03", {C(3)}},           // broken sequence: dropped, the byte stays
    {"garbage", "\x1b[\x03", {X(26), C(3)}},      // Alt-[ then Ctrl-C
    {"garbage", "\x1bO\x1b[A", {X(24), X(Scan::Up)}},
    // control sequences of any length are swallowed to their final byte, kept or not
    {"over-long", "\x1b[" + std::string(40, ';') + "Ab", {C('b')}},
    {"over-long", "\x1b[" + repeated("1;", 3000) + "mc", {C('c')}},
    {"over-long", "\x1b[?" + std::string(31, '9') + "$y" "d", {C('d')}},
    {"over-long", "\x1b[" + std::string(40, ';') + "\x03", {C(3)}},  // broken, the byte stays
    {"over-long", "\x1b\x1b[" + std::string(40, '1') + "~e", {C('e')}},
    // string sequences are swallowed to BEL or Esc \, however long
    {"osc", "\x1b]0;title\x07x", {C('x')}},
    {"osc", "\x1b]2;title\x1b\\x", {C('x')}},
    {"osc", "\x1b]11;rgb:0000/0000/0000\x1b\\\x1b[A", {X(Scan::Up)}},
    {"osc", "\x1b]2;\xd7\x9c\xc5\x93\x07x", {C('x')}},  // 0x9C inside UTF-8 ends nothing
    {"osc", "\x1b]52;c;" + std::string(5000, 'Q') + "\x07x", {C('x')}},
    {"osc", "\x1b]0;t\r\n\x03\x7f\x07x", {C('x')}},  // control bytes inside are its own
    {"dcs", "\x1bP1$r0m\x1b\\x", {C('x')}},
    {"apc", "\x1b_Gi=1;OK\x1b\\x", {C('x')}},
    {"pm", "\x1b^private\x1b\\x", {C('x')}},
    {"sos", "\x1bXstring\x07x", {C('x')}},
    {"osc", "\x1b]0;t\x1b[B", {X(Scan::Down)}},  // Esc ends a string and starts what follows
    {"osc", "\x1b]0;t\x1b\x1b\\x", {C('x')}},
    {"osc", "\x1b\x1b]0;t\x07x", {C(27), C('x')}},  // Esc, then a string
    // old-style mouse reports: Esc [ M and three values (button, column, row)
    {"mouse", "\x1b[M q%x", {C('x')}},  // a click in column 81 carries a q
    {"mouse", "\x1b[M#!!\x1b[M`!!y", {C('y')}},  // a release, a wheel turn
    {"mouse", "\x1b[M \xff\xfez", {C('z')}},  // raw bytes for columns beyond 95
    {"mouse", "\x1b[M \xc4\x80\xc3\xbfz", {C('z')}},  // values as UTF-8 characters
    // UTF-8 to code page 437, or dropped
    {"utf-8", "\xc3\xa9\xc3\x87\xc3\x9f", {C(130), C(128), C(225)}},
    {"utf-8", "\xe2\x96\x91\xe2\x94\x80\xe2\x8c\x82\xc2\xa0", {C(176), C(196), C(127), C(255)}},
    {"utf-8", "\xe2\x82\xac\xf0\x9f\x98\x80z", {C('z')}},    // euro sign and an emoji: dropped
    {"utf-8", "\xe2\x98\xba\xe2\x99\xa5z", {C('z')}},        // pictures of control codes: dropped
    {"utf-8", "\xff\x80\xc3(\xe0\x80\x80\xed\xa0\x80z", {C('('), C('z')}},  // invalid forms dropped
    {"utf-8", "\x1b\xc3\xa9z", {C('z')}},                    // Alt with a non-ASCII character
};
// clang-format on

TEST(TermDecoder, DecodesEachTerminalsBytesWholeAndSplit) {
  for (const auto& c : DECODE_CASES) {
    SCOPED_TRACE(std::string(c.terminal) + " " + testing::PrintToString(c.bytes));
    TermDecoder whole;
    for (char b : c.bytes) whole.feed(static_cast<std::uint8_t>(b));
    EXPECT_EQ(whole.msUntilTimeout(), -1) << "bytes still held";
    EXPECT_EQ(describe(drain(whole)), describe(c.keys));

    // One byte per read, the keys taken as soon as they come, as the host does.
    TermDecoder split;
    std::vector<Keystroke> keys;
    for (char b : c.bytes) {
      split.feed(static_cast<std::uint8_t>(b));
      for (auto k : drain(split)) keys.push_back(k);
    }
    EXPECT_EQ(describe(keys), describe(c.keys));
  }
}

struct TimeoutCase {
  const char* what;
  std::string before;
  int quietMs;
  std::string after;
  std::vector<Keystroke> keys;
};

const std::vector<TimeoutCase> TIMEOUT_CASES = {
    {"lone Esc, 49 ms", "\x1b", 49, "", {}},
    {"lone Esc, 50 ms", "\x1b", 50, "", {C(27)}},
    {"Esc then [A at once is Up", "\x1b", 0, "[A", {X(Scan::Up)}},
    {"Esc then x within the time is Alt-X", "\x1b", 49, "x", {X(45)}},
    {"Esc, quiet, then [A", "\x1b", 50, "[A", {C(27), C('['), C('A')}},
    {"Esc pressed twice", "\x1b\x1b", 50, "", {C(27), C(27)}},
    {"Alt-[", "\x1b[", 50, "", {X(26)}},
    {"Alt-O", "\x1bO", 50, "", {X(24)}},
    {"Esc then Alt-[", "\x1b\x1b[", 50, "", {C(27), X(26)}},
    // the string introducers are Alt keys only when quiet follows
    {"Alt-]", "\x1b]", 50, "", {X(27)}},
    {"Alt-Shift-P", "\x1bP", 50, "", {X(Scan::AltP)}},
    {"Alt-_", "\x1b_", 50, "", {X(Scan::AltMinus)}},
    {"Alt-^", "\x1b^", 50, "", {X(Scan::Alt1 + 5)}},
    {"Alt-Shift-X", "\x1bX", 50, "", {X(45)}},
    {"Esc then Alt-]", "\x1b\x1b]", 50, "", {C(27), X(27)}},
    {"Alt-] and a key at once: a string", "\x1b]", 0, "x", {}},
    {"an open string ends at the quiet", "\x1b]0;tit", 50, "x", {C('x')}},
    {"an open string waits", "\x1b]0;tit", 49, "le\x07x", {C('x')}},
    {"an open string after Esc ends at the quiet", "\x1b]0;t\x1b", 50, "x", {C('x')}},
    {"an over-long sequence ends at the quiet", "\x1b[" + std::string(40, ';'), 50, "A", {C('A')}},
    {"an over-long sequence waits", "\x1b[" + std::string(40, ';'), 49, "A", {}},
    {"a cut mouse report is dropped", "\x1b[M q", 50, "x", {C('x')}},
    {"a mouse report waits", "\x1b[M q", 49, "%x", {C('x')}},
    {"an unfinished sequence is dropped", "\x1b[1;", 50, "A", {C('A')}},
    {"an unfinished sequence waits", "\x1b[1;", 49, "5D", {X(Scan::CtrlLeft)}},
    {"an unfinished character is dropped", "\xe2\x96", 50, "b", {C('b')}},
    {"an unfinished character waits", "\xe2\x96", 49, "\x91", {C(176)}},
};

TEST(TermDecoder, TellsALoneEscByTheQuietAfterIt) {
  for (const auto& c : TIMEOUT_CASES) {
    SCOPED_TRACE(c.what);
    TermDecoder decoder;
    for (char b : c.before) decoder.feed(static_cast<std::uint8_t>(b));
    EXPECT_EQ(decoder.msUntilTimeout(), TermDecoder::ESC_TIMEOUT_MS);
    decoder.elapsed(c.quietMs);
    for (char b : c.after) decoder.feed(static_cast<std::uint8_t>(b));
    EXPECT_EQ(describe(drain(decoder)), describe(c.keys));
  }
}

TEST(TermDecoder, QuietIsCountedFromTheLastByteAndAddsUp) {
  TermDecoder decoder;
  decoder.feed(0x1b);
  decoder.elapsed(30);
  EXPECT_EQ(decoder.msUntilTimeout(), 20);
  decoder.elapsed(19);
  EXPECT_FALSE(decoder.hasKey());
  decoder.elapsed(1);
  EXPECT_EQ(describe(drain(decoder)), "c27");
  EXPECT_EQ(decoder.msUntilTimeout(), -1);

  decoder.feed(0x1b);
  decoder.elapsed(40);
  decoder.feed('[');  // a new byte starts the quiet again
  decoder.elapsed(40);
  EXPECT_FALSE(decoder.hasKey());
  decoder.feed('B');
  EXPECT_EQ(describe(drain(decoder)), "x80");
}

TEST(TermDecoder, ClearForgetsDecodedAndHeldBytes) {
  TermDecoder decoder;
  for (char b : std::string("ab\x1b[1")) decoder.feed(static_cast<std::uint8_t>(b));
  decoder.clear();
  EXPECT_EQ(decoder.msUntilTimeout(), -1);
  decoder.feed('~');
  EXPECT_EQ(describe(drain(decoder)), "c126");
}

TEST(TermDecoder, AnEndlessSequenceIsDroppedAndDecodingGoesOn) {
  TermDecoder decoder;
  decoder.feed(0x1b);
  decoder.feed('[');
  for (int i = 0; i < 100; ++i) decoder.feed(';');
  decoder.elapsed(TermDecoder::ESC_TIMEOUT_MS);
  drain(decoder);
  for (char b : std::string("\x1b[Bq")) decoder.feed(static_cast<std::uint8_t>(b));
  EXPECT_EQ(describe(drain(decoder)), "x80 c113");
}

// The cap on held bytes acts as the bytes come, not at the quiet: after Esc Esc, a control
// sequence that outgrows LONGEST_SEQUENCE takes both Escs with it at once. Held until the
// Enter that breaks it, it would give up its first Esc as a key.
TEST(TermDecoder, TheSequenceCapActsWithoutWaitingForTheQuiet) {
  TermDecoder decoder;
  for (char b : "\x1b\x1b[" + std::string(TermDecoder::LONGEST_SEQUENCE + 8, ';') + "\r")
    decoder.feed(static_cast<std::uint8_t>(b));
  const std::vector<Keystroke> keys = drain(decoder);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(describe({keys.back()}), "c13") << "the Enter comes at once";
  EXPECT_EQ(std::count(keys.begin(), keys.end(), C(27)), 0) << describe(keys);
  EXPECT_EQ(decoder.msUntilTimeout(), -1) << "nothing is held";
}

TEST(TermDecoder, ABurstOfThousandsOfKeysKeepsEveryKeyInOrder) {
  std::string burst;
  std::vector<Keystroke> expected;
  for (int i = 0; i < 5000; ++i) {
    if (i % 3 == 0) {
      burst += "\x1b[1;5D";
      expected.push_back(X(Scan::CtrlLeft));
    } else {
      burst += static_cast<char>('a' + i % 26);
      expected.push_back(C(static_cast<std::uint8_t>('a' + i % 26)));
    }
  }
  TermDecoder decoder;
  for (char b : burst) decoder.feed(static_cast<std::uint8_t>(b));
  EXPECT_EQ(describe(drain(decoder)), describe(expected));
}

// How an xterm-style terminal sends each named key: by a sequence that takes xterm's
// modifier parameter, or as a byte that only Esc before it (Alt) modifies; PrtSc and
// Pause it cannot send. Every key of the shared table needs its row here.
struct TerminalForm {
  PcKey key;
  std::string_view plain;     // the unmodified bytes
  std::string_view modified;  // with %: xterm's modifier parameter; empty: Alt by Esc only
};
// clang-format off
const TerminalForm TERMINAL_FORMS[] = {
    {PcKey::F1, "\x1bOP", "\x1b[1;%P"},    {PcKey::F2, "\x1bOQ", "\x1b[1;%Q"},
    {PcKey::F3, "\x1bOR", "\x1b[1;%R"},    {PcKey::F4, "\x1bOS", "\x1b[1;%S"},
    {PcKey::F5, "\x1b[15~", "\x1b[15;%~"}, {PcKey::F6, "\x1b[17~", "\x1b[17;%~"},
    {PcKey::F7, "\x1b[18~", "\x1b[18;%~"}, {PcKey::F8, "\x1b[19~", "\x1b[19;%~"},
    {PcKey::F9, "\x1b[20~", "\x1b[20;%~"}, {PcKey::F10, "\x1b[21~", "\x1b[21;%~"},
    {PcKey::F11, "\x1b[23~", "\x1b[23;%~"}, {PcKey::F12, "\x1b[24~", "\x1b[24;%~"},
    {PcKey::Home, "\x1b[H", "\x1b[1;%H"},  {PcKey::Up, "\x1b[A", "\x1b[1;%A"},
    {PcKey::PgUp, "\x1b[5~", "\x1b[5;%~"}, {PcKey::Left, "\x1b[D", "\x1b[1;%D"},
    {PcKey::Centre, "\x1b[E", "\x1b[1;%E"}, {PcKey::Right, "\x1b[C", "\x1b[1;%C"},
    {PcKey::End, "\x1b[F", "\x1b[1;%F"},   {PcKey::Down, "\x1b[B", "\x1b[1;%B"},
    {PcKey::PgDn, "\x1b[6~", "\x1b[6;%~"}, {PcKey::Ins, "\x1b[2~", "\x1b[2;%~"},
    {PcKey::Del, "\x1b[3~", "\x1b[3;%~"},  {PcKey::Tab, "\t", "\x1b[1;%Z"},
    {PcKey::Enter, "\r", ""},  {PcKey::Backspace, "\x7f", ""}, {PcKey::Space, " ", ""},
    {PcKey::Esc, "\x1b", ""},  // Alt-Esc is Esc twice
    {PcKey::PrtSc, "", ""},    {PcKey::Pause, "", ""},
};
// clang-format on

TEST(TermDecoder, EveryKeyOfThePcTableComesThroughWithItsModifiers) {
  ASSERT_EQ(std::size(TERMINAL_FORMS), PC_KEY_COUNT) << "a key of the shared table without its terminal form";
  struct Held {
    PcModifiers modifiers;
    int xtermBits;
  };
  using M = PcModifier;
  const Held combinations[] = {{M::Shift, 1},           {M::Alt, 2},           {M::Ctrl, 4},
                               {M::Shift | M::Ctrl, 5}, {M::Ctrl | M::Alt, 6}, {M::Shift | M::Alt, 3}};
  const auto decode = [](std::string_view bytes) {
    TermDecoder decoder;
    for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b));
    decoder.elapsed(TermDecoder::ESC_TIMEOUT_MS);  // a lone Esc is told by the quiet
    return describe(drain(decoder));
  };
  const auto expected = [](PcKey key, PcModifiers modifiers) {
    const auto keystroke = pcKeystroke(key, modifiers);
    return describe(keystroke ? std::vector<Keystroke>{*keystroke} : std::vector<Keystroke>{});
  };
  for (const TerminalForm& form : TERMINAL_FORMS) {
    SCOPED_TRACE(std::string(pcKeyName(form.key)));
    if (form.plain.empty()) continue;
    EXPECT_EQ(decode(form.plain), expected(form.key, {}));
    for (const Held& held : combinations) {
      SCOPED_TRACE(held.xtermBits);
      std::string bytes;
      if (!form.modified.empty()) {
        bytes = std::string(form.modified);
        bytes.replace(bytes.find('%'), 1, std::to_string(1 + held.xtermBits));
      } else if (held.modifiers == PcModifiers(M::Alt) && form.key != PcKey::Esc) {
        bytes = "\x1b" + std::string(form.plain);
      } else {
        continue;
      }
      EXPECT_EQ(decode(bytes), expected(form.key, held.modifiers)) << testing::PrintToString(bytes);
    }
  }
}

// The fuzz entry as a bounded, seeded loop: random bytes biased towards the sequence bytes.
TEST(TermDecoder, FuzzedInputKeepsItsInvariants) {
  std::mt19937 random(20240601);
  const std::string alphabet =
      "\x1b\x1b\x1b[[O;;0123456789~$^@ABCDHFPQRSZabcd\x7f\x08\r\x00\x80\xc3\xa9\xe2\x96\xff"
      "xyz!,"s;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> data(random() % 48);
    for (auto& b : data)
      b = random() % 4 == 0 ? static_cast<std::uint8_t>(random())
                            : static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
    const char* broken = fuzzTermDecoder(data.data(), data.size());
    ASSERT_TRUE(broken == nullptr) << broken << " for "
                                   << testing::PrintToString(std::string(data.begin(), data.end()));
  }
}

}  // namespace
