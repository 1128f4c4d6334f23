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

#include "lookup/command_line.h"
#include "lookup/one_shot.h"
#include "lookup/run_to_end.h"
#include "platform/common/ending_report.h"
#include "platform/stream/stream_host.h"
#include "platform/windows/console_host.h"
#include "platform/windows/standard_handles.h"

namespace {

constexpr std::string_view USAGE =
    "usage: orbitalis [--help | --version | [--json | --plain] QUERY... | --json]\n";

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
    "Options:  --json     with queries: one JSON object of the 13 fields a line;\n"
    "                     alone: every element\n"
    "          --plain    with queries: one labelled field a line\n"
    "          --         every argument after it is a query\n"
    "          --help, -h show this text\n"
    "          --version  show the version\n"
    "Exit status: 0 quit, end of input at a key, a break or the reader gone; 1 a fatal\n"
    "          error (input ended inside a line), a failed read or write, or a query\n"
    "          that names no element; 2 a wrong argument.\n";

constexpr std::string_view NO_WINDOW =
    "orbitalis: this build for Windows has no window or image support; run it without --window or "
    "--graphics\n";

constexpr std::string_view NO_PLAIN_SESSION =
    "orbitalis: this build for Windows has no --plain session (the console's own screen reader "
    "reads the picture); --plain QUERY... prints the fields\n";

// Where a test asks the console host to write the cells it reads back from the console.
constexpr const char* CELLS_FILE_VARIABLE = "ORBITALIS_CONSOLE_CELLS";

// Says on standard error what is left to say after restoring and gives the exit status.
int reportEnding(const ProgramEnd& end, const EndingNotes& notes) {
  const EndingReport report = endingReport(end, notes);
  std::fputs(report.lines.c_str(), stderr);
  return report.status;
}

// Runs the program to its end and gives its exit status, with what is left to say on
// standard error.
int runOn(Presenter& presenter, KeySource& keys) {
  const RunEnding ending = runToEnd(presenter, keys);
  return reportEnding(ending.end, ending.notes);
}

// The host table: the picture in standard output's console, else snapshots; keys from
// standard input's console, else its bytes. Each snapshot is written when it is due.
int runWithStandardHandles() {
  const bool inputConsole = isConsole(STD_INPUT_HANDLE);
  const bool outputConsole = isConsole(STD_OUTPUT_HANDLE);
  StreamHost stream(writeSnapshot, StreamHost::Writes::AtOnce);
  PipedKeys piped;
  if (!inputConsole && !outputConsole) return runOn(stream, piped);
  const char* cellsFile = std::getenv(CELLS_FILE_VARIABLE);
  ConsoleHost console(
      {.picture = outputConsole, .keys = inputConsole, .cellsFile = cellsFile ? cellsFile : ""});
  Presenter& presenter = outputConsole ? static_cast<Presenter&>(console) : stream;
  KeySource& keys = inputConsole ? static_cast<KeySource&>(console) : piped;
  return runOn(presenter, keys);
}

// The one-shot text on standard output, each piece written as it comes; the first write
// that does not go through ends the lookups.
class StandardOutputPieces : public OneShotOutput {
 public:
  bool write(std::string_view piece) override {
    outcome_ = writeToStandardOutput(piece);
    return outcome_ == OutputWrite::Written;
  }
  int status() const { return outcome_ == OutputWrite::Failed ? 1 : 0; }

 private:
  OutputWrite outcome_ = OutputWrite::Written;
};

// The sheets, fields or JSON lines on standard output as each is made, then the unknown
// queries on standard error.
int lookUpFromCommandLine(const CommandLine& line) {
  StandardOutputPieces output;
  const OneShotResult result = lookUpCommandLine(line, output);
  std::fputs(result.errors.c_str(), stderr);
  return result.allFound ? output.status() : 1;
}

// A wrong argument: what is wrong, then the usage on standard error and status 2.
int usageError(std::string_view wrong) {
  const std::string line = "orbitalis: " + std::string(wrong) + "\n" + std::string(USAGE);
  std::fputs(line.c_str(), stderr);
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
  const CommandLine line = readCommandLine(args);
  switch (line.action) {
    case CommandLine::Action::Interactive:
      return runWithStandardHandles();
    case CommandLine::Action::Window:
    case CommandLine::Action::Graphics:
      std::fputs(NO_WINDOW.data(), stderr);
      return 1;
    case CommandLine::Action::PlainSession:
      std::fputs(NO_PLAIN_SESSION.data(), stderr);
      return 1;
    case CommandLine::Action::Help:
      return printToStandardOutput(std::string(USAGE) + std::string(HELP));
    case CommandLine::Action::Version:
      return printToStandardOutput(std::string("orbitalis ") + ORBITALIS_VERSION + "\n");
    case CommandLine::Action::OneShot:
      return lookUpFromCommandLine(line);
    case CommandLine::Action::Wrong:
      return usageError(line.wrong);
  }
  return 2;
}
