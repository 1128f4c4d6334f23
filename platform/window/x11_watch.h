// What the window host adds to SDL on X11: a display that goes away ends the process with
// one line of ours, and a window that another client destroys ends the program like a
// closed one, where Xlib would print its own message and exit with status 1 in both cases.
#pragma once

#include <SDL.h>

class X11Watch {
 public:
  // Watches `window` when SDL shows it through X11; on any other driver it does nothing.
  explicit X11Watch(SDL_Window* window);

  // Whether the window was destroyed by another client: this event is its DestroyNotify
  // (an SDL_SYSWMEVENT), or an error about it was reported since the watch began.
  bool windowLost(const SDL_Event& event) const;
  bool windowLost() const;

  // Waits until the display has answered every request sent so far, so that the errors they
  // cause reach the handlers while they are still in place (SDL puts back its own at quit).
  void settle() const;

 private:
  unsigned long window_ = 0;  // the X window, 0 when not on X11
  void* display_ = nullptr;   // Xlib's Display, kept opaque here
  void* sync_ = nullptr;      // XSync
};
