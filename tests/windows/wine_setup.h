// What the tests of orbitalis.exe under wine share: where the programs and the wine
// prefixes are, and why the Windows program cannot run here, if it cannot.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace wine {

inline const std::string LINUX_BINARY = ORBITALIS_BINARY;
inline const std::string WINDOWS_BINARY = ORBITALIS_WINDOWS_BINARY;
inline const std::string WINE_PREFIX = ORBITALIS_WINE_PREFIX;
inline const std::string CONSOLE_WINE_PREFIX = ORBITALIS_CONSOLE_WINE_PREFIX;

inline bool runnable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// Why orbitalis.exe cannot run here, or nothing.
inline std::optional<std::string> whyNotRunnable() {
  if (!runnable("/usr/bin/wine")) return "wine is not installed";
  if (WINDOWS_BINARY.empty() || ::access(WINDOWS_BINARY.c_str(), R_OK) != 0)
    return "orbitalis.exe is not built (./setup.sh windows builds it)";
  if (::access((WINE_PREFIX + "/system.reg").c_str(), R_OK) != 0) return "the wine prefix is not prepared";
  return std::nullopt;
}

#define SKIP_WITHOUT_WINE() \
  if (const auto why = whyNotRunnable()) GTEST_SKIP() << *why << ": orbitalis.exe is not tested"

// How a test starts a Windows program under wine: in the prepared prefix, wine's own
// messages off, no display, and a UTF-8 locale (wine reads its arguments as UTF-8 only in one).
inline std::vector<std::string> wineCommand() {
  return {"/usr/bin/env",   "-u",           "DISPLAY", "WINEPREFIX=" + WINE_PREFIX, "WINEDEBUG=-all",
          "LC_ALL=C.UTF-8", "/usr/bin/wine"};
}

}  // namespace wine
