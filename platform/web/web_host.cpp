// The browser page as the console: the picture into the page's canvas, the screen's text
// beside it, keys from the page's event queue, the bell and the ending notice; the page's
// side is orbitalis_page.js.
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "platform/web/web_keymap.h"

namespace {

// What the page's queue holds besides keystrokes (WebEvent::encode): nothing, or a change
// of the page's size or pixel ratio.
constexpr int NO_EVENT = -1;
constexpr int RESIZED = -2;

// Colours as 0xAARRGGBB, the window host's.
constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;       // colour 1 of the graphics screen
constexpr std::uint32_t LIGHT_GREY = 0xFFAAAAAAu;  // the text screen's characters

// clang-format off
EM_JS(int, pageTakeEvent, (), { return Module.page.takeEvent(); });
EM_ASYNC_JS(int, pageAwaitEvent, (), { return await Module.page.awaitEvent(); });
EM_JS(void, pageDropKeys, (), { Module.page.dropKeys(); });
EM_JS(int, pageWidth, (), { return Module.page.deviceWidth(); });
EM_JS(int, pageHeight, (), { return Module.page.deviceHeight(); });
EM_JS(void, pageDraw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
  Module.page.draw(rgba, x, y, width, height);
});
EM_JS(void, pageDrawScaled, (const std::uint8_t* rgba, int x, int y, int width, int height, int first, int last), {
  Module.page.drawScaled(rgba, x, y, width, height, first, last);
});
EM_JS(void, pageCover, (), { Module.page.cover(); });
EM_JS(void, pageText, (const char* rows, const char* said, bool editing, const char* editedRow, int caret), {
  Module.page.text(UTF8ToString(rows), UTF8ToString(said), editing, UTF8ToString(editedRow), caret);
});
EM_JS(void, pageBell, (), { Module.page.bell(); });
EM_JS(void, pageEnded, (const char* message), { Module.page.ended(UTF8ToString(message)); });
EM_JS(void, pageRestarted, (), { Module.page.restarted(); });
EM_ASYNC_JS(void, pageSleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
// clang-format on

}  // namespace

// The page's key handler asks this, synchronously, whether the program takes the key (the
// page then keeps the browser from acting on it) and which keystroke it types.
extern "C" EMSCRIPTEN_KEEPALIVE int orbitalis_web_key(const char* code, const char* key, int modifiers) {
  const auto typed = browserKeystroke(code, key, BrowserModifiers::fromBits(modifiers));
  return typed ? WebEvent::encode(*typed) : NO_EVENT;
}

// The canvas stays empty until the program's first picture, the page black around it.
WebHost::WebHost(std::span<const SpokenWord> words)
    : rgba_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4), reader_(words) {}

// The console presents before every key read; only a changed picture is drawn again. The
// text follows every frame, the moment included (a line edited or not).
void WebHost::present(const Screen& screen, Moment moment) {
  Raster pixels = screen.displayPixels();
  if (!shownAny_ || screen.mode() != shownMode_ || pixels != shown_) show(pixels, screen.mode());
  tell(reader_.read(screen, moment));
}

// Something said is always handed over, even the same words again (a second refused line).
void WebHost::tell(PageText text) {
  const std::string said = std::exchange(text.said, {});
  if (said.empty() && text == told_) return;
  pageText(text.rows.c_str(), said.c_str(), text.editing, text.editedRow.c_str(), text.caret);
  told_ = std::move(text);
}

// The bell shows the screen first (the wait message at start is shown by nothing else).
void WebHost::bell(const Screen& now) {
  present(now, Moment::StopMessage);
  pageBell();
}

// Raster bits into the canvas's bytes: black, and light grey or white for a lit pixel.
void WebHost::show(const Raster& pixels, ScreenMode mode) {
  shown_ = pixels;
  shownMode_ = mode;
  shownAny_ = true;
  const std::uint32_t lit = mode == ScreenMode::TextMode ? LIGHT_GREY : WHITE;
  std::uint8_t* out = rgba_.data();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x, out += 4) {
      const std::uint32_t colour = pixels.pixel(x, y) ? lit : BLACK;
      out[0] = static_cast<std::uint8_t>(colour >> 16);
      out[1] = static_cast<std::uint8_t>(colour >> 8);
      out[2] = static_cast<std::uint8_t>(colour);
      out[3] = static_cast<std::uint8_t>(colour >> 24);
    }
  }
  handleResize();
}

