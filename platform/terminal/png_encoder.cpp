// PNG chunks with their CRC around the picture's rows as zlib compresses them.
#include "platform/terminal/png_encoder.h"

#include <zlib.h>

#include <new>
#include <string_view>

namespace {

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFFu);
}

// A chunk: its length, its type and data, and the CRC of type and data.
void appendChunk(std::string& out, std::string_view type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// The zlib stream of the rows. Into the bound zlib gives, compressing fails only for want
// of memory.
std::string zlibCompress(const std::vector<std::uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, data.data(), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  out.resize(size);
  return out;
}

}  // namespace

std::string encodePng(const BitPicture& picture, Rgb off, Rgb on) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(picture.width));
  appendBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header += std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, no interlace
  appendChunk(png, "IHDR", header);
  const char palette[] = {static_cast<char>(off.red),  static_cast<char>(off.green),
                          static_cast<char>(off.blue), static_cast<char>(on.red),
                          static_cast<char>(on.green), static_cast<char>(on.blue)};
  appendChunk(png, "PLTE", std::string_view(palette, sizeof palette));
  const std::size_t rowBytes = static_cast<std::size_t>(picture.rowBytes());
  std::vector<std::uint8_t> rows;
  rows.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);  // no filter: deflate finds the repeated rows by itself
    const auto begin =
        picture.bits.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    rows.insert(rows.end(), begin, begin + static_cast<std::ptrdiff_t>(rowBytes));
  }
  appendChunk(png, "IDAT", zlibCompress(rows));
  appendChunk(png, "IEND", "");
  return png;
}
