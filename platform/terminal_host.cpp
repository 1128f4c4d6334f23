// Raw mode, the alternate screen, the restore struct and the signal handlers, the
// self-pipe, and the poll that waits for keys without costing anything.
#include "platform/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "platform/standard_streams.h"

namespace {

// Everything a signal handler needs to put the terminal back: the saved modes and one
// precomputed string. It is the only state outside an object, because a handler can
// reach nothing else; it is written only while no terminal is in raw mode.
struct RestoreData {
  int terminalFd = -1;
  int pictureFd = -1;
  termios saved{};
  std::array<char, 64> text{};
  std::size_t textLength = 0;
  volatile std::sig_atomic_t active = 0;   // the terminal is in raw mode (and shows the picture)
  volatile std::sig_atomic_t wakeFd = -1;  // the self-pipe's writing end
};
RestoreData restoreData;

constexpr std::string_view ENTER_PICTURE = "\x1b[?1049h\x1b[?25l";
// The picture is erased before the alternate screen is left: a terminal resized meanwhile
// (tmux 3.3, for one) may otherwise carry its lower rows over onto the main screen.
constexpr std::string_view LEAVE_PICTURE = "\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l";

// Signals that end the program (sent with kill, or a crash): restore, then die of them.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals the wait loop handles through the self-pipe.
constexpr int LOOP_SIGNALS[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t SIGNAL_COUNT = std::size(ENDING_SIGNALS) + std::size(LOOP_SIGNALS);
constexpr std::size_t SIGNAL_STACK_BYTES = 64 * 1024;

// Puts the terminal back; only calls that a signal handler may make.
void putTerminalBack() {
  if (!restoreData.active) return;
  restoreData.active = 0;
  if (restoreData.pictureFd >= 0) {
    const char* text = restoreData.text.data();
    std::size_t left = restoreData.textLength;
    while (left > 0) {
      const ssize_t n = ::write(restoreData.pictureFd, text, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ::tcsetattr(restoreData.terminalFd, TCSAFLUSH, &restoreData.saved);
}

// The parent must see the real cause: the default action, raised again at once.
extern "C" void onEndingSignal(int signal) {
  putTerminalBack();
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
}

// Stop, continue and resize are only noted; the wait loop does the work.
extern "C" void onLoopSignal(int signal) {
  const int savedErrno = errno;
  const int fd = restoreData.wakeFd;
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// The monotonic clock in microseconds: quiet times and deadlines must not jump with the date.
long long nowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The start sequence goes out before anything can fail upward; a terminal that cannot be
// written to shows up at the first present.
void writeQuietly(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

TerminalHost::TerminalHost(const TerminalSetup& setup) : setup_(setup) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
  }
  restoreData.terminalFd = setup_.rawFd;
  restoreData.pictureFd = setup_.pictureFd;
  ::tcgetattr(setup_.rawFd, &restoreData.saved);
  if (setup_.graphics && setup_.pictureFd >= 0) graphics_.emplace(*setup_.graphics);
  // Kitty images outlive the alternate screen unless deleted; a sixel goes with the erase.
  std::string leave(setup_.graphics == GraphicsProtocol::Kitty ? KITTY_DELETE_ALL : "");
  leave += LEAVE_PICTURE;
  restoreData.textLength = setup_.pictureFd >= 0 ? leave.size() : 0;
  leave.copy(restoreData.text.data(), restoreData.textLength);
  restoreData.wakeFd = wakeWrite_;
  installSignals();
  enter();
}

// However the host goes away, the terminal is restored first.
TerminalHost::~TerminalHost() {
  restore();
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

// Handlers first, so that no moment exists with raw mode on and nobody to undo it. Crash
// handlers run on a stack of their own, so that a stack overflow still restores.
void TerminalHost::installSignals() {
  static_assert(SIGNAL_COUNT == std::tuple_size_v<decltype(previousActions_)>, "one saved action per signal");
  signalStack_.resize(SIGNAL_STACK_BYTES);
  stack_t stack{};
  stack.ss_sp = signalStack_.data();
  stack.ss_size = signalStack_.size();
  ::sigaltstack(&stack, &previousStack_);

  std::size_t slot = 0;
  for (int signal : ENDING_SIGNALS) {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    ::sigaction(signal, &action, &previousActions_[slot++]);
  }
  for (int signal : LOOP_SIGNALS) {
    struct sigaction action {};
    action.sa_handler = onLoopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, &previousActions_[slot++]);
  }
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as EPIPE and ends the program quietly
}

// The handlers and the signal stack that were there before, once the terminal is restored.
void TerminalHost::putSignalsBack() {
  std::size_t slot = 0;
  for (int signal : ENDING_SIGNALS) ::sigaction(signal, &previousActions_[slot++], nullptr);
  for (int signal : LOOP_SIGNALS) ::sigaction(signal, &previousActions_[slot++], nullptr);
  ::sigaltstack(&previousStack_, nullptr);
}

// Raw mode as cfmakeraw makes it (Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-\ and Ctrl-V are
// keys); keys typed before it stay in the kernel's queue. Nothing else is switched on and
// nothing is asked of the terminal: late answers would arrive as keystrokes.
void TerminalHost::enter() {
  termios raw = restoreData.saved;
  ::cfmakeraw(&raw);
  restoreData.active = 1;
  ::tcsetattr(setup_.rawFd, TCSANOW, &raw);
  if (setup_.pictureFd < 0) return;
  writeQuietly(setup_.pictureFd, ENTER_PICTURE);
  remeasure();
}

void TerminalHost::restore() {
  if (ended_) return;
  ended_ = true;
  putTerminalBack();
  restoreData.wakeFd = -1;
  putSignalsBack();
}

// The terminal's size as the kernel knows it; the next frame draws every cell.
void TerminalHost::remeasure() {
  winsize size{};
  if (::ioctl(setup_.pictureFd, TIOCGWINSZ, &size) != 0) size = {};
  output_.resize(size.ws_row, size.ws_col);
  if (graphics_) graphics_->resize({size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel});
}

std::string TerminalHost::pictureFrame(const Screen& screen) {
  const bool images = graphics_ && graphics_->fits();
  std::string bytes;
  if (images != graphicsShown_) {
    if (graphicsShown_) bytes = graphics_->erase();
    output_.invalidate();
    if (graphics_) graphics_->invalidate();
    graphicsShown_ = images;
  }
  bytes += images ? graphics_->frame(screen) : output_.frame(screen);
  return bytes;
}

// The last presented screen again, as far as the terminal needs it.
void TerminalHost::redraw() {
  if (setup_.pictureFd < 0 || !shownAny_) return;
  const std::string bytes = pictureFrame(shownScreen_);
  if (!bytes.empty()) writeAll(setup_.pictureFd, bytes);
}

// The terminal as it was while stopped; SIGSTOP, because a SIGTSTP with its default action
// does nothing in an orphaned process group and the program would go on in a cooked terminal.
void TerminalHost::suspend() {
  putTerminalBack();
  std::raise(SIGSTOP);
}

// Back from a stop (or from a SIGSTOP someone else sent): the modes the shell left are the
// ones to restore at the end; raw mode again and every cell drawn again.
void TerminalHost::resume() {
  if (ended_) return;
  if (!restoreData.active) ::tcgetattr(setup_.rawFd, &restoreData.saved);
  enter();
  output_.invalidate();
  if (graphics_) graphics_->invalidate();
  redraw();
}

// The signals the handlers noted, in the order they came, all of them read from the pipe.
void TerminalHost::handleLoopSignals() {
  unsigned char signals[64];
  for (;;) {
    const ssize_t n = ::read(wakeRead_, signals, sizeof signals);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      switch (signals[i]) {
        case SIGTSTP:
          suspend();
          break;
        case SIGCONT:
          resume();
          break;
        case SIGWINCH:
          if (setup_.pictureFd >= 0 && restoreData.active) {
            remeasure();
            redraw();
          }
          break;
      }
    }
  }
}

bool TerminalHost::waitReadable(int fd, int timeoutMs) {
  const long long deadline = timeoutMs < 0 ? 0 : nowUs() + timeoutMs * 1000LL;
  for (;;) {
    int remaining = -1;
    if (timeoutMs >= 0) remaining = static_cast<int>(std::max(0LL, (deadline - nowUs() + 999) / 1000));
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int n = ::poll(fds, 2, remaining);
    if (n < 0) {
      if (errno == EINTR) continue;
      return true;  // the read that follows reports what is wrong
    }
    if (fds[1].revents != 0) {
      handleLoopSignals();
      continue;
    }
    if (fd >= 0 && fds[0].revents != 0) return true;
    if (n == 0) return false;
  }
}

void TerminalHost::present(const Screen& screen, Moment) {
  if (setup_.pictureFd < 0 || ended_) return;
  // Most polls find the screen as it was: compare the value before looking at any cell.
  if (shownAny_ && screen == shownScreen_) return;
  shownScreen_ = screen;
  shownAny_ = true;
  const std::string bytes = pictureFrame(screen);
  if (!bytes.empty()) writeAll(setup_.pictureFd, bytes);
}

// BEL is the one control character written for its own sake.
void TerminalHost::bell(const Screen&) {
  if (setup_.pictureFd < 0 || ended_) return;
  writeAll(setup_.pictureFd, "\a");
}

// A terminal's bytes are decoded; redirected bytes never are.
KeyRead TerminalHost::nextKeystroke(KeyWait wait) {
  return setup_.decodeKeys ? nextDecoded(wait == KeyWait::Key) : pipedBytes_.next();
}

// A first empty poll returns at once; the ones after it wait IDLE_WAIT_MS in poll(), which
// a keystroke ends at once. Held bytes (a possible lone Esc) shorten the wait to their timeout.
KeyRead TerminalHost::nextDecoded(bool wait) {
  for (;;) {
    if (const auto key = decoder_.next()) {
      idlePolls_ = 0;
      return KeyRead::of(*key);
    }
    if (inputEnded_) return KeyRead::endOfInput();
    int timeout = wait ? -1 : (idlePolls_ > 0 ? IDLE_WAIT_MS : 0);
    const int held = decoder_.msUntilTimeout();
    if (held >= 0 && (timeout < 0 || held < timeout)) timeout = held;
    if (waitReadable(setup_.keysFd, timeout)) {
      if (!readTerminal()) {
        inputEnded_ = true;
        decoder_.elapsed(TermDecoder::ESC_TIMEOUT_MS);
      }
      continue;
    }
    tickDecoderClock();
    if (decoder_.hasKey()) continue;
    if (!wait) {
      ++idlePolls_;
      return KeyRead::none();
    }
  }
}

// Only what is there is read; the rest waits in the kernel, the type-ahead queue.
bool TerminalHost::readTerminal() {
  unsigned char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(setup_.keysFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) return false;
    decoderClockUs_ = nowUs();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i]);
    return true;
  }
}

// The decoder hears of the quiet since it last heard anything, in whole milliseconds.
void TerminalHost::tickDecoderClock() {
  const long long now = nowUs();
  const long long ms = (now - decoderClockUs_) / 1000;
  if (ms <= 0) return;
  decoder_.elapsed(static_cast<int>(std::min(ms, 1000000LL)));
  decoderClockUs_ += ms * 1000;
}

// Keys already decoded and those still in the kernel's queue are dropped alike.
void TerminalHost::discardTypeAhead() {
  if (!setup_.decodeKeys) {
    pipedBytes_.discardTypeAhead();
    return;
  }
  decoder_.clear();
  ::tcflush(setup_.keysFd, TCIFLUSH);
}

// A pause that still answers stop, continue and resize.
void TerminalHost::pause(int milliseconds) {
  const long long deadline = nowUs() + milliseconds * 1000LL;
  for (long long left = milliseconds * 1000LL; left > 0; left = deadline - nowUs())
    waitReadable(-1, static_cast<int>((left + 999) / 1000));
}
