#!/usr/bin/env bash
# Checks the translation against your own copy of the game:
#   scripts/check-game.sh GAME [REPORT]
# GAME is the game folder or disk image, as kesto takes it. Builds the test
# programs where needed (setting up their dependencies first), then runs the
# game check (the tests GameCheck.*): every listing the tests assemble held
# against the program files' bytes, every stated code hash against them, and
# every differential case run again with the files' code in place of the
# listings. The report (one part per program, a summary line last) goes to
# the terminal and to REPORT (default: game-check.txt in the current folder).
# The exit status is 0 when everything agreed, 1 when anything differs.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 GAME [REPORT]" >&2
    exit 2
fi
game=$1
report=${2:-game-check.txt}
if [ ! -e "$game" ]; then
    echo "check-game: $game: no such file or folder" >&2
    exit 2
fi
# Absolute paths: the build below runs in the checkout.
game=$(cd "$(dirname -- "$game")" && pwd)/$(basename -- "$game")
case $report in /*) ;; *) report=$PWD/$report ;; esac
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/setup.sh </dev/null >&2
scripts/configure.sh tests >&2
cmake --build build --target test_check >&2

status=0
KESTO_GAME=$game KESTO_GAME_REPORT=$report build/tests/test_check --gtest_filter='GameCheck.*' \
    --gtest_brief=1 </dev/null || status=$?
if [ ! -s "$report" ]; then
    echo "check-game: no report was written" >&2
    exit 2
fi
[ "$status" -eq 0 ] || exit 1
