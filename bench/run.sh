#!/usr/bin/env bash
# Measures ORBITALIS against its performance targets and prints one table: every figure is
# the median of repeated runs, references are measured in the same run, and each row names
# its method and says whether its target is met.
#   bench/run.sh BUILD_DIR      (./setup.sh bench builds build-release and runs this)
# Methods: whole processes are started without a shell by bench/spawn_timer.cpp
# (posix_spawn to wait4, standard input from a file, standard output to a file or the null
# device), the program and its references in interleaved rounds, so that a machine that
# slows down slows them alike; peak memory is GNU time's, in interleaved rounds too;
# wake-ups and idle processor time are the scheduler's counts in /proc, summed over all
# threads (bench/pty_probe.cpp for the terminal host in a pseudo-terminal, with a raw echo
# as the latency's reference, bench/window_idle.py for the window host under Xvfb); the
# micro benchmarks are Google Benchmark's (bench/*_bench.cpp). Beside the program built here
# (a static PIE), the same sources linked as the Debian package links them (dynamically,
# with the package's build flags) are measured too.
# A script bench/*_rows.sh, if any, is run with BUILD_DIR and prints rows of its own
# (markdown table lines, the last column PASS, FAIL or info) for the end of the table.
# The table is written to BUILD_DIR/bench-table.md and into doc/performance.md; its last
# line names the rows whose target is missed, and the status is then 1.
set -euo pipefail
trap 'echo "bench/run.sh: the step on line $LINENO failed" >&2' ERR
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:?usage: bench/run.sh BUILD_DIR}
binary=$(realpath "$build/orbitalis")
probe=$build/orbitalis_pty_probe
timer=$build/orbitalis_spawn_timer
micro=$build/orbitalis_bench
for tool in "$binary" "$binary-window" "$probe" "$timer" "$micro"; do
  [ -x "$tool" ] || { echo "missing $tool: configure with -DORBITALIS_BENCH=ON (and SDL2) and build" >&2; exit 1; }
done
for tool in gperiodic Xvfb xdotool python3 /usr/bin/time dpkg-buildflags; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done

tools/check_link.sh "$binary" static-pie

# The Debian package's link of the same sources: its build flags (every hardening feature, as
# packaging/build_packages.sh asks), the C library shared.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
package_build=$build/package-link
cmake -S . -B "$package_build" -DCMAKE_BUILD_TYPE=Release -DORBITALIS_TESTS=OFF -DORBITALIS_LINK=dynamic \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$package_build" -j"$(nproc)" --target orbitalis >/dev/null
packaged=$(realpath "$package_build/orbitalis")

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
"$packaged" <"$work/many-lookups.keys" | cmp -s - "$work/many-lookups.out" ||
  { echo "the package's link writes other bytes than the program's" >&2; exit 1; }
wc -c <"$work/many-lookups.out" >"$work/many-lookups.bytes"

keys=$work/one-lookup.keys many=$work/many-lookups.keys
echo "== start to the first menu and one lookup, against /bin/true (spawn timer, 300 interleaved rounds)" >&2
# Standard input the null device: the menu's first key read meets its end.
"$timer" 300 20 -- menu /dev/null /dev/null "$binary" -- lookup "$keys" /dev/null "$binary" \
  -- package_menu /dev/null /dev/null "$packaged" -- package_lookup "$keys" /dev/null "$packaged" \
  -- true /dev/null /dev/null /bin/true >"$work/start.txt"
echo "== one lookup against gperiodic 26 (spawn timer, 60 interleaved rounds)" >&2
"$timer" 60 5 -- lookup "$keys" /dev/null "$binary" -- gperiodic /dev/null /dev/null gperiodic 26 >"$work/gperiodic.txt"

echo "== $lookups cycled scripted lookups in one process, and cat of the same bytes, into /dev/null and a file" >&2
# The two places apart: the write-back of a written file would slow the runs beside it.
out=$work/many-lookups.out
"$timer" 9 1 -- null "$many" /dev/null "$binary" -- cat_null /dev/null /dev/null cat "$out" \
  -- package_null "$many" /dev/null "$packaged" >"$work/many.txt"
"$timer" 9 1 -- file "$many" "$work/written" "$binary" -- cat_file /dev/null "$work/written" cat "$out" \
  -- package_file "$many" "$work/written" "$packaged" >>"$work/many.txt"

echo "== peak resident memory against /bin/true (GNU time, 9 interleaved rounds)" >&2
peak() {  # peak NAME INPUT COMMAND...
  local name=$1 input=$2; shift 2
  /usr/bin/time -f %M -o "$work/rss" "$@" <"$input" >/dev/null
  echo "$name peak_kib $(cat "$work/rss")" >>"$work/rss.txt"
}
: >"$work/rss.txt"
for _ in $(seq 9); do
  peak lookup "$keys" "$binary"
  peak many "$many" "$binary"
  peak package_lookup "$keys" "$packaged"
  peak package_many "$many" "$packaged"
  peak true /dev/null /bin/true
done

echo "== the terminal host in a pseudo-terminal (probe): idle 10 s on the menu and in a line, latency, bytes" >&2
"$probe" idle "$binary" 10 menu >"$work/idle-terminal-menu.txt"
"$probe" idle "$binary" 10 line >"$work/idle-terminal-line.txt"
for _ in 1 2 3; do "$probe" latency "$binary" 40; "$probe" echo 40; done >"$work/latency.txt"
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
  # A rows script exits 1 when a row of its own failed: its FAIL rows are counted in the last
  # line with the others. One that printed no row at all failed to run, and is a row itself.
  before=$(wc -l <"$work/extra-rows.md")
  bash "$rows" "$build" >>"$work/extra-rows.md" || true
  if [ "$(wc -l <"$work/extra-rows.md")" = "$before" ]; then
    echo "| $rows | printed no row | - | the script's own output | runs to its end | FAIL |" >>"$work/extra-rows.md"
  fi
done

status=0
python3 bench/table.py "$work" "$lookups" doc/performance.md >"$build/bench-table.md" || status=$?
cat "$build/bench-table.md"
exit "$status"
