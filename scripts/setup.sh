#!/usr/bin/env bash
# Installs everything kesto needs to build and test on Debian 12:
#   - the build tools and libraries from the machine's Debian archive;
#   - SDL3, built from Debian trixie's libsdl3 source package;
#   - the ymfm sources, taken from Debian trixie's furnace source package;
#   - Google Benchmark, built optimised from Debian trixie's benchmark source
#     package (Debian's own library is built without NDEBUG and says at each
#     run that it was built for debugging);
#   - for the Windows build (cross-built with mingw-w64, tested under Wine):
#     SDL3 from the same source package and googletest from the machine's
#     googletest sources (/usr/src/googletest).
# SDL3, ymfm and the Windows libraries go into a cache outside the repository:
#   ${KESTO_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kesto}
# whose paths.cmake tells cmake/deps.cmake where they are.
# Run as root on a fresh machine. A second run skips every finished step.
#   scripts/setup.sh            everything the build and the test suite need
#   scripts/setup.sh --program  only what the program kesto needs (run.sh):
#                               the build tools, SDL3 and ymfm
set -Eeuo pipefail
shopt -s inherit_errexit

# A failure is reported once, where it happens: inside a subshell or command
# substitution it exits with 97, which the enclosing shell passes on quietly.
step="start"
log() { printf 'setup: %s\n' "$*"; }
fail_exit() { if [ "$BASH_SUBSHELL" -gt 0 ]; then exit 97; else exit 1; fi; }
die() { printf 'setup: FAILED in step "%s": %s\n' "$step" "$*" >&2; fail_exit; }
# shellcheck disable=SC2154
trap 'rc=$?; [ "$rc" -eq 97 ] || printf "setup: FAILED in step \"%s\" (line %s, exit status %s)\n" "$step" "$LINENO" "$rc" >&2; fail_exit' ERR

repo_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

program_only=""
case "${1:-}" in
    "") ;;
    --program) program_only=1 ;;
    *) printf 'setup: unknown argument "%s" (usage: scripts/setup.sh [--program])\n' "$1" >&2; exit 2 ;;
esac

# Debian packages. Each SDL3 header package matches an SDL3 subsystem that
# is switched on in build_sdl3 below. The program's build needs the first
# list, the tests and the Windows build the second as well.
packages=(
    build-essential cmake ninja-build ccache pkg-config glslang-tools mesa-vulkan-drivers
    # the linker of every build (CMakeLists.txt)
    lld
    # fetching and unpacking Debian source packages
    dpkg-dev xz-utils ca-certificates debian-archive-keyring
    # SDL3: X11 video, ALSA and PulseAudio audio, input, OpenGL/GLES/Vulkan
    libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev
    libxss-dev libxfixes-dev libxrender-dev
    libasound2-dev libpulse-dev libudev-dev libdbus-1-dev
    libgl-dev libegl-dev libgles-dev libvulkan-dev zlib1g-dev
)
[ -n "$program_only" ] || packages+=(
    nasm dosfstools mtools sox xvfb xauth
    googletest libgtest-dev libgmock-dev
    # the fuzz targets: clang with libFuzzer and the sanitizers
    clang libclang-rt-14-dev
    # the Windows build and its test run
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64
)

# Prints the packages of the list that are not fully installed.
missing_packages() {
    local installed
    installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null \
                | awk '$1 == "ii" { print $2 }' || true)
    local p
    for p in "${packages[@]}"; do
        grep -qxF "$p" <<<"$installed" || printf '%s\n' "$p"
    done
}

install_packages() {
    step="Debian packages"
    local missing
    mapfile -t missing < <(missing_packages)
    [ "${#missing[@]}" -eq 0 ] && return 0
    log "installing Debian packages: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || die "these packages are missing and installing them needs root: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get -q update || die "apt-get update failed"
    apt-get -q install -y --no-install-recommends "${missing[@]}" || die "apt-get install failed"
    mapfile -t missing < <(missing_packages)
    [ "${#missing[@]}" -eq 0 ] || die "still not installed after apt-get install: ${missing[*]}"
}

