// Keystrokes from redirected standard input: every byte is one keystroke with that code.
#pragma once

#include <functional>
#include <utility>

#include "console/host.h"
#include "platform/posix/redirected_bytes.h"

class StdinKeys : public KeySource {
 public:
  // `beforeWaiting` runs when the next byte has not arrived yet, before the wait for it, and
  // before a pause: the stream host writes what it holds there, so that whoever types the
  // keys sees the screen that waits for them.
  StdinKeys(int fd, std::function<void()> beforeWaiting)
      : bytes_(fd,
               [this, fd] {
                 if (!readableNow(fd)) beforeWaiting_();
                 pollReadable(fd);
               }),
        beforeWaiting_(std::move(beforeWaiting)) {}
  StdinKeys(const StdinKeys&) = delete;
  StdinKeys& operator=(const StdinKeys&) = delete;

  // Always waits for the next byte, whatever the console allows; its end is the end of input.
  KeyRead nextKeystroke(KeyWait) override { return bytes_.next(); }
  void discardTypeAhead() override { bytes_.discardTypeAhead(); }
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return false; }
  EndingNotes restore() override { return {.keysHadLineFeedsOnly = bytes_.endedWithLineFeedsOnly()}; }

 private:
  RedirectedBytes bytes_;
  std::function<void()> beforeWaiting_;
};
