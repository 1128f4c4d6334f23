// Whole sessions of searches: found, folded, not found, blanks, Redo from start, many in a row.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/element_records.h"
#include "lookup/menu_items.h"
#include "support/session.h"

namespace {

// The value stands both for the miss screen in resultOf and for the expected result in the tables.
// The text for neither screen differs from it, so a session that ends elsewhere cannot pass for a
// miss.
const std::string NOT_FOUND = "not found";

// What the first result screen of a session shows: the element's name or "not found".
std::string resultOf(const std::string& keys) {
  // The keys hold one search and no key after it, so the last frame waiting for a key is the
  // result screen itself, not the menu that would follow it.
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  const auto rows = screenTextRows(host.lastFrame(Moment::PollKey));
  // The whole row is compared, blanks included, so the message must start at column 31 of row 11
  // with nothing after it.
  if (rows[10] == std::string(30, ' ') + "Element was not found!") {
    EXPECT_EQ(rows[22], std::string(33, ' ') + "Press any key...");
    return NOT_FOUND;
  }
  // The name is what stands before the suffix: in "iron's report sheet..." the suffix is found at
  // 4, and the first four characters give "iron".
  const auto end = rows[0].find("'s report sheet...");
  return end == std::string::npos ? "no result screen" : rows[0].substr(0, end);
}

// The first key chooses the search, n by name, s by symbol, a by atomic number, in either case;
// the rest up to the carriage return is the line typed. A row of this table therefore covers the
// menu, the line input and the comparison together.
TEST(Search, FindsFoldsAndMisses) {
  struct Case {
    const char* keys;
    std::string result;
  };
  // clang-format off
  const Case cases[] = {
      {"nhydrogen\r", "hydrogen"},
      {"NHydrogen\r", "hydrogen"},
      {"nHYDROGEN\r", "hydrogen"},
      {"sFe\r", "iron"},
      {"SFE\r", "iron"},
      {"sfe\r", "iron"},
      {"sw\r", "tungsten"},
      {"a26\r", "iron"},
      {"A103\r", "lawrencium"},
      {"a1\r", "hydrogen"},
      {"n  iron  \r", "iron"},       // blanks around the line are dropped
      {"a\t80\r", "mercury"},       // Tab enters blanks, dropped as well
      {"n\"mercury\"\r", "mercury"},
      {"naluminium\r", NOT_FOUND},
      {"naluminum\r", "aluminum"},
      {"n\r", NOT_FOUND},
      {"a08\r", NOT_FOUND},
      {"a1.0\r", NOT_FOUND},
      {"a0\r", NOT_FOUND},
      {"a104\r", NOT_FOUND},
      {"airon\r", NOT_FOUND},        // the number search folds nothing and finds no names
      {"aFe\r", NOT_FOUND},
      {"nir on\r", NOT_FOUND},
      {"siron\r", NOT_FOUND},
      {"s\" fe\"\r", NOT_FOUND},     // quoted blanks are kept
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(resultOf(c.keys), c.result) << c.keys;
}

// No Enter is typed, so the last frame waiting for an edit key still shows the question with the 2
// behind it, over the menu.
TEST(Search, PromptStandsAtRow23Column17OnTheMenu) {
  HeadlessHost host;
  host.type("a2");
  runSession(host);
  const auto rows = screenTextRows(host.lastFrame(Moment::EditKey));
  EXPECT_EQ(rows[22], std::string(16, ' ') + "What is the atomic number? 2");
  EXPECT_EQ(rows[1].substr(rows[1].find('*')), "* * * * * * ORBITALIS * * * * * * v 1.01 │");
}

// The line with the comma is refused and asked for again. The second line answers the same
// question, so no second n is typed before it.
TEST(Search, RedoFromStartThenFound) {
  HeadlessHost host;
  host.type("nfe,co\riron\r");
  runSession(host);
  EXPECT_EQ(screenTextRows(host.lastFrame(Moment::PollKey))[0], "iron's report sheet...");
}

TEST(Search, ManySearchesInARowKeepTheMenuIdentical) {
  HeadlessHost host;
  // The blank after each carriage return is the key that leaves the result screen. 200 searches
  // are 66 rounds of three and two more, so remainders 0 and 1 come 67 times and remainder 2 comes
  // 66 times.
  for (int i = 0; i < 200; ++i) host.type(i % 3 == 0 ? "a26\r " : i % 3 == 1 ? "nnothing\r " : "sHe\r ");
  host.type("q");
  EXPECT_EQ(runSession(host).reason, ProgramEndReason::Quit);
  int menus = 0, irons = 0, heliums = 0, missing = 0;
  for (const auto& f : host.frames) {
    if (f.moment != Moment::PollKey) continue;
    const auto rows = screenTextRows(f.screen);
    // Either of the first two rows may hold the title, so a menu displaced by one row is still
    // compared with the golden screen, and fails there, instead of going uncounted.
    if (rows[0].find("ORBITALIS") != std::string::npos || rows[1].find("ORBITALIS") != std::string::npos) {
      EXPECT_TRUE(matchesGolden(f.screen, "lookup/golden/menu.txt"));
      ++menus;
    }
    irons += rows[0] == "iron's report sheet...";
    heliums += rows[0] == "helium's report sheet...";
    missing += rows[10].find("Element was not found!") != std::string::npos;
  }
  EXPECT_EQ(irons, 67);
  EXPECT_EQ(heliums, 66);
  EXPECT_EQ(missing, 67);
  // One menu stands before each of the 200 searches and one more before the final q.
  EXPECT_EQ(menus, 201);
}

constexpr SearchRule BY_NAME = searchRuleFor(&ElementCatalogue::name);
constexpr SearchRule BY_SYMBOL = searchRuleFor(&ElementCatalogue::symbol);
constexpr SearchRule BY_NUMBER = searchRuleFor(&ElementCatalogue::number);

// A result of 0 means that no element matches; otherwise it is the element's atomic number, which
// is also its index in the catalogue's columns.
TEST(FindElement, ComparesAsTheMenuSearchesDo) {
  const ElementCatalogue catalogue = programCatalogue();
  struct Case {
    SearchRule rule;
    const char* text;
    int found;
  };
  // clang-format off
  const Case cases[] = {
      {BY_NAME, "iron", 26}, {BY_NAME, "IRON", 26}, {BY_NAME, "Lawrencium", 103},
      {BY_NAME, "aluminum", 13}, {BY_NAME, "aluminium", 0}, {BY_NAME, "fe", 0},
      {BY_SYMBOL, "Fe", 26}, {BY_SYMBOL, "FE", 26}, {BY_SYMBOL, "h", 1}, {BY_SYMBOL, "W", 74},
      {BY_SYMBOL, "iron", 0},
      {BY_NUMBER, "26", 26}, {BY_NUMBER, "103", 103}, {BY_NUMBER, "08", 0}, {BY_NUMBER, "0", 0},
      {BY_NUMBER, "104", 0}, {BY_NUMBER, "1.0", 0},
      // nothing is trimmed here: dropping blanks is the line input's work
      {BY_SYMBOL, " fe", 0}, {BY_NAME, "iron ", 0}, {BY_NAME, "", 0}, {BY_NUMBER, "", 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(findElement(catalogue, c.rule, c.text), c.found) << c.text;
}

TEST(FindElement, TheMenuSearchesFoldNamesAndSymbolsOnly) {
  EXPECT_EQ(comparedText(BY_NAME, "HeLium"), "helium");
  EXPECT_EQ(comparedText(BY_SYMBOL, "HE"), "he");
  EXPECT_EQ(comparedText(BY_NUMBER, "2A"), "2A");
}

// Every element typed three ways into the running program, and some misses: each result
// screen shows what findElement gives for the same text.
TEST(FindElement, AgreesWithTheProgramForEveryElement) {
  const ElementCatalogue catalogue = programCatalogue();
  struct Typed {
    char letter;
    SearchRule rule;
    std::string text;
  };
  std::vector<Typed> typed;
  for (int k = 1; k <= static_cast<int>(ELEMENT_COUNT); ++k) {
    std::string upper(catalogue.name[k]), mixed(catalogue.symbol[k]);
    // Shifting by 'A' - 'a' is right for the letters a to z only, so this relies on names stored
    // wholly in small letters; a blank or a capital would become another character.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    mixed[0] = static_cast<char>(mixed[0] - 'a' + 'A');
    typed.push_back({'N', BY_NAME, upper});
    typed.push_back({'s', BY_SYMBOL, mixed});
    typed.push_back({'a', BY_NUMBER, std::string(catalogue.number[k])});
  }
  // Numbers are compared as text, so "008" misses although element 8 exists.
  for (const char* miss : {"Fe", "008", "Iron"}) typed.push_back({'a', BY_NUMBER, miss});
  for (const char* miss : {"Xx", "26", "iro"}) typed.push_back({'s', BY_SYMBOL, miss});

  HeadlessHost host;
  // Each search takes its letter, its text, Enter, and a blank to leave the result, so the
  // searches stay in step with the entries of typed.
  for (const auto& t : typed) host.type(std::string(1, t.letter) + t.text + "\r ");
  host.type("q");
  runSession(host);
  std::vector<std::string> shown;
  for (const auto& f : host.frames) {
    if (f.moment != Moment::PollKey) continue;
    const auto rows = screenTextRows(f.screen);
    const auto end = rows[0].find("'s report sheet...");
    // A report sheet or a miss adds one entry and a menu adds none, which keeps shown[i] the
    // answer to typed[i].
    if (end != std::string::npos) shown.push_back(rows[0].substr(0, end));
    if (rows[10].find("Element was not found!") != std::string::npos) shown.push_back(NOT_FOUND);
  }
  // The loop below indexes shown by the size of typed, so a differing count has to stop the test
  // here.
  ASSERT_EQ(shown.size(), typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const int found = findElement(catalogue, typed[i].rule, typed[i].text);
    EXPECT_EQ(shown[i], found == 0 ? NOT_FOUND : std::string(catalogue.name[found])) << typed[i].text;
  }
}

// The characters [ and @ are the neighbours of Z and A in ASCII and catch a range one too wide.
// The bytes above 127 are negative where char is signed and must pass unchanged too.
TEST(FoldInput, OnlyCapitalLettersChange) {
  EXPECT_EQ(foldInput("HeLLo Z9[@"), "hello z9[@");
  EXPECT_EQ(foldInput(""), "");
  EXPECT_EQ(foldInput("\xC4\x80"), "\xC4\x80");
}

}  // namespace
