// What the console needs from the host it runs on: something that shows the screen and
// sounds the bell, and a source of keystrokes. Hosts implement these; the console calls them.
#pragma once

#include <optional>

#include "console/keys.h"
#include "console/screen.h"
#include "console/stop.h"

// What restoring a host leaves for the ending to say, beyond the ending itself.
struct EndingNotes {
  bool pictureHidden = false;         // the picture went with restoring (terminal or window)
  bool keysHadLineFeedsOnly = false;  // redirected keys ended, with line feeds but no carriage return
};

// Why the console is about to show the screen.
enum class Moment {
  PollKey,      // about to read a key for pollKey
  EditKey,      // about to read a keystroke of the edited line
  StopKey,      // about to wait for the key of "Hit any key to return to system"
  StopMessage,  // a break's or fatal error's message has been written
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the screen as it now is; called before every key read and at a stop's message.
  virtual void present(const Screen& screen, Moment moment) = 0;
  // Sounds the bell once; `now` is the screen at that moment, for hosts that show it first.
  virtual void bell(const Screen& now) = 0;
  // Whether standard output is the console (a stop then asks for a key).
  virtual bool outputIsConsole() const = 0;
  // Whether the display offers the 640x200 two-colour graphics mode.
  virtual bool offersGraphics() const { return true; }
  // How the program ended, told just before restore(), for a host that leaves something
  // behind it (the terminal's prompt after quit's cleared screen goes to the top left).
  virtual void endOn(ProgramEndReason) {}
  // Puts the host back as it was before the program started and says what the ending must
  // tell; safe to call twice, saying the same.
  virtual EndingNotes restore() = 0;
};

// The result of asking for a keystroke.
struct KeyRead {
  enum class Status { Key, None, EndOfInput };
  Status status = Status::None;
  Keystroke key{};

  static KeyRead of(Keystroke k) { return {Status::Key, k}; }
  static KeyRead none() { return {Status::None, {}}; }
  static KeyRead endOfInput() { return {Status::EndOfInput, {}}; }
};

// How long a key source may wait before it answers.
enum class KeyWait {
  No,    // answer at once: a poll whose screen may have changed since the last one
  Idle,  // a poll after one that found nothing, on a screen unchanged since: nothing can
         // change until a key, a signal or a resize, so the host may block until one of them
         // (and then answer none if no key came)
  Key,   // block until a keystroke or the end of input
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The oldest waiting keystroke, none, or the end of input, waiting as `wait` allows.
  // Redirected input always waits for its next byte.
  virtual KeyRead nextKeystroke(KeyWait wait) = 0;
  // Drops whatever keystrokes are already waiting.
  virtual void discardTypeAhead() = 0;
  // A short pause; hosts for tests step a clock instead of sleeping.
  virtual void pause(int milliseconds) = 0;
  // Whether standard input is the console (and not a redirected file or pipe).
  virtual bool inputIsConsole() const = 0;
  // As the presenter's: only a source with something to put back or to tell overrides it
  // (a host that is both overrides both with one).
  virtual EndingNotes restore() { return {}; }
};
