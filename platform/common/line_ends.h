// Which line ends redirected keys held, on any system: keys end a line with a carriage
// return, as Enter sends it, and input that held line feeds but none is a text file's lines,
// which the ending tells how to type.
#pragma once

#include <algorithm>
#include <cstddef>

struct LineEndsSeen {
  bool lineFeed = false, carriageReturn = false;

  // Notes the line ends among the bytes of one read.
  void note(const unsigned char* bytes, std::size_t count) {
    lineFeed = lineFeed || std::find(bytes, bytes + count, '\n') != bytes + count;
    carriageReturn = carriageReturn || std::find(bytes, bytes + count, '\r') != bytes + count;
  }
  bool lineFeedsOnly() const { return lineFeed && !carriageReturn; }
};
