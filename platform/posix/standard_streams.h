// What both executables do with their standard descriptors: at the start, for every write,
// and at the end.
#pragma once

#include <string>
#include <string_view>

#include "console/stop.h"

// Declared only: the window host's X11 watch includes this beside Xlib, whose Screen and
// Cursor would clash with the console's.
struct EndingNotes;

// A closed standard descriptor would be taken by the next open (a terminal, a display
// connection) and a message to it would land there: each closed one goes to the null device.
void openClosedStandardDescriptors();

// Leaving the picture (alternate screen or window) takes a break's or fatal error's message
// away with it, so it is repeated as one line on standard error, printable characters only.
void repeatEndingMessage(const std::string& message);

// Says on standard error what is left to say after restoring (the message of a break or
// fatal error whose picture is gone, a host error's line, and when a line of redirected keys
// never ended, how one ends: the first try is `echo sfe | orbitalis`), and gives the exit
// status: 0 for quit, the end of input, a break, the window closed and a reader gone away;
// 1 for the fatal-error stops and a failed read or write.
int reportEnding(const ProgramEnd& end, EndingNotes notes);

// How a write of a whole text ended; on failure, the error number says why.
struct WriteOutcome {
  enum class Kind { Written, ReaderGone, Failed };
  Kind kind = Kind::Written;
  int error = 0;
};

// Writes all of `bytes` to `fd`: interrupted and partial writes go on, and a descriptor that
// another program left non-blocking is waited on with poll() rather than given up. A closed
// pipe (EPIPE, with SIGPIPE ignored) is a reader that went away, not a failure.
WriteOutcome writeWhole(int fd, std::string_view bytes);

// Writes `text` to standard error as writeWhole does, so that a standard error another program
// left non-blocking loses no line; a failure has nowhere left to be told and is let go.
void writeStandardError(std::string_view text);

// Writes `text` to standard output for the options that print and exit: 0 when it was
// written or its reader went away, else 1 after one line on standard error.
int printToStandardOutput(std::string_view text);
// The same status for a write to standard output already made.
int outputStatus(const WriteOutcome& outcome);

// Writes all of `bytes` to `fd` as writeWhole does, for the hosts: a reader that went away
// ends the program quietly (OutputClosed), any other failure as a host error saying why.
void writeAll(int fd, std::string_view bytes);
