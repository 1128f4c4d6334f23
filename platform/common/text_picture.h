// The text picture as every host that shows the console's cells shows it (a terminal, a
// Windows console): which characters a cell may show, the window of rows a short display
// shows, and the notice of a display too small for the picture.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

// The fewest rows of the picture a display must show; fewer get the notice.
inline constexpr int MIN_SHOWN_ROWS = 16;

// Whether a display of this size shows the notice instead of the picture.
constexpr bool tooSmallForPicture(int rows, int columns) {
  return columns < TEXT_COLUMNS || rows < MIN_SHOWN_ROWS;
}

// Stands in for a character that may not be shown; the cell still shows that it is not empty.
inline constexpr char32_t UNSHOWABLE = U'▒';

// Only characters the code-page-437 map shows and the box-drawing and block characters are
// ever shown: no control codes, no C1, nothing of double width.
bool isShowable(char32_t c);

// The picture row on the first row of a display `height` rows high: the window ends on the
// lower of the cursor's row and the lowest row with anything on it (0: none), so that a
// blank cursor row under the text (as under a report sheet's last line) costs no row of
// text; the top rows when that fits.
int firstShownRow(int height, int cursorRow, int lowestRowShowingSomething);

// The notice shown instead of the picture: the size needed and the way out, in words that
// wrap to the display's width.
std::vector<std::string> sizeNoticeLines(int rows, int columns);
