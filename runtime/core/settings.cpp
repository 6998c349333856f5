/*
 * Binds each environment variable name to a row that says where its value lives, and answers
 * lookups through that table. A row with a field offset is served from one static record, which a
 * single walk over the table fills when it is first needed. A row with -1 goes straight to getenv
 * at each call. Lookups by name and typed access through settings() therefore see the same stored
 * pointers.
 */
#include "runtime/core/settings.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"

// The byte offset lets a plain table row name a member of Settings. It is an int so that -1 can
// mark a row without a field.
#define F(field) (int)offsetof(Settings, field)

// The code chooses between record and environment by the field column alone; the moment column
// does not steer it. The null name at the end stops both loops, so new rows go above it.
const SettingInfo settings_table[] = {
    // The execution core.
    {"KESTO_MISSING", "core", SETTING_AT_START, F(missing)},
    {"KESTO_LOOP_SKIP", "core", SETTING_AT_FIRST_USE, -1},
    {"KESTO_NO_INTERPRETER", "core", SETTING_AT_FIRST_USE, -1},
    // DOS.
    {"KESTO_SAVE_DIR", "dos", SETTING_AT_EACH_USE, -1},
    {"KESTO_EXEC_LIMIT", "dos", SETTING_AT_EACH_USE, -1},
    {"KESTO_EXEC_CODES", "dos", SETTING_AT_EACH_USE, -1},
    // The machine.
    {"KESTO_SOUND", "pc98", SETTING_AT_START, F(sound)},
    {"KESTO_FAST", "pc98", SETTING_AT_START, F(fast)},
    {"KESTO_CYCLES", "pc98", SETTING_AT_START, F(cycles)},
    {"KESTO_MAX_FRAMES", "pc98", SETTING_AT_START, F(max_frames)},
    {"KESTO_TRACE_IRQ", "pc98", SETTING_AT_START, F(trace_irq)},
    {"KESTO_EGC", "pc98", SETTING_AT_START, F(egc)},
    {"KESTO_FONT_ROM", "pc98", SETTING_AT_START, F(font_rom)},
    {"KESTO_DUMP_EVERY", "pc98", SETTING_AT_START, F(dump_every)},
    {"KESTO_DUMP_DIR", "pc98", SETTING_AT_START, F(dump_dir)},
    {"KESTO_TRACE_SCROLL", "pc98", SETTING_AT_START, F(trace_scroll)},
    {"KESTO_TRACE_FONT", "pc98", SETTING_AT_START, F(trace_font)},
    {"KESTO_RHYTHM_ROM", "pc98", SETTING_AT_START, F(rhythm_rom)},
    {"KESTO_TRACE_OPNA", "pc98", SETTING_AT_FIRST_USE, -1},
    {"KESTO_WAV", "pc98", SETTING_AT_START, F(wav)},
    {"KESTO_SAVE_AT", "pc98", SETTING_AT_START, F(save_at)},
    // The front end.
    {"KESTO_HEADLESS", "host", SETTING_AT_START, F(headless)},
    {"KESTO_SCALE", "host", SETTING_AT_START, F(scale)},
    {"KESTO_RENDERER", "host", SETTING_AT_START, F(renderer)},
    {"KESTO_GPU_CHECK", "host", SETTING_AT_START, F(gpu_check)},
    {"KESTO_GPU_DEBUG", "host", SETTING_AT_START, F(gpu_debug)},
    {"KESTO_FILTER", "host", SETTING_AT_START, F(filter)},
    {"KESTO_ASPECT", "host", SETTING_AT_START, F(aspect)},
    {"KESTO_MUTE", "host", SETTING_AT_START, F(mute)},
    {"KESTO_GAME_DIR", "host", SETTING_AT_START, F(game_dir)},
    {"KESTO_DRIVERS", "host", SETTING_AT_START, F(drivers)},
    {"KESTO_TAIL_SECONDS", "host", SETTING_AT_EACH_USE, -1},
    {"KESTO_ROM_DIR", "host", SETTING_AT_START, F(rom_dir)},
    {"KESTO_STATE_DIR", "host", SETTING_AT_EACH_USE, -1},
    {"KESTO_STATE_SAVE_AT", "host", SETTING_AT_FIRST_USE, -1},
    {"KESTO_STATE_LOAD", "host", SETTING_AT_FIRST_USE, -1},
    {"KESTO_STAGE", "host", SETTING_AT_START, F(stage)},
    {"KESTO_LOAD", "host", SETTING_AT_START, F(load)},
    {"KESTO_KEYS", "host", SETTING_AT_START, F(keys)},
    {"KESTO_ENTER_AT", "host", SETTING_AT_START, F(enter_at)},
    {"KESTO_GODMODE", "host", SETTING_AT_START, F(godmode)},
    {"KESTO_SAVE", "host", SETTING_AT_START, F(save)},
    // The system's folders, for the application-data folder.
    {"APPDATA", "system", SETTING_AT_EACH_USE, -1},
    {"XDG_DATA_HOME", "system", SETTING_AT_EACH_USE, -1},
    {"HOME", "system", SETTING_AT_EACH_USE, -1},
    {nullptr, nullptr, SETTING_AT_START, -1},
};

#undef F

static Settings record;
static bool record_read;

// Every row with a field is written, so a variable that has since been unset puts null over its
// old value.
void settings_reload() {
    for (const SettingInfo* s = settings_table; s->name; s++) {
        // Offsets count bytes, hence the char pointer arithmetic. The write through const char**
        // relies on every member of Settings being a const char*.
        if (s->field >= 0) *(const char**)((char*)&record + s->field) = getenv(s->name);
    }
    record_read = true;
}

// The reference names the static record itself, so a holder sees new values after a later reload.
const Settings& settings() {
    if (!record_read) settings_reload();
    return record;
}

const char* settings_get(const char* name) {
    for (const SettingInfo* s = settings_table; s->name; s++) {
        if (strcmp(s->name, name) != 0) continue;
        if (s->field < 0) return getenv(name);
        // Going through settings() fills the record first if this lookup is the earliest use.
        return *(const char* const*)((const char*)&settings() + s->field);
    }
    rt_fatal("unknown setting %s", name);
}
