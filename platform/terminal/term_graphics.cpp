// Sizing, scaling and the two image protocols; what the terminal shows is kept as the
// last raster sent, so that an update costs the cells that changed.
#include "platform/terminal/term_graphics.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/picture/picture_colours.h"
#include "platform/picture/picture_fit.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

namespace {

// clang-format off
// Terminals that tell who they are, and the protocol each draws without being asked.
struct KnownTerminal {
  enum Variable { Term, TermPrefix, KittyWindowId, KonsoleVersion } variable;
  std::string_view value;  // the value or prefix of TERM; unused for variables that only need to be set
  GraphicsProtocol protocol;
};
constexpr std::array<KnownTerminal, 5> KNOWN_TERMINALS = {{
    {KnownTerminal::Term,           "xterm-kitty", GraphicsProtocol::Kitty},
    {KnownTerminal::KittyWindowId,  "",            GraphicsProtocol::Kitty},
    {KnownTerminal::KonsoleVersion, "",            GraphicsProtocol::Kitty},
    {KnownTerminal::TermPrefix,     "foot",        GraphicsProtocol::Sixel},
    {KnownTerminal::TermPrefix,     "mlterm",      GraphicsProtocol::Sixel},
}};
// clang-format on

// clang-format off
// Each reason for the text picture in the words of its line; {name} stands for a figure of the
// terminal's reported size (fillFigures).
struct FallbackText {
  GraphicsFallback reason;
  std::string_view text;
};
constexpr std::array<FallbackText, 6> FALLBACK_TEXTS = {{
    {GraphicsFallback::InsideTmux,      "tmux does not pass graphics through; showing the text picture"},
    {GraphicsFallback::InsideScreen,    "screen does not pass graphics through; showing the text picture"},
    {GraphicsFallback::TerminalUnknown, "cannot tell which images this terminal draws; use --graphics=sixel or --graphics=kitty"},
    {GraphicsFallback::NoPixelSize,     "the terminal reports no pixel size; showing the text picture"},
    {GraphicsFallback::TooSmall,        "the picture needs 640x400 pixels, {needed} of the terminal's {cell}-pixel cells, "
                                        "and the terminal has {cells}; showing the text picture"},
    {GraphicsFallback::TooLarge,        "the terminal reports {pixels} pixels for {cells} cells, which makes images of more "
                                        "than 8192 pixels a side; showing the text picture"},
}};
// clang-format on

// The pixel aspect (factorY / factorX) allowed: square to 2.5, wider than the window's,
// since a terminal's cells leave fewer sizes to choose from.
constexpr AspectTenths TERMINAL_ASPECT{20, 25};
// Patches laid over the picture before a whole picture covers them all: a terminal keeps
// each image it was sent until a later one covers it entirely (kitty images until deleted).
constexpr int MAX_PATCHES = 16;
constexpr Rgb BLACK{0, 0, 0};

}  // namespace

std::optional<GraphicsProtocol> graphicsProtocolNamed(std::string_view name) {
  if (name == "sixel") return GraphicsProtocol::Sixel;
  if (name == "kitty") return GraphicsProtocol::Kitty;
  return std::nullopt;
}

std::optional<GraphicsProtocol> protocolOfTerminal(const TerminalIdentity& identity) {
  const std::string_view term = identity.term != nullptr ? identity.term : "";
  for (const KnownTerminal& known : KNOWN_TERMINALS) {
    bool matches = false;
    switch (known.variable) {
      case KnownTerminal::Term:
        matches = term == known.value;
        break;
      case KnownTerminal::TermPrefix:
        matches = term.starts_with(known.value);
        break;
      case KnownTerminal::KittyWindowId:
        matches = identity.kittyWindowId != nullptr;
        break;
      case KnownTerminal::KonsoleVersion:
        matches = identity.konsoleVersion != nullptr;
        break;
    }
    if (matches) return known.protocol;
  }
  return std::nullopt;
}

