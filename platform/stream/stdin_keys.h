// Keystrokes from redirected standard input: every byte is one keystroke with that code.
#pragma once

#include "console/host.h"
#include "platform/posix/redirected_bytes.h"

class StdinKeys : public KeySource {
 public:
  explicit StdinKeys(int fd) : bytes_(fd, [fd] { pollReadable(fd); }) {}
  // Always waits for the next byte, whatever the console allows; its end is the end of input.
  KeyRead nextKeystroke(KeyWait) override { return bytes_.next(); }
  void discardTypeAhead() override { bytes_.discardTypeAhead(); }
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return false; }
  EndingNotes restore() override { return {.keysHadLineFeedsOnly = bytes_.endedWithLineFeedsOnly()}; }

 private:
  RedirectedBytes bytes_;
};
