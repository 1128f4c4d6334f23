#!/usr/bin/env bash
# Measures ORBITALIS against its performance targets and prints one table: every figure is
# the median of repeated runs, references are measured in the same run, and each row says
# whether its target is met. Tools: hyperfine, GNU time, perf where it may count, the
# pseudo-terminal probe (bench/pty_probe.cpp) and Google Benchmark (bench/*_bench.cpp).
#   bench/run.sh BUILD_DIR      (./setup.sh bench builds build-release and runs this)
# The table is also written to BUILD_DIR/bench-table.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:?usage: bench/run.sh BUILD_DIR}
binary=$(realpath "$build/orbitalis")
probe=$build/orbitalis_pty_probe
micro=$build/orbitalis_bench
for tool in "$binary" "$probe" "$micro"; do
  [ -x "$tool" ] || { echo "missing $tool: configure with -DORBITALIS_BENCH=ON and build" >&2; exit 1; }
done
for tool in hyperfine gperiodic Xvfb python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The reference runs with an X server already up, as on a desktop.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
gperiodic 26 </dev/null | grep -q 'Iron' || { echo "gperiodic 26 did not print iron's data" >&2; exit 1; }

lookups=50000
printf 'a26\r' >"$work/one-lookup.keys"
python3 -c "import sys; sys.stdout.write('a26\r ' * $lookups)" >"$work/many-lookups.keys"
[ "$(printf 'a26\r' | "$binary" | grep -c "iron's report sheet")" = 1 ] || { echo "the lookup does not reach the report" >&2; exit 1; }

# hyperfine's notes (short commands, outliers) go to a log, shown when it fails.
measure() {  # measure JSON hyperfine-arguments...
  local json=$1; shift
  hyperfine --style none --export-json "$work/$json" "$@" </dev/null >/dev/null 2>>"$work/hyperfine.log" ||
    { cat "$work/hyperfine.log" >&2; exit 1; }
}

echo "== one lookup against gperiodic 26 (hyperfine, both through sh)" >&2
measure lookup-orbitalis.json -S sh --warmup 10 --runs 200 "$binary < $work/one-lookup.keys"
measure lookup-gperiodic.json -S sh --warmup 5 --runs 60 "gperiodic 26"
# The processor time of the same lookup, where perf may count it.
for _ in $(seq 21); do
  perf stat -x, -e task-clock -o "$work/perf.one" -- "$binary" <"$work/one-lookup.keys" >/dev/null 2>&1 || break
  grep task-clock "$work/perf.one" | cut -d, -f1 >>"$work/perf.all"
done

echo "== start to the first menu against /bin/true (hyperfine, no shell)" >&2
# Standard input is the null device: the menu's first key read meets the end of input.
measure menu.json -N --warmup 20 --runs 300 "$binary" /bin/true

echo "== $lookups scripted lookups in one process (hyperfine)" >&2
measure many.json -S sh --warmup 1 --runs 5 "$binary < $work/many-lookups.keys"

echo "== peak resident memory (GNU time)" >&2
for _ in $(seq 11); do
  /usr/bin/time -f %M -o "$work/rss-one" "$binary" <"$work/one-lookup.keys" >/dev/null
  cat "$work/rss-one" >>"$work/rss-one.all"
done
for _ in $(seq 3); do
  /usr/bin/time -f %M -o "$work/rss-many" "$binary" <"$work/many-lookups.keys" >/dev/null
  cat "$work/rss-many" >>"$work/rss-many.all"
done

echo "== the terminal host in a pseudo-terminal (probe)" >&2
for _ in 1 2 3; do "$probe" idle "$binary" 5; done >"$work/idle.txt"
for _ in 1 2 3; do "$probe" latency "$binary" 40; done >"$work/latency.txt"
for _ in 1 2 3; do "$probe" bytes "$binary"; done >"$work/bytes.txt"

echo "== micro benchmarks (Google Benchmark)" >&2
"$micro" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
  --benchmark_out="$work/micro.json" --benchmark_out_format=json >/dev/null 2>&1

python3 bench/table.py "$work" "$lookups" | tee "$build/bench-table.md"
