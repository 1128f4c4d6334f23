// The real program's command line: one-shot lookups and their statuses.
#include <gtest/gtest.h>

#include "support/json_reader.h"
#include "support/process.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

// Runs the program with a standard output that is a pipe nobody reads any more, so that its
// first write fails with EPIPE; gives its exit status and what it wrote on standard error.
std::pair<int, std::string> runWithReaderGone(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {-1, "pipe"};
  close(out[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[1], err[0], err[1]}) close(fd);
    execArgs(args);
  }
  close(out[1]);
  close(err[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(CommandLine, OneShotLookupsPrintSheetsAndNameTheUnknownAfterThem) {
  const ProcessResult iron = runProgram({BINARY, "fe"}, "");
  ASSERT_TRUE(iron.finished);
  EXPECT_EQ(iron.status, 0);
  EXPECT_EQ(iron.err, "");
  EXPECT_TRUE(iron.out.starts_with("iron's report sheet...\n")) << iron.out;
  EXPECT_TRUE(iron.out.ends_with("Press any key...\n"));
  // nothing but text: no terminal set-up, no bell, no wait message, no form feed
  EXPECT_EQ(iron.out.find_first_of("\x1b\x07\f"), std::string::npos);
  EXPECT_EQ(iron.out.find("Accesing"), std::string::npos);

  const ProcessResult several = runProgram({BINARY, "26", "Iron", "xyz\x1b]0;t\x07", "h"}, "");
  ASSERT_TRUE(several.finished);
  EXPECT_EQ(several.status, 1);
  EXPECT_EQ(several.err, "orbitalis: no element \"xyz\\x1b]0;t\\x07\"\n");
  EXPECT_EQ(several.out, iron.out + "\n" + iron.out + "\n" + runProgram({BINARY, "H"}, "").out);

  // after "--" a query may start with a minus
  const ProcessResult dashed = runProgram({BINARY, "--", "-1"}, "");
  EXPECT_EQ(dashed.status, 1);
  EXPECT_EQ(dashed.out, "");
  EXPECT_EQ(dashed.err, "orbitalis: no element \"-1\"\n");
}

TEST(CommandLine, JsonIsOneObjectALine) {
  const ProcessResult r = runProgram({BINARY, "--json", "fe", "At", "nope"}, "");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "orbitalis: no element \"nope\"\n");
  const auto newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const auto iron = readJsonObject(r.out.substr(0, newline));
  const auto astatine = readJsonObject(r.out.substr(newline + 1));
  ASSERT_TRUE(iron && astatine) << r.out;
  EXPECT_EQ(iron->at("atomic_number"), "26");
  EXPECT_EQ(astatine->at("density"), std::nullopt);
  EXPECT_TRUE(r.out.ends_with("}\n"));
  EXPECT_EQ(runProgram({BINARY, "fe", "--json"}, "").out, r.out.substr(0, newline + 1));
}

TEST(CommandLine, TheVersionIsTheOneTheMenuShows) {
  const ProcessResult menu = runProgram({BINARY}, "q");
  const auto title = menu.out.find("* * * v ");
  ASSERT_NE(title, std::string::npos) << menu.out;
  const std::string shown = menu.out.substr(title + 8, menu.out.find(' ', title + 8) - title - 8);
  const ProcessResult version = runProgram({BINARY, "--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "orbitalis " + shown + "\n");
  EXPECT_EQ(shown, "1.01");
}

TEST(CommandLine, WrongArgumentsAreUsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"-x"},
                                                                                    {"--nonsense"},
                                                                                    {"--json"},
                                                                                    {"fe", "--window"},
                                                                                    {"--version", "fe"},
                                                                                    {"--help", "--help"}}) {
    std::vector<std::string> command = {BINARY};
    command.insert(command.end(), args.begin(), args.end());
    const ProcessResult r = runProgram(command, "");
    EXPECT_EQ(r.status, 2) << args.front();
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("usage: orbitalis")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
}

TEST(CommandLine, AFailedWriteIsAnErrorAndAReaderGoingAwayIsNot) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"fe"}, {"--json", "fe"}}) {
    SCOPED_TRACE(args.back());
    std::vector<std::string> command = {BINARY};
    command.insert(command.end(), args.begin(), args.end());
    std::string shell = "exec";
    for (const auto& word : command) shell += " " + word;
    const ProcessResult full = runProgram({"/bin/sh", "-c", shell + " >/dev/full"}, "");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "orbitalis: cannot write to standard output: No space left on device\n");
    const auto [status, err] = runWithReaderGone(command);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
  }
}

}  // namespace
