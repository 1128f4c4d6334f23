// The second executable, orbitalis-window: the program with a window as its console. Only
// this one links SDL2; `orbitalis --window` starts it. Standard input is never read.
#include <optional>

#include "lookup/run_to_end.h"
#include "platform/posix/standard_streams.h"
#include "platform/window/window_host.h"

// The window vanishes with restore, so the message of a break or fatal error is repeated on
// standard error, as the terminal does; the ending gives the status as in the terminal
// program. A desktop launcher may start the program with standard descriptors closed.
int main(int argc, char**) {
  openClosedStandardDescriptors();
  if (argc > 1) {
    writeStandardError("usage: orbitalis --window\n");
    return 2;
  }
  std::optional<WindowHost> host;
  try {
    host.emplace();
  } catch (const WindowUnavailable& error) {
    writeStandardError(std::string("orbitalis: cannot open a window: ") + error.what() + "\n");
    return 1;
  }
  const RunEnding ending = runToEnd(*host, *host);
  return reportEnding(ending.end, ending.notes);
}
