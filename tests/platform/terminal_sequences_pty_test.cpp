// The real program in a pseudo-terminal, sent what terminals send besides keys: over-long
// control sequences, string sequences and old-style mouse reports type nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_program.h"

namespace {

// From the name prompt: a search, any key, and Q at the menu end the program well.
void searchAndQuit(PtyProgram& program) {
  EXPECT_TRUE(program.type("iron\r"));
  ASSERT_TRUE(program.waitForText("Electron Configuration: [Ar]3d(6)4s(2)"));
  EXPECT_TRUE(program.type(" "));
  ASSERT_TRUE(program.waitUntil(menuShown));
  EXPECT_TRUE(program.type("q"));
  EXPECT_EQ(program.waitForEnd(), 0);
}

std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(TerminalSequencesPty, AMouseClickInColumn81DoesNotQuitTheMenu) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil(menuShown));
  // Button 1 pressed in column 81 and released: the column's byte is 32 + 81, a q.
  EXPECT_TRUE(program.type("\x1b[M q%\x1b[M#q%"));
  EXPECT_TRUE(program.type("n"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? "));
  searchAndQuit(program);
}

TEST(TerminalSequencesPty, SequencesThatAreNoKeysLeaveTheLineEmpty) {
  PtyProgram program(ORBITALIS_BINARY);
  ASSERT_TRUE(program.waitUntil(menuShown));
  EXPECT_TRUE(program.type("n"));
  ASSERT_TRUE(program.waitForText("What is the name of the element? "));
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& m) { return m.cell(23, 50).reverse; }));
  const int bellsBefore = program.model.bells;
  const std::string sent[] = {
      "\x1b[" + std::string(40, ';') + "A",  // past the decoder's cap
      "\x1b[" + repeated("1;", 300) + "m",   // hundreds of parameters
      "\x1b]0;title\x07",                    // a window title (OSC), ended by BEL
      "\x1b]11;rgb:0000/0000/0000\x1b\\",    // a colour reply, ended by Esc backslash
      "\x1bP1$r0m\x1b\\",                    // a device control reply (DCS)
      "\x1b_Gi=1;OK\x1b\\",                  // an application command (APC)
      "\x1b^private\x1b\\",                  // a privacy message (PM)
      "\x1bXstring\x07",                     // a start of string (SOS)
      "\x1b[M q%\x1b[M#q%",                  // a click in column 81, old style
      "\x1b[<0;81;5M\x1b[<0;81;5m",          // the same click, SGR style
  };
  for (const std::string& bytes : sent) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_TRUE(program.type(bytes));
    // A typed key after the sequence shows that everything before it was read.
    EXPECT_TRUE(program.type("x"));
    EXPECT_TRUE(program.waitUntil([](const TerminalModel& m) {
      return m.text(23, 50, 12) == "x           ";
    })) << program.model.text(23, 50, 12);
    EXPECT_EQ(program.model.bells, bellsBefore);
    EXPECT_TRUE(program.type("\x7f"));  // Backspace: the line is empty again
    EXPECT_TRUE(
        program.waitUntil([](const TerminalModel& m) { return m.text(23, 50, 12) == std::string(12, ' '); }));
  }
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
  searchAndQuit(program);
}

}  // namespace
