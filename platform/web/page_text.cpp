// What the page says of each frame, worked out from the rows as written before and after it.
#include "platform/web/page_text.h"

#include <algorithm>
#include <string_view>

namespace {

using Rows = std::array<std::string, TEXT_ROWS>;

// Adds a piece of a row to what is said, one line for each of its fields (parts parted by
// three blanks or more, which speech would otherwise run together); blank pieces add nothing.
void say(std::string& said, std::string_view piece) {
  for (;;) {
    const std::size_t start = piece.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    piece.remove_prefix(start);
    const std::size_t gap = piece.find("   ");
    if (!said.empty()) said += '\n';
    said += piece.substr(0, gap);
    if (gap == std::string_view::npos) return;
    piece.remove_prefix(gap);
  }
}

// How many rows the text window (rows 1 to WINDOW_BOTTOM) moved up between the two frames:
// the least count for which every row it kept is where the scroll put it, one of them not
// blank; 0 when it did not scroll.
int scrolledBy(const Rows& before, const Rows& now) {
  for (int by = 1; by < WINDOW_BOTTOM; ++by) {
    bool kept = true, anyText = false;
    for (int r = 0; r + by < WINDOW_BOTTOM && kept; ++r) {
      kept = now[r] == before[r + by];
      anyText = anyText || !now[r].empty();
    }
    if (kept && anyText) return by;
  }
  return 0;
}

}  // namespace

// After a scroll, the rows that came in at the window's foot (and the last row if it
// changed). Otherwise, when every changed row only gained text at its end, what each
// gained; when any row lost or changed text, the screen is a new one and is said whole.
std::string PageTextReader::changes(const Rows& now) const {
  std::string said;
  if (now == spoken_) return said;
  if (const int by = scrolledBy(spoken_, now); by > 0) {
    for (int r = WINDOW_BOTTOM - by; r < TEXT_ROWS; ++r)
      if (r < WINDOW_BOTTOM || now[r] != spoken_[r]) say(said, now[r]);
    return said;
  }
  bool onlyGained = true;
  for (int r = 0; r < TEXT_ROWS; ++r) onlyGained = onlyGained && now[r].starts_with(spoken_[r]);
  for (int r = 0; r < TEXT_ROWS; ++r) {
    if (!onlyGained)
      say(said, now[r]);
    else if (now[r] != spoken_[r])
      say(said, std::string_view(now[r]).substr(spoken_[r].size()));
  }
  return said;
}

// While a line is edited, its changes are the typed keys' echo; the frame that opens a line
// (its prompt, or "Redo from start" and the prompt again) is said as any other.
PageText PageTextReader::read(const Screen& screen, Moment moment) {
  PageText text;
  appendScreenText(text.rows, screen);
  Rows spoken = spokenRows(screen, words_);
  const bool editing = moment == Moment::EditKey;
  if (!(editing && lineOpen_)) text.said = changes(spoken);
  spoken_ = std::move(spoken);
  lineOpen_ = editing;
  if (editing) {
    const Cursor cursor = screen.cursor();
    text.editing = true;
    text.editedRow = spokenRow(screen, cursor.row, {});  // as typed: no marker read as its word
    text.caret = std::clamp(cursor.column - 1, 0, TEXT_COLUMNS);
  }
  return text;
}

void PageTextReader::keyGiven(Keystroke key) {
  if (key == Keystroke::character('\r')) lineOpen_ = false;
}
