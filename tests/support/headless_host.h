// The headless host for tests: a script of keystrokes and idle polls in; every presented
// screen and every bell recorded; a clock that is stepped instead of slept.
#pragma once

#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/host.h"

// One entry of a key script: a keystroke, or a number of polls that find nothing waiting.
struct ScriptStep {
  enum class Kind { Key, Idle };
  Kind kind;
  Keystroke key{};
  int idlePolls = 0;

  static ScriptStep of(Keystroke k) { return {Kind::Key, k, 0}; }
  static ScriptStep idle(int polls) { return {Kind::Idle, {}, polls}; }
};

struct PresentedFrame {
  Screen screen;
  Moment moment;
};

class HeadlessHost : public Presenter, public KeySource {
 public:
  HeadlessHost() = default;

  // Appends keystrokes: each character of `text` as its code, then any further steps.
  HeadlessHost& type(std::string_view text);
  HeadlessHost& press(Keystroke key);
  HeadlessHost& idle(int polls);

  // Console flags.
  bool inputConsole = false;
  bool outputConsole = false;
  bool graphics = true;

  // What the console did.
  std::vector<PresentedFrame> frames;  // consecutive equal presents are kept once
  std::vector<Screen> bells;           // the screen at each bell
  long long clockMs = 0;
  std::vector<KeyWait> waits;  // how long each read of a keystroke was allowed to wait
  int keysRead = 0;
  int discards = 0;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override { bells.push_back(now); }
  bool outputIsConsole() const override { return outputConsole; }
  bool offersGraphics() const override { return graphics; }
  EndingNotes restore() override { return {}; }  // nothing of a machine to put back

  // Keys come from the script; after it, the end of input.
  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override { clockMs += milliseconds; }
  bool inputIsConsole() const override { return inputConsole; }

  // The last frame presented at the given moment (the screen a user last saw there).
  const Screen& lastFrame(Moment moment) const;
  // Keystrokes still waiting in the script.
  std::size_t pendingSteps() const { return script_.size(); }

 private:
  std::deque<ScriptStep> script_;
};
