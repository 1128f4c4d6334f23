// Times commands as whole processes, started without a shell, in interleaved rounds: each
// round runs every command once, in an order that turns from round to round, so that a
// machine that slows down for a while slows every command alike and their ratios hold. Each
// run is timed from posix_spawn to wait4, with its standard input read from a file and its
// standard output written to a file; the kernel's processor time for it is kept too. Prints
// "NAME figure value" lines (seconds). (Peak memory is left to GNU time: a spawned child's
// peak counts the memory it shared before its exec.)
//   orbitalis_spawn_timer ROUNDS WARMUPS -- NAME INPUT OUTPUT COMMAND [ARGS...] [-- NAME ...]...
// INPUT is a file or /dev/null; OUTPUT a file (made empty before each run) or /dev/null;
// standard error goes to /dev/null.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

double nowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The middle value, so that one run the scheduler delayed does not move the figure.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Command {
  const char* name;
  const char* input;
  const char* output;
  std::vector<char*> argv;  // ends with a null pointer
  std::vector<double> wall, cpu;
};

[[noreturn]] void fail(const char* what, const char* detail) {
  std::fprintf(stderr, "orbitalis_spawn_timer: %s %s\n", what, detail);
  std::exit(2);
}

// One run: the input opened afresh (its read position at the start), the output emptied, the
// clock read just before the spawn and just after the wait, as hyperfine does without a shell.
void runOnce(Command& command, bool keep) {
  const int in = ::open(command.input, O_RDONLY | O_CLOEXEC);
  const int out = ::open(command.output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (in < 0) fail("cannot open", command.input);
  if (out < 0 || err < 0) fail("cannot open", command.output);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t pid = -1;
  const double start = nowSeconds();
  const int failed = posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
  if (failed != 0) fail("cannot start", command.argv[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wall = nowSeconds() - start;
  posix_spawn_file_actions_destroy(&actions);
  for (const int fd : {in, out, err}) ::close(fd);
  if (!WIFEXITED(status)) fail("did not exit normally:", command.name);
  if (!keep) return;
  command.wall.push_back(wall);
  command.cpu.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

// The groups after each "--": a name, the input, the output, then the command line.
std::vector<Command> commandsOf(int argc, char** argv) {
  std::vector<Command> commands;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      if (argc - i < 5) fail("a command needs", "NAME INPUT OUTPUT COMMAND");
      commands.push_back({argv[i + 1], argv[i + 2], argv[i + 3], {}, {}, {}});
      i += 3;
    } else {
      if (commands.empty()) fail("expected -- before", argv[i]);
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (Command& command : commands) command.argv.push_back(nullptr);
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || std::string_view(argv[3]) != "--") {
    std::fprintf(stderr,
                 "usage: orbitalis_spawn_timer ROUNDS WARMUPS -- NAME INPUT OUTPUT COMMAND [ARGS...] "
                 "[-- NAME INPUT OUTPUT COMMAND [ARGS...]]...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]), warmups = std::atoi(argv[2]);
  std::vector<Command> commands = commandsOf(argc - 3, argv + 3);
  const std::size_t n = commands.size();
  for (int round = -warmups; round < rounds; ++round) {
    const std::size_t first = static_cast<std::size_t>(round + warmups) % n;
    for (std::size_t k = 0; k < n; ++k) runOnce(commands[(first + k) % n], round >= 0);
  }
  for (const Command& command : commands) {
    std::printf("%s wall_median_s %.9f\n", command.name, median(command.wall));
    std::printf("%s wall_min_s %.9f\n", command.name,
                *std::min_element(command.wall.begin(), command.wall.end()));
    std::printf("%s cpu_median_s %.9f\n", command.name, median(command.cpu));
    std::printf("%s runs %d\n", command.name, rounds);
  }
  return 0;
}
