// Standard descriptors at the start and the ending's message at the end.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