# The dependency cache folder: an absolute path outside the repository.
resolve_deps_dir() {
    step="dependency cache"
    if [ -n "${KESTO_DEPS_DIR:-}" ]; then
        deps_dir=$KESTO_DEPS_DIR
    elif [ -n "${XDG_CACHE_HOME:-}" ]; then
        deps_dir=$XDG_CACHE_HOME/kesto
    else
        [ -n "${HOME:-}" ] || die "HOME is not set; set KESTO_DEPS_DIR to an absolute path"
        deps_dir=$HOME/.cache/kesto
    fi
    case "$deps_dir" in
        /*) ;;
        *) die "dependency cache '$deps_dir' is not an absolute path (KESTO_DEPS_DIR/XDG_CACHE_HOME)" ;;
    esac
    deps_dir=$(realpath -m "$deps_dir")
    case "$deps_dir/" in
        "$repo_dir"/*) die "dependency cache '$deps_dir' lies inside the repository; third-party sources must stay outside it" ;;
    esac
}

# Reads a path written by write_paths back from paths.cmake.
read_path() {
    # None before the first set-up has written the file.
    [ -f "$deps_dir/paths.cmake" ] || return 0
    sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$deps_dir/paths.cmake" 2>/dev/null | head -n 1
}

# The dependencies of this run: the program's, or all of them.
program_deps=(KESTO_SDL3_PREFIX KESTO_YMFM_DIR)
test_deps=(KESTO_SDL3_WINDOWS_PREFIX KESTO_GTEST_WINDOWS_PREFIX KESTO_BENCHMARK_PREFIX)
wanted_deps=("${program_deps[@]}")
[ -n "$program_only" ] || wanted_deps+=("${test_deps[@]}")

deps_complete() {
    local p
    for p in "${wanted_deps[@]}"; do
        p=$(read_path "$p")
        [ -n "$p" ] && [ -f "$p/.complete" ] || return 1
    done
}

# Finds the machine's main Debian archive (the one serving the installed
# release itself, not -security or -updates) in its apt sources and prints
# its first URI.
find_mirror() {
    step="find Debian mirror"
    local codename
    # shellcheck disable=SC1091
    codename=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || die "/etc/os-release names no VERSION_CODENAME"
    local uri="" f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        uri=$(awk -v cn="$codename" '
            function reset() { types = ""; uris = ""; suites = ""; comps = ""; enabled = "yes" }
            function flush() {
                if (!found && enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ (" " cn " ") \
                    && (" " comps " ") ~ / main / && uris != "") {
                    split(uris, u, " "); print u[1]; found = 1; exit
                }
                reset()
            }
            BEGIN { reset() }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[^ \t]/ {
                key = tolower($0); sub(/:.*/, "", key)
                val = $0; sub(/^[^:]*:[ \t]*/, "", val)
                if (key == "types") types = val
                else if (key == "uris") uris = val
                else if (key == "suites") suites = val
                else if (key == "components") comps = val
                else if (key == "enabled") enabled = tolower(val)
            }
            END { flush() }' "$f")
        [ -n "$uri" ] && break
    done
    if [ -z "$uri" ]; then
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            uri=$(awk -v cn="$codename" '
                /^[ \t]*#/ { next }
                $1 == "deb" {
                    i = 2
                    if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                    if ($(i + 1) != cn) next
                    for (j = i + 2; j <= NF; j++) if ($j == "main") { print $i; exit }
                }' "$f")
            [ -n "$uri" ] && break
        done
    fi
    [ -n "$uri" ] || die "no apt source for suite '$codename' with component main found in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list"
    printf '%s\n' "$uri"
}

