// The Windows console host: the 80x25 picture in the console's cells, keys from its input
// events, the console's modes and code pages put back at every ending.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "platform/windows/console_keymap.h"

// Which of the standard handles are the console: the picture goes to a console output, the
// keys come from a console input (either may be redirected instead).
struct ConsoleSetup {
  bool picture = true;
  bool keys = true;
  // Where every frame's cells, read back from the console, are written as text (tests).
  std::string cellsFile;
};

class ConsoleHost : public Presenter, public KeySource {
 public:
  explicit ConsoleHost(ConsoleSetup setup);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override;
  bool outputIsConsole() const override { return setup_.picture; }
  // The console as it was; the picture counts as hidden when it stood in a screen buffer of
  // its own. Safe to call twice.
  EndingNotes restore() override;

  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return setup_.keys; }

 private:
  // The console's part of the window the picture is drawn in.
  struct Window {
    int left = 0, top = 0, columns = TEXT_COLUMNS, rows = TEXT_ROWS;
    bool operator==(const Window&) const = default;
    // The window's cells in the buffer, and their number across and down, as the console
    // calls that read and write cells want them.
    SMALL_RECT area() const {
      return {static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(left + columns - 1),
              static_cast<SHORT>(top + rows - 1)};
    }
    COORD size() const { return {static_cast<SHORT>(columns), static_cast<SHORT>(rows)}; }
  };

  Window measure() const;
  void draw();
  void drawPicture(const Screen& screen, const Window& window);
  void drawNotice(const Window& window);
  void writeCellsFile();
  bool readWaitingEvents();
  bool tooSmall() const;

  ConsoleSetup setup_;
  HANDLE input_ = INVALID_HANDLE_VALUE, output_ = INVALID_HANDLE_VALUE;
  HANDLE shown_ = INVALID_HANDLE_VALUE;      // the buffer the picture is drawn in
  HANDLE ownBuffer_ = INVALID_HANDLE_VALUE;  // the picture's own buffer, when it has one
  DWORD savedInputMode_ = 0, savedOutputMode_ = 0;
  UINT savedInputCodePage_ = 0, savedOutputCodePage_ = 0;
  CONSOLE_CURSOR_INFO savedCursor_{};
  std::atomic<bool> restored_{false};

  std::optional<Screen> last_;    // the screen last presented, drawn again after a resize
  Window window_;                 // the window last drawn in
  std::vector<CHAR_INFO> cells_;  // what was last written there
  ConsoleKeyReader keyReader_;    // the console's key events as keystrokes
  std::deque<Keystroke> keys_;    // keys read from the console, not handed out yet
  bool resized_ = false;
};
