// Standard descriptors at the start, every write of a picture, and the ending's message at the end.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/stop.h"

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

void repeatEndingMessage(const std::string& message) {
  if (message.empty()) return;
  std::string line;
  for (char c : message)
    if (c >= ' ' && c <= '~') line += c;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ProgramEnd{ProgramEndReason::EndOfInput, {}};
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}
