// The raster pixel for pixel in terminals that draw images (sixel, the kitty graphics
// protocol): which protocol, where the picture goes and at which factors, and the fewest
// bytes that bring the terminal from what it shows to the next Screen. No descriptor here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "platform/terminal/png_encoder.h"

enum class GraphicsProtocol : std::uint8_t { Sixel, Kitty };

// The protocol an option names (`sixel`, `kitty`); none for any other name.
std::optional<GraphicsProtocol> graphicsProtocolNamed(std::string_view name);

// What the environment tells of the terminal; a variable that is not set is null.
struct TerminalIdentity {
  const char* term = nullptr;
  const char* kittyWindowId = nullptr;
  const char* konsoleVersion = nullptr;
  const char* tmux = nullptr;
  const char* sty = nullptr;  // set inside screen
};

// The protocol a terminal is known by its own variables to draw; none when they do not tell.
std::optional<GraphicsProtocol> protocolOfTerminal(const TerminalIdentity& identity);

// The terminal's size as the kernel reports it: cells, and the pixels of its window (0: not told).
struct TerminalPixels {
  int rows = 0, columns = 0;
  int width = 0, height = 0;
};

// Why `--graphics` shows the text picture instead of images: before the start, by what the
// environment tells, or while it runs, by the size the terminal reports.
enum class GraphicsFallback : std::uint8_t {
  InsideTmux,
  InsideScreen,
  TerminalUnknown,
  NoPixelSize,
  TooSmall,
  TooLarge
};

// Images beyond this many pixels on a side cost seconds and hundreds of megabytes a frame, and
// no terminal window is that large: a size that asks for them is not believed.
inline constexpr int MAX_IMAGE_SIDE = 8192;

// The one line that says why, for the protocol and the size the terminal reported (used by
// the reasons that concern the size).
std::string graphicsFallbackLine(GraphicsFallback reason, GraphicsProtocol protocol = GraphicsProtocol::Sixel,
                                 TerminalPixels size = {});

// What `--graphics` comes to: the protocol to use, or none and one line that says why.
struct GraphicsDecision {
  std::optional<GraphicsProtocol> protocol;
  std::string notice;  // empty when the protocol is used
};

// `asked` is the protocol the option names, none for the option alone (the terminal's own
// variables decide, never a question to it). Inside tmux or screen the text picture: they do
// not pass images through.
GraphicsDecision decideGraphics(std::optional<GraphicsProtocol> asked, const TerminalIdentity& identity);

// Where the scaled picture goes: whole factors, the cell size, and the terminal cell
// (from 1) of its top-left corner.
struct GraphicsPlacement {
  int factorX = 1, factorY = 2;
  int cellWidth = 8, cellHeight = 16;
  int top = 1, left = 1;
  int width() const { return SCREEN_WIDTH * factorX; }
  int height() const { return SCREEN_HEIGHT * factorY; }
  bool operator==(const GraphicsPlacement&) const = default;
};

// Where the picture goes, or why it goes nowhere.
struct GraphicsFit {
  std::optional<GraphicsPlacement> placement;
  GraphicsFallback fallback = GraphicsFallback::NoPixelSize;  // when there is no placement
};

// The largest whole factors with a pixel aspect (factorY / factorX) from 2.0 to 2.5 whose
// picture fits, centred on cell boundaries, a sixel keeping the last row free (a sixel that
// reaches it scrolls the screen); none where the cell size is not told, nothing fits or the
// picture would be more than MAX_IMAGE_SIDE on a side.
GraphicsFit fitGraphics(GraphicsProtocol protocol, TerminalPixels size);
inline std::optional<GraphicsPlacement> placeGraphics(GraphicsProtocol protocol, TerminalPixels size) {
  return fitGraphics(protocol, size).placement;
}

// A rectangle of the scaled picture's pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(const PixelRect& other) const {
    return x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1;
  }
  bool operator==(const PixelRect&) const = default;
};

// The part `rect` of the raster scaled nearest-neighbour by the factors.
BitPicture scaledRegion(const Raster& raster, int factorX, int factorY, PixelRect rect);

// The colour of a lit pixel (litColour) as the image protocols write it.
Rgb litRgb(ScreenMode mode);

class GraphicsOutput {
 public:
  explicit GraphicsOutput(GraphicsProtocol protocol) : protocol_(protocol) {}

  // Measures again; false (the text picture is for this size) when the picture does not fit.
  // The next frame draws everything.
  bool resize(TerminalPixels size);
  bool fits() const { return placement_.has_value(); }
  // Why the picture does not fit, as one line; empty when it fits.
  std::string fallbackLine() const;
  // Forgets what the terminal shows, so that the next frame draws everything.
  void invalidate() { valid_ = false; }

  // The bytes that bring the terminal to `screen`: the first frame clears the terminal in
  // black and sends the whole picture; later ones only the changed cells as a new image
  // over them, starting on a terminal cell (kitty: the images it covers deleted).
  std::string frame(const Screen& screen);
  // The bytes that take every image away (the terminal is left for the text picture, or
  // the program ends).
  std::string erase();

  const std::optional<GraphicsPlacement>& placement() const { return placement_; }

 private:
  struct Image {
    std::uint32_t id;
    PixelRect rect;
  };
  // The changed pixels as a rectangle whose top-left lies on a cell boundary; none if no change.
  std::optional<PixelRect> changedRect(const Raster& pixels) const;
  void place(PixelRect rect, const Raster& pixels, Rgb on, std::string& out);
  void moveTo(PixelRect rect, std::string& out) const;

  GraphicsProtocol protocol_;
  TerminalPixels size_;
  GraphicsFallback fallback_ = GraphicsFallback::NoPixelSize;
  std::optional<GraphicsPlacement> placement_;
  bool valid_ = false;
  Raster shown_;
  ScreenMode shownMode_ = ScreenMode::TextMode;
  std::vector<Image> images_;  // kitty: the images on the terminal, oldest first
  std::uint32_t nextId_ = 1;
  int patches_ = 0;  // images sent since the last whole picture
};
