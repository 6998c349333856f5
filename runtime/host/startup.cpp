// Start-up: the log, the game, build detection, the machine, BIOS and DOS,
// the resident drivers named in KESTO_DRIVERS, then the launcher (or one
// program file) run to its end, and the drivers' play-on.
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/core/folders.h"
#include "runtime/host/host.h"
#include "runtime/core/log_stream.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/pc98.h"

static const char KESTO_VERSION[] = "0.1.0";

enum {
    EXE_DIR_SIZE = 512,
    FOUND_GAME_SIZE = 1024,
    DRIVERS_SIZE = 512,
    DRIVER_NAME_MAX = 63,
    DOS_ARENA_START = 0x0863,
    TAIL_SECONDS_MAX = 3600,
};

// Drivers started when KESTO_DRIVERS is unset: none, the launcher starts its
// own through EXEC.
static const char* const builtin_drivers[] = {nullptr};

int32_t host_load_driver(CpuState* cpu, const char* entry) {
    const char* blank = strchr(entry, ' ');
    size_t length = blank ? (size_t)(blank - entry) : strlen(entry);
    // A name cut to fit would be another file's name.
    if (length > DRIVER_NAME_MAX) rt_fatal("driver %.*s: %s", (int)length, entry, "name too long");
    char name[DRIVER_NAME_MAX + 1];
    memcpy(name, entry, length);
    name[length] = 0;
    int32_t r = dos_run_file(cpu, name, blank ? blank : "");
    if (r < 0) rt_fatal("driver %s: %s", name, r == -1 ? "file not found" : "no recompiled module");
    if ((r & 0x300) == 0) rt_log("driver %s did not stay resident (code %d)", name, (int)(r & 0xFF));
    return r;
}

void host_load_drivers(CpuState* cpu) {
    const char* env = settings().drivers;
    if (!env) {
        for (int i = 0; builtin_drivers[i]; i++) host_load_driver(cpu, builtin_drivers[i]);
        return;
    }
    if (strcmp(env, "none") == 0) return;
    static char list[DRIVERS_SIZE];
    if (strlen(env) >= sizeof list) rt_fatal("KESTO_DRIVERS is longer than %d characters", DRIVERS_SIZE - 1);
    strcpy(list, env);
    char* rest = list;
    while (*rest) {
        char* piece = rest;
        char* end = strchr(rest, ';');
        if (end) {
            *end = 0;
            rest = end + 1;
        } else {
            rest += strlen(rest);
        }
        if (*piece) host_load_driver(cpu, piece);
    }
}

// KESTO_TAIL_SECONDS: 3.0 when unset or out of range, 0 when it is not a number.
static double tail_seconds() {
    const char* v = settings_get("KESTO_TAIL_SECONDS");
    if (!v) return 3.0;
    char* end;
    errno = 0;
    double d = strtod(v, &end);
    if (end == v) {
        rt_log("KESTO_TAIL_SECONDS=%s is not a number: no play-on", v);
        return 0;
    }
    if (!isfinite(d) || d > TAIL_SECONDS_MAX) {
        rt_log("KESTO_TAIL_SECONDS=%s is out of range (at most %d): ignored", v, (int)TAIL_SECONDS_MAX);
        return 3.0;
    }
    return d;
}

// Resident music drivers may still be sounding when the program has ended.
static void drivers_tail(CpuState* cpu) {
    double seconds = tail_seconds();
    if (seconds <= 0) return;
    if (!rt_vector_hooked(cpu, 0x60)) return;
    rt_log("program ended: the drivers play for %.1f s more", seconds);
    cpu->flags |= 0x0200;
    long steps = (long)(seconds * 100000);
    for (long i = 0; i < steps; i++) pc98_idle_step(cpu);
}

int host_main(int argc, char** argv) {
    host_open_log();
    rt_log("kesto %s", KESTO_VERSION);

    // The game: the argument, else what lies beside the program.
    const char* path;
    if (argc >= 2 && argv[1]) {
        path = argv[1];
    } else {
        static char exe[EXE_DIR_SIZE];
        static char found[FOUND_GAME_SIZE];
        host_exe_dir(exe, sizeof exe);
        if (!exe[0] || !disk_default_game(exe, found, sizeof found)) {
            fprintf(stderr,
                    "usage: %s <disk image | game folder | program file [command tail]>\n"
                    "(the game files are loaded as data; the code runs from its native translation)\n",
                    argc > 0 && argv[0] ? argv[0] : "kesto");
            rt_fatal("No game found in %s.\n\nPut the disk image (.hdi) next to the program, or start the "
                     "program with the image as argument (drag the image onto the program).",
                     exe[0] ? exe : ".");
        }
        rt_log("no game argument: %s", found);
        path = found;
    }

    // Folder and file name, split at the later of the last '/' and '\'.
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    const char* sep = !slash ? backslash : !backslash ? slash : slash > backslash ? slash : backslash;
    const char* file_name = sep ? sep + 1 : path;
    size_t folder_length = sep ? (size_t)(sep - path) : 0;

    int program_file = 0;
    if (!disk_locate_game(path)) {
        program_file = 1;
        const char* game_dir = settings().game_dir;
        if (game_dir && game_dir[0]) {
            disk_set_game_dir(game_dir);
        } else if (!sep) {
            disk_set_game_dir(".");
        } else {
            static char folder[DOS_PATH_SIZE];
            // A file in the root folder lies in "/".
            if (folder_length == 0) folder_length = 1;
            if (folder_length >= sizeof folder)
                rt_fatal("the game folder path is too long: %.*s", (int)folder_length, path);
            memcpy(folder, path, folder_length);
            folder[folder_length] = 0;
            disk_set_game_dir(folder);
        }
    }

    rt_detect_version();

    // The memory is taken once: a test that starts the program again in its
    // process gets the same machine back from its reset.
    static CpuState cpu;
    if (!cpu.mem) cpu.mem = (uint8_t*)malloc(RT_MEM_SIZE);
    if (!cpu.mem) rt_fatal("out of memory");
    machine_reset(&cpu);

    pc98_init(&cpu);
    rt_bios_init(&cpu);
    dos_reset_memory(&cpu, DOS_ARENA_START);
    host_load_drivers(&cpu);
    bios_init_music_buffers(&cpu);

    int32_t r;
    if (program_file) {
        const char* tail = argc > 2 && argv[2] ? argv[2] : "";
        r = dos_run_stream(&cpu, fopen(path, "rb"), file_name, tail);
    } else {
        r = dos_run_file(&cpu, "BOOT.COM", "");
    }
    if (r == -1) rt_fatal("cannot open %s", path);
    if (r == -2) rt_fatal("%s: no recompiled module matches this file", path);

    drivers_tail(&cpu);
    return r & 0xFF;
}
