// How a run's ending is told after the host is restored, on any operating system: the
// lines left to say on standard error and the exit status.
#pragma once

#include <string>

#include "console/stop.h"

// Declared only (console/host.h has it): the window host's X11 watch includes this beside
// Xlib, whose Screen and Cursor would clash with the console's.
struct EndingNotes;

// What is left to say on standard error after restoring, and the exit status.
struct EndingReport {
  std::string lines;
  int status = 0;
};

// The lines: the message of a break or fatal error whose picture is gone (leaving the
// alternate screen or the window takes it away), as one line of printable characters; a host
// error's line; and when a line of redirected keys never ended, how one ends (the first try
// is `echo sfe | orbitalis`). The status: 0 for quit, the end of input, a break, the window
// closed and a reader gone away; 1 for the fatal-error stops and a failed read or write.
EndingReport endingReport(const ProgramEnd& end, const EndingNotes& notes);
