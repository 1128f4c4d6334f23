#!/usr/bin/env bash
# The window host's rows of the benchmark table: its memory beside gperiodic's window and its
# present of a one-key change, on the X display bench/run.sh started (bench/window_bench.py).
#   bench/window_rows.sh BUILD_DIR      (bench/run.sh runs every bench/*_rows.sh)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: bench/window_rows.sh BUILD_DIR}
for tool in "$build/orbitalis-window" "$build/orbitalis_window_frames"; do
  [ -x "$tool" ] || { echo "missing $tool: configure with -DORBITALIS_BENCH=ON (and SDL2) and build" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "window_rows: no X display (bench/run.sh starts Xvfb)" >&2; exit 1; }
python3 bench/window_bench.py "$build"
