// Seeded inputs for the fuzz loops and the whole-program runs: random bytes drawn mostly
// from the characters that matter to the parser at hand, and mutations of real sessions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

class FuzzInputs {
 public:
  explicit FuzzInputs(std::uint32_t seed) : random_(seed) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
  std::uint8_t anyByte() { return static_cast<std::uint8_t>(random_()); }

  // `length` bytes, each from `alphabet` but one in `rawPercent` of them any byte at all.
  Bytes draw(std::string_view alphabet, std::size_t length, int rawPercent = 10) {
    Bytes bytes(length);
    for (auto& b : bytes)
      b = chance(rawPercent) ? anyByte() : static_cast<std::uint8_t>(alphabet[below(alphabet.size())]);
    return bytes;
  }

  // A seed changed the ways a user or a line would change it: bytes replaced, put in, left
  // out, a stretch repeated, or a piece of another seed spliced in.
  Bytes mutate(std::string_view seed, const std::vector<std::string_view>& others,
               std::string_view alphabet) {
    Bytes bytes(seed.begin(), seed.end());
    const std::size_t edits = 1 + below(6);
    for (std::size_t e = 0; e < edits; ++e) {
      const std::size_t at = below(bytes.size() + 1);
      switch (below(5)) {
        case 0:
          if (at < bytes.size())
            bytes[at] = chance(50) ? anyByte() : static_cast<std::uint8_t>(alphabet[below(alphabet.size())]);
          break;
        case 1:
          bytes.insert(bytes.begin() + static_cast<long>(at),
                       static_cast<std::uint8_t>(alphabet[below(alphabet.size())]));
          break;
        case 2:
          if (at < bytes.size()) bytes.erase(bytes.begin() + static_cast<long>(at));
          break;
        case 3: {
          const std::size_t length = std::min(bytes.size() - std::min(at, bytes.size()), 1 + below(12));
          const Bytes stretch(bytes.begin() + static_cast<long>(at),
                              bytes.begin() + static_cast<long>(at + length));
          for (std::size_t times = 1 + below(20); times > 0; --times)
            bytes.insert(bytes.begin() + static_cast<long>(at), stretch.begin(), stretch.end());
          break;
        }
        default: {
          const std::string_view other = others[below(others.size())];
          const std::size_t from = below(other.size());
          const std::size_t length = below(other.size() - from + 1);
          bytes.insert(bytes.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                       other.begin() + static_cast<long>(from + length));
        }
      }
    }
    return bytes;
  }

 private:
  std::mt19937 random_;
};

// Bytes as a C string literal, to replay a failure.
inline std::string quoted(const Bytes& bytes) {
  std::string text = "\"";
  for (std::uint8_t b : bytes) {
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\') {
      text += static_cast<char>(b);
    } else {
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\x%02x\"\"", b);
      text += escape;
    }
  }
  return text + "\"";
}

// Redirected keystrokes as a user of the program types them: sessions that reach every
// screen (report, not found, Redo from start, the edit keys, a line of 255 characters).
inline const std::vector<std::string_view> SESSION_SEEDS = {
    "a26\r ",
    "sfe\r n",
    "nIron\r xq",
    "NIRON\r S\"Fe\"\r  a\"26\"x\r26\r ",
    "a1,2\r103\r q",
    "s\x1b"
    "fe\x08\x08"
    "Fe\r\r",
    "n\x12iron\x0b\x12o\x0e\x05\r \x03",
    "a\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t26\r",
    "nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyyyy\x02\x02\x06\x1c\x1d\r\x1b\r",
    "a\"\r\"1\"\r,\r 1 \r q",
    "s\x00\x07\x7f\x80\xff\x1b[A\x1bOP\r Q"sv,
};

// What a user would type at the program, with the keys that end things kept rare.
inline constexpr std::string_view KEYS_ALPHABET =
    "nsaNSA   "
    "\r\r\r0123456789012345678926fFeEiIrRoOnNxX\"\",,\t\x08\x08\x7f\x1b\x12\x0b\x0e\x05\x02\x06\x15\x1c\x1d"
    "\x00\x07\x0a\x14\xff\x80\xb3"sv;
