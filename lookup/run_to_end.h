// The whole program run on a presenter and key source until it ends, both hosts put back,
// and what the ending must tell: one rule for every entry (Linux, Windows).
#pragma once

#include "console/host.h"
#include "console/stop.h"

// How a run ended and what its hosts said of it on restoring.
struct RunEnding {
  ProgramEnd end;
  EndingNotes notes;
};

// Runs the program to its ending, tells the presenter how it ended (endOn) and restores both
// hosts (a host that is both is restored once: restoring twice says the same). A presenter
// that writes what it held while restoring (the stream host) may fail doing so: that failure
// is then the ending, as it would have been had it written at once.
RunEnding runToEnd(Presenter& presenter, KeySource& keys);
