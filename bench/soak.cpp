// Long runs, kept out of the test command: many searches in one process with its memory and
// call depth watched, output to a pipe nobody reads, and storms of resizes in a
// pseudo-terminal. Each prints what it saw and exits 1 when something is wrong.
//   orbitalis_soak searches BINARY COUNT
//   orbitalis_soak closed-output BINARY
//   orbitalis_soak resize BINARY COUNT
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/posix/standard_streams.h"
#include "platform/stream/stream_host.h"
#include "tests/support/pty_program.h"
#include "tests/support/run_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Searches of every kind: found, not found, rejected first ("Redo from start"), edited with
// the editing keys, quoted; each ends back on the menu.
constexpr std::string_view SEARCHES[] = {
    "a26\r ",
    "sfe\r ",
    "niron\r ",
    "NIRON\r ",
    "a200\r ",
    "sxx\r ",
    "a1,2\r3\r ",
    "n\"lead\"\r ",
    "a\x1b"
    "26\x08"
    "6\r ",
    "s\x12"
    "f\x0b"
    "e\r ",
    "a\t103\r ",
    "nhydrogen\r ",
    "s  Au  \r ",
    "a\"1\r ",
};

// The searches, one after the other, `count` of them.
std::string searchKeys(std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys += SEARCHES[i % std::size(SEARCHES)];
  return keys;
}

// A file without a name holding `keys`, open for reading from its start; -1 on failure.
int keysFile(const std::string& keys) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  const bool written =
      std::fwrite(keys.data(), 1, keys.size(), file) == keys.size() && std::fflush(file) == 0;
  const int fd = written ? ::dup(::fileno(file)) : -1;
  std::fclose(file);
  if (fd >= 0) ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// A field of /proc/PID/status in KiB (VmRSS, VmStk, ...); -1 once the process is gone.
long statusKib(pid_t pid, std::string_view field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':')
      return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// Keys from a string for the program in this process; its end ends the program.
