// The reader of redirected input: the host's wait before every read, a non-blocking pipe
// waited on rather than ended, bytes as they are, and type-ahead dropped.
#include "platform/posix/redirected_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/stop.h"

namespace {

class PipedBytes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(fds_, O_NONBLOCK), 0);  // as a parent may leave it
  }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void send(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void endInput() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  // A reader whose wait plays the next of `arrivals` each time the reader waits.
  RedirectedBytes reader(std::vector<std::function<void()>> arrivals) {
    arrivals_ = std::move(arrivals);
    return RedirectedBytes(fds_[0], [this] {
      ++waits_;
      if (waits_ <= int(arrivals_.size())) arrivals_[waits_ - 1]();
    });
  }
  static bool isCharacter(const KeyRead& read, unsigned char code) {
    return read.status == KeyRead::Status::Key && read.key == Keystroke::character(code);
  }

  int fds_[2] = {-1, -1};
  int waits_ = 0;
  std::vector<std::function<void()>> arrivals_;
};

constexpr std::string_view SENT("\x1b[A\0\x7f", 5);  // a sequence, a null, the character 127

TEST_F(PipedBytes, AnEmptyNonBlockingPipeIsWaitedOnAndItsBytesAreKeystrokesUntilItsEnd) {
  RedirectedBytes bytes = reader({
      [] {},  // nothing yet: the read finds the pipe empty and waits again
      [this] { send(SENT); },
      [this] { endInput(); },
  });
  for (unsigned char code : SENT) EXPECT_TRUE(isCharacter(bytes.next(), code)) << int(code);
  EXPECT_EQ(waits_, 2);
  EXPECT_EQ(bytes.next().status, KeyRead::Status::EndOfInput);
  EXPECT_EQ(bytes.next().status, KeyRead::Status::EndOfInput);
  EXPECT_EQ(waits_, 3) << "after the end nothing is waited for";
}

TEST_F(PipedBytes, DiscardDropsWhatWasReadButNotWhatArrivesAfter) {
  RedirectedBytes bytes = reader({
      [this] { send("abc"); },
      [this] { send("d"); },
  });
  EXPECT_TRUE(isCharacter(bytes.next(), 'a'));
  bytes.discardTypeAhead();
  EXPECT_TRUE(isCharacter(bytes.next(), 'd'));
}

TEST_F(PipedBytes, LinesThatEndInLineFeedsAloneAreToldApartAtTheEnd) {
  struct Case {
    std::string_view sent;
    bool lineFeedsOnly;
  };
  const Case cases[] = {{"sfe\n", true}, {"sfe\r\n", false}, {"sfe", false}, {"a\n\rb", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    TearDown();
    SetUp();
    waits_ = 0;
    RedirectedBytes bytes = reader({[this, c] { send(c.sent); }, [this] { endInput(); }});
    while (bytes.next().status == KeyRead::Status::Key) EXPECT_FALSE(bytes.endedWithLineFeedsOnly());
    EXPECT_EQ(bytes.endedWithLineFeedsOnly(), c.lineFeedsOnly);
  }
}

TEST(RedirectedBytesErrors, AFailedReadIsAnErrorNotTheEnd) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  RedirectedBytes bytes(directory, [] {});
  try {
    bytes.next();
    ADD_FAILURE() << "a directory read as keys";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEndReason::HostError);
    EXPECT_EQ(end.message, "cannot read standard input: Is a directory");
  }
  ::close(directory);
}

}  // namespace
