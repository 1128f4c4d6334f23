// The console host: cells by WriteConsoleOutputW, keys by ReadConsoleInputW, waits on the
// input handle, the console put back as it was at every ending.
#include "platform/windows/console_host.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "console/screen_text.h"
#include "console/stop.h"
#include "platform/common/text_picture.h"
#include "platform/windows/console_keymap.h"

namespace {

// Ctrl-C and Ctrl-Break are keys of the program; the console's own handling of them is
// off. Where Ctrl-Break is still signalled to the process, the handler puts it into the
// input as a key (should the console queue its key too, the break's stop discards the
// second as type-ahead). Closing the console, logging off or shutting down restore it first.
std::atomic<ConsoleHost*> handlerHost{nullptr};
HANDLE handlerInput = INVALID_HANDLE_VALUE;

BOOL WINAPI onConsoleControl(DWORD event) {
  ConsoleHost* host = handlerHost.load();
  if (host == nullptr) return FALSE;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = event == CTRL_C_EVENT ? 'C' : VK_CANCEL;
    record.Event.KeyEvent.wVirtualScanCode = event == CTRL_C_EVENT ? 46 : 70;
    record.Event.KeyEvent.uChar.UnicodeChar = event == CTRL_C_EVENT ? 3 : 0;
    record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    WriteConsoleInputW(handlerInput, &record, 1, &written);
    return TRUE;
  }
  host->restore();
  return FALSE;
}

// A crash or an abort puts the console back before the system reports it.
LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
  if (ConsoleHost* host = handlerHost.load()) host->restore();
  return EXCEPTION_CONTINUE_SEARCH;
}

void onAbort(int) {
  if (ConsoleHost* host = handlerHost.load()) host->restore();
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

// Text mode draws in light grey, graphics mode in white, both on black; the overwrite mark
// is the cell in reverse, the insert mark underlined.
constexpr WORD LIGHT_GREY = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
constexpr WORD WHITE = LIGHT_GREY | FOREGROUND_INTENSITY;

WORD reversed(WORD attributes) {
  return static_cast<WORD>(((attributes & 0x0F) << 4) | ((attributes & 0xF0) >> 4));
}

CHAR_INFO blankCell() {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = L' ';
  cell.Attributes = LIGHT_GREY;
  return cell;
}

// The lowest row with anything on it, the mark included; 0 when the screen is empty.
int lowestRowShowingSomething(const Screen& screen) {
  const Cursor cursor = screen.cursor();
  for (int row = TEXT_ROWS; row > 0; --row) {
    if (screen.mark() != EditMark::None && cursor.row == row) return row;
    for (int column = 1; column <= TEXT_COLUMNS; ++column)
      if (shownCharacter(screen, row, column) != U' ') return row;
  }
  return 0;
}

}  // namespace

// The picture's own buffer is the alternate screen of the console: the user's screen comes
// back whole at the end. With keys from a file it draws on the console's own buffer, where
// the last picture stays, as a terminal keeps it.
ConsoleHost::ConsoleHost(ConsoleSetup setup) : setup_(std::move(setup)) {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  savedInputCodePage_ = GetConsoleCP();
  savedOutputCodePage_ = GetConsoleOutputCP();
  if (setup_.keys) {
    // Every key is the program's, and buffer sizes are reported; the mouse's selection and
    // the insert key's mode stay as the user has them.
    GetConsoleMode(input_, &savedInputMode_);
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
                               (savedInputMode_ & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE)));
  }
  if (setup_.picture) {
    GetConsoleMode(output_, &savedOutputMode_);
    GetConsoleCursorInfo(output_, &savedCursor_);
    shown_ = output_;
    if (setup_.keys) {
      ownBuffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
      if (ownBuffer_ != INVALID_HANDLE_VALUE) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(output_, &info))
          SetConsoleScreenBufferSize(ownBuffer_,
                                     {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                                      static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)});
        SetConsoleActiveScreenBuffer(ownBuffer_);
        shown_ = ownBuffer_;
      }
    }
    const CONSOLE_CURSOR_INFO hidden{savedCursor_.dwSize == 0 ? 25 : savedCursor_.dwSize, FALSE};
    SetConsoleCursorInfo(shown_, &hidden);
    // The insert mark is an underline, which a console draws in every language only so.
    DWORD mode = savedOutputMode_;
    if (shown_ != output_) GetConsoleMode(shown_, &mode);
    SetConsoleMode(shown_, mode | ENABLE_LVB_GRID_WORLDWIDE);
  }
  // Messages on standard error are UTF-8, as on every other system.
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  handlerInput = input_;
  handlerHost.store(this);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
  SetUnhandledExceptionFilter(onCrash);
  std::signal(SIGABRT, onAbort);
}

