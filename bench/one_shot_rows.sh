#!/usr/bin/env bash
# The one-shot lookups' rows of the benchmark table: each sheet is written as it is made, so
# the first byte of many sheets comes as soon as that of one, and memory does not grow with
# the sheets printed (only with the argument list itself).
#   bench/one_shot_rows.sh BUILD_DIR      (bench/run.sh runs every bench/*_rows.sh)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: bench/one_shot_rows.sh BUILD_DIR}
binary=$(realpath "$build/orbitalis")
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

many=100000
few=10000
python3 -c "import sys; print(' '.join(['fe'] * int(sys.argv[1])))" "$many" >"$work/many"
python3 -c "import sys; print(' '.join(['fe'] * int(sys.argv[1])))" "$few" >"$work/few"

# The first byte of $many sheets into `head -c1`, against /bin/true given the same arguments
# in the same pipeline (the shell's expansion of the list costs both the same).
hyperfine --style none --warmup 3 --runs 30 --export-json "$work/first.json" \
  "$binary \$(cat $work/many) | head -c1 >/dev/null" "/bin/true \$(cat $work/many) | head -c1 >/dev/null" \
  </dev/null >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }

# Peak resident memory (GNU time), the median of 5 runs, for $few and $many sheets.
peak() {  # peak ARGUMENT-FILE
  local runs=()
  for _ in 1 2 3 4 5; do
    # shellcheck disable=SC2046  # the queries are the words of the file
    /usr/bin/time -f %M -o "$work/rss" "$binary" $(cat "$1") >/dev/null
    runs+=("$(cat "$work/rss")")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}
peak_few=$(peak "$work/few")
peak_many=$(peak "$work/many")
sheet_bytes=$("$binary" fe | wc -c)

python3 - "$work/first.json" "$peak_few" "$peak_many" "$few" "$many" "$sheet_bytes" <<'PYTHON'
import json
import sys

first, peak_few, peak_many, few, many, sheet = sys.argv[1], *map(int, sys.argv[2:])
results = json.load(open(first))["results"]
ours, reference = results[0]["median"] * 1000, results[1]["median"] * 1000
met = ours <= 1.5 * reference
print(f"| first byte of {many:,} one-shot sheets into `head -c1` | {ours:.1f} ms | /bin/true with the same "
      f"arguments: {reference:.1f} ms | hyperfine, median of 30, the same shell pipeline | at most 1.5 x | "
      f"{'PASS' if met else 'FAIL'} |")
growth = (peak_many - peak_few) * 1024 / (many - few)
met = growth <= sheet / 10
print(f"| peak memory per one-shot query, {few:,} to {many:,} queries | {growth:.0f} B | one sheet: {sheet} B | "
      f"GNU time, median of 5 | at most a tenth of a sheet (no sheet kept) | {'PASS' if met else 'FAIL'} |")
PYTHON
