// Telling a screen line by line: what changed, scrolled in or is asked for.
#include "platform/plain/plain_transcript.h"

#include <algorithm>

namespace {

const std::string NOTHING;

// Each field of a row on a line of its own.
void appendFields(std::string& out, std::string_view row) {
  for (std::string_view field : spokenFields(row)) {
    out += field;
    out += '\n';
  }
}

}  // namespace

const std::string& PlainTranscript::toldBefore(int row, int shift) const {
  if (row > WINDOW_BOTTOM) return told_[row - 1];
  return row + shift <= WINDOW_BOTTOM ? told_[row + shift - 1] : NOTHING;
}

int PlainTranscript::scrolledBy(const std::array<std::string, TEXT_ROWS>& rows) const {
  int best = 0, fewest = TEXT_ROWS + 1;
  for (int shift = 0; shift < WINDOW_BOTTOM; ++shift) {
    int changed = 0;
    for (int row = 1; row <= WINDOW_BOTTOM; ++row)
      changed += !rows[row - 1].empty() && rows[row - 1] != toldBefore(row, shift);
    if (changed < fewest) best = shift, fewest = changed;
  }
  return best;
}

std::string PlainTranscript::tell(const Screen& screen, Moment moment) {
  const std::array<std::string, TEXT_ROWS> rows = spokenRows(screen, words_);
  const int shift = scrolledBy(rows);
  const int promptRow = moment == Moment::EditKey ? screen.cursor().row : 0;
  std::string out;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    const std::string& text = rows[row - 1];
    const std::string& before = toldBefore(row, shift);
    if (row == promptRow || text.empty() || text == before) continue;
    // A row that only grew (a stop's message after the edited line) tells what it gained.
    appendFields(out, text.starts_with(before) ? std::string_view(text).substr(before.size()) : text);
  }
  if (promptRow != 0) {
    // The prompt keeps its blanks up to the cursor, where the typed text will follow.
    const int column = std::min(screen.cursor().column, TEXT_COLUMNS + 1);
    const std::string prompt = spokenCodes(screen.codes(promptRow, 1, column - 1), words_);
    const std::vector<std::string_view> fields = spokenFields(prompt);
    for (std::size_t k = 0; k + 1 < fields.size(); ++k) appendFields(out, fields[k]);
    if (!fields.empty()) out += std::string_view(prompt).substr(fields.back().data() - prompt.data());
  }
  told_ = rows;
  return out;
}
