// The web page's program: the console on the page, run again from the start after each
// ending once a key asks for it. Built with emscripten only.
#include "console/console.h"
#include "lookup/lookup.h"
#include "platform/web/web_host.h"

int main() {
  WebHost host;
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
