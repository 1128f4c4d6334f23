// The taps of sharp bilinear scaling and the blend of a one-bit raster through them.
#include "platform/picture/sharp_scale.h"

#include <algorithm>
#include <memory>

#include "platform/picture/picture_colours.h"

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

// Separable: each source row is blended across once, into shares of 256; a destination
// row then blends two of those rows, or, inside a source row (weight 0), copies the row's
// pixels made once. The same sums as blending the four neighbours for every pixel.
void sharpScale(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                const std::vector<SampleTap>& rows, std::vector<std::uint32_t>& pixels) {
  pixels.resize(columns.size() * rows.size());
  sharpScaleChanged(raster, lit, columns, rows, std::vector<bool>(SCREEN_HEIGHT, true), pixels);
}

namespace {

// Whole factors blend nothing: each destination pixel is its one source pixel, black or
// lit, read a byte of eight pixels at a time (the page's picture, 640x200 for the browser
// to scale, is made this way at every frame).
RowSpan nearestChanged(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                       const std::vector<SampleTap>& rows, const std::vector<bool>& changed,
                       std::vector<std::uint32_t>& pixels) {
  const std::uint32_t black = PICTURE_BLACK;
  const std::size_t width = columns.size();
  RowSpan made{0, 0};
  std::uint32_t line[SCREEN_WIDTH];
  int lineRow = -1;
  // Read through a pointer, so that the loop over every pixel calls nothing even where the
  // compiler inlines little (the page's module runs unoptimised in the browser at first).
  const SampleTap* const taps = columns.data();
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const int source = rows[y].first;
    if (!changed[source]) continue;
    if (made.first == made.last) made.first = y;
    made.last = y + 1;
    if (source != lineRow) {
      lineRow = source;
      for (int cell = 0; cell < RASTER_COLUMNS; ++cell) {
        const std::uint8_t bits = raster.cellLine(source / 8 + 1, cell + 1, source % 8);
        for (int bit = 0; bit < 8; ++bit) line[cell * 8 + bit] = bits & (0x80u >> bit) ? lit : black;
      }
    }
    std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * width];
    for (std::size_t x = 0; x < width; ++x) out[x] = line[taps[x].first];
  }
  return made;
}

}  // namespace

RowSpan sharpScaleChanged(const Raster& raster, std::uint32_t lit, const std::vector<SampleTap>& columns,
                          const std::vector<SampleTap>& rows, const std::vector<bool>& changed,
                          std::vector<std::uint32_t>& pixels) {
  const auto level = static_cast<std::uint32_t>(lit & 0xFFu);  // lit is a grey: one level for all three
  const std::size_t width = columns.size();
  RowSpan made{0, 0};
  if (width == 0 || pixels.size() != width * rows.size()) return made;
  const auto grey = [level](std::uint32_t share) {  // share 0 to 65536
    const std::uint32_t value = (level * share + 32768) / 65536;
    return 0xFF000000u | value << 16 | value << 8 | value;
  };
  if (std::none_of(changed.begin(), changed.end(), [](bool row) { return row; })) return made;
  const auto unblended = [](const std::vector<SampleTap>& taps) {
    return std::all_of(taps.begin(), taps.end(), [](const SampleTap& tap) { return tap.weight == 0; });
  };
  if (unblended(columns) && unblended(rows))
    return nearestChanged(raster, grey(65536), columns, rows, changed, pixels);
  // Left unset: only the source rows a changed destination row samples are made and read.
  const std::unique_ptr<std::uint16_t[]> across(new std::uint16_t[width * SCREEN_HEIGHT]);  // 0 to 256
  const std::unique_ptr<std::uint32_t[]> plain(new std::uint32_t[width * SCREEN_HEIGHT]);   // weight 0 down
  std::vector<bool> ready(SCREEN_HEIGHT, false);
  const auto makeRow = [&](int y) {
    if (ready[y]) return;
    ready[y] = true;
    std::uint16_t* shares = &across[static_cast<std::size_t>(y) * width];
    std::uint32_t* out = &plain[static_cast<std::size_t>(y) * width];
    for (std::size_t x = 0; x < width; ++x) {
      const SampleTap& column = columns[x];
      shares[x] = static_cast<std::uint16_t>((256 - column.weight) * raster.pixel(column.first, y) +
                                             column.weight * raster.pixel(column.second, y));
      out[x] = grey(256u * shares[x]);
    }
  };
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const SampleTap& row = rows[y];
    if (!changed[row.first] && (row.weight == 0 || !changed[row.second]))
      continue;  // weight 0: row.first alone
    if (made.first == made.last) made.first = y;
    made.last = y + 1;
    makeRow(row.first);
    std::uint32_t* out = &pixels[static_cast<std::size_t>(y) * width];
    if (row.weight == 0) {
      std::copy_n(&plain[static_cast<std::size_t>(row.first) * width], width, out);
    } else {
      makeRow(row.second);
      const std::uint16_t* top = &across[static_cast<std::size_t>(row.first) * width];
      const std::uint16_t* bottom = &across[static_cast<std::size_t>(row.second) * width];
      const auto upper = static_cast<std::uint32_t>(256 - row.weight),
                 lower = static_cast<std::uint32_t>(row.weight);
      for (std::size_t x = 0; x < width; ++x) out[x] = grey(upper * top[x] + lower * bottom[x]);
    }
  }
  return made;
}
