// The editing keys of the typed line as a table, and what each of their actions does to it.
#include "console/line_editor.h"

#include <algorithm>
#include <array>

namespace {

enum class EditAction : std::uint8_t {
  Finish,  // Enter
  Backspace,
  Delete,  // Del
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,   // Ctrl-End
  Clear,         // Esc
  ToggleInsert,  // Ins
  Tab,
  Type,  // the keystroke's character is entered
  Nothing,
  Bell,
  Break,
};

using Kind = Keystroke::Kind;

// One row of the table: the keystrokes of one kind whose codes lie in [first, last], what
// they do, and whether they first switch back to overwrite mode.
struct EditKey {
  Kind kind;
  std::uint8_t first, last;
  EditAction action;
  bool endsInsert;
};

// Every keystroke that means something while a line is edited; a key and its Ctrl twin
// share an action. Extended keys outside the table (Ctrl-Up, Alt-Enter, Alt with
// punctuation, ...) do nothing and sound no bell.
constexpr std::uint8_t ALT_F10 = Scan::AltF1 + 9;

constexpr std::array EDIT_KEYS = {
    EditKey{Kind::Character, 13, 13, EditAction::Finish, true},    // Enter, Ctrl-M
    EditKey{Kind::Character, 8, 8, EditAction::Backspace, false},  // Backspace, Ctrl-H
    EditKey{Kind::Extended, Scan::Del, Scan::Del, EditAction::Delete, false},
    EditKey{Kind::Extended, Scan::Left, Scan::Left, EditAction::Left, true},
    EditKey{Kind::Character, 29, 29, EditAction::Left, true},  // Ctrl-]
    EditKey{Kind::Extended, Scan::Right, Scan::Right, EditAction::Right, true},
    EditKey{Kind::Character, 28, 28, EditAction::Right, true},  // Ctrl-backslash
    EditKey{Kind::Extended, Scan::Home, Scan::Home, EditAction::Home, true},
    EditKey{Kind::Character, 11, 11, EditAction::Home, true},  // Ctrl-K
    EditKey{Kind::Extended, Scan::End, Scan::End, EditAction::End, true},
    EditKey{Kind::Character, 14, 14, EditAction::End, true},  // Ctrl-N
    EditKey{Kind::Extended, Scan::CtrlLeft, Scan::CtrlLeft, EditAction::WordLeft, true},
    EditKey{Kind::Character, 2, 2, EditAction::WordLeft, true},  // Ctrl-B
    EditKey{Kind::Extended, Scan::CtrlRight, Scan::CtrlRight, EditAction::WordRight, true},
    EditKey{Kind::Character, 6, 6, EditAction::WordRight, true},  // Ctrl-F
    EditKey{Kind::Extended, Scan::CtrlEnd, Scan::CtrlEnd, EditAction::DeleteToEnd, true},
    EditKey{Kind::Character, 5, 5, EditAction::DeleteToEnd, true},  // Ctrl-E
    EditKey{Kind::Character, 27, 27, EditAction::Clear, true},      // Esc
    EditKey{Kind::Character, 21, 21, EditAction::Clear, true},      // Ctrl-U
    EditKey{Kind::Extended, Scan::Ins, Scan::Ins, EditAction::ToggleInsert, false},
    EditKey{Kind::Character, 18, 18, EditAction::ToggleInsert, false},  // Ctrl-R
    EditKey{Kind::Character, 9, 9, EditAction::Tab, false},             // Tab, Ctrl-I
    EditKey{Kind::Character, 10, 10, EditAction::Nothing, true},        // Ctrl-J, Ctrl-Enter
    EditKey{Kind::Character, 20, 20, EditAction::Nothing, false},       // Ctrl-T
    EditKey{Kind::Character, 3, 3, EditAction::Break, false},           // Ctrl-C
    EditKey{Kind::CtrlBreak, 0, 0, EditAction::Break, false},
    EditKey{Kind::Extended, Scan::F1, Scan::F10, EditAction::Nothing, false},
    EditKey{Kind::Extended, Scan::F11, Scan::F12, EditAction::Nothing, false},
    // The keys that only sound the bell.
    EditKey{Kind::Extended, Scan::Up, Scan::PgUp, EditAction::Bell, false},    // Up, PgUp
    EditKey{Kind::Extended, Scan::Down, Scan::PgDn, EditAction::Bell, false},  // Down, PgDn
    EditKey{Kind::Extended, Scan::CtrlPrtSc, Scan::CtrlPrtSc, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::CtrlPgDn, Scan::CtrlHome, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::CtrlPgUp, Scan::CtrlPgUp, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::ShiftTab, Scan::ShiftTab, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::Ctrl2, Scan::Ctrl2, EditAction::Bell, false},
    EditKey{Kind::Character, 0, 0, EditAction::Bell, false},    // a redirected byte 0 is Ctrl-2
    EditKey{Kind::Character, 7, 7, EditAction::Bell, false},    // Ctrl-G
    EditKey{Kind::Character, 12, 12, EditAction::Bell, false},  // Ctrl-L
    EditKey{Kind::Character, 30, 31, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::AltQ, Scan::AltP, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::AltA, Scan::AltL, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::AltZ, Scan::AltM, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::Alt1, Scan::AltEquals, EditAction::Bell, false},
    // Shift-F1..F10, Ctrl-F1..F10, Alt-F1..F10, then the same with F11 and F12.
    EditKey{Kind::Extended, Scan::ShiftF1, ALT_F10, EditAction::Bell, false},
    EditKey{Kind::Extended, Scan::ShiftF11, Scan::AltF12, EditAction::Bell, false},
    // The characters that are entered, control codes among them.
    EditKey{Kind::Character, 32, 255, EditAction::Type, false},
    EditKey{Kind::Character, 1, 1, EditAction::Type, false},
    EditKey{Kind::Character, 4, 4, EditAction::Type, false},
    EditKey{Kind::Character, 15, 17, EditAction::Type, false},
    EditKey{Kind::Character, 19, 19, EditAction::Type, false},
    EditKey{Kind::Character, 22, 26, EditAction::Type, false},
};

constexpr std::size_t TAB_WIDTH = 8;
constexpr std::size_t CAPACITY = EDIT_CAPACITY;

// For every kind and code, the first row of EDIT_KEYS that covers it, or NO_ROW: one look
// instead of a walk down the table for each keystroke.
constexpr std::uint8_t NO_ROW = 0xFF;
static_assert(EDIT_KEYS.size() < NO_ROW);
constexpr int KINDS = 3;
using RowIndex = std::array<std::array<std::uint8_t, 256>, KINDS>;
constexpr RowIndex ROW_OF_KEY = [] {
  RowIndex index{};
  for (auto& codes : index) codes.fill(NO_ROW);
  for (std::size_t row = EDIT_KEYS.size(); row-- > 0;)
    for (int code = EDIT_KEYS[row].first; code <= EDIT_KEYS[row].last; ++code)
      index[static_cast<std::size_t>(EDIT_KEYS[row].kind)][static_cast<std::size_t>(code)] =
          static_cast<std::uint8_t>(row);
  return index;
}();

// The row that covers the keystroke, or none.
const EditKey* findEditKey(Keystroke key) {
  const auto kind = static_cast<std::size_t>(key.kind);
  if (kind >= KINDS) return nullptr;
  const std::uint8_t row = ROW_OF_KEY[kind][key.code];
  return row == NO_ROW ? nullptr : &EDIT_KEYS[row];
}

// Word characters are the ASCII letters and digits; everything else separates words.
constexpr bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A change reported from the first index the screen has to redraw.
EditOutcome changedFrom(std::size_t index) { return {index, false, false, false}; }
constexpr EditOutcome BELL{std::nullopt, true, false, false};

}  // namespace

