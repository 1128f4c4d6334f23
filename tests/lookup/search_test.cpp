// Whole sessions of searches: found, folded, not found, blanks, Redo from start, many in a row.
#include <gtest/gtest.h>

#include "support/session.h"

namespace {

const std::string NOT_FOUND = "not found";

// What the first result screen of a session shows: the element's name or "not found".
std::string resultOf(const std::string& keys) {
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  const auto rows = screenTextRows(host.lastFrame(Moment::PollKey));
  if (rows[10] == std::string(30, ' ') + "Element was not found!") {
    EXPECT_EQ(rows[22], std::string(33, ' ') + "Press any key...");
    return NOT_FOUND;
  }
  const auto end = rows[0].find("'s report sheet...");
  return end == std::string::npos ? "no result screen" : rows[0].substr(0, end);
}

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

TEST(Search, PromptStandsAtRow23Column17OnTheMenu) {
  HeadlessHost host;
  host.type("a2");
  runSession(host);
  const auto rows = screenTextRows(host.lastFrame(Moment::EditKey));
  EXPECT_EQ(rows[22], std::string(16, ' ') + "What is the atomic number? 2");
  EXPECT_EQ(rows[1].substr(rows[1].find('*')), "* * * * * * ORBITALIS * * * * * * v 1.01 │");
}

TEST(Search, RedoFromStartThenFound) {
  HeadlessHost host;
  host.type("nfe,co\riron\r");
  runSession(host);
  EXPECT_EQ(screenTextRows(host.lastFrame(Moment::PollKey))[0], "iron's report sheet...");
}

TEST(Search, ManySearchesInARowKeepTheMenuIdentical) {
  HeadlessHost host;
  for (int i = 0; i < 200; ++i) host.type(i % 3 == 0 ? "a26\r " : i % 3 == 1 ? "nnothing\r " : "sHe\r ");
  host.type("q");
  EXPECT_EQ(runSession(host).reason, ProgramEndReason::Quit);
  int menus = 0, irons = 0, heliums = 0, missing = 0;
  for (const auto& f : host.frames) {
    if (f.moment != Moment::PollKey) continue;
    const auto rows = screenTextRows(f.screen);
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
  EXPECT_EQ(menus, 201);
}

TEST(FoldInput, OnlyCapitalLettersChange) {
  EXPECT_EQ(foldInput("HeLLo Z9[@"), "hello z9[@");
  EXPECT_EQ(foldInput(""), "");
  EXPECT_EQ(foldInput("\xC4\x80"), "\xC4\x80");
}

}  // namespace
