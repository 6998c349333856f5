#!/usr/bin/env bash
# Fuzz targets for every outside input, built with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz (not part of
# the normal build):
#   scripts/fuzz.sh build                  configure, build, write the seed corpora
#   scripts/fuzz.sh short [SECONDS]        every target SECONDS (default 5) on its
#                                          corpus and on the shared findings
#   scripts/fuzz.sh run TARGET [SECONDS] [libFuzzer options...]
#                                          one target for SECONDS (default 3600)
# Targets: disk program slot replay rom interp picture song continue scene
# stage diff. Seeds: build-fuzz/seeds/TARGET (written by the build) and
# tests/fuzz/corpus/TARGET (inputs of long runs kept for the code they reach
# beyond the seeds, each quick); what the long runs add:
# build-fuzz/corpus/TARGET (the short runs start from the seeds and the kept
# inputs alone). Findings: KESTO_FUZZ_FINDINGS, else ../shared/fuzz-findings
# beside the repository; each of its files is run by every target, so that a
# fault once found stays found. A crash, a sanitizer report, a watchdog
# report or a timeout is written to build-fuzz/findings/TARGET.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
build=build-fuzz
targets=(disk program slot replay rom interp picture song continue scene stage diff)
findings=${KESTO_FUZZ_FINDINGS:-$repo/../shared/fuzz-findings}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$repo")}

do_build() {
    # Runs started side by side build one at a time.
    mkdir -p "$build"
    exec 9>"$build/.build-lock"
    flock 9
    # Each step checks its own status: the callers run this function on the
    # left of ||, where set -e does not stop it.
    if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_FUZZ=ON || return 1
    fi
    cmake --build "$build" ${KESTO_FUZZ_JOBS:+-j "$KESTO_FUZZ_JOBS"} || return 1
    # The seeds written anew whenever the program that writes them (or the
    # assembler it runs) changed, so that none of an earlier build's stays; a
    # stamp of both, written after them, tells that the seeds are this
    # build's (a short run after the build then starts at once).
    local stamp
    stamp="$(cksum <"$build/tests/fuzz/fuzz-seeds") $(nasm -v 2>&1)" || return 1
    if [ ! -f "$build/seeds/.stamp" ] || [ "$(cat "$build/seeds/.stamp")" != "$stamp" ]; then
        rm -rf "$build/seeds"
        ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/fuzz-seeds" "$build/seeds" || return 1
        printf '%s\n' "$stamp" >"$build/seeds/.stamp" || return 1
    fi
    flock -u 9
}

# run TARGET SECONDS CORPUS [options]: one libFuzzer run that adds to CORPUS,
# starting from it, the seeds and the findings; prints a summary line.
run_target() {
    local t=$1 seconds=$2 corpus=$3
    shift 3
    local bin="$build/tests/fuzz/fuzz-$t" out="$build/findings/$t"
    [ -x "$bin" ] || { echo "fuzz: $bin is not built (scripts/fuzz.sh build)" >&2; return 1; }
    mkdir -p "$corpus" "$out"
    local dirs=("$corpus" "$build/seeds/$t")
    [ -d "tests/fuzz/corpus/$t" ] && dirs+=("tests/fuzz/corpus/$t")
    # The command bytes of a format, where it has them.
    [ -f "tests/fuzz/$t.dict" ] && set -- -dict="tests/fuzz/$t.dict" "$@"
    [ -d "$findings" ] && dirs+=("$findings")
    # libFuzzer cuts every input to 1 MB unless told otherwise, and a slot
    # file is about 1.9 MB, its devices' parts after the first megabyte: the
    # slot target takes inputs up to twice that.
    [ "$t" = slot ] && set -- -max_len=4194304 "$@"
    local log="$build/fuzz-$t.log" rc=0 timeout=30
    # A scene script may fill the graphics memory through the GRCG on every
    # one of its 400 frames (each store charged as one cycle): such an input
    # ends on its own at the frame limit, with frames and polls coming, after
    # up to a minute under the sanitizers on a loaded machine.
    [ "$t" = scene ] && timeout=120
    # Leaks are not reported: a fatal error ends an input by a jump past its frees.
    # The quarantine (freed memory held back to catch a use after free) at
    # 32 MB, some hundred inputs' frees: at the default 256 MB a run's memory
    # grows by each input's frees until it is full, and the fresh pages that
    # every allocation then takes cost a third of an input's time.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1 \
        "$bin" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -detect_leaks=0 -print_final_stats=1 \
        -artifact_prefix="$out/" "$@" "${dirs[@]}" </dev/null >"$log" 2>&1 || rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ "$rc" -eq 0 ]; then
        echo "fuzz: $t: ${runs:-?} inputs in $seconds s, no finding"
    else
        echo "fuzz: $t: FINDING after ${runs:-?} inputs (exit $rc); input in $out, report in $log:" >&2
        grep -E "ERROR|runtime error|SUMMARY|watchdog|Test unit written|timeout" "$log" | head -n 20 >&2 || true
    fi
    return "$rc"
}

# The build's output goes to a log; a failed build shows its end.
quiet_build() {
    mkdir -p "$build"
    do_build >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log" >&2; echo "fuzz: the build failed (log: $build/build.log)" >&2; exit 1; }
}

case "${1:-}" in
build)
    do_build
    ;;
short)
    seconds=${2:-5}
    quiet_build
    [ -d "$findings" ] || echo "fuzz: no findings folder $findings: corpora only"
    # As many targets at a time as there are processors to use
    # (KESTO_FUZZ_JOBS, else nproc): each libFuzzer run keeps one busy. Their
    # lines are printed in the targets' order, each run's status kept in a file.
    jobs=${KESTO_FUZZ_JOBS:-$(nproc)}
    running=0
    for t in "${targets[@]}"; do
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
        rm -rf "$build/short/$t" "$build/short-$t.rc"
        {
            rc=0
            run_target "$t" "$seconds" "$build/short/$t" -seed=1 >"$build/short-$t.out" 2>&1 || rc=$?
            echo "$rc" >"$build/short-$t.rc"
        } &
        running=$((running + 1))
    done
    wait
    status=0
    for t in "${targets[@]}"; do
        cat "$build/short-$t.out"
        [ "$(cat "$build/short-$t.rc" 2>/dev/null)" = 0 ] || status=1
    done
    exit "$status"
    ;;
run)
    [ -n "${2:-}" ] || { echo "usage: scripts/fuzz.sh run TARGET [SECONDS] [libFuzzer options]" >&2; exit 2; }
    t=$2
    seconds=${3:-3600}
    shift $(( $# >= 3 ? 3 : 2 ))
    quiet_build
    run_target "$t" "$seconds" "$build/corpus/$t" "$@"
    ;;
*)
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
