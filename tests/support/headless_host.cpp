// The scripted host behind the whole-program tests.
#include "tests/support/headless_host.h"

#include <stdexcept>

HeadlessHost& HeadlessHost::type(std::string_view text) {
  for (char c : text) script_.push_back(ScriptStep::of(Keystroke::character(static_cast<std::uint8_t>(c))));
  return *this;
}

HeadlessHost& HeadlessHost::press(Keystroke key) {
  script_.push_back(ScriptStep::of(key));
  return *this;
}

HeadlessHost& HeadlessHost::idle(int polls) {
  script_.push_back(ScriptStep::idle(polls));
  return *this;
}

void HeadlessHost::present(const Screen& screen, Moment moment) {
  if (!frames.empty() && frames.back().moment == moment && frames.back().screen == screen) return;
  frames.push_back({screen, moment});
}

// Idle steps answer polls that do not wait; a waiting read passes over them, as a real
// keyboard would simply deliver the next key.
KeyRead HeadlessHost::nextKeystroke(KeyWait wait) {
  waits.push_back(wait);
  while (!script_.empty()) {
    ScriptStep& step = script_.front();
    if (step.kind == ScriptStep::Kind::Idle) {
      if (wait == KeyWait::Key || step.idlePolls <= 0) {
        script_.pop_front();
        continue;
      }
      if (--step.idlePolls == 0) script_.pop_front();
      return KeyRead::none();
    }
    const Keystroke key = step.key;
    script_.pop_front();
    ++keysRead;
    return KeyRead::of(key);
  }
  return KeyRead::endOfInput();
}

// Typed-ahead keys are the keys up to the next idle step: those a user had already
// pressed when the console looked.
void HeadlessHost::discardTypeAhead() {
  ++discards;
  while (!script_.empty() && script_.front().kind == ScriptStep::Kind::Key) script_.pop_front();
}

const Screen& HeadlessHost::lastFrame(Moment moment) const {
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (it->moment == moment) return it->screen;
  throw std::logic_error("no frame was presented at that moment");
}
