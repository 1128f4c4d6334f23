// What both executables do with their standard descriptors: at the start, for every write,
// and at the end.
#pragma once

#include <string>
#include <string_view>

// A closed standard descriptor would be taken by the next open (a terminal, a display
// connection) and a message to it would land there: each closed one goes to the null device.
void openClosedStandardDescriptors();

// Leaving the picture (alternate screen or window) takes a break's or fatal error's message
// away with it, so it is repeated as one line on standard error, printable characters only.
void repeatEndingMessage(const std::string& message);

// Writes all of `bytes` to `fd`, retrying interrupted and partial writes. A closed pipe on
// the other end ends the program quietly, as the end of input does.
void writeAll(int fd, std::string_view bytes);
