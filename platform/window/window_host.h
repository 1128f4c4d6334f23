// The window host: the console's 640x200 screen pixel for pixel in a scaled SDL window,
// its bell as a tone, and the window's keyboard as the console's keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "console/host.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/scaled_picture.h"
#include "platform/window/sdl_keymap.h"
#include "platform/window/x11_watch.h"

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window first opens at the largest whole-number picture that fits the usable area
// of the display with room for a title bar (1280x1000 on a 1080p display), else at a
// 4:3 picture nine tenths of that area high.
WindowSize defaultWindowSize(int usableWidth, int usableHeight);

// SDL could not open a window (no display, no video driver).
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowHost : public Presenter, public KeySource {
 public:
  // A size of 0 lets the display choose (defaultWindowSize).
  struct Options {
    WindowSize size{};
  };
  explicit WindowHost(Options options);
  WindowHost() : WindowHost(Options{}) {}
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override;
  bool outputIsConsole() const override { return true; }
  // The window goes, and its picture with it.
  EndingNotes restore() override;

  // Closing the window ends the program (ProgramEnd, WindowClosed) from here, and so does a
  // window destroyed by another client; once a stop's message shows, closing it is the key of
  // its "Hit any key".
  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return true; }

  // The drawable as it now stands, read back, in ARGB8888.
  struct Frame {
    int width = 0, height = 0;
    PictureRect picture;
    std::vector<std::uint32_t> pixels;  // row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  };
  Frame readFrame();

  // Whether the last bell sounded a tone (false where there is no audio device).
  bool toneSounding() const { return audio_ != 0; }
  // The SDL window, for moving and sizing it from tools and tests; null after restore.
  SDL_Window* sdlWindow() const { return window_; }

 private:
  void show(const Screen& screen);
  void handle(const SDL_Event& event);
  void handlePendingEvents();
  void windowClosed();
  int msUntilAudioCloses() const;
  // Waits up to `milliseconds` (forever when negative) for one event, then takes the rest.
  void waitForEvents(int milliseconds);
  void measure();
  void copyRows(RowSpan rows);
  void openAudio();
  void closeIdleAudio();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's own pixels; SDL makes it anew at a new size
  ScaledPicture scaled_;            // what the window shows, the edit mark applied
  bool audioFailed_ = false;
  SDL_AudioDeviceID audio_ = 0;  // open while a tone plays, and a little longer
  Uint64 lastBell_ = 0;
  std::vector<std::int16_t> tone_;
  PictureRect picture_;

  SdlKeyMapper keyMapper_;
  std::deque<Keystroke> typed_;  // the type-ahead queue; no bound of its own
  X11Watch x11_{nullptr};
  bool atStop_ = false;        // the last present was a stop's message or its "Hit any key"
  bool closedAtStop_ = false;  // the window was closed there: the key the stop waits for
};
