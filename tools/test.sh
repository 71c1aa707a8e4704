#!/usr/bin/env bash
# Builds and runs every test: a normal build, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of every libFuzzer target, and the Windows build
# (cross-built with MinGW-w64, its tests run under Wine). Installs with apt-get whatever the
# build and the tests need that this machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev
          libncurses-dev ncurses-bin libvterm-dev tmux libcairo2-dev fonts-dejavu-core dpkg-dev
          groff-base xvfb x11-xkb-utils xterm kitty xdotool imagemagick poppler-utils lintian)
# The Windows build: the cross compiler, GoogleTest's sources, Wine for its tests; makensis
# makes the installer, unzip lists the ZIP.
packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 nsis unzip)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    # A suite that finds no test at all is a fault, not a pass.
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600)
}
# Every option the suites rely on is set here, so a build directory configured otherwise
# (by hand, or an old cache) cannot switch tests off. Every warning fails the build.
suites=(-DDSLG_TESTS=ON -DDSLG_FUZZ=OFF -DDSLG_BENCH=OFF -DDSLG_WERROR=ON)

echo "=== normal build ==="
run_suite build "${suites[@]}" -DDSLG_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr
echo "=== Debian package ==="
tools/package_test.sh build
echo "=== AddressSanitizer + UndefinedBehaviorSanitizer ==="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan "${suites[@]}" -DCMAKE_BUILD_TYPE=Debug -DDSLG_SANITIZE=ON
echo "=== fuzzers (short runs) ==="
run_suite build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DDSLG_TESTS=OFF -DDSLG_FUZZ=ON -DDSLG_BENCH=OFF -DDSLG_SANITIZE=ON \
    -DDSLG_WERROR=ON
echo "=== Windows (MinGW-w64, tests under Wine) ==="
# The build tree's own Wine prefix (build-windows/wine-prefix, where build-windows/wine-run
# starts every Windows program) is made once, before the build lists the tests and the tests
# run in parallel.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSLG_TESTS=ON -DDSLG_BENCH=OFF -DDSLG_WERROR=ON
[ -f build-windows/wine-prefix/system.reg ] ||
    WINEPREFIX="$PWD/build-windows/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        wineboot -i >/dev/null 2>&1
cmake --build build-windows -j "$jobs"
(cd build-windows && WINEDEBUG=-all ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600)
echo "=== DSLG.exe in Wine's console, against the Linux build ==="
# Real key presses and releases in Wine's console window (on an X server of the test's own)
# and the same steps in tmux for the Linux build: the data files must be the same bytes.
DSLG_WINDOWS_BUILD="$PWD/build-windows" build/e2e_tests --gtest_filter='*DslgWindowsConsole*'
