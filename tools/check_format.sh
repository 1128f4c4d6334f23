#!/usr/bin/env bash
# Keeps one style: every C++ source and header is as .clang-format writes it. Prints the
# files that differ and exits 1 if there is any; `tools/check_format.sh --fix` rewrites them.
set -u
cd "$(dirname "$0")/.." || exit 2
format=$(command -v clang-format-14 || command -v clang-format) || { echo "clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ "${1:-}" = --fix ]; then exec "$format" -i "${files[@]}"; fi
status=0
for f in "${files[@]}"; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || { echo "not formatted: ${f#./}"; status=1; }
done
exit $status
