#!/usr/bin/env bash
# Sets up the dependencies where needed, builds, and runs the whole test
# suite through ctest: ./test.sh
# Then the Windows build (build-windows, cross-built with mingw-w64) runs
# its tests under Wine on the same display. The exit status is nonzero when
# either suite fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/setup.sh </dev/null
# Configure once; afterwards the build re-runs CMake itself when needed.
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
elif [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then cmake -S . -B build; fi
cmake --build build
if [ ! -f build-windows/CMakeCache.txt ]; then
    cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
fi
cmake --build build-windows

# Tests that open windows need an X display: without one, start a private
# Xvfb on a free display for this run and stop it at exit.
xvfb_pid=""
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    display_file=build/xvfb-display
    : >"$display_file"
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >build/xvfb.log 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        grep -q '^[0-9][0-9]*$' "$display_file" && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if grep -q '^[0-9][0-9]*$' "$display_file"; then
        DISPLAY=:$(head -n 1 "$display_file")
        export DISPLAY
        echo "test: Xvfb running on display $DISPLAY"
    else
        echo "test: WARNING: Xvfb did not start (see build/xvfb.log); tests that need a display will fail" >&2
        stop_xvfb
        xvfb_pid=""
    fi
fi

status=0
# The fixtures that need host tools (nasm, mkfs.fat, mtools): the Linux tests
# store them here for the Windows tests, which cannot run those tools.
fixtures=$PWD/build-windows/fixtures
rm -rf "$fixtures"
mkdir -p "$fixtures"
# A test that hangs fails after 5 minutes instead of holding up the run.
KT_FIXTURES=$fixtures ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" </dev/null || status=$?
# The fuzz targets, a few seconds each on their corpora and the shared findings.
scripts/fuzz.sh short </dev/null || status=$?

# The Windows tests under Wine: a prefix of their own in the build folder,
# one wine server for the whole run, stopped at the end.
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() { wineserver -k 2>/dev/null || true; }
trap 'stop_wine; stop_xvfb' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test: creating the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >build-windows/wineboot.log 2>&1 || true
fi
# A server left by an earlier run of this prefix goes first; -p starts one
# that stays for the whole run (it fails only when one is still running).
stop_wine
timeout 120 wineserver -w 2>/dev/null || true
wineserver -p 2>/dev/null || true
# Wine's own background processes start with the first program of a server
# and keep whatever output they inherit open: start them with a program whose
# output goes nowhere, so the test listing's pipes close when a test ends.
wine_bin=$(command -v wine64 || echo /usr/lib/wine/wine64)
timeout 120 "$wine_bin" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
# Every Windows test starts Wine processes, and the child-run tests start
# many: one that fails or times out runs once more before it counts.
KT_FIXTURES=Z:$fixtures ctest --test-dir build-windows --output-on-failure --timeout 300 -j "$(nproc)" \
    --repeat until-pass:2 </dev/null || status=$?
exit "$status"
