#!/usr/bin/env bash
# Makes the Windows distribution folder: scripts/dist-windows.sh [FOLDER]
# (default build-windows/dist/kesto): kesto.exe (C and C++ run-time linked
# in), SDL3.dll and the player's guide README.txt. Cross-built with
# mingw-w64 in build-windows; the set-up runs first where needed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

dest=${1:-build-windows/dist/kesto}
scripts/setup.sh </dev/null >&2
if [ ! -f build-windows/CMakeCache.txt ]; then
    cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >&2
fi
cmake --build build-windows --target kesto >&2

rm -rf "$dest"
mkdir -p "$dest"
x86_64-w64-mingw32-strip -o "$dest/kesto.exe" build-windows/kesto.exe
cp build-windows/SDL3.dll "$dest/SDL3.dll"
# The guide with Windows line ends.
sed 's/$/\r/' docs/README-windows.txt >"$dest/README.txt"

# Every DLL the two files load must come with Windows itself or be SDL3.dll.
system_dlls='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|advapi32|setupapi|shell32|msvcrt|cfgmgr32|hid|dinput8|dxgi|d3d11|d3d12|xinput1_4|uxtheme|ws2_32|opengl32|api-ms-win-.*|sdl3)\.dll$'
for f in "$dest/kesto.exe" "$dest/SDL3.dll"; do
    while read -r dll; do
        if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dlls"; then
            echo "dist-windows: $(basename "$f") needs $dll, which is not part of Windows" >&2
            exit 1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
echo "dist-windows: $dest"
ls -l "$dest"
