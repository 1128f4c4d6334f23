// How a run's ending is told after the host is restored, on any operating system: the
// lines left to say on standard error and the exit status.
#pragma once

#include <string>

#include "console/stop.h"

// Leaving the picture (alternate screen or window) takes a break's or fatal error's message
// away with it, so it is repeated as one line on standard error, printable characters only.
void repeatEndingMessage(const std::string& message);

// What the host knew at the end that the ending itself does not carry.
struct EndingNotes {
  bool pictureHidden = false;         // the picture went with restoring (terminal or window)
  bool keysHadLineFeedsOnly = false;  // redirected keys ended, with line feeds but no carriage return
};

// Says on standard error what is left to say after restoring (the message of a break or
// fatal error whose picture is gone, a host error's line, and when a line of redirected keys
// never ended, how one ends: the first try is `echo sfe | orbitalis`), and gives the exit
// status: 0 for quit, the end of input, a break, the window closed and a reader gone away;
// 1 for the fatal-error stops and a failed read or write.
int reportEnding(const ProgramEnd& end, EndingNotes notes);
