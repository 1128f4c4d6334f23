// What both executables do with their standard descriptors at start and at the end.
#pragma once

#include <string>

// A closed standard descriptor would be taken by the next open (a terminal, a display
// connection) and a message to it would land there: each closed one goes to the null device.
void openClosedStandardDescriptors();

// Leaving the picture (alternate screen or window) takes a break's or fatal error's message
// away with it, so it is repeated as one line on standard error, printable characters only.
void repeatEndingMessage(const std::string& message);