# A private apt configuration that knows only the trixie source index. The
# machine's own apt sources are left untouched, so nothing here can make apt
# install trixie binaries: this list has no 'deb' entry and is only ever
# passed to the apt-get/apt-cache calls below.
setup_trixie_sources() {
    local mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    mirror=$(find_mirror)
    step="trixie source index"
    [ -f "$keyring" ] || die "$keyring is missing (package debian-archive-keyring)"
    apt_dir=$work_root/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.d"
    cat >"$apt_dir/trixie-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: trixie
Components: main
Signed-By: $keyring
EOF
    apt_opts=(
        -o "Dir::Etc::SourceList=$apt_dir/trixie-src.sources"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
        -o "Acquire::Languages=none"
    )
    log "reading the trixie source index from $mirror"
    if ! apt-get -q "${apt_opts[@]}" --error-on=any update; then
        # The trixie archive is signed with keys that newer
        # debian-archive-keyring releases carry: upgrade it, then retry.
        [ "$(id -u)" -eq 0 ] || die "could not fetch or verify the trixie source index"
        log "retrying after upgrading debian-archive-keyring"
        apt-get -q update || die "apt-get update failed"
        DEBIAN_FRONTEND=noninteractive apt-get -q install -y --only-upgrade debian-archive-keyring \
            || die "could not upgrade debian-archive-keyring"
        apt-get -q "${apt_opts[@]}" --error-on=any update \
            || die "could not fetch or verify the trixie source index (signature or download failure above)"
    fi
}

source_version() {
    local v
    v=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null \
        | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
    [ -n "$v" ] || die "trixie has no source package '$1'"
    printf '%s\n' "$v"
}

# Downloads and unpacks source package $2 version $3 into folder $1 with
# apt's own source download (checksums checked against the signed index).
fetch_source() {
    # Let apt's unprivileged download user write there.
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$1"; fi
    (cd "$1" && apt-get "${apt_opts[@]}" source "$2=$3") >"$1/apt-source.log" 2>&1 \
        || { tail -n 30 "$1/apt-source.log" >&2; die "apt-get source $2=$3 failed"; }
}

# Fetches source package $2 version $3 into folder $1 and sets `unpacked` to
# the folder apt unpacked it into ($2-*).
unpack_source() {
    fetch_source "$1" "$2" "$3"
    unpacked=$(find "$1" -mindepth 1 -maxdepth 1 -type d -name "$2-*" | head -n 1)
    [ -n "$unpacked" ] || die "apt-get source unpacked no $2-* folder"
}

new_work_dir() {
    work_dir=$(mktemp -d "$work_root/src.XXXXXX")
}

cleanup_work_dir() {
    if [ -n "${work_dir:-}" ]; then rm -rf "$work_dir"; fi
    work_dir=""
}

# Downloads, sources and builds happen in a temporary folder that apt's
# unprivileged download user can reach (a home folder may not be); it is
# removed at exit, finished or not.
make_work_root() {
    work_root=$(mktemp -d "${TMPDIR:-/tmp}/kesto-setup.XXXXXX")
    chmod 755 "$work_root"
    trap 'rm -rf "$work_root"' EXIT
}

# Path component for a Debian version (an epoch's colon is not wanted there).
version_key() { printf '%s\n' "${1//:/_}"; }

# SDL3 is optimised as Debian builds its own packages (-O2), not with
# CMake's -O3 for Release: an eighth less compile time in the set-up; SDL's
# share of the program's time (the window, the GPU calls, the audio queue)
# is small.
sdl3_release_flags="-O2 -DNDEBUG"

