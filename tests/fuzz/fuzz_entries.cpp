// The fuzz entries' drivers and the invariants they check.
#include "tests/fuzz/fuzz_entries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/read_field.h"
#include "console/screen_text.h"
#include "lookup/lookup.h"
#include "platform/terminal/term_decoder.h"
#include "tests/platform/term_decoder_fuzz.h"

namespace {

constexpr std::uint8_t EXTENDED_PREFIX = 0xFF;

// The extended keys the editor and the menu know, and a few they ignore.
constexpr std::uint8_t EXTENDED_KEYS[] = {
    Scan::Home,     Scan::End,       Scan::Left,    Scan::Right,    Scan::Ins,      Scan::Del,
    Scan::CtrlLeft, Scan::CtrlRight, Scan::CtrlEnd, Scan::Up,       Scan::Down,     Scan::PgUp,
    Scan::PgDn,     Scan::F1,        Scan::F10,     Scan::F12,      Scan::ShiftTab, Scan::Ctrl2,
    Scan::CtrlUp,   Scan::AltEnter,  Scan::AltQ,    Scan::CtrlHome, Scan::Centre,   Scan::AltF12,
};

// The blanks the field rules skip ahead of a field and after a closing quote.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The bytes as a line of text (an empty input has no data pointer to speak of).
std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// --- field reader -------------------------------------------------------------------------

// One field read from `position`: where it ends follows from the separator found, and its
// text from the characters between the blanks it skipped and that separator.
const char* checkField(std::string_view line, std::size_t position, const Field& field) {
  const std::size_t size = line.size();
  const std::size_t from = std::min(position, size);
  if (field.next < from || field.next > size) return "a field ends outside the rest of the line";
  if (field.end == FieldEnd::LineEnd && field.next != size) return "a field at the line end goes on";
  if (field.end == FieldEnd::Comma && (field.next == from || line[field.next - 1] != ','))
    return "a field said to end at a comma does not";
  if (field.end == FieldEnd::Unexpected && field.next != size && line[field.next - 1] != ',')
    return "a malformed field does not resume after a comma";

  std::size_t start = from;
  while (start < size && isBlank(line[start])) ++start;
  if (start == size || line[start] != '"') {
    if (field.end == FieldEnd::Unexpected) return "a plain field is malformed";
    const std::size_t stop = field.end == FieldEnd::Comma ? field.next - 1 : size;
    if (stop < start) return "a plain field ends before it starts";
    std::string_view text = line.substr(start, stop - start);
    if (text.find(',') != std::string_view::npos) return "a plain field runs over a comma";
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (field.text != text) return "a plain field's text is not its characters less the blanks";
    return nullptr;
  }

  const std::size_t close = line.find('"', start + 1);
  const std::size_t textEnd = close == std::string_view::npos ? size : close;
  if (field.text != line.substr(start + 1, textEnd - start - 1))
    return "a quoted field's text is not what the quotes hold";
  if (close == std::string_view::npos)
    return field.end == FieldEnd::LineEnd ? nullptr : "an open quote ends before the line";
  std::size_t after = close + 1;
  while (after < size && isBlank(line[after])) ++after;
  if (after == size)
    return field.end == FieldEnd::LineEnd ? nullptr : "a closed quote at the line end is not its end";
  if (line[after] == ',')
    return field.end == FieldEnd::Comma && field.next == after + 1 ? nullptr
                                                                   : "a closed quote before a comma";
  if (field.end != FieldEnd::Unexpected) return "something after a closing quote is accepted";
  const std::size_t comma = line.find(',', after);
  return field.next == (comma == std::string_view::npos ? size : comma + 1)
             ? nullptr
             : "a malformed field resumes in the wrong place";
}

// --- keystrokes and the hosts of the console entries ----------------------------------------

// The two keys that break the edited line.
bool isBreakKey(const Keystroke& key) {
  return key.kind == Keystroke::Kind::CtrlBreak || key == Keystroke::character(3);
}

// A host that hands out a fixed list of keystrokes and looks at every screen it is shown.
// `onPresent` returns what is wrong with a screen, or nullptr; the first fault is kept.
class CheckingHost : public Presenter, public KeySource {
 public:
  CheckingHost(std::vector<Keystroke> keys, bool inputConsole, bool outputConsole)
      : keys_(std::move(keys)), inputConsole_(inputConsole), outputConsole_(outputConsole) {}

