// The real program in a pseudo-terminal: the menu's picture, a search typed with real key
// sequences, every ending leaving the terminal's modes as they were, stop and continue,
// resizing; every byte it writes is read by a model terminal that accepts only the host's
// own sequences.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "support/pty_program.h"

namespace {

// The four flag words and the control characters in one line, for a failure's message.
std::string describeModes(const termios& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x", unsigned(t.c_iflag), unsigned(t.c_oflag),
                unsigned(t.c_cflag), unsigned(t.c_lflag));
  std::string out = text;
  for (cc_t c : t.c_cc) out += ":" + std::to_string(c);
  return out;
}

// The menu is up with its top left corner at `top`, `left` (on whichever screen the program
// draws).
bool menuShownAt(const TerminalModel& m, int top = 1, int left = 1) {
  return m.text(top + 14, left + 19, 13) == "(Q)uit to DOS" && m.text(top + 18, left + 62, 1) == "┘";
}

// The terminal as it was: the same modes, the main screen, the cursor shown, no colours.
void expectRestored(PtyProgram& program) {
  EXPECT_TRUE(sameModes(program.modes(), program.before))
      << describeModes(program.modes()) << " instead of " << describeModes(program.before);
  EXPECT_FALSE(program.model.alternate);
  EXPECT_TRUE(program.model.cursorVisible);
  EXPECT_TRUE(program.model.attributesReset);
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
}

