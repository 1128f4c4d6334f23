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

// clang-format off
EM_JS(int, pageTakeEvent, (), { return Module.page.takeEvent(); });
EM_ASYNC_JS(int, pageAwaitEvent, (), { return await Module.page.awaitEvent(); });
EM_JS(void, pageDropKeys, (), { Module.page.dropKeys(); });
EM_JS(int, pageWidth, (), { return Module.page.deviceWidth(); });
EM_JS(int, pageHeight, (), { return Module.page.deviceHeight(); });
EM_JS(void, pageDraw, (const std::uint8_t* rgba, int x, int y, int width, int height, int first, int last), {
  Module.page.draw(rgba, x, y, width, height, first, last);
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
WebHost::WebHost(std::span<const SpokenWord> words) : reader_(words) {}

// The console presents before every key read; only a changed picture is drawn again. The
// text follows every frame, the moment included (a line edited or not).
void WebHost::present(const Screen& screen, Moment moment) {
  if (!shownAny_) handleResize();
  const RowSpan rows = scaled_.update(screen.displayPixels(), screen.mode());
  if (!rows.empty()) {
    shownAny_ = true;
    draw(rows);
  }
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

// The picture's place follows the page's size in device pixels; where whole factors do not
// fit, the picture is made at its size as the window does.
void WebHost::handleResize() {
  const int width = pageWidth(), height = pageHeight();
  const PictureRect picture = pictureRect(width, height);
  if (picture != picture_) {
    picture_ = picture;
    if (wholeFactors(width, height))
      scaled_.resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    else if (!emptyPicture())
      scaled_.resize(picture_.width, picture_.height);
  }
  if (shownAny_) draw(scaled_.remake());
}

// By whole factors the browser scales the raster without smoothing, which is exact; at
// other sizes nearest-pixel scaling would give some strokes a pixel more than others, so
// the picture is scaled here, sharp bilinear, and drawn one pixel to a device pixel. Every
// colour is a grey, 0xFFvvvvvv, whose four bytes in WebAssembly's little-endian memory
// already read as red, green, blue and alpha. A page a device pixel or two across holds a
// picture of no pixels: nothing is drawn until it grows again.
void WebHost::draw(RowSpan rows) {
  if (emptyPicture()) {
    pageCover();
    return;
  }
  const auto* rgba = reinterpret_cast<const std::uint8_t*>(scaled_.pixels().data());
  if (scaled_.width() != picture_.width || scaled_.height() != picture_.height)
    pageDraw(rgba, picture_.x, picture_.y, picture_.width, picture_.height, rows.first, rows.last);
  else
    pageDrawScaled(rgba, picture_.x, picture_.y, picture_.width, picture_.height, rows.first, rows.last);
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
