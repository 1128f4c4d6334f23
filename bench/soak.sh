#!/usr/bin/env bash
# The long runs, kept out of the test command: 100,000 searches in one process with its
# memory and call depth watched (inside this process and the real program from outside),
# snapshots to a pipe nobody reads, and a storm of resizes in a pseudo-terminal.
#   bench/soak.sh BUILD_DIR [SEARCHES [RESIZES]]     (BUILD_DIR configured with -DORBITALIS_BENCH=ON)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:?usage: bench/soak.sh BUILD_DIR [SEARCHES [RESIZES]]}
searches=${2:-100000}
resizes=${3:-5000}
soak=$build/orbitalis_soak
binary=$build/orbitalis
[ -x "$soak" ] || { echo "missing $soak: configure with -DORBITALIS_BENCH=ON and build" >&2; exit 1; }

failed=0
echo "== $searches searches"
"$soak" searches "$binary" "$searches" || failed=1
echo "== output to a closed pipe"
"$soak" closed-output "$binary" || failed=1
echo "== $resizes resizes"
"$soak" resize "$binary" "$resizes" || failed=1
[ "$failed" = 0 ] && echo "== all long runs held" || echo "== SOME LONG RUNS FAILED"
exit "$failed"
