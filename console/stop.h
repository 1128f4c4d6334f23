// The one way the program ends: every ending travels up to main as a ProgramEnd.
#pragma once

#include <string>

// The endings of the console's own (quit, end of input, break, fatal error) and those a host
// meets: the window closed, the reader of the output gone (a closed pipe), and a read or write
// that failed for any other reason than the end of the input.
enum class ProgramEndReason { Quit, EndOfInput, Break, FatalError, WindowClosed, OutputClosed, HostError };

struct ProgramEnd {
  ProgramEndReason reason;
  // The message a break or fatal error wrote on the screen, for hosts that hide the screen
  // when they restore; for a host error, what failed (empty otherwise).
  std::string message;
};
