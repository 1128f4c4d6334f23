// The screen as text: the character each cell shows, the 25 UTF-8 rows, a pixel picture.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"

// The character a text cell shows. A cell whose pixels are the glyph of the code written
// there shows that code's character. Any other cell (one that lines cross) is drawn by
// connection: it joins a neighbour where a set pixel on their shared edge continues there,
// and the joins pick a box-drawing character; a non-empty cell without joins gets the
// nearest block character. Only blank cells show a blank.
char32_t shownCharacter(const Screen& screen, int row, int column);

// The 25 rows as UTF-8, trailing blanks removed.
std::array<std::string, TEXT_ROWS> screenTextRows(const Screen& screen);

// The 25 rows as speech and braille read them: only the characters written in cells (a
// cell that holds nothing but drawn lines is a blank), trailing blanks removed. Each
// character stands in its cell's column, as in screenTextRows.
std::array<std::string, TEXT_ROWS> writtenTextRows(const Screen& screen);

// A word said in place of a run of codes that reads badly aloud (a marker of the program's).
struct SpokenWord {
  std::string_view codes;  // as written in cells
  std::string_view word;
};
// A written row with each run of the words' codes replaced by its word.
std::string spokenText(std::string_view written, std::span<const SpokenWord> words);

// The rows joined by line ends, each row followed by one.
std::string screenText(const Screen& screen);
// The same text appended to `out`, which a caller may keep to reuse its storage.
void appendScreenText(std::string& out, const Screen& screen);

// A picture of a pixel region, '#' for colour 1 and '.' for colour 0, one line per row.
std::string pixelPicture(const Raster& raster, int x, int y, int width, int height);