std::string graphicsFallbackLine(GraphicsFallback reason, GraphicsProtocol protocol, TerminalPixels size) {
  const auto pair = [](int a, int b) { return std::to_string(a) + "x" + std::to_string(b); };
  const int cellWidth = size.columns > 0 ? size.width / size.columns : 0;
  const int cellHeight = size.rows > 0 ? size.height / size.rows : 0;
  const int sparedRow = protocol == GraphicsProtocol::Sixel ? 1 : 0;
  const std::string needed = cellWidth > 0 && cellHeight > 0
                                 ? pair((SCREEN_WIDTH + cellWidth - 1) / cellWidth,
                                        (2 * SCREEN_HEIGHT + cellHeight - 1) / cellHeight + sparedRow)
                                 : std::string("?");
  const std::pair<std::string_view, std::string> figures[] = {
      {"{needed}", needed},
      {"{cell}", pair(cellWidth, cellHeight)},
      {"{cells}", pair(size.columns, size.rows)},
      {"{pixels}", pair(size.width, size.height)},
  };
  std::string line = "orbitalis: ";
  for (const FallbackText& entry : FALLBACK_TEXTS)
    if (entry.reason == reason) line += entry.text;
  for (const auto& [name, value] : figures)
    for (std::size_t at; (at = line.find(name)) != std::string::npos;) line.replace(at, name.size(), value);
  return line;
}

GraphicsDecision decideGraphics(std::optional<GraphicsProtocol> asked, const TerminalIdentity& identity) {
  const std::string_view term = identity.term != nullptr ? identity.term : "";
  if (identity.tmux != nullptr) return {std::nullopt, graphicsFallbackLine(GraphicsFallback::InsideTmux)};
  if (identity.sty != nullptr || term.starts_with("screen"))
    return {std::nullopt, graphicsFallbackLine(GraphicsFallback::InsideScreen)};
  if (!asked) asked = protocolOfTerminal(identity);
  if (!asked) return {std::nullopt, graphicsFallbackLine(GraphicsFallback::TerminalUnknown)};
  return {asked, ""};
}

GraphicsFit fitGraphics(GraphicsProtocol protocol, TerminalPixels size) {
  if (size.rows <= 0 || size.columns <= 0 || size.width <= 0 || size.height <= 0) return {};
  GraphicsPlacement placement;
  placement.cellWidth = size.width / size.columns;
  placement.cellHeight = size.height / size.rows;
  if (placement.cellWidth == 0 || placement.cellHeight == 0) return {};
  const int usableRows = size.rows - (protocol == GraphicsProtocol::Sixel ? 1 : 0);
  const int usableWidth = size.columns * placement.cellWidth;
  const int usableHeight = usableRows * placement.cellHeight;
  const auto factors = wholeFactors(usableWidth, usableHeight, TERMINAL_ASPECT);
  if (!factors) return {std::nullopt, GraphicsFallback::TooSmall};
  placement.factorX = factors->across;
  placement.factorY = factors->down;
  if (placement.width() > MAX_IMAGE_SIDE || placement.height() > MAX_IMAGE_SIDE)
    return {std::nullopt, GraphicsFallback::TooLarge};
  const int columnsUsed = (placement.width() + placement.cellWidth - 1) / placement.cellWidth;
  const int rowsUsed = (placement.height() + placement.cellHeight - 1) / placement.cellHeight;
  placement.left = (size.columns - columnsUsed) / 2 + 1;
  placement.top = (usableRows - rowsUsed) / 2 + 1;
  return {placement};
}

// Rows that come from the same raster row are copied, not scaled again.
BitPicture scaledRegion(const Raster& raster, int factorX, int factorY, PixelRect rect) {
  BitPicture picture(rect.x1 - rect.x0, rect.y1 - rect.y0);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.rowBytes());
  for (int y = 0; y < picture.height; ++y) {
    const int sourceY = (rect.y0 + y) / factorY;
    if (y > 0 && (rect.y0 + y - 1) / factorY == sourceY) {
      std::memcpy(&picture.bits[rowBytes * static_cast<std::size_t>(y)],
                  &picture.bits[rowBytes * static_cast<std::size_t>(y - 1)], rowBytes);
      continue;
    }
    for (int x = 0; x < picture.width; ++x)
      if (raster.pixel((rect.x0 + x) / factorX, sourceY)) picture.setPixel(x, y);
  }
  return picture;
}

