// The process entry: options, one-shot lookups, the hosts for this standard input and output,
// the program, and its ending turned into the exit status.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "lookup/command_line.h"
#include "lookup/one_shot.h"
#include "lookup/quoted_text.h"
#include "lookup/run_to_end.h"
#include "platform/plain/plain_host.h"
#include "platform/posix/standard_streams.h"
#include "platform/posix/window_launcher.h"
#include "platform/stream/background_writer.h"
#include "platform/stream/stdin_keys.h"
#include "platform/stream/stream_host.h"
#include "platform/terminal/term_graphics.h"
#include "platform/terminal/terminal_host.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orbitalis [--window | --graphics[=KIND] | --plain | --help | --version | [--json | --plain] "
    "QUERY... | --json]\n";

// The short form of the manual page, after the usage line.
constexpr std::string_view HELP =
    "An interactive reference for the chemical elements in an emulated PC console.\n"
    "\n"
    "Menu:     N search by name, S by symbol, A by atomic number, Q quit;\n"
    "          any key on a result screen goes back to the menu.\n"
    "Editing:  Left, Right, Home, End, Ctrl-Left, Ctrl-Right move; Backspace and Del\n"
    "          delete; Ctrl-End deletes to the end; Esc clears the line; Ins switches\n"
    "          insert and overwrite; Tab types blanks; Enter searches; Ctrl-C breaks.\n"
    "Terminal: at least 80 columns and 16 rows (80x24 and 80x23 show the rows that\n"
    "          matter); smaller shows a notice until it fits, Ctrl-C leaves.\n"
    "Scripted: redirected input is read byte by byte as keystrokes, a line of keys\n"
    "          ends with \\r (not \\n), and its end ends the program; with output\n"
    "          redirected each screen that waits for a key (never one with a line\n"
    "          being typed) is written as 25 text lines and a form feed line:\n"
    "          printf 'sfe\\r' | orbitalis | cat\n"
    "Plain:    orbitalis --plain  for screen readers and braille displays: what is\n"
    "          new on the screen as lines of text, one field a line; a question is\n"
    "          answered with a line in the terminal's own line editing, and at the\n"
    "          menu or a report sheet a line's first letter is the key (empty: Enter).\n"
    "Lookups:  orbitalis fe 26 Iron  prints each element's report sheet and exits; a\n"
    "          query of digits is an atomic number, any other a symbol, else a name.\n"
    "Options:  --window   show the console in a window (needs a display)\n"
    "          --graphics=sixel|kitty  the real pixels, in a terminal that draws\n"
    "                     such images (--graphics alone: as the terminal tells)\n"
    "          --plain    lines of text, no picture (screen readers, braille);\n"
    "                     with queries: one labelled field a line\n"
    "          --json     with queries: one JSON object of the 13 fields a line;\n"
    "                     alone: every element\n"
    "          --         every argument after it is a query\n"
    "          --help, -h show this text\n"
    "          --version  show the version\n"
    "Exit status: 0 quit, end of input at a key, a break, the window closed or\n"
    "          the reader gone; 1 a fatal error (input ended inside a line), a\n"
    "          failed read or write, no display, or a query that names no element;\n"
    "          2 a wrong argument.\n"
    "More in orbitalis(1).\n";

// Runs the program to its end and gives its exit status, with what is left to say on
// standard error.
int runOn(Presenter& presenter, KeySource& keys) {
  const RunEnding ending = runToEnd(presenter, keys);
  return reportEnding(ending.end, ending.notes);
}

