// The edited line of inputLine as a pure state machine: keystrokes in; the line, the editing
// position, the mode and what the screen has to redraw out. It knows nothing of the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/keys.h"

inline constexpr int EDIT_CAPACITY = 255;  // the most characters an edited line holds

// What one keystroke did to the line, for the redraw that follows it.
struct EditOutcome {
  // The first index whose character changed (the line may also have become shorter from
  // there); none when the line is as it was.
  std::optional<std::size_t> firstChanged;
  bool bell = false;          // the keystroke was refused, or means nothing but the bell
  bool done = false;          // Enter: the line is finished
  bool breakPressed = false;  // Ctrl-C or Ctrl-Break: the program is to stop
  bool operator==(const EditOutcome&) const = default;
};

// One line being typed: empty, at index 0, in overwrite mode when it starts.
class LineEditor {
 public:
  // Handles one keystroke by the editing-key table.
  EditOutcome apply(Keystroke key);

  const std::string& line() const { return line_; }
  std::size_t index() const { return index_; }
  bool insertMode() const { return insert_; }

 private:
  EditOutcome enterCharacter(std::uint8_t code);
  EditOutcome backspace();
  EditOutcome deleteAtIndex();
  EditOutcome moveRight();
  EditOutcome tab();
  EditOutcome deleteToEnd();
  EditOutcome clear();
  void wordLeft();
  void wordRight();

  std::string line_;
  std::size_t index_ = 0;
  bool insert_ = false;
};
