#!/usr/bin/env bash
# Checks how an executable was linked, as the build asked: `static-pie` (no shared library
# needed and position independent) or `dynamic` (the C library shared, the C++ runtime linked
# in). A flag given later can silently change the kind (-static-libstdc++ beside -static-pie
# gives a dynamic link), so the build reads the result instead of trusting its flags.
#   tools/check_link.sh EXECUTABLE static-pie|dynamic
set -euo pipefail
executable=${1:?usage: tools/check_link.sh EXECUTABLE static-pie|dynamic}
kind=${2:?usage: tools/check_link.sh EXECUTABLE static-pie|dynamic}
dynamic=$(readelf -d "$executable")
needed=$(grep -o 'Shared library: \[[^]]*\]' <<<"$dynamic" | sed 's/Shared library: //' | tr '\n' ' ' || true)
case "$kind" in
  static-pie)
    [ -z "$needed" ] || { echo "$executable: linked against shared libraries, not static-pie: $needed" >&2; exit 1; }
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || { echo "$executable: not position independent" >&2; exit 1; }
    ;;
  dynamic)
    grep -q 'libc\.so' <<<"$needed" || { echo "$executable: not linked against the shared C library" >&2; exit 1; }
    if grep -q -E 'libstdc\+\+|libgcc_s' <<<"$needed"; then
      echo "$executable: needs the shared C++ runtime: $needed" >&2
      exit 1
    fi
    ;;
  *)
    echo "tools/check_link.sh: the kind is static-pie or dynamic, not $kind" >&2
    exit 2
    ;;
esac
