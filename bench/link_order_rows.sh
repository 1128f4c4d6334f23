#!/usr/bin/env bash
# The static PIE's order of sections kept up to date: every function that one lookup and the
# cycled lookups enter, traced on this processor (tools/trace_functions.cpp), lies in the code
# tools/link_order.ld places first. One outside it means that the order has gone stale for
# these sources or this processor (tools/make_link_order.sh writes it again): it costs memory,
# never correctness, and this row names it before the memory row's ratio moves. It is
# reported, not judged: another processor enters other string functions of the C library,
# and the memory row's ratio is the target.
#   bench/link_order_rows.sh BUILD_DIR      (bench/run.sh runs every bench/*_rows.sh)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: bench/link_order_rows.sh BUILD_DIR}
binary=$(realpath "$build/orbitalis")
for tool in c++ nm readelf python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -O2 -std=c++20 -o "$work/trace_functions" tools/trace_functions.cpp
nm --defined-only "$binary" | awk '$2 ~ /^[tTwWi]$/ {print $1}' | sort -u >"$work/entries"
printf 'a26\r' >"$work/one.keys"
python3 bench/lookup_keys.py 309 >"$work/cycled.keys"
"$work/trace_functions" "$work/entries" "$work/one.keys" "$binary" >"$work/one"
"$work/trace_functions" "$work/entries" "$work/cycled.keys" "$binary" >"$work/cycled"

python3 - "$binary" "$work/one" "$work/cycled" <<'PYTHON'
import re
import subprocess
import sys

binary, one, cycled = sys.argv[1:4]
# The code placed first: the start's and exit's sections, the string functions' jumps, and
# the ordered code, one run of addresses at the start of the executable segment.
FIRST = (".init", ".fini", ".iplt", ".text.ordered")
headers = subprocess.run(["readelf", "-SW", binary], capture_output=True, text=True, check=True).stdout
ranges = []
for line in headers.splitlines():
    m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", line)
    if m and m.group(1) in FIRST:
        ranges.append((int(m.group(2), 16), int(m.group(2), 16) + int(m.group(3), 16)))
names = {}
for line in subprocess.run(["nm", "-C", "--defined-only", binary], capture_output=True, text=True, check=True).stdout.splitlines():
    address, _, name = line.split(" ", 2)
    names.setdefault(int(address, 16), name)

for what, path in (("one lookup (keys `a26` Enter)", one), ("309 cycled lookups (every element by every search)", cycled)):
    entered = [int(line, 16) for line in open(path)]
    outside = [a for a in entered if not any(start <= a < end for start, end in ranges)]
    if " .text.ordered " not in headers:
        shown, met = "no ordered code: not linked with tools/link_order.ld (lld missing?)", False
    else:
        met = not outside
        shown = f"{len(outside)} of {len(entered)}"
        if outside:
            shown += ": " + ", ".join(names.get(a, hex(a)) for a in outside[:3]).replace("|", "/")
            shown += ", ..." if len(outside) > 3 else ""
    print(f"| functions entered outside the code placed first, static PIE, {what} | {shown} | - | a breakpoint on "
          f"every function (tools/trace_functions.cpp), on this processor; the first code: tools/link_order.ld's | "
          f"0 (else tools/make_link_order.sh writes the order again) | {'info' if met else 'info: stale'} |")
PYTHON
