// Times a command as a whole process, started without a shell, with its standard input
// read from a file: the time from posix_spawn to wait4 of each run, and the processor time
// the kernel reports for it. Prints "name value" lines (seconds). (Its peak memory is left
// to GNU time: a spawned child's peak counts the memory it shared before its exec.)
//   orbitalis_spawn_timer RUNS WARMUPS INPUT -- COMMAND [ARGS...]
// INPUT is a file or /dev/null; standard output and error go to /dev/null.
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

struct Run {
  double wall, cpu;
};

// One run: the input opened afresh (its read position at the start), the clock read just
// before the spawn and just after the wait, as hyperfine does without a shell.
Run runOnce(const char* input, char** command) {
  const int in = ::open(input, O_RDONLY | O_CLOEXEC);
  const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (in < 0 || out < 0) {
    std::perror("open");
    std::exit(2);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  pid_t pid = -1;
  const double start = nowSeconds();
  const int failed = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
  if (failed != 0) {
    std::fprintf(stderr, "spawn %s: %s\n", command[0], std::strerror(failed));
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const double wall = nowSeconds() - start;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in);
  ::close(out);
  if (!WIFEXITED(status)) {
    std::fprintf(stderr, "%s did not exit normally\n", command[0]);
    std::exit(2);
  }
  return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: orbitalis_spawn_timer RUNS WARMUPS INPUT -- COMMAND [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]), warmups = std::atoi(argv[2]);
  const char* input = argv[3];
  char** command = argv + 5;
  for (int i = 0; i < warmups; ++i) runOnce(input, command);
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const Run run = runOnce(input, command);
    wall.push_back(run.wall);
    cpu.push_back(run.cpu);
  }
  std::printf("wall_median_s %.9f\n", median(wall));
  std::printf("wall_min_s %.9f\n", *std::min_element(wall.begin(), wall.end()));
  std::printf("cpu_median_s %.9f\n", median(cpu));
  std::printf("runs %d\n", runs);
  return 0;
}