build_sdl3() {
    local version prefix
    step="SDL3 source"
    version=$(source_version libsdl3)
    prefix=$deps_dir/sdl3-$(version_key "$version")
    sdl3_prefix=$prefix
    if [ -f "$prefix/.complete" ]; then
        log "SDL3 $version already built in $prefix"
        return 0
    fi
    log "building SDL3 $version into $prefix"
    rm -rf "$prefix"
    sdl3_source "$version"
    local src=$sdl3_src

    step="SDL3 configure"
    local build=$sdl3_src_dir/build buildlog=$deps_dir/sdl3-build.log
    : >"$buildlog"
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$sdl3_release_flags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TEST_LIBRARY=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
        -DSDL_INSTALL_DOCS=OFF -DSDL_INSTALL_CPACK=OFF \
        -DSDL_DEPS_SHARED=OFF -DSDL_RPATH=OFF \
        -DSDL_X11=ON -DSDL_OPENGL=ON -DSDL_OPENGLES=ON -DSDL_VULKAN=ON \
        -DSDL_ALSA=ON -DSDL_PULSEAUDIO=ON -DSDL_DBUS=ON -DSDL_LIBUDEV=ON \
        -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF \
        -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_OSS=OFF \
        -DSDL_IBUS=OFF -DSDL_LIBURING=OFF -DSDL_HIDAPI_LIBUSB=OFF \
        >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 cmake configure failed (log: $buildlog)"; }
    # SDL quietly drops a subsystem whose libraries it cannot find: insist
    # on the ones kesto uses.
    local config def
    config=$(find "$build" -name SDL_build_config.h | head -n 1)
    [ -n "$config" ] || die "SDL3 configure wrote no SDL_build_config.h"
    for def in SDL_VIDEO_DRIVER_X11 SDL_VIDEO_VULKAN SDL_VIDEO_OPENGL SDL_AUDIO_DRIVER_ALSA \
               SDL_AUDIO_DRIVER_PULSEAUDIO; do
        grep -q "^#define $def 1" "$config" || die "SDL3 configured without $def (see $buildlog)"
    done

    step="SDL3 build"
    cmake --build "$build" >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 build failed (log: $buildlog)"; }
    step="SDL3 install"
    cmake --install "$build" >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 install failed (log: $buildlog)"; }
    [ -f "$prefix/lib/cmake/SDL3/SDL3Config.cmake" ] || die "SDL3 install left no $prefix/lib/cmake/SDL3/SDL3Config.cmake"
    rm -rf "$build"
    printf 'libsdl3 %s\n' "$version" >"$prefix/.complete"
}

# The libsdl3 source package, fetched once per run for both SDL3 builds.
sdl3_source() {
    if [ -n "${sdl3_src:-}" ]; then return 0; fi
    sdl3_src_dir=$(mktemp -d "$work_root/sdl3.XXXXXX")
    unpack_source "$sdl3_src_dir" libsdl3 "$1"
    sdl3_src=$unpacked
}

toolchain=$repo_dir/cmake/mingw-w64.cmake

# SDL3 for 64-bit Windows from the same source package. The Direct3D
# renderers and the D3D12 GPU back end need precompiled shader headers that
# the Debian source leaves out; the OpenGL renderer and the Vulkan GPU back
# end serve instead.
build_sdl3_windows() {
    local version prefix
    step="SDL3 for Windows"
    version=$(source_version libsdl3)
    prefix=$deps_dir/sdl3-windows-$(version_key "$version")
    sdl3_windows_prefix=$prefix
    if [ -f "$prefix/.complete" ]; then
        log "SDL3 $version for Windows already built in $prefix"
        return 0
    fi
    log "cross-building SDL3 $version for Windows into $prefix"
    rm -rf "$prefix"
    sdl3_source "$version"
    local build=$sdl3_src_dir/build-windows buildlog=$deps_dir/sdl3-windows-build.log
    : >"$buildlog"
    cmake -S "$sdl3_src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$sdl3_release_flags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TEST_LIBRARY=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
        -DSDL_INSTALL_DOCS=OFF -DSDL_INSTALL_CPACK=OFF \
        -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU_D3D12=OFF \
        -DSDL_OPENGL=ON -DSDL_VULKAN=ON \
        >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 for Windows: cmake configure failed (log: $buildlog)"; }
    local config def
    config=$(find "$build" -name SDL_build_config.h | head -n 1)
    [ -n "$config" ] || die "SDL3 for Windows: configure wrote no SDL_build_config.h"
    for def in SDL_VIDEO_DRIVER_WINDOWS SDL_VIDEO_VULKAN SDL_VIDEO_OPENGL SDL_VIDEO_RENDER_OGL \
               SDL_GPU_VULKAN SDL_AUDIO_DRIVER_WASAPI; do
        grep -q "^#define $def 1" "$config" || die "SDL3 for Windows configured without $def (see $buildlog)"
    done
    cmake --build "$build" >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 for Windows: build failed (log: $buildlog)"; }
    cmake --install "$build" >>"$buildlog" 2>&1 \
        || { tail -n 40 "$buildlog" >&2; die "SDL3 for Windows: install failed (log: $buildlog)"; }
    [ -f "$prefix/bin/SDL3.dll" ] || die "SDL3 for Windows: install left no $prefix/bin/SDL3.dll"
    rm -rf "$build"
    printf 'libsdl3 %s windows\n' "$version" >"$prefix/.complete"
}