  void present(const Screen& screen, Moment moment) override {
    const Cursor cursor = screen.cursor();
    if (cursor.row < 1 || cursor.row > TEXT_ROWS || cursor.column < 1 || cursor.column > WRAP_PENDING_COLUMN)
      fail("the cursor is off the screen");
    if (!fault_) fail(onPresent(screen, moment));
  }
  void bell(const Screen&) override { ++bells; }
  bool outputIsConsole() const override { return outputConsole_; }
  EndingNotes restore() override { return {}; }

  KeyRead nextKeystroke(KeyWait) override {
    if (next_ == keys_.size()) {
      readPastEnd = true;
      return KeyRead::endOfInput();
    }
    lastKey = keys_[next_];
    ++next_;
    onKey(*lastKey);
    return KeyRead::of(*lastKey);
  }
  void discardTypeAhead() override { next_ = keys_.size(); }
  void pause(int) override {}
  bool inputIsConsole() const override { return inputConsole_; }

  void fail(const char* what) {
    if (!fault_ && what != nullptr) fault_ = what;
  }
  const char* fault() const { return fault_; }
  std::size_t keysRead() const { return next_; }
  std::size_t keyCount() const { return keys_.size(); }

  virtual const char* onPresent(const Screen&, Moment) { return nullptr; }
  virtual void onKey(const Keystroke&) {}

  std::optional<Keystroke> lastKey;
  bool readPastEnd = false;
  int bells = 0;

 private:
  std::vector<Keystroke> keys_;
  std::size_t next_ = 0;
  bool inputConsole_, outputConsole_;
  const char* fault_ = nullptr;
};

// --- line input ----------------------------------------------------------------------------

constexpr std::string_view PROMPTS[] = {
    "What is the atomic number",
    "",
    "What is the name of the element, please, and do take your time typing it in full",
    "?",
};

// The host of inputLine's entry keeps its own line editor in step with the keys it hands
// out, and so knows what the edited line must be at every screen.
class LineInputHost : public CheckingHost {
 public:
  using CheckingHost::CheckingHost;

  // While a key is awaited the mark shows the mode, the cursor stands on a cell (never in
  // the wrap column) and the cells of its row show the line's characters around it, blanks
  // where a longer line stood before.
  const char* onPresent(const Screen& screen, Moment moment) override {
    if (moment != Moment::EditKey) return nullptr;
    if (accepted || breakPressed) return "a key is awaited after the line ended";
    const EditMark mark = model_.insertMode() ? EditMark::Insert : EditMark::Overwrite;
    if (screen.mark() != mark) return "the mark does not show the mode";
    const Cursor cursor = screen.cursor();
    if (cursor.column > TEXT_COLUMNS) return "the cursor rests in the wrap column while editing";
    const std::string& line = model_.line();
    const long index = static_cast<long>(model_.index());
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      const long k = index + (column - cursor.column);
      if (k < 0 || k >= static_cast<long>(longest_)) continue;
      const std::size_t at = static_cast<std::size_t>(k);
      const std::uint8_t expected = at < line.size() ? static_cast<std::uint8_t>(line[at]) : BLANK;
      if (screen.cell(cursor.row, column) != expected)
        return "the screen does not show the edited line around the cursor";
    }
    return nullptr;
  }

  // Enter ends the line: one field makes it the result, anything else starts a new line.
  void onKey(const Keystroke& key) override {
    if (accepted || breakPressed) return;
    const EditOutcome outcome = model_.apply(key);
    longest_ = std::max(longest_, model_.line().size());
    breakPressed = outcome.breakPressed;
    if (!outcome.done) return;
    const Field field = readField(model_.line(), 0);
    accepted = field.end == FieldEnd::LineEnd;
    expectedResult = field.text;
    model_ = LineEditor{};
    longest_ = 0;
  }

  bool accepted = false;      // Enter on a line of one field: inputLine returns its text
  bool breakPressed = false;  // the program stops
  std::string expectedResult;

 private:
  LineEditor model_;
  std::size_t longest_ = 0;  // the longest the edited line has been
};

// --- the whole program ----------------------------------------------------------------------

// The menu as the program leaves it for its key: the quit item on row 15.
bool isMenu(const Screen& screen) {
  constexpr std::string_view QUIT_ITEM = "(Q)uit to DOS";
  for (std::size_t i = 0; i < QUIT_ITEM.size(); ++i)
    if (screen.cell(15, 20 + static_cast<int>(i)) != static_cast<std::uint8_t>(QUIT_ITEM[i])) return false;
  return true;
}

