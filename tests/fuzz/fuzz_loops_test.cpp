// The fuzz entries as seeded, bounded loops: random inputs from the alphabets that matter to
// each parser and mutations of real sessions. A failure names the entry and its input, so
// it can be replayed.
#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/fuzz_entries.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace {

using Entry = const char* (*)(const std::uint8_t*, std::size_t);

// Runs the entry; true when it holds, and a failure with the input when not.
bool holds(Entry entry, const Bytes& input) {
  const char* broken = entry(input.data(), input.size());
  if (broken == nullptr) return true;
  ADD_FAILURE() << broken << "\n  input: " << quoted(input);
  return false;
}

TEST(FuzzLoops, FieldReader) {
  FuzzInputs inputs(11);
  for (int round = 0; round < 60000; ++round)
    if (!holds(fuzzFieldReader, inputs.draw("  \t\n,,,\"\"\"ab 1", inputs.below(48)))) return;
}

// The line editor's keys: mostly characters, so that lines reach their 255, and every
// editing key; an 0xFF byte makes the next one an extended key.
constexpr std::string_view EDIT_ALPHABET =
    "abcdefgh 1234,\"xyzXYZ\x08\x08\x09\x0d\x1b\x05\x0b\x0e\x02\x06\x12\x15\x1c\x1d\x0a\x14\x00\x07\xff\xff\xff"sv;

// Every other round mostly types, so that lines fill up to their 255 and past them.
constexpr std::string_view TYPING_ALPHABET = "abcdefghijklmnopqrstuvwxyz 0123456789,\"\t\x08\xff"sv;

TEST(FuzzLoops, LineEditor) {
  FuzzInputs inputs(12);
  for (int round = 0; round < 8000; ++round)
    if (!holds(fuzzLineEditor, inputs.draw(round % 2 ? EDIT_ALPHABET : TYPING_ALPHABET, inputs.below(700))))
      return;
}

// A place, a prompt and flags, then keys with a few Enters among them, so that lines grow
// long before they are judged; a break (3) only now and then.
TEST(FuzzLoops, LineInput) {
  FuzzInputs inputs(13);
  std::string withoutEnter(EDIT_ALPHABET);
  std::erase(withoutEnter, '\r');
  for (int round = 0; round < 8000; ++round) {
    Bytes input = {inputs.anyByte(), inputs.anyByte(), inputs.anyByte()};
    Bytes keys =
        inputs.draw(round % 2 ? std::string_view(withoutEnter) : TYPING_ALPHABET, inputs.below(500), 2);
    for (std::size_t enters = inputs.below(4); enters > 0; --enters)
      keys.insert(keys.begin() + static_cast<long>(inputs.below(keys.size() + 1)), '\r');
    input.insert(input.end(), keys.begin(), keys.end());
    if (!holds(fuzzLineInput, input)) return;
  }
}

// Bytes as terminals send them: sequence starts, parameters, finals, UTF-8 leads and tails.
TEST(FuzzLoops, Decoder) {
  FuzzInputs inputs(14);
  const std::string_view alphabet =
      "\x1b\x1b\x1b\x1b[[[OO;;;0123456789~$^@ABCDEFHPQRSZabcdu\x7f\x08\r\x03\x00"
      "\x80\xbf\xc3\xa9\xe2\x94\x80\xf0\x9f\xffxyz!,"sv;
  for (int round = 0; round < 20000; ++round)
    if (!holds(fuzzDecoder, inputs.draw(alphabet, inputs.below(64)))) return;
}

// The whole program on random keys, and on the sessions mutated.
void runPrograms(std::uint32_t seed, int rounds, bool mutated) {
  FuzzInputs inputs(seed);
  for (int round = 0; round < rounds; ++round) {
    Bytes input = {inputs.anyByte()};
    const Bytes keys = mutated ? inputs.mutate(SESSION_SEEDS[inputs.below(SESSION_SEEDS.size())],
                                               SESSION_SEEDS, KEYS_ALPHABET)
                               : inputs.draw(KEYS_ALPHABET, inputs.below(600), 3);
    input.insert(input.end(), keys.begin(), keys.end());
    if (!holds(fuzzProgram, input)) return;
  }
}

TEST(FuzzLoops, ProgramOnRandomKeys) { runPrograms(15, 800, false); }
TEST(FuzzLoops, ProgramOnMutatedSessions) { runPrograms(16, 800, true); }

}  // namespace
