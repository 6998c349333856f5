// Stage select, god mode and the game-speed notice, and the keeping of the
// player's continue file while a run uses one of its own.
#include "runtime/host/play_aids.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"
#include "runtime/dos/exepack.h"
#include "runtime/dos/files.h"
#include "runtime/core/folders.h"
#include "runtime/host/host.h"
#include "runtime/host/replay.h"
#include "runtime/host/snapshot.h"

PlayAids replay_aids = {0, 0, -1};

enum {
    GOD_NOTICE_SECONDS = 3,
    SPEED_NOTICE_SECONDS = 2,
    SPEED_TEXT_SIZE = 64,
    GOD_SCRIPT_FRAME = 1,
    GOD_SCRIPT_FRAMES = 0x7FFFFFFF,
};

// A stage select's record becomes the recording's continue file.
static_assert((int)PLAY_AIDS_CONTINUE_MAX <= (int)REPLAY_CONTINUE_MAX, "continue record sizes");

void replay_aids_reset() { replay_aids = PlayAids{0, 0, -1}; }

// The continue file's name: the registered main program's.
static const char* continue_name() {
    if (!rt_play_aids_program) rt_fatal("no translation of the main program is registered");
    return rt_play_aids_program->continue_file;
}

// ---------------------------------------------------------------------------
// The player's continue file.

static struct {
    int mode;                      // 0 nothing kept, 1 moved aside, 2 the folder had none
    char folder[DOS_PATH_SIZE];    // the save folder at that time
    char original[DOS_PATH_SIZE];  // the player's file, in its own spelling
    char backup[DOS_PATH_SIZE];    // where it waits
} kept;

static int backup_path(const char* folder, char* out) {
    int n = snprintf(out, DOS_PATH_SIZE, "%s/%s.player", folder, continue_name());
    return n > 0 && n < DOS_PATH_SIZE ? 0 : -1;
}

// Undoes what replay_keep_player_continue_file did; false when nothing was kept.
static bool restore_kept() {
    if (!kept.mode) return false;
    int mode = kept.mode;
    kept.mode = 0;
    char current[DOS_PATH_SIZE];
    int found = dos_find_file_in_dir(kept.folder, continue_name(), current, sizeof current) == 1;
    if (mode == 2) {
        if (!found) return true;
        if (remove(current) == 0)
            rt_log("replay: %s of this run removed; the save folder had none", current);
        else
            rt_log("replay: cannot remove %s of this run", current);
        return true;
    }
    // The run's own file goes; the player's comes back under its own name.
    if (found && strcmp(current, kept.original) != 0) remove(current);
    if (host_replace_file(kept.backup, kept.original) == 0)
        rt_log("replay: the player's %s is back", kept.original);
    else
        rt_log("replay: cannot put the player's continue file back: it stays in %s", kept.backup);
    return true;
}

static void restore_at_exit() { restore_kept(); }

void replay_restore_player_continue_file() {
    if (restore_kept() || !rt_play_aids_program) return;
    // A backup without a run that kept it: a replay or stage select ended
    // without putting it back, so the file beside it is that run's.
    const char* folder = dos_save_dir();
    char backup[DOS_PATH_SIZE], path[DOS_PATH_SIZE];
    if (backup_path(folder, backup) != 0 || !host_file_exists(backup)) return;
    if (dos_find_file_in_dir(folder, continue_name(), path, sizeof path) < 0) return;
    if (host_replace_file(backup, path) == 0)
        rt_log("replay: %s was left by a replay or stage select that did not end normally: put back as %s",
               backup, path);
    else
        rt_log("replay: cannot put %s back as %s", backup, path);
}

void replay_keep_player_continue_file() {
    if (kept.mode) return;
    const char* folder = dos_save_dir();
    char path[DOS_PATH_SIZE], backup[DOS_PATH_SIZE];
    int found = dos_find_file_in_dir(folder, continue_name(), path, sizeof path);
    if (found < 0 || backup_path(folder, backup) != 0 || strlen(folder) >= sizeof kept.folder)
        rt_fatal("the save folder path is too long: %s", folder);
    // Never overwrite a backup: it may be the only copy of the player's file.
    if (host_file_exists(backup))
        rt_fatal("%s holds a player's continue file that could not be put back: move it to %s/%s or delete it",
                 backup, folder, continue_name());
    static int exit_hook;
    if (!exit_hook) {
        exit_hook = 1;
        atexit(restore_at_exit);
    }
    strcpy(kept.folder, folder);
    strcpy(kept.backup, backup);
    strcpy(kept.original, path);
    if (found == 0) {
        kept.mode = 2;
        rt_log("replay: the save folder has no %s; the one of this run is removed when it ends", continue_name());
        return;
    }
    if (host_replace_file(path, backup) != 0) rt_fatal("cannot move the player's %s aside to %s", path, backup);
    kept.mode = 1;
    rt_log("replay: the player's %s is kept as %s during this run and put back when it ends", path, backup);
}

// ---------------------------------------------------------------------------
// Stage select.

// The reference bytes at image offset `at` of an MZ file: 0, or -1 when the
// header or the image is too short.
static int mz_image_bytes(const uint8_t* file, size_t length, uint32_t at, uint8_t* out, size_t n) {
    if (length < 0x1C || file[0] != 'M' || file[1] != 'Z') return -1;
    size_t start = (size_t)(file[8] | file[9] << 8) * 16;
    if (start > length || length - start < (size_t)at + n) return -1;
    memcpy(out, file + start + at, n);
    return 0;
}

