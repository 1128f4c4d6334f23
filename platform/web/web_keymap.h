// The page's keyboard: a browser key event (its `code`, `key` and modifiers) as the PC
// keystroke it types, and the number a keystroke travels as through the page's queue.
#pragma once

#include <optional>
#include <string_view>

#include "console/keys.h"

// The modifiers of a browser key event as the page passes them, one bit each.
struct BrowserModifiers {
  static constexpr int SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, META = 16;
  bool shift = false, ctrl = false, alt = false, altGraph = false, meta = false;

  static constexpr BrowserModifiers fromBits(int bits) {
    return {(bits & SHIFT) != 0, (bits & CTRL) != 0, (bits & ALT) != 0, (bits & ALT_GRAPH) != 0,
            (bits & META) != 0};
  }
};

// The keystroke a key-down event types, or none for a key that means nothing to the
// program (the browser then keeps its own meaning for it). `key` gives the printable
// characters, through code page 437, and the named keys; `code`, the key's place, gives
// the Ctrl and Alt combinations whatever the layout prints on the key (where the browser
// names no place, the character `key` names). AltGr is no Alt: it types the character
// `key` names. Meta combinations belong to the browser and the desktop.
std::optional<Keystroke> browserKeystroke(std::string_view code, std::string_view key,
                                          BrowserModifiers modifiers);

// A keystroke as one non-negative number and back: kind times 256 plus the code.
namespace WebEvent {
constexpr int encode(Keystroke k) { return static_cast<int>(k.kind) * 256 + k.code; }
constexpr Keystroke decode(int event) {
  return {static_cast<Keystroke::Kind>(event / 256), static_cast<std::uint8_t>(event % 256)};
}
}  // namespace WebEvent
