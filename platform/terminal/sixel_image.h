// Two-colour pictures as sixel images, the form terminals of the DEC line draw.
#pragma once

#include <string>

#include "platform/terminal/png_encoder.h"

// One sixel image of the picture: both colours painted explicitly (P2=1, so nothing is
// left in the terminal's own background), square pixels, runs compressed.
std::string sixelImage(const BitPicture& picture, Rgb on);
