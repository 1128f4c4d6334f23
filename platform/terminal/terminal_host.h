// The terminal host: the picture on a terminal in raw mode and the alternate screen (or, with
// keys redirected, on its normal screen, where the last picture stays), keys decoded from a
// terminal or read byte by byte from redirected input, and a terminal that is put back
// exactly as it was however the program ends.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/stop.h"
#include "platform/posix/redirected_bytes.h"
#include "platform/terminal/term_decoder.h"
#include "platform/terminal/term_graphics.h"
#include "platform/terminal/term_output.h"

// Which descriptors play which part (the rows of the host table).
struct TerminalSetup {
  int keysFd = 0;          // where keystrokes come from
  bool decodeKeys = true;  // a terminal's sequences, or one byte = one keystroke
  int pictureFd = 1;       // the terminal that shows the picture; -1 when another presenter does
  int rawFd = 0;           // the terminal put into raw mode
  // The raster as images in this protocol wherever the terminal's cell size lets it fit;
  // none: always the text picture.
  std::optional<GraphicsProtocol> graphics = std::nullopt;
};

class TerminalHost : public Presenter, public KeySource {
 public:
  // Installs the signal handlers, then raw mode, then (with a picture) the alternate
  // screen with the cursor hidden.
  explicit TerminalHost(const TerminalSetup& setup);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void present(const Screen& screen, Moment moment) override;
  void bell(const Screen& now) override;
  bool outputIsConsole() const override { return setup_.pictureFd >= 0; }
  // Main screen back, cursor shown, attributes reset, the saved terminal modes, typed-ahead
  // input discarded, the signals as they were. Safe to call twice. The picture counts as
  // hidden unless the text picture stays on the normal screen (then what it shows, a break's
  // or fatal error's message, needs no repeating).
  EndingNotes restore() override;
  // How the program ended, before restoring: the shell's prompt goes to column 1 of the line
  // below the console's cursor as last shown (under a stop's message), or after quit, which
  // clears the console, to the top left.
  void endOn(ProgramEndReason reason) override;

  KeyRead nextKeystroke(KeyWait wait) override;
  void discardTypeAhead() override;
  void pause(int milliseconds) override;
  bool inputIsConsole() const override { return setup_.decodeKeys; }
  // Why the text picture was drawn where images were asked for, as one line (the last reason
  // when there were several); empty when it never was.
  const std::string& graphicsFallback() const { return graphicsFallback_; }

 private:
  enum class Wake { Readable, Signal, Timeout };
  // Waits up to `timeoutMs` (-1: without end) for `fd` to be readable (-1: for nothing),
  // handling stop, continue and resize as they arrive; says which came first.
  Wake waitReadable(int fd, int timeoutMs);
  void handleLoopSignals();
  void installSignals();
  void putSignalsBack();
  // Raw mode, and with a picture the alternate screen; what it shows is drawn again.
  void enter();
  void suspend();
  void resume();
  void remeasure();
  void redraw();
  // The bytes of the next picture: images where they fit, else the text picture; a change
  // from one to the other takes the images away first.
  std::string pictureFrame(const Screen& screen);
  void show(const Screen& screen, std::string_view after);
  // With standard input redirected the picture stays on the terminal's normal screen.
  bool pictureStays() const { return !setup_.decodeKeys && setup_.pictureFd >= 0; }
  std::string restoreText(int row) const;
  void noteRestoreRow(int row);
  int terminalRowOf(int row) const;
  int lowestShownRow() const;
  bool noticeHoldsKeys() const;
  void watchInterrupt(bool on);
  // The decoded keys into the held ones; a Ctrl-C at a stop is returned instead.
  std::optional<Keystroke> holdDecodedKeys();
  KeyRead nextDecoded(KeyWait wait);
  void waitForPipedBytes();
  // Reads what the terminal has into the decoder; false at its end.
  bool readTerminal();
  void tickDecoderClock();

  TerminalSetup setup_;
  TermDecoder decoder_;
  TermOutput output_;
  std::optional<GraphicsOutput> graphics_;
  bool graphicsShown_ = false;  // the terminal shows images, not the text picture
  std::string graphicsFallback_;
  Screen shownScreen_;
  bool shownAny_ = false;
  bool ended_ = false;       // restore() was called
  EndingNotes endingNotes_;  // what it said
  bool inputEnded_ = false;
  bool stopShown_ = false;          // the last present was a stop's, which waits for a key
  std::deque<Keystroke> heldKeys_;  // typed while the notice showed
  bool interruptTyped_ = false;     // Ctrl-C came as SIGINT while the held keys were at their bound
  int restoreRow_ = 0;              // in the restore string: the lowest shown row, or the prompt's (0: none)
  long long decoderClockUs_ = 0;
  int wakeRead_ = -1, wakeWrite_ = -1;
  // Redirected input, read when the wait that answers the loop's signals says it can be.
  RedirectedBytes pipedBytes_{setup_.keysFd, [this] { waitForPipedBytes(); }};
  std::vector<char> signalStack_;
  stack_t previousStack_{};
  std::array<struct sigaction, 12> previousActions_{};  // of the signals this host handles
};