// Where the stack stands in the host's present: the same at every menu when the call depth is.
[[gnu::noinline]] std::uintptr_t stackPosition() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

class ProgramHost : public CheckingHost {
 public:
  using CheckingHost::CheckingHost;

  // Every snapshot a user sees holds only characters, never a control code; the menu is
  // always polled from the same depth.
  const char* onPresent(const Screen& screen, Moment moment) override {
    if (moment != Moment::PollKey && moment != Moment::StopMessage) return nullptr;
    for (const std::string& row : screenTextRows(screen))
      for (char c : row)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          return "a control code reached the text of a screen";
    if (moment != Moment::PollKey || !isMenu(screen)) return nullptr;
    const std::uintptr_t depth = stackPosition();
    if (menuDepth_ == 0) menuDepth_ = depth;
    return depth == menuDepth_ ? nullptr : "the menu is polled from another call depth";
  }

 private:
  std::uintptr_t menuDepth_ = 0;
};

}  // namespace

// Most bytes stay characters, so that a fuzzer reaches long lines and every menu letter.
std::vector<Keystroke> keystrokesFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<Keystroke> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != EXTENDED_PREFIX || i + 1 == size) {
      keys.push_back(Keystroke::character(data[i]));
      continue;
    }
    const std::uint8_t choice = data[++i];
    if (choice == EXTENDED_PREFIX)
      keys.push_back(Keystroke::ctrlBreak());
    else if (choice < 2 * std::size(EXTENDED_KEYS))
      keys.push_back(Keystroke::extended(EXTENDED_KEYS[choice / 2]));
    else
      keys.push_back(Keystroke::extended(choice));
  }
  return keys;
}

// Every position of the line is a place a read may start, the ones past its end included.
const char* fuzzFieldReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view line = asText(data, size);
  for (std::size_t position = 0; position <= size + 1; ++position)
    if (const char* broken = checkField(line, position, readField(line, position))) return broken;
  // Field after field from the start: each read moves on, the last one ends at the line end.
  std::size_t position = 0;
  for (std::size_t fields = 0;; ++fields) {
    if (fields > size + 1) return "more fields than characters";
    const Field field = readField(line, position);
    if (field.end == FieldEnd::LineEnd) break;
    if (field.next <= position) return "a read does not move on";
    position = field.next;
  }
  return nullptr;
}

// Each keystroke is judged against the line just before it; Enter and break start a new line.
const char* fuzzLineEditor(const std::uint8_t* data, std::size_t size) {
  LineEditor editor;
  for (const Keystroke& key : keystrokesFromBytes(data, size)) {
    const std::string before = editor.line();
    const std::size_t at = editor.index();
    const bool inserting = editor.insertMode();
    const EditOutcome outcome = editor.apply(key);
    const std::string& after = editor.line();
    if (after.size() > static_cast<std::size_t>(EDIT_CAPACITY)) return "the line is longer than 255";
    if (editor.index() > after.size()) return "the position is past the line";
    if (!outcome.firstChanged && after != before) return "the line changed and no change was reported";
    if (outcome.firstChanged) {
      const std::size_t first = *outcome.firstChanged;
      if (first > std::min(before.size(), after.size())) return "a change is reported past the line";
      if (before.compare(0, first, after, 0, first) != 0) return "the line changed before the reported index";
    }
    if (outcome.bell && after != before) return "a refused key changed the line";
    if (outcome.done != (key == Keystroke::character(13))) return "the line ended without Enter";
    if (outcome.breakPressed != isBreakKey(key)) return "a break without Ctrl-C or Ctrl-Break";
    // A character from 32 up goes in at the position, in order, unless the line is full.
    if (key.kind == Keystroke::Kind::Character && key.code >= 32 && !outcome.bell) {
      std::string expected = before;
      if (inserting || at == before.size())
        expected.insert(at, 1, static_cast<char>(key.code));
      else
        expected[at] = static_cast<char>(key.code);
      if (after != expected || editor.index() != at + 1) return "a typed character is not where it was typed";
    }
    if (key.kind == Keystroke::Kind::Character && key.code >= 32 && outcome.bell &&
        (before.size() < static_cast<std::size_t>(EDIT_CAPACITY) || (!inserting && at < before.size())))
      return "a character that fits is refused";
    if (outcome.done || outcome.breakPressed) editor = LineEditor{};
  }
  return nullptr;
}