// The key's row decides; a row that ends insert mode does so before its action runs.
EditOutcome LineEditor::apply(Keystroke key) {
  const EditKey* row = findEditKey(key);
  if (row == nullptr) return {};
  if (row->endsInsert) insert_ = false;
  switch (row->action) {
    case EditAction::Finish:
      return {std::nullopt, false, true, false};
    case EditAction::Backspace:
      return backspace();
    case EditAction::Delete:
      return deleteAtIndex();
    case EditAction::Left:
      index_ -= index_ > 0 ? 1 : 0;
      return {};
    case EditAction::Right:
      return moveRight();
    case EditAction::Home:
      index_ = 0;
      return {};
    case EditAction::End:
      index_ = line_.size();
      return {};
    case EditAction::WordLeft:
      wordLeft();
      return {};
    case EditAction::WordRight:
      wordRight();
      return {};
    case EditAction::DeleteToEnd:
      return deleteToEnd();
    case EditAction::Clear:
      return clear();
    case EditAction::ToggleInsert:
      insert_ = !insert_;
      return {};
    case EditAction::Tab:
      return tab();
    case EditAction::Type:
      return enterCharacter(key.code);
    case EditAction::Nothing:
      return {};
    case EditAction::Bell:
      return BELL;
    case EditAction::Break:
      return {std::nullopt, false, false, true};
  }
  return {};
}

