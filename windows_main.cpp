// The Windows entry, orbitalis.exe: options, one-shot lookups, the console host or the
// snapshots for these standard handles, and the ending turned into the exit status.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "lookup/lookup.h"
#include "lookup/one_shot.h"
#include "platform/common/ending_report.h"
#include "platform/stream/stream_host.h"
#include "platform/windows/console_host.h"
#include "platform/windows/standard_handles.h"

namespace {

constexpr std::string_view USAGE = "usage: orbitalis [--help | --version | [--json] QUERY...]\n";

// The short form of the manual, after the usage line.
constexpr std::string_view HELP =
    "An interactive reference for the chemical elements in an emulated PC console.\n"
    "\n"
    "Menu:     N search by name, S by symbol, A by atomic number, Q quit;\n"
    "          any key on a result screen goes back to the menu.\n"
    "Editing:  Left, Right, Home, End, Ctrl-Left, Ctrl-Right move; Backspace and Del\n"
    "          delete; Ctrl-End deletes to the end; Esc clears the line; Ins switches\n"
    "          insert and overwrite; Tab types blanks; Enter searches; Ctrl-C breaks.\n"
    "Console:  at least 80 columns and 16 rows; smaller shows a notice until it fits,\n"
    "          Ctrl-C leaves.\n"
    "Scripted: redirected input is read byte by byte as keystrokes, a line of keys\n"
    "          ends with \\r (not \\n), and its end ends the program; with output\n"
    "          redirected each screen is written as 25 text lines and a form feed line.\n"
    "Lookups:  orbitalis fe 26 Iron  prints each element's report sheet and exits; a\n"
    "          query of digits is an atomic number, any other a symbol, else a name.\n"
    "Options:  --json     with queries: one JSON object of the 13 fields a line\n"
    "          --         every argument after it is a query\n"
    "          --help     show this text\n"
    "          --version  show the version\n"
    "Exit status: 0 quit, end of input at a key, a break or the reader gone; 1 a fatal\n"
    "          error (input ended inside a line), a failed read or write, or a query\n"
    "          that names no element; 2 a wrong argument.\n";

constexpr std::string_view NO_WINDOW =
    "orbitalis: this build for Windows has no window or image support; run it without --window or "
    "--graphics\n";

// Where a test asks the console host to write the cells it reads back from the console.
constexpr const char* CELLS_FILE_VARIABLE = "ORBITALIS_CONSOLE_CELLS";

// Runs the program to its end and gives its exit status; the console, when one is used, is
// put back first and, when its picture went with it, the ending's message is repeated.
int runOn(Presenter& presenter, KeySource& keys, ConsoleHost* console, const PipedKeys* piped) {
  Console emulated(presenter, keys);
  LookupProgram program(emulated);
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    const bool pictureHidden = console != nullptr && console->picturePutAway();
    presenter.restore();
    if (console != nullptr) console->restore();
    return reportEnding(end, {.pictureHidden = pictureHidden,
                              .keysHadLineFeedsOnly = piped != nullptr && piped->endedWithLineFeedsOnly()});
  }
  return 0;
}

// The host table: the picture in standard output's console, else snapshots; keys from
// standard input's console, else its bytes.
int runWithStandardHandles() {
  const bool inputConsole = isConsole(STD_INPUT_HANDLE);
  const bool outputConsole = isConsole(STD_OUTPUT_HANDLE);
  StreamHost stream(writeSnapshot);
  PipedKeys piped;
  if (!inputConsole && !outputConsole) return runOn(stream, piped, nullptr, &piped);
  const char* cellsFile = std::getenv(CELLS_FILE_VARIABLE);
  ConsoleHost console(
      {.picture = outputConsole, .keys = inputConsole, .cellsFile = cellsFile ? cellsFile : ""});
  Presenter& presenter = outputConsole ? static_cast<Presenter&>(console) : stream;
  KeySource& keys = inputConsole ? static_cast<KeySource&>(console) : piped;
  return runOn(presenter, keys, &console, inputConsole ? nullptr : &piped);
}

// The sheets or JSON lines on standard output, then the unknown queries on standard error.
int lookUpFromCommandLine(std::span<const std::string_view> queries, OneShotFormat format) {
  const OneShotResult result = lookUpQueries(queries, format);
  const int printed = printToStandardOutput(result.output);
  std::fputs(result.errors.c_str(), stderr);
  return result.allFound ? printed : 1;
}

int usageError() {
  std::fputs(USAGE.data(), stderr);
  return 2;
}

// The arguments as UTF-8, as a query's text is on every other system: the wide command line
// is the one that holds every character typed.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), size, nullptr, nullptr);
    arg.resize(std::max(size, 1) - 1);
    args.push_back(std::move(arg));
  }
  return args;
}

}  // namespace

// The options that stand alone come first; otherwise the arguments are lookups.
int wmain(int argc, wchar_t** argv) {
  prepareStandardHandles();
  const std::vector<std::string> texts = utf8Arguments(argc, argv);
  const std::vector<std::string_view> args(texts.begin(), texts.end());
  if (args.empty()) return runWithStandardHandles();
  if (args.size() == 1) {
    const std::string_view option = args[0];
    if (option == "--version")
      return printToStandardOutput(std::string("orbitalis ") + ORBITALIS_VERSION + "\n");
    if (option == "--help") return printToStandardOutput(std::string(USAGE) + std::string(HELP));
    if (option == "--window" || option == "--graphics" || option.starts_with("--graphics=")) {
      std::fputs(NO_WINDOW.data(), stderr);
      return 1;
    }
  }
  const std::optional<OneShotRequest> lookups = oneShotRequest(args);
  if (!lookups) return usageError();
  return lookUpFromCommandLine(lookups->queries, lookups->format);
}
