// The console's picture at the size a host draws it: the raster in its two colours, scaled
// sharp bilinear (exactly, pixel for pixel, by whole factors), and after each change only the
// rows that show a changed raster row made again.
#pragma once

#include <cstdint>
#include <vector>

#include "console/raster.h"
#include "console/screen.h"
#include "platform/picture/sharp_scale.h"

class ScaledPicture {
 public:
  // The size the picture is made at; a new size makes every row again at the next update.
  void resize(int width, int height);

  // Brings the picture to `raster` in the colours of `mode` and returns the rows made again:
  // none when it already shows them, all after a new size or mode.
  RowSpan update(const Raster& raster, ScreenMode mode);
  // Every row again, from the raster last shown (after the host lost what it drew).
  RowSpan remake();

  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }
  // Row by row, width() pixels a row, 0xAARRGGBB.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  const std::uint32_t* row(int y) const { return &pixels_[static_cast<std::size_t>(y) * columns_.size()]; }

 private:
  std::vector<SampleTap> columns_, rows_;
  std::vector<std::uint32_t> pixels_;
  Raster raster_;  // what the pixels show, when `made_`
  ScreenMode mode_ = ScreenMode::TextMode;
  bool made_ = false;
};
