// A line typed at the terminal's own line editing, as the console's keystrokes.
#pragma once

#include <string_view>
#include <vector>

#include "console/keys.h"

// The characters of `line` (UTF-8, its line end taken off) by the typed-character rule, Tab
// among them. Escape sequences (the cursor keys and others the terminal's line editing
// passes on as they are, ESC and one character for Alt), other control characters and
// broken UTF-8 are no text of the line and are dropped.
std::vector<Keystroke> typedLineKeys(std::string_view line);
