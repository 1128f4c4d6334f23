// Redirected input, read in blocks and handed out one byte = one keystroke, for every host
// whose keys come from a pipe or a file.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

#include "console/host.h"
#include "platform/common/line_ends.h"

class RedirectedBytes {
 public:
  // Blocks until `fd` can be read or has ended. A host passes its own wait, so that what it
  // answers while it waits (stop, continue, resize) is answered here too.
  using WaitReadable = std::function<void()>;

  RedirectedBytes(int fd, WaitReadable waitReadable) : fd_(fd), waitReadable_(std::move(waitReadable)) {}

  // Redirected input is never decoded: 27 is Esc, 127 the character 127, 0 is Ctrl-2's null
  // character. Always waits for the next byte; a read of nothing is the end of input, and any
  // other failure than one to retry ends the program (ProgramEnd, HostError).
  KeyRead next();
  // Whether the input has ended and held line feeds but no carriage return: lines typed as a
  // text file has them, which never end a line here (`echo sfe | orbitalis`).
  bool endedWithLineFeedsOnly() const { return ended_ && lineEnds_.lineFeedsOnly(); }
  // The bytes read but not handed out yet are the type-ahead; what is still in the pipe is
  // input not yet typed.
  void discardTypeAhead() { next_ = filled_; }

 private:
  int fd_;
  WaitReadable waitReadable_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t next_ = 0, filled_ = 0;
  bool ended_ = false;
  LineEndsSeen lineEnds_;
};

// The wait of a host with nothing to answer meanwhile: poll() on `fd` alone.
void pollReadable(int fd);
// Whether a read of `fd` would not block now (a byte or the end is there, or an error).
bool readableNow(int fd);
