// The page's text beside the picture, for whole sessions of the program: what is said of
// each frame, and the edited line the text field mirrors.
#include "platform/web/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/support/session.h"

namespace {

constexpr SpokenWord WORDS[] = {{UNKNOWN_VALUE, "unknown"}};

// The headless host with the page's reader beside it: every frame read as the web host reads
// it, every keystroke given noted.
class ReadingHost : public HeadlessHost {
 public:
  void present(const Screen& screen, Moment moment) override {
    HeadlessHost::present(screen, moment);
    texts.push_back(reader.read(screen, moment));
  }
  // The web host shows the screen at a bell (the start's wait message is shown by nothing else).
  void bell(const Screen& now) override {
    HeadlessHost::bell(now);
    present(now, Moment::StopMessage);
  }
  KeyRead nextKeystroke(KeyWait wait) override {
    const KeyRead read = HeadlessHost::nextKeystroke(wait);
    if (read.status == KeyRead::Status::Key) reader.keyGiven(read.key);
    return read;
  }
  // Everything said, one entry a frame that said something.
  std::vector<std::string> said() const {
    std::vector<std::string> entries;
    for (const PageText& text : texts)
      if (!text.said.empty()) entries.push_back(text.said);
    return entries;
  }

  PageTextReader reader{WORDS};
  std::vector<PageText> texts;
};

const std::string MENU =
    "* * * * * * ORBITALIS * * * * * * v 1.01\n"
    "1) Search by Element (N)ame\n"
    "2) Search by Element (S)ymbol\n"
    "3) Search by (A)tomic Number\n"
    "(Q)uit to DOS";

// Runs the keys on the console (so that the stops ask for their key) and returns the host.
void run(ReadingHost& host, std::string_view keys) {
  host.inputConsole = host.outputConsole = true;
  host.type(keys);
  runSession(host);
}

}  // namespace

const std::string WAIT = "Accesing data...please wait.";
const std::string IRON =
    "iron's report sheet...\nVIIIB\n26\nFe\n55.845\n"
    "Heat of Fusion: 13.8 kJ/mol\nDescription: transition element\n"
    "Atomic Radius: 126 picometers\nDensity: 7.874 g/cm^3\n"
    "Melting Point: 1535 deg. Celcius\nBoiling Point: 2750 deg. Celcius\n"
    "Major Oxidation States: 2+ 3+\nElectron Configuration: [Ar]3d(6)4s(2)\nPress any key...";
const std::string NUMBER_PROMPT = "What is the atomic number?";
const std::string REDO = "Redo from start\n" + NUMBER_PROMPT;

// What each session says, frame by frame: a new screen whole (its fields apart), a prompt
// written below the menu, nothing while a line is typed and edited, "Redo from start" and
// the prompt after a refused line, also where they scroll the window, a break and the stop.
TEST(PageText, EachSessionSaysWhatEachFrameBrings) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"the menu after the wait message", "", {WAIT, MENU}},
      {"a report sheet and back", "sfe\rx", {WAIT, MENU, "What is the element symbol?", IRON, MENU}},
      {"a name typed and edited says nothing until the not-found screen",
       "nhxdrgen\b\b\x1b\x7f"
       "foo\r",
       {WAIT, MENU, "What is the name of the element?", "Element was not found!\nPress any key..."}},
      {"a refused line", "a12,3\r26\r", {WAIT, MENU, NUMBER_PROMPT, REDO, IRON}},
      {"refused lines that scroll the window",
       "a1,2\r1,2\r1,2\r1,2\r1,2\r26\r",
       {WAIT, MENU, NUMBER_PROMPT, REDO, REDO, REDO, REDO, REDO, IRON}},
      {"a break",
       "sab\x03x",
       {WAIT, MENU, "What is the element symbol?", "*Break*", "Hit any key to return to system"}},
      {"the marker is said as a word",
       "a87\r",
       {WAIT, MENU, NUMBER_PROMPT,
        "francium's report sheet...\nIA\n87\nFr\n223.0198\nHeat of Fusion: unknown kJ/mol\n"
        "Description: alkali earth metal\nAtomic Radius: 270 picometers\nDensity: unknown g/cm^3\n"
        "Melting Point: 27 deg. Celcius\nBoiling Point: 677 deg. Celcius\nMajor Oxidation States: 1+\n"
        "Electron Configuration: [Rn]7s(1)\nPress any key..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingHost host;
    run(host, c.keys);
    EXPECT_EQ(host.said(), c.said);
  }
}

// The rows are the stream host's reading, frames of lines included.
TEST(PageText, RowsAreTheStreamHostsReading) {
  ReadingHost host;
  run(host, "");
  ASSERT_FALSE(host.texts.empty());
  EXPECT_TRUE(host.texts.back().rows == screenText(host.lastFrame(Moment::PollKey)));
  EXPECT_NE(host.texts.back().rows.find("┌"), std::string::npos);
}

// While a line is edited the field holds the cursor's row as written, the caret on the
// cursor's cell; outside a line there is no field.
TEST(PageText, TheEditedRowAndCaretFollowTheLine) {
  ReadingHost host;
  host.inputConsole = host.outputConsole = true;
  host.type("nhxdrgen").press(Keystroke::extended(Scan::Left)).press(Keystroke::extended(Scan::Left));
  host.type("\b").press(Keystroke::extended(Scan::Ins)).type("o").press(Keystroke::extended(Scan::Home));
  host.type("\r");
  runSession(host);
  std::vector<std::pair<std::string, int>> fields;
  for (const PageText& text : host.texts)
    if (text.editing) fields.emplace_back(text.editedRow, text.caret);
  const std::string prompt = std::string(16, ' ') + "What is the name of the element? ";
  const int start = static_cast<int>(prompt.size());
  const std::string trimmed = prompt.substr(0, prompt.size() - 1);
  const std::vector<std::pair<std::string, int>> want = {
      {trimmed, start},
      {prompt + "h", start + 1},
      {prompt + "hx", start + 2},
      {prompt + "hxd", start + 3},
      {prompt + "hxdr", start + 4},
      {prompt + "hxdrg", start + 5},
      {prompt + "hxdrge", start + 6},
      {prompt + "hxdrgen", start + 7},
      {prompt + "hxdrgen", start + 6},  // Left
      {prompt + "hxdrgen", start + 5},  // Left
      {prompt + "hxdren", start + 4},   // Backspace
      {prompt + "hxdren", start + 4},   // Ins: the mark changes, the text does not
      {prompt + "hxdroen", start + 5},  // o inserted
      {prompt + "hxdroen", start},      // Home
  };
  EXPECT_EQ(fields, want);
  EXPECT_FALSE(host.texts.back().editing);
}
