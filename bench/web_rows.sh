#!/usr/bin/env bash
# The web page's rows of the benchmark table: the page built by emscripten for release
# beside the benchmark build, then measured in headless chromium (bench/web_bench.py).
#   bench/web_rows.sh BUILD_DIR      (bench/run.sh runs every bench/*_rows.sh)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: bench/web_rows.sh BUILD_DIR}
for tool in emcmake chromium /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: ./setup.sh bench installs it" >&2; exit 1; }
done
emcmake cmake -S . -B "$build/web-page" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/web-page" -j"$(nproc)" >/dev/null
/usr/bin/python3 bench/web_bench.py "$build/web-page/web"
