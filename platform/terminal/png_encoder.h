// Two-colour pictures as PNG files, compressed by zlib, for the kitty graphics protocol.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of one bit per pixel, rows packed from the left (bit 7 of a byte is its
// leftmost pixel), each row padded to whole bytes.
struct BitPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;

  BitPicture() = default;
  BitPicture(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(rowBytes() * h)) {}
  int rowBytes() const { return (width + 7) / 8; }
  bool pixel(int x, int y) const {
    return (bits[static_cast<std::size_t>(y * rowBytes() + x / 8)] >> (7 - x % 8)) & 1u;
  }
  void setPixel(int x, int y) {
    bits[static_cast<std::size_t>(y * rowBytes() + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
  }
};

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// A PNG of bit depth 1 with a palette of two entries: 0 is `off`, 1 is `on`.
std::string encodePng(const BitPicture& picture, Rgb off, Rgb on);
