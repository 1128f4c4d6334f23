// The real program started with standard input or output closed, as `<&-` and `>&-` leave
// them: through pipes and on a pseudo-terminal it still works and ends cleanly. A closed
// descriptor left as it is would be taken by the program's own next open (the host's
// self-pipe) and read or written as if it were the stream.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/pty_program.h"
#include "support/session.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

bool exitedWithZero(std::optional<int> status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Polls `done` until it holds or the deadline passes.
template <typename Done>
bool eventually(Done done) {
  const auto end = PtyProgram::Clock::now() + PtyProgram::DEADLINE;
  while (!done()) {
    if (PtyProgram::Clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(ClosedStreams, ThroughPipesInputClosedIsTheEndOfInputAndOutputClosedIsQuiet) {
  // standard input closed: the first key read meets the end of input
  const ProcessResult r = runProgram({"/bin/sh", "-c", BINARY + " <&-"}, "");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(snapshotsOf(r.out).size(), 1u);
  EXPECT_EQ(r.err, "");
  // standard output closed: nothing to write to, still a quiet end
  const ProcessResult closedOut = runProgram({"/bin/sh", "-c", "printf 'sfe\\r' | " + BINARY + " >&-"}, "");
  ASSERT_TRUE(closedOut.finished);
  EXPECT_EQ(closedOut.status, 0);
  EXPECT_EQ(closedOut.err, "");
}

// Input closed, the picture on the terminal: the menu is shown, the end of input ends the
// program by itself, the menu stays on the normal screen, and the terminal is as it was.
TEST(ClosedStreams, InputClosedOnATerminalShowsTheMenuAndEndsByItself) {
  PtyProgram program(BINARY.c_str(), {.closedInput = true});
  EXPECT_TRUE(exitedWithZero(program.waitForEnd()));
  EXPECT_EQ(program.model.text(15, 20, 13), "(Q)uit to DOS") << "the menu, shown last";
  EXPECT_EQ(program.model.faults, std::vector<std::string>{});
  EXPECT_TRUE(sameModes(program.modes(), program.before));
  EXPECT_FALSE(program.model.alternate);
}

// Output closed, keys from the terminal: the program goes on (a search, its sheet, back to
// the menu), answers a stop in its wait for keys, and ends at Q with the terminal put back.
TEST(ClosedStreams, OutputClosedOnATerminalStillReadsKeysUntilQuit) {
  PtyProgram program(BINARY.c_str(), {.closedOutput = true});
  ASSERT_TRUE(eventually([&] { return (program.modes().c_lflag & ICANON) == 0 || program.exited(); }));
  ASSERT_TRUE(program.type("sfe\rx"));
  ::kill(program.pid, SIGTSTP);
  const int stopped = program.waitForStop().value_or(-1);
  ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped << ": the program ended before Q";
  ::kill(program.pid, SIGCONT);
  ASSERT_TRUE(program.type("q"));
  EXPECT_TRUE(exitedWithZero(program.waitForEnd()));
  EXPECT_TRUE(sameModes(program.modes(), program.before));
}

}  // namespace