ConsoleHost::~ConsoleHost() {
  restore();
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
  SetUnhandledExceptionFilter(nullptr);
  std::signal(SIGABRT, SIG_DFL);
  handlerHost.store(nullptr);
}

// Safe to call twice, and from the control handler's thread.
EndingNotes ConsoleHost::restore() {
  // A picture in a screen buffer of its own goes with restoring, a break's or fatal error's
  // message with it.
  const EndingNotes notes{.pictureHidden = ownBuffer_ != INVALID_HANDLE_VALUE};
  if (restored_.exchange(true)) return notes;
  // The extended flag lets the saved selection and insert modes be set again.
  if (setup_.keys) SetConsoleMode(input_, savedInputMode_ | ENABLE_EXTENDED_FLAGS);
  if (setup_.picture) {
    SetConsoleMode(output_, savedOutputMode_);
    SetConsoleCursorInfo(output_, &savedCursor_);
    if (ownBuffer_ != INVALID_HANDLE_VALUE) {
      SetConsoleActiveScreenBuffer(output_);
      CloseHandle(ownBuffer_);
    }
  }
  SetConsoleOutputCP(savedOutputCodePage_);
  SetConsoleCP(savedInputCodePage_);
  return notes;
}

// The console's window, in the cells of the buffer the picture is drawn in.
ConsoleHost::Window ConsoleHost::measure() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(shown_, &info)) return {};
  return {info.srWindow.Left, info.srWindow.Top, info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

bool ConsoleHost::tooSmall() const { return tooSmallForPicture(window_.rows, window_.columns); }

void ConsoleHost::present(const Screen& screen, Moment) {
  if (!setup_.picture) return;
  if (!last_ || !(*last_ == screen)) last_ = screen;
  draw();
}

// The whole window is built and written in one call when anything in it changed: the
// picture centred on black, or the notice; the console's cursor on the console's cursor
// cell, hidden, where screen readers look for it.
void ConsoleHost::draw() {
  const Window previous = window_;
  window_ = measure();
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(window_.columns) * window_.rows, blankCell());
  COORD cursor{static_cast<SHORT>(window_.left), static_cast<SHORT>(window_.top)};
  if (tooSmall()) {
    const std::vector<std::string> lines = sizeNoticeLines(window_.rows, window_.columns);
    for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < window_.rows; ++row)
      for (std::size_t column = 0; column < lines[row].size(); ++column)
        cells[row * window_.columns + column].Char.UnicodeChar = static_cast<WCHAR>(lines[row][column]);
  } else if (last_) {
    const Screen& screen = *last_;
    const int height = std::min(window_.rows, TEXT_ROWS);
    const int top = window_.rows > TEXT_ROWS ? (window_.rows - TEXT_ROWS) / 2 : 0;
    const int left = (window_.columns - TEXT_COLUMNS) / 2;
    const int first = firstShownRow(height, screen.cursor().row, lowestRowShowingSomething(screen));
    const WORD base = screen.mode() == ScreenMode::GraphicsMode ? WHITE : LIGHT_GREY;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < TEXT_COLUMNS; ++column) {
        const char32_t c = shownCharacter(screen, first + row, column + 1);
        CHAR_INFO& cell = cells[static_cast<std::size_t>(top + row) * window_.columns + left + column];
        cell.Char.UnicodeChar = static_cast<WCHAR>(isShowable(c) ? c : UNSHOWABLE);
        cell.Attributes = base;
      }
    }
    const Cursor at = screen.cursor();
    const int cursorRow = at.row - first;
    const int cursorColumn = std::min(at.column, TEXT_COLUMNS) - 1;
    if (cursorRow >= 0 && cursorRow < height) {
      CHAR_INFO& cell =
          cells[static_cast<std::size_t>(top + cursorRow) * window_.columns + left + cursorColumn];
      if (screen.mark() == EditMark::Overwrite) cell.Attributes = reversed(cell.Attributes);
      if (screen.mark() == EditMark::Insert) cell.Attributes |= COMMON_LVB_UNDERSCORE;
      cursor = {static_cast<SHORT>(window_.left + left + cursorColumn),
                static_cast<SHORT>(window_.top + top + cursorRow)};
    }
  }
  const bool same =
      cells.size() == cells_.size() &&
      std::equal(cells.begin(), cells.end(), cells_.begin(), [](const CHAR_INFO& a, const CHAR_INFO& b) {
        return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
      });
  if (same && window_ == previous && !resized_) return;
  resized_ = false;
  cells_ = std::move(cells);
  SMALL_RECT area = window_.area();
  if (!WriteConsoleOutputW(shown_, cells_.data(), window_.size(), {0, 0}, &area))
    throw ProgramEnd{ProgramEndReason::HostError, "cannot write to the console"};
  SetConsoleCursorPosition(shown_, cursor);
  if (!setup_.cellsFile.empty()) writeCellsFile();
}

