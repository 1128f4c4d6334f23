// The terminal host's key side in this process, on a pseudo-terminal the test holds:
// nothing lost in a burst, sequences split across reads, a lone Esc, type-ahead dropped,
// redirected bytes never decoded, and the modes put back.
#include "platform/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/pty_program.h"

namespace {

class HostOnPty : public testing::Test {
 protected:
  void SetUp() override {
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ::tcgetattr(slave_, &before_);
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }

  void type(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Polls without waiting until a key arrives, as pollKey does; none at the deadline.
  static KeyRead pollUntilKey(TerminalHost& host) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const KeyRead read = host.nextKeystroke(KeyWait::No);
      if (read.status != KeyRead::Status::None || std::chrono::steady_clock::now() > deadline) return read;
    }
  }

  // Bytes typed but not yet read by the host, as the kernel counts them.
  int kernelQueue() const {
    int n = 0;
    ::ioctl(slave_, FIONREAD, &n);
    return n;
  }
  // Polls until the kernel's queue holds `bytes` (a write on the master reaches the slave's queue a
  // moment later); false at the deadline.
  bool waitForKernelQueue(int bytes) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kernelQueue() != bytes)
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  TerminalSetup decodedSetup() const { return {slave_, true, slave_, slave_}; }

  int master_ = -1, slave_ = -1;
  termios before_{};
};

TEST_F(HostOnPty, RawModeWhileItRunsAndTheModesBackAfterRestoreEvenTwice) {
  {
    TerminalHost host(decodedSetup());
    termios now{};
    ::tcgetattr(slave_, &now);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(now.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    EXPECT_EQ(::fcntl(slave_, F_GETFL) & O_NONBLOCK, 0);
    host.restore();
    ::tcgetattr(slave_, &now);
    EXPECT_TRUE(sameModes(now, before_));
    host.restore();
  }
  termios after{};
  ::tcgetattr(slave_, &after);
  EXPECT_TRUE(sameModes(after, before_));
}

// What restoring tells the ending: whether the picture went with it (only a text picture
// drawn on the normal screen, as with piped keys, stays) and whether piped keys ended lines
// with line feeds alone; a second restore says the same.
TEST_F(HostOnPty, RestoreSaysWhetherThePictureWentAndHowPipedKeysEnded) {
  struct Case {
    const char* name;
    bool piped, picture, presented;
    std::string_view keys;
    EndingNotes notes;
  };
  // clang-format off
  const Case cases[] = {
      {"decoded keys, the picture on the alternate screen", false, true,  true,  "",      {true, false}},
      {"decoded keys, another presenter",                   false, false, true,  "",      {false, false}},
      {"piped keys, the picture left on the normal screen", true,  true,  true,  "x\n",   {false, true}},
      {"piped keys ending in a carriage return",            true,  true,  true,  "x\r",   {false, false}},
      {"piped keys, nothing drawn yet",                     true,  true,  false, "x\n",   {true, true}},
      {"piped keys, another presenter",                     true,  false, true,  "x\n\n", {false, true}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ASSERT_EQ(::write(pipeFds[1], c.keys.data(), c.keys.size()), ssize_t(c.keys.size()));
    ::close(pipeFds[1]);
    {
      TerminalHost host({c.piped ? pipeFds[0] : slave_, !c.piped, c.picture ? slave_ : -1, slave_});
      if (c.presented) host.present(Screen{}, Moment::PollKey);
      if (c.piped)
        while (host.nextKeystroke(KeyWait::Key).status == KeyRead::Status::Key) {
        }
      for (int time = 1; time <= 2; ++time) {
        const EndingNotes notes = host.restore();
        EXPECT_EQ(notes.pictureHidden, c.notes.pictureHidden) << "restore " << time;
        EXPECT_EQ(notes.keysHadLineFeedsOnly, c.notes.keysHadLineFeedsOnly) << "restore " << time;
      }
    }
    ::close(pipeFds[0]);
    char drawn[4096];  // what the cases drew, read off so that the terminal's buffer never fills
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    while (::read(master_, drawn, sizeof drawn) > 0) {
    }
  }
}

TEST_F(HostOnPty, ABurstOfThousandsOfKeystrokesArrivesWholeAndInOrder) {
  TerminalHost host(decodedSetup());
  constexpr int KEYS = 20000;
  std::string burst;
  for (int i = 0; i < KEYS; ++i)
    burst += i % 2 == 0 ? std::string(1, static_cast<char>('a' + i % 26)) : "\x1b[1;5D";
  std::thread writer([&] {
    for (std::size_t at = 0; at < burst.size();) {
      const ssize_t n = ::write(master_, burst.data() + at, std::min<std::size_t>(burst.size() - at, 999));
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
  });
  int matching = 0;
  for (int i = 0; i < KEYS; ++i) {
    const KeyRead read = host.nextKeystroke(KeyWait::Key);
    const Keystroke expected = i % 2 == 0 ? Keystroke::character(static_cast<std::uint8_t>('a' + i % 26))
                                          : Keystroke::extended(Scan::CtrlLeft);
    if (read.status == KeyRead::Status::Key && read.key == expected) ++matching;
  }
  writer.join();
  EXPECT_EQ(matching, KEYS);
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
}

// Behind the notice the keys wait, a bounded number of them in the host and the rest in the
// kernel's queue, the terminal no longer read; all of them come in order once the picture is back.
TEST_F(HostOnPty, KeysHeldBehindTheNoticeAreBoundedAndTheRestWaitsInTheKernel) {
  winsize small{20, 70, 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &small);
  TerminalHost host(decodedSetup());
  constexpr int KEYS = 4096 + 2000;
  std::string paste;
  for (int i = 0; i < KEYS; ++i) paste += static_cast<char>('a' + i % 26);
  ::fcntl(master_, F_SETFL, O_NONBLOCK);
  for (std::size_t at = 0; at < paste.size();) {
    const ssize_t n = ::write(master_, paste.data() + at, paste.size() - at);
    if (n > 0) at += static_cast<std::size_t>(n);
    EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kernelQueue() == 0 && std::chrono::steady_clock::now() < deadline)
    EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  EXPECT_GT(kernelQueue(), 0) << "the host read everything";

  winsize whole{25, 80, 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &whole);
  std::raise(SIGWINCH);
  int inOrder = 0;
  for (int i = 0; i < KEYS; ++i) {
    const KeyRead read = host.nextKeystroke(KeyWait::Key);
    inOrder += read.status == KeyRead::Status::Key &&
               read.key == Keystroke::character(static_cast<std::uint8_t>('a' + i % 26));
  }
  EXPECT_EQ(inOrder, KEYS);
}

// A signal that comes while a frame is half written finds a sequence open (here an image's
// string): the handler ends it before the restore string, which the terminal would otherwise
// take as part of it. The host runs in a child that dies of the signal.
TEST_F(HostOnPty, ASignalInTheMiddleOfASequenceEndsItBeforeRestoring) {
  constexpr std::string_view CUT = "\x1bP0;1;0q\"1;1;640;400#0;2;0;0;0#1;2;100;100;100#1!640~-!3";
  const pid_t child = ::fork();
  if (child == 0) {
    TerminalHost host(decodedSetup());
    if (::write(slave_, CUT.data(), CUT.size()) != static_cast<ssize_t>(CUT.size())) ::_exit(2);
    ::kill(::getpid(), SIGTERM);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::string written;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (written.find("\x1b[?1049l") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, 10) != 1) continue;
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) written.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t cut = written.find(CUT);
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(written.substr(cut + CUT.size(), 2), "\x1b\\") << "the string ended first";
  EXPECT_NE(written.find("\x1b[?1049l", cut), std::string::npos) << "then the restore string";
}

TEST_F(HostOnPty, ASequenceSplitAcrossReadsIsOneKeyAndALoneEscComesByItsTimeout) {
  TerminalHost host(decodedSetup());
  type("\x1b[1;");
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  type("5C");
  KeyRead read = pollUntilKey(host);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::extended(Scan::CtrlRight));

  type("\x1b");
  read = host.nextKeystroke(KeyWait::Key);  // returns only by the timeout
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character(27));
  type("\x1b");
  read = pollUntilKey(host);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character(27));

  // An idle poll blocks without end, but a held Esc still comes by its timeout.
  type("\x1b");
  read = host.nextKeystroke(KeyWait::Idle);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character(27));
  type("\x1b[1;5");
  EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::None);
  type("D");
  read = host.nextKeystroke(KeyWait::Idle);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::extended(Scan::CtrlLeft));
}

