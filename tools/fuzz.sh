#!/usr/bin/env bash
# Long fuzzing runs: builds each fuzz entry of tests/fuzz/ into a libFuzzer target with the
# address and undefined-behaviour sanitizers and runs them side by side, each on a corpus
# of its own outside the work tree, for hours.
#   tools/fuzz.sh [SECONDS [ENTRY...]]    default 14400 s (four hours), every entry
# Corpora and the inputs that broke something: ${ORBITALIS_FUZZ_DIR:-~/.cache/orbitalis-fuzz}/ENTRY
# (crashes as ENTRY/crashes/crash-*); the targets and their logs: build-fuzz/.
# Replay one input: build-fuzz/ENTRY FILE
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

ENTRIES=(fuzzFieldReader fuzzLineEditor fuzzLineInput fuzzDecoder fuzzProgram)
FUZZ_PACKAGES=(clang libclang-rt-dev)
seconds=${1:-14400}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && ENTRIES=("$@")
corpora=${ORBITALIS_FUZZ_DIR:-$HOME/.cache/orbitalis-fuzz}
out=build-fuzz

# shellcheck source=tools/ensure_packages.sh
source tools/ensure_packages.sh
ensure_packages "${FUZZ_PACKAGES[@]}"

# The libraries as CMake lists them, instrumented for libFuzzer, and one target per entry.
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DORBITALIS_SANITIZE=ON -DORBITALIS_TESTS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link "-DORBITALIS_FUZZ_ENTRIES=$(IFS=';'; echo "${ENTRIES[*]}")" >/dev/null
echo "== building ${ENTRIES[*]}"
cmake --build "$out" -j8 --target "${ENTRIES[@]}"

# A few inputs to start from, in each entry's own layout (see tests/fuzz/fuzz_entries.h).
seed() {  # seed ENTRY NAME BYTES (printf format)
  local dir="$corpora/$1"
  [ -e "$dir/seed-$2" ] || printf "$3" > "$dir/seed-$2"
}
for entry in "${ENTRIES[@]}"; do mkdir -p "$corpora/$entry/crashes"; done
for entry in "${ENTRIES[@]}"; do
  case $entry in
    fuzzFieldReader) seed "$entry" quoted ' "Fe" , iron,26' ; seed "$entry" plain 'a b\t ,, "x" y,' ;;
    fuzzLineEditor) seed "$entry" edit 'iron\xff\x04\xff\x08xy\x12z\t\x1b26\r' ;;
    fuzzLineInput) seed "$entry" number '\x16\x10\x00\x32\x36\r' ; seed "$entry" wrapped '\x18\x4f\x12abcdefghij\t\t\t\t\t\t\t\t\t\t\t\t\r' ;;
    fuzzDecoder) seed "$entry" keys '\x1b[A\x1b[1;5C\x1bOP\x1b[15~\xc3\xa9\x1bx\x1b' ;;
    fuzzProgram) seed "$entry" lookup '\x00a26\r sfe\r nIron\r q' ; seed "$entry" stop '\x03n\x01\x02\x03' ;;
  esac
done

echo "== fuzzing ${ENTRIES[*]} for $seconds s each, side by side"
pids=()
for entry in "${ENTRIES[@]}"; do
  "$out/$entry" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$corpora/$entry/crashes/" "$corpora/$entry" >"$out/$entry.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!ENTRIES[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${ENTRIES[$i]}: nothing found ($(grep -c '' "$out/${ENTRIES[$i]}.log") log lines)"
  else
    echo "${ENTRIES[$i]}: FOUND something, see $out/${ENTRIES[$i]}.log and $corpora/${ENTRIES[$i]}/crashes/"
    failed=1
  fi
done
exit $failed
