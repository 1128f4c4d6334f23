// The browser tests' oracle: the native program run on the headless host with a key
// script, and a screenshot of the page checked against it, device pixel by device pixel.
//
//   web_expect SCREENSHOT.png [--skip X,Y,W,H] KEYSTROKE...
//
// Each keystroke is cN (character code N), xN (extended key, scan code N) or brk
// (Ctrl-Break). The expected picture is the one the page shows once it has taken every
// keystroke and waits for the next: the screen presented when the keys ran out, or after
// quit the screen quit leaves. It stands where the shared factor rule puts it in the
// screenshot's size (sharp bilinear where whole factors do not fit), black around it. The
// rectangle to skip (the page's ending notice) is not compared. Prints the bells rung and,
// on a difference, how many pixels differ and the first; exits 0 when every compared pixel
// matches, 1 when not, 2 on bad arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/sharp_scale.h"
#include "support/headless_host.h"
#include "support/rgb_image.h"

namespace {

struct Skip {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The file as 8-bit RGB, whatever its own format; none when it cannot be read.
std::optional<RgbImage> readPng(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodePng(bytes);
}

// cN, xN or brk as the keystroke it names; false for anything else.
bool parseKeystroke(std::string_view arg, Keystroke& key) {
  if (arg == "brk") {
    key = Keystroke::ctrlBreak();
    return true;
  }
  if (arg.size() < 2 || (arg[0] != 'c' && arg[0] != 'x')) return false;
  char* end = nullptr;
  const long code = std::strtol(std::string(arg.substr(1)).c_str(), &end, 10);
  if (*end != '\0' || code < 0 || code > 255) return false;
  const auto byte = static_cast<std::uint8_t>(code);
  key = arg[0] == 'c' ? Keystroke::character(byte) : Keystroke::extended(byte);
  return true;
}

// The headless host that notes the screen shown when its keys ran out: the page, given the
// same keys, shows that screen and waits.
class OracleHost : public HeadlessHost {
 public:
  KeyRead nextKeystroke(KeyWait wait) override {
    if (pendingSteps() == 0 && !waiting && !frames.empty()) waiting = frames.back().screen;
    return HeadlessHost::nextKeystroke(wait);
  }
  std::optional<Screen> waiting;
};

// The page is the console on both sides, so the stops ask for their key there too. After
// quit, which reads no key, the page shows the screen quit left.
Screen expectedScreen(OracleHost& host) {
  host.inputConsole = true;
  host.outputConsole = true;
  Console console(host, host);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd&) {
  }
  return host.waiting ? *host.waiting : console.screen();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: web_expect SCREENSHOT.png [--skip X,Y,W,H] KEYSTROKE...\n", stderr);
    return 2;
  }
  OracleHost host;
  Skip skip;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--skip" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &skip.x, &skip.y, &skip.width, &skip.height) != 4) return 2;
      continue;
    }
    Keystroke key;
    if (!parseKeystroke(arg, key)) {
      std::fprintf(stderr, "web_expect: not a keystroke: %s\n", argv[i]);
      return 2;
    }
    host.press(key);
  }
  const Screen screen = expectedScreen(host);
  std::printf("bells %zu\n", host.bells.size());

  const std::optional<RgbImage> read = readPng(argv[1]);
  if (!read) {
    std::fprintf(stderr, "web_expect: cannot read %s\n", argv[1]);
    return 2;
  }
  const RgbImage& shot = *read;
  const Raster pixels = screen.displayPixels();
  const std::uint32_t lit = screen.mode() == ScreenMode::TextMode ? 0xAAAAAAu : 0xFFFFFFu;
  const PictureRect picture = pictureRect(shot.width, shot.height);
  // By whole factors each device pixel is its raster pixel's colour; at other sizes the
  // picture is scaled sharp bilinear, as the window scales it.
  std::vector<std::uint32_t> scaled;
  if (!wholeFactors(shot.width, shot.height))
    sharpScale(pixels, lit, sharpTaps(SCREEN_WIDTH, picture.width), sharpTaps(SCREEN_HEIGHT, picture.height),
               scaled);
  long differing = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (skip.contains(x, y)) continue;
      const bool inside =
          x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
      std::uint32_t want = 0;
      if (inside && !scaled.empty())
        want = scaled[static_cast<std::size_t>(y - picture.y) * picture.width + (x - picture.x)] & 0xFFFFFFu;
      else if (inside && pixels.pixel((x - picture.x) * SCREEN_WIDTH / picture.width,
                                      (y - picture.y) * SCREEN_HEIGHT / picture.height))
        want = lit;
      const std::uint32_t got = shot.at(x, y);
      if (got == want) continue;
      if (differing++ == 0)
        std::printf("first difference at %d,%d: %06x, expected %06x\n", x, y, static_cast<unsigned>(got),
                    static_cast<unsigned>(want));
    }
  }
  std::printf("%dx%d, picture %d,%d %dx%d: %ld pixels differ\n", shot.width, shot.height, picture.x,
              picture.y, picture.width, picture.height, differing);
  return differing == 0 ? 0 : 1;
}
