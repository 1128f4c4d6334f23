// Keystrokes as the key table tests write and name them: ch(13), ext(75), break.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/keys.h"

inline Keystroke ch(int code) { return Keystroke::character(static_cast<std::uint8_t>(code)); }
inline Keystroke ext(int scan) { return Keystroke::extended(static_cast<std::uint8_t>(scan)); }

// The keystroke in a failure's message; none where a key types nothing.
inline std::string describe(const std::optional<Keystroke>& k) {
  if (!k) return "none";
  const char* kind = k->kind == Keystroke::Kind::Character  ? "ch"
                     : k->kind == Keystroke::Kind::Extended ? "ext"
                                                            : "break";
  return std::string(kind) + "(" + std::to_string(k->code) + ")";
}
