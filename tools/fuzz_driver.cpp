// The libFuzzer target of one fuzz entry of tests/fuzz/, the one FUZZ_ENTRY names when
// tools/fuzz.sh builds it: a broken invariant is reported and aborts, so that libFuzzer
// keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_entries.h"

#define ORBITALIS_NAME_OF(entry) #entry
#define ORBITALIS_NAME(entry) ORBITALIS_NAME_OF(entry)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const char* broken = FUZZ_ENTRY(data, size)) {
    std::fprintf(stderr, "%s: %s\n", ORBITALIS_NAME(FUZZ_ENTRY), broken);
    std::abort();
  }
  return 0;
}
