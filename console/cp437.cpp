// The code page 437 character map.
#include "console/cp437.h"

#include <algorithm>
#include <iterator>
#include <utility>

// clang-format off
const std::array<char32_t, 256> CP437_TO_UNICODE = {
    // 0x00: the control codes show as pictures
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20: ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters and currency
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades and box drawing
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics; 0xFF is a blank
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};
// clang-format on

namespace {

// Unicode back to code page 437, sorted for a binary search; built once.
std::array<std::pair<char32_t, std::uint8_t>, 256> sortedReverseMap() {
  std::array<std::pair<char32_t, std::uint8_t>, 256> map{};
  // The character comes first in each pair, so sorting the pairs orders them by character, which
  // the binary search relies on.
  for (int code = 0; code < 256; ++code)
    map[code] = {CP437_TO_UNICODE[code], static_cast<std::uint8_t>(code)};
  // The blank glyphs all map to U+0020; typed, it is the space.
  map[0] = {U' ', 32};
  // Code 255 also shows a blank; filed under the no-break space, it leaves 32 as the only code a
  // plain space can find.
  map[255] = {U'\u00A0', 255};
  std::sort(map.begin(), map.end());
  return map;
}

}  // namespace

std::optional<std::uint8_t> cp437FromUnicode(char32_t c) {
  static const auto map = sortedReverseMap();
  // Code 0 makes the probe the smallest pair for c, so the search lands on the first entry of that
  // character if there is one.
  const auto it = std::lower_bound(map.begin(), map.end(), std::pair<char32_t, std::uint8_t>{c, 0});
  // The end must be tested first: a character above the last entry leaves nothing to read.
  if (it == map.end() || it->first != c) return std::nullopt;
  return it->second;
}

void appendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, putUtf8(bytes, c));
}

Utf8Extent readUtf8(std::string_view bytes) {
  struct Lead {
    std::uint8_t first, last, mask;
    std::size_t length;
    char32_t smallest;
  };
  // clang-format off
  constexpr Lead LEADS[] = {{0x00, 0x7F, 0x7F, 1, 0x00},  {0xC2, 0xDF, 0x1F, 2, 0x80},
                            {0xE0, 0xEF, 0x0F, 3, 0x800}, {0xF0, 0xF4, 0x07, 4, 0x10000}};
  // clang-format on
  const auto lead = static_cast<std::uint8_t>(bytes.front());
  const auto found = std::find_if(std::begin(LEADS), std::end(LEADS),
                                  [&](const Lead& l) { return lead >= l.first && lead <= l.last; });
  // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF fit no row and cannot start a character, so one byte is
  // dropped.
  if (found == std::end(LEADS)) return {Utf8Extent::Kind::Broken, 1};
  char32_t c = lead & found->mask;
  for (std::size_t k = 1; k < found->length; ++k) {
    if (k == bytes.size()) return {Utf8Extent::Kind::Incomplete};
    const auto b = static_cast<std::uint8_t>(bytes[k]);
    // The byte that breaks the sequence is not counted: C3 41 gives length 1, and the 41 is then
    // read afresh as "A".
    if ((b & 0xC0) != 0x80) return {Utf8Extent::Kind::Broken, k};
    // Each continuation byte adds six bits: E2 99 A5 goes from 0x2 to 0x99 to 0x2665, the heart.
    c = (c << 6) | (b & 0x3F);
  }
  // The lead ranges alone let some bad values through: E0 80 80 decodes to 0, below 0x800, ED A0
  // 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
  if (c < found->smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return {Utf8Extent::Kind::Broken, found->length};
  return {Utf8Extent::Kind::Complete, found->length, c};
}

char32_t takeCodePoint(std::string_view& text) {
  const Utf8Extent read = readUtf8(text);
  // An incomplete read has length 0, so the whole rest is taken instead; every call thus shortens
  // the text, and a loop that runs until it is empty ends.
  text.remove_prefix(read.kind == Utf8Extent::Kind::Incomplete ? text.size() : read.length);
  return read.kind == Utf8Extent::Kind::Complete ? read.character : U'\uFFFD';
}
