// The text the page keeps beside its picture for screen readers: the rows, what changed as
// words to be said, and the line being edited. Plain C++, so that it is tested natively.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen_text.h"
#include "console/spoken_text.h"

// What the page shows as text after a frame.
struct PageText {
  std::string rows;  // the 25 rows as the stream host writes them, each ended by a line end
  // What is said of this frame (rows parted by line ends); empty when nothing is.
  std::string said;
  // While a line is edited: the cursor's row as written (prompt and line) and the caret's
  // place in it, counted in characters, which is the cursor's column less one.
  bool editing = false;
  std::string editedRow;
  int caret = 0;
  bool operator==(const PageText&) const = default;
};

// Follows the frames the console presents and tells what each says: a new screen whole,
// after a scroll the rows that came in, rows written into blank ones (a prompt, "Redo from
// start"), what was added at the end of a row (a break). The edited line is the user's own
// echo, said by the screen reader from the text field: nothing of it is said here.
class PageTextReader {
 public:
  // `words` are said in place of the program's markers.
  explicit PageTextReader(std::span<const SpokenWord> words) : words_(words.begin(), words.end()) {}

  PageText read(const Screen& screen, Moment moment);
  // Notes a keystroke the program is given: Enter ends the line being edited.
  void keyGiven(Keystroke key);

 private:
  std::string changes(const std::array<std::string, TEXT_ROWS>& now) const;

  std::vector<SpokenWord> words_;
  std::array<std::string, TEXT_ROWS> spoken_;  // the rows as said of the last frame
  bool lineOpen_ = false;                      // a line has been edited and not ended since
};
