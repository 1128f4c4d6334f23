// Keystrokes from redirected standard input: every byte is one keystroke with that code.
#pragma once

#include <array>
#include <cstddef>

#include "console/host.h"

class StdinKeys : public KeySource {
 public:
  explicit StdinKeys(int fd) : fd_(fd) {}
  // Redirected input is never decoded: 27 is Esc, 127 the character 127, 0 is Ctrl-2's
  // null character. Always waits for the next byte; its end is the end of input.
  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override { next_ = filled_; }
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return false; }

 private:
  int fd_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t next_ = 0, filled_ = 0;
  bool ended_ = false;
};