TEST(TerminalPty, ShowsTheMenuCentredWithItsFrameInEveryCell) {
  struct Size {
    int rows, columns, top, left;
  };
  for (const Size size : {Size{25, 80, 1, 1}, Size{30, 100, 3, 11}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    PtyProgram program(ORBITALIS_BINARY, {size.rows, size.columns});
    // The picture may arrive in several reads: wait for the last cell.
    ASSERT_TRUE(program.waitUntil([&](const TerminalModel& m) {
      return menuShownAt(m, size.top, size.left) && m.unwrittenCells() == 0;
    }));
    const TerminalModel& m = program.model;
    const int t = size.top - 1, l = size.left - 1;
    EXPECT_EQ(m.text(t + 2, l + 17, 45), "     * * * * * * ORBITALIS * * * * * * v 1.01");
    EXPECT_EQ(m.text(t + 6, l + 17, 27), "1) Search by Element (N)ame");
    EXPECT_EQ(m.text(t + 8, l + 17, 29), "2) Search by Element (S)ymbol");
    EXPECT_EQ(m.text(t + 10, l + 17, 28), "3) Search by (A)tomic Number");
    EXPECT_EQ(m.text(t + 1, l + 13, 1), "┌");
    EXPECT_EQ(m.text(t + 1, l + 63, 1), "┐");
    EXPECT_EQ(m.text(t + 4, l + 13, 1), "├");
    EXPECT_EQ(m.text(t + 16, l + 63, 1), "┤");
    EXPECT_EQ(m.text(t + 19, l + 13, 1), "└");
    // A cell that a line of the frame crosses is never blank.
    for (int row = 1; row <= 19; ++row) {
      EXPECT_NE(m.text(t + row, l + 13, 1), " ") << row;
      EXPECT_NE(m.text(t + row, l + 63, 1), " ") << row;
    }
    for (int column = 13; column <= 63; ++column)
      for (int row : {1, 4, 16, 19}) EXPECT_NE(m.text(t + row, l + column, 1), " ") << row << "," << column;
    EXPECT_EQ(m.cell(t + 6, l + 17).foreground, 97);
    EXPECT_EQ(m.cell(1, 1).background, 40);
    EXPECT_FALSE(m.cursorVisible);
    EXPECT_EQ(m.faults, std::vector<std::string>{});
    EXPECT_TRUE(program.type("q"));
    EXPECT_EQ(program.waitForEnd(), 0);
    expectRestored(program);
  }
}

TEST(TerminalPty, ASearchIsTypedAndEditedWithRealKeySequences) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("n"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? "));
  // The line starts at row 23, column 50, with the overwrite mark.
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return m.cell(23, 50).reverse; }));

  auto lineIs = [&](std::string_view text, int markColumn, bool insert) {
    return program.waitUntil([&](const TerminalModel& m) {
      const auto& mark = m.cell(23, markColumn);
      return m.text(23, 50, 12) == text && (insert ? mark.underline : mark.reverse);
    });
  };
  EXPECT_TRUE(program.type("xron"));
  EXPECT_TRUE(lineIs("xron        ", 54, false));
  EXPECT_TRUE(program.type("\x1b[H\x1b[3~"));  // Home, Del
  EXPECT_TRUE(lineIs("ron         ", 50, false));
  EXPECT_TRUE(program.type("\x1b[2~"));  // Ins
  EXPECT_TRUE(lineIs("ron         ", 50, true));
  EXPECT_TRUE(program.type("i"));
  EXPECT_TRUE(lineIs("iron        ", 51, true));
  // F1 does nothing; Up, Shift-Tab, Alt-X, PgUp and Ctrl-Home sound the bell. End (in its
  // application form) ends insert mode; once that shows, every bell before it has rung.
  const int bellsBefore = program.model.bells;
  EXPECT_TRUE(program.type("\x1bOP\x1b[A\x1b[Z\x1bx\x1b[5~\x1b[1;5H"));
  EXPECT_TRUE(program.type("\x1bOF"));
  EXPECT_TRUE(lineIs("iron        ", 54, false));
  EXPECT_EQ(program.model.bells - bellsBefore, 5);
  // Ctrl-A shows its picture, typed UTF-8 its code-page character; Backspace as 127 and 8.
  EXPECT_TRUE(program.type("\x01"));
  EXPECT_TRUE(lineIs("iron☺       ", 55, false));
  EXPECT_TRUE(program.type("\x7f\xc3\xa9"));
  EXPECT_TRUE(lineIs("ironé       ", 55, false));
  EXPECT_TRUE(program.type("\x08"));
  EXPECT_TRUE(lineIs("iron        ", 54, false));
  EXPECT_TRUE(program.type("\x1b[1;5D"));  // Ctrl-Left
  EXPECT_TRUE(lineIs("iron        ", 50, false));
  EXPECT_TRUE(program.type("\x1b[1;5C\x1b[D\x1b[C ab"));  // Ctrl-Right, Left, Right
  EXPECT_TRUE(lineIs("iron ab     ", 57, false));
  // A lone Esc, told from a sequence only by the quiet after it, clears the line.
  EXPECT_TRUE(program.type("\x1b"));
  EXPECT_TRUE(lineIs("            ", 50, false));
  EXPECT_TRUE(program.type("iron\r"));
  ASSERT_TRUE(program.waitForText("Electron Configuration: [Ar]3d(6)4s(2)"));
  EXPECT_TRUE(program.type("\x1b[24~"));  // F12 is any key
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
  EXPECT_TRUE(program.type("Q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// Control characters typed into the line reach the terminal only as their pictures.
TEST(TerminalPty, TypedControlCharactersNeverReachTheTerminalRaw) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("s"));
  ASSERT_TRUE(program.waitForText("What is the element symbol? "));
  std::string controls;
  for (int c = 1; c < 32; ++c)
    if (c != 3 && c != 13 && c != 27) controls += static_cast<char>(c);
  // and C1 and bidi controls as UTF-8
  EXPECT_TRUE(program.type(controls + "\x1c\x1d\x7f" + "\xc2\x9b" + "\xe2\x80\xae"));
  EXPECT_TRUE(program.type("\r"));
  ASSERT_TRUE(program.waitForText("Press any key"));
  EXPECT_TRUE(program.type("q"));
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

struct Ending {
  const char* what;
  bool pipedInput;
  std::function<void(PtyProgram&)> act;
  int exitStatus;       // for an ending by the program itself
  int signal;           // for an ending by a signal (0: none)
  const char* message;  // repeated on the main screen
};

const std::vector<Ending> ENDINGS = {
    {"quit", false, [](PtyProgram& p) { EXPECT_TRUE(p.type("q")); }, 0, 0, ""},
    {"break", false,
     [](PtyProgram& p) {
       EXPECT_TRUE(p.type("n"));
       ASSERT_TRUE(p.waitForText("element? "));
       EXPECT_TRUE(p.type("ab\x03"));
       ASSERT_TRUE(p.waitForText("Hit any key to return to system"));
       EXPECT_TRUE(p.type("x"));
     },
     0, 0, "*Break*"},
    {"end of redirected input at the menu", true, [](PtyProgram& p) { p.closeInput(); }, 0, 0, ""},
    {"end of redirected input in the line", true,
     [](PtyProgram& p) {
       EXPECT_TRUE(p.feedInput("nab"));
       ASSERT_TRUE(p.waitForText("What is the name of the element? ab"));
       p.closeInput();
     },
     1, 0, ""},  // the picture that shows the message stays on the normal screen
    {"SIGTERM", false, [](PtyProgram& p) { ::kill(p.pid, SIGTERM); }, 0, SIGTERM, ""},
    {"SIGHUP", false, [](PtyProgram& p) { ::kill(p.pid, SIGHUP); }, 0, SIGHUP, ""},
    {"SIGINT", false, [](PtyProgram& p) { ::kill(p.pid, SIGINT); }, 0, SIGINT, ""},
    {"SIGQUIT", false, [](PtyProgram& p) { ::kill(p.pid, SIGQUIT); }, 0, SIGQUIT, ""},
    {"SIGTERM while a line is edited", false,
     [](PtyProgram& p) {
       EXPECT_TRUE(p.type("a"));
       ASSERT_TRUE(p.waitForText("What is the atomic number? "));
       EXPECT_TRUE(p.type("2\x1b[2~"));
       ASSERT_TRUE(p.waitUntil([](const TerminalModel& m) { return m.cell(23, 45).underline; }));
       ::kill(p.pid, SIGTERM);
     },
     0, SIGTERM, ""},
    {"Ctrl-C while the notice shows, with keys typed before it", false,
     [](PtyProgram& p) {
       p.resize(20, 70);
       ASSERT_TRUE(p.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
       EXPECT_TRUE(p.type("nfe\x03"));
     },
     0, 0, ""},
    {"a break's stop when the terminal shrinks under it and grows again", false,
     [](PtyProgram& p) {
       EXPECT_TRUE(p.type("n"));
       ASSERT_TRUE(p.waitForText("element? "));
       EXPECT_TRUE(p.type("ab\x03"));
       ASSERT_TRUE(p.waitForText("Hit any key to return to system"));
       p.resize(20, 70);  // the stop's key waits behind the notice, as every key does
       ASSERT_TRUE(p.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
       p.resize(25, 80);
       ASSERT_TRUE(p.waitForText("Hit any key to return to system"));
       EXPECT_TRUE(p.type("x"));
     },
     0, 0, "*Break*"},
    {"a break's stop ended by Ctrl-C behind the notice", false,
     [](PtyProgram& p) {
       EXPECT_TRUE(p.type("n"));
       ASSERT_TRUE(p.waitForText("element? "));
       EXPECT_TRUE(p.type("ab\x03"));
       ASSERT_TRUE(p.waitForText("Hit any key to return to system"));
       p.resize(20, 70);
       ASSERT_TRUE(p.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
       EXPECT_TRUE(p.type("\x03"));  // the stop's key: it ends as the stop ends
     },
     0, 0, "*Break*"},
    {"SIGINT with redirected input", true, [](PtyProgram& p) { ::kill(p.pid, SIGINT); }, 0, SIGINT, ""},
    {"a crash (SIGSEGV)", false, [](PtyProgram& p) { ::kill(p.pid, SIGSEGV); }, 0, SIGSEGV, ""},
    {"an abort (SIGABRT)", false, [](PtyProgram& p) { ::kill(p.pid, SIGABRT); }, 0, SIGABRT, ""},
};

TEST(TerminalPty, EveryEndingLeavesTheTerminalAsItWas) {
  for (const auto& ending : ENDINGS) {
    SCOPED_TRACE(ending.what);
    PtyProgram program(ORBITALIS_BINARY, {25, 80, ending.pipedInput});
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
    EXPECT_EQ(program.model.alternate, !ending.pipedInput);
    // Keys typed at the terminal stay signals while the keys come from a pipe.
    EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO | ISIG), ending.pipedInput ? ISIG : 0u) << "raw mode";
    ending.act(program);
    const int status = program.waitForEnd().value_or(-1);
    if (ending.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ending.exitStatus) << "status " << status;
    }
    expectRestored(program);
    EXPECT_NE(program.model.mainText.find(ending.message), std::string::npos) << program.model.mainText;
    if (*ending.message == '\0') {
      EXPECT_EQ(program.model.mainText, "");
    }
  }
}

// A terminal without an alternate screen (GNU screen as Debian sets it up) shows the picture
// on its normal screen, erased at the end: the shell's prompt then starts at column 1 on a
// line of its own, at the top after quit, on the line below a stop's message (repeated there)
// after a break.
TEST(TerminalPty, WithoutAnAlternateScreenThePromptStartsAtColumn1OnALineOfItsOwn) {
  struct EndingCase {
    const char* what;
    int rows, columns;
    std::function<void(PtyProgram&)> act;
    int messageRow;  // where the repeated message stands at the end (0: none)
  };
  const auto quit = [](PtyProgram& p) { EXPECT_TRUE(p.type("q")); };
  const auto breakStop = [](PtyProgram& p) {
    EXPECT_TRUE(p.type("n"));
    ASSERT_TRUE(p.waitForText("element? "));
    EXPECT_TRUE(p.type("ab\x03"));
    ASSERT_TRUE(p.waitForText("Hit any key to return to system"));
    EXPECT_TRUE(p.type("x"));
  };
  const EndingCase CASES[] = {
      {"quit", 25, 80, quit, 0},
      {"quit in 100x30", 30, 100, quit, 0},
      {"a break", 25, 80, breakStop, 24},
      {"a break in 80x24", 24, 80, breakStop, 23},
      {"a break in 100x30", 30, 100, breakStop, 27},
  };
  for (const EndingCase& c : CASES) {
    SCOPED_TRACE(c.what);
    PtyProgram program(ORBITALIS_BINARY, {c.rows, c.columns});
    program.model.hasAlternateScreen = false;
    ASSERT_TRUE(program.waitUntil([&](const TerminalModel& m) { return m.contains("(Q)uit to DOS"); }));
    c.act(program);
    const int status = program.waitForEnd().value_or(-1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    expectRestored(program);
    const TerminalModel& m = program.model;
    const int promptRow = c.messageRow == 0 ? 1 : c.messageRow + 1;
    EXPECT_EQ(m.cursor(), std::make_pair(promptRow, 1));
    for (int row = 1; row <= c.rows; ++row) {
      const std::string text = m.row(row);
      EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), row == c.messageRow ? "*Break*" : "") << row;
    }
  }
}

