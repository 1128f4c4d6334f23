#!/usr/bin/env bash
# Long fuzzing runs: builds each fuzz entry of tests/fuzz/ into a libFuzzer target with the
# address and undefined-behaviour sanitizers and runs them side by side, each on a corpus
# of its own outside the work tree, for hours; or a counted run of the whole program.
#   tools/fuzz.sh [SECONDS [ENTRY...]]    default 14400 s (four hours), every entry
#   tools/fuzz.sh count [RUNS [SECONDS [JOBS]]]
#       the whole-program entry on RUNS inputs (default 1000000) shared among JOBS processes
#       side by side (default half the cores), each stopped after SECONDS (default 3600)
#       whatever it has run; prints the inputs run, the coverage of the corpus they leave
#       (edges and features) and the findings, and fails when there are findings
# Corpora and the inputs that broke something: ${ORBITALIS_FUZZ_DIR:-~/.cache/orbitalis-fuzz}/ENTRY
# (crashes as ENTRY/crashes/crash-*); the targets and their logs: build-fuzz/.
# Replay one input: build-fuzz/ENTRY FILE
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

ENTRIES=(fuzzFieldReader fuzzLineEditor fuzzLineInput fuzzDecoder fuzzProgram)
FUZZ_PACKAGES=(clang libclang-rt-dev)
mode=long
if [ "${1:-}" = count ]; then
  mode=count
  runs=${2:-1000000}
  seconds=${3:-3600}
  processes=${4:-$(( ($(nproc 2>/dev/null || echo 2) + 1) / 2 ))}
  ENTRIES=(fuzzProgram)
else
  seconds=${1:-14400}
  [ $# -gt 0 ] && shift
  [ $# -gt 0 ] && ENTRIES=("$@")
fi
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

# The counted run: RUNS inputs in all, each process with a seed of its own on the one corpus;
# libFuzzer's final statistics give the inputs each ran, and one pass over the corpus
# afterwards the coverage all of them reached together.
if [ "$mode" = count ]; then
  entry=fuzzProgram
  dir="$corpora/$entry"
  before=$(find "$dir/crashes" -type f | wc -l)
  echo "== $runs inputs of the whole program in $processes processes, at most $seconds s"
  started=$(date +%s)
  pids=()
  for ((job = 0; job < processes; job++)); do
    share=$(( runs / processes + (job < runs % processes ? 1 : 0) ))
    "$out/$entry" -runs="$share" -seed=$((job + 1)) -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/crashes/" "$dir" \
      >"$out/$entry.count-$job.log" 2>&1 &
    pids+=($!)
  done
  failed_jobs=0
  for pid in "${pids[@]}"; do wait "$pid" || failed_jobs=$((failed_jobs + 1)); done
  elapsed=$(( $(date +%s) - started ))
  ran=$(cat "$out/$entry".count-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')
  coverage=$("$out/$entry" -runs=0 "$dir" 2>&1 | sed -n 's/.*INITED \(cov: [0-9]* ft: [0-9]*\).*/\1/p' | tail -1)
  found=$(( $(find "$dir/crashes" -type f | wc -l) - before ))
  echo "runs: $ran in $elapsed s ($(( ran / (elapsed > 0 ? elapsed : 1) )) a second)"
  echo "coverage: ${coverage:-unknown} (edges and features of the corpus, $(find "$dir" -maxdepth 1 -type f | wc -l) inputs)"
  echo "findings: $found new inputs in $dir/crashes/, $failed_jobs processes stopped by one"
  [ "$ran" -ge "$runs" ] || echo "the time bound came before $runs inputs"
  [ "$found" = 0 ] && [ "$failed_jobs" = 0 ]
  exit
fi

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
