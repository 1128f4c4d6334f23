// The stream host: standard output is not a terminal, so the screen is written as text
// snapshots for scripts and tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/host.h"

// A snapshot is the 25 rows as UTF-8 without trailing blanks, then a line holding only a
// form feed. One is written when a key is about to be read for pollKey, and when a stop's
// message stands on the screen, each time the text differs from the last one written.
// The snapshots are the same on every operating system; only their writing is the host's.
class StreamHost : public Presenter {
 public:
  // Writes a whole snapshot, or ends the program (ProgramEnd) when it cannot.
  using WriteText = std::function<void(std::string_view)>;

  explicit StreamHost(WriteText write) : write_(std::move(write)) {}
  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen&) override {}  // a text stream has no bell
  bool outputIsConsole() const override { return false; }
  void restore() override {}

 private:
  WriteText write_;
  std::string last_;  // the last snapshot written, its form-feed line included
  std::string next_;  // where the next one is built
  bool shownAny_ = false;
};