# Configures source folder $1 in build folder $2 with the cmake options that
# follow $4, builds and installs it, all output appended to log $3; a failure
# names $4.
cmake_build_install() {
    local src=$1 build=$2 buildlog=$3 what=$4
    shift 4
    { cmake -S "$src" -B "$build" -G Ninja "$@" && cmake --build "$build" && cmake --install "$build"; } \
        >>"$buildlog" 2>&1 || { tail -n 40 "$buildlog" >&2; die "$what failed (log: $buildlog)"; }
}

# googletest and googlemock for Windows from the machine's googletest
# sources, static libraries.
build_gtest_windows() {
    local version prefix src=/usr/src/googletest
    step="googletest for Windows"
    [ -f "$src/CMakeLists.txt" ] || die "$src is missing (package googletest)"
    version=$(dpkg-query -W -f='${Version}' googletest)
    prefix=$deps_dir/googletest-windows-$(version_key "$version")
    gtest_windows_prefix=$prefix
    if [ -f "$prefix/.complete" ]; then
        log "googletest $version for Windows already built in $prefix"
        return 0
    fi
    log "cross-building googletest $version for Windows into $prefix"
    rm -rf "$prefix"
    local build buildlog=$deps_dir/googletest-windows-build.log
    build=$(mktemp -d "$work_root/gtest.XXXXXX")
    : >"$buildlog"
    cmake_build_install "$src" "$build" "$buildlog" "googletest for Windows" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
    [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] || die "googletest for Windows left no GTestConfig.cmake"
    rm -rf "$build"
    printf 'googletest %s windows\n' "$version" >"$prefix/.complete"
}

# Google Benchmark for the benchmark programs (tests/bench): a static
# library, optimised and with NDEBUG, as the timings need.
build_benchmark() {
    local version prefix
    step="benchmark source"
    version=$(source_version benchmark)
    prefix=$deps_dir/benchmark-$(version_key "$version")
    benchmark_prefix=$prefix
    if [ -f "$prefix/.complete" ]; then
        log "benchmark $version already built in $prefix"
        return 0
    fi
    log "building benchmark $version into $prefix"
    rm -rf "$prefix"
    new_work_dir
    unpack_source "$work_dir" benchmark "$version"
    local src=$unpacked
    step="benchmark build"
    local buildlog=$deps_dir/benchmark-build.log
    : >"$buildlog"
    cmake_build_install "$src" "$work_dir/build" "$buildlog" "benchmark build" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib \
        -DGIT_VERSION="${version%-*}" \
        -DBUILD_SHARED_LIBS=OFF \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF \
        -DBENCHMARK_INSTALL_DOCS=OFF
    [ -f "$prefix/lib/cmake/benchmark/benchmarkConfig.cmake" ] || die "benchmark install left no benchmarkConfig.cmake"
    cleanup_work_dir
    printf 'benchmark %s\n' "$version" >"$prefix/.complete"
}

