// The SDL window: picture, bell tone, keyboard queue and the window's own events.
#include "platform/window/window_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/stop.h"
#include "platform/picture/picture_colours.h"

namespace {

constexpr int TITLE_BAR_ROOM = 32;  // what a window manager adds above the drawable area
constexpr int MINIMUM_WIDTH = 160, MINIMUM_HEIGHT = 120;

constexpr int BELL_RATE = 48000, BELL_HZ = 800, BELL_MS = 200, BELL_FADE_MS = 5;
// An open audio device keeps playing silence, and SDL's audio side watches for devices
// coming and going, so both are shut once the last tone has had this long to reach the
// speaker, and started again by the next bell.
constexpr Uint64 AUDIO_LINGER_MS = 2000;
constexpr Uint64 AUDIO_POLL_MS = 50;  // how often a tone that outlasts the linger is looked at
constexpr double BELL_AMPLITUDE = 0.2 * 32767;

// A square wave with short ramps at both ends, so that the tone starts and stops without
// a click.
std::vector<std::int16_t> bellTone() {
  const int samples = BELL_RATE * BELL_MS / 1000;
  const int fade = BELL_RATE * BELL_FADE_MS / 1000;
  const int halfPeriod = BELL_RATE / BELL_HZ / 2;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double ramp =
        std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(samples - 1 - i) / fade});
    const double level = (i / halfPeriod) % 2 == 0 ? BELL_AMPLITUDE : -BELL_AMPLITUDE;
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(level * ramp));
  }
  return tone;
}

// Standard error goes to the null device while it lives: the sound libraries write their
// complaints about a missing sound card there, and a missing card is no error here.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// The drivers that show nothing anyone can see; SDL falls back to them when no display opens.
constexpr std::string_view UNSEEN_DRIVERS[] = {"offscreen", "dummy", "evdev"};

// An environment variable as it may stand in a message: printable ASCII only.
std::string shownVariable(const char* name) {
  std::string shown = name;
  shown += '=';
  for (const char* c = std::getenv(name); *c != '\0' && shown.size() < 100; ++c)
    if (*c >= ' ' && *c <= '~') shown += *c;
  return shown;
}

// What is missing when no driver that shows a picture opened.
std::string missingDisplay() {
  std::string set;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    set += (set.empty() ? "" : ", ") + shownVariable(name);
  }
  if (set.empty()) return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return "the display cannot be opened (" + set + ")";
}

// With SDL_VIDEODRIVER set, the user's choice alone. Otherwise each driver that shows a
// picture, in SDL's order, until one starts, so that no display never becomes a window that
// nobody sees; what the libraries complain of while they are tried goes to the null device.
void startVideo() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
    const std::string error = SDL_GetError();
    SDL_Quit();
    throw WindowUnavailable(error);
  }
  bool started = false;
  {
    const QuietStandardError quiet;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const std::string_view driver = SDL_GetVideoDriver(i);
      if (std::find(std::begin(UNSEEN_DRIVERS), std::end(UNSEEN_DRIVERS), driver) != std::end(UNSEEN_DRIVERS))
        continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.data());
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (started) return;
  SDL_Quit();  // the constructor throws: no destructor will
  throw WindowUnavailable(missingDisplay());
}

}  // namespace

WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
  if (const auto factors = wholeFactors(usableWidth, usableHeight - TITLE_BAR_ROOM))
    return {factors->across * SCREEN_WIDTH, factors->down * SCREEN_HEIGHT};
  int height = usableHeight * 9 / 10, width = height * 4 / 3;
  if (width > usableWidth * 9 / 10) {
    width = usableWidth * 9 / 10;
    height = width * 3 / 4;
  }
  return {std::max(width, MINIMUM_WIDTH), std::max(height, MINIMUM_HEIGHT)};
}