// Overwriting an existing character never lengthens the line, so only appending and
// inserting are refused on a full line.
EditOutcome LineEditor::enterCharacter(std::uint8_t code) {
  const char c = static_cast<char>(code);
  const bool overwrites = !insert_ && index_ < line_.size();
  if (!overwrites && line_.size() >= CAPACITY) return BELL;
  if (overwrites)
    line_[index_] = c;
  else
    line_.insert(index_, 1, c);
  return changedFrom(index_++);
}

// At index 0 there is nothing before the position, so the first character goes instead.
EditOutcome LineEditor::backspace() {
  if (line_.empty()) return {};
  if (index_ > 0) --index_;
  line_.erase(index_, 1);
  return changedFrom(index_);
}

// Del takes the character under the position; at the end of the line there is none.
EditOutcome LineEditor::deleteAtIndex() {
  if (index_ >= line_.size()) return {};
  line_.erase(index_, 1);
  return changedFrom(index_);
}

// Right at the end of the line types a blank, refused like any character on a full line.
EditOutcome LineEditor::moveRight() {
  if (index_ < line_.size()) {
    ++index_;
    return {};
  }
  return enterCharacter(' ');
}

// The blanks run the index to the next multiple of 8 from the line's start; they are entered
// all or none, and fit when the line they leave is at most the capacity (in overwrite mode
// they may replace characters instead of lengthening the line).
EditOutcome LineEditor::tab() {
  const std::size_t blanks = TAB_WIDTH - index_ % TAB_WIDTH;
  const std::size_t after = insert_ ? line_.size() + blanks : std::max(line_.size(), index_ + blanks);
  if (after > CAPACITY) return BELL;
  const std::size_t first = index_;
  for (std::size_t i = 0; i < blanks; ++i) enterCharacter(' ');
  return changedFrom(first);
}

// Ctrl-End keeps what stands before the position.
EditOutcome LineEditor::deleteToEnd() {
  if (index_ >= line_.size()) return {};
  line_.resize(index_);
  return changedFrom(index_);
}

// Esc empties the line and returns to its start; the redraw blanks every cell it covered.
EditOutcome LineEditor::clear() {
  index_ = 0;
  if (line_.empty()) return {};
  line_.clear();
  return changedFrom(0);
}

// Back over separators, then over the word before them: the position lands on that word's
// first character, or at the start of the line.
void LineEditor::wordLeft() {
  while (index_ > 0 && !isWordCharacter(line_[index_ - 1])) --index_;
  while (index_ > 0 && isWordCharacter(line_[index_ - 1])) --index_;
}

// On over the rest of the current word, then over separators: the position lands on the
// next word's first character, or at the end of the line.
void LineEditor::wordRight() {
  while (index_ < line_.size() && isWordCharacter(line_[index_])) ++index_;
  while (index_ < line_.size() && !isWordCharacter(line_[index_])) ++index_;
}
