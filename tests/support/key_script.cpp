// The events of a typed key script, in the order a keyboard under X11 sends them.
#include "tests/support/key_script.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The keys that type a control byte without Ctrl.
struct ControlKey {
  char byte;
  SDL_Keycode key;
  SDL_Scancode scancode;
};
constexpr std::array<ControlKey, 4> CONTROL_KEYS = {{
    {'\r', SDLK_RETURN, SDL_SCANCODE_RETURN},
    {'\b', SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {'\t', SDLK_TAB, SDL_SCANCODE_TAB},
    {'\x1b', SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
}};

// SDL copies the event into its queue, behind whatever the display sent.
void push(SDL_Event event) { SDL_PushEvent(&event); }

// A key that carries a character also sends its text between key-down and key-up.
void pushPress(SDL_Keycode key, Uint16 modifiers, std::string_view text) {
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
  push(keyEvent(SDL_KEYDOWN, key, scancode, modifiers));
  if (!text.empty()) push(textEvent(text));
  push(keyEvent(SDL_KEYUP, key, scancode, modifiers));
}

}  // namespace

// Only the fields the key map reads are filled; the rest stay zero.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  return event;
}

// SDL's text field holds 31 bytes and a terminating zero.
SDL_Event textEvent(std::string_view utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  const std::size_t length = std::min(utf8.size(), sizeof(event.text.text) - 1);
  std::memcpy(event.text.text, utf8.data(), length);
  return event;
}

void pushTypedKeys(std::string_view keys) {
  for (const char byte : keys) {
    const auto code = static_cast<unsigned char>(byte);
    const auto control = std::find_if(CONTROL_KEYS.begin(), CONTROL_KEYS.end(),
                                      [byte](const ControlKey& k) { return k.byte == byte; });
    if (control != CONTROL_KEYS.end()) {
      pushPress(control->key, KMOD_NONE, {});
    } else if (code >= 1 && code <= 26) {
      pushPress(static_cast<SDL_Keycode>('a' + code - 1), KMOD_LCTRL, {});
    } else if (code >= 'A' && code <= 'Z') {
      pushPress(static_cast<SDL_Keycode>(code - 'A' + 'a'), KMOD_LSHIFT, std::string_view(&byte, 1));
    } else if (code >= 32 && code <= 126) {
      pushPress(static_cast<SDL_Keycode>(code), KMOD_NONE, std::string_view(&byte, 1));
    }
  }
}
