// How the screen reads aloud: the codes of its cells, markers as words, rows as fields.
#include "console/spoken_text.h"

#include "console/cp437.h"

namespace {

// The word whose codes start at `codes`, if one does.
const SpokenWord* wordAt(std::string_view codes, std::span<const SpokenWord> words) {
  for (const SpokenWord& w : words)
    if (!w.codes.empty() && codes.starts_with(w.codes)) return &w;
  return nullptr;
}

// Fields are parted by this many blanks or more; one or two part words of a field.
constexpr std::string_view FIELD_GAP = "   ";

}  // namespace

std::string spokenCodes(std::string_view codes, std::span<const SpokenWord> words) {
  std::string text;
  while (!codes.empty()) {
    if (const SpokenWord* w = wordAt(codes, words)) {
      text += w->word;
      codes.remove_prefix(w->codes.size());
    } else {
      appendUtf8(text, CP437_TO_UNICODE[static_cast<std::uint8_t>(codes.front())]);
      codes.remove_prefix(1);
    }
  }
  return text;
}

std::string spokenRow(const Screen& screen, int row, std::span<const SpokenWord> words) {
  std::string text = spokenCodes(screen.codes(row, 1, TEXT_COLUMNS), words);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::array<std::string, TEXT_ROWS> spokenRows(const Screen& screen, std::span<const SpokenWord> words) {
  std::array<std::string, TEXT_ROWS> rows;
  for (int row = 1; row <= TEXT_ROWS; ++row) rows[row - 1] = spokenRow(screen, row, words);
  return rows;
}

std::vector<std::string_view> spokenFields(std::string_view row) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t start = row.find_first_not_of(' ');
    if (start == std::string_view::npos) return fields;
    row.remove_prefix(start);
    const std::size_t gap = row.find(FIELD_GAP);
    // The first gap starts right after a character, so the field ends on one.
    fields.push_back(row.substr(0, gap));
    if (gap == std::string_view::npos) return fields;
    row.remove_prefix(gap);
  }
}
