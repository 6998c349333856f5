#!/usr/bin/env bash
# Sets up the dependencies where needed, builds, and runs the whole test
# suite through ctest: ./test.sh
# Then the Windows build (build-windows, cross-built with mingw-w64) runs
# its tests under Wine on the same display. The exit status is nonzero when
# either suite fails. Builds and tests run as many at a time as this process
# may use processors (nproc); each step's time is printed as it ends.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
jobs=$(nproc)
step_start=$SECONDS
steps=""
step_done() {
    local took=$((SECONDS - step_start))
    echo "test: $1 took $took s"
    steps="$steps${steps:+, }$1 $took s"
    step_start=$SECONDS
}

scripts/setup.sh </dev/null
step_done set-up
scripts/configure.sh tests
cmake --build build -j "$jobs"
step_done "Linux build"
# The Wine prefix of the Windows tests (in the build folder) is made beside
# the Windows build: its start mostly waits.
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's server keeps its socket folder (wine-XXXXXX) in TMPDIR, where it
# stays after the server ends: every command of the run that starts Wine or
# speaks to its server (the Windows build lists its tests under Wine) has a
# folder of the run as TMPDIR, removed after the Windows tests.
wine_tmp=$PWD/build-windows/wine-tmp
mkdir -p "$wine_tmp"
with_wine_tmp() { TMPDIR=$wine_tmp "$@"; }
wineboot_pid=""
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test: creating the Wine prefix $WINEPREFIX"
    with_wine_tmp wineboot -i </dev/null >build-windows/wineboot.log 2>&1 &
    wineboot_pid=$!
fi
if [ ! -f build-windows/CMakeCache.txt ]; then
    with_wine_tmp cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
