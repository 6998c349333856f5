// The settings: the program's environment variables (KESTO_ followed by
// upper-case words, and the system's own folders of the application-data
// folder) are read here and nowhere else in the runtime. The table in
// settings.cpp lists every one with the layer that uses it and the moment it
// is read. Most are read once at start-up into the record below (when the
// record is first asked for; the program never changes its environment).
// The others are read at that moment through settings_get:
// KESTO_STATE_SAVE_AT and KESTO_STATE_LOAD at the first checkpoint;
// KESTO_LOOP_SKIP, KESTO_NO_INTERPRETER and KESTO_TRACE_OPNA at their first
// use, then kept by their user; KESTO_STATE_DIR at each slot access,
// KESTO_SAVE_DIR at each use of the save folder, KESTO_EXEC_LIMIT and
// KESTO_EXEC_CODES at each EXEC of a program without translation,
// KESTO_TAIL_SECONDS when the started program has returned, and the system's
// folders at each use.
#pragma once

// The start-up settings as the environment gave them: null when unset.
struct Settings {
    const char* missing;  // KESTO_MISSING
    const char* sound;  // KESTO_SOUND
    const char* fast;  // KESTO_FAST
    const char* cycles;  // KESTO_CYCLES
    const char* max_frames;  // KESTO_MAX_FRAMES
    const char* trace_irq;  // KESTO_TRACE_IRQ
    const char* egc;  // KESTO_EGC
    const char* font_rom;  // KESTO_FONT_ROM
    const char* dump_every;  // KESTO_DUMP_EVERY
    const char* dump_dir;  // KESTO_DUMP_DIR
    const char* trace_scroll;  // KESTO_TRACE_SCROLL
    const char* trace_font;  // KESTO_TRACE_FONT
    const char* rhythm_rom;  // KESTO_RHYTHM_ROM
    const char* wav;  // KESTO_WAV
    const char* save_at;  // KESTO_SAVE_AT
    const char* headless;  // KESTO_HEADLESS
    const char* scale;  // KESTO_SCALE
    const char* renderer;  // KESTO_RENDERER
    const char* gpu_check;  // KESTO_GPU_CHECK
    const char* gpu_debug;  // KESTO_GPU_DEBUG
    const char* filter;  // KESTO_FILTER
    const char* aspect;  // KESTO_ASPECT
    const char* mute;  // KESTO_MUTE
    const char* game_dir;  // KESTO_GAME_DIR
    const char* drivers;  // KESTO_DRIVERS
    const char* rom_dir;  // KESTO_ROM_DIR
    const char* stage;  // KESTO_STAGE
    const char* load;  // KESTO_LOAD
    const char* keys;  // KESTO_KEYS
    const char* enter_at;  // KESTO_ENTER_AT
    const char* godmode;  // KESTO_GODMODE
    const char* save;  // KESTO_SAVE
};

// The start-up settings, read at the first call.
const Settings& settings();
// Reads the start-up settings again; for tests that change the environment.
void settings_reload();
// The value of a listed variable: a start-up one from the record, any other
// read now; null when unset. A name the table does not list is a fatal error.
const char* settings_get(const char* name);

// When a variable is read.
enum SettingMoment { SETTING_AT_START = 0, SETTING_AT_FIRST_USE = 1, SETTING_AT_EACH_USE = 2 };
struct SettingInfo {
    const char* name;
    const char* layer;  // "core", "dos", "pc98", "host" or "system"
    SettingMoment moment;
    int field;          // start-up ones: offset of the field in Settings; else -1
};
// The table, ended by a row with a null name.
extern const SettingInfo settings_table[];
