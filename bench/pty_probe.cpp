// Measures the program on the terminal host through a pseudo-terminal of 80x25, as a user's
// terminal sees it: how often it wakes and the processor time it takes while it waits on
// the menu or in a line, how long a keystroke takes to reach the screen, and how many
// bytes a search writes; and, as the reference for the latency, how long the pseudo-terminal
// itself takes to bring a byte back from a raw echo. Prints "name value" lines.
//   orbitalis_pty_probe idle BINARY SECONDS menu|line
//   orbitalis_pty_probe latency BINARY ROUNDS
//   orbitalis_pty_probe echo ROUNDS
//   orbitalis_pty_probe bytes BINARY
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The monotonic clock, which no change of the wall clock moves.
long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The program on the slave side of a new pseudo-terminal, its controlling terminal.
class Child {
 public:
  explicit Child(const char* binary) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) die("openpty");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      ::setenv("TERM", "xterm", 1);
      if (binary == nullptr) echoRaw();
      ::execl(binary, "orbitalis", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(slave);
  }
  ~Child() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The slave side in raw mode, every byte read written straight back: the least a program
  // on the pseudo-terminal can do for a key.
  [[noreturn]] static void echoRaw() {
    termios raw{};
    ::tcgetattr(0, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(0, TCSANOW, &raw);
    if (::write(1, "+", 1) != 1) ::_exit(1);  // raw from here on
    char buffer[256];
    for (ssize_t n; (n = ::read(0, buffer, sizeof buffer)) > 0;)
      if (::write(1, buffer, static_cast<std::size_t>(n)) != n) break;
    ::_exit(0);
  }

  static void die(const char* what) {
    std::perror(what);
    std::exit(2);
  }

  void type(std::string_view key) {
    if (::write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) die("write");
  }

  // Everything the program writes until `quietMs` pass without a byte, after waiting up to
  // `firstMs` for the first one. The time of the last byte is when the frame was complete.
  struct Burst {
    std::string bytes;
    long long lastNs = 0;
  };
  Burst readBurst(int quietMs, int firstMs = 2000) {
    Burst burst;
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      const int ready = ::poll(&fd, 1, burst.bytes.empty() ? firstMs : quietMs);
      if (ready <= 0) return burst;
      char buffer[8192];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return burst;
      burst.lastNs = nowNs();
      burst.bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Reads until the menu's quit item has been drawn and the program has gone quiet.
  std::string untilMenu() {
    std::string all;
    const long long deadline = nowNs() + 10'000'000'000LL;
    while (all.find("(Q)uit to DOS") == std::string::npos) {
      if (nowNs() > deadline) die("no menu");
      all += readBurst(50).bytes;
    }
    return all + readBurst(50, 50).bytes;
  }

  // Everything the program writes in the next `ms` milliseconds, read as it comes.
  std::size_t drainFor(int ms) {
    std::size_t bytes = 0;
    const long long deadline = nowNs() + ms * 1000000LL;
    for (long long left = deadline - nowNs(); left > 0; left = deadline - nowNs()) {
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(left / 1000000 + 1)) <= 0) continue;
      char buffer[8192];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes += static_cast<std::size_t>(n);
    }
    return bytes;
  }

  // The scheduler's counts summed over every thread of the program: nanoseconds run on a
  // processor, and context switches (each wake-up from a wait is one, and so is each time
  // the program is put off a processor while it runs).
  struct Counts {
    long long cpuNs = 0, switches = 0;
  };
  Counts counts() const { return countsOf(pid_); }

  static Counts countsOf(pid_t pid) {
    Counts total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr) die("opendir");
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string task = tasks + "/" + entry->d_name;
      std::ifstream schedstat(task + "/schedstat");
      long long ns = 0;
      schedstat >> ns;
      total.cpuNs += ns;
      std::ifstream status(task + "/status");
      std::string line;
      while (std::getline(status, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        if (key == "voluntary_ctxt_switches" || key == "nonvoluntary_ctxt_switches")
          total.switches += std::atoll(line.c_str() + colon + 1);
      }
    }
    ::closedir(dir);
    return total;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// The middle value: one slow round (a scheduler hiccup) does not move it.
