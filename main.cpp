// The process entry: options, one-shot lookups, the hosts for this standard input and output,
// the program, and its ending turned into the exit status.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "lookup/lookup.h"
#include "lookup/one_shot.h"
#include "platform/posix/redirected_bytes.h"
#include "platform/posix/standard_streams.h"
#include "platform/posix/window_launcher.h"
#include "platform/stream/stdin_keys.h"
#include "platform/stream/stream_host.h"
#include "platform/terminal/term_graphics.h"
#include "platform/terminal/terminal_host.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orbitalis [--window | --graphics[=KIND] | --help | --version | [--json] QUERY...]\n";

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
    "          redirected each screen is written as 25 text lines and a form feed\n"
    "          line:  printf 'sfe\\r' | orbitalis | cat\n"
    "Lookups:  orbitalis fe 26 Iron  prints each element's report sheet and exits; a\n"
    "          query of digits is an atomic number, any other a symbol, else a name.\n"
    "Options:  --window   show the console in a window (needs a display)\n"
    "          --graphics=sixel|kitty  the real pixels, in a terminal that draws\n"
    "                     such images (--graphics alone: as the terminal tells)\n"
    "          --json     with queries: one JSON object of the 13 fields a line\n"
    "          --         every argument after it is a query\n"
    "          --help     show this text\n"
    "          --version  show the version\n"
    "Exit status: 0 quit, end of input at a key, a break, the window closed or\n"
    "          the reader gone; 1 a fatal error (input ended inside a line), a\n"
    "          failed read or write, no display, or a query that names no element;\n"
    "          2 a wrong argument.\n"
    "More in orbitalis(1).\n";

// Runs the program to its end and gives its exit status. `terminal`, when one is in use, is
// restored too and, when its picture went with restoring, repeats the ending's message (a
// picture left on the normal screen still shows it); `piped` is the redirected input, if the
// keys come from there.
int runOn(Presenter& presenter, KeySource& keys, TerminalHost* terminal, const RedirectedBytes* piped) {
  Console console(presenter, keys);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    const bool pictureHidden =
        terminal != nullptr && terminal->outputIsConsole() && !terminal->leavesTextPicture();
    presenter.restore();
    if (terminal != nullptr) terminal->restore();
    return reportEnding(end, {.pictureHidden = pictureHidden,
                              .keysHadLineFeedsOnly = piped != nullptr && piped->endedWithLineFeedsOnly()});
  }
}

// The host table: the picture on standard output's terminal, else snapshots; keys decoded
// from standard input's terminal, else its bytes. Whichever terminal is used goes raw.
int runWithStandardStreams(std::optional<GraphicsProtocol> graphics) {
  const bool inputTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  if (!inputTerminal && !outputTerminal) {
    StreamHost stream(writeToStandardOutput);
    StdinKeys keys(STDIN_FILENO);
    return runOn(stream, keys, nullptr, &keys.bytes());
  }
  TerminalHost terminal(TerminalSetup{
      .keysFd = STDIN_FILENO,
      .decodeKeys = inputTerminal,
      .pictureFd = outputTerminal ? STDOUT_FILENO : -1,
      .rawFd = inputTerminal ? STDIN_FILENO : STDOUT_FILENO,
      .graphics = outputTerminal ? graphics : std::nullopt,
  });
  const RedirectedBytes* piped = inputTerminal ? nullptr : &terminal.pipedBytes();
  if (outputTerminal) return runOn(terminal, terminal, &terminal, piped);
  StreamHost stream(writeToStandardOutput);
  return runOn(stream, terminal, &terminal, piped);
}

// The one-shot lookups: the sheets or JSON lines on standard output, then the unknown queries
// on standard error.
int lookUpFromCommandLine(std::span<const std::string_view> queries, OneShotFormat format) {
  const OneShotResult result = lookUpQueries(queries, format);
  const int printed = printToStandardOutput(result.output);
  std::fputs(result.errors.c_str(), stderr);
  return result.allFound ? printed : 1;
}

// A wrong argument: the usage on standard error and status 2, as a script expects.
int usageError() {
  std::fputs(USAGE.data(), stderr);
  return 2;
}

// `--graphics[=NAME]`: the protocol, or none with the line that says why (shown where the
// picture would be: it stays on the terminal's main screen).
std::optional<GraphicsProtocol> graphicsFor(std::optional<GraphicsProtocol> asked) {
  const GraphicsDecision decision =
      decideGraphics(asked, {std::getenv("TERM"), std::getenv("KITTY_WINDOW_ID"),
                             std::getenv("KONSOLE_VERSION"), std::getenv("TMUX")});
  if (!decision.notice.empty() && isatty(STDOUT_FILENO) == 1)
    std::fprintf(stderr, "%.*s\n", static_cast<int>(decision.notice.size()), decision.notice.data());
  return decision.protocol;
}

}  // namespace

// The options that stand alone come first; otherwise the arguments are queries, `--json` may
// stand among them, and after `--` every argument is a query.
int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  // A reader that goes away ends the program like the end of input: the failed write says
  // so (EPIPE) instead of a signal killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  if (args.empty()) return runWithStandardStreams(std::nullopt);
  if (args.size() == 1) {
    const std::string_view option = args[0];
    if (option == "--version")
      return printToStandardOutput(std::string("orbitalis ") + ORBITALIS_VERSION + "\n");
    if (option == "--window") return launchWindowProgram();
    if (option == "--help") return printToStandardOutput(std::string(USAGE) + std::string(HELP));
    constexpr std::string_view GRAPHICS_NAMED = "--graphics=";
    if (option == "--graphics") return runWithStandardStreams(graphicsFor(std::nullopt));
    if (option.starts_with(GRAPHICS_NAMED)) {
      if (const auto asked = graphicsProtocolNamed(option.substr(GRAPHICS_NAMED.size())))
        return runWithStandardStreams(graphicsFor(asked));
      return usageError();
    }
  }
  const std::optional<OneShotRequest> lookups = oneShotRequest(args);
  if (!lookups) return usageError();
  return lookUpFromCommandLine(lookups->queries, lookups->format);
}
