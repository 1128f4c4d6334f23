// One-shot lookups from the command line: each query's report sheet as text, or the element's
// thirteen fields as one JSON object, without the menu.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class OneShotFormat { ReportSheets, Json };

// What the one-shot lookups print, and whether every query named an element.
struct OneShotResult {
  std::string output;  // for standard output
  std::string errors;  // for standard error: one line per query that names no element
  bool allFound = true;
};

// The lookups a command line asks for: its queries in order and their format.
struct OneShotRequest {
  std::vector<std::string_view> queries;
  OneShotFormat format = OneShotFormat::ReportSheets;
};

// The arguments as lookups: `--json` may stand among the queries, and after `--` every
// argument is a query. None when an argument is an option it does not know, or no query is
// given (both are wrong command lines).
std::optional<OneShotRequest> oneShotRequest(std::span<const std::string_view> args);

// A query is read as a typed line is (the blanks around it dropped; more than one field names
// nothing). Digits only are an atomic number, compared as the number search compares; any
// other is a symbol, else a name, each compared as those searches compare. Each element found
// gives its report sheet (the rows a snapshot shows, trailing blank rows dropped; an empty line
// between two sheets) or one JSON object on a line of its own, in the order of the queries.
// Each query that names no element gives `orbitalis: no element "QUERY"` in `errors`.
OneShotResult lookUpQueries(std::span<const std::string_view> queries, OneShotFormat format);

// The query as it may stand inside double quotes on a terminal: printable ASCII and printable
// UTF-8 characters stay, a double quote and a backslash get a backslash, every other byte
// (controls, C1 and direction controls, broken UTF-8) becomes \xNN.
std::string quotedForTerminal(std::string_view query);