long long median(std::vector<long long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// How often the program wakes and the share of one processor it takes while it waits for
// a key on the menu, or in a line (the number search's prompt, opened with "a").
int idle(const char* binary, int seconds, const std::string& where) {
  Child child(binary);
  child.untilMenu();
  if (where == "line") {
    child.type("a");
    if (child.readBurst(100).bytes.empty()) Child::die("no prompt");
  }
  child.drainFor(200);
  const Child::Counts before = child.counts();
  const long long start = nowNs();
  const std::size_t written = child.drainFor(seconds * 1000);
  const long long elapsed = nowNs() - start;
  const Child::Counts after = child.counts();
  const double elapsedSeconds = static_cast<double>(elapsed) / 1e9;
  std::printf("idle_cpu_percent %.4f\n",
              100.0 * static_cast<double>(after.cpuNs - before.cpuNs) / static_cast<double>(elapsed));
  std::printf("idle_wakeups %lld\n", after.switches - before.switches);
  std::printf("idle_wakeups_per_second %.2f\n",
              static_cast<double>(after.switches - before.switches) / elapsedSeconds);
  std::printf("idle_bytes %zu\n", written);
  std::printf("idle_seconds %.2f\n", elapsedSeconds);
  return 0;
}

// A search typed key by key and the way back: each key's time from its write to the last
// byte of the frame it causes.
struct TimedKey {
  const char* name;
  std::string_view bytes;
};
// clang-format off
constexpr TimedKey SEARCH_KEYS[] = {
    {"menu_key", "a"}, {"typed_2", "2"}, {"typed_6", "6"}, {"enter_report", "\r"}, {"any_key_menu", " "},
};
// clang-format on

// Each key's time from its write to the last byte it brings back, `rounds` times.
std::map<std::string, std::vector<long long>> keyTimes(Child& child, int rounds) {
  std::map<std::string, std::vector<long long>> times;
  for (int round = 0; round < rounds; ++round) {
    for (const TimedKey& key : SEARCH_KEYS) {
      const long long sent = nowNs();
      child.type(key.bytes);
      const Child::Burst burst = child.readBurst(15);
      if (burst.bytes.empty()) Child::die(key.name);
      times[key.name].push_back(burst.lastNs - sent);
    }
  }
  return times;
}

// The figure is the slowest key's median, so that no kind of key is hidden by faster ones.
int latency(const char* binary, int rounds) {
  Child child(binary);
  child.untilMenu();
  auto times = keyTimes(child, rounds);
  long long worst = 0;
  for (const TimedKey& key : SEARCH_KEYS) {
    const long long m = median(times[key.name]);
    worst = std::max(worst, m);
    std::printf("latency_us_%s %.1f\n", key.name, static_cast<double>(m) / 1000.0);
  }
  std::printf("latency_us %.1f\n", static_cast<double>(worst) / 1000.0);
  return 0;
}

// The same keys echoed raw: the median over all of them.
int echo(int rounds) {
  Child child(nullptr);
  if (child.readBurst(50).bytes != "+") Child::die("no raw echo");
  std::vector<long long> all;
  for (const auto& [name, times] : keyTimes(child, rounds)) all.insert(all.end(), times.begin(), times.end());
  std::printf("echo_latency_us %.1f\n", static_cast<double>(median(all)) / 1000.0);
  return 0;
}

// Everything the terminal host writes from its start to the menu, for a search typed key by
// key and its report sheet, and back to the menu.
int bytes(const char* binary) {
  Child child(binary);
  const std::size_t menu = child.untilMenu().size();
  std::size_t search = 0, back = 0;
  for (std::string_view key : {"a", "2", "6", "\r"}) {
    child.type(key);
    search += child.readBurst(50).bytes.size();
  }
  child.type(" ");
  back = child.readBurst(50).bytes.size();
  std::printf("bytes_first_menu %zu\nbytes_search_and_report %zu\nbytes_back_to_menu %zu\n", menu, search,
              back);
  std::printf("bytes %zu\n", menu + search + back);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "idle" && argc == 5) return idle(argv[2], std::atoi(argv[3]), argv[4]);
  if (mode == "latency" && argc == 4) return latency(argv[2], std::atoi(argv[3]));
  if (mode == "echo" && argc == 3) return echo(std::atoi(argv[2]));
  if (mode == "bytes" && argc == 3) return bytes(argv[2]);
  std::fprintf(stderr,
               "usage: orbitalis_pty_probe idle BINARY SECONDS menu|line | latency BINARY ROUNDS | echo "
               "ROUNDS | bytes "
               "BINARY\n");
  return 2;
}
