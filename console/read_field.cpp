// The field rules of the record lines and of a typed line, with no knowledge of either.
#include "console/read_field.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char QUOTE = '"';
constexpr char COMMA = ',';

// Space, tab and line feed are the blanks skipped ahead of a field and after a closing quote.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The first position at or after `position` that holds no blank, or the line's length.
std::size_t skipBlanks(std::string_view line, std::size_t position) {
  while (position < line.size() && isBlank(line[position])) ++position;
  return position;
}

// Where a read goes on after position `at`, which holds a comma or is the line's end.
std::size_t pastSeparator(std::string_view line, std::size_t at) {
  return at < line.size() ? at + 1 : line.size();
}

// A quoted field keeps every character between its quotes; an unclosed quote runs to the line
// end. What follows the closing quote decides whether the line is well formed.
Field readQuoted(std::string_view line, std::size_t quote) {
  const std::size_t start = quote + 1;
  const std::size_t close = line.find(QUOTE, start);
  if (close == std::string_view::npos) {
    return {std::string(line.substr(start)), line.size(), FieldEnd::LineEnd};
  }
  std::string text(line.substr(start, close - start));
  const std::size_t after = skipBlanks(line, close + 1);
  if (after == line.size()) return {std::move(text), after, FieldEnd::LineEnd};
  if (line[after] == COMMA) return {std::move(text), after + 1, FieldEnd::Comma};
  return {std::move(text), pastSeparator(line, std::min(line.find(COMMA, after), line.size())),
          FieldEnd::Unexpected};
}

// A plain field runs to the first comma or the line end and loses only its trailing spaces:
// a tab or line feed typed at its end is part of the text.
Field readPlain(std::string_view line, std::size_t start) {
  const std::size_t stop = std::min(line.find(COMMA, start), line.size());
  std::string_view text = line.substr(start, stop - start);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const FieldEnd end = stop < line.size() ? FieldEnd::Comma : FieldEnd::LineEnd;
  return {std::string(text), pastSeparator(line, stop), end};
}

}  // namespace

// The blanks ahead of a field never belong to it; the character reached picks the field's kind.
Field readField(std::string_view line, std::size_t position) {
  const std::size_t start = skipBlanks(line, std::min(position, line.size()));
  if (start < line.size() && line[start] == QUOTE) return readQuoted(line, start);
  return readPlain(line, start);
}
