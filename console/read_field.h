// The field rules: how one comma-separated field is cut from a line of text, shared by the
// catalogue loading and the console's line input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What followed a field: the comma that ended it, the end of the line, or (only after a
// quoted field) some other character, which makes the line malformed.
enum class FieldEnd { Comma, LineEnd, Unexpected };

// One field as cut from a line. `next` is where the following field begins:
// - Comma: just past that comma (it may equal the line's length: an empty field follows);
// - LineEnd: the line's length;
// - Unexpected: just past the first comma after the offending character, or the line's
//   length when no comma follows; whatever stood between is dropped, so the fields after a
//   malformed one keep their places.
struct Field {
  std::string text;
  std::size_t next = 0;
  FieldEnd end = FieldEnd::LineEnd;
  bool operator==(const Field&) const = default;
};

// A line is a text without its line end: the line end is where the record line stops, not a
// character, so it ends a field exactly as a comma does.
//
// Reads one field of `line` from `position` (a position past the end counts as the end):
// blanks (space, tab, line feed) are skipped; a field opening with a double quote runs to
// the next double quote or the line end, nothing trimmed, and after its closing quote and
// any blanks must come a comma or the line end; any other field runs to the first comma or
// the line end, with the spaces (not tabs or line feeds) at its end removed.
Field readField(std::string_view line, std::size_t position);
