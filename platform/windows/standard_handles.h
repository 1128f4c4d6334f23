// What orbitalis.exe does with its standard handles: binary streams, whole writes, keys
// from redirected input, and which handles are the console.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/host.h"
#include "platform/common/line_ends.h"

// A closed standard handle becomes the null device, as a closed descriptor does on other
// systems, and the C streams are binary, so that a `\r` of the keys or the output stays a
// `\r` and no `\n` grows one.
void prepareStandardHandles();

// Whether the standard handle is a console (its mode can be read) rather than a file or pipe.
bool isConsole(DWORD standardHandle);

// Writes `text` to standard output for the options that print and exit: 0 when it was
// written or its reader went away, else 1 after one line on standard error. A console gets
// the text as UTF-16, which it shows whatever its code page.
int printToStandardOutput(std::string_view text);

// How a write to standard output ended: a failure is told on standard error as it happens.
enum class OutputWrite { Written, ReaderGone, Failed };
// Writes `text` to standard output as printToStandardOutput does, saying how it ended.
OutputWrite writeToStandardOutput(std::string_view text);

// Writes a snapshot to standard output whole: a reader that went away ends the program
// quietly (OutputClosed), any other failure as a host error.
void writeSnapshot(std::string_view bytes);

// Keystrokes from redirected standard input, one byte each: 27 is Esc, 127 the character
// 127, 0 Ctrl-2's null character; the end of the file or pipe is the end of input.
class PipedKeys : public KeySource {
 public:
  PipedKeys() : handle_(GetStdHandle(STD_INPUT_HANDLE)) {}
  KeyRead nextKeystroke(KeyWait) override;
  void discardTypeAhead() override { next_ = filled_; }
  void pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  bool inputIsConsole() const override { return false; }
  // The input ended and held line feeds but no carriage return, as a text file's lines do.
  bool endedWithLineFeedsOnly() const { return ended_ && lineEnds_.lineFeedsOnly(); }
  EndingNotes restore() override { return {.keysHadLineFeedsOnly = endedWithLineFeedsOnly()}; }

 private:
  HANDLE handle_;
  std::array<unsigned char, 4096> buffer_{};
  std::size_t next_ = 0, filled_ = 0;
  bool ended_ = false;
  LineEndsSeen lineEnds_;
};
