// Scaling the 640x200 raster to a size that whole factors do not fill ("sharp bilinear"):
// up by the largest whole factors that fit, then smoothly to the exact size, so that every
// stroke keeps the same weight and pixels stay crisp inside.
#pragma once

#include <cstdint>
#include <vector>

#include "console/raster.h"

// How one destination column (or row) samples the source: a blend of two source pixels,
// `weight` 0 to 256 of the second.
struct SampleTap {
  int first = 0, second = 0, weight = 0;
  bool operator==(const SampleTap&) const = default;
};

// The taps of `destination` pixels over `source` pixels. The source is first repeated by
// the largest whole factor that fits (at least 1); each destination pixel's centre then falls
// between two of those repeated pixels and blends them by its distance, which inside a source
// pixel means the same pixel twice.
std::vector<SampleTap> sharpTaps(int source, int destination);

// The raster through the taps, row by row into `pixels` (columns.size() per row): black
// blended with `lit`, a grey, by each destination pixel's share.
void sharpScale(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                const std::vector<SampleTap>& rows, std::vector<std::uint32_t>& pixels);

// The destination rows from `first` to before `last`.
struct RowSpan {
  int first = 0, last = 0;
  bool empty() const { return first == last; }
};
// The same, but only the destination rows that sample a source row marked in `changed`
// (one mark per raster row) are made again: `pixels` holds the picture scaled before, by
// the same taps and colour, and the other rows stay. Returns the rows made (none: empty).
RowSpan sharpScaleChanged(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                          const std::vector<SampleTap>& rows, const std::vector<bool>& changed,
                          std::vector<std::uint32_t>& pixels);
