#!/usr/bin/env bash
# Builds the Debian packages into a folder of their own (default build-package): a release
# build for /usr with all of Debian's hardening flags, then CPack, then lintian over the result.
#   packaging/build_packages.sh [BUILD_DIR]
# Where emscripten is installed the web page is built too (BUILD_DIR/web-page) and
# packaged as orbitalis-web.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=${1:-build-package}
jobs=$(nproc 2>/dev/null || echo 2)

web=
if command -v emcmake >/dev/null; then
  emcmake cmake -S . -B "$dir/web-page" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir/web-page" -j"$jobs" >/dev/null
  web=$dir/web-page/web
fi

# Every hardening feature Debian has, bind-now linking (-z now) among them, which the
# default flags leave out.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORBITALIS_TESTS=OFF -DORBITALIS_LINK=dynamic \
  -DORBITALIS_WEB_DIR="${web:+$(realpath "$web")}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j"$jobs" >/dev/null
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/*.deb
# Errors fail the build; the warnings that stay are named in the README. The report, with
# lintian's informational tags (where the hardening ones stand), is kept in
# BUILD_DIR/lintian.txt for tests/packaging/check_packages.sh.
lintian --display-info --fail-on error "$dir"/*.deb 2>&1 | tee "$dir/lintian.txt"
