// The stream host's key source: redirected bytes, and a pause that simply sleeps.
#include "platform/stream/stdin_keys.h"

#include <chrono>
#include <thread>

void StdinKeys::pause(int milliseconds) {
  beforeWaiting_();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
