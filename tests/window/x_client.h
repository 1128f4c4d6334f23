// Another X client for the window tests, kept apart because Xlib's names (Screen, Cursor,
// Status) collide with the console's.
#pragma once

#include <string>

// The top-level window with this name on the display, once it is there and shows something
// other than black (0 after 20 s).
unsigned long waitForDrawnWindow(const std::string& display, const std::string& name);

// Destroys the window as any other client may, and waits until the server has done it.
bool destroyWindow(const std::string& display, unsigned long window);
