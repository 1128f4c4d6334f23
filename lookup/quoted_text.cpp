// Quoting outside text for the terminal: byte escapes for whatever would not show as itself.
#include "lookup/quoted_text.h"

#include <cstdint>

#include "console/cp437.h"
#include "lookup/unicode_classes.h"

namespace {

// Builds the quoted form in one pass from the front, taking a whole UTF-8 character or a single
// byte each time. What would not show as itself is written byte by byte in hexadecimal, so 0x1B
// becomes `\x1b`. One flag carried between steps tells whether a combining mark has a character to
// join.
void appendByteEscape(std::string& out, std::uint8_t byte) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 15];
}

}  // namespace

std::string quotedForTerminal(std::string_view text) {
  std::string quoted;
  bool afterShownCharacter = false;  // a combining mark joins that character, and only then stays
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    std::size_t taken = 1;
    bool shown = false;
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += text[0];
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += text[0];
      shown = true;
    } else if (const Utf8Extent read = readUtf8(text);
               byte >= 0x80 && read.kind == Utf8Extent::Kind::Complete) {
      taken = read.length;
      shown = !inRanges(INVISIBLE_CODE_POINTS, read.character) &&
              (afterShownCharacter || !inRanges(COMBINING_CODE_POINTS, read.character));
      if (shown) {
        quoted.append(text.substr(0, taken));
      } else {
        for (char c : text.substr(0, taken)) appendByteEscape(quoted, static_cast<std::uint8_t>(c));
      }
    } else {
      // Controls below 0x20, 0x7F and broken UTF-8 end here; one byte is taken, so reading resumes
      // at the next.
      appendByteEscape(quoted, byte);
    }
    // An escaped quote or backslash leaves this false, so a combining mark after it is escaped
    // too.
    afterShownCharacter = shown;
    text.remove_prefix(taken);
  }
  return quoted;
}
