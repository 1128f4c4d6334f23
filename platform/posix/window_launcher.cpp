// Finding and starting orbitalis-window, so that orbitalis itself never loads SDL2.
#include "platform/posix/window_launcher.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/standard_streams.h"

namespace {

constexpr const char* WINDOW_PROGRAM = "orbitalis-window";

// The folder of the running executable (as the kernel knows it, whatever argv[0] says),
// or empty when it cannot be read.
std::string ownFolder() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string self(path.data(), static_cast<std::size_t>(length));
  const auto slash = self.rfind('/');
  return slash == std::string::npos ? std::string{} : self.substr(0, slash);
}

}  // namespace

// A build tree keeps both executables side by side; an install puts the window program
// into the program folder under libexec, found beside bin/ even when the installed tree
// was moved, else where the build was configured to install it. The first one that exists
// is started.
int launchWindowProgram() {
  const std::string own = ownFolder();
  const std::string folders[] = {own, own.empty() ? own : own + "/../libexec/orbitalis",
                                 ORBITALIS_LIBEXEC_DIR};
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    const std::string program = folder + "/" + WINDOW_PROGRAM;
    if (access(program.c_str(), F_OK) != 0) continue;
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), argv);
    writeStandardError("orbitalis: cannot start " + program + ": " + std::strerror(errno) + "\n");
    return 1;
  }
  writeStandardError(std::string("orbitalis: this build has no window support (") + WINDOW_PROGRAM +
                     " is not installed)\n");
  return 1;
}
