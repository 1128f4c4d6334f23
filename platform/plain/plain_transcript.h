// What the plain host writes at each wait: the rows that are new since it last told, as
// lines of text, one field a line, and the prompt of an edited line without a line end.
#pragma once

#include <array>
#include <span>
#include <string>

#include "console/host.h"
#include "console/spoken_text.h"

class PlainTranscript {
 public:
  explicit PlainTranscript(std::span<const SpokenWord> words) : words_(words) {}

  // The text that tells what is new on `screen`: each row that changed (after a scroll only
  // the rows that came in; of a row that only grew, what it gained), blank rows left out,
  // each field a line; at an edited line
  // (EditKey) last its row up to the cursor, the prompt, without a line end.
  std::string tell(const Screen& screen, Moment moment);
  // The screen as the user already has it (the terminal echoed what was typed): what it
  // shows is not told again.
  void seen(const Screen& screen) { told_ = spokenRows(screen, words_); }

 private:
  // How many rows the scrolling window (rows 1 to 24) has moved up since the rows told:
  // the move that leaves the fewest rows to tell, the smallest among equals.
  int scrolledBy(const std::array<std::string, TEXT_ROWS>& rows) const;
  // The row told before at the place of row `row` (1-based) after a scroll by `shift`.
  const std::string& toldBefore(int row, int shift) const;

  std::span<const SpokenWord> words_;
  std::array<std::string, TEXT_ROWS> told_{};  // nothing told yet: blank rows
};
