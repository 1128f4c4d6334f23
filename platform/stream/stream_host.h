// The stream host: standard output is not a terminal, so the screen is written as text
// snapshots for scripts and tests.
#pragma once

#include <string>

#include "console/host.h"

// A snapshot is the 25 rows as UTF-8 without trailing blanks, then a line holding only a
// form feed. One is written when a key is about to be read for pollKey, and when a stop's
// message stands on the screen, each time the text differs from the last one written.
class StreamHost : public Presenter {
 public:
  explicit StreamHost(int fd) : fd_(fd) {}
  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen&) override {}  // a text stream has no bell
  bool outputIsConsole() const override { return false; }
  EndingNotes restore() override { return {}; }  // the snapshots stay where they went

 private:
  int fd_;
  std::string last_;  // the last snapshot written, its form-feed line included
  std::string next_;  // where the next one is built
  bool shownAny_ = false;
};
