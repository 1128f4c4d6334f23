// The emulated PC console: the screen operations, key polling, line input and the stops,
// over a host that presents the screen and delivers keystrokes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/keys.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/stop.h"

inline constexpr int STOP_PAUSE_MS = 300;  // the short pause before "Hit any key to return to system"

class Console {
 public:
  Console(Presenter& presenter, KeySource& keys) : presenter_(presenter), keys_(keys) {}

  // The screen operations as the Screen does them, with the console's range checks:
  // setMode to graphics where the display offers none, moveCursor outside 1..25 x 1..80 and
  // drawLine in text mode stop the program with "Illegal function call".
  void setMode(ScreenMode mode);
  void clearScreen();
  void moveCursor(int row, int column);
  void writeChar(std::uint8_t code) { live().writeChar(code); }
  void newLine() { live().newLine(); }
  void writeText(std::string_view text) { live().writeText(text); }
  void writeLine(std::string_view text) { live().writeLine(text); }
  void drawLine(int x1, int y1, int x2, int y2);
  void beep() { presenter_.bell(live()); }

  // The next keystroke as a key text, or the empty text when none is waiting.
  std::string pollKey();

  // Writes the prompt, "? " and lets the user edit one line; returns it by the field rules,
  // asking again with "Redo from start" until it forms exactly one text.
  std::string inputLine(std::string_view prompt);

  // Ends the program: the display goes back to the text screen it started in.
  [[noreturn]] void end(ProgramEndReason reason);
  // The fatal-error stop: the message with the place it arose, then, on the console, a key.
  [[noreturn]] void fatalError(std::string_view message, std::string_view place);

  const Screen& screen() const { return screens_[live_]; }
  // Puts back a screen drawn before, as drawing it again would leave it.
  void showScreen(const Screen& screen);

 private:
  // Edits one line from the cursor until Enter and returns it as typed.
  std::string editLine();
  // A keystroke for the line editor: blocks, shows the screen first; none at the end of
  // input, which the caller turns into the fatal error once the cursor is past the line.
  std::optional<Keystroke> readEditKey();
  // "*Break*" after the edited line and the stop.
  [[noreturn]] void breakStop();
  // The tail both stops share: "Hit any key to return to system" when input and output
  // are both the console, then the ending.
  [[noreturn]] void stopAfterMessage(ProgramEndReason reason, std::string message);
  [[noreturn]] void finish(ProgramEndReason reason, std::string message);

  Screen& live() { return screens_[live_]; }

  // The screen shown, and the one it replaced when it was last cleared: clearing starts on
  // the other screen, so the one cleared away stays as it was, and a screen put back that
  // was copied from it is copied back by the rows changed since (a menu and its prompt).
  std::array<Screen, 2> screens_;
  std::size_t live_ = 0;
  // The screen at the last poll that found nothing, until a key is read.
  std::optional<Screen> idleScreen_;
  Presenter& presenter_;
  KeySource& keys_;
};