// Keys typed at the terminal while input comes from a pipe are neither echoed nor left for
// the shell.
TEST(TerminalPty, WithRedirectedInputWhatIsTypedAtTheTerminalIsDiscarded) {
  PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("zz"));
  const auto deadline = std::chrono::steady_clock::now() + PtyProgram::DEADLINE;
  while (program.waitingInput() < 2 && std::chrono::steady_clock::now() < deadline) {
  }
  ASSERT_EQ(program.waitingInput(), 2);
  EXPECT_TRUE(program.feedInput("x"));
  program.closeInput();
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
  EXPECT_EQ(program.waitingInput(), 0);
  EXPECT_FALSE(program.model.contains("zz"));
}

// The rows of the picture from the top, as a terminal of 80x25 shows them.
bool reportShown(const TerminalModel& m) {
  return m.text(1, 1, 21) == "iron's report sheet.." &&
         m.text(19, 7, 38) == "Electron Configuration: [Ar]3d(6)4s(2)" &&
         m.text(23, 33, 16) == "Press any key...";
}
bool atomicNumberPrompt(const TerminalModel& m, int row) {
  return m.text(row, 17, 29) == "What is the atomic number? 26" && m.cell(row, 46).reverse;
}

// Terminals that open at 80x24, or lose a row to a status line, show the menu, a typed search
// and a report sheet whole; a terminal of 16 rows the window that holds the typed line.
TEST(TerminalPty, ShortTerminalsShowTheMenuTheSearchAndTheReportSheet) {
  for (int rows : {24, 23}) {
    SCOPED_TRACE(rows);
    PtyProgram program(ORBITALIS_BINARY, {rows, 80});
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
      return menuShownAt(m) && m.text(2, 17, 45) == "     * * * * * * ORBITALIS * * * * * * v 1.01";
    }));
    EXPECT_TRUE(program.type("a26"));
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return atomicNumberPrompt(m, 23); }));
    EXPECT_TRUE(program.type("\r"));
    ASSERT_TRUE(program.waitUntil(reportShown));
    EXPECT_TRUE(program.type(" "));
    ASSERT_TRUE(
        program.waitUntil([](const TerminalModel& m) { return menuShownAt(m) && !m.contains("iron"); }));
    EXPECT_EQ(program.model.unwrittenCells(), 0);
    EXPECT_TRUE(program.type("q"));
    EXPECT_EQ(program.waitForEnd(), 0);
    expectRestored(program);
  }
  // The menu's cursor rests under its quit item: the window holds the rows down to there.
  PtyProgram program(ORBITALIS_BINARY, {16, 80});
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
    return m.text(15, 20, 13) == "(Q)uit to DOS" && m.text(1, 13, 1) == "┌" && m.text(16, 13, 1) == "├";
  }));
  EXPECT_TRUE(program.type("a26"));
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return atomicNumberPrompt(m, 16); }));
  EXPECT_TRUE(program.type("q"));
  ::kill(program.pid, SIGTERM);
  EXPECT_TRUE(program.waitForEnd());
  expectRestored(program);
}

