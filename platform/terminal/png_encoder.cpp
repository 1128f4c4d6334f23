// PNG chunks with their CRC, and deflate with the fixed codes of RFC 1951: pictures of two
// colours scaled by whole factors repeat whole rows and runs of bytes, which matches alone
// compress well without codes of their own.
#include "platform/terminal/png_encoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Bits go out from the least significant end, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void put(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_ += static_cast<char>(buffer_ & 0xFFu);
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Huffman codes are defined from their most significant bit.
  void putCode(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    put(reversed, length);
  }
  void flush() {
    if (filled_ > 0) put(0, 8 - filled_);
  }

 private:
  std::string& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// clang-format off
constexpr std::array<int, 29> LENGTH_BASE = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                             35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                              3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DISTANCE_BASE = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                                               257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145,
                                               8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DISTANCE_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                                7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// clang-format on

constexpr int MIN_MATCH = 3, MAX_MATCH = 258, WINDOW = 32768;
constexpr int MAX_HASH_BITS = 15;
constexpr int MAX_CHAIN = 64;  // candidates tried per position: enough for repeated rows

// The fixed literal/length code of RFC 1951 section 3.2.6.
void putSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144)
    bits.putCode(static_cast<std::uint32_t>(0x30 + symbol), 8);
  else if (symbol < 256)
    bits.putCode(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
  else if (symbol < 280)
    bits.putCode(static_cast<std::uint32_t>(symbol - 256), 7);
  else
    bits.putCode(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
}

// A match as deflate codes it: the largest length code and distance code not above the
// values, each followed by the extra bits that reach the exact value.
void putMatch(BitWriter& bits, int length, int distance) {
  int code = 28;
  while (LENGTH_BASE[static_cast<std::size_t>(code)] > length) --code;
  putSymbol(bits, 257 + code);
  bits.put(static_cast<std::uint32_t>(length - LENGTH_BASE[static_cast<std::size_t>(code)]),
           LENGTH_EXTRA[static_cast<std::size_t>(code)]);
  int dcode = 29;
  while (DISTANCE_BASE[static_cast<std::size_t>(dcode)] > distance) --dcode;
  bits.putCode(static_cast<std::uint32_t>(dcode), 5);
  bits.put(static_cast<std::uint32_t>(distance - DISTANCE_BASE[static_cast<std::size_t>(dcode)]),
           DISTANCE_EXTRA[static_cast<std::size_t>(dcode)]);
}

// The three bytes at `at` hashed to `bits` bits (Knuth's multiplier), to find earlier matches.
std::uint32_t hash3(const std::vector<std::uint8_t>& data, std::size_t at, int bits) {
  const std::uint32_t v = static_cast<std::uint32_t>(data[at]) << 16 |
                          static_cast<std::uint32_t>(data[at + 1]) << 8 | data[at + 2];
  return (v * 2654435761u) >> (32 - bits);
}

// The checksum a zlib stream ends with.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

constexpr std::array<std::uint32_t, 256> CRC_TABLE = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// PNG writes its numbers most significant byte first.
void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFFu);
}

// A chunk: its length, its type and data, and the CRC of those two.
void appendChunk(std::string& out, std::string_view type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = start; i < out.size(); ++i)
    crc = CRC_TABLE[(crc ^ static_cast<unsigned char>(out[i])) & 0xFFu] ^ (crc >> 8);
  appendBigEndian(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of `data`: fixed-code deflate with matches found through a hash of three bytes.
std::string zlibCompress(const std::vector<std::uint8_t>& data) {
  std::string out = "\x78\x01";  // deflate, 32 KiB window, no dictionary, fastest level
  BitWriter bits(out);
  bits.put(1, 1);  // the last block
  bits.put(1, 2);  // of fixed codes
  // Tables no larger than the data: a patch of a few cells costs no more than it needs.
  const std::size_t size = data.size();
  int hashBits = 8;
  while (hashBits < MAX_HASH_BITS && (std::size_t{1} << hashBits) < size) ++hashBits;
  std::vector<std::int32_t> head(std::size_t{1} << hashBits, -1);
  const std::size_t window = std::min<std::size_t>(WINDOW, std::max<std::size_t>(size, 1));
  std::vector<std::int32_t> previous(window, -1);
  auto remember = [&](std::size_t at) {
    if (at + MIN_MATCH > size) return;
    const std::uint32_t h = hash3(data, at, hashBits);
    previous[at % window] = head[h];
    head[h] = static_cast<std::int32_t>(at);
  };
  std::size_t at = 0;
  while (at < size) {
    int bestLength = 0, bestDistance = 0;
    if (at + MIN_MATCH <= size) {
      const int limit = static_cast<int>(std::min<std::size_t>(MAX_MATCH, size - at));
      std::int32_t candidate = head[hash3(data, at, hashBits)];
      for (int chain = 0; candidate >= 0 && chain < MAX_CHAIN; ++chain) {
        const int distance = static_cast<int>(at) - candidate;
        if (distance > WINDOW - 1) break;
        int length = 0;
        while (length < limit && data[static_cast<std::size_t>(candidate + length)] == data[at + length])
          ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit) break;
        }
        const std::int32_t next = previous[static_cast<std::size_t>(candidate) % window];
        if (next >= candidate) break;  // the slot was reused by a later position
        candidate = next;
      }
    }
    if (bestLength >= MIN_MATCH) {
      putMatch(bits, bestLength, bestDistance);
      for (int i = 0; i < bestLength; ++i) remember(at + static_cast<std::size_t>(i));
      at += static_cast<std::size_t>(bestLength);
    } else {
      putSymbol(bits, data[at]);
      remember(at);
      ++at;
    }
  }
  putSymbol(bits, 256);
  bits.flush();
  appendBigEndian(out, adler32(data));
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
    rows.push_back(0);  // no filter: the matches find repeated rows by themselves
    const auto begin =
        picture.bits.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    rows.insert(rows.end(), begin, begin + static_cast<std::ptrdiff_t>(rowBytes));
  }
  appendChunk(png, "IDAT", zlibCompress(rows));
  appendChunk(png, "IEND", "");
  return png;
}
