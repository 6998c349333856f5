#!/usr/bin/env bash
# Configures the build folder build/ of the checkout where it is not yet:
#   scripts/configure.sh program   the program alone (run.sh): a new build
#                                  folder leaves the test programs out
#   scripts/configure.sh tests     the program and the test programs
#                                  (test.sh, check-game.sh): a folder
#                                  configured for the program alone gets them
# Afterwards the build re-runs CMake itself when needed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
case "${1:-}" in
program) tests=OFF ;;
tests) tests=ON ;;
*) echo "usage: $0 program|tests" >&2; exit 2 ;;
esac
if [ ! -f build/CMakeCache.txt ]; then
    exec cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_TESTS=$tests
elif [ "$tests" = ON ] && grep -q '^KESTO_TESTS:BOOL=OFF$' build/CMakeCache.txt; then
    exec cmake -S . -B build -DKESTO_TESTS=ON
elif [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
    exec cmake -S . -B build
fi
