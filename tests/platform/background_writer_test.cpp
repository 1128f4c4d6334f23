// Blocks of snapshots written behind: whole and in order, waited for before the host writes
// again, a failed write ending the program once from the main thread, and no signal taken.
#include "platform/stream/background_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "console/screen_text.h"
#include "console/stop.h"

namespace {

Screen screenNumbered(int number) {
  Screen screen;
  screen.setMode(ScreenMode::GraphicsMode);
  screen.writeText(std::string(80 * 20, static_cast<char>('a' + number % 26)) + std::to_string(number));
  return screen;
}

// About 1.7 MB of snapshots, a dozen full blocks: what the host writes behind and, flushed at
// every hundredth screen, what has arrived then, are the bytes a host writing at once writes.
TEST(BackgroundWriter, BlocksArriveWholeAndInOrderAndAFlushWaitsForThem) {
  std::string atOnce, behindWritten;
  StreamHost reference([&](std::string_view bytes) { atOnce += bytes; }, StreamHost::Writes::AtOnce);
  BackgroundWriter behind([&](std::string_view bytes) { behindWritten += bytes; });
  StreamHost host([&](std::string_view bytes) { behindWritten += bytes; }, StreamHost::Writes::Held, &behind);
  for (int number = 0; number < 1000; ++number) {
    const Screen screen = screenNumbered(number);
    reference.present(screen, Moment::PollKey);
    host.present(screen, Moment::PollKey);
    if (number % 100 == 99) {
      host.flush();
      ASSERT_EQ(behindWritten, atOnce) << "after screen " << number;
    }
  }
  ASSERT_GT(atOnce.size(), 10 * StreamHost::HELD_BYTES);
}

TEST(BackgroundWriter, AFailedBlockEndsTheProgramOnceFromTheNextHandOverOrSettle) {
  const auto failing = [](std::string_view) {
    throw ProgramEnd{ProgramEndReason::HostError, "cannot write to standard output: No space left on device"};
  };
  const auto expectEnd = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "the failure was not passed on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, ProgramEndReason::HostError);
      EXPECT_EQ(end.message, "cannot write to standard output: No space left on device");
    }
  };
  {
    BackgroundWriter writer(failing);
    std::string first = "first", second = "second";
    writer.writeBehind(first);
    EXPECT_EQ(first, "");
    expectEnd([&] { writer.writeBehind(second); });
    EXPECT_EQ(second, "second") << "a block after a failure is not taken";
    EXPECT_NO_THROW(writer.settle());
  }
  {
    BackgroundWriter writer(failing);
    std::string block = "block";
    writer.writeBehind(block);
    expectEnd([&] { writer.settle(); });
    EXPECT_NO_THROW(writer.settle());
  }
  // Through the host: the present that hands over the next block ends the program, and
  // restoring then writes nothing again.
  int writes = 0;
  BackgroundWriter writer([&](std::string_view bytes) {
    ++writes;
    failing(bytes);
  });
  StreamHost host([&](std::string_view) { ++writes; }, StreamHost::Writes::Held, &writer);
  int number = 0;
  expectEnd([&] {
    for (; number < 1000; ++number) host.present(screenNumbered(number), Moment::PollKey);
  });
  EXPECT_LT(number, 1000);
  EXPECT_NO_THROW(host.restore());
  EXPECT_EQ(writes, 1);
}

// The signals the program handles (a break, a closed terminal, a resize) reach the main
// thread only: the writing thread blocks them all.
TEST(BackgroundWriter, TheWritingThreadTakesNoSignal) {
  std::string blocked;
  BackgroundWriter writer([&](std::string_view) {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(7);
  });
  std::string block = "block";
  writer.writeBehind(block);
  writer.settle();
  ASSERT_FALSE(blocked.empty());
  const unsigned long long mask = std::stoull(blocked, nullptr, 16);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT, SIGQUIT})
    EXPECT_TRUE(mask & (1ull << (signal - 1))) << "signal " << signal;
}

}  // namespace
