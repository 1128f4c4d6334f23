// The console's own rules above the screen: range checks, key polling and the stops.
#include "console/console.h"

#include <string>

void Console::setMode(ScreenMode mode) {
  if (mode == ScreenMode::GraphicsMode && !presenter_.offersGraphics())
    fatalError("Illegal function call", "setMode");
  live().setMode(mode);
}

// The other screen is cleared with the shown one's mode and mark, as clearing this one
// would leave it.
void Console::clearScreen() {
  Screen& other = screens_[1 - live_];
  other.setMode(live().mode());
  other.setMark(live().mark());
  other.clearScreen();
  live_ = 1 - live_;
}

void Console::showScreen(const Screen& screen) {
  screens_[1 - live_] = screen;
  live_ = 1 - live_;
}

void Console::moveCursor(int row, int column) {
  if (!live().moveCursor(row, column)) fatalError("Illegal function call", "moveCursor");
}

void Console::drawLine(int x1, int y1, int x2, int y2) {
  if (!live().drawLine(x1, y1, x2, y2)) fatalError("Illegal function call", "drawLine");
}

// Never waits on the keyboard: an empty text when nothing is queued. Ctrl-Break is
// swallowed and the queue looked at again; an extended key outside the table is
// consumed with an empty result. A poll that repeats an empty one on the same screen
// lets the host sleep until something happens: nothing else can change what it finds.
std::string Console::pollKey() {
  for (;;) {
    presenter_.present(live(), Moment::PollKey);
    const bool idle = idleScreen_ && *idleScreen_ == live();
    const KeyRead read = keys_.nextKeystroke(idle ? KeyWait::Idle : KeyWait::No);
    if (read.status != KeyRead::Status::None) idleScreen_.reset();
    switch (read.status) {
      case KeyRead::Status::None:
        if (!idle) idleScreen_ = live();
        return {};
      case KeyRead::Status::EndOfInput:
        end(ProgramEndReason::EndOfInput);
      case KeyRead::Status::Key:
        if (read.key.kind == Keystroke::Kind::CtrlBreak) continue;
        return keyText(read.key);
    }
  }
}

std::optional<Keystroke> Console::readEditKey() {
  presenter_.present(live(), Moment::EditKey);
  idleScreen_.reset();
  const KeyRead read = keys_.nextKeystroke(KeyWait::Key);
  if (read.status != KeyRead::Status::Key) return std::nullopt;
  return read.key;
}

// Whatever ended the program, the display goes back to the text screen it started from.
void Console::end(ProgramEndReason reason) { finish(reason, {}); }

void Console::finish(ProgramEndReason reason, std::string message) {
  live().setMark(EditMark::None);
  live().setMode(ScreenMode::TextMode);
  throw ProgramEnd{reason, std::move(message)};
}

void Console::fatalError(std::string_view message, std::string_view place) {
  live().setMark(EditMark::None);
  std::string line = std::string(message) + " in " + std::string(place);
  live().newLine();
  live().writeText(line);
  live().newLine();
  presenter_.present(live(), Moment::StopMessage);
  stopAfterMessage(ProgramEndReason::FatalError, std::move(line));
}

void Console::breakStop() {
  live().setMark(EditMark::None);
  live().writeChars("*Break*");
  presenter_.present(live(), Moment::StopMessage);
  stopAfterMessage(ProgramEndReason::Break, "*Break*");
}

void Console::stopAfterMessage(ProgramEndReason reason, std::string message) {
  if (keys_.inputIsConsole() && presenter_.outputIsConsole()) {
    live().newLine();
    live().writeText("Hit any key to return to system");
    keys_.pause(STOP_PAUSE_MS);
    keys_.discardTypeAhead();
    presenter_.present(live(), Moment::StopKey);
    keys_.nextKeystroke(KeyWait::Key);
    live().newLine();
  }
  finish(reason, std::move(message));
}
