// The real program's endings as its exit status and standard error: errors are never taken
// for an end, a descriptor left non-blocking is waited on, and piped lines of keys that end in
// line feeds are told how a line ends.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;
const std::string HINT =
    "orbitalis: the keys ended inside a line: a line of keys ends with a carriage return (\\r), as in "
    "printf 'sfe\\r' | orbitalis\n";

ProcessResult shell(const std::string& command, const std::string& input = "") {
  return runProgram({"/bin/sh", "-c", command}, input);
}

TEST(ExitStatus, EachEndingOfAScriptedSession) {
  struct Case {
    const char* keys;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"q", 0, ""},             // quit
      {"a26\r", 0, ""},         // the end of input at a key poll
      {"a2\x03", 0, ""},        // a break
      {"nfe", 1, ""},           // the end of input inside a line: the fatal error
      {"sfe\n", 1, HINT},       // ... where the line ended with a line feed
      {"sfe\r\nnab\n", 1, ""},  // a carriage return was there: no hint
      {"sfe\nq", 1, HINT},      // the line feed leaves the line open: q is typed into it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const ProcessResult r = runProgram({BINARY}, c.keys);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(ExitStatus, ReadAndWriteErrorsAreErrors) {
  const ProcessResult directory = shell("exec " + BINARY + " < /");
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "orbitalis: cannot read standard input: Is a directory\n");
  EXPECT_EQ(snapshotsOf(directory.out).size(), 1u) << "the menu, then the failed read";

  const ProcessResult full = shell("exec " + BINARY + " > /dev/full", "sfe\r");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "orbitalis: cannot write to standard output: No space left on device\n");
}

// Both ends of the program's pipes are non-blocking, as a parent may leave them; keys arrive
// only after the menu, and the output is read slowly through a small pipe. Nothing is lost.
TEST(ExitStatus, NonBlockingPipesAreWaitedOnNotEnded) {
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_NONBLOCK), 0);
  ASSERT_EQ(pipe2(out, O_NONBLOCK), 0);
  fcntl(out[1], F_SETPIPE_SZ, 4096);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    execArgs({BINARY});
  }
  close(in[0]);
  close(out[1]);
  fcntl(out[0], F_SETFL, 0);
  std::string text;
  char buffer[512];
  const auto readSome = [&] {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
  };
  while (text.find("\f\n") == std::string::npos && readSome()) {
  }
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "a26\r ";
  keys += "q";
  std::thread typist([&] {
    for (char c : keys) {
      while (write(in[1], &c, 1) != 1) std::this_thread::yield();
    }
    close(in[1]);
  });
  while (readSome()) {
  }
  typist.join();
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto snapshots = snapshotsOf(text);
  ASSERT_EQ(snapshots.size(), 81u) << "the menu, then a sheet and the menu again for each lookup";
  for (std::size_t i = 1; i < snapshots.size(); i += 2) EXPECT_EQ(snapshots[i], snapshots[1]);
  EXPECT_TRUE(snapshots[1].starts_with("iron's report sheet..."));
  EXPECT_EQ(snapshots[80], snapshots[0]);
}

// Standard error is written as standard output is: a non-blocking pipe read slowly is waited
// on, so each of many "no element" lines arrives whole.
TEST(ExitStatus, NonBlockingStandardErrorLosesNoLine) {
  constexpr int QUERIES = 20000;
  int err[2];
  ASSERT_EQ(pipe2(err, O_NONBLOCK), 0);
  fcntl(err[1], F_SETPIPE_SZ, 4096);
  std::vector<std::string> args = {BINARY};
  args.insert(args.end(), QUERIES, "qqq");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err[1], 2);
    execArgs(args);
  }
  close(err[1]);
  fcntl(err[0], F_SETFL, 0);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string line = "orbitalis: no element \"qqq\"";
  std::size_t lines = 0;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1, ++lines)
    ASSERT_EQ(text.compare(start, line.size(), line), 0) << text.substr(start, 80);
  EXPECT_EQ(lines, static_cast<std::size_t>(QUERIES));
  EXPECT_EQ(text.back(), '\n') << "the last line is whole";
}

}  // namespace
