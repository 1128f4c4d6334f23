#!/usr/bin/env bash
# Keeps the dependency direction: console/ is the emulated console and includes no host,
# catalogue/ and lookup/ are the program; none of them includes a POSIX or SDL header.
# Prints each include that breaks the rule and exits 1 if there is any.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
status=0
report() { echo "$1"; status=1; }

host_headers='#include <(unistd|fcntl|termios|poll|signal|pty|util)\.h>|#include <sys/|#include <SDL|#include "SDL'
while IFS= read -r hit; do report "host header outside platform/: $hit"; done < <(
  grep -rnE "$host_headers" console catalogue lookup)

# What each folder may include of the project.
check_folder() {  # folder allowed-pattern
  while IFS= read -r hit; do report "$1 must not include: $hit"; done < <(
    grep -rnE '#include "' "$1" | grep -vE "#include \"($2)")
}
check_folder console 'console/'
check_folder catalogue 'catalogue/|console/'
check_folder lookup 'lookup/|catalogue/|console/'
# platform/ has one room per host and one per shared part; a host uses the shared rooms,
# never another host.
check_folder platform/common 'platform/common/|console/'
check_folder platform/picture 'platform/picture/|console/'
check_folder platform/posix 'platform/posix/|platform/common/|console/'
check_folder platform/stream 'platform/stream/|platform/posix/|console/'
check_folder platform/plain 'platform/plain/|platform/posix/|console/'
check_folder platform/terminal 'platform/terminal/|platform/posix/|platform/picture/|platform/common/|console/'
check_folder platform/window 'platform/window/|platform/posix/|platform/picture/|console/'
check_folder platform/web 'platform/web/|platform/picture/|console/'
# The Windows console host shares the common rules and the stream host's snapshots, whose
# writing is each system's own; the snapshots themselves include nothing of POSIX.
check_folder platform/windows 'platform/windows/|platform/common/|console/'
while IFS= read -r hit; do report "the snapshots must stay portable: $hit"; done < <(
  grep -nHE '#include "platform/posix/|#include <(unistd|fcntl|poll)\.h>' platform/stream/stream_host.h platform/stream/stream_host.cpp)
while IFS= read -r hit; do report "a file of platform/ outside its rooms: $hit"; done < <(
  find platform -maxdepth 1 -type f)

# The executables wire hosts to the program; the test support is never part of them.
while IFS= read -r hit; do report "an executable must not include: $hit"; done < <(
  grep -nHE '#include "' main.cpp window_main.cpp windows_main.cpp 2>/dev/null | grep -vE '#include "(lookup|catalogue|console|platform)/')
exit $status