int replay_jo_reference(uint8_t* reference) {
    enum { FILE_MAX = 0x40000, UNPACKED_MAX = 0x100000 };
    const PlayAidsProgram* p = rt_play_aids_program;
    if (!p) return -1;
    uint8_t* file = (uint8_t*)malloc(FILE_MAX);
    if (!file) return -1;
    int32_t n = dos_read_game_file(p->file_name, file, FILE_MAX);
    int r = -1;
    if (n > 0 && exepack_detect(file, (size_t)n)) {
        uint8_t* plain = (uint8_t*)malloc(UNPACKED_MAX);
        size_t m = plain ? exepack_unpack(file, (size_t)n, plain, UNPACKED_MAX) : 0;
        if (m) r = mz_image_bytes(plain, m, p->continue_reference_image, reference, p->continue_size);
        free(plain);
    } else if (n > 0) {
        r = mz_image_bytes(file, (size_t)n, p->continue_reference_image, reference, p->continue_size);
    }
    free(file);
    return r;
}

void replay_stage_select(int stage, uint8_t* record) {
    // The record is built from what the program checks against, not from the
    // game's shipped continue file, which may differ from it.
    const PlayAidsProgram* p = rt_play_aids_program;
    if (!p) rt_fatal("KESTO_STAGE: no translation of the main program is registered");
    if (p->continue_size > PLAY_AIDS_CONTINUE_MAX)
        rt_fatal("KESTO_STAGE: the main program's continue record is too long");
    const char* jo = p->file_name;
    uint8_t original[PLAY_AIDS_CONTINUE_MAX];
    if (replay_jo_reference(original) != 0)
        rt_fatal("KESTO_STAGE: %s is missing or does not hold the continue file's reference record", jo);
    uint8_t shipped[REPLAY_CONTINUE_MAX];
    if (dos_read_game_file(p->continue_file, shipped, sizeof shipped) == p->continue_size &&
        memcmp(shipped, original, p->continue_size) != 0)
        rt_log("KESTO_STAGE: the game's %s differs from the reference record in %s; the record is built "
               "from %s's, which the game checks against", p->continue_file, jo, jo);
    p->continue_record(original, stage - 1, record);
    replay_keep_player_continue_file();
    dos_write_save_file(p->continue_file, record, p->continue_size);
    rt_log("KESTO_STAGE: continue file for stage %d written; choose Continue in the title menu", stage);
}

// ---------------------------------------------------------------------------
// God mode.

void replay_godmode_setting() {
    const char* v = settings().godmode;
    // With a recording (even an empty KESTO_LOAD) its own F0h records decide.
    if (!v || strtoll(v, nullptr, 10) == 0 || settings().load) return;
    replay_aids.god_toggle = 1;
    replay_add_scripted_key(GOD_SCRIPT_FRAME, REPLAY_GOD_CODE, GOD_SCRIPT_FRAMES);
}

void replay_god_toggle(int32_t frame, uint8_t code) {
    // While a replay runs, its F0h records carry the god-mode changes.
    if (frame < replay_state.replay_end || code != REPLAY_GOD_CODE) return;
    replay_aids.god_toggle = replay_aids.god_toggle ? 0 : 1;
    replay_apply_key(frame, REPLAY_GOD_CODE, replay_aids.god_toggle);
}

void replay_set_god_mode(int on) {
    on = on ? 1 : 0;
    // The G key inverts what is in effect, also after a replayed change.
    replay_aids.god_toggle = on;
    if (on == replay_aids.god_mode) return;
    replay_aids.god_mode = on;
    rt_log("god mode %s", on ? "on" : "off");
    host_osd_message(on ? "God mode on" : "God mode off", GOD_NOTICE_SECONDS);
}

void replay_god_save_state(StateStream* stream) {
    state_io(stream, &replay_aids.god_mode, 4);
    if (state_is_loading(stream)) replay_aids.god_mode = replay_aids.god_mode ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Frame-end work on the main program's data.

void replay_play_aids(CpuState* cpu) {
    const PlayAidsProgram* p = rt_play_aids_program;
    uint16_t base;
    bool found = false;
    for (const char* const* name = p ? p->names : nullptr; name && *name && !found; name++)
        found = rt_module_find_base(*name, &base);
    if (!found) {
        replay_aids.last_speed = -1;
        return;
    }
    uint16_t ds = (uint16_t)(base + p->data_paragraphs);
    uint16_t speed = rt_read16(cpu, ds, p->frame_vsyncs);
    if (speed <= p->speed_max) {
        if (replay_aids.last_speed >= 0 && replay_aids.last_speed != speed) {
            char text[SPEED_TEXT_SIZE];
            snprintf(text, sizeof text, "Game speed %d/%d", p->speed_max - speed, (int)p->speed_max);
            host_osd_message(text, SPEED_NOTICE_SECONDS);
        }
        replay_aids.last_speed = speed;
    }
    if (replay_aids.god_mode) {
        rt_write8(cpu, ds, p->health, p->god_health);
        rt_write8(cpu, ds, p->count_99, p->god_count_99);
        // A cleared stage's tally counts the gauge down a frame at a time
        // until it is below 112: topped up at every frame end, it would
        // never end, and the game would hang at the first clear.
        if (rt_read8(cpu, ds, p->stage_cleared) != 1) rt_write16(cpu, ds, p->gauge, p->god_gauge);
    }
}
