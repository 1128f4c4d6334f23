// Kitty graphics commands: a PNG sent in base64 chunks, and images deleted by id.
#include "platform/terminal/kitty_image.h"

namespace {

// Turns a PNG into terminal commands, returned as strings for the caller to write. The data is
// encoded whole and then cut; 4096 is a multiple of 4, so no cut splits a base64 group.
constexpr std::size_t KITTY_CHUNK = 4096;

constexpr std::string_view BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Kitty's images travel as base64, padded with `=`.
std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The unsigned casts keep bytes from 0x80 up from sign-extending over the rest of the group.
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += BASE64[(group >> 18) & 63];
    out += BASE64[(group >> 12) & 63];
    // A lone last byte 0x4D gives `TQ==`.
    out += i + 1 < bytes.size() ? BASE64[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? BASE64[group & 63] : '=';
  }
  return out;
}

}  // namespace

std::string kittyImage(std::uint32_t id, std::string_view png) {
  const std::string data = base64(png);
  std::string out;
  // `at == 0` lets empty data still yield one command, with m=0.
  for (std::size_t at = 0; at == 0 || at < data.size(); at += KITTY_CHUNK) {
    // 5000 characters go as 4096 with m=1, then 904 with m=0.
    const bool more = at + KITTY_CHUNK < data.size();
    out += at == 0 ? "\x1b_Ga=T,f=100,i=" + std::to_string(id) + ",C=1,q=2," : std::string("\x1b_G");
    out += more ? "m=1" : "m=0";
    if (at > 0) out += ",q=2";
    out += ';';
    out.append(data, at, KITTY_CHUNK);
    out += "\x1b\\";
  }
  return out;
}

// Capital `I` also frees the stored image data; lowercase would remove only placements.
std::string kittyDeleteImage(std::uint32_t id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}
