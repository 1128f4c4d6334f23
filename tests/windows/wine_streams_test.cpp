// orbitalis.exe under wine beside the Linux build: scripted sessions and one-shot lookups
// byte for byte the same. Skipped, saying why, where wine or the program is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/process.h"
#include "windows/wine_setup.h"

namespace {

using namespace wine;

// The Windows program with these arguments and keys.
// The programs wine starts beside the first one of a session keep its standard error open
// for a while after it ends, so that goes to a file (the arguments reach the shell as its
// positional parameters, never as a command line).
ProcessResult runWindows(const std::vector<std::string>& args, const std::string& input) {
  const std::string errors = testing::TempDir() + "orbitalis-wine-errors-" + std::to_string(::getpid());
  std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", errors};
  for (const std::vector<std::string>& part : {wineCommand(), {WINDOWS_BINARY}, args})
    command.insert(command.end(), part.begin(), part.end());
  ProcessResult result = runProgram(command, input, std::chrono::seconds(60));
  std::ifstream in(errors, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(in), {});
  std::remove(errors.c_str());
  return result;
}

ProcessResult runLinux(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> command = {LINUX_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  return runProgram(command, input);
}

// Both programs with the same arguments and keys write the same bytes and end alike.
void expectSameRun(const std::string& what, const std::vector<std::string>& args, const std::string& input,
                   bool compareErrors = true) {
  const ProcessResult linux = runLinux(args, input);
  const ProcessResult windows = runWindows(args, input);
  ASSERT_TRUE(windows.finished) << what << ": orbitalis.exe did not end";
  EXPECT_EQ(windows.status, linux.status) << what;
  EXPECT_TRUE(windows.out == linux.out) << what << ": standard output differs (" << windows.out.size()
                                        << " bytes, " << linux.out.size() << " on Linux)\n"
                                        << windows.out.substr(0, 2000);
  if (compareErrors) {
    EXPECT_EQ(windows.err, linux.err) << what;
  }
}

std::vector<std::string> allAtomicNumbers() {
  std::vector<std::string> numbers;
  for (int n = 1; n <= 103; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

struct Session {
  const char* what;
  std::string keys;
};

TEST(WineStreams, ScriptedSessionsAreTheLinuxBytes) {
  SKIP_WITHOUT_WINE();
  std::string everyElement;
  for (int n = 1; n <= 103; ++n) everyElement += "a" + std::to_string(n) + "\r ";
  const Session sessions[] = {
      {"the menu, then the end of the keys", ""},
      {"iron by its symbol", "sfe\r"},
      {"a name with Backspace and a carriage return kept as one", "nIrxn\b\bon\r"},
      {"Esc clears the line, the search by number, quit", "nzzz\x1bneon\r a26\r q"},
      {"a name that is no element", "sxx\r"},
      {"a break while typing", "nab\x03"},
      {"the keys end inside a line", "nab"},
      {"lines ended by line feeds only", "sfe\n"},
      {"every element by its number", everyElement},
  };
  for (const Session& session : sessions) expectSameRun(session.what, {}, session.keys);
}

TEST(WineStreams, OneShotLookupsAreTheLinuxBytes) {
  SKIP_WITHOUT_WINE();
  expectSameRun("three queries", {"fe", "26", "Iron"}, "");
  expectSameRun("JSON", {"--json", "h", "he", "li"}, "");
  expectSameRun("a query that names no element", {"xyz", "fe"}, "");
  expectSameRun("queries after --", {"--", "-1", "na"}, "");
  expectSameRun("queries beyond ASCII, named as typed", {"f\u00E9", "\u00DF", "fe"}, "");
  expectSameRun("the version", {"--version"}, "");
  std::vector<std::string> all = allAtomicNumbers();
  expectSameRun("every sheet", all, "");
  all.insert(all.begin(), "--json");
  expectSameRun("every element as JSON", all, "");
  // The usage lines name each build's own options; the status is the same.
  expectSameRun("a wrong option", {"--bogus"}, "", false);
}

// The program's output read by a reader that goes away after a few bytes: its status, and
// what it says on standard error.
ProcessResult runReadBriefly(std::vector<std::string> command) {
  const std::string errors = testing::TempDir() + "orbitalis-brief-errors-" + std::to_string(::getpid());
  command.insert(command.begin(), {"/bin/bash", "-c",
                                   "\"$@\" 2>\"$0\" | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}", errors});
  ProcessResult result = runProgram(command, "");
  std::ifstream in(errors, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(in), {});
  std::remove(errors.c_str());
  return result;
}

TEST(WineStreams, AReaderGoingAwayEndsTheProgramQuietly) {
  SKIP_WITHOUT_WINE();
  std::vector<std::string> sheets = allAtomicNumbers();
  sheets.insert(sheets.begin(), LINUX_BINARY);
  const ProcessResult linux = runReadBriefly(sheets);
  sheets.front() = WINDOWS_BINARY;
  const std::vector<std::string> wine = wineCommand();
  sheets.insert(sheets.begin(), wine.begin(), wine.end());
  const ProcessResult windows = runReadBriefly(sheets);
  EXPECT_EQ(linux.status, 0);
  EXPECT_EQ(windows.status, linux.status);
  EXPECT_EQ(windows.err, linux.err);
}

TEST(WineStreams, WindowAndGraphicsSayInOneLineThatThisBuildHasNone) {
  SKIP_WITHOUT_WINE();
  for (const char* option : {"--window", "--graphics", "--graphics=sixel"}) {
    const ProcessResult r = runWindows({option}, "");
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.out, "") << option;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << option << ": " << r.err;
    EXPECT_NE(r.err.find("no window or image support"), std::string::npos) << option << ": " << r.err;
  }
}

}  // namespace
