// The screen read for speech and braille: the characters written in its cells, the
// program's markers said as words, each row parted into the fields it shows side by side.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

// A run of cell codes that reads as a word (the catalogue's unknown-value marker, four
// line characters, reads `unknown`).
struct SpokenWord {
  std::string_view codes;
  std::string_view word;
};

// A run of cell codes as UTF-8 for speech, blanks kept, each run of codes that `words` names
// read as its word.
std::string spokenCodes(std::string_view codes, std::span<const SpokenWord> words);

// Row `row` (1 to 25) as UTF-8 for speech, trailing blanks removed: only the codes written in
// the cells count, so a cell holding nothing but drawn lines (the frames) reads blank; each
// run of codes that `words` names reads as its word.
std::string spokenRow(const Screen& screen, int row, std::span<const SpokenWord> words);

// The 25 rows, each read as `spokenRow` reads it.
std::array<std::string, TEXT_ROWS> spokenRows(const Screen& screen, std::span<const SpokenWord> words);

// The fields of a spoken row: its texts parted by three or more blanks, without the blanks
// around them ("Heat of Fusion: 13.8 kJ/mol" and "Description: transition element" are two).
std::vector<std::string_view> spokenFields(std::string_view row);
