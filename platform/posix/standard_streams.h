// What both executables do with their standard descriptors: at the start, for every write,
// and at the end.
#pragma once

#include <string>
#include <string_view>

#include "console/stop.h"
#include "platform/common/ending_report.h"

// A closed standard descriptor would be taken by the next open (a terminal, a display
// connection) and a message to it would land there: each closed one goes to the null device.
void openClosedStandardDescriptors();

// Says on standard error what is left to say after restoring (endingReport) and gives the
// exit status.
int reportEnding(const ProgramEnd& end, const EndingNotes& notes);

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

// writeAll to standard output, where the stream host writes its snapshots.
void writeToStandardOutput(std::string_view bytes);
// True when writing to `fd` takes time worth doing something else in: a file or a pipe,
// not a device (the null device takes every write at once).
bool writesTakeTime(int fd);