Rgb litRgb(ScreenMode mode) {
  const std::uint32_t lit = litColour(mode);
  return {static_cast<std::uint8_t>(lit >> 16), static_cast<std::uint8_t>(lit >> 8),
          static_cast<std::uint8_t>(lit)};
}

bool GraphicsOutput::resize(TerminalPixels size) {
  const GraphicsFit fit = fitGraphics(protocol_, size);
  size_ = size;
  placement_ = fit.placement;
  fallback_ = fit.fallback;
  valid_ = false;
  return fits();
}

std::string GraphicsOutput::fallbackLine() const {
  return fits() ? std::string() : graphicsFallbackLine(fallback_, protocol_, size_);
}

std::string GraphicsOutput::frame(const Screen& screen) {
  std::string out;
  if (!placement_) return out;
  const Raster pixels = screen.displayPixels();
  const PixelRect whole{0, 0, placement_->width(), placement_->height()};
  if (!valid_) {
    // The terminal is cleared in black (its own background may be any colour), then the
    // whole picture goes over it.
    if (protocol_ == GraphicsProtocol::Kitty) out += KITTY_DELETE_ALL;
    images_.clear();
    out += "\x1b[0;40m\x1b[2J";
    place(whole, pixels, litRgb(screen.mode()), out);
  } else if (screen.mode() != shownMode_) {
    place(whole, pixels, litRgb(screen.mode()), out);  // every lit pixel changes colour
  } else if (const auto changed = changedRect(pixels)) {
    place(patches_ >= MAX_PATCHES ? whole : *changed, pixels, litRgb(screen.mode()), out);
  }
  valid_ = true;
  shown_ = pixels;
  shownMode_ = screen.mode();
  return out;
}

std::string GraphicsOutput::erase() {
  valid_ = false;
  if (protocol_ == GraphicsProtocol::Sixel) return "\x1b[0;40m\x1b[2J";
  images_.clear();
  return std::string(KITTY_DELETE_ALL);
}

// The text cells whose pixels differ, as one rectangle of the scaled picture that starts
// on a terminal cell boundary.
std::optional<PixelRect> GraphicsOutput::changedRect(const Raster& pixels) const {
  int firstRow = 0, lastRow = 0, firstColumn = TEXT_COLUMNS + 1, lastColumn = 0;
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
      if (pixels.cellWord(row, column) == shown_.cellWord(row, column)) continue;
      if (firstRow == 0) firstRow = row;
      lastRow = row;
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
    }
  }
  if (firstRow == 0) return std::nullopt;
  const GraphicsPlacement& at = *placement_;
  PixelRect rect;
  rect.x0 = (firstColumn - 1) * 8 * at.factorX;
  rect.x0 -= rect.x0 % at.cellWidth;
  rect.y0 = (firstRow - 1) * 8 * at.factorY;
  rect.y0 -= rect.y0 % at.cellHeight;
  rect.x1 = lastColumn * 8 * at.factorX;
  rect.y1 = lastRow * 8 * at.factorY;
  return rect;
}

// A kitty image gets a new id, so it lies over the older ones; those it covers entirely go.
void GraphicsOutput::place(PixelRect rect, const Raster& pixels, Rgb on, std::string& out) {
  const BitPicture picture = scaledRegion(pixels, placement_->factorX, placement_->factorY, rect);
  const bool whole =
      rect.x0 == 0 && rect.y0 == 0 && rect.x1 == placement_->width() && rect.y1 == placement_->height();
  patches_ = whole ? 0 : patches_ + 1;
  moveTo(rect, out);
  if (protocol_ == GraphicsProtocol::Sixel) {
    out += sixelImage(picture, on);
    return;
  }
  const std::uint32_t id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // 0 is no id in the protocol
  out += kittyImage(id, encodePng(picture, BLACK, on));
  std::erase_if(images_, [&](const Image& image) {
    if (!rect.contains(image.rect)) return false;
    out += kittyDeleteImage(image.id);
    return true;
  });
  images_.push_back({id, rect});
}

// Images are drawn from the cursor's cell: the rectangle's corner lies on a cell boundary.
void GraphicsOutput::moveTo(PixelRect rect, std::string& out) const {
  const int row = placement_->top + rect.y0 / placement_->cellHeight;
  const int column = placement_->left + rect.x0 / placement_->cellWidth;
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