// The picture's place follows the page's size in device pixels; where whole factors do
// not fit, the taps that scale it to its size as the window does.
void WebHost::handleResize() {
  const int width = pageWidth(), height = pageHeight();
  const PictureRect picture = pictureRect(width, height);
  if (picture != picture_) {
    picture_ = picture;
    columnTaps_.clear();
    rowTaps_.clear();
    scaledFrom_.reset();
    if (!wholeFactors(width, height) && !emptyPicture()) {
      columnTaps_ = sharpTaps(SCREEN_WIDTH, picture_.width);
      rowTaps_ = sharpTaps(SCREEN_HEIGHT, picture_.height);
    }
  }
  if (shownAny_) draw();
}

// By whole factors the browser scales the raster without smoothing, which is exact; at
// other sizes nearest-pixel scaling would give some strokes a pixel more than others, so
// the picture is scaled here, sharp bilinear, and drawn one pixel to a device pixel.
// A page a device pixel or two across holds a picture of no pixels: nothing is drawn until
// it grows again.
void WebHost::draw() {
  if (emptyPicture()) {
    pageCover();
    return;
  }
  if (columnTaps_.empty()) {
    pageDraw(rgba_.data(), picture_.x, picture_.y, picture_.width, picture_.height);
    return;
  }
  // Only the rows of a changed raster row are scaled again (one key changes a few).
  const std::uint32_t lit = shownMode_ == ScreenMode::TextMode ? LIGHT_GREY : WHITE;
  std::vector<bool> changed(SCREEN_HEIGHT, true);
  if (scaledFrom_ && scaledMode_ == shownMode_) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      bool same = true;
      for (int column = 1; column <= RASTER_COLUMNS && same; ++column)
        same = scaledFrom_->cellLine(y / 8 + 1, column, y % 8) == shown_.cellLine(y / 8 + 1, column, y % 8);
      changed[y] = !same;
    }
  } else {
    scaledPixels_.assign(columnTaps_.size() * rowTaps_.size(), 0);
  }
  const RowSpan made = sharpScaleChanged(shown_, lit, columnTaps_, rowTaps_, changed, scaledPixels_);
  scaledFrom_ = shown_;
  scaledMode_ = shownMode_;
  // Every colour is a grey, 0xFFvvvvvv, whose four bytes in WebAssembly's little-endian
  // memory already read as red, green, blue and alpha.
  pageDrawScaled(reinterpret_cast<const std::uint8_t*>(scaledPixels_.data()), picture_.x, picture_.y,
                 picture_.width, picture_.height, made.first, made.last);
}

// A poll that may not wait takes what is queued; an idle poll waits for the page's next
// event and answers none after a resize; a waiting read waits for a keystroke. Between
// events the page runs no code of ours at all.
KeyRead WebHost::nextKeystroke(KeyWait wait) {
  for (;;) {
    const int event = wait == KeyWait::No ? pageTakeEvent() : pageAwaitEvent();
    if (event == NO_EVENT) return KeyRead::none();
    if (event == RESIZED) {
      handleResize();
      if (wait == KeyWait::Idle) return KeyRead::none();
      continue;
    }
    const Keystroke key = WebEvent::decode(event);
    reader_.keyGiven(key);
    return KeyRead::of(key);
  }
}

// Keys queued in the page are the type-ahead; a pending resize is kept.
void WebHost::discardTypeAhead() { pageDropKeys(); }

// A timer wakes the page once; keys typed meanwhile stay queued.
void WebHost::pause(int milliseconds) { pageSleep(milliseconds); }

// Quit leaves the screen it cleared; a break or fatal error leaves its message on the
// picture the user last saw, and the notice repeats it. Any keystroke starts again.
void WebHost::awaitRestart(const Screen& finalScreen, const ProgramEnd& end) {
  if (end.message.empty()) present(finalScreen, Moment::StopMessage);
  pageEnded(end.message.c_str());
  nextKeystroke(KeyWait::Key);
  pageRestarted();
}
