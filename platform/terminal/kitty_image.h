// The kitty graphics protocol's commands for the pictures this program sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One kitty transmit-and-show command for a PNG, split into chunks of at most 4096 base64
// bytes, continuation chunks carrying only m=; it never answers (q=2) and leaves the
// cursor where it is (C=1). Of overlapping images the one with the higher id is on top.
std::string kittyImage(std::uint32_t id, std::string_view png);
// Deletes the kitty image with this id, its placements with it, without an answer.
std::string kittyDeleteImage(std::uint32_t id);
inline constexpr std::string_view KITTY_DELETE_ALL = "\x1b_Ga=d,d=A,q=2\x1b\\";
