// The field rules: how one comma-separated field is cut from a line of text, shared by the
// catalogue, which applies them to its records when the program is compiled, and the
// console's line input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// What followed a field: the comma that ended it, the end of the line, or (only after a
// quoted field) some other character, which makes the line malformed.
enum class FieldEnd { Comma, LineEnd, Unexpected };

// Where one field stands in its line: its text is `length` characters from `start` (a field's
// text is always one piece of its line). `next` is where the following field begins:
// - Comma: just past that comma (it may equal the line's length: an empty field follows);
// - LineEnd: the line's length;
// - Unexpected: just past the first comma after the offending character, or the line's
//   length when no comma follows; whatever stood between is dropped, so the fields after a
//   malformed one keep their places.
struct FieldCut {
  std::size_t start = 0, length = 0, next = 0;
  FieldEnd end = FieldEnd::LineEnd;
};

// One field as cut from a line: its text, and what `FieldCut` says of `next` and `end`.
struct Field {
  std::string text;
  std::size_t next = 0;
  FieldEnd end = FieldEnd::LineEnd;
  bool operator==(const Field&) const = default;
};

namespace field_rules {

inline constexpr char QUOTE = '"';
inline constexpr char COMMA = ',';

// Space, tab and line feed are the blanks skipped ahead of a field and after a closing quote.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The first position at or after `position` that holds no blank, or the line's length.
constexpr std::size_t skipBlanks(std::string_view line, std::size_t position) {
  while (position < line.size() && isBlank(line[position])) ++position;
  return position;
}

// Where a read goes on after position `at`, which holds a comma or is the line's end.
constexpr std::size_t pastSeparator(std::string_view line, std::size_t at) {
  return at < line.size() ? at + 1 : line.size();
}

// A quoted field keeps every character between its quotes; an unclosed quote runs to the line
// end. What follows the closing quote decides whether the line is well formed.
constexpr FieldCut cutQuoted(std::string_view line, std::size_t quote) {
  const std::size_t start = quote + 1;
  const std::size_t close = line.find(QUOTE, start);
  if (close == std::string_view::npos) return {start, line.size() - start, line.size(), FieldEnd::LineEnd};
  const std::size_t length = close - start;
  const std::size_t after = skipBlanks(line, close + 1);
  if (after == line.size()) return {start, length, after, FieldEnd::LineEnd};
  if (line[after] == COMMA) return {start, length, after + 1, FieldEnd::Comma};
  return {start, length, pastSeparator(line, std::min(line.find(COMMA, after), line.size())),
          FieldEnd::Unexpected};
}

// A plain field runs to the first comma or the line end and loses only its trailing spaces:
// a tab or line feed typed at its end is part of the text.
constexpr FieldCut cutPlain(std::string_view line, std::size_t start) {
  const std::size_t stop = std::min(line.find(COMMA, start), line.size());
  std::size_t end = stop;
  while (end > start && line[end - 1] == ' ') --end;
  return {start, end - start, pastSeparator(line, stop),
          stop < line.size() ? FieldEnd::Comma : FieldEnd::LineEnd};
}

}  // namespace field_rules

// A line is a text without its line end: the line end is where the record line stops, not a
// character, so it ends a field exactly as a comma does.
//
// Cuts one field of `line` from `position` (a position past the end counts as the end):
// blanks (space, tab, line feed) are skipped; a field opening with a double quote runs to
// the next double quote or the line end, nothing trimmed, and after its closing quote and
// any blanks must come a comma or the line end; any other field runs to the first comma or
// the line end, with the spaces (not tabs or line feeds) at its end removed.
constexpr FieldCut cutField(std::string_view line, std::size_t position) {
  const std::size_t start = field_rules::skipBlanks(line, std::min(position, line.size()));
  if (start < line.size() && line[start] == field_rules::QUOTE) return field_rules::cutQuoted(line, start);
  return field_rules::cutPlain(line, start);
}

// The same cut with the field's text.
Field readField(std::string_view line, std::size_t position);
