// The arguments read as what they ask for: each way to run, the one-shot formats and their
// queries, and which arguments are wrong.
#include "lookup/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = CommandLine::Action;

// Takes the vector by value so that a test can pass a braced list; the views point at string
// literals, which outlive the call.
CommandLine read(std::vector<std::string_view> args) { return readCommandLine(args); }

TEST(CommandLineReading, EachArgumentAsksForOneWayToRun) {
  // Format and queries have defaults, so rows for other actions can leave them out.
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    OneShotFormat format = OneShotFormat::ReportSheets;
    std::vector<std::string_view> queries = {};
  };
  // The same word can change its meaning with its company: --plain alone asks for a session, but
  // beside "fe" it is the one-shot format.
  const Case cases[] = {
      {{}, Action::Interactive},
      {{"--window"}, Action::Window},
      {{"--graphics"}, Action::Graphics},
      {{"--graphics=kitty"}, Action::Graphics},
      {{"--help"}, Action::Help},
      {{"-h"}, Action::Help},
      {{"--version"}, Action::Version},
      {{"--plain"}, Action::PlainSession},
      {{"--plain", "--"}, Action::PlainSession},
      {{"--json"}, Action::OneShot, OneShotFormat::Json},  // every element
      {{"fe", "26"}, Action::OneShot, OneShotFormat::ReportSheets, {"fe", "26"}},
      {{"fe", "--json", "h"}, Action::OneShot, OneShotFormat::Json, {"fe", "h"}},
      {{"--plain", "fe", "--plain"}, Action::OneShot, OneShotFormat::PlainFields, {"fe"}},
      {{"--", "-1", "--json"}, Action::OneShot, OneShotFormat::ReportSheets, {"-1", "--json"}},
      {{"", "x"}, Action::OneShot, OneShotFormat::ReportSheets, {"", "x"}},
      {{"-1"}, Action::Wrong},
      {{"-"}, Action::Wrong},
      {{"--json", "--plain", "fe"}, Action::Wrong},
      {{"fe", "-h"}, Action::Wrong},
      {{"--window", "--window"}, Action::Wrong},
      {{"--"}, Action::Wrong},
  };
  for (const Case& c : cases) {
    // front() and back() need at least one element, so the empty row gets a label of its own.
    SCOPED_TRACE(c.args.empty() ? "(none)"
                                : std::string(c.args.front()) + " ... " + std::string(c.args.back()));
    const CommandLine line = read(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::OneShot) {
      EXPECT_EQ(line.format, c.format);
      EXPECT_EQ(line.queries, c.queries);
    }
    // Checked in both directions: a wrong command line must carry a message, and a good one must
    // not.
    EXPECT_EQ(line.wrong.empty(), c.action != Action::Wrong) << line.wrong;
  }
  EXPECT_EQ(read({"--graphics=kitty"}).graphicsKind, "kitty");
  EXPECT_EQ(read({"--graphics="}).graphicsKind, "");
  // A bare --graphics leaves the optional without a value, while --graphics=kitty holds the text
  // after the equals sign.
  EXPECT_FALSE(read({"--graphics"}).graphicsKind.has_value());
}

}  // namespace
