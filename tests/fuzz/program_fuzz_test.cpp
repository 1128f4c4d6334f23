// The real program fed random and mutated keystrokes: through pipes (snapshots), with its
// picture on a pseudo-terminal and the keys from a pipe, and with the keys typed at the
// terminal. Every run ends with the status of the same session once its input is used up (1
// for a fatal-error stop, else 0), never hangs, and writes nothing but snapshots, or the
// terminal host's own sequences and characters.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen_text.h"
#include "support/process.h"
#include "support/pty_program.h"
#include "support/session.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;
constexpr auto GUARD = std::chrono::seconds(30);  // only ever reached by a program that hangs

// The characters of one UTF-8 line; none when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view line) {
  std::u32string out;
  while (!line.empty()) {
    const Utf8Extent read = readUtf8(line);
    if (read.kind != Utf8Extent::Kind::Complete) return std::nullopt;
    out += read.character;
    line.remove_prefix(read.length);
  }
  return out;
}

// What is wrong with a stream of snapshots, or nothing: each snapshot is 25 lines and a
// form-feed line; each line UTF-8 of at most 80 characters the terminal could show.
std::string snapshotFault(const std::string& out) {
  if (out.size() < 2 || out.substr(out.size() - 2) != "\f\n")
    return "the output does not end with a snapshot";
  for (const std::string& snapshot : snapshotsOf(out)) {
    std::size_t lines = 0, start = 0;
    for (std::size_t end; (end = snapshot.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
      const auto text = decodeUtf8(std::string_view(snapshot).substr(start, end - start));
      if (!text) return "a line is not UTF-8";
      if (text->size() > 80) return "a line is longer than 80 characters";
      for (char32_t c : *text)
        if (!TerminalModel::mayShow(c))
          return "a character the terminal may not show: U+" + std::to_string(unsigned(c));
    }
    if (lines != 25 || start != snapshot.size()) return "a snapshot is not 25 lines";
  }
  return {};
}

// The same keys on the headless host, with the console flags of the host under test.
HeadlessHost sessionOf(const Bytes& keys, bool outputConsole) {
  HeadlessHost host;
  host.outputConsole = outputConsole;
  host.type(std::string(keys.begin(), keys.end()));
  runSession(host);
  return host;
}

// The snapshots the stream host writes for those keys: the text of each screen presented
// for pollKey or at a stop's message that differs from the text before it.
std::vector<std::string> expectedSnapshots(const Bytes& keys) {
  std::vector<std::string> snapshots;
  for (const PresentedFrame& frame : sessionOf(keys, false).frames) {
    if (frame.moment != Moment::PollKey && frame.moment != Moment::StopMessage) continue;
    std::string text = screenText(frame.screen);
    if (snapshots.empty() || snapshots.back() != text) snapshots.push_back(std::move(text));
  }
  return snapshots;
}

// How the program ends for those keys, as its exit status and what it says on standard error
// after restoring: the fatal-error stops are status 1, and input that ends inside a line with
// line feeds but no carriage return is told how a line of keys ends.
struct ExpectedEnding {
  int status;
  bool carriageReturnHint;
};
ExpectedEnding expectedEnding(const Bytes& keys) {
  HeadlessHost host;
  host.type(std::string(keys.begin(), keys.end()));
  const ProgramEnd end = runSession(host);
  const bool fatal = end.reason == ProgramEndReason::FatalError;
  const bool lineFeedsOnly = std::ranges::count(keys, '\n') > 0 && std::ranges::count(keys, '\r') == 0;
  return {fatal ? 1 : 0, fatal && lineFeedsOnly};
}

bool hasCarriageReturnHint(const std::string& err) {
  return err.find("a line of keys ends with a carriage return") != std::string::npos;
}

// Keystrokes for the redirected runs: random keys, or a session mutated.
Bytes keysFor(FuzzInputs& inputs, bool mutated) {
  if (!mutated) return inputs.draw(KEYS_ALPHABET, inputs.below(500), 4);
  return inputs.mutate(SESSION_SEEDS[inputs.below(SESSION_SEEDS.size())], SESSION_SEEDS, KEYS_ALPHABET);
}

// Through pipes the snapshots are exactly those of the same keys on the headless host.
void pipeKeystrokes(std::uint32_t seed, int rounds, bool mutated) {
  FuzzInputs inputs(seed);
  for (int round = 0; round < rounds; ++round) {
    const Bytes keys = keysFor(inputs, mutated);
    SCOPED_TRACE("input " + quoted(keys));
    const ProcessResult r = runProgram({BINARY}, std::string(keys.begin(), keys.end()), GUARD);
    ASSERT_TRUE(r.finished) << "the program hangs";
    const ExpectedEnding ending = expectedEnding(keys);
    ASSERT_EQ(r.status, ending.status);
    ASSERT_EQ(hasCarriageReturnHint(r.err), ending.carriageReturnHint) << r.err;
    ASSERT_EQ(std::ranges::count(r.err, '\n'), ending.carriageReturnHint ? 1 : 0) << r.err;
    ASSERT_EQ(snapshotFault(r.out), "");
    ASSERT_EQ(snapshotsOf(r.out), expectedSnapshots(keys));
  }
}

TEST(ProgramFuzz, PipedRandomKeysGiveTheSnapshotsOfTheSameSession) { pipeKeystrokes(21, 150, false); }
TEST(ProgramFuzz, PipedMutatedSessionsGiveTheSnapshotsOfTheSameSession) { pipeKeystrokes(22, 150, true); }

// The terminal as it was before the program: modes, main screen, cursor, no colours, and
// nothing ever written that the host may not send.
void expectRestored(PtyProgram& run) {
  EXPECT_TRUE(sameModes(run.modes(), run.before));
  EXPECT_FALSE(run.model.alternate);
  EXPECT_TRUE(run.model.cursorVisible);
  EXPECT_TRUE(run.model.attributesReset);
  EXPECT_EQ(run.model.faults, std::vector<std::string>{});
}

// What the normal screen shows of the last picture after the end, row by row down to `last`,
// trailing blanks removed; rows that the lines after it have scrolled away are left out.
std::vector<std::string> normalScreenRows(const TerminalModel& model, int last) {
  std::vector<std::string> rows;
  for (int row = 1 + model.scrolled; row <= last; ++row) {
    std::string text = model.text(row - model.scrolled, 1, TEXT_COLUMNS);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// With the keys from a pipe the terminal's normal screen keeps the session's last screen
// when the input ends, and the terminal rings once for every bell of the session.
void pipeKeystrokesToTheTerminal(std::uint32_t seed, int rounds, bool mutated) {
  FuzzInputs inputs(seed);
  for (int round = 0; round < rounds; ++round) {
    const Bytes keys = keysFor(inputs, mutated);
    SCOPED_TRACE("input " + quoted(keys));
    PtyProgram run(BINARY.c_str(), {.rows = TEXT_ROWS, .columns = TEXT_COLUMNS, .pipedInput = true});
    run.feedInput(std::string(keys.begin(), keys.end()));
    run.closeInput();
    const std::optional<int> status = run.waitForEnd(GUARD);
    ASSERT_TRUE(status) << "the program hangs";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == expectedEnding(keys).status)
        << "status " << *status;
    expectRestored(run);
    const HeadlessHost session = sessionOf(keys, true);
    // Below the picture's last row with anything on it come the repeated message and the prompt.
    const auto rows = screenTextRows(session.frames.back().screen);
    std::vector<std::string> expected(rows.begin(), rows.end());
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    const int last = static_cast<int>(expected.size());
    expected.erase(expected.begin(), expected.begin() + std::min(run.model.scrolled, last));
    EXPECT_EQ(normalScreenRows(run.model, last), expected);
    EXPECT_EQ(run.model.bells, static_cast<int>(session.bells.size()));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(ProgramFuzz, PipedRandomKeysLeaveTheSessionsLastScreenOnTheTerminal) {
  pipeKeystrokesToTheTerminal(23, 50, false);
}
TEST(ProgramFuzz, PipedMutatedSessionsLeaveTheSessionsLastScreenOnTheTerminal) {
  pipeKeystrokesToTheTerminal(24, 50, true);
}

// Keys as terminals send them: characters, cursor and function keys plain and modified in
// the forms of several terminals, Alt combinations, UTF-8, and broken or unknown sequences.
const std::vector<std::string_view> TERMINAL_TOKENS = {
    "n",
    "s",
    "a",
    "N",
    "S",
    "A",
    "f",
    "e",
    "i",
    "r",
    "o",
    "2",
    "6",
    "1",
    "0",
    " ",
    " ",
    ",",
    "\"",
    "\r",
    "\r",
    "\x7f",
    "\x08",
    "\t",
    "\x1b[A",
    "\x1b[B",
    "\x1b[C",
    "\x1b[D",
    "\x1bOC",
    "\x1bOD",
    "\x1b[H",
    "\x1b[F",
    "\x1b[1~",
    "\x1b[4~",
    "\x1b[7~",
    "\x1b[8~",
    "\x1b[2~",
    "\x1b[3~",
    "\x1b[5~",
    "\x1b[6~",
    "\x1b[1;5D",
    "\x1b[1;5C",
    "\x1b[1;5F",
    "\x1b[1;3A",
    "\x1bOd",
    "\x1b[Z",
    "\x1bOP",
    "\x1b[15~",
    "\x1b[24~",
    "\x1b[[A",
    "\x1b[23$",
    "\x1bx",
    "\x1b"
    "1",
    "\x1b\x1b[A",
    "\xc3\xa9",
    "\xe2\x96\x92",
    "\xf0\x9f\x98\x80",
    "\xc3",
    "\x1b[",
    "\x1b[99",
    "\x1b[?1;2c",
    "\x1b]0;x\x07",
    "\x15",
    "\x05",
    "\x12",
    "\x0b",
    "\x0e",
    "\x02",
    "\x06",
    "\x1a",
    "\x11",
    "\x13",
    "\x1c",
    "\x00"sv,
    "\x80",
    "\xff",
};

// Brings the program to its end from wherever the keys left it, as a user would: a key at
// a stop's message or a result screen, the line cleared and entered, Q at the menu. Each
// key waits until all typed keys are read and a moment passes without output.
std::optional<int> endByHand(PtyProgram& run) {
  using Clock = PtyProgram::Clock;
  const auto deadline = Clock::now() + GUARD;
  long long writesWhenSent = -1;
  auto sentAt = Clock::now();
  while (Clock::now() < deadline) {
    if (run.exited()) return run.waitForEnd();
    if (run.readOutput(30) || run.waitingInput() > 0) continue;
    if (run.model.cellWrites == writesWhenSent && Clock::now() - sentAt < std::chrono::seconds(1)) continue;
    const TerminalModel& m = run.model;
    bool marked = false;
    for (int row = 1; row <= TEXT_ROWS && !marked; ++row)
      for (int column = 1; column <= TEXT_COLUMNS && !marked; ++column)
        marked = m.cell(row, column).reverse || m.cell(row, column).underline;
    const char* key = m.contains("Hit any key to return to system") ? "x"
                      : marked                                      ? "\x15\r"
                      : m.contains("Press any key...")              ? " "
                      : menuShown(m)                                ? "q"
                                                                    : nullptr;
    if (key == nullptr) continue;
    if (!run.type(key)) return std::nullopt;
    writesWhenSent = m.cellWrites;
    sentAt = Clock::now();
  }
  return std::nullopt;
}

// Keys typed at the terminal, random tokens or mutated sessions: the program takes them all,
// ends by hand with status 0 and leaves the terminal as it was.
void typeAtTheTerminal(std::uint32_t seed, int rounds, bool mutated) {
  FuzzInputs inputs(seed);
  for (int round = 0; round < rounds; ++round) {
    Bytes keys;
    if (mutated) {
      keys = inputs.mutate(SESSION_SEEDS[inputs.below(SESSION_SEEDS.size())], TERMINAL_TOKENS, KEYS_ALPHABET);
    } else {
      for (std::size_t tokens = inputs.below(200); tokens > 0; --tokens) {
        const std::string_view token = TERMINAL_TOKENS[inputs.below(TERMINAL_TOKENS.size())];
        keys.insert(keys.end(), token.begin(), token.end());
      }
    }
    SCOPED_TRACE("typed " + quoted(keys));
    PtyProgram run(BINARY.c_str(), {.rows = TEXT_ROWS, .columns = TEXT_COLUMNS});
    // Typed before raw mode, keys would be echoed by the terminal itself.
    ASSERT_TRUE(run.waitUntil(menuShown));
    ASSERT_TRUE(run.type(std::string_view(reinterpret_cast<const char*>(keys.data()), keys.size())));
    const std::optional<int> status = endByHand(run);
    ASSERT_TRUE(status) << "the program does not end";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    expectRestored(run);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(ProgramFuzz, RandomKeysTypedAtTheTerminal) { typeAtTheTerminal(25, 40, false); }
TEST(ProgramFuzz, MutatedSessionsTypedAtTheTerminal) { typeAtTheTerminal(26, 40, true); }

}  // namespace
