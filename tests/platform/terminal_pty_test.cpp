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

bool menuShown(const TerminalModel& m, int top = 1, int left = 1) {
  return m.alternate && m.text(top + 14, left + 19, 13) == "(Q)uit to DOS" &&
         m.text(top + 18, left + 62, 1) == "┘";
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
      return menuShown(m, size.top, size.left) && m.unwrittenCells() == 0;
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
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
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
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
  EXPECT_TRUE(program.type("Q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

// Control characters typed into the line reach the terminal only as their pictures.
TEST(TerminalPty, TypedControlCharactersNeverReachTheTerminalRaw) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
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
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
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
     1, 0, "Input past end of file in inputLine"},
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
    {"SIGINT with redirected input", true, [](PtyProgram& p) { ::kill(p.pid, SIGINT); }, 0, SIGINT, ""},
    {"a crash (SIGSEGV)", false, [](PtyProgram& p) { ::kill(p.pid, SIGSEGV); }, 0, SIGSEGV, ""},
    {"an abort (SIGABRT)", false, [](PtyProgram& p) { ::kill(p.pid, SIGABRT); }, 0, SIGABRT, ""},
};

TEST(TerminalPty, EveryEndingLeavesTheTerminalAsItWas) {
  for (const auto& ending : ENDINGS) {
    SCOPED_TRACE(ending.what);
    PtyProgram program(ORBITALIS_BINARY, {25, 80, ending.pipedInput});
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
    EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode";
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

// Keys typed at the terminal while input comes from a pipe are neither echoed nor left for
// the shell.
TEST(TerminalPty, WithRedirectedInputWhatIsTypedAtTheTerminalIsDiscarded) {
  PtyProgram program(ORBITALIS_BINARY, {25, 80, true});
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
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

TEST(TerminalPty, StopRestoresTheTerminalAndContinueRedrawsEverything) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
  ::kill(program.pid, SIGTSTP);
  const int status = program.waitForStop().value_or(-1);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  expectRestored(program);

  ::kill(program.pid, SIGCONT);
  // Entering the alternate screen clears the model: every cell must be drawn again.
  EXPECT_TRUE(
      program.waitUntil([](const TerminalModel& m) { return menuShown(m) && m.unwrittenCells() == 0; }));
  EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw mode again";
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
  expectRestored(program);
}

TEST(TerminalPty, ResizedTo60x20AndBackTheProgramGoesOnWhereItWas) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return menuShown(m); }));
  EXPECT_TRUE(program.type("nfe"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? fe"));

  program.resize(20, 60);
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) {
    return m.contains("The terminal is 60x20; ORBITALIS needs 80x25.") && m.unwrittenCells() == 0;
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