fetch_ymfm() {
    local version dest subdir=src/engine/platform/sound/ymfm
    step="ymfm source"
    version=$(source_version furnace)
    dest=$deps_dir/ymfm-$(version_key "$version")
    ymfm_dir=$dest
    if [ -f "$dest/.complete" ]; then
        log "ymfm from furnace $version already in $dest"
        return 0
    fi
    log "extracting ymfm from furnace $version into $dest"
    rm -rf "$dest"
    new_work_dir
    unpack_source "$work_dir" furnace "$version"
    local src=$unpacked
    [ -f "$src/$subdir/ymfm_opn.cpp" ] || die "furnace $version has no $subdir/ymfm_opn.cpp"
    cp -R "$src/$subdir" "$dest"
    cleanup_work_dir
    printf 'furnace %s %s\n' "$version" "$subdir" >"$dest/.complete"
}

write_paths() {
    step="write paths.cmake"
    local tmp=$deps_dir/paths.cmake.tmp
    cat >"$tmp" <<EOF
# Written by scripts/setup.sh: where the dependencies of kesto are.
set(KESTO_SDL3_PREFIX "$sdl3_prefix")
set(KESTO_YMFM_DIR "$ymfm_dir")
set(KESTO_SDL3_WINDOWS_PREFIX "$sdl3_windows_prefix")
set(KESTO_GTEST_WINDOWS_PREFIX "$gtest_windows_prefix")
set(KESTO_BENCHMARK_PREFIX "$benchmark_prefix")
EOF
    mv -f "$tmp" "$deps_dir/paths.cmake"
}

main() {
    install_packages
    resolve_deps_dir
    if deps_complete; then
        log "dependencies ready in $deps_dir"
        return 0
    fi
    mkdir -p "$deps_dir" || die "cannot create $deps_dir"
    # One setup at a time per cache; a run that waited here may find the
    # work already done.
    exec 9>"$deps_dir/.lock"
    flock 9
    if deps_complete; then
        log "dependencies ready in $deps_dir"
        return 0
    fi
    make_work_root
    setup_trixie_sources
    # The builds run side by side: each spends part of its time configuring
    # or downloading on one processor, which the others' compiles fill. Each
    # runs in a subshell; a second call of each below only reads back the
    # prefix it finished (or stops the set-up where one failed).
    local sdl3_version pids=() pid failed=0
    sdl3_version=$(source_version libsdl3)
    if [ ! -f "$deps_dir/sdl3-$(version_key "$sdl3_version")/.complete" ] ||
       { [ -z "$program_only" ] && [ ! -f "$deps_dir/sdl3-windows-$(version_key "$sdl3_version")/.complete" ]; }; then
        sdl3_source "$sdl3_version"
    fi
    build_sdl3 & pids+=($!)
    if [ -n "$program_only" ]; then
        fetch_ymfm & pids+=($!)
    else
        build_sdl3_windows & pids+=($!)
        { fetch_ymfm; build_gtest_windows; build_benchmark; } & pids+=($!)
    fi
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    # A failed build has said why; the others were left to finish, so that
    # the next run skips them.
    [ "$failed" -eq 0 ] || exit 1
    build_sdl3
    fetch_ymfm
    if [ -n "$program_only" ]; then
        # The test suite's dependencies stay as an earlier full set-up left
        # them (none on a fresh machine); ./test.sh's set-up adds them.
        sdl3_windows_prefix=$(read_path KESTO_SDL3_WINDOWS_PREFIX)
        gtest_windows_prefix=$(read_path KESTO_GTEST_WINDOWS_PREFIX)
        benchmark_prefix=$(read_path KESTO_BENCHMARK_PREFIX)
    else
        build_sdl3_windows
        build_gtest_windows
        build_benchmark
    fi
    write_paths
    log "dependencies ready in $deps_dir"
    log "  SDL3: $sdl3_prefix"
    log "  ymfm: $ymfm_dir"
    [ -z "$sdl3_windows_prefix" ] || log "  SDL3 for Windows: $sdl3_windows_prefix"
    [ -z "$gtest_windows_prefix" ] || log "  googletest for Windows: $gtest_windows_prefix"
    [ -z "$benchmark_prefix" ] || log "  benchmark: $benchmark_prefix"
}

main "$@"
