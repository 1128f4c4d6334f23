// The Windows console's key events as the PC's keystrokes: the console already gives each
// key its character and its PC scan code, and the modifiers as its control-key state.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.h"

// One key event as ReadConsoleInputW reports it, in plain numbers so that the mapping is
// the same code (and tested) on any system.
struct ConsoleKeyEvent {
  bool down = true;
  std::uint16_t virtualKey = 0;    // the console's virtual-key code
  std::uint16_t scanCode = 0;      // the PC scan code of the key
  char16_t character = 0;          // the UTF-16 unit the key types, 0 for none
  std::uint32_t controlState = 0;  // the console's control-key state bits
};

// The console's control-key state bits and the virtual-key codes the mapping names.
namespace ConsoleKey {
inline constexpr std::uint32_t RightAlt = 0x01, LeftAlt = 0x02, RightCtrl = 0x04, LeftCtrl = 0x08,
                               Shift = 0x10, Enhanced = 0x100;
inline constexpr std::uint16_t Cancel = 0x03, Menu = 0x12;
}  // namespace ConsoleKey

// The keystroke a key event queues, or none (a key released, a modifier alone, a key the PC
// queues nothing for). Right Alt is AltGr on many layouts: its characters are typed as text,
// never as Alt combinations. The character of an Alt-and-pad code arrives as Alt is released.
std::optional<Keystroke> consoleKeystroke(const ConsoleKeyEvent& event);

// The keystrokes of a console's key events in order. A release of Alt types a character
// only after digits on the pad (wine reports the last character typed with Alt at every
// release, which is no key).
class ConsoleKeyReader {
 public:
  std::optional<Keystroke> read(const ConsoleKeyEvent& event);

 private:
  bool padDigitsTyped_ = false;
};
