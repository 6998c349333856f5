#!/usr/bin/env bash
# Builds kesto (setting up its dependencies first where needed) and runs it:
#   path/to/run.sh [ARGS]
# The set-up and the build run in the checkout, and take only what the
# program needs: the test programs are not built (./test.sh builds them in
# the same build folder). kesto then starts in the folder run.sh was started
# from, so ARGS mean what they would to kesto started there (a relative game
# path names a file of that folder).
# Set-up and build messages go to stderr; stdout is the program's own.
set -euo pipefail
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

(
    cd "$checkout"
    scripts/setup.sh --program >&2
    scripts/configure.sh program >&2
    cmake --build build --target kesto >&2
)
exec "$checkout/build/kesto" "$@"
