// Rescaling only what a change touched: the changed raster rows are found eight at a time,
// a text row's cells compared word by word.
#include "platform/picture/scaled_picture.h"

#include <cstring>

#include "platform/picture/picture_colours.h"

namespace {

// The raster rows where `now` differs from `before`: a cell's word holds its eight lines in
// memory order, so the bytes of the differences gathered over a text row are its lines.
std::vector<bool> changedRows(const Raster& before, const Raster& now) {
  std::vector<bool> changed(SCREEN_HEIGHT, false);
  for (int row = 1; row <= RASTER_ROWS; ++row) {
    std::uint64_t differs = 0;
    for (int column = 1; column <= RASTER_COLUMNS; ++column)
      differs |= before.cellWord(row, column) ^ now.cellWord(row, column);
    std::uint8_t lines[8];
    std::memcpy(lines, &differs, sizeof lines);
    for (int line = 0; line < 8; ++line) changed[(row - 1) * 8 + line] = lines[line] != 0;
  }
  return changed;
}

}  // namespace

void ScaledPicture::resize(int width, int height) {
  if (width == this->width() && height == this->height()) return;
  columns_ = sharpTaps(SCREEN_WIDTH, width);
  rows_ = sharpTaps(SCREEN_HEIGHT, height);
  made_ = false;
}

RowSpan ScaledPicture::update(const Raster& raster, ScreenMode mode) {
  std::vector<bool> changed(SCREEN_HEIGHT, true);
  if (made_ && mode == mode_)
    changed = changedRows(raster_, raster);
  else
    pixels_.resize(columns_.size() * rows_.size());  // every row is made again below
  raster_ = raster;
  mode_ = mode;
  made_ = true;
  return sharpScaleChanged(raster_, litColour(mode_), columns_, rows_, changed, pixels_);
}

RowSpan ScaledPicture::remake() {
  made_ = false;
  return update(Raster(raster_), mode_);
}
