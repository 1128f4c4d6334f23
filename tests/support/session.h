// Whole-program runs on the headless host, and golden screens kept as readable text files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/screen_text.h"
#include "lookup/lookup.h"
#include "tests/support/headless_host.h"
#include "tests/support/run_session.h"

inline ProgramEnd runSession(HeadlessHost& host) { return runSession(host, host); }

// The 25 rows of a golden screen file (tests/<folder>/golden/<name>.txt).
inline std::string goldenScreen(const std::string& path) {
  std::ifstream in(std::string(ORBITALIS_SOURCE_DIR) + "/tests/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares a screen with a golden file row by row; a failure shows both side by side.
inline ::testing::AssertionResult matchesGolden(const Screen& screen, const std::string& path) {
  const std::string expected = goldenScreen(path);
  const std::string actual = screenText(screen);
  if (expected == actual) return ::testing::AssertionSuccess();
  std::istringstream e(expected), a(actual);
  std::string el, al, report = "screen differs from " + path + " (expected | actual):\n";
  for (int row = 1; row <= TEXT_ROWS; ++row) {
    std::getline(e, el);
    std::getline(a, al);
    report += (el == al ? "  " : "! ") + std::to_string(row) + ": " + el + " | " + al + "\n";
  }
  return ::testing::AssertionFailure() << report;
}
