// Outside text (a query, an argument) shown inside double quotes on a terminal, so that
// nothing in it acts on the terminal or hides from the reader.
#pragma once

#include <string>
#include <string_view>

// The text as it may stand inside double quotes: printable ASCII and printable UTF-8
// characters stay, a double quote and a backslash get a backslash, and every other byte
// becomes \xNN: controls, C1 controls, format and direction characters, every
// default-ignorable code point, broken UTF-8, and a combining mark that does not follow a
// character that stayed (at the start it would join the opening quote).
std::string quotedForTerminal(std::string_view text);
