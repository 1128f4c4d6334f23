// The X11 error handlers of the window host, installed into the Xlib that SDL loaded.
#include "platform/window/x11_watch.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/posix/standard_streams.h"

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using Sync = int (*)(Display*, Bool);

// Xlib calls its handlers without any context of ours, so what they need lives here: the
// window watched, whether an error named it, the handler before ours, and the line written
// when the display goes away (built before, since the handler must not allocate).
struct HandlerState {
  std::atomic<unsigned long> window{0};
  std::atomic<bool> lost{false};
  ErrorHandler previous = nullptr;
  char goneLine[160] = {};
};
HandlerState handlerState;

// An error about the watched window means another client destroyed it: noted, not fatal.
// Every other error goes to the handler that was there before.
int onError(Display* display, XErrorEvent* error) {
  const unsigned long window = handlerState.window.load();
  if (window != 0 && error->resourceid == window) {
    handlerState.lost = true;
    return 0;
  }
  return handlerState.previous != nullptr ? handlerState.previous(display, error) : 0;
}

// Xlib exits after this handler returns; the window is gone with the display and there is
// nothing else to put back, so the process ends here with its own line.
[[noreturn]] int onIoError(Display*) {
  writeWhole(STDERR_FILENO, handlerState.goneLine);
  _exit(1);
}

// DISPLAY as it can stand in a message: printable ASCII only, at most 100 characters.
void buildGoneLine() {
  const char* display = std::getenv("DISPLAY");
  char shown[101] = {};
  std::size_t n = 0;
  for (const char* c = display != nullptr ? display : ""; *c != '\0' && n < 100; ++c)
    if (*c >= ' ' && *c <= '~') shown[n++] = *c;
  std::strcpy(handlerState.goneLine, "orbitalis: the display went away (DISPLAY=");
  std::strcat(handlerState.goneLine, shown);
  std::strcat(handlerState.goneLine, ")\n");
}

}  // namespace

// SDL loads Xlib itself and links nothing of it into this program; the handlers are set in
// the copy SDL loaded, found without loading another.
X11Watch::X11Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  const auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  const auto setIoError = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  void* const sync = dlsym(xlib, "XSync");
  if (setError != nullptr && setIoError != nullptr && sync != nullptr) {
    window_ = info.info.x11.window;
    display_ = info.info.x11.display;
    sync_ = sync;
    buildGoneLine();
    handlerState.lost = false;
    handlerState.window = window_;
    const ErrorHandler before = setError(onError);
    if (before != onError) handlerState.previous = before;
    setIoError(onIoError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  dlclose(xlib);  // SDL still holds it
}

void X11Watch::settle() const {
  if (sync_ != nullptr) reinterpret_cast<Sync>(sync_)(static_cast<Display*>(display_), False);
}

bool X11Watch::windowLost() const { return window_ != 0 && handlerState.lost; }

bool X11Watch::windowLost(const SDL_Event& event) const {
  if (window_ == 0 || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || x.xdestroywindow.window != window_) return false;
  handlerState.lost = true;  // what is still sent about the window will fail
  return true;
}
