// The process entry: options, the host for this standard input and output, the program,
// and every ending turned into exit status 0.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/stdin_keys.h"
#include "platform/stream_host.h"
#include "platform/window_launcher.h"

namespace {

constexpr std::string_view USAGE = "usage: orbitalis [--window | --help | --version]\n";

// A closed standard descriptor would be reused by the next open; park it on the null device.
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

int runOn(Presenter& presenter, KeySource& keys) {
  Console console(presenter, keys);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd&) {
    presenter.restore();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  if (argc > 1) {
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--version") {
      std::printf("orbitalis %s\n", ORBITALIS_VERSION);
      return 0;
    }
    if (argc == 2 && option == "--window") return launchWindowProgram();
    if (argc == 2 && option == "--help") {
      std::fputs(USAGE.data(), stdout);
      return 0;
    }
    std::fputs(USAGE.data(), stderr);
    return 2;
  }
  StreamHost stream(STDOUT_FILENO);
  StdinKeys keys(STDIN_FILENO);
  return runOn(stream, keys);
}
