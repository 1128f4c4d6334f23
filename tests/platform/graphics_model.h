// A terminal that draws images, as the tests see it: it obeys the few sequences the
// graphics presenter may send, decodes sixels with an independent decoder (sixel2png) and
// kitty PNGs with libpng, keeps the pixels they leave, and records everything else as a fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"
#include "support/rgb_image.h"

// A sixel image as Debian's libsixel decodes it.
inline std::optional<RgbImage> decodeSixel(std::string_view sixel) {
  // The sixel goes to the program's standard input and a PNG comes back on its output. A failing
  // exit status or output that is no PNG gives an empty result, which the model records as a
  // rejected sixel.
  const ProcessResult result = runProgram({"/usr/bin/sixel2png"}, std::string(sixel));
  if (result.status != 0) return std::nullopt;
  return decodePng(result.out);
}

// Each digit adds six bits, and a byte leaves as soon as eight are there. "TQ==" gives 19 and 16,
// twelve bits: the upper eight are 77, an M, and the four left over are dropped. ok turns false
// for a length that is not a multiple of four or for a foreign character, which also ends the
// decoding early.
inline std::string decodeBase64(std::string_view text, bool& ok) {
  static constexpr std::string_view DIGITS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  ok = text.size() % 4 == 0;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t value = DIGITS.find(c);
    if (value == std::string_view::npos) {
      ok = false;
      return out;
    }
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((group >> bits) & 0xFFu);
    }
  }
  return out;
}

// Bytes pass through feed to step, which hands each sequence to csi, sixel or kitty. Cursor moves
// set row_ and column_, and these place the next image. Sixels are painted into background_ for
// good, while kitty images stay apart in images_, since they can be deleted by id. Whatever breaks
// the rules is added to faults and reading goes on, so a test has to look at faults as well as at
// the picture.
class GraphicsTerminalModel {
 public:
  // Colour 0 of every sixel is decoded as this colour, so that a pixel the sixel leaves
  // unpainted (the decoder's black) is told from one it paints black.
  static constexpr std::uint32_t SIXEL_PAINTED_BLACK = 0x00FF00;
  // Each channel of the terminal's own background: neither black nor lit.
  static constexpr std::uint8_t OWN_BACKGROUND = 0x33;

  GraphicsTerminalModel(int rows, int columns, int cellWidth, int cellHeight)
      : rows_(rows), columns_(columns), cellWidth_(cellWidth), cellHeight_(cellHeight) {
    background_.width = columns * cellWidth;
    background_.height = rows * cellHeight;
    background_.rgb.assign(static_cast<std::size_t>(background_.width * background_.height) * 3,
                           OWN_BACKGROUND);
  }