class StringKeys : public KeySource {
 public:
  explicit StringKeys(std::string keys) : keys_(std::move(keys)) {}
  KeyRead nextKeystroke(KeyWait) override {
    if (next_ == keys_.size()) return KeyRead::endOfInput();
    return KeyRead::of(Keystroke::character(static_cast<std::uint8_t>(keys_[next_++])));
  }
  void discardTypeAhead() override {}
  void pause(int) override {}
  bool inputIsConsole() const override { return false; }
  std::size_t read() const { return next_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// Where the stack stands when the host is asked to show the screen.
[[gnu::noinline]] std::uintptr_t stackPosition() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The menu as the program leaves it for its key: the quit item on row 15.
bool isMenu(const Screen& screen) {
  constexpr std::string_view QUIT_ITEM = "(Q)uit to DOS";
  for (std::size_t i = 0; i < QUIT_ITEM.size(); ++i)
    if (screen.cell(15, 20 + static_cast<int>(i)) != static_cast<std::uint8_t>(QUIT_ITEM[i])) return false;
  return true;
}

// The stream host, watched: at every menu poll the stack position, and now and then the
// resident memory of this process.
class WatchedStream : public Presenter {
 public:
  explicit WatchedStream(int fd)
      : stream_([fd](std::string_view bytes) { writeAll(fd, bytes); }, StreamHost::Writes::Held) {}
  void present(const Screen& screen, Moment moment) override {
    if (moment == Moment::PollKey && isMenu(screen)) {
      const std::uintptr_t depth = stackPosition();
      lowest = std::min(lowest, depth);
      highest = std::max(highest, depth);
      if (++menus % 1000 == 0) {
        const long rss = statusKib(::getpid(), "VmRSS");
        if (menus == 10000) rssAfterWarmUp = rss;
        rssHighest = std::max(rssHighest, rss);
        if (menus % 10000 == 0) rssSeries += " " + std::to_string(rss);
      }
    }
    stream_.present(screen, moment);
  }
  void bell(const Screen& now) override { stream_.bell(now); }
  bool outputIsConsole() const override { return false; }
  EndingNotes restore() override { return stream_.restore(); }

  std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
  long menus = 0, rssAfterWarmUp = 0, rssHighest = 0;
  std::string rssSeries;  // KiB at every 10,000th menu

 private:
  StreamHost stream_;
};

constexpr long RSS_GROWTH_ALLOWED_KIB = 64;

// The searches in this process (call depth and memory seen from inside), then in the real
// program (its resident memory and stack sampled from outside while it runs).
int searches(const char* binary, std::size_t count) {
  bool ok = true;
  {
    const int null = ::open("/dev/null", O_WRONLY);
    WatchedStream presenter(null);
    StringKeys keys(searchKeys(count));
    runSession(presenter, keys);
    ::close(null);
    const long growth = presenter.rssHighest - presenter.rssAfterWarmUp;
    std::printf(
        "in process: %zu searches, %ld menus; menu poll depth varies by %zu bytes; RSS %ld KiB after 10,000 "
        "menus, highest %ld KiB (+%ld); by 10,000 menus:%s\n",
        count, presenter.menus, static_cast<std::size_t>(presenter.highest - presenter.lowest),
        presenter.rssAfterWarmUp, presenter.rssHighest, growth, presenter.rssSeries.c_str());
    ok = ok && presenter.highest == presenter.lowest && growth <= RSS_GROWTH_ALLOWED_KIB &&
         presenter.menus >= static_cast<long>(count);
  }

  const int file = keysFile(searchKeys(count));
  if (file < 0) return 2;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(file, 0);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execl(binary, "orbitalis", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(file);
  long rssFirst = -1, rssHighest = 0, stackFirst = -1, stackHighest = 0, samples = 0;
  const auto start = Clock::now();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    const long rss = statusKib(pid, "VmRSS"), stack = statusKib(pid, "VmStk");
    if (rss > 0 && Clock::now() - start > std::chrono::milliseconds(200)) {
      if (rssFirst < 0) rssFirst = rss, stackFirst = stack;
      rssHighest = std::max(rssHighest, rss);
      stackHighest = std::max(stackHighest, stack);
      ++samples;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "real program: %zu searches in %.2f s, exit status %d; %ld samples: RSS %ld KiB at first, highest "
      "%ld KiB; stack %ld KiB at first, highest %ld KiB\n",
      count, seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1, samples, rssFirst, rssHighest, stackFirst,
      stackHighest);
  ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 && samples > 0 &&
       rssHighest - rssFirst <= RSS_GROWTH_ALLOWED_KIB && stackHighest == stackFirst;
  std::printf("%s\n", ok ? "constant memory and call depth" : "MEMORY OR CALL DEPTH GREW");
  return ok ? 0 : 1;
}

// The program with standard output a pipe whose reader is gone (from the start, or after
// `readFirst` bytes): it ends quietly, with status 0, at the first snapshot it cannot write.
struct ClosedOutput {
  const char* what;
  std::size_t readFirst;
};

bool closedOutput(const char* binary, const ClosedOutput& c) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return false;
  const int keys = keysFile(searchKeys(20000));
  if (keys < 0) return false;
  if (c.readFirst == 0) ::close(out[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(keys, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(binary, "orbitalis", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(keys);
  ::close(out[1]);
  ::close(err[1]);
  if (c.readFirst > 0) {
    std::string got(c.readFirst, '\0');
    std::size_t have = 0;
    while (have < c.readFirst) {
      const ssize_t n = ::read(out[0], got.data() + have, c.readFirst - have);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    ::close(out[0]);
  }
  std::string errors;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
    errors.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && errors.empty();
  const std::string ending = WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                               : "killed by signal " + std::to_string(WTERMSIG(status));
  std::printf("%s: %s (%s, %zu bytes on standard error)\n", c.what, ok ? "ends quietly" : "FAILS",
              ending.c_str(), errors.size());
  return ok;
}

// The same with the keys typed at a terminal and the snapshots to a pipe nobody reads: the
// program ends quietly and the terminal is as it was.
bool closedOutputWithTerminalKeys(const char* binary) {
  int out[2];
  if (::pipe(out) != 0) return false;
  ::close(out[0]);
  PtyProgram run(binary, {.outputFd = out[1]});
  ::close(out[1]);
  const std::optional<int> status = run.waitForEnd(std::chrono::seconds(20));
  const bool ok =
      status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 && sameModes(run.modes(), run.before);
  std::printf("closed output, keys from a terminal: %s\n", ok ? "ends quietly, terminal as it was" : "FAILS");
  return ok;
}

// Every way the output can close, each run to its end.
int closedOutputs(const char* binary) {
  bool ok = true;
  for (const ClosedOutput& c : {ClosedOutput{"closed from the start", 0},
                                ClosedOutput{"closed after the first snapshot's first bytes", 100},
                                ClosedOutput{"closed after 1 MB", 1 << 20}})
    ok = closedOutput(binary, c) && ok;
  ok = closedOutputWithTerminalKeys(binary) && ok;
  return ok ? 0 : 1;
}

// Resizes by the thousand, to sizes large and small (the notice), while a search is typed
// between them: afterwards, at 80x25, the picture is whole and the program where it was.
// Frames for a size the terminal has already left may still arrive after a resize; until
// the program is quiet at 80x25, the model only blames them for what no size would excuse.
int resizeStorm(const char* binary, int count) {
  PtyProgram run(binary);
  if (!run.waitUntil(menuShown)) return std::printf("no menu\n"), 1;
  const long rssBefore = statusKib(run.pid, "VmRSS");
  std::mt19937 random(7);
  const std::string typed = "nhydrog";
  const int every = std::max(1, count / static_cast<int>(typed.size()));
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    run.resize(5 + static_cast<int>(random() % 60), 20 + static_cast<int>(random() % 200));
    if (i % every == 0 && next < typed.size()) run.type(typed.substr(next++, 1));
    run.readOutput(0);
  }
  run.type(typed.substr(next));
  run.resize(25, 80);
  while (run.readOutput(300)) {
  }
  std::vector<std::string> faults;
  for (const std::string& fault : run.model.faults)
    if (fault.rfind("move", 0) != 0 && fault.rfind("write past", 0) != 0) faults.push_back(fault);
  run.model.faults.clear();
  const bool whole = run.model.unwrittenCells() == 0 &&
                     run.model.text(23, 17, 39) == "What is the name of the element? hydrog";
  run.type("en\r");
  const bool report = run.waitUntil([](const TerminalModel& m) {
    return m.contains("hydrogen's report sheet...") && m.unwrittenCells() == 0;
  });
  const long rssAfter = statusKib(run.pid, "VmRSS");
  run.type(" q");
  const std::optional<int> status = run.waitForEnd(std::chrono::seconds(20));
  faults.insert(faults.end(), run.model.faults.begin(), run.model.faults.end());
  const bool ok = whole && report && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 &&
                  faults.empty() && sameModes(run.modes(), run.before) &&
                  rssAfter - rssBefore <= RSS_GROWTH_ALLOWED_KIB;
  std::printf("%d resizes: %s, %s; %zu faults; RSS %ld KiB before, %ld KiB after; %s\n", count,
              whole ? "the line whole at 80x25" : "THE LINE NOT WHOLE AT 80x25",
              report ? "then its report sheet" : "NO REPORT SHEET", faults.size(), rssBefore, rssAfter,
              ok ? "ok" : "FAILS");
  for (const std::string& fault : faults) std::printf("  %s\n", fault.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "searches" && argc == 4) return searches(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (mode == "closed-output" && argc == 3) return closedOutputs(argv[2]);
  if (mode == "resize" && argc == 4) return resizeStorm(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr,
               "usage: orbitalis_soak searches BINARY COUNT | closed-output BINARY | resize BINARY COUNT\n");
  return 2;
}
