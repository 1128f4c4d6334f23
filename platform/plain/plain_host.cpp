// Lines in and out on the terminal as the user keeps it: the transcript at each wait, lines
// read in the terminal's line mode, Ctrl-C through a self-pipe.
#include "platform/plain/plain_host.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/cp437.h"
#include "console/stop.h"
#include "platform/plain/typed_line.h"
#include "platform/posix/standard_streams.h"

namespace {

// The self-pipe's writing end, the one thing the SIGINT handler can reach.
volatile sig_atomic_t interruptFd = -1;

extern "C" void onInterrupt(int) {
  const int savedErrno = errno;
  const int fd = interruptFd;
  if (fd >= 0) {
    const unsigned char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

constexpr Keystroke ENTER = Keystroke::character(13), CTRL_C = Keystroke::character(3);

// The monotonic clock in milliseconds, for pauses that Ctrl-C does not cut short.
long long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

PlainHost::PlainHost(const PlainSetup& setup)
    : setup_(setup),
      inputTerminal_(::isatty(setup.inputFd) == 1),
      outputTerminal_(::isatty(setup.outputFd) == 1),
      transcript_(setup.words) {
  // Ctrl-C typed at another terminal than the input's stays a signal.
  if (!inputTerminal_) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  interruptFd = wakeWrite_;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  handlingInterrupt_ = ::sigaction(SIGINT, &action, &previousInterrupt_) == 0;
}

PlainHost::~PlainHost() {
  restore();
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

// Nothing was hidden: every message is on the terminal as a line of text already.
EndingNotes PlainHost::restore() {
  if (!handlingInterrupt_) return {};
  handlingInterrupt_ = false;
  ::sigaction(SIGINT, &previousInterrupt_, nullptr);
  interruptFd = -1;
  return {};
}

// While a typed line is handed out the terminal already shows it: its screens are seen,
// not told (the screen after its last key too, when the input ended before its Enter).
void PlainHost::present(const Screen& screen, Moment moment) {
  moment_ = moment;
  if (!pending_.empty() || lineCutShort_) {
    lineCutShort_ = lineCutShort_ && !pending_.empty();
    transcript_.seen(screen);
    return;
  }
  std::string text = transcript_.tell(screen, moment);
  if (text.empty()) return;
  if (lineOpen_) text.insert(0, 1, '\n');
  lineOpen_ = !text.ends_with('\n');
  writeAll(setup_.outputFd, text);
}

// BEL reaches a terminal; a file or pipe gets none.
void PlainHost::bell(const Screen&) {
  if (outputTerminal_) writeAll(setup_.outputFd, "\a");
}

KeyRead PlainHost::nextKeystroke(KeyWait wait) {
  for (;;) {
    if (takeInterrupt()) return KeyRead::of(CTRL_C);
    if (!pending_.empty()) {
      const Keystroke key = pending_.front();
      pending_.pop_front();
      return KeyRead::of(key);
    }
    if (takeLine()) continue;
    if (inputEnded_) return KeyRead::endOfInput();
    if (wait == KeyWait::No) return KeyRead::none();
    readInput();
  }
}

bool PlainHost::takeLine() {
  const std::size_t end = read_.find('\n');
  if (end == std::string::npos && !(inputEnded_ && !read_.empty())) return false;
  const bool lineEnded = end != std::string::npos;
  std::string_view line(read_.data(), lineEnded ? end : read_.size());
  if (line.ends_with('\r')) line.remove_suffix(1);  // a line of a text file from elsewhere
  const std::vector<Keystroke> keys = typedLineKeys(line);
  read_.erase(0, lineEnded ? end + 1 : read_.size());
  echo(keys, lineEnded);
  lineOpen_ = !lineEnded;
  if (moment_ == Moment::EditKey) {
    pending_.assign(keys.begin(), keys.end());
    if (lineEnded) pending_.push_back(ENTER);
    lineCutShort_ = !lineEnded && !keys.empty();
  } else {
    pending_.push_back(keys.empty() ? ENTER : keys.front());
  }
  return true;
}

// A failed poll falls through to the read, which says what is wrong.
void PlainHost::readInput() {
  pollfd fds[2] = {{setup_.inputFd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  while (::poll(fds, wakeRead_ >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) {
  }
  if (wakeRead_ >= 0 && fds[1].revents != 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(setup_.inputFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0)
      throw ProgramEnd{ProgramEndReason::HostError,
                       std::string("cannot read standard input: ") + std::strerror(errno)};
    if (n == 0) inputEnded_ = true;
    read_.append(buffer, static_cast<std::size_t>(n));
    return;
  }
}

// Ctrl-C takes the place of whatever was typed before it, as a break would.
bool PlainHost::takeInterrupt() {
  if (wakeRead_ < 0) return false;
  unsigned char bytes[64];
  bool interrupted = false;
  while (::read(wakeRead_, bytes, sizeof bytes) > 0) interrupted = true;
  if (interrupted) {
    pending_.clear();
    read_.clear();
    lineOpen_ = true;  // the terminal echoed the signal's key after what was typed
  }
  return interrupted;
}

// A terminal echoes as its settings say (an editor shell shows the line itself); a file or a
// pipe shows nothing, so its lines are written after their prompts and the output reads as
// the session went.
void PlainHost::echo(const std::vector<Keystroke>& keys, bool lineEnded) {
  if (inputTerminal_) return;
  std::string text;
  for (const Keystroke& key : keys) appendUtf8(text, key.code == '\t' ? U' ' : CP437_TO_UNICODE[key.code]);
  if (lineEnded) text += '\n';
  if (!text.empty()) writeAll(setup_.outputFd, text);
}

// What was typed before the stop's key is asked for is dropped, the terminal's own line
// included.
void PlainHost::discardTypeAhead() {
  takeInterrupt();
  pending_.clear();
  read_.clear();
  if (inputTerminal_) ::tcflush(setup_.inputFd, TCIFLUSH);
}

void PlainHost::pause(int milliseconds) {
  const long long deadline = nowMs() + milliseconds;
  for (long long left = milliseconds; left > 0; left = deadline - nowMs())
    ::poll(nullptr, 0, static_cast<int>(left));
}