// SDL's own signal handlers stay off: with none installed, TERM, HUP, INT and QUIT take
// their default action and the parent sees the real cause, as on the terminal. The window
// leaves nothing behind that a handler would have to put back.
WindowHost::WindowHost(Options options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is scaled here and drawn into the window's own pixels (shared memory with
  // the X server), never through a GL context: that is both the fastest present of a changed
  // row and the smallest process (a GL driver alone maps tens of megabytes).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "ORBITALIS");
  startVideo();

  WindowSize size = options.size;
  if (size.width <= 0 || size.height <= 0) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);  // on failure the rectangle stays as it was
    size = defaultWindowSize(usable.w, usable.h);
  }
  window_ = SDL_CreateWindow("ORBITALIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) {
    const std::string error = SDL_GetError();
    restore();
    SDL_Quit();
    throw WindowUnavailable(error);
  }
  x11_ = X11Watch(window_);
  SDL_SetWindowMinimumSize(window_, MINIMUM_WIDTH, MINIMUM_HEIGHT);
  // The mouse means nothing here; its events would only wake the idle wait.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
    SDL_EventState(type, SDL_IGNORE);
  SDL_StartTextInput();
  tone_ = bellTone();
  measure();
}

// Each host starts and stops SDL itself, so hosts can follow one another in one process. A
// window that another client destroyed is the exception: SDL's quitting sends requests about
// it on a display connection of its own after putting back Xlib's default error handler,
// which would end the process with status 1 and its own message; the process ends next, so
// SDL is left to that.
WindowHost::~WindowHost() {
  restore();
  if (!x11_.windowLost()) SDL_Quit();
}

// No audio device is no error: the bell is then silent, and no later bell tries again.
void WindowHost::openAudio() {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audioFailed_ = true;
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = BELL_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (audio_ != 0) return;
  audioFailed_ = true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// How long until the open audio device may close; at least a little, so that a tone still
// playing is waited for without spinning.
int WindowHost::msUntilAudioCloses() const {
  const Uint64 since = SDL_GetTicks64() - lastBell_;
  return static_cast<int>(since >= AUDIO_LINGER_MS ? AUDIO_POLL_MS : AUDIO_LINGER_MS - since);
}

// Called from the key reads: the device goes once its queue is empty and the linger is over.
void WindowHost::closeIdleAudio() {
  if (audio_ == 0 || SDL_GetQueuedAudioSize(audio_) != 0) return;
  if (SDL_GetTicks64() - lastBell_ < AUDIO_LINGER_MS) return;
  const QuietStandardError quiet;
  SDL_CloseAudioDevice(audio_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_ = 0;
}

// The window and the audio device go at once; the destructor then only shuts SDL down.
EndingNotes WindowHost::restore() {
  if (audio_ != 0) {
    const QuietStandardError quiet;
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    x11_.settle();  // a window another client destroyed answers with errors the watch expects
  }
  audio_ = 0;
  audioFailed_ = true;  // nothing sounds after restore
  surface_ = nullptr;
  window_ = nullptr;
  return {.pictureHidden = true};
}

// The console presents before every key read; from a stop's message on, closing the window is the key its
// "Hit any key" waits for.
void WindowHost::present(const Screen& screen, Moment moment) {
  atStop_ = moment == Moment::StopMessage || moment == Moment::StopKey;
  show(screen);
}

// Only the rows a change touched are scaled, copied and pushed to the window again.
void WindowHost::show(const Screen& screen) {
  if (surface_ == nullptr) return;
  const RowSpan rows = scaled_.update(screen.displayPixels(), screen.mode());
  if (rows.empty()) return;
  copyRows(rows);
  const SDL_Rect changed{picture_.x, picture_.y + rows.first, picture_.width, rows.last - rows.first};
  SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
}

// The bell shows the screen first (the wait message at start is shown by nothing else).
// Bells in quick succession share one tone rather than piling up.
void WindowHost::bell(const Screen& now) {
  show(now);
  if (audio_ == 0 && !audioFailed_) openAudio();
  if (audio_ == 0) return;
  lastBell_ = SDL_GetTicks64();
  const auto bytes = static_cast<Uint32>(tone_.size() * sizeof(std::int16_t));
  if (SDL_GetQueuedAudioSize(audio_) < bytes) SDL_QueueAudio(audio_, tone_.data(), bytes);
  SDL_PauseAudioDevice(audio_, 0);
}

// The picture's place follows the size of the window's pixels (its surface, made anew by SDL
// after a resize); the window is then drawn whole, black around the picture. At whole factors the scaling
// repeats each pixel exactly; at any other size nearest-pixel scaling would make some strokes a drawable
// pixel thicker than others, so it is sharp bilinear.
void WindowHost::measure() {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return;
  const PictureRect picture = pictureRect(surface_->w, surface_->h);
  if (picture != picture_) {
    picture_ = picture;
    scaled_.resize(picture_.width, picture_.height);
    scaled_.remake();
  }
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  copyRows({0, picture_.height});
  SDL_UpdateWindowSurface(window_);
}

// The picture's rows into the window's pixels. The display's usual format differs from the
// picture's only in its unused top byte, so the rows are then copied as they are.
void WindowHost::copyRows(RowSpan rows) {
  if (rows.empty() || (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0)) return;
  const Uint32 format = surface_->format->format;
  const Uint32 from = format == SDL_PIXELFORMAT_RGB888 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  auto* target = static_cast<std::uint8_t*>(surface_->pixels) +
                 static_cast<std::ptrdiff_t>(picture_.y + rows.first) * surface_->pitch +
                 picture_.x * surface_->format->BytesPerPixel;
  SDL_ConvertPixels(picture_.width, rows.last - rows.first, from, scaled_.row(rows.first),
                    picture_.width * static_cast<int>(sizeof(std::uint32_t)), format, target,
                    surface_->pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

// What the window shows is its surface; the display's format converted to the picture's.
WindowHost::Frame WindowHost::readFrame() {
  Frame frame;
  if (surface_ == nullptr) return frame;
  frame.width = surface_->w;
  frame.height = surface_->h;
  frame.picture = picture_;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return frame;
  SDL_ConvertPixels(frame.width, frame.height, surface_->format->format, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                    frame.width * static_cast<int>(sizeof(std::uint32_t)));
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return frame;
}

// Window events re-measure the drawable (its size in pixels differs from the window's on
// HiDPI displays) and draw the picture again; key events fill the type-ahead queue.
void WindowHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      windowClosed();
      return;
    case SDL_SYSWMEVENT:
      if (x11_.windowLost(event)) windowClosed();
      return;
    case SDL_WINDOWEVENT:
      if (window_ != nullptr) measure();
      return;
    default:
      keyMapper_.feed(event, typed_);
      return;
  }
}

// Closing the window ends the program; once a stop's message shows (in its pause too) it is
// the key of "Hit any key", so the stop ends as it does after a key, its message repeated.
void WindowHost::windowClosed() {
  if (!atStop_) throw ProgramEnd{ProgramEndReason::WindowClosed, {}};
  closedAtStop_ = true;
}

// Takes every event already waiting, without waiting for more. An X error about the window
// surfaces while events are read.
void WindowHost::handlePendingEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  if (x11_.windowLost()) windowClosed();
}

// SDL_WaitEventTimeout sleeps on the display connection, so an event ends the wait at once.
void WindowHost::waitForEvents(int milliseconds) {
  SDL_Event event;
  const int got = milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds);
  if (got == 0) return;
  handle(event);
  handlePendingEvents();
}

