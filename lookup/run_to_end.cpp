// Running the program to its ending and restoring its hosts.
#include "lookup/run_to_end.h"

#include "console/console.h"
#include "lookup/lookup.h"

RunEnding runToEnd(Presenter& presenter, KeySource& keys) {
  Console console(presenter, keys);
  LookupProgram program(console);
  RunEnding ending{.end = {ProgramEndReason::Quit, {}}, .notes = {}};
  try {
    program.runProgram();  // every ending is a ProgramEnd; it never returns
  } catch (const ProgramEnd& end) {
    ending.end = end;
  }
  presenter.endOn(ending.end.reason);
  EndingNotes shown;
  try {
    shown = presenter.restore();
  } catch (const ProgramEnd& failed) {
    ending.end = failed;
  }
  const EndingNotes typed = keys.restore();
  ending.notes = {.pictureHidden = shown.pictureHidden || typed.pictureHidden,
                  .keysHadLineFeedsOnly = shown.keysHadLineFeedsOnly || typed.keysHadLineFeedsOnly};
  return ending;
}
