// Prints the functions a run of a program enters, in the order it first enters them, run on
// this machine's own processor (so with the string functions the C library picks for it): a
// breakpoint on each entry given, taken away when it is first hit. tools/make_link_order.sh
// uses it.
//   trace_functions [--terminal] ENTRIES INPUT PROGRAM [ARGS...]
// ENTRIES holds one offset into the program's file mapping a line, in hexadecimal (the
// symbols' addresses of a position-independent program); each offset entered is printed once,
// as given. The program reads its standard input from INPUT and writes its output to the null
// device; with --terminal it runs on a pseudo-terminal of 80x25 instead, INPUT's bytes typed
// into it one by one, a pause after each, its output read and dropped (the keys should end
// the program). The status is 1 when the program cannot be traced or enters none of the
// entries.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr long BREAKPOINT = 0xcc;  // int3

// Where the program file's first byte is mapped in the stopped process, or 0.
std::uintptr_t programBase(pid_t pid, const char* program) {
  char resolved[PATH_MAX];
  if (realpath(program, resolved) == nullptr) return 0;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions >> offset >> device >> inode >> path;
    if (path == resolved && std::stoull(offset, nullptr, 16) == 0) return std::stoull(range, nullptr, 16);
  }
  return 0;
}

// Puts `byte` at `address` in the stopped process, the bytes around it kept; false if it
// cannot.
bool pokeByte(pid_t pid, std::uintptr_t address, long byte) {
  errno = 0;
  const long word = ptrace(PTRACE_PEEKTEXT, pid, address, nullptr);
  if (errno != 0) return false;
  const long changed =
      static_cast<long>((static_cast<unsigned long>(word) & ~0xfful) | static_cast<unsigned long>(byte));
  return ptrace(PTRACE_POKETEXT, pid, address, changed) == 0;
}

// In the child: stopped for the tracer at its exec of `command`.
[[noreturn]] void execTraced(char** command) {
  if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
  execv(command[0], command);
  _exit(127);
}

[[noreturn]] void runTraced(const char* input, char** command) {
  const int in = open(input, O_RDONLY);
  const int out = open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
  execTraced(command);
}

// Reads and drops what the terminal's program writes for `milliseconds`; false once the
// program has closed it.
bool dropOutput(int terminal, int milliseconds) {
  char buffer[4096];
  pollfd ready{.fd = terminal, .events = POLLIN, .revents = 0};
  while (poll(&ready, 1, milliseconds) > 0) {
    if (read(terminal, buffer, sizeof buffer) <= 0) return false;
  }
  return true;
}

// Types `keys` into the terminal, a pause after each for the program to answer, then reads
// its output until it closes the terminal.
void typeKeys(int terminal, std::string keys) {
  constexpr int START_MS = 300, PAUSE_MS = 50;
  bool open = dropOutput(terminal, START_MS);
  for (const char key : keys) {
    if (!open || write(terminal, &key, 1) != 1) break;
    open = dropOutput(terminal, PAUSE_MS);
  }
  while (open) open = dropOutput(terminal, PAUSE_MS);
}

}  // namespace

int main(int argc, char** argv) {
  const bool onTerminal = argc > 1 && std::string_view(argv[1]) == "--terminal";
  if (onTerminal) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: trace_functions [--terminal] ENTRIES INPUT PROGRAM [ARGS...]\n");
    return 2;
  }
  std::vector<std::uintptr_t> entries;
  std::ifstream listed(argv[1]);
  for (std::string line; std::getline(listed, line);) {
    if (!line.empty()) entries.push_back(std::stoull(line, nullptr, 16));
  }

  int terminal = -1;
  winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  const pid_t pid = onTerminal ? forkpty(&terminal, nullptr, nullptr, &size) : fork();
  if (pid < 0) return 1;
  if (pid == 0 && onTerminal) execTraced(argv + 3);
  if (pid == 0) runTraced(argv[2], argv + 3);

  // The first stop is the exec's, before the program's first instruction.
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
    std::fprintf(stderr, "trace_functions: %s did not start\n", argv[3]);
    return 1;
  }
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_EXITKILL));
  const std::uintptr_t base = programBase(pid, argv[3]);
  if (base == 0) {
    std::fprintf(stderr, "trace_functions: no mapping of %s\n", argv[3]);
    return 1;
  }

  // Each entry's own first byte, put back when the breakpoint over it is hit.
  std::unordered_map<std::uintptr_t, long> original;
  for (const std::uintptr_t entry : entries) {
    const std::uintptr_t address = base + entry;
    if (original.contains(address)) continue;
    errno = 0;
    const long word = ptrace(PTRACE_PEEKTEXT, pid, address, nullptr);
    if (errno != 0 || !pokeByte(pid, address, BREAKPOINT)) {
      std::fprintf(stderr, "trace_functions: cannot set a breakpoint at %jx\n",
                   static_cast<std::uintmax_t>(entry));
      return 1;
    }
    original.emplace(address, word & 0xff);
  }

  std::thread typist;
  if (onTerminal) {
    std::ifstream typed(argv[2], std::ios::binary);
    typist = std::thread(typeKeys, terminal, std::string(std::istreambuf_iterator<char>(typed), {}));
  }
  std::vector<std::uintptr_t> entered;
  int pending = 0;  // a signal the program received, passed on as it continues
  for (;;) {
    if (ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<std::intptr_t>(pending))) != 0)
      break;
    if (waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) break;
    pending = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
    user_regs_struct registers{};
    if (pending != 0 || ptrace(PTRACE_GETREGS, pid, nullptr, &registers) != 0) continue;
    const std::uintptr_t at = registers.rip - 1;
    const auto hit = original.find(at);
    if (hit == original.end()) continue;
    registers.rip = at;
    if (!pokeByte(pid, at, hit->second) || ptrace(PTRACE_SETREGS, pid, nullptr, &registers) != 0) {
      std::fprintf(stderr, "trace_functions: cannot take the breakpoint at %jx away\n",
                   static_cast<std::uintmax_t>(at - base));
      kill(pid, SIGKILL);  // the terminal closes, and the typing ends with it
      entered.clear();
      break;
    }
    original.erase(hit);
    entered.push_back(at - base);
  }
  if (typist.joinable()) typist.join();
  for (const std::uintptr_t offset : entered) std::printf("%jx\n", static_cast<std::uintmax_t>(offset));
  return entered.empty() ? 1 : 0;
}
