// The window's keyboard: SDL key and text events turned into the PC keystrokes of the console.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "console/keys.h"

// Key-down events give Enter, Backspace, Tab, Esc, the extended keys and every Ctrl and
// left-Alt combination, and mark their key handled; text events give the printable
// characters in code page 437, except while Ctrl or left Alt is held or for a handled key.
// Right Alt is AltGr and types. Left Alt with digits on the numeric pad enters a
// character by its code, given when Alt is released.
class SdlKeyMapper {
 public:
  // Appends the keystrokes this event types, oldest first; most events type none.
  void feed(const SDL_Event& event, std::deque<Keystroke>& typed);
  // Forgets a half-entered Alt code and the handled key, as when type-ahead is dropped.
  void forget();

 private:
  void keyDown(const SDL_KeyboardEvent& event, std::deque<Keystroke>& typed);
  void keyUp(const SDL_Keysym& key, std::deque<Keystroke>& typed);
  void textInput(const char* utf8, std::deque<Keystroke>& typed);
  std::optional<Keystroke> keystrokeOf(const SDL_Keysym& key) const;

  Uint16 modifiers_ = KMOD_NONE;  // as of the latest key event, which a text event follows
  bool keyHandled_ = false;       // the latest key-down typed its keystroke itself
  std::optional<int> altCode_;    // digits typed on the numeric pad with left Alt held
};
