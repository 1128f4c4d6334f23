// Typing into the window from a program: the SDL events a keyboard would send, for the
// screenshot tool and the tests.
#pragma once

#include <SDL.h>

#include <string_view>

// One key event as SDL reports it: key, position and the modifiers held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE);
// One text event; `utf8` is cut to what SDL's event can carry.
SDL_Event textEvent(std::string_view utf8);

// Puts the key-down, text and key-up events of typing these bytes into SDL's queue: 13 is
// Enter, 8 Backspace, 9 Tab, 27 Esc, 1 to 26 Ctrl with a letter, capitals with Shift.
// Other control bytes and bytes above 126 are not typeable this way and are skipped.
void pushTypedKeys(std::string_view keys);
