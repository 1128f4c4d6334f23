// The process entry: options, the hosts for this standard input and output, the program,
// and every ending turned into exit status 0.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/standard_streams.h"
#include "platform/stdin_keys.h"
#include "platform/stream_host.h"
#include "platform/term_graphics.h"
#include "platform/terminal_host.h"
#include "platform/window_launcher.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orbitalis [--window | --graphics[=sixel|kitty] | --help | --version]\n";

// The short form of the manual page.
constexpr std::string_view HELP =
    "usage: orbitalis [--window | --graphics[=sixel|kitty] | --help | --version]\n"
    "An interactive reference for the chemical elements in an emulated PC console.\n"
    "\n"
    "Menu:     N search by name, S by symbol, A by atomic number, Q quit;\n"
    "          any key on a result screen goes back to the menu.\n"
    "Editing:  Left, Right, Home, End, Ctrl-Left, Ctrl-Right move; Backspace and Del\n"
    "          delete; Ctrl-End deletes to the end; Esc clears the line; Ins switches\n"
    "          insert and overwrite; Tab types blanks; Enter searches; Ctrl-C breaks.\n"
    "Scripted: redirected input is read byte by byte as keystrokes and its end ends\n"
    "          the program; with output redirected each screen is written as 25 text\n"
    "          lines and a form feed line, e.g.  printf 'sfe\\r' | orbitalis\n"
    "Options:  --window   show the console in a window\n"
    "          --graphics=sixel|kitty  the real pixels, in a terminal that draws\n"
    "                     such images (--graphics alone: as the terminal tells)\n"
    "          --help     show this text\n"
    "          --version  show the version\n"
    "Exit status: 0 however the program ends, 2 for an unknown argument.\n"
    "More in orbitalis(1).\n";

// Runs the program to its end; `terminal`, when one is in use, is restored too and, when it
// showed the picture, repeats the ending's message.
int runOn(Presenter& presenter, KeySource& keys, TerminalHost* terminal) {
  Console console(presenter, keys);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    presenter.restore();
    if (terminal != nullptr) {
      terminal->restore();
      if (terminal->outputIsConsole()) repeatEndingMessage(end.message);
    }
  }
  return 0;
}

// The host table: the picture on standard output's terminal, else snapshots; keys decoded
// from standard input's terminal, else its bytes. Whichever terminal is used goes raw.
int runWithStandardStreams(std::optional<GraphicsProtocol> graphics) {
  const bool inputTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  if (!inputTerminal && !outputTerminal) {
    StreamHost stream(STDOUT_FILENO);
    StdinKeys keys(STDIN_FILENO);
    return runOn(stream, keys, nullptr);
  }
  TerminalHost terminal(TerminalSetup{
      .keysFd = STDIN_FILENO,
      .decodeKeys = inputTerminal,
      .pictureFd = outputTerminal ? STDOUT_FILENO : -1,
      .rawFd = inputTerminal ? STDIN_FILENO : STDOUT_FILENO,
      .graphics = outputTerminal ? graphics : std::nullopt,
  });
  if (outputTerminal) return runOn(terminal, terminal, &terminal);
  StreamHost stream(STDOUT_FILENO);
  return runOn(stream, terminal, &terminal);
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

int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  // A reader that goes away ends the program like the end of input: the failed write says
  // so (EPIPE) instead of a signal killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--version") {
      std::printf("orbitalis %s\n", ORBITALIS_VERSION);
      return 0;
    }
    if (argc == 2 && option == "--window") return launchWindowProgram();
    constexpr std::string_view GRAPHICS_NAMED = "--graphics=";
    if (argc == 2 && option == "--graphics") return runWithStandardStreams(graphicsFor(std::nullopt));
    if (argc == 2 && option.starts_with(GRAPHICS_NAMED)) {
      if (const auto asked = graphicsProtocolNamed(option.substr(GRAPHICS_NAMED.size())))
        return runWithStandardStreams(graphicsFor(asked));
    }
    if (argc == 2 && option == "--help") {
      std::fputs(HELP.data(), stdout);
      return 0;
    }
    std::fputs(USAGE.data(), stderr);
    return 2;
  }
  return runWithStandardStreams(std::nullopt);
}