  // Each step returns the start of the next sequence. A sequence must lie whole within one call,
  // as one cut at the end is recorded as a fault and not continued; the cursor, the colours and a
  // kitty transfer do carry over.
  void feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) at = step(bytes, at);
  }

  // What the terminal shows: the painted cells with the kitty images on top, lowest id first.
  RgbImage picture() const {
    RgbImage out = background_;
    // The map runs through the ids in rising order, so where two images overlap the higher id
    // overwrites the lower.
    for (const auto& [id, image] : images_) {
      for (int y = 0; y < image.pixels.height; ++y)
        for (int x = 0; x < image.pixels.width; ++x) {
          const int px = image.x + x, py = image.y + y;
          if (px < out.width && py < out.height) out.set(px, py, image.pixels.at(x, y));
        }
    }
    return out;
  }

  std::vector<std::string> faults;
  // kittyCommands counts deletes and continuation chunks too, while kittyChunks counts only the
  // commands that carry image data.
  int sixels = 0, kittyCommands = 0, kittyChunks = 0;
  std::size_t imagesShown() const { return images_.size(); }

 private:
  // The top left corner in pixels from 0, fixed when the transfer began.
  struct Placed {
    int x = 0, y = 0;
    RgbImage pixels;
  };

  std::size_t step(std::string_view bytes, std::size_t at) {
    if (bytes[at] != '\x1b' || at + 1 >= bytes.size()) {
      faults.push_back("a byte outside a sequence: " + std::to_string(static_cast<unsigned char>(bytes[at])));
      return at + 1;
    }
    const char kind = bytes[at + 1];
    if (kind == '[') return csi(bytes, at + 2);
    if (kind == 'P' || kind == '_') {
      // Both kinds of string end with ESC and a backslash. A sixel is passed on with its
      // introducer and terminator, because the decoder needs the complete sequence; a kitty
      // command is passed without them and starts at its G.
      const std::size_t end = bytes.find("\x1b\\", at + 2);
      if (end == std::string_view::npos) {
        faults.push_back("an unterminated string sequence");
        return bytes.size();
      }
      if (kind == 'P')
        sixel(bytes.substr(at, end + 2 - at));
      else
        kitty(bytes.substr(at + 2, end - at - 2));
      return end + 2;
    }
    faults.push_back(std::string("an unknown escape: ") + kind);
    return at + 2;
  }

  std::size_t csi(std::string_view bytes, std::size_t at) {
    if (bytes.substr(at).starts_with("?")) return privateMode(bytes, at + 1);
    std::size_t end = at;
    // Only digits and semicolons are taken as parameters, so another character is treated as the
    // final one and reported below. The cast is needed because isdigit is undefined for negative
    // values.
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
      ++end;
    if (end >= bytes.size()) {
      faults.push_back("an unterminated CSI");
      return end;
    }
    const std::string params(bytes.substr(at, end - at));
    switch (bytes[end]) {
      case 'H': {
        const std::size_t semicolon = params.find(';');
        // Missing numbers count as 1: "3;5" is row 3 and column 5, "3" is row 3 and column 1, and
        // nothing at all is the top left corner.
        row_ = params.empty() ? 1 : std::stoi(params.substr(0, semicolon));
        column_ = semicolon == std::string::npos ? 1 : std::stoi(params.substr(semicolon + 1));
        if (row_ < 1 || row_ > rows_ || column_ < 1 || column_ > columns_)
          faults.push_back("a move off the terminal");
        break;
      }
      case 'm':
        if (params != "0;40" && params != "0") faults.push_back("colours other than black: " + params);
        // The setting takes effect at the next erase, so the colour has to be sent before the J
        // that should use it.
        blackBackground_ = params == "0;40";
        break;
      case 'J':
        // Erased cells take the background set (black, or the terminal's own after a reset).
        if (params != "2") faults.push_back("an erase other than the whole screen");
        std::fill(background_.rgb.begin(), background_.rgb.end(), blackBackground_ ? 0 : OWN_BACKGROUND);
        break;
      default:
        faults.push_back(std::string("an unexpected CSI ") + bytes[end]);
    }
    return end + 1;
  }

  // The alternate screen and the cursor's visibility, the only modes the host switches;
  // no image may outlive the alternate screen.
  std::size_t privateMode(std::string_view bytes, std::size_t at) {
    for (const std::string_view mode : {"1049h", "1049l", "25l", "25h"}) {
      if (!bytes.substr(at).starts_with(mode)) continue;
      if (mode == "1049h") alternate_ = true;
      if (mode == "1049l") {
        alternate_ = false;
        if (!images_.empty()) faults.push_back("kitty images left on the screen at the end");
        // Every channel has to be 0 or the terminal's own grey by now, so the host must erase its
        // picture before it leaves the alternate screen.
        if (std::any_of(background_.rgb.begin(), background_.rgb.end(),
                        [](std::uint8_t v) { return v != 0 && v != OWN_BACKGROUND; }))
          faults.push_back("a picture left on the screen at the end");
      }
      return at + mode.size();
    }
    faults.push_back("an unexpected private mode");
    // Only the question mark has been passed, so the characters of an unknown mode are each
    // reported again as bytes outside a sequence.
    return at;
  }

  // The sixel painted at the cursor; pixels below its declared height or beyond its width
  // must stay untouched, those inside painted by one of the two colours.
  void sixel(std::string_view sequence) {
    ++sixels;
    std::string text(sequence);
    const std::string black = "#0;2;0;0;0";
    const std::size_t colour0 = text.find(black);
    if (text.rfind("\x1bP0;1;0q\"1;1;", 0) != 0 || colour0 == std::string::npos) {
      faults.push_back("a sixel without P2=1, square pixels or a black colour 0");
      return;
    }
    // Colour 0 becomes full green, 0x00FF00, for the decoder only. With its own black, a painted
    // black pixel and an unpainted one would both decode to 0.
    text.replace(colour0, black.size(), "#0;2;0;100;0");
    int width = 0, height = 0;
    // The opening checked above is 13 characters long, so the declared width and height start
    // right there.
    std::sscanf(text.c_str() + 13, "%d;%d", &width, &height);
    const auto decoded = decodeSixel(text);
    if (!decoded) {
      faults.push_back("a sixel the decoder rejects");
      return;
    }
    // The cursor counts cells from 1 and pixels count from 0: with cells of 8 by 16, row 3 and
    // column 5 give x0 = 32 and y0 = 32.
    const int x0 = (column_ - 1) * cellWidth_, y0 = (row_ - 1) * cellHeight_;
    if (x0 + width > background_.width) faults.push_back("a sixel beyond the terminal's width");
    // The image may end exactly where the last row begins: with 25 rows of 16 pixels, y0 + height
    // may be 384 but not 385.
    if (y0 + height > (rows_ - 1) * cellHeight_) faults.push_back("a sixel reaching the last row");
    for (int y = 0; y < decoded->height && y0 + y < background_.height; ++y)
      for (int x = 0; x < decoded->width && x0 + x < background_.width; ++x) {
        const std::uint32_t colour = decoded->at(x, y);
        // Sixels come in bands of six pixel rows, so the decoded image can be taller than
        // declared. A height of 16 takes three bands, 18 rows, and the two extra ones must stay
        // unpainted.
        const bool inside = x < width && y < height;
        if (!inside) {
          if (colour != 0) faults.push_back("a sixel painting outside its size");
          continue;
        }
        if (colour == 0) {
          faults.push_back("a sixel pixel left unpainted");
          // Stops at the first unpainted pixel, so one bad image does not add a fault for each
          // pixel; the rest of it is not drawn.
          return;
        }
        background_.set(x0 + x, y0 + y, colour == SIXEL_PAINTED_BLACK ? 0 : colour);
      }
  }

  // A kitty command: its keys, and its payload collected over continuation chunks.
  void kitty(std::string_view command) {
    ++kittyCommands;
    if (command.empty() || command[0] != 'G') {
      faults.push_back("an APC that is no graphics command");
      return;
    }
    const std::size_t semicolon = command.find(';');
    // The keys lie between the G and the semicolon. In "Ga=T,f=100;" the semicolon is at 10, so
    // nine characters from 1 on are taken; without a semicolon the rest of the command is keys.
    const std::string_view control =
        command.substr(1, semicolon == std::string_view::npos ? command.size() : semicolon - 1);
    const std::string_view payload = semicolon == std::string_view::npos ? "" : command.substr(semicolon + 1);
    std::map<std::string, std::string> keys;
    for (std::size_t at = 0; at < control.size();) {
      std::size_t comma = control.find(',', at);
      if (comma == std::string_view::npos) comma = control.size();
      const std::string_view pair = control.substr(at, comma - at);
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) faults.push_back("a key without a value");
      keys[std::string(pair.substr(0, equals))] =
          equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
      at = comma + 1;
    }
    // Looking up a missing key adds it with an empty value, so a command without q is caught here,
    // and q is in the map from now on whether it was sent or not.
    if (keys["q"] != "2") faults.push_back("a kitty command that may be answered (no q=2)");
    if (payload.size() > 4096) faults.push_back("a chunk over 4096 bytes");
    // Until the last chunk has come, every command is read as a continuation. A delete or a new
    // image in between is therefore a fault, through its extra keys, and is not carried out.
    if (loading_) {
      ++kittyChunks;
      for (const auto& [key, value] : keys)
        if (key != "m" && key != "q") faults.push_back("a continuation chunk with the key " + key);
      chunkEnds(keys, payload);
      return;
    }
    const std::string action = keys["a"];
    if (action == "d") {
      if (keys["d"] == "A")
        images_.clear();
      else if (keys["d"] == "I")
        images_.erase(static_cast<std::uint32_t>(std::stoul(keys["i"])));
      else
        faults.push_back("a delete of another kind");
      return;
    }
    if (action != "T" || keys["f"] != "100" || keys["C"] != "1" || keys["i"].empty()) {
      faults.push_back("a kitty command other than a PNG shown at once, cursor kept");
      return;
    }
    ++kittyChunks;
    loadingId_ = static_cast<std::uint32_t>(std::stoul(keys["i"]));
    // An id is free again once its image is deleted, so only reuse while the image is still shown
    // is a fault.
    if (images_.count(loadingId_) != 0) faults.push_back("an image id used twice");
    // The place is taken from the cursor at the first chunk, so moves between chunks do not shift
    // the image.
    loadingX_ = (column_ - 1) * cellWidth_;
    loadingY_ = (row_ - 1) * cellHeight_;
    loading_ = true;
    data_.clear();
    chunkEnds(keys, payload);
  }

  // Each chunk with m=1 has to end on a base64 group of four characters. The last one is not
  // checked here, because decodeBase64 checks the length of the whole.
  void chunkEnds(std::map<std::string, std::string>& keys, std::string_view payload) {
    if (keys["m"] == "1" && payload.size() % 4 != 0)
      faults.push_back("a chunk that is not whole base64 groups");
    data_ += payload;
    if (keys["m"] == "1") return;
    loading_ = false;
    bool ok = false;
    const std::string png = decodeBase64(data_, ok);
    // A bad payload leaves no image behind, and since loading_ is already false the next command
    // is read as a new one.
    auto pixels = ok ? decodePng(png) : std::nullopt;
    if (!pixels) {
      faults.push_back("a kitty payload that is not a PNG");
      return;
    }
    images_[loadingId_] = Placed{loadingX_, loadingY_, std::move(*pixels)};
  }

  int rows_, columns_, cellWidth_, cellHeight_;
  // The cursor, in cells counted from 1. Images do not move it, so each is placed by the latest H.
  int row_ = 1, column_ = 1;
  bool blackBackground_ = false;
  bool alternate_ = false;
  RgbImage background_;  // starts in a colour of the terminal's own, neither black nor lit
  std::map<std::uint32_t, Placed> images_;
  // True from the first chunk of an image until a chunk without m=1; the fields after it have
  // meaning only during that time.
  bool loading_ = false;
  std::uint32_t loadingId_ = 0;
  int loadingX_ = 0, loadingY_ = 0;
  std::string data_;
};
