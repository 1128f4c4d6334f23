// The one way the program ends: every ending travels up to main as a ProgramEnd.
#pragma once

#include <string>

enum class ProgramEndReason { Quit, EndOfInput, Break, FatalError, WindowClosed };

struct ProgramEnd {
  ProgramEndReason reason;
  // The message a break or fatal error wrote on the screen, for hosts that hide the
  // screen when they restore (empty otherwise).
  std::string message;
};