// The cells as the console holds them now, read back from it, as UTF-8 text rows without
// trailing blanks: what a test compares with the screens the program made.
void ConsoleHost::writeCellsFile() {
  std::vector<CHAR_INFO> cells(cells_.size());
  SMALL_RECT area = window_.area();
  if (!ReadConsoleOutputW(shown_, cells.data(), window_.size(), {0, 0}, &area)) return;
  std::string text;
  for (int row = 0; row < window_.rows; ++row) {
    std::wstring line;
    for (int column = 0; column < window_.columns; ++column)
      line += cells[static_cast<std::size_t>(row) * window_.columns + column].Char.UnicodeChar;
    line.erase(line.find_last_not_of(L' ') + 1);
    if (!line.empty()) {
      const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                           nullptr, nullptr);
      std::string bytes(static_cast<std::size_t>(size), '\0');
      WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr,
                          nullptr);
      text += bytes;
    }
    text += '\n';
  }
  // Written beside and renamed over, so that a reader never sees half a screen.
  const std::string partial = setup_.cellsFile + ".part";
  if (FILE* file = std::fopen(partial.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    MoveFileExA(partial.c_str(), setup_.cellsFile.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
}

void ConsoleHost::bell(const Screen&) {
  if (!setup_.picture) return;
  DWORD written = 0;
  WriteConsoleW(shown_, L"\a", 1, &written, nullptr);
}

// Reads what input events are waiting, without blocking: keys into the queue (a held key
// repeats), a changed buffer or window size redraws. False when nothing was waiting.
bool ConsoleHost::readWaitingEvents() {
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return false;
  INPUT_RECORD records[128];
  DWORD read = 0;
  if (!ReadConsoleInputW(input_, records, static_cast<DWORD>(std::size(records)), &read))
    throw ProgramEnd{ProgramEndReason::HostError, "cannot read the console's input"};
  for (DWORD i = 0; i < read; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      resized_ = true;
      continue;
    }
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    const auto keystroke = keyReader_.read({.down = key.bKeyDown != FALSE,
                                            .virtualKey = key.wVirtualKeyCode,
                                            .scanCode = key.wVirtualScanCode,
                                            .character = static_cast<char16_t>(key.uChar.UnicodeChar),
                                            .controlState = key.dwControlKeyState});
    if (!keystroke) continue;
    for (WORD n = 0; n < std::max<WORD>(key.wRepeatCount, 1); ++n) keys_.push_back(*keystroke);
  }
  // A window resized without its buffer reports nothing of its own; any event shows it.
  if (setup_.picture && (resized_ || !(measure() == window_))) draw();
  return true;
}

// A poll that may not wait answers at once; an idle poll waits on the input handle until
// an event, a key read until a key. While the notice shows, keys wait for the picture's
// return, and Ctrl-C among them ends the program: the one way out of a console too small.
KeyRead ConsoleHost::nextKeystroke(KeyWait wait) {
  for (;;) {
    const bool noticeHolds = setup_.picture && tooSmall();
    if (noticeHolds && std::find(keys_.begin(), keys_.end(), Keystroke::character(3)) != keys_.end())
      throw ProgramEnd{ProgramEndReason::Quit, {}};
    if (!noticeHolds && !keys_.empty()) {
      const Keystroke key = keys_.front();
      keys_.pop_front();
      return KeyRead::of(key);
    }
    if (readWaitingEvents()) {
      if (wait == KeyWait::Idle && keys_.empty()) return KeyRead::none();
      continue;
    }
    if (wait == KeyWait::No) return KeyRead::none();
    WaitForSingleObject(input_, INFINITE);
  }
}

void ConsoleHost::discardTypeAhead() {
  keys_.clear();
  FlushConsoleInputBuffer(input_);
}

void ConsoleHost::pause(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }
