// The console's font: the 256 code-page-437 glyphs of 8x8 pixels, one per character code.
#pragma once

#include <array>
#include <cstdint>

// one 8x8 glyph: row 0 is the top, bit 7 of each byte the leftmost pixel
using Glyph = std::array<std::uint8_t, 8>;

// The glyph of every code, indexed by the code; generated data (tools/make_glyphs.sh).
extern const std::array<Glyph, 256> GLYPHS;
