// The window tests' own X client: Xlib's calls on a connection of its own.
#include "tests/window/x_client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace {

// Windows come and go while the tests look at them: their errors are no failure here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Display* openDisplay(const std::string& display) {
  XSetErrorHandler(ignoreErrors);
  return XOpenDisplay(display.c_str());
}

Window namedChild(Display* x, std::string_view wanted) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
      if (wanted == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Whether any pixel of the window is lit; errors (a window not yet mapped) count as no.
bool showsSomething(Display* x, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < attributes.height && !lit; ++y)
    for (int x0 = 0; x0 < attributes.width && !lit; ++x0) lit = XGetPixel(image, x0, y) != 0;
  XDestroyImage(image);
  return lit;
}

}  // namespace

// Polled with a deadline: the window appears when the program has started, and shows the
// wait message or the menu once the program's window is all set up.
unsigned long waitForDrawnWindow(const std::string& display, const std::string& name) {
  Display* x = openDisplay(display);
  if (x == nullptr) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  Window found = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    found = namedChild(x, name);
    if (found != 0 && showsSomething(x, found)) break;
    found = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XCloseDisplay(x);
  return found;
}

bool destroyWindow(const std::string& display, unsigned long window) {
  Display* x = openDisplay(display);
  if (x == nullptr) return false;
  XDestroyWindow(x, window);
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}
