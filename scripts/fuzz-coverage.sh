#!/usr/bin/env bash
# Line coverage of the fuzz targets of the game's data over their corpora
# (after a long run), not a CI step:
#   scripts/fuzz-coverage.sh [TARGET...]   default: picture song continue scene stage
# Builds the targets in build-cov with clang's source-based coverage
# (-fprofile-instr-generate -fcoverage-mapping, libFuzzer's main, no
# sanitizers), replays each target's inputs once (build-fuzz/corpus/TARGET,
# build-fuzz/seeds/TARGET, tests/fuzz/corpus/TARGET: libFuzzer's -runs=0), merges the profile and
# prints the share of lines reached of the translated sources of the programs
# the target is for (less the files its input cannot reach). Reports: build-cov/coverage/TARGET.txt (per file).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
build=build-cov
fuzz=build-fuzz
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$repo")}
[ $# -gt 0 ] || set -- picture song continue scene stage

# The translated sources of the programs each target drives (extended
# regular expressions over the paths).
sources() {
    case $1 in
    picture) echo translated/ja/magload translated/ja/devirer translated/modules/picdec ;;
    song) echo translated/ja/pmdb2 translated/ja/ppsdrv translated/ja/pdr ;;
    continue) echo translated/ja/jo/jo_continue.cpp translated/ja/jo/jo_files.cpp ;;
    scene) echo translated/ja/vorada translated/en/vorada translated/modules/picdec ;;
    # diff: the programs whose generated checks are registered, which grow
    # to every translated program.
    diff) echo translated ;;
    stage) echo translated/ja/jo translated/en/jo 'translated/(ja|en)/story[0-9]+' translated/modules/storylib \
        'translated/(ja|en)/enemy[0-9]+' translated/modules/enemylib ;;
    *) echo "fuzz-coverage: no sources named for target $1" >&2; return 1 ;;
    esac
}
# The files of those that the target's input cannot reach (an extended
# regular expression; none when empty): the drivers' install and its
# hardware set-up run from the driver's command line at its start, which
# the song target leaves behind it (it places each driver as its install
# leaves it).
excluded() {
    case $1 in
    song) echo '_(install|setup)\.cpp$' ;;
    *) echo '' ;;
    esac
}

mkdir -p "$build"
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_FUZZ=ON \
        -DKESTO_FUZZ_COVERAGE=ON >"$build/build.log" 2>&1 || { tail -n 20 "$build/build.log" >&2; exit 1; }
fi
cmake --build "$build" ${KESTO_FUZZ_JOBS:+-j "$KESTO_FUZZ_JOBS"} $(printf -- '--target fuzz-%s ' "$@") >>"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; echo "fuzz-coverage: the build failed (log: $build/build.log)" >&2; exit 1; }
mkdir -p "$build/coverage"
for t in "$@"; do
    dirs=()
    for d in "$fuzz/corpus/$t" "$fuzz/seeds/$t" "tests/fuzz/corpus/$t"; do [ -d "$d" ] && dirs+=("$d"); done
    [ ${#dirs[@]} -gt 0 ] || { echo "fuzz-coverage: $t: no corpus or seeds in $fuzz" >&2; continue; }
    raw="$build/coverage/$t.profraw" data="$build/coverage/$t.profdata" bin="$build/tests/fuzz/fuzz-$t"
    rm -f "$raw"
    n=$(find -L "${dirs[@]}" -type f | wc -l)
    # Every input once; a fatal end of one input is the harness's, so the run
    # goes on. The timeout and memory limit as the long runs have them.
    LLVM_PROFILE_FILE="$raw" "$bin" -runs=0 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$build/coverage/" "${dirs[@]}" \
        </dev/null >"$build/coverage/$t.log" 2>&1 || echo "fuzz-coverage: $t: the replay ended with status $? (log $build/coverage/$t.log)" >&2
    llvm-profdata merge -sparse "$raw" -o "$data"
    read -r -a src <<<"$(sources "$t")"
    # Every file's row, then the sum over the rows of the target's sources
    # (columns: functions, missed, executed, lines, missed, cover).
    llvm-cov report "$bin" -instr-profile="$data" -show-region-summary=false -show-branch-summary=false \
        >"$build/coverage/$t-all.txt"
    # The names as the report gives them: the repository's path without its
    # first slash (or nothing, when every file lies in it), then the source.
    # A row is the name, then six columns: the name is the line less them,
    # since the checkout's path may hold spaces; the path is matched as it
    # stands (its regular-expression characters escaped), and both
    # expressions reach awk through the environment, which keeps their
    # backslashes.
    pattern=$(printf '%s|' "${src[@]}")
    repo_re=$(printf '%s' "${repo#/}" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
    RE="^(${repo_re}/)?(${pattern%|})(/|\$)" EX="$(excluded "$t")" awk '
        BEGIN { re = ENVIRON["RE"]; ex = ENVIRON["EX"] }
        NF >= 7 {
            name = $0
            for (i = 0; i < 6; i++) sub(/[ \t]+[^ \t]+[ \t]*$/, "", name)
            if (name ~ re && (ex == "" || name !~ ex)) { print; lines += $(NF-2); missed += $(NF-1) }
        }
        END { printf "TOTAL %d %d %.2f%%\n", lines, missed, lines ? 100 * (lines - missed) / lines : 0 }' \
        "$build/coverage/$t-all.txt" >"$build/coverage/$t.txt"
    read -r _ lines missed share <<<"$(tail -n 1 "$build/coverage/$t.txt")"
    ex=$(excluded "$t")
    echo "fuzz-coverage: $t: $n inputs; lines of ${src[*]}${ex:+ (without $ex)}: $((lines - missed)) of $lines reached ($share)"
done
