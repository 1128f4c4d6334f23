// The second executable, orbitalis-window: the program with a window as its console. Only
// this one links SDL2; `orbitalis --window` starts it. Standard input is never read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/window/window_host.h"

namespace {

// A desktop launcher may start the program with standard descriptors closed; the display
// connection would then take their numbers and a message to standard error would land
// there. Park each closed one on the null device first.
void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

// Every ending is status 0; the window vanishes with restore, so the message of a break
// or fatal error is repeated on standard error, as the terminal does.
int main(int argc, char**) {
  openClosedStandardDescriptors();
  if (argc > 1) {
    std::fputs("usage: orbitalis --window\n", stderr);
    return 2;
  }
  std::optional<WindowHost> host;
  try {
    host.emplace();
  } catch (const WindowUnavailable& error) {
    std::fprintf(stderr, "orbitalis: cannot open a window: %s\n", error.what());
    return 1;
  }
  Console console(*host, *host);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd& end) {
    host->restore();
    if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  }
  return 0;
}
