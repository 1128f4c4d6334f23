// The `--graphics` option through pipes: a protocol name or none, anything else a usage
// error; without a terminal to draw on it changes nothing and says nothing.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

const std::string BINARY = ORBITALIS_BINARY;

TEST(GraphicsOption, NamesAProtocolOrNoneAndIsIgnoredWithoutATerminal) {
  const ProcessResult plain = runProgram({BINARY}, "sfe\r q");
  ASSERT_EQ(plain.status, 0);
  for (const char* option : {"--graphics", "--graphics=sixel", "--graphics=kitty"}) {
    SCOPED_TRACE(option);
    const ProcessResult r = runProgram({BINARY, option}, "sfe\r q");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, "");
  }
  for (const char* wrong : {"--graphics=", "--graphics=png", "--graphics=SIXEL", "--graphicssixel"}) {
    SCOPED_TRACE(wrong);
    const ProcessResult r = runProgram({BINARY, wrong}, "q");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: orbitalis"), std::string::npos);
  }
}

}  // namespace
