// The real program's command line: one-shot lookups and their statuses.
#include <gtest/gtest.h>

#include "support/json_reader.h"
#include "support/process.h"

namespace {

// Runs the built binary as a separate process and checks its exit status, standard output and
// standard error as exact bytes. runProgram serves the ordinary cases, while runWithReaderGone
// forks by hand for the one condition it is not used for, a standard output without a reader. The
// tests share no state and often take one run of the program as the expected output of another, so
// a change of layout touches few literals. The statuses they pin are 0 for success or a departed
// reader, 1 for an unknown element or a failed write, and 2 for refused arguments.
const std::string BINARY = ORBITALIS_BINARY;

// Runs the program with a standard output that is a pipe nobody reads any more, so that its
// first write fails with EPIPE; gives its exit status and what it wrote on standard error.
std::pair<int, std::string> runWithReaderGone(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {-1, "pipe"};
  // Closed before the fork, so neither process holds a read end. With one still open, the child's
  // output would just sit in the pipe and no write would fail.
  close(out[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Descriptors 1 and 2 keep the pipes open after this; out[0] was already closed before the
    // fork.
    for (int fd : {out[1], err[0], err[1]}) close(fd);
    execArgs(args);
  }
  close(out[1]);
  // The parent must drop its own copy of the write end, or the read loop below would never see the
  // end of input.
  close(err[1]);
  std::string text;
  char buffer[4096];
  // Drained before waitpid, since a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal, as by an unhandled SIGPIPE, gives -1 and so cannot pass for status
  // 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(CommandLine, OneShotLookupsPrintSheetsAndNameTheUnknownAfterThem) {
  const ProcessResult iron = runProgram({BINARY, "fe"}, "");
  ASSERT_TRUE(iron.finished);
  EXPECT_EQ(iron.status, 0);
  EXPECT_EQ(iron.err, "");
  EXPECT_TRUE(iron.out.starts_with("iron's report sheet...\n")) << iron.out;
  EXPECT_TRUE(iron.out.ends_with("Electron Configuration: [Ar]3d(6)4s(2)\n")) << iron.out;
  // nothing but text: no terminal set-up, no bell, no wait message, no form feed
  EXPECT_EQ(iron.out.find_first_of("\x1b\x07\f"), std::string::npos);
  EXPECT_EQ(iron.out.find("Accesing"), std::string::npos);

  // Number, name and symbol in differing case all find their element; one unknown query among them
  // is enough for status 1.
  const ProcessResult several = runProgram({BINARY, "26", "Iron", "xyz\x1b]0;t\x07", "h"}, "");
  ASSERT_TRUE(several.finished);
  EXPECT_EQ(several.status, 1);
  // The ESC and BEL bytes of the query come back as the visible text \x1b and \x07.
  EXPECT_EQ(several.err, "orbitalis: no element \"xyz\\x1b]0;t\\x07\"\n");
  // One empty line stands between sheets, and the unknown query leaves no gap of its own.
  EXPECT_EQ(several.out, iron.out + "\n" + iron.out + "\n" + runProgram({BINARY, "H"}, "").out);

  // after "--" a query may start with a minus
  const ProcessResult dashed = runProgram({BINARY, "--", "-1"}, "");
  EXPECT_EQ(dashed.status, 1);
  EXPECT_EQ(dashed.out, "");
  EXPECT_EQ(dashed.err, "orbitalis: no element \"-1\"\n");
}

TEST(CommandLine, JsonIsOneObjectALineAndAloneEveryElement) {
  const ProcessResult r = runProgram({BINARY, "--json", "fe", "At", "nope"}, "");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "orbitalis: no element \"nope\"\n");
  const auto newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const auto iron = readJsonObject(r.out.substr(0, newline));
  const auto astatine = readJsonObject(r.out.substr(newline + 1));
  ASSERT_TRUE(iron && astatine) << r.out;
  EXPECT_EQ(iron->at("atomic_number"), JsonValue::number("26"));
  EXPECT_EQ(iron->at("symbol"), JsonValue::string("Fe"));
  EXPECT_EQ(astatine->at("density"), JsonValue::null());
  EXPECT_TRUE(r.out.ends_with("}\n"));
  // The option may also follow the query. The + 1 keeps the line feed that ends the first object.
  EXPECT_EQ(runProgram({BINARY, "fe", "--json"}, "").out, r.out.substr(0, newline + 1));

  // Spelling out 1 to 103 and comparing the bytes also proves that the bare option lists the
  // elements in atomic number order.
  std::vector<std::string> byNumber = {BINARY, "--json"};
  for (int n = 1; n <= 103; ++n) byNumber.push_back(std::to_string(n));
  const ProcessResult every = runProgram({BINARY, "--json"}, "");
  EXPECT_EQ(every.status, 0);
  EXPECT_EQ(every.err, "");
  EXPECT_EQ(std::count(every.out.begin(), every.out.end(), '\n'), 103);
  EXPECT_EQ(every.out, runProgram(byNumber, "").out);
  // With --json, a "--" that nothing follows still means every element; alone it is refused, as
  // the last case of the refusals test shows.
  EXPECT_EQ(runProgram({BINARY, "--json", "--"}, "").out, every.out);
}

TEST(CommandLine, PlainIsOneLabelledFieldALine) {
  const ProcessResult r = runProgram({BINARY, "--plain", "fe", "xyz", "lr"}, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "orbitalis: no element \"xyz\"\n");
  EXPECT_TRUE(r.out.starts_with("Name: iron\nSymbol: Fe\nAtomic number: 26\n")) << r.out;
  EXPECT_NE(r.out.find("\n\nName: lawrencium\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nDensity: unknown\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find_first_of("\x1b\x07\f"), std::string::npos);
  // The first "\n\n" is the end of iron's last line plus the empty separator line, so + 1 keeps
  // just the former.
  EXPECT_EQ(runProgram({BINARY, "fe", "--plain"}, "").out, r.out.substr(0, r.out.find("\n\n") + 1));
}

// Each sheet is written as it is made: a reader that has gone away is found at the first
// sheet's write, and the queries after it are never looked up (a program that built all its
// output first would still name the unknown one).
TEST(CommandLine, AReaderGoneStopsTheLookupsAtTheFirstSheet) {
  // "--" stands for the default sheet format. Looking up xyz would give status 1 and a message, so
  // 0 and silence show the stop.
  for (const char* format : {"--plain", "--json", "--"}) {
    SCOPED_TRACE(format);
    const auto [status, err] = runWithReaderGone({BINARY, format, "fe", "xyz"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
  }
}

// Each refusal names the argument and what is wrong, then the usage line, status 2.
TEST(CommandLine, WrongArgumentsAreNamedBeforeTheUsageLine) {
  struct Case {
    std::vector<std::string> args;
    std::string why;
  };
  const Case cases[] = {
      {{"-x"}, "unknown option \"-x\" (a query that starts with \"-\" goes after \"--\")"},
      {{"-1"}, "unknown option \"-1\" (a query that starts with \"-\" goes after \"--\")"},
      {{"fe", "--nonsense"},
       "unknown option \"--nonsense\" (a query that starts with \"-\" goes after \"--\")"},
      {{"--json=1"}, "unknown option \"--json=1\" (a query that starts with \"-\" goes after \"--\")"},
      {{"--graphicssixel"},
       "unknown option \"--graphicssixel\" (a query that starts with \"-\" goes after \"--\")"},
      {{"-\x1b[2J"}, "unknown option \"-\\x1b[2J\" (a query that starts with \"-\" goes after \"--\")"},
      {{"--graphics=foo"}, "unknown graphics kind \"foo\" (sixel or kitty)"},
      {{"--graphics="}, "unknown graphics kind \"\" (sixel or kitty)"},
      {{"--graphics=SIXEL"}, "unknown graphics kind \"SIXEL\" (sixel or kitty)"},
      {{"fe", "--window"}, "\"--window\" takes no other argument"},
      {{"--version", "fe"}, "\"--version\" takes no other argument"},
      {{"--help", "--help"}, "\"--help\" takes no other argument"},
      {{"-h", "fe"}, "\"-h\" takes no other argument"},
      {{"--graphics=sixel", "fe"}, "\"--graphics=sixel\" takes no other argument"},
      {{"--json", "fe", "--plain"}, "--json and --plain cannot be used together"},
      {{"--"}, "no query after \"--\""},
  };
  // The first 16 characters are exactly "usage: orbitalis"; the assertion keeps a broken --help
  // from weakening the comparisons below.
  const std::string usage = runProgram({BINARY, "--help"}, "").out.substr(0, 16);
  ASSERT_EQ(usage, "usage: orbitalis");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> command = {BINARY};
    command.insert(command.end(), c.args.begin(), c.args.end());
    const ProcessResult r = runProgram(command, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const auto lineEnd = r.err.find('\n');
    EXPECT_EQ(r.err.substr(0, lineEnd), "orbitalis: " + c.why);
    // If no line feed was written, lineEnd is npos and + 1 wraps to 0: the whole text is compared,
    // and the check fails without throwing.
    EXPECT_TRUE(r.err.substr(lineEnd + 1).starts_with(usage)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
  }
  const ProcessResult help = runProgram({BINARY, "-h"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, runProgram({BINARY, "--help"}, "").out);
}

TEST(CommandLine, AFailedWriteIsAnErrorAndAReaderGoingAwayIsNot) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, {"fe"}, {"--json", "fe"}, {"--json"}}) {
    SCOPED_TRACE(args.back());
    std::vector<std::string> command = {BINARY};
    command.insert(command.end(), args.begin(), args.end());
    // exec replaces the shell, so the status is the program's own. Words are joined unquoted, so
    // none may hold a space or shell character.
    std::string shell = "exec";
    for (const auto& word : command) shell += " " + word;
    // Writes to /dev/full fail with ENOSPC, which must be reported, whereas the EPIPE of the same
    // command below must end quietly with 0.
    const ProcessResult full = runProgram({"/bin/sh", "-c", shell + " >/dev/full"}, "");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "orbitalis: cannot write to standard output: No space left on device\n");
    const auto [status, err] = runWithReaderGone(command);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
  }
}

}  // namespace
