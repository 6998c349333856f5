#!/usr/bin/env bash
# Runs one Windows test program (or one shard of it) under Wine with all its
# tests in one process, and reports from gtest's XML which tests failed:
#   run_tests.sh WINE PROGRAM RESULTS FILTER SHARD SHARDS TEST_SECONDS
# RESULTS is the stem of the result files (RESULTS.xml, gtest's report, and
# RESULTS.counts, "passed failed skipped" for the run's totals). A test that
# runs longer than TEST_SECONDS is stopped and named. The exit status is
# nonzero when a test failed, the program ended early or wrote no report.
set -uo pipefail
wine=$1 program=$2 results=$3 filter=$4 shard=$5 shards=$6 test_seconds=$7

xml=$results.xml counts=$results.counts log=$results.log
mkdir -p "$(dirname "$results")"
rm -f "$xml" "$counts" "$log"

# Wine passes the environment on to the program.
export GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard
"$wine" "$program" --gtest_filter="$filter" --gtest_output="xml:Z:$xml" </dev/null >"$log" 2>&1 &
pid=$!
# Stopped from outside (ctest's time limit): the program goes too.
trap 'kill "$pid" 2>/dev/null; exit 143' TERM INT HUP

# The test now running: the last "[ RUN ]" line; each one starts its clock.
# (Output and report have Windows line ends.)
running() { grep '^\[ RUN      \] ' "$log" | tail -n 1 | sed 's/^\[ RUN      \] //' | tr -d '\r'; }
timed_out=""
last_runs=-1
started=$SECONDS
begun=$SECONDS
# Each second the clock is read; the program's end is taken as it comes
# (the wait ends at the program's end or the second's, whichever is first),
# so that the entry ends with it. Whether the program has ended is asked of
# the process itself and its status of a wait for it alone: a run once took
# the status of the wait for either as the program's and ended its entry
# after 0.03 s, before Wine could have started the program.
while kill -0 "$pid" 2>/dev/null; do
    runs=$(grep -c '^\[ RUN      \] ' "$log")
    if [ "$runs" != "$last_runs" ]; then
        last_runs=$runs
        started=$SECONDS
    elif [ $((SECONDS - started)) -ge "$test_seconds" ]; then
        timed_out=$(running)
        kill "$pid" 2>/dev/null
        for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
        kill -KILL "$pid" 2>/dev/null
        break
    fi
    sleep 1 &
    tick=$!
    wait -n "$pid" "$tick"
    kill "$tick" 2>/dev/null
    wait "$tick" 2>/dev/null
done
wait "$pid"
rc=$?
tr -d '\r' <"$log"

name="${program##*/}"
[ "$shards" -gt 1 ] && name="$name (shard $((shard + 1)) of $shards)"
# Without a report the counts come from the output: the tests that ended,
# and the one that did not as failed.
counts_from_log() {
    local ok failed skipped
    ok=$(grep -c '^\[       OK \] ' "$log")
    failed=$(grep -c '^\[  FAILED  \] .*([0-9]* ms)[[:space:]]*$' "$log")
    skipped=$(grep -c '^\[  SKIPPED \] .*([0-9]* ms)[[:space:]]*$' "$log")
    echo "$ok $((failed + 1)) $skipped" >"$counts"
}
if [ -n "$timed_out" ]; then
    counts_from_log
    echo "windows tests: $name: $timed_out ran longer than $test_seconds s and was stopped"
    exit 1
fi
if [ ! -s "$xml" ]; then
    # No report: the program ended before its last test did.
    counts_from_log
    last=$(running)
    echo "windows tests: $name ended (exit $rc) after $((SECONDS - begun)) s without a report${last:+; the last test started: $last}"
    exit 1
fi

# gtest writes each <testcase> on a line of its own, a failure's <failure>
# element on the lines after it, and </testcase> after those.
awk -v counts="$counts" -v name="$name" '
    function flush() {
        if (tc == "") return
        if (failed) { nfailed++; failures = failures "\n  " tc }
        else if (skipped) nskipped++
        else npassed++
        tc = ""
    }
    { sub(/\r$/, "") }
    /<testcase / {
        flush()
        n = $0; sub(/.*<testcase name="/, "", n); sub(/".*/, "", n)
        c = $0; sub(/.*classname="/, "", c); sub(/".*/, "", c)
        tc = c "." n; failed = 0
        skipped = ($0 ~ /result="skipped"/ || $0 ~ /status="notrun"/)
        if ($0 ~ /\/>[ \t]*$/) flush()
        next
    }
    /<failure/ { failed = 1 }
    /<skipped/ { skipped = 1 }
    /<\/testcase>/ { flush() }
    END {
        flush()
        printf "%d %d %d\n", npassed, nfailed, nskipped > counts
        printf "windows tests: %s: %d passed, %d failed, %d skipped", name, npassed, nfailed, nskipped
        if (nfailed) printf "; failed:%s", failures
        printf "\n"
        exit nfailed > 0
    }' "$xml" || exit 1
# A program that failed without a failed test (an error outside any test).
if [ "$rc" -ne 0 ]; then
    echo "windows tests: $name exited with $rc"
    exit 1
fi