// A poll that may not wait takes what is there. An idle poll (nothing found last time, the
// screen unchanged) sleeps in SDL_WaitEvent until an event comes, and a read for a key until a
// key comes; while the audio device is open either wakes once more, to close it when the tone
// has played. So an idle window costs no wake-ups at all.
KeyRead WindowHost::nextKeystroke(KeyWait wait) {
  handlePendingEvents();
  while (typed_.empty() && !closedAtStop_ && wait != KeyWait::No) {
    waitForEvents(audio_ != 0 ? msUntilAudioCloses() : -1);
    closeIdleAudio();
    if (wait == KeyWait::Idle) break;
  }
  closeIdleAudio();
  if (closedAtStop_) return KeyRead::endOfInput();
  if (typed_.empty()) return KeyRead::none();
  const Keystroke key = typed_.front();
  typed_.pop_front();
  return KeyRead::of(key);
}

// Key events still in SDL's queue are typed ahead too: they are taken first, then dropped.
void WindowHost::discardTypeAhead() {
  handlePendingEvents();
  typed_.clear();
  keyMapper_.forget();
}

// The window stays alive while the program pauses: it is redrawn and can be closed, which
// ends the pause.
void WindowHost::pause(int milliseconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(milliseconds, 0));
  for (Uint64 now = SDL_GetTicks64(); now < end && !closedAtStop_; now = SDL_GetTicks64())
    waitForEvents(static_cast<int>(end - now));
}
