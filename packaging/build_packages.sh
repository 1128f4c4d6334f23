#!/usr/bin/env bash
# Builds the Debian packages into a folder of their own (default build-package): a release
# build for /usr with Debian's hardening flags, then CPack, then lintian over the result.
#   packaging/build_packages.sh [BUILD_DIR] [WEB_DIR]
# WEB_DIR, a built web page folder, adds orbitalis-web to the packages.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=${1:-build-package}
web=${2:-}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORBITALIS_TESTS=OFF \
  -DORBITALIS_WEB_DIR="${web:+$(realpath "$web")}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j"$jobs" >/dev/null
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/*.deb
# Errors fail the build; the warnings that stay are named in the README (and checked by
# tests/packaging/check_packages.sh).
lintian --fail-on error \
  "$dir"/*.deb
