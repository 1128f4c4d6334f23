// Runs the whole program on a presenter and key source, for tests and benchmarks alike.
#pragma once

#include "console/console.h"
#include "lookup/lookup.h"

// Runs the program until it ends and says how; every ending is a ProgramEnd, so a return
// from runProgram is reported as one the tests can tell apart.
inline ProgramEnd runSession(Presenter& presenter, KeySource& keys) {
  Console console(presenter, keys);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return {ProgramEndReason::Quit, "the program returned"};  // runProgram never returns
}