// Narrower than 80 columns the notice shows; the keys typed meanwhile wait for the picture
// and act once it is back: the bell of an Up typed behind the notice rings only after the
// line is on the terminal again.
TEST(TerminalPty, BehindTheNoticeKeysWaitForThePicture) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("n"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? "));
  program.resize(20, 70);
  ASSERT_TRUE(program.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
  std::vector<bool> lineShownAtBells;
  program.model.onBell = [&](const TerminalModel& m) {
    lineShownAtBells.push_back(m.contains("What is the name of the element? fe"));
  };
  EXPECT_TRUE(program.type("fe\x1b[A"));
  const auto deadline = std::chrono::steady_clock::now() + PtyProgram::DEADLINE;
  while (program.waitingInput() > 0 && std::chrono::steady_clock::now() < deadline) {
  }
  program.resize(25, 80);
  ASSERT_TRUE(program.waitUntil([&](const TerminalModel& m) {
    return m.text(23, 17, 35) == "What is the name of the element? fe" && !lineShownAtBells.empty();
  }));
  EXPECT_EQ(lineShownAtBells, std::vector<bool>{true});
  EXPECT_TRUE(program.type("\x03"));
  ASSERT_TRUE(program.waitForText("Hit any key to return to system"));
  EXPECT_TRUE(program.type("x"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// Behind the notice a paste past the held keys' bound stays in the kernel's queue, the
// terminal no longer read; Ctrl-C typed then still quits, through the terminal's own signal
// key, which is on only while the terminal goes unread.
TEST(TerminalPty, BehindTheNoticeCtrlCQuitsEvenWhenTheHeldKeysAreFull) {
  PtyProgram program(ORBITALIS_BINARY, {.rows = 20, .columns = 70});
  ASSERT_TRUE(program.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
  EXPECT_FALSE(program.modes().c_lflag & ISIG);
  EXPECT_TRUE(program.type(std::string(4096 + 2000, 'a')));
  const auto deadline = std::chrono::steady_clock::now() + PtyProgram::DEADLINE;
  while (!(program.modes().c_lflag & ISIG) && std::chrono::steady_clock::now() < deadline) {
  }
  ASSERT_TRUE(program.modes().c_lflag & ISIG) << "the held keys never reached their bound";
  EXPECT_GT(program.waitingInput(), 0);
  EXPECT_TRUE(program.type("\x03"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// With keys from a pipe the last picture stays on the normal screen, the prompt on the line
// under its lowest row; the terminal's signal keys act as in any program, and a stopped
// program shows its picture again when it goes on.
TEST(TerminalPty, PipedKeysLeaveTheirLastPictureAndTheSignalKeysStayOn) {
  {
    PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
    EXPECT_TRUE(program.feedInput("a26\r"));
    program.closeInput();
    EXPECT_EQ(program.waitForEnd(), 0);
    expectRestored(program);
    EXPECT_TRUE(reportShown(program.model)) << program.model.row(1);
    EXPECT_EQ(program.model.cursor(), std::make_pair(24, 1));
    EXPECT_EQ(program.model.scrolled, 0);
    EXPECT_EQ(program.model.mainText, "");
  }
  struct Stop {
    const char* keys;
    int exitStatus;
    const char* message;
  };
  for (const Stop stop :
       {Stop{"nab", 1, "Input past end of file in inputLine"}, Stop{"nab\x03", 0, "*Break*"}}) {
    // The stop's message is on the picture left behind, so it is not written again below it.
    SCOPED_TRACE(stop.keys);
    PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
    EXPECT_TRUE(program.feedInput(stop.keys));
    program.closeInput();
    const int status = program.waitForEnd().value_or(-1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == stop.exitStatus) << "status " << status;
    expectRestored(program);
    EXPECT_TRUE(program.model.contains(stop.message));
    EXPECT_EQ(program.model.mainText, "");
  }
  {
    // Piped keys wait behind the notice as typed ones do: the q ends the program only once
    // the menu is back, and the menu is the picture left.
    PtyProgram program(ORBITALIS_BINARY, {20, 70, true});
    EXPECT_TRUE(program.feedInput("q"));
    ASSERT_TRUE(program.waitForText("The terminal is 70x20; ORBITALIS needs at least 80x16. Ctrl-C quits."));
    program.resize(25, 80);
    EXPECT_EQ(program.waitForEnd(), 0);
    expectRestored(program);
    EXPECT_TRUE(menuShownAt(program.model));
  }
  struct SignalKey {
    const char* key;
    int signal;
  };
  for (const SignalKey k : {SignalKey{"\x03", SIGINT}, SignalKey{"\x1c", SIGQUIT}}) {
    SCOPED_TRACE(k.signal);
    PtyProgram program(ORBITALIS_BINARY, {25, 80, true});  // nothing comes from the pipe
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
    EXPECT_TRUE(program.type(k.key));
    const int status = program.waitForEnd().value_or(-1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == k.signal) << "status " << status;
    expectRestored(program);
    EXPECT_TRUE(menuShownAt(program.model));
    EXPECT_EQ(program.model.cursor(), std::make_pair(20, 1));
  }
  PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("\x1a"));
  const int status = program.waitForStop().value_or(-1);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  expectRestored(program);
  program.model.resize(25, 80);  // the shell has written over it meanwhile
  ::kill(program.pid, SIGCONT);
  EXPECT_TRUE(program.waitUntil(
      [](const TerminalModel& m) { return menuShownAt(m) && m.unwrittenCells() == 0 && !m.cursorVisible; }));
  program.closeInput();
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// With keys from a pipe the terminal keeps its flow control: a signal still ends the program
// while Ctrl-S has stopped the terminal's output, which then takes no restore string, and the
// terminal's modes are put back all the same.
TEST(TerminalPty, ASignalEndsTheProgramWhileTheOutputIsStopped) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
    EXPECT_TRUE(program.typeLeavingOutputUnread("\x13"));
    ASSERT_TRUE(PtyProgram::pollUntil([&] { return program.outputStopped(); }));
    EXPECT_TRUE(program.feedInput("a"));  // a frame that cannot be written either
    ::kill(program.pid, signal);
    const int status = program.waitForEnd().value_or(-1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_TRUE(sameModes(program.modes(), program.before));
    EXPECT_TRUE(program.typeLeavingOutputUnread("\x11"));
  }
}

// The terminal's Ctrl-C does not throw away output the terminal has not read yet (a sequence
// would be cut in the middle): every frame arrives whole, then the restore string. The frames
// are more than the kernel's line buffer holds, so that part of them waits in its queue.
TEST(TerminalPty, ASignalKeyKeepsTheOutputNotYetRead) {
  PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  program.readUntilQuiet(100);
  EXPECT_TRUE(program.feedInput("a26\r a1\r a2\r a3\r"));
  ASSERT_TRUE(PtyProgram::pollUntil([&] { return program.unreadInput() == 0 && program.waitingForKeys(); }));
  EXPECT_TRUE(program.typeLeavingOutputUnread("\x03"));
  const int status = program.waitForEnd().value_or(-1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  expectRestored(program);
  EXPECT_TRUE(program.model.contains("lithium's report sheet...")) << program.model.row(1);
}

// A --graphics that shows the text picture says why in one line once the program has ended,
// below the shell's prompt line; a terminal whose reported size would make images too large
// to draw is one of them.
TEST(TerminalPty, GraphicsThatFallBackSayWhyAfterTheEnd) {
  struct Case {
    const char* option;
    int pixelWidth, pixelHeight;
    const char* line;
  };
  const Case cases[] = {
      {"--graphics=sixel", 0, 0, "orbitalis: the terminal reports no pixel size; showing the text picture"},
      {"--graphics=sixel", 640, 400,
       "orbitalis: the picture needs 640x400 pixels, 80x26 of the terminal's 8x16-pixel cells, and the "
       "terminal "
       "has 80x25; showing the text picture"},
      {"--graphics=sixel", 65535, 65535,
       "orbitalis: the terminal reports 65535x65535 pixels for 80x25 cells, which makes images of more than "
       "8192 "
       "pixels a side; showing the text picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PtyProgram program(ORBITALIS_BINARY,
                       {.option = c.option, .pixelWidth = c.pixelWidth, .pixelHeight = c.pixelHeight});
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return m.contains("(Q)uit to DOS"); }));
    EXPECT_TRUE(program.type("q"));
    EXPECT_EQ(program.waitForEnd(), 0);
    expectRestored(program);
    EXPECT_EQ(program.model.mainText, std::string(c.line) + "\r\n");
  }
}

// The largest size a terminal can report costs the picture, not the terminal.
TEST(TerminalPty, ATerminalOf65535By65535CostsOnlyThePicture) {
  PtyProgram program(ORBITALIS_BINARY, {65535, 65535});
  const int top = (65535 - 25) / 2 + 1, left = (65535 - 80) / 2 + 1;
  ASSERT_TRUE(program.waitUntil([&](const TerminalModel& m) { return menuShownAt(m, top, left); }));
  EXPECT_EQ(program.model.unwrittenCells(), 0);
  EXPECT_LE(program.model.cellWrites, 2 * 80 * 25) << "the wait message's screen and the menu's changes";
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// The start's wait message is on the terminal while the bell sounds.
TEST(TerminalPty, TheWaitMessageShowsAtTheBell) {
  PtyProgram program(ORBITALIS_BINARY);
  std::vector<std::string> shownAtBells;
  program.model.onBell = [&](const TerminalModel& m) { shownAtBells.push_back(m.text(1, 1, 28)); };
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_EQ(shownAtBells, std::vector<std::string>{"Accesing data...please wait."});
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
}

TEST(TerminalPty, StopRestoresTheTerminalAndContinueRedrawsEverything) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  ::kill(program.pid, SIGTSTP);
  const int status = program.waitForStop().value_or(-1);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  expectRestored(program);

  ::kill(program.pid, SIGCONT);
  // Entering the alternate screen clears the model: every cell must be drawn again.
  EXPECT_TRUE(
      program.waitUntil([](const TerminalModel& m) { return menuShownAt(m) && m.unwrittenCells() == 0; }));
  EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode again";
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

TEST(TerminalPty, ResizedTo60x20AndBackTheProgramGoesOnWhereItWas) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShownAt(m); }));
  EXPECT_TRUE(program.type("nfe"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? fe"));

  program.resize(20, 60);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
    return m.contains("The terminal is 60x20; ORBITALIS needs at least 80x16.") && m.unwrittenCells() == 0;
  }));
  EXPECT_FALSE(program.model.contains("element"));

  program.resize(25, 80);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
    return m.text(23, 17, 35) == "What is the name of the element? fe" && m.cell(23, 52).reverse &&
           m.unwrittenCells() == 0;
  }));
  program.resize(30, 100);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
    return m.text(25, 27, 35) == "What is the name of the element? fe" && m.unwrittenCells() == 0;
  }));
  EXPECT_TRUE(program.type("rrum\r"));
  ASSERT_TRUE(program.waitForText("Element was not found!"));
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
  ::kill(program.pid, SIGTERM);
  EXPECT_TRUE(program.waitForEnd()) << "the program did not end";
  expectRestored(program);
  // The picture was erased before the alternate screen was left, so a terminal that keeps
  // rows of a resized alternate screen has nothing of it to keep.
  EXPECT_EQ(program.model.unwrittenCells(), 100 * 30);
}

}  // namespace
