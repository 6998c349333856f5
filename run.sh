#!/usr/bin/env bash
# Builds kesto (setting up its dependencies first where needed) and runs it:
#   path/to/run.sh [ARGS]
# The set-up and the build run in the checkout; kesto then starts in the
# folder run.sh was started from, so ARGS mean what they would to kesto
# started there (a relative game path names a file of that folder).
# Set-up and build messages go to stderr; stdout is the program's own.
set -euo pipefail
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

(
    cd "$checkout"
    scripts/setup.sh >&2
    # Configure once; afterwards the build re-runs CMake itself when needed.
    if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
    elif [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then cmake -S . -B build >&2; fi
    cmake --build build >&2
)
exec "$checkout/build/kesto" "$@"
