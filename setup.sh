#!/usr/bin/env bash
# Sets up a Debian machine for ORBITALIS and builds it, then runs the program, the tests
# or the benchmarks. Packages are checked with dpkg-query and only missing ones installed.
# Each verb builds in a folder of its own (build-run, build-test, build-sanitize, build-web,
# build-release, build-package), so that a build by hand in build/ is never mixed with them.
#   ./setup.sh run [args...]   build and run the program
#   ./setup.sh test            build normally and with sanitizers, run every test in both
#   ./setup.sh bench           build for release and print the benchmark table
#   ./setup.sh web             build the web page and serve it on 127.0.0.1
#   ./setup.sh package         build the Debian packages into build-package and run lintian
#   ./setup.sh windows         cross-compile orbitalis.exe and its zip into build-windows
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# lld links the static PIE with its sections in the order a run touches them (CMakeLists.txt).
BUILD_PACKAGES=(g++ make cmake lld libgtest-dev libsdl2-dev libpng-dev zlib1g-dev pkg-config)
# sixel2png decodes the sixels of the graphics tests; xterm as a VT340 with the 8x16 font
# and kitty on Mesa's software GL, under Xvfb, with xdotool and ImageMagick's import, are
# the real-terminal tests. The bench types into the window with xdotool and checks the
# screen changed with import.
TEST_PACKAGES=(clang-format libsixel-bin xvfb xterm xfonts-base kitty libgl1-mesa-dri xdotool imagemagick)
# orbitalis.exe: mingw-w64 cross-compiles it, zip packs it, and the tests run it under wine
# beside the Linux build (its console window under Xvfb, typed into with xdotool); the zip's
# check reads it back with unzip.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix zip)
WINE_PACKAGES=(wine wine64 unzip)
WEB_PACKAGES=(emscripten chromium)
# The Debian packages: built with Debian's hardening flags, checked by lintian, installed
# into a throwaway root made by debootstrap.
PACKAGE_PACKAGES=(dpkg-dev lintian debootstrap)
BENCH_PACKAGES=(libbenchmark-dev gperiodic xvfb xauth time dpkg-dev python3 linux-perf xdotool imagemagick)

stage_started=0
stage() {
  local now; now=$(date +%s)
  if [ "$stage_started" != 0 ]; then echo "== ${stage_name} took $((now - stage_started)) s"; fi
  stage_name=$1; stage_started=$now
  [ "$stage_name" = done ] || echo "== ${stage_name}"
}

# shellcheck source=tools/ensure_packages.sh
source tools/ensure_packages.sh

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build_windows() {
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-windows -j"$jobs"
}

case "${1:-}" in
  run)
    # Standard output may carry the program's snapshots, so the build reports on standard
    # error: its progress lines while it compiles, quiet when there is nothing to do.
    shift
    ensure_packages "${BUILD_PACKAGES[@]}" >&2
    [ -x build-run/orbitalis ] || echo "== building orbitalis in build-run (the first time takes a minute)" >&2
    built=0
    build build-run -DORBITALIS_TESTS=OFF -DORBITALIS_LINK=static-pie > >(grep -v -E '^\[ *[0-9]+%\] Built target|^gmake' >&2) 2>&1 || built=$?
    wait $! || true  # the filter has written everything before the program starts
    [ "$built" = 0 ] || exit 1
    exec build-run/orbitalis "$@"
    ;;
  test)
    stage "packages"
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
      "${WINDOWS_PACKAGES[@]}" "${WINE_PACKAGES[@]}"
    stage "Windows build"
    build_windows
    stage "build"
    build build-test -DORBITALIS_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    stage "tests"
    ctest --test-dir build-test --output-on-failure -j"$jobs"
    stage "sanitizer build"
    build build-sanitize -DORBITALIS_TESTS=ON -DORBITALIS_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    stage "sanitizer tests"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
    stage "Debian packages"
    packaging/build_packages.sh build-package >/dev/null
    tests/packaging/check_packages.sh build-package
    stage "apt round trip"
    tests/packaging/apt_roundtrip.sh build-package
    stage done
    ;;
  bench)
    shift
    ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORBITALIS_TESTS=OFF -DORBITALIS_BENCH=ON -DORBITALIS_LINK=static-pie >/dev/null
    cmake --build build-release -j"$jobs"
    exec bash bench/run.sh build-release "$@"
    ;;
  web)
    ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-web -j"$jobs"
    exec /usr/bin/python3 tools/serve_web.py build-web/web
    ;;
  package)
    ensure_packages "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    exec packaging/build_packages.sh build-package
    ;;
  windows)
    ensure_packages "${WINDOWS_PACKAGES[@]}"
    build_windows
    echo "built build-windows/orbitalis.exe and build-windows/orbitalis-1.01-windows-x86_64.zip"
    ;;
  *)
    echo "usage: ./setup.sh run|test|bench|web|package|windows" >&2
    exit 2
    ;;
esac
