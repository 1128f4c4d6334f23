// The arguments against the program's options, as tables: the options that stand alone and
// the ones that choose how one-shot queries are printed.
#include "lookup/command_line.h"

#include <algorithm>
#include <array>

#include "lookup/quoted_text.h"

namespace {

using Action = CommandLine::Action;

// Turns the program's arguments into one CommandLine and runs the lookups such a line asks for. A
// stand-alone option counts only as the sole argument; everything else goes through one pass that
// collects queries and at most one output format, and what the pass leaves decides the action. A
// mistake comes back as a value carrying its message. Queries and the graphics kind are views, so
// the arguments' text must outlive the result.
struct StandAloneOption {
  std::string_view name;
  Action action;
};
constexpr std::array<StandAloneOption, 5> STAND_ALONE = {{
    {"--window", Action::Window},
    {"--graphics", Action::Graphics},
    {"--help", Action::Help},
    {"-h", Action::Help},
    {"--version", Action::Version},
}};

struct FormatOption {
  std::string_view name;
  OneShotFormat format;
};
constexpr std::array<FormatOption, 2> FORMATS = {{
    {"--json", OneShotFormat::Json},
    {"--plain", OneShotFormat::PlainFields},
}};

constexpr std::string_view GRAPHICS_NAMED = "--graphics=";

const StandAloneOption* standAlone(std::string_view arg) {
  // Index 1 is the `--graphics` row, so that row must keep its place in the table.
  if (arg.starts_with(GRAPHICS_NAMED)) return &STAND_ALONE[1];
  const auto found = std::find_if(STAND_ALONE.begin(), STAND_ALONE.end(),
                                  [arg](const StandAloneOption& o) { return o.name == arg; });
  return found == STAND_ALONE.end() ? nullptr : &*found;
}

const FormatOption* formatOption(std::string_view arg) {
  const auto found =
      std::find_if(FORMATS.begin(), FORMATS.end(), [arg](const FormatOption& o) { return o.name == arg; });
  return found == FORMATS.end() ? nullptr : &*found;
}

CommandLine wrong(std::string text) { return {.action = Action::Wrong, .wrong = std::move(text)}; }

// An argument as it may be shown inside double quotes.
std::string quoted(std::string_view arg) { return '"' + quotedForTerminal(arg) + '"'; }

}  // namespace

CommandLine readCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return {};
  // A stand-alone option with company falls through to the loop, which rejects it unless it
  // follows `--`.
  if (const StandAloneOption* option = standAlone(args[0]); option != nullptr && args.size() == 1) {
    CommandLine line{.action = option->action};
    // `--graphics=` gives a kind that is present but empty, while `--graphics` leaves it unset.
    if (args[0].starts_with(GRAPHICS_NAMED)) line.graphicsKind = args[0].substr(GRAPHICS_NAMED.size());
    return line;
  }
  CommandLine line{.action = Action::OneShot};
  const FormatOption* chosen = nullptr;
  bool optionsEnded = false;
  for (std::string_view arg : args) {
    if (optionsEnded || !arg.starts_with('-')) {
      line.queries.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (const FormatOption* format = formatOption(arg)) {
      // Rows are compared, so a repeated `--json` passes and `--json` with `--plain` does not.
      if (chosen != nullptr && chosen != format)
        return wrong(std::string(chosen->name) + " and " + std::string(format->name) +
                     " cannot be used together");
      chosen = format;
      line.format = format->format;
    } else if (standAlone(arg) != nullptr) {
      return wrong(quoted(arg) + " takes no other argument");
    } else {
      return wrong("unknown option " + quoted(arg) + " (a query that starts with \"-\" goes after \"--\")");
    }
  }
  if (!line.queries.empty() || line.format == OneShotFormat::Json) return line;
  if (line.format == OneShotFormat::PlainFields) return {.action = Action::PlainSession};
  // Only a lone `--` gets here: any other argument has left a query or a format, or has already
  // returned.
  return wrong("no query after \"--\"");
}

OneShotResult lookUpCommandLine(const CommandLine& line, OneShotOutput& output) {
  // Expects a OneShot line, since an empty query list is taken as a request for every element.
  if (!line.queries.empty()) return lookUpQueries(line.queries, line.format, output);
  lookUpEveryElement(line.format, output);
  return {};
}
