// The real program through pipes: snapshots on standard output, keystrokes from standard input.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/session.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

TEST(StreamEndToEnd, ScriptedSessionsPrintTheirSnapshotsAndEndWithStatusZero) {
  const std::string menu = goldenScreen("lookup/golden/menu.txt");
  // "" : the first key read meets the end of input; keys other than the letters change nothing
  for (const std::string input : {"q", "", "123\x1b[B\x03x", "a26\r q"}) {
    SCOPED_TRACE(input);
    const ProcessResult r = runProgram({BINARY}, input);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto snapshots = snapshotsOf(r.out);
    ASSERT_GE(snapshots.size(), 1u);
    EXPECT_EQ(snapshots.front(), menu);
    EXPECT_EQ(snapshots.back(), menu);
  }
}

TEST(StreamEndToEnd, IronsReportSheetFromSfe) {
  const ProcessResult r = runProgram({BINARY}, "sfe\r");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 0);
  const auto snapshots = snapshotsOf(r.out);
  ASSERT_EQ(snapshots.size(), 2u) << r.out;
  EXPECT_EQ(snapshots[1].substr(0, snapshots[1].find('\n')), "iron's report sheet...");
  EXPECT_NE(snapshots[1].find("Density: 7.874 g/cm^3"), std::string::npos);
}

TEST(StreamEndToEnd, EndOfInputWhileTypingIsTheFatalError) {
  const ProcessResult r = runProgram({BINARY}, "nfe");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 1);
  const auto snapshots = snapshotsOf(r.out);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_NE(snapshots[1].find("What is the name of the element? fe\nInput past end of file in inputLine"),
            std::string::npos)
      << snapshots[1];
}

TEST(StreamEndToEnd, CtrlCWhileTypingBreaks) {
  const ProcessResult r = runProgram({BINARY},
                                     "a2\x03"
                                     "a26\r");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 0);
  const auto snapshots = snapshotsOf(r.out);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_NE(snapshots[1].find("What is the atomic number? 2*Break*"), std::string::npos);
}

TEST(StreamEndToEnd, OptionsAndWrongArguments) {
  const ProcessResult version = runProgram({BINARY, "--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("orbitalis ", 0), 0u);
  const ProcessResult help = runProgram({BINARY, "--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--window"), std::string::npos);
  for (const char* wrong : {"-x", "--nonsense"}) {
    const ProcessResult r = runProgram({BINARY, wrong}, "q");
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: orbitalis"), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);  // what is wrong, then the usage
  }
}

TEST(StreamEndToEnd, AReaderThatGoesAwayEndsTheProgramQuietly) {
  const ProcessResult r = runProgram(
      {"/bin/bash", "-c",
       "yes a26 | tr '\\n' '\\r' | " + BINARY + " | head -c 100 >/dev/null; echo ${PIPESTATUS[2]}"},
      "");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.out, "0\n");
  EXPECT_EQ(r.err, "");
}

// Keys typed into a pipe one screen at a time, as a script that answers what it reads: each
// screen must reach the pipe while the program waits for the next key, though snapshots are
// otherwise held.
TEST(StreamEndToEnd, EachScreenArrivesWhileTheProgramWaitsForTheNextKey) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    for (const int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    execArgs({BINARY});
  }
  ::close(in[0]);
  ::close(out[1]);
  std::string seen;
  // Reads until `text` has come, or the deadline passes.
  const auto waitFor = [&](std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{out[0], POLLIN, 0};
      if (::poll(&readable, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return seen.find(text) != std::string::npos;
  };
  const bool menu = waitFor("Search by (A)tomic Number");
  EXPECT_TRUE(menu) << seen;
  if (menu) {
    ASSERT_EQ(::write(in[1], "a26\r", 4), 4);
    EXPECT_TRUE(waitFor("iron's report sheet")) << seen;
  }
  ::close(in[1]);
  waitFor("never written");  // to the end of the output
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
