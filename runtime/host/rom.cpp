// ROM file search: an environment variable naming the file, else a fixed
// list of folders.
#include "runtime/host/rom.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/core/folders.h"

enum { ROM_DIR_SIZE = 512, ROM_DIRS = 5 };

// Copies a folder into an entry of the list; a folder that does not fit is
// left out (empty) rather than cut into the name of another folder.
static void set_entry(char* entry, const char* folder) {
    entry[0] = 0;
    if (folder && strlen(folder) < ROM_DIR_SIZE) strcpy(entry, folder);
}

int host_rom_search(const char* file_name, const char* rom_dir, const char* game_dir, const char* exe_dir,
                    const char* extra_dir, char* out, size_t size) {
    char dirs[ROM_DIRS][ROM_DIR_SIZE];
    int count = 0;
    if (rom_dir) set_entry(dirs[count++], rom_dir);
    set_entry(dirs[count++], game_dir);
    if (exe_dir && *exe_dir) {
        char roms[ROM_DIR_SIZE + 8];
        snprintf(roms, sizeof roms, "%.500s/roms", exe_dir);
        set_entry(dirs[count++], strlen(exe_dir) <= 500 ? roms : nullptr);
        set_entry(dirs[count++], exe_dir);
    }
    if (extra_dir) set_entry(dirs[count++], extra_dir);

    for (int i = 0; i < count; i++)
        if (dirs[i][0] && disk_find_in_dir(dirs[i], file_name, out, (int)size) == 1) return 1;

    if (size == 0) return 0;
    out[0] = 0;
    size_t used = 0;
    for (int i = 0; i < count && used + 1 < size; i++) {
        int n = snprintf(out + used, size - used, "%s%s", i ? ", " : "", dirs[i][0] ? dirs[i] : ".");
        if (n < 0) break;
        used += (size_t)n;
    }
    return 0;
}

int host_find_rom(const char* variable, const char* file_name, const char* extra_dir, char* out, size_t size) {
    const char* value = settings_get(variable);
    if (value) {
        if (!*value) return -1;
        if (strlen(value) >= size) {
            // A cut path would name another file: hand back none, so the
            // caller's open fails.
            rt_log("%s is too long (%zu characters)", variable, strlen(value));
            if (size) out[0] = 0;
            return 1;
        }
        memcpy(out, value, strlen(value) + 1);
        return 1;
    }
    char game_dir[1024];
    game_dir[0] = 0;
    disk_game_dir(game_dir, sizeof game_dir);
    char exe_dir[1024];
    exe_dir[0] = 0;
    host_exe_dir(exe_dir, sizeof exe_dir);
    return host_rom_search(file_name, settings().rom_dir, game_dir, exe_dir, extra_dir, out, size);
}

int host_read_rom(const char* path, void* buffer, size_t size) {
    FILE* f = fopen(path, "rb");
    if (!f) return HOST_ROM_CANNOT_READ;
    // Up to the expected size, then one byte more to see whether the file is longer.
    size_t n = fread(buffer, 1, size, f);
    bool more = n == size && fgetc(f) != EOF;
    bool failed = ferror(f) != 0;
    fclose(f);
    if (failed) return HOST_ROM_CANNOT_READ;
    return n == size && !more ? HOST_ROM_READ : HOST_ROM_WRONG_SIZE;
}
