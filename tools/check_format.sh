#!/usr/bin/env bash
# Keeps one style: every C++ source and header is as .clang-format writes it. Prints the
# files that differ and exits 1 if there is any; `tools/check_format.sh --fix` rewrites them.
set -u
cd "$(dirname "$0")/.." || exit 2
format=$(command -v clang-format-14 || command -v clang-format) || { echo "clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ "${1:-}" = --fix ]; then exec "$format" -i "${files[@]}"; fi
# One pass over every file, a few files to each of as many processes as there are
# processors; clang-format names each file that differs in its warnings.
warnings=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 8 "$format" --dry-run 2>&1 >/dev/null) ||
  { echo "$warnings" >&2; echo "clang-format failed" >&2; exit 2; }
status=0
while IFS= read -r f; do echo "not formatted: ${f#./}"; status=1; done < <(
  grep -oE '^[^:]+:[0-9]+:[0-9]+: warning: code should be clang-formatted' <<<"$warnings" | sed -E 's/:[0-9]+:[0-9]+: warning: .*//' | sort -u)
exit $status
