// The web host: the console in a browser page, its picture on a canvas with its text beside
// it for screen readers, its bell through Web Audio and the page's keyboard (and soft
// keyboards' text) as the console's keyboard. Built with emscripten only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "console/host.h"
#include "console/stop.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/scaled_picture.h"
#include "platform/web/page_text.h"

class WebHost : public Presenter, public KeySource {
 public:
  // `words` are said in place of the program's markers in the page's text.
  explicit WebHost(std::span<const SpokenWord> words);
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override;
  bool outputIsConsole() const override { return true; }
  EndingNotes restore() override { return {}; }

  // The key waits are awaits on the page's next event: the page runs nothing meanwhile.
  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return true; }

  // After an ending: the final screen where it has something to show, the message where
  // there is one, and the offer to start again; returns once a key has taken it up.
  void awaitRestart(const Screen& finalScreen, const ProgramEnd& end);

 private:
  // Places the picture for the page's size in device pixels and draws it there, once
  // there is one.
  void handleResize();
  void draw(RowSpan rows);
  bool emptyPicture() const { return picture_.width == 0 || picture_.height == 0; }
  // Hands the page the frame's text where it differs from what the page has.
  void tell(PageText text);

  // What the canvas shows, the edit mark applied: the raster itself where the browser scales
  // it by whole factors, else the picture at its size.
  ScaledPicture scaled_;
  bool shownAny_ = false;
  PictureRect picture_;
  PageTextReader reader_;
  PageText told_;  // the text the page was last given, what it said left out
};
