// The program's arguments read as what they ask for: a way to run, or one-shot queries, or
// a wrong argument named with what is wrong with it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/one_shot.h"

// What the arguments ask for.
struct CommandLine {
  enum class Action {
    Interactive,   // no argument: the program as it always runs
    Window,        // --window
    Graphics,      // --graphics[=KIND]
    Help,          // --help, -h
    Version,       // --version
    PlainSession,  // --plain without a query: the program as lines of text
    OneShot,       // queries (or --json alone: every element)
    Wrong,         // a wrong argument
  };
  Action action = Action::Interactive;
  std::optional<std::string_view> graphicsKind{};  // Graphics: the KIND named; none for the option alone
  OneShotFormat format = OneShotFormat::ReportSheets;
  std::vector<std::string_view> queries{};  // OneShot; empty for every element
  std::string wrong{};                      // Wrong: the argument and what is wrong with it
};

// The options that stand alone (--window, --graphics, --help or -h, --version) are the only
// argument; otherwise every argument is a query or --json or --plain, which may stand among
// the queries, and after `--` every argument is a query. --json without a query asks for every
// element; --plain without one for the plain session. Anything else that starts with `-` is
// no option of the program: a query that starts with `-` goes after `--`.
CommandLine readCommandLine(std::span<const std::string_view> args);

// The lookups a one-shot command line asks for, each piece to `output` as it is made: its
// queries, or every element when it names none.
OneShotResult lookUpCommandLine(const CommandLine& line, OneShotOutput& output);
