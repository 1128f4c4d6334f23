// The plain host (`--plain`), for screen readers, braille displays, terminals that cannot
// move their cursor and editor shells: no picture, no alternate screen, no raw mode. The
// terminal keeps its own line editing and echo; at each wait what is new on the screen is
// written as lines of text, and keys are read a line at a time.
#pragma once

#include <signal.h>

#include <deque>
#include <span>
#include <string>

#include "console/host.h"
#include "platform/plain/plain_transcript.h"

struct PlainSetup {
  int inputFd = 0;
  int outputFd = 1;
  // Runs of cell codes read as words (the unknown-value marker as `unknown`).
  std::span<const SpokenWord> words;
};

class PlainHost : public Presenter, public KeySource {
 public:
  // With the keys from a terminal, Ctrl-C (SIGINT there) becomes the keystroke Ctrl-C.
  explicit PlainHost(const PlainSetup& setup);
  ~PlainHost() override;
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override;
  bool outputIsConsole() const override { return outputTerminal_; }
  // SIGINT's handling as it was; safe to call twice.
  EndingNotes restore() override;

  // At a key wait (pollKey, the stop's key) a line's first character is the key, an empty
  // line Enter; at an edited line every character of the line, then Enter (none when the
  // input ended inside the line). Only a poll that may wait reads a new line.
  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return inputTerminal_; }

 private:
  // Moves the next whole line (or the last one, cut short by the end of input) from what was
  // read into the keys to hand out; false when there is none yet.
  bool takeLine();
  // Waits for input or Ctrl-C, and reads what input there is.
  void readInput();
  bool takeInterrupt();
  // The line read written after its prompt, where the input is no terminal.
  void echo(const std::vector<Keystroke>& keys, bool lineEnded);

  PlainSetup setup_;
  bool inputTerminal_ = false, outputTerminal_ = false;
  PlainTranscript transcript_;
  Moment moment_ = Moment::PollKey;  // the last present's: what a line read now is for
  std::deque<Keystroke> pending_;    // the rest of the line being handed out
  std::string read_;                 // bytes read, not yet a whole line
  bool inputEnded_ = false;
  bool lineCutShort_ = false;  // the line being handed out ended with the input, not its Enter
  // The output's last line is still open (a prompt, a line typed without its end, an echoed
  // Ctrl-C): what is told next starts on a line of its own.
  bool lineOpen_ = false;
  int wakeRead_ = -1, wakeWrite_ = -1;
  bool handlingInterrupt_ = false;
  struct sigaction previousInterrupt_ {};
};
