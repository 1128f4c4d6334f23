// The classes of code points that must not reach the terminal raw inside quotes: the ones
// that show nothing (or act), and the marks that join the character before them.
#pragma once

#include <algorithm>
#include <iterator>
#include <span>

struct CodePointRange {
  char32_t first, last;
};

// Controls, format characters, line and paragraph separators and every default-ignorable
// code point (U+00AD, U+180E, U+200B, the tag characters, the Hangul fillers...), sorted.
extern const std::span<const CodePointRange> INVISIBLE_CODE_POINTS;
// The combining marks (Mn, Mc, Me), sorted.
extern const std::span<const CodePointRange> COMBINING_CODE_POINTS;

// Whether `c` falls in one of the sorted `ranges`.
inline bool inRanges(std::span<const CodePointRange> ranges, char32_t c) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), c,
                       [](char32_t value, const CodePointRange& r) { return value < r.first; });
  return after != ranges.begin() && c <= std::prev(after)->last;
}