// The host table: the picture on standard output's terminal, else snapshots; keys decoded
// from standard input's terminal, else its bytes. Whichever terminal is used goes raw.
int runWithStandardStreams(std::optional<GraphicsProtocol> graphics) {
  const bool inputTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  if (!inputTerminal && !outputTerminal) {
    // Nobody sees a snapshot before the program waits for a key: they are held until then,
    // and into a file or a pipe every full block is written behind while the program goes on.
    BackgroundWriter behind(writeToStandardOutput);
    StreamHost stream(writeToStandardOutput, StreamHost::Writes::Held,
                      writesTakeTime(STDOUT_FILENO) ? &behind : nullptr);
    StdinKeys keys(STDIN_FILENO, [&stream] { stream.flush(); });
    return runOn(stream, keys);
  }
  TerminalHost terminal(TerminalSetup{
      .keysFd = STDIN_FILENO,
      .decodeKeys = inputTerminal,
      .pictureFd = outputTerminal ? STDOUT_FILENO : -1,
      .rawFd = inputTerminal ? STDIN_FILENO : STDOUT_FILENO,
      .graphics = outputTerminal ? graphics : std::nullopt,
  });
  if (outputTerminal) {
    const int status = runOn(terminal, terminal);
    if (!terminal.graphicsFallback().empty()) writeStandardError(terminal.graphicsFallback() + "\n");
    return status;
  }
  StreamHost stream(writeToStandardOutput, StreamHost::Writes::AtOnce);
  return runOn(stream, terminal);
}

// `--plain`: lines of text on the terminal as the user keeps it, the catalogue's unknown
// marker said as a word.
int runPlain() {
  static constexpr SpokenWord WORDS[] = {{UNKNOWN_VALUE, "unknown"}};
  PlainHost plain({.inputFd = STDIN_FILENO, .outputFd = STDOUT_FILENO, .words = WORDS});
  return runOn(plain, plain);
}

// The one-shot text on standard output, each piece written as it comes; the first write
// that does not go through ends the lookups.
class StandardOutputPieces : public OneShotOutput {
 public:
  bool write(std::string_view piece) override {
    outcome_ = writeWhole(STDOUT_FILENO, piece);
    return outcome_.kind == WriteOutcome::Kind::Written;
  }
  const WriteOutcome& outcome() const { return outcome_; }

 private:
  WriteOutcome outcome_;
};

// The one-shot lookups: the sheets, fields or JSON lines on standard output as each is
// made, then the unknown queries on standard error.
int lookUpFromCommandLine(const CommandLine& line) {
  StandardOutputPieces output;
  const OneShotResult result = lookUpCommandLine(line, output);
  const int printed = outputStatus(output.outcome());
  writeStandardError(result.errors);
  return result.allFound ? printed : 1;
}

// A wrong argument: what is wrong, then the usage on standard error and status 2, as a
// script expects.
int usageError(std::string_view wrong) {
  writeStandardError("orbitalis: " + std::string(wrong) + "\n" + std::string(USAGE));
  return 2;
}

// `--graphics[=NAME]`: the program with the protocol, or with the text picture and, after it
// has ended, the line that says why, as the terminal host says it for a size that does not
// fit images.
int runWithGraphics(std::optional<GraphicsProtocol> asked) {
  const GraphicsDecision decision =
      decideGraphics(asked, {std::getenv("TERM"), std::getenv("KITTY_WINDOW_ID"),
                             std::getenv("KONSOLE_VERSION"), std::getenv("TMUX"), std::getenv("STY")});
  const int status = runWithStandardStreams(decision.protocol);
  if (!decision.notice.empty() && isatty(STDOUT_FILENO) == 1) writeStandardError(decision.notice + "\n");
  return status;
}

}  // namespace

// What the arguments ask for (lookup/command_line.h) picks the way to run; each ends in the
// exit status.
int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  // A reader that goes away ends the program like the end of input: the failed write says
  // so (EPIPE) instead of a signal killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const CommandLine line = readCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::Interactive:
      return runWithStandardStreams(std::nullopt);
    case CommandLine::Action::Window:
      return launchWindowProgram();
    case CommandLine::Action::Graphics:
      if (!line.graphicsKind) return runWithGraphics(std::nullopt);
      if (const auto asked = graphicsProtocolNamed(*line.graphicsKind)) return runWithGraphics(asked);
      return usageError("unknown graphics kind \"" + quotedForTerminal(*line.graphicsKind) +
                        "\" (sixel or kitty)");
    case CommandLine::Action::Help:
      return printToStandardOutput(std::string(USAGE) + std::string(HELP));
    case CommandLine::Action::Version:
      return printToStandardOutput(std::string("orbitalis ") + ORBITALIS_VERSION + "\n");
    case CommandLine::Action::PlainSession:
      return runPlain();
    case CommandLine::Action::OneShot:
      return lookUpFromCommandLine(line);
    case CommandLine::Action::Wrong:
      return usageError(line.wrong);
  }
  return 2;
}