// The first three bytes place the prompt and set the console flags; the rest are keys.
const char* fuzzLineInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return nullptr;
  const int row = 1 + data[0] % TEXT_ROWS;
  const int column = 1 + data[1] % TEXT_COLUMNS;
  const std::uint8_t flags = data[2];
  const std::string_view prompt = PROMPTS[(flags >> 1) % std::size(PROMPTS)];
  LineInputHost host(keystrokesFromBytes(data + 3, size - 3), (flags & 8) != 0, (flags & 16) != 0);
  Console console(host, host);
  if (flags & 1) console.setMode(ScreenMode::GraphicsMode);
  console.moveCursor(row, column);

  std::optional<std::string> result;
  std::optional<ProgramEnd> ended;
  try {
    result = console.inputLine(prompt);
  } catch (const ProgramEnd& end) {
    ended = end;
  }
  if (host.fault()) return host.fault();
  if (result) {
    if (!host.accepted) return "inputLine returned before a line was accepted";
    if (*result != host.expectedResult) return "inputLine's result is not the line's field";
    if (host.lastKey != Keystroke::character(13)) return "inputLine returned after a key other than Enter";
    return nullptr;
  }
  if (!ended) return "inputLine neither returned nor ended the program";
  if (host.accepted) return "an accepted line did not return";
  if (host.breakPressed)
    return ended->reason == ProgramEndReason::Break && ended->message == "*Break*" ? nullptr
                                                                                   : "a break did not stop";
  if (!host.readPastEnd || host.keysRead() != host.keyCount())
    return "the program ended before its input did";
  if (ended->reason != ProgramEndReason::FatalError ||
      ended->message != "Input past end of file in inputLine")
    return "the end of input while editing is not the fatal error";
  return nullptr;
}

// Three decoders on the same bytes: one straight, one with quiet after each byte, one
// drained and left quiet whenever it holds nothing.
const char* fuzzDecoder(const std::uint8_t* data, std::size_t size) {
  if (const char* broken = fuzzTermDecoder(data, size)) return broken;
  TermDecoder straight, paused, quiet;
  std::vector<Keystroke> straightKeys, pausedKeys;
  for (std::size_t i = 0; i < size; ++i) {
    straight.feed(data[i]);
    paused.feed(data[i]);
    // Quiet shorter than the timeout, different after every byte, decides nothing.
    paused.elapsed(TermDecoder::ESC_TIMEOUT_MS - 1 - data[i] % 16);
    const int left = paused.msUntilTimeout();
    if (left < -1 || left > TermDecoder::ESC_TIMEOUT_MS)
      return "the time left to the timeout is out of range";
    // With nothing held and every key taken, any amount of quiet brings no key.
    quiet.feed(data[i]);
    while (quiet.next()) {
    }
    if (quiet.msUntilTimeout() == -1) {
      quiet.elapsed(1000);
      if (quiet.hasKey()) return "quiet alone made a key";
    }
  }
  while (const auto key = straight.next()) straightKeys.push_back(*key);
  while (const auto key = paused.next()) pausedKeys.push_back(*key);
  if (straightKeys != pausedKeys) return "quiet below the timeout changed the keys";
  return nullptr;
}

// The first byte sets the console flags (and so whether a stop waits for a key); the rest are keys.
const char* fuzzProgram(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return nullptr;
  const std::uint8_t flags = data[0];
  ProgramHost host(keystrokesFromBytes(data + 1, size - 1), (flags & 1) != 0, (flags & 2) != 0);
  Console console(host, host);
  LookupProgram program(console);
  std::optional<ProgramEnd> ended;
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    ended = end;
  }
  if (host.fault()) return host.fault();
  if (!ended) return "the program returned";
  const bool allRead = host.readPastEnd;
  switch (ended->reason) {
    case ProgramEndReason::Quit:
      return host.lastKey == Keystroke::character('q') || host.lastKey == Keystroke::character('Q')
                 ? nullptr
                 : "the program quit without Q";
    case ProgramEndReason::Break:
      return host.lastKey && isBreakKey(*host.lastKey) ? nullptr : "a break without Ctrl-C or Ctrl-Break";
    case ProgramEndReason::EndOfInput:
      return allRead ? nullptr : "the input ended early";
    case ProgramEndReason::FatalError:
      return allRead && ended->message == "Input past end of file in inputLine"
                 ? nullptr
                 : "a fatal error other than the end of input";
    case ProgramEndReason::WindowClosed:
      return "a window was closed";
    case ProgramEndReason::OutputClosed:
    case ProgramEndReason::HostError:
      return "an ending of a host the session does not have";
  }
  return nullptr;
}
