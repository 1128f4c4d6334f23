// The stream host: standard output is not a terminal, so the screen is written as text
// snapshots for scripts and tests.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/host.h"

// A snapshot is the 25 rows as UTF-8 without trailing blanks, then a line holding only a
// form feed. One is due when a key is about to be read for pollKey, and when a stop's
// message stands on the screen, each time the text differs from the last one due.
//
// Holding, the host gathers due snapshots and writes them in one go when they reach
// HELD_BYTES, when `flush` is called (the key source calls it before it blocks for a key or
// pauses) and at `restore`; without holding, each is written when it is due. A block that
// reaches HELD_BYTES can be written behind, while the program makes the next one; `flush`
// then waits for it before it writes. The snapshots are the same on every operating
// system; only their writing is the host's.
class StreamHost : public Presenter {
 public:
  enum class Writes { AtOnce, Held };
  static constexpr std::size_t HELD_BYTES = 128 * 1024;

  // Writes a whole text, or ends the program (ProgramEnd) when it cannot.
  using WriteText = std::function<void(std::string_view)>;
  // Where full blocks of held snapshots go to be written behind. `writeBehind` takes the
  // block and leaves it empty; `settle` returns once every block taken is written. A block
  // whose write failed ends the program (ProgramEnd) from the next of the two calls.
  class Behind {
   public:
    virtual void writeBehind(std::string& block) = 0;
    virtual void settle() = 0;

   protected:
    ~Behind() = default;
  };

  // `behind`, if given, must outlive the host.
  StreamHost(WriteText write, Writes writes, Behind* behind = nullptr);
  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen&) override {}  // a text stream has no bell
  bool outputIsConsole() const override { return false; }
  // Writes what is held; the snapshots stay where they went. A failed write ends the program
  // as any write of the host does.
  EndingNotes restore() override {
    flush();
    return {};
  }

  // Writes the snapshots held so far.
  void flush();

 private:
  // Empties the held bytes when it goes out of scope, however that happens.
  struct Dropped {
    std::string& held;
    ~Dropped() { held.clear(); }
  };
  // A screen that was due and its snapshot text, kept so that a screen that comes back (the
  // menu after every report) is compared rather than turned into text again, and so are its
  // rows drawn on (the frame rows of one report sheet and the next).
  struct Shown {
    Screen screen;
    std::string text;
    std::array<std::size_t, TEXT_ROWS + 1> rowStarts{};  // where each row's line starts in text, then its end
    bool any = false;
  };
  // Puts the snapshot text of `screen` in place of `shown`'s, built a row at a time: a row
  // drawn on that `shown` shows alike is copied from its text.
  void replaceText(Shown& shown, const Screen& screen);

  WriteText write_;
  Writes writes_;
  Behind* behind_;
  // shown_[last_] is the last screen due, whose text is the last snapshot; the other is the
  // one before it.
  std::array<Shown, 2> shown_;
  std::size_t last_ = 0;
  std::string building_;  // the next text while it is built, then swapped into its Shown
  std::string held_;
};