fi
with_wine_tmp cmake --build build-windows -j "$jobs"
if [ -n "$wineboot_pid" ]; then wait "$wineboot_pid" || true; fi
step_done "Windows build"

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
# The Linux tests and the fuzz runs write only below folders of their own and
# remove them: they run with TMPDIR and /tmp both an empty folder of this run
# (/tmp mounted over by it in a mount namespace of their own, where the
# system lets this process make one), and whatever they leave there fails the
# run with its name. Other processes of the machine never write that folder,
# and the suite's writes never reach the machine's /tmp.
run_tmp=$PWD/build/test-tmp
rm -rf "$run_tmp"
mkdir -p "$run_tmp"
chmod 1777 "$run_tmp"
# What the tests read from outside the checkout's build: the checkout, the
# folder beside it that holds the shared test inputs, the fuzz findings and
# the SDL3 that the programs load (the build's own record of its folder).
# Any of these that lies below /tmp would be hidden once the run's folder is
# mounted over /tmp: the first folder of its path below /tmp is mounted back
# in at the same place (an empty folder of that name in the run's folder is
# the mount point), as is the X display's socket folder.
sdl3_dir=$(sed -n 's/^SDL3_DIR:PATH=//p' build/CMakeCache.txt)
kept_in_tmp=(.X11-unix)
for p in "$PWD" "$(pwd -P)" "$PWD/../shared" "${KESTO_FUZZ_FINDINGS:-$PWD/../shared}" "${sdl3_dir:-$PWD}"; do
    p=$(realpath -m -- "$p")
    case "$p" in
    /tmp/?*)
        p=${p#/tmp/}
        p=${p%%/*}
        for k in "${kept_in_tmp[@]}"; do [ "$k" != "$p" ] || continue 2; done
        kept_in_tmp+=("$p")
        ;;
    esac
done
# in_run_tmp COMMAND...: runs COMMAND with that folder as TMPDIR and /tmp.
in_run_tmp() {
    if [ -n "$own_tmp" ]; then
        TMPDIR=$run_tmp unshare --mount --propagation private bash -c '
            n=$1
            shift
            for keep in "${@:1:$n}"; do
                if [ -e "/tmp/$keep" ] && ! { mkdir -p "$TMPDIR/$keep" && mount --bind "/tmp/$keep" "$TMPDIR/$keep"; }; then
                    echo "test: cannot mount /tmp/$keep into $TMPDIR" >&2
                    exit 1
                fi
            done
            shift "$n"
            mount --rbind "$TMPDIR" /tmp && exec "$@"' in_run_tmp "${#kept_in_tmp[@]}" "${kept_in_tmp[@]}" "$@"
    else
        TMPDIR=$run_tmp "$@"
    fi
}
own_tmp=""
if unshare --mount --propagation private mount --bind "$run_tmp" /tmp 2>/dev/null; then
    own_tmp=1
else
    echo "test: no mount namespace here: the tests run with TMPDIR=$run_tmp, and what they write to /tmp itself is not checked"
fi
# left_in_run_tmp STEP: the entries of the folder fail the run, named (bar
# the mount points above while they are empty).
left_in_run_tmp() {
    local left keep
    for keep in "${kept_in_tmp[@]}"; do rmdir -- "$run_tmp/$keep" 2>/dev/null || true; done
    left=$(find "$run_tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
    [ -z "$left" ] && return 0
    echo "test: FAILED: the $1 left in the temporary folder ($run_tmp):" >&2
    sed 's/^/  /' <<<"$left" >&2
    status=1
}
# The fixtures that need host tools (nasm, mkfs.fat, mtools): the Linux tests
# store them here for the Windows tests, which cannot run those tools.
fixtures=$PWD/build-windows/fixtures
rm -rf "$fixtures"
mkdir -p "$fixtures"
# A test that hangs fails after 5 minutes instead of holding up the run.
linux_results=$PWD/build/test-results.xml
rm -f "$linux_results"
KT_FIXTURES=$fixtures in_run_tmp ctest --test-dir build --output-on-failure --timeout 300 -j "$jobs" \
    --output-junit "$linux_results" </dev/null || status=$?
left_in_run_tmp "Linux tests"
step_done "Linux tests"
# The fuzz targets' build runs beside the Windows tests at the lowest
# priority: it takes the processor time that they leave (Wine's waits, the
# window tests one at a time, the last entries). It has a process group of
# its own, stopped if the run ends before it.
fuzz_build_log=$PWD/build/fuzz-build.log
fuzz_build_pid=""
stop_fuzz_build() {
    if [ -n "$fuzz_build_pid" ]; then
        kill -- "-$fuzz_build_pid" 2>/dev/null || true
        wait "$fuzz_build_pid" 2>/dev/null || true
        fuzz_build_pid=""
    fi
}
trap 'stop_fuzz_build; stop_xvfb' EXIT
KESTO_FUZZ_JOBS=$jobs setsid -w nice -n 19 scripts/fuzz.sh build </dev/null >"$fuzz_build_log" 2>&1 &
fuzz_build_pid=$!

# The Windows tests under Wine: a prefix of their own in the build folder
# (made above, again here if that failed), one wine server for the whole
# run, stopped at the end.
stop_wine() {
    if [ -d "$wine_tmp" ]; then with_wine_tmp wineserver -k 2>/dev/null || true; fi
}
trap 'stop_fuzz_build; stop_wine; stop_xvfb' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test: creating the Wine prefix $WINEPREFIX"
    with_wine_tmp wineboot -i </dev/null >build-windows/wineboot.log 2>&1 || true
fi
# A server left by an earlier run of this prefix goes first; -p starts one
# that stays for the whole run (it fails only when one is still running).
stop_wine
with_wine_tmp timeout 120 wineserver -w 2>/dev/null || true
with_wine_tmp wineserver -p 2>/dev/null || true
# Wine's own background processes start with the first program of a server
# and keep whatever output they inherit open: start them with a program whose
# output goes nowhere, so the test listing's pipes close when a test ends.
wine_bin=$(command -v wine64 || echo /usr/lib/wine/wine64)
with_wine_tmp timeout 120 "$wine_bin" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
# Each Windows test program (or shard of one) is one ctest entry that runs
# its tests in one Wine process and leaves its counts in tests/results; an
# entry with a failed test fails the run.
windows_results=build-windows/tests/results
windows_report=$PWD/build-windows/test-results.xml
rm -rf "$windows_results" "$windows_report"
# The Windows tests' temporary folder is Wine's (users/NAME/Temp in the
# prefix, which only this run's Wine uses): what they leave in it fails the
# run, named.
wine_temp() {
    find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 4 -type d -iname temp -print0 2>/dev/null |
        xargs -0 -r -I{} find {} -mindepth 1 -maxdepth 1 | sort || true
}
wine_temp_before=$(wine_temp)
KT_FIXTURES=Z:$fixtures with_wine_tmp ctest --test-dir build-windows --output-on-failure --timeout 300 -j "$jobs" \
    --output-junit "$windows_report" </dev/null || status=$?
wine_left=$(comm -13 <(echo "$wine_temp_before") <(wine_temp))
if [ -n "$wine_left" ]; then
    echo "test: FAILED: the Windows tests left in Wine's temporary folder:" >&2
    sed "s|^$WINEPREFIX/drive_c/|  C:/|" <<<"$wine_left" >&2
    status=1
fi
# The server ends with the run's last Wine program; its folder goes.
stop_wine
with_wine_tmp timeout 120 wineserver -w 2>/dev/null || true
rm -rf "$wine_tmp"
step_done "Windows tests"

# The fuzz targets, a few seconds each on their corpora and the shared
# findings, once their build has ended (the runs check it again).
if ! wait "$fuzz_build_pid"; then
    tail -n 40 "$fuzz_build_log" >&2
    echo "test: FAILED: the fuzz build (log: $fuzz_build_log)" >&2
    status=1
fi
fuzz_build_pid=""
step_done "fuzz build (its rest)"
KESTO_FUZZ_JOBS=$jobs in_run_tmp scripts/fuzz.sh short </dev/null || status=$?
left_in_run_tmp "fuzz runs"
step_done fuzz

# The counts of single tests: the Linux entries from ctest's report, the
# Windows ones from the counts that each entry wrote.
suite=$(tr '\n\t' '  ' <"$linux_results" 2>/dev/null | grep -o '<testsuite [^>]*>' | head -n 1 || true)
count() { local v; v=$(sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p" <<<"$suite"); echo "${v:-0}"; }
l_tests=$(count tests) l_failed=$(count failures) l_disabled=$(count disabled) l_skipped=$(count skipped)
l_skipped=$((l_skipped + l_disabled))
l_passed=$((l_tests - l_failed - l_skipped))
w_passed=0 w_failed=0 w_skipped=0
for f in "$windows_results"/*.counts; do
    [ -f "$f" ] || continue
    read -r p f_ s <"$f"
    w_passed=$((w_passed + p)) w_failed=$((w_failed + f_)) w_skipped=$((w_skipped + s))
done
# Entries of a single test (not a test program's): from ctest's report.
while read -r st; do
    case "$st" in
    run) w_passed=$((w_passed + 1)) ;;
    fail) w_failed=$((w_failed + 1)) ;;
    *) w_skipped=$((w_skipped + 1)) ;;
    esac
done < <(grep -o '<testcase name="[^"]*"[^>]*status="[a-z]*"' "$windows_report" 2>/dev/null |
    grep -Ev '^<testcase name="[^"]*/(tests[0-9]*|windows)"' | sed 's/.*status="//; s/"$//' || true)
echo "test: times: $steps"
echo "Linux: $l_passed passed, $l_failed failed, $l_skipped skipped"
echo "Windows: $w_passed passed, $w_failed failed, $w_skipped skipped"
[ "$status" -eq 0 ] || echo "test: FAILED (exit $status)"
echo "tests: $((l_passed + w_passed)) passed, $((l_failed + w_failed)) failed, $((l_skipped + w_skipped)) skipped"
exit "$status"
