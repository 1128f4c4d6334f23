// `--plain` as it is run: on a pseudo-terminal in its own line mode, as a screen reader's
// user has it (whole sessions typed a line at a time, what the terminal shows, the program's
// lines and the terminal's own echo, compared with readable golden transcripts), and
// scripted through pipes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/pty_program.h"

namespace {

// One step of a session: the text the terminal must show first, then what is typed.
struct Step {
  std::string_view waitFor;
  std::string_view typed;
};

struct PlainSession {
  const char* golden;  // tests/platform/golden/plain/<golden>.txt
  std::vector<Step> steps;
  int status;
};

constexpr std::string_view MENU = "(Q)uit to DOS\r\n", ANY_KEY = "Press any key...\r\n", EOF_KEY = "\x04";

const std::vector<PlainSession> SESSIONS = {
    {"menu_quit", {{MENU, "q\n"}}, 0},
    {"name_typed", {{MENU, "n\n"}, {"element? ", "Iron\n"}, {ANY_KEY, "\n"}, {MENU, EOF_KEY}}, 0},
    {"report_sheet_with_unknowns", {{MENU, "a\n"}, {"number? ", "103\n"}, {ANY_KEY, EOF_KEY}}, 0},
    {"not_found", {{MENU, "s\n"}, {"symbol? ", "xx\n"}, {ANY_KEY, "q\n"}, {MENU, "Q\n"}}, 0},
    {"redo_from_start", {{MENU, "a\n"}, {"number? ", "1,2\n"}, {"number? ", "26\n"}, {ANY_KEY, EOF_KEY}}, 0},
    {"cursor_keys_dropped",
     {{MENU, "\x1b[Bn\n"}, {"element? ", "ne\x1b[D\x1b[Con\n"}, {ANY_KEY, EOF_KEY}},
     0},
    {"break", {{MENU, "n\n"}, {"element? ", "ab"}, {"ab", "\x03"}, {"system\r\n", "\n"}}, 0},
    {"end_of_input_in_line", {{MENU, "n\n"}, {"element? ", "fe"}, {"fe", EOF_KEY}, {"", EOF_KEY}}, 1},
};

// The transcript as a file keeps it: line ends as one line feed, the bell as a word.
std::string readable(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) continue;
    if (text[i] == '\a')
      out += "[bell]";
    else
      out += text[i];
  }
  return out;
}

std::string golden(const std::string& name) {
  std::ifstream in(std::string(ORBITALIS_SOURCE_DIR) + "/tests/platform/golden/plain/" + name + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlainHost, SessionsReadLikeTheirGoldenTranscripts) {
  for (const PlainSession& session : SESSIONS) {
    SCOPED_TRACE(session.golden);
    PtyProgram program(ORBITALIS_BINARY, {.option = "--plain"});
    // Line mode as the user's terminal has it: the program changes nothing of it.
    EXPECT_TRUE((program.modes().c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG));
    std::size_t seen = 0;
    for (const Step& step : session.steps) {
      ASSERT_TRUE(program.waitUntil([&](const TerminalModel&) {
        const std::size_t at = program.output.find(step.waitFor, seen);
        if (at == std::string::npos) return false;
        seen = at + step.waitFor.size();
        return true;
      })) << "waiting for "
          << step.waitFor << " in\n"
          << program.output;
      EXPECT_TRUE(program.type(step.typed));
    }
    const int status = program.waitForEnd().value_or(-1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == session.status) << "status " << status;
    EXPECT_TRUE(sameModes(program.modes(), program.before));
    EXPECT_EQ(readable(program.output), golden(session.golden));
  }
}

// Scripted, the input echoes nothing: each line read is written after its prompt, so the
// output reads as the session did; a line feed ends a line, a carriage return before it too,
// and no bell reaches a pipe.
TEST(PlainHost, ScriptedLinesAreWrittenAfterTheirPrompts) {
  const ProcessResult r = runProgram({ORBITALIS_BINARY, "--plain"}, "s\r\nfe\n\nQ\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string menu =
      "* * * * * * ORBITALIS * * * * * * v 1.01\n1) Search by Element (N)ame\n"
      "2) Search by Element (S)ymbol\n3) Search by (A)tomic Number\n(Q)uit to DOS\n";
  EXPECT_TRUE(r.out.starts_with(menu + "s\nWhat is the element symbol? fe\niron's report sheet...\n"))
      << r.out;
  EXPECT_TRUE(r.out.ends_with("Press any key...\n\n" + menu + "Q\n")) << r.out;
  EXPECT_EQ(r.out.find('\a'), std::string::npos);
  // The end of the input inside the line: the message on a line of its own, status 1.
  const ProcessResult cut = runProgram({ORBITALIS_BINARY, "--plain"}, "n\nfe");
  EXPECT_EQ(cut.status, 1);
  EXPECT_TRUE(
      cut.out.ends_with("n\nWhat is the name of the element? fe\nInput past end of file in inputLine\n"))
      << cut.out;
}

// The endings of the other hosts, with the same statuses and lines.
TEST(PlainHost, FailedReadsAndWritesAreErrorsAndAReaderGoneIsAnEnd) {
  struct EndingCase {
    std::string command;
    int status;
    std::string err;
  };
  const std::string plain = std::string("exec ") + ORBITALIS_BINARY + " --plain";
  const EndingCase CASES[] = {
      {plain + " < /", 1, "orbitalis: cannot read standard input: Is a directory\n"},
      {plain + " > /dev/full", 1, "orbitalis: cannot write to standard output: No space left on device\n"},
      {std::string("yes s | { ") + ORBITALIS_BINARY + " --plain; echo \"$?\" >&2; } | head -n 1 >/dev/null",
       0, "0\n"},
      {plain + " < /dev/null", 0, ""},
  };
  for (const EndingCase& c : CASES) {
    SCOPED_TRACE(c.command);
    const ProcessResult r = runProgram({"/bin/sh", "-c", c.command}, "");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
