#!/usr/bin/env bash
# Measures ORBITALIS against its performance targets and prints one table: every figure is
# the median of repeated runs, references are measured in the same run, and each row names
# its method and says whether its target is met.
#   bench/run.sh BUILD_DIR      (./setup.sh bench builds build-release and runs this)
# The table is written to BUILD_DIR/bench-table.md, ready for doc/performance.md.
#
# Methods: whole processes are started without a shell, by hyperfine -N or, where the
# keys come from a file, by bench/spawn_timer.cpp (posix_spawn to wait4, standard input
# from the file: hyperfine 1.15 has no --input); wake-ups and idle processor time are the
# scheduler's counts in /proc, summed over all threads (bench/pty_probe.cpp for the terminal
# host in a pseudo-terminal, bench/window_idle.py for the window host under Xvfb); peak
# memory is GNU time's; the micro benchmarks are Google Benchmark's (bench/*_bench.cpp).
# A script bench/*_rows.sh, if any, is run with BUILD_DIR and prints rows of its own
# (markdown table lines) for the end of the table.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:?usage: bench/run.sh BUILD_DIR}
binary=$(realpath "$build/orbitalis")
probe=$build/orbitalis_pty_probe
timer=$build/orbitalis_spawn_timer
micro=$build/orbitalis_bench
for tool in "$binary" "$binary-window" "$probe" "$timer" "$micro"; do
  [ -x "$tool" ] || { echo "missing $tool: configure with -DORBITALIS_BENCH=ON (and SDL2) and build" >&2; exit 1; }
done
for tool in hyperfine gperiodic Xvfb xdotool python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The reference runs with an X server already up, as on a desktop; the window host uses it too.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
gperiodic 26 </dev/null | grep -q 'Iron' || { echo "gperiodic 26 did not print iron's data" >&2; exit 1; }

# The keys: one lookup, and many lookups cycling all 103 elements through the three searches.
lookups=30900
printf 'a26\r' >"$work/one-lookup.keys"
python3 bench/lookup_keys.py "$lookups" >"$work/many-lookups.keys"
[ "$("$binary" <"$work/one-lookup.keys" | grep -c "iron's report sheet")" = 1 ] ||
  { echo "the lookup does not reach the report" >&2; exit 1; }
"$binary" <"$work/many-lookups.keys" >"$work/many-lookups.out"
[ "$(grep -c "'s report sheet" "$work/many-lookups.out")" = "$lookups" ] && ! grep -q 'not found' "$work/many-lookups.out" ||
  { echo "the cycled lookups do not all reach their reports" >&2; exit 1; }
wc -c <"$work/many-lookups.out" >"$work/many-lookups.bytes"

# hyperfine's notes (short commands, outliers) go to a log, shown when it fails.
measure() {  # measure JSON hyperfine-arguments...
  local json=$1; shift
  hyperfine --style none --export-json "$work/$json" "$@" </dev/null >/dev/null 2>>"$work/hyperfine.log" ||
    { cat "$work/hyperfine.log" >&2; exit 1; }
}

echo "== one lookup against gperiodic 26 (spawn timer, no shell)" >&2
"$timer" 300 20 "$work/one-lookup.keys" -- "$binary" >"$work/lookup-orbitalis.txt"
"$timer" 60 5 /dev/null -- gperiodic 26 >"$work/lookup-gperiodic.txt"

echo "== start to the first menu against /bin/true (hyperfine -N)" >&2
# hyperfine gives standard input as the null device: the menu's first key read meets its end.
measure menu.json -N --warmup 20 --runs 300 "$binary" /bin/true

echo "== $lookups cycled scripted lookups in one process, and cat of the same bytes (spawn timer)" >&2
"$timer" 7 1 "$work/many-lookups.keys" -- "$binary" >"$work/many-orbitalis.txt"
"$timer" 7 1 /dev/null -- cat "$work/many-lookups.out" >"$work/many-cat.txt"

echo "== peak resident memory (GNU time)" >&2
for input in one-lookup.keys many-lookups.keys; do
  for _ in $(seq 5); do
    /usr/bin/time -f %M -o "$work/rss" "$binary" <"$work/$input" >/dev/null
    cat "$work/rss" >>"$work/rss-$input.all"
  done
done

echo "== the terminal host in a pseudo-terminal (probe): idle 10 s on the menu and in a line, latency, bytes" >&2
"$probe" idle "$binary" 10 menu >"$work/idle-terminal-menu.txt"
"$probe" idle "$binary" 10 line >"$work/idle-terminal-line.txt"
for _ in 1 2 3; do "$probe" latency "$binary" 40; done >"$work/latency.txt"
for _ in 1 2 3; do "$probe" bytes "$binary"; done >"$work/bytes.txt"

echo "== the window host under Xvfb: idle 10 s on the menu and in a line" >&2
python3 bench/window_idle.py "$binary" 10 menu >"$work/idle-window-menu.txt"
python3 bench/window_idle.py "$binary" 10 line >"$work/idle-window-line.txt"

echo "== micro benchmarks (Google Benchmark)" >&2
"$micro" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
  --benchmark_out="$work/micro.json" --benchmark_out_format=json >/dev/null 2>&1

: >"$work/extra-rows.md"
for rows in bench/*_rows.sh; do
  [ -e "$rows" ] || continue
  echo "== $rows" >&2
  bash "$rows" "$build" >>"$work/extra-rows.md"
done

status=0
python3 bench/table.py "$work" "$lookups" >"$build/bench-table.md" || status=$?
cat "$build/bench-table.md"
exit "$status"
