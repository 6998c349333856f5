#!/usr/bin/env bash
# Builds kesto (setting up its dependencies first where needed) and runs it:
#   ./run.sh [ARGS]
# Set-up and build messages go to stderr; stdout is the program's own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/setup.sh >&2
# Configure once; afterwards the build re-runs CMake itself when needed.
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
elif [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then cmake -S . -B build >&2; fi
cmake --build build >&2
exec build/kesto "$@"
