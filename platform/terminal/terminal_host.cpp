// Raw mode, the alternate screen, the restore struct and the signal handlers, the
// self-pipe, and the poll that waits for keys without costing anything.
#include "platform/terminal/terminal_host.h"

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
#include <utility>

#include "console/stop.h"
#include "platform/posix/standard_streams.h"
#include "platform/terminal/kitty_image.h"

namespace {

// Everything a signal handler needs to put the terminal back: the saved modes and one
// precomputed string. It is the only state outside an object, because a handler can
// reach nothing else; it is written only while no terminal is in raw mode, but for the
// string, which is swapped whole.
struct RestoreData {
  int terminalFd = -1;
  int pictureFd = -1;
  // The picture's terminal opened once more, non-blocking, for the handlers alone: a terminal
  // whose output is stopped (Ctrl-S) must not keep a signal from ending the program. Its own
  // open file, so that the descriptors the shell shares never become non-blocking.
  int signalPictureFd = -1;
  termios saved{};
  // The string is replaced while the program runs (where the prompt goes under a picture
  // left on the screen): the new one is written into the other buffer, then `current` is
  // switched, so that a handler always finds a whole string.
  std::array<std::array<char, 64>, 2> texts{};
  std::array<std::size_t, 2> lengths{};
  volatile std::sig_atomic_t current = 0;
  volatile std::sig_atomic_t active = 0;   // the terminal is in raw mode (and shows the picture)
  volatile std::sig_atomic_t wakeFd = -1;  // the self-pipe's writing end
  // Behind the notice with the held keys at their bound the terminal is not read, and its
  // Ctrl-C reaches the program as SIGINT: a key then, noted like the loop's signals.
  volatile std::sig_atomic_t interruptIsKey = 0;
};
RestoreData restoreData;

// The next restore string goes into the buffer no handler reads, then becomes the current one.
void setRestoreText(std::string_view text) {
  const int next = 1 - restoreData.current;
  const std::size_t length = std::min(text.size(), restoreData.texts[next].size());
  text.copy(restoreData.texts[next].data(), length);
  restoreData.lengths[next] = length;
  restoreData.current = next;
}

constexpr std::string_view ENTER_PICTURE = "\x1b[?1049h\x1b[?25l";

// Leaving the picture: it is erased before the alternate screen is left (a terminal resized
// meanwhile, tmux 3.3 for one, may otherwise carry its lower rows over onto the main screen),
// and the cursor goes to column 1 of `promptRow` (0: where it is), so that in a terminal
// without an alternate screen (GNU screen as Debian sets it up) the shell's prompt starts on
// a line of its own: the line below the console's cursor (under a stop's message, where the
// console goes on), or the top after quit has cleared the console.
std::string leavePicture(int promptRow) {
  std::string text = "\x1b[0m\x1b[2J";
  if (promptRow > 0) text += "\x1b[" + std::to_string(promptRow) + "H";
  return text + "\x1b[?25h\x1b[?1049l";
}
// A picture that stays on the normal screen is drawn there with the cursor hidden.
constexpr std::string_view ENTER_NORMAL_SCREEN = "\x1b[?25l";

// Leaving a picture on the normal screen: the cursor on the line below the lowest shown row
// (0: none), what is below it erased in the terminal's own colours, the cursor shown.
std::string leaveNormalScreen(int lowestRow) {
  std::string text = "\x1b[0m";
  if (lowestRow > 0) text += "\x1b[" + std::to_string(lowestRow) + "H\n\x1b[J";
  return text + "\x1b[?25h";
}

// A signal may come while a frame is half written, and a sequence cut there would swallow the
// restore string: the string terminator ends any sequence or string in progress first (in
// ground state terminals ignore it).
constexpr std::string_view END_CUT_SEQUENCE = "\x1b\\";

// Signals that end the program (sent with kill, or a crash): restore, then die of them.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals the wait loop handles through the self-pipe.
constexpr int LOOP_SIGNALS[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t SIGNAL_COUNT = std::size(ENDING_SIGNALS) + std::size(LOOP_SIGNALS);
constexpr std::size_t SIGNAL_STACK_BYTES = 64 * 1024;
// Keys held behind the notice, a paste's worth: more wait in the kernel for the picture.
constexpr std::size_t MAX_HELD_KEYS = 4096;

// Writes what the terminal takes of `bytes`; only calls that a signal handler may make.
void writeTaken(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Puts the terminal back; only calls that a signal handler may make. From a handler nothing
// may wait: the restore string goes out as far as the terminal takes it without waiting (none
// of it while its output is stopped), and the modes are set at once, typed-ahead input dropped,
// rather than after the output has drained.
void putTerminalBack(bool fromHandler) {
  if (!restoreData.active) return;
  restoreData.active = 0;
  int fd = fromHandler ? restoreData.signalPictureFd : restoreData.pictureFd;
  if (fromHandler && fd < 0 && restoreData.pictureFd >= 0) {
    // Not opened again: the shared descriptor, only while it takes bytes at once.
    pollfd writable{restoreData.pictureFd, POLLOUT, 0};
    if (::poll(&writable, 1, 0) == 1 && (writable.revents & POLLOUT) != 0) fd = restoreData.pictureFd;
  }
  if (fd >= 0) {
    const int current = restoreData.current;
    if (fromHandler) writeTaken(fd, END_CUT_SEQUENCE);
    writeTaken(fd, {restoreData.texts[current].data(), restoreData.lengths[current]});
  }
  if (fromHandler) {
    ::tcsetattr(restoreData.terminalFd, TCSANOW, &restoreData.saved);
    ::tcflush(restoreData.terminalFd, TCIFLUSH);
  } else {
    ::tcsetattr(restoreData.terminalFd, TCSAFLUSH, &restoreData.saved);
  }
}

extern "C" void onLoopSignal(int signal);

// The parent must see the real cause: the default action, raised again at once.
extern "C" void onEndingSignal(int signal) {
  if (signal == SIGINT && restoreData.interruptIsKey) {
    onLoopSignal(signal);
    return;
  }
  putTerminalBack(true);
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

// The terminal behind `fd` opened again without blocking, or -1 (the handlers then write
// nothing, and only the modes are put back).
int openForHandlers(int fd) {
  if (fd < 0) return -1;
  const char* name = ::ttyname(fd);
  return name != nullptr ? ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
}

// The monotonic clock in microseconds: quiet times and deadlines must not jump with the date.
long long nowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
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
  restoreData.signalPictureFd = openForHandlers(setup_.pictureFd);
  ::tcgetattr(setup_.rawFd, &restoreData.saved);
  if (setup_.graphics && setup_.pictureFd >= 0) graphics_.emplace(*setup_.graphics);
  setRestoreText(restoreText(0));
  restoreData.wakeFd = wakeWrite_;
  installSignals();
  enter();
}

// However the host goes away, the terminal is restored first.
TerminalHost::~TerminalHost() {
  restore();
  if (restoreData.signalPictureFd >= 0) ::close(restoreData.signalPictureFd);
  restoreData.signalPictureFd = -1;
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
// keys); keys typed before it stay in the kernel's queue. A terminal that only shows the
// picture keeps its signal keys and flow control, and only stops echoing, translating and
// flushing output at a signal key.
// Nothing else is switched on and nothing is asked of the terminal: late answers would
// arrive as keystrokes.
void TerminalHost::enter() {
  termios modes = restoreData.saved;
  if (setup_.decodeKeys) {
    ::cfmakeraw(&modes);
  } else {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
    // The signal keys must not throw away output the terminal has not read yet: it may end
    // inside a sequence.
    modes.c_lflag |= NOFLSH;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  }
  restoreData.active = 1;
  restoreData.interruptIsKey = 0;
  ::tcsetattr(setup_.rawFd, TCSANOW, &modes);
  if (setup_.pictureFd < 0) return;
  // The start sequence goes out before anything can fail upward; a terminal that cannot be
  // written to shows up at the first present.
  writeTaken(setup_.pictureFd, pictureStays() ? ENTER_NORMAL_SCREEN : ENTER_PICTURE);
  remeasure();
}

EndingNotes TerminalHost::restore() {
  if (ended_) return endingNotes_;
  const bool textPictureStays = pictureStays() && shownAny_ && !graphicsShown_ && !output_.tooSmall();
  endingNotes_ = {.pictureHidden = outputIsConsole() && !textPictureStays,
                  .keysHadLineFeedsOnly = !setup_.decodeKeys && pipedBytes_.endedWithLineFeedsOnly()};
  ended_ = true;
  restoreData.interruptIsKey = 0;
  putTerminalBack(false);
  restoreData.wakeFd = -1;
  putSignalsBack();
  return endingNotes_;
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
  if (graphics_ && !images) graphicsFallback_ = graphics_->fallbackLine();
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
  show(shownScreen_, {});
}

// The terminal as it was while stopped; SIGSTOP, because a SIGTSTP with its default action
// does nothing in an orphaned process group and the program would go on in a cooked terminal.
void TerminalHost::suspend() {
  putTerminalBack(false);
  std::raise(SIGSTOP);
}

// Back from a stop (or from a SIGSTOP someone else sent): the modes the shell left are the
// ones to restore at the end; raw mode again and every cell drawn again (entering measures
// the terminal, which forgets what it showed).
void TerminalHost::resume() {
  if (ended_) return;
  if (!restoreData.active) ::tcgetattr(setup_.rawFd, &restoreData.saved);
  enter();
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
        case SIGINT:
          interruptTyped_ = true;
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

TerminalHost::Wake TerminalHost::waitReadable(int fd, int timeoutMs) {
  const long long deadline = timeoutMs < 0 ? 0 : nowUs() + timeoutMs * 1000LL;
  for (;;) {
    int remaining = -1;
    if (timeoutMs >= 0) remaining = static_cast<int>(std::max(0LL, (deadline - nowUs() + 999) / 1000));
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int n = ::poll(fds, 2, remaining);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wake::Readable;  // the read that follows reports what is wrong
    }
    if (fds[1].revents != 0) {
      handleLoopSignals();
      return Wake::Signal;
    }
    if (fd >= 0 && fds[0].revents != 0) return Wake::Readable;
    if (n == 0) return Wake::Timeout;
  }
}

void TerminalHost::present(const Screen& screen, Moment moment) {
  if (setup_.pictureFd < 0 || ended_) return;
  stopShown_ = moment == Moment::StopKey;
  // Most polls find the screen as it was: compare the value before looking at any cell.
  if (shownAny_ && screen == shownScreen_) return;
  show(screen, {});
}

// The wait message of the start is on the terminal while the bell sounds; BEL is the one
// control character written for its own sake.
void TerminalHost::bell(const Screen& now) {
  if (setup_.pictureFd < 0 || ended_) return;
  stopShown_ = false;
  show(now, "\a");
}

// The one place the picture is written: the frame's bytes and `after` in one write. A
// picture left on the normal screen moves the restore string's prompt under it first, so
// that a signal at any moment after the write finds the prompt's row.
void TerminalHost::show(const Screen& screen, std::string_view after) {
  if (&screen != &shownScreen_) shownScreen_ = screen;
  shownAny_ = true;
  std::string bytes = pictureFrame(shownScreen_);
  bytes += after;
  noteRestoreRow(pictureStays() ? lowestShownRow() : terminalRowOf(shownScreen_.cursor().row + 1));
  if (!bytes.empty()) writeAll(setup_.pictureFd, bytes);
}

// Quit clears the console, which is then a terminal cleared, with the prompt at its top.
void TerminalHost::endOn(ProgramEndReason reason) {
  if (setup_.pictureFd < 0 || ended_ || pictureStays()) return;
  if (reason == ProgramEndReason::Quit) noteRestoreRow(1);
}

void TerminalHost::noteRestoreRow(int row) {
  if (row == restoreRow_) return;
  restoreRow_ = row;
  setRestoreText(restoreText(row));
}

// The terminal row that shows picture row `row`, as images or as text; the picture's
// nearest row for one outside it.
int TerminalHost::terminalRowOf(int row) const {
  if (!graphicsShown_) return output_.terminalRow(row);
  const GraphicsPlacement& at = *graphics_->placement();
  return at.top +
         (std::clamp(row, 1, TEXT_ROWS) - 1) * (SCREEN_HEIGHT / TEXT_ROWS) * at.factorY / at.cellHeight;
}

// Everything that puts the terminal back: the picture erased with the alternate screen, kitty
// images deleted too (they outlive it; a sixel goes with the erase), and the prompt on `row`;
// or the picture left on the normal screen, images or text alike, with the prompt's line
// under its lowest row, `row`.
std::string TerminalHost::restoreText(int row) const {
  std::string text(setup_.graphics == GraphicsProtocol::Kitty && !pictureStays() ? KITTY_DELETE_ALL : "");
  text += pictureStays() ? leaveNormalScreen(row) : leavePicture(row);
  return text;
}

// The lowest terminal row the picture takes, as images or as text; 0 when nothing shows.
int TerminalHost::lowestShownRow() const {
  if (!graphicsShown_) return output_.lowestShownRow();
  const GraphicsPlacement& at = *graphics_->placement();
  return at.top + (at.height() + at.cellHeight - 1) / at.cellHeight - 1;
}

// While the notice shows, keys wait: nothing may act on a screen nobody sees.
bool TerminalHost::noticeHoldsKeys() const {
  return setup_.pictureFd >= 0 && !graphicsShown_ && output_.tooSmall();
}

// Keys typed while the notice shows are kept for the picture's return; Ctrl-C among them
// ends the program at once, the one way out of a terminal too small to show anything. At a
// stop it is the key the stop waits for, so that the stop ends as it does after any key.
std::optional<Keystroke> TerminalHost::holdDecodedKeys() {
  while (const auto key = decoder_.next()) {
    if (*key == Keystroke::character(3)) {
      if (stopShown_) return key;
      throw ProgramEnd{ProgramEndReason::Quit, {}};
    }
    heldKeys_.push_back(*key);
  }
  return std::nullopt;
}

// Once the held keys reach their bound the terminal is no longer read, so its Ctrl-C is
// watched by the terminal itself: its signal key on (Ctrl-C alone, with nothing of the input
// thrown away), the SIGINT it sends taken as the key. Off again as soon as the terminal is read.
void TerminalHost::watchInterrupt(bool on) {
  if (on == (restoreData.interruptIsKey != 0)) return;
  termios modes{};
  if (::tcgetattr(setup_.rawFd, &modes) != 0) return;
  if (on) {
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  } else {
    modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  restoreData.interruptIsKey = on ? 1 : 0;
  ::tcsetattr(setup_.rawFd, TCSANOW, &modes);
}

// A terminal's bytes are decoded; redirected bytes never are.
KeyRead TerminalHost::nextKeystroke(KeyWait wait) {
  if (setup_.decodeKeys) return nextDecoded(wait);
  while (noticeHoldsKeys()) waitReadable(-1, -1);
  return pipedBytes_.next();
}

// A poll that may not wait returns at once; an idle poll blocks in poll() until a keystroke,
// a signal or a resize, a key read until a keystroke, held bytes (a possible lone Esc)
// bounding either wait by their timeout. Behind the notice a stop's key waits too, and once
// MAX_HELD_KEYS are held the rest stays in the kernel's queue, the terminal no longer read.
KeyRead TerminalHost::nextDecoded(KeyWait wait) {
  for (;;) {
    if (std::exchange(interruptTyped_, false)) {
      watchInterrupt(false);
      if (stopShown_) return KeyRead::of(Keystroke::character(3));
      throw ProgramEnd{ProgramEndReason::Quit, {}};
    }
    bool holdsAll = false;
    if (!noticeHoldsKeys()) watchInterrupt(false);
    if (noticeHoldsKeys()) {
      if (const auto stopKey = holdDecodedKeys()) return KeyRead::of(*stopKey);
      holdsAll = heldKeys_.size() >= MAX_HELD_KEYS;
    } else if (!heldKeys_.empty()) {
      const Keystroke key = heldKeys_.front();
      heldKeys_.pop_front();
      return KeyRead::of(key);
    } else if (const auto key = decoder_.next()) {
      return KeyRead::of(*key);
    }
    watchInterrupt(holdsAll);
    if (inputEnded_) return KeyRead::endOfInput();
    int timeout = wait == KeyWait::No ? 0 : -1;
    const int held = decoder_.msUntilTimeout();
    if (held >= 0 && (timeout < 0 || held < timeout)) timeout = held;
    switch (waitReadable(holdsAll ? -1 : setup_.keysFd, timeout)) {
      case Wake::Readable:
        if (!readTerminal()) {
          inputEnded_ = true;
          decoder_.elapsed(TermDecoder::ESC_TIMEOUT_MS);
        }
        continue;
      case Wake::Signal:
        if (wait != KeyWait::Key) return KeyRead::none();
        continue;
      case Wake::Timeout:
        tickDecoderClock();
        if (decoder_.hasKey()) continue;
        if (wait != KeyWait::Key) return KeyRead::none();
        continue;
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

// Redirected bytes are read when there are some and the picture shows: behind the notice
// they wait, as typed keys do.
void TerminalHost::waitForPipedBytes() {
  for (;;) {
    if (noticeHoldsKeys())
      waitReadable(-1, -1);
    else if (waitReadable(setup_.keysFd, -1) == Wake::Readable)
      return;
  }
}

// Keys already decoded, held behind the notice and still in the kernel's queue are dropped alike.
void TerminalHost::discardTypeAhead() {
  if (!setup_.decodeKeys) {
    pipedBytes_.discardTypeAhead();
    return;
  }
  decoder_.clear();
  heldKeys_.clear();
  ::tcflush(setup_.keysFd, TCIFLUSH);
}

// A pause that still answers stop, continue and resize.
void TerminalHost::pause(int milliseconds) {
  const long long deadline = nowUs() + milliseconds * 1000LL;
  for (long long left = milliseconds * 1000LL; left > 0; left = deadline - nowUs())
    waitReadable(-1, static_cast<int>((left + 999) / 1000));
}
