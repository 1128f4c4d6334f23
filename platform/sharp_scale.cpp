// The taps of sharp bilinear scaling and the blend of a one-bit raster through them.
#include "platform/sharp_scale.h"

#include <algorithm>

// In fixed point: the repeated picture is `source * factor` pixels wide, and destination
// pixel x's centre stands at (x + 1/2) * repeated / destination - 1/2 of it.
std::vector<SampleTap> sharpTaps(int source, int destination) {
  std::vector<SampleTap> taps;
  if (source <= 0 || destination <= 0) return taps;
  const int factor = std::max(1, destination / source);
  const long long repeated = static_cast<long long>(source) * factor;
  taps.reserve(static_cast<std::size_t>(destination));
  for (int x = 0; x < destination; ++x) {
    // 256ths of a repeated pixel
    const long long at = ((2LL * x + 1) * repeated * 256) / (2LL * destination) - 128;
    const long long clamped = std::clamp(at, 0LL, (repeated - 1) * 256);
    const long long left = clamped / 256;
    const long long right = std::min(left + 1, repeated - 1);
    SampleTap tap{static_cast<int>(left / factor), static_cast<int>(right / factor),
                  static_cast<int>(clamped % 256)};
    if (tap.first == tap.second) tap.weight = 0;
    taps.push_back(tap);
  }
  return taps;
}

void sharpScale(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                const std::vector<SampleTap>& rows, std::vector<std::uint32_t>& pixels) {
  const auto level = static_cast<int>(lit & 0xFFu);  // lit is a grey: one level for all three
  pixels.resize(columns.size() * rows.size());
  std::size_t at = 0;
  for (const SampleTap& row : rows) {
    for (const SampleTap& column : columns) {
      const int top = (256 - column.weight) * raster.pixel(column.first, row.first) +
                      column.weight * raster.pixel(column.second, row.first);
      const int bottom = (256 - column.weight) * raster.pixel(column.first, row.second) +
                         column.weight * raster.pixel(column.second, row.second);
      const int share = (256 - row.weight) * top + row.weight * bottom;  // 0 to 65536
      const auto value = static_cast<std::uint32_t>((level * share + 32768) / 65536);
      pixels[at++] = 0xFF000000u | value << 16 | value << 8 | value;
    }
  }
}
