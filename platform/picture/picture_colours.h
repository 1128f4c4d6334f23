// The two colours of the console's picture as every host that draws pixels shows them,
// in 0xAARRGGBB.
#pragma once

#include <cstdint>

#include "console/screen.h"

inline constexpr std::uint32_t PICTURE_BLACK = 0xFF000000u;

// A lit pixel: white on the graphics screen (its colour 1), light grey for the text screen's
// characters. Both are greys, which the scaling relies on.
constexpr std::uint32_t litColour(ScreenMode mode) {
  return mode == ScreenMode::GraphicsMode ? 0xFFFFFFFFu : 0xFFAAAAAAu;
}