// Type-ahead is in two places: what the host has read (decoded keys, held bytes) and what
// was typed after that read and waits in the kernel's queue.
TEST_F(HostOnPty, DiscardDropsWhatWasTypedAheadAndNothingAfter) {
  TerminalHost host(decodedSetup());
  type("abc\x1b[A");
  ASSERT_TRUE(waitForKernelQueue(6));  // so that the first read takes all of it
  KeyRead read = pollUntilKey(host);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character('a'));
  type("xyz\x1b[B");
  ASSERT_TRUE(waitForKernelQueue(6)) << "typed after the first read, still in the kernel's queue";
  host.discardTypeAhead();
  EXPECT_EQ(kernelQueue(), 0);
  type("d");
  read = pollUntilKey(host);
  EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character('d'));
}

TEST_F(HostOnPty, RedirectedBytesAreKeystrokesAsTheyAreAndTheirEndIsTheEnd) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string bytes("\x1b[A\x7f\x00\r", 6);
  ASSERT_EQ(::write(pipeFds[1], bytes.data(), bytes.size()), 6);
  ::close(pipeFds[1]);
  {
    TerminalHost host({pipeFds[0], false, slave_, slave_});
    EXPECT_FALSE(host.inputIsConsole());
    EXPECT_TRUE(host.outputIsConsole());
    termios now{};
    ::tcgetattr(slave_, &now);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u) << "no echo on the picture's terminal";
    for (unsigned char b : bytes) {
      const KeyRead read = host.nextKeystroke(KeyWait::No);
      EXPECT_TRUE(read.status == KeyRead::Status::Key && read.key == Keystroke::character(b)) << int(b);
    }
    EXPECT_EQ(host.nextKeystroke(KeyWait::Key).status, KeyRead::Status::EndOfInput);
    EXPECT_EQ(host.nextKeystroke(KeyWait::No).status, KeyRead::Status::EndOfInput);
  }
  ::close(pipeFds[0]);
  termios after{};
  ::tcgetattr(slave_, &after);
  EXPECT_TRUE(sameModes(after, before_));
}

}  // namespace
