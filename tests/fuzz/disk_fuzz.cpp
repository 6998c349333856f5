// Disk images and game folders through the game source. The first byte picks
// the form: 0 an .hdi image, 1 a .d88 image, 2 a raw .hdm image (the rest of
// the input is the file), 3 a game folder whose files the rest describes as
// records (name length, name, 16-bit length, bytes), images among them.
#include <stdio.h>
#include <string.h>

#include "runtime/dos/gamesrc.h"
#include "tests/fuzz/fuzz.h"

static void locate(void* path) { disk_locate_game((const char*)path); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (size < 1) return 0;
    static const char* const names[] = {"game.hdi", "game.d88", "game.hdm"};
    uint8_t form = data[0] % 4;
    static char path[400];
    fuzz_reset(nullptr, nullptr);
    fuzz_clear_dir(fuzz_game_dir());
    if (form < 3) {
        snprintf(path, sizeof path, "%s", fuzz_path(names[form]));
        if (!fuzz_write(path, data + 1, size - 1)) return 0;
    } else {
        snprintf(path, sizeof path, "%s", fuzz_game_dir());
        size_t at = 1;
        for (int files = 0; files < 24 && at < size; files++) {
            size_t name_length = data[at++] % 16;
            if (at + name_length + 2 > size) break;
            char name[40] = "";
            for (size_t i = 0; i < name_length; i++) {
                char ch = (char)data[at + i];
                name[i] = ch == '/' || ch == 0 ? '_' : ch;
            }
            at += name_length;
            size_t length = (size_t)(data[at] | data[at + 1] << 8);
            at += 2;
            if (length > size - at) length = size - at;
            if (!name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
                at += length;
                continue;
            }
            char file[500];
            snprintf(file, sizeof file, "%s/%s", fuzz_game_dir(), name);
            fuzz_write(file, data + at, length);
            at += length;
        }
    }
    fuzz_guard(locate, path);
    disk_reset();
    return 0;
}
