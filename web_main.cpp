// The web page's program: the console on the page, run again from the start after each
// ending once a key asks for it. Built with emscripten only.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/web/web_host.h"

// The unknown-value marker, a line to the eye, is a word to the ear.
constexpr SpokenWord SPOKEN_WORDS[] = {{UNKNOWN_VALUE, "unknown"}};

int main() {
  WebHost host(SPOKEN_WORDS);
  for (;;) {
    Console console(host, host);
    LookupProgram program(console);
    try {
      program.runProgram();
    } catch (const ProgramEnd& end) {
      host.restore();
      host.awaitRestart(console.screen(), end);
    }
  }
}
