// orbitalis-screenshot: the window's picture after a key script, as a PNG for the README,
// and the desktop icon drawn from the console's glyphs.
//
//   orbitalis-screenshot KEYS OUT.png     types KEYS into the window program (\r is Enter,
//                                         \t Tab, \e Esc, \b Backspace, \\ a backslash)
//                                         and writes the window once no key is waiting
//   orbitalis-screenshot --icon OUT.svg   writes the icon: a framed element cell, 26 and Fe
//
// Runs under SDL's dummy video driver and the software renderer; the pixels are those the
// window host draws, read back from the renderer.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyphs.h"
#include "lookup/lookup.h"
#include "platform/window/window_host.h"
#include "tests/support/key_script.h"

namespace {

constexpr WindowSize PICTURE_SIZE{1280, 1000};  // the window's default size on a 1080p display

// The key script with its escapes resolved; an unknown escape stands for itself.
std::string unescape(std::string_view script) {
  std::string keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '\\' || i + 1 == script.size()) {
      keys += script[i];
      continue;
    }
    const char next = script[++i];
    keys += next == 'r' ? '\r' : next == 't' ? '\t' : next == 'e' ? '\x1b' : next == 'b' ? '\b' : next;
  }
  return keys;
}

// Types the script into the window; the first read that finds no key waiting is the
// screen the script leads to: the picture is read back there and the window closed. A
// line's read would block for its key, so the queue is looked at first without waiting.
class ScriptedWindow : public WindowHost {
 public:
  explicit ScriptedWindow(std::string_view keys) : WindowHost(Options{PICTURE_SIZE}) { pushTypedKeys(keys); }

  KeyRead nextKeystroke(KeyWait wait) override {
    const KeyRead read = WindowHost::nextKeystroke(KeyWait::No);
    if (read.status != KeyRead::Status::None || captured_) return read;
    picture_ = readFrame();
    captured_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return WindowHost::nextKeystroke(wait);
  }

  bool captured() const { return captured_; }
  const Frame& picture() const { return picture_; }

 private:
  Frame picture_;
  bool captured_ = false;
};

// Eight-bit RGB rows, the drawable's size; false when the file cannot be written.
bool writePng(const std::string& path, const WindowHost::Frame& frame) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t argb = frame.at(x, y);
      row[x * 3 + 0] = static_cast<png_byte>(argb >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(argb >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(argb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The window at its default 1080p size, so the picture is the one a user first sees.
int screenshot(std::string_view script, const std::string& path) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  ScriptedWindow host(unescape(script));
  Console console(host, host);
  LookupProgram program(console);
  try {
    program.runProgram();
  } catch (const ProgramEnd&) {
  }
  if (!host.captured()) {
    std::fputs("orbitalis-screenshot: the program ended before it waited for a key\n", stderr);
    return 1;
  }
  if (!writePng(path, host.picture())) {
    std::fprintf(stderr, "orbitalis-screenshot: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// One line of text in the glyphs, each glyph pixel a rectangle of the given size; runs of
// lit pixels in a row become one rectangle.
void drawText(std::ostream& svg, std::string_view text, double left, double top, double width,
              double height) {
  for (int line = 0; line < 8; ++line) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::uint8_t bits = GLYPHS[static_cast<unsigned char>(text[i])][line];
      for (int x = 0; x < 8;) {
        if (((bits >> (7 - x)) & 1) == 0) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < 8 && ((bits >> (7 - x)) & 1) != 0) ++x;
        svg << "  <rect x=\"" << left + (static_cast<double>(i) * 8 + start) * width << "\" y=\""
            << top + line * height << "\" width=\"" << (x - start) * width << "\" height=\"" << height
            << "\"/>\n";
      }
    }
  }
}

// The report sheet's cell as an icon: white frame, atomic number and symbol on black, in
// the console's own glyphs with pixels a little taller than wide.
int icon(const std::string& path) {
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- The ORBITALIS icon: an element cell in the console's 8x8 glyphs (tools/screenshot.cpp). -->\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\" "
         "shape-rendering=\"crispEdges\">\n"
      << "  <rect width=\"128\" height=\"128\" rx=\"14\" fill=\"#000000\"/>\n"
      << "  <rect x=\"14.5\" y=\"8.5\" width=\"99\" height=\"111\" fill=\"none\" stroke=\"#ffffff\" "
         "stroke-width=\"5\"/>\n"
      << "  <g fill=\"#ffffff\">\n";
  drawText(svg, "26", 44, 22, 2.5, 3);  // 40 x 24
  drawText(svg, "Fe", 24, 56, 5, 6.5);  // 80 x 52
  svg << "  </g>\n</svg>\n";
  std::ofstream out(path);
  out << svg.str();
  if (!out.flush()) {
    std::fprintf(stderr, "orbitalis-screenshot: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Two uses, shown in the usage line; anything else is a usage error, status 2.
int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--icon") return icon(argv[2]);
  if (argc == 3 && argv[1][0] != '-') return screenshot(argv[1], argv[2]);
  std::fputs("usage: orbitalis-screenshot KEYS OUT.png | orbitalis-screenshot --icon OUT.svg\n", stderr);
  return 2;
}
