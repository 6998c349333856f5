// Save-state slots and the checkpoint. A slot is written under "%s.new" and
// moved over the old file only when complete, so a failed save never damages
// it. A loaded slot is outside input: the header is checked first, then every
// saver bounds what it reads, and a payload that does not fit is undone by
// restoring the machine from a copy taken just before.
#include "runtime/host/slots.h"

#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/host/audio.h"
#include "runtime/core/folders.h"
#include "runtime/host/host.h"
#include "runtime/host/replay.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

static const char STATE_MAGIC[8] = {'K', 'E', 'S', 'T', 'O', 'S', 'A', 'V'};

enum { REQUEST_NONE = 0, REQUEST_SAVE = 1, REQUEST_LOAD = 2 };

static int current_slot = 1;
static int request;
static int request_frame;
static int last_checkpoint_frame = -1000;
static int save_at_frame = -1;
static int save_at_slot;
static int pending_load_slot;
static int settings_read;
static uint64_t checkpoint_count;
static uint16_t checkpoint_position;

void state_slots_reset() {
    current_slot = 1;
    request = REQUEST_NONE;
    request_frame = 0;
    last_checkpoint_frame = -1000;
    save_at_frame = -1;
    save_at_slot = 0;
    pending_load_slot = 0;
    settings_read = 0;
    checkpoint_count = 0;
    checkpoint_position = 0;
}

int state_current_slot() { return current_slot; }
int state_pending_request() { return request; }
uint64_t state_checkpoint_count() { return checkpoint_count; }
uint16_t state_checkpoint_position() { return checkpoint_position; }

void state_message(const char* format, ...) {
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    rt_log("state: %s", text);
    host_osd_message(text, STATE_NOTICE_SECONDS);
}

uint64_t state_fingerprint(const CpuState* cpu) {
    uint64_t f = (rt_module_fingerprint(cpu) ^ (uint64_t)dos_run_id()) * RT_FNV_PRIME;
    // A state of another sound setting or EGC choice does not fit the machine.
    f = (f ^ (uint64_t)(uint32_t)pc98_sound_mode) * RT_FNV_PRIME;
    return (f ^ (uint64_t)(uint32_t)video_egc.egc_present) * RT_FNV_PRIME;
}

// The language folder as the 4-byte, NUL-filled game id of a slot file.
static void game_id_of_build(char out[4]) {
    const char* lang = rt_language_dir();
    size_t n = strlen(lang);
    memset(out, 0, 4);
    memcpy(out, lang, n < 4 ? n : 4);
}

static const char* state_dir() {
    const char* env = settings_get("KESTO_STATE_DIR");
    return env && env[0] ? env : dos_user_dir();
}

int state_slot_path(int slot, char* out, int size) {
    int n = snprintf(out, (size_t)size, "%s/state%d.sav", state_dir(), slot);
    if (n < 0 || n >= size) {
        if (size > 0) out[0] = 0;
        return -1;
    }
    return 0;
}

// The slot path, or null with a log line when it does not fit.
static const char* slot_path_or_log(int slot, char* out) {
    if (state_slot_path(slot, out, STATE_PATH_SIZE) == 0) return out;
    rt_log("state: the path of slot %d in %s is too long", slot, state_dir());
    return nullptr;
}

// ---------------------------------------------------------------------------
// Files.

// The buffer a slot's payload is read into, kept from one read to the next
// and grown to the largest payload read, so that a load of a slot as large as
// the last one neither allocates nor touches fresh memory for it. A file
// shorter than its header says gives the buffer up: a length that no file
// has holds no memory.
static uint8_t* read_data;
static size_t read_capacity;

static void drop_read_buffer() {
    free(read_data);
    read_data = nullptr;
    read_capacity = 0;
}

uint8_t* state_read_slot_file(int slot, StateFileHeader* header, uint64_t* size) {
    char path[STATE_PATH_SIZE];
    if (!slot_path_or_log(slot, path)) return nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    uint8_t* payload = nullptr;
    if (fread(header, sizeof *header, 1, f) == 1 && memcmp(header->magic, STATE_MAGIC, 8) == 0 &&
        header->payload_length <= STATE_MAX_PAYLOAD) {
        size_t n = (size_t)header->payload_length;
        if (n > read_capacity || !read_data) {
            drop_read_buffer();
            read_data = (uint8_t*)malloc(n ? n : 1);
            if (read_data) read_capacity = n;
        }
        if (read_data && fread(read_data, 1, n, f) == n) {
            payload = read_data;
            *size = header->payload_length;
        } else {
            drop_read_buffer();
        }
    }
    fclose(f);
    return payload;
}

void state_save_slot(CpuState* cpu, int slot) {
    char path[STATE_PATH_SIZE], temp[STATE_TEMP_PATH_SIZE];
    if (!slot_path_or_log(slot, path)) {
        state_message("Slot %d: cannot write, the path is too long: %s/state%d.sav", slot, state_dir(), slot);
        return;
    }
    snprintf(temp, sizeof temp, "%s.new", path);  // fits: the path has at most 599 characters
    // The snapshot's clocks agree exactly, as a load checks them.
    pc98_settle_clocks(cpu);
    StateStream s;
    memset(&s, 0, sizeof s);
    state_serialize_machine(cpu, &s);
    if (s.error) {
        free(s.data);
        state_message("Slot %d: not saved (out of memory)", slot);
        return;
    }
    StateFileHeader h;
    memset(&h, 0, sizeof h);
    memcpy(h.magic, STATE_MAGIC, 8);
    h.version = STATE_VERSION;
    game_id_of_build(h.game_id);
    h.stage = (uint32_t)rt_story_chapter();
    h.cycles_per_ms = (uint32_t)pc98_clock.cycles_per_ms;
    h.save_time = (int64_t)time(nullptr);
    h.fingerprint = state_fingerprint(cpu);
    h.payload_length = s.length;
    h.payload_hash = rt_fnv1a(s.data, (unsigned long)s.length);

    int ok = 0;
    FILE* f = fopen(temp, "wb");
    if (f) {
        ok = fwrite(&h, sizeof h, 1, f) == 1;
        ok = ok && fwrite(s.data, 1, (size_t)s.length, f) == s.length;
        ok = (fclose(f) == 0) && ok;
        ok = ok && host_replace_file(temp, path) == 0;
    }
    free(s.data);
    if (!ok) {
        // Only a file may go; a folder of that name is left alone.
        if (f) remove(temp);
        state_message("Slot %d: cannot write %s", slot, path);
        return;
    }
    state_message("Saved to slot %d (stage %d)", slot, (int)h.stage);
}

// Reading stream over bytes owned by the caller.
static StateStream reading_stream(uint8_t* data, uint64_t length) {
    StateStream s;
    memset(&s, 0, sizeof s);
    s.loading = 1;
    s.data = data;
    s.length = s.capacity = length;
    return s;
}

// The copy of the running machine that a failed load goes back to: its
// buffer is kept from one load to the next (a machine's snapshot has the
// same size each time), so that a load neither allocates nor touches fresh
// memory for it. One buffer, of at most the largest snapshot taken.
static uint8_t* backup_data;
static uint64_t backup_capacity;

// The slot's payload, or null after telling the player that the slot is
// empty (missing, foreign, truncated and oversized files alike).
static uint8_t* read_or_empty(int slot, StateFileHeader* h, uint64_t* n) {
    uint8_t* payload = state_read_slot_file(slot, h, n);
    if (!payload) state_message("Slot %d: empty", slot);
    return payload;
}

void state_load_slot(CpuState* cpu, int slot) {
    StateFileHeader h;
    uint64_t n = 0;
    uint8_t* payload = read_or_empty(slot, &h, &n);
    if (!payload) return;
    char game_id[4];
    game_id_of_build(game_id);
    const char* reason = nullptr;
    if (h.version != STATE_VERSION)
        reason = "made by another version of the program";
    else if (memcmp(h.game_id, game_id, 4) != 0)
        reason = "another game version";
    else if (rt_fnv1a(payload, (unsigned long)n) != h.payload_hash)
        reason = "the file is damaged";
    else if (h.fingerprint != state_fingerprint(cpu))
        reason = "made with other game files or drivers";
    if (reason) {
        state_message("Slot %d: cannot load (%s)", slot, reason);
        return;
    }
    // The counter means another machine time at another rate.
    if (h.cycles_per_ms != (uint32_t)pc98_clock.cycles_per_ms) {
        rt_log("state: slot %d was saved at KESTO_CYCLES=%lu instructions per ms, this program runs at "
               "KESTO_CYCLES=%ld; the game goes on",
               slot, (unsigned long)h.cycles_per_ms, (long)pc98_clock.cycles_per_ms);
        state_message("Slot %d: cannot load (the snapshot does not match this program)", slot);
        return;
    }

    // The running machine, to go back to when the payload does not fit; its
    // clocks are settled first, as a saved one's are.
    pc98_settle_clocks(cpu);
    StateStream backup;
    memset(&backup, 0, sizeof backup);
    backup.data = backup_data;
    backup.capacity = backup_capacity;
    state_serialize_machine(cpu, &backup);
    backup_data = backup.data;
    backup_capacity = backup.capacity;
    if (backup.error) {
        free(backup_data);
        backup_data = nullptr;
        backup_capacity = 0;
        state_message("Slot %d: cannot load (out of memory)", slot);
        return;
    }
    // Loading empties the key recording and marks it as not starting at the
    // program start; a load that is undone must not do either.
    size_t recorded = replay_state.recording.count;
    int32_t loaded_before = replay_state.loaded_from_state;
    StateStream in = reading_stream(payload, n);
    int fits = state_serialize_machine(cpu, &in);
    if (!fits || in.error || in.position != in.length) {
        rt_log("state: slot %d: the snapshot does not match this program (%s); the game goes on", slot,
               in.error ? "it ends early" : in.position != in.length ? "bytes left over" : "values out of range");
        StateStream back = reading_stream(backup.data, backup.length);
        int restored = state_serialize_machine(cpu, &back);
        if (!restored || back.error || back.position != back.length)
            rt_fatal("slot %d: the running game could not be restored after a failed load", slot);
        replay_state.recording.count = recorded;
        replay_state.loaded_from_state = loaded_before;
        state_message("Slot %d: cannot load (the snapshot does not match this program)", slot);
        return;
    }
    pc98_resync_after_load();
    host_audio_clear();
    // The loaded game stands at this checkpoint; its frame count is the new base.
    last_checkpoint_frame = pc98_frame_counter();
    state_message("Loaded slot %d (stage %d)", slot, (int)h.stage);
}

// ---------------------------------------------------------------------------
// Requests and the checkpoint.

void state_request(int load) {
    request = load ? REQUEST_LOAD : REQUEST_SAVE;
    request_frame = pc98_frame_counter();
}

void state_select_slot(int delta) {
    current_slot = (((current_slot + delta + 8) % STATE_SLOTS) + STATE_SLOTS) % STATE_SLOTS + 1;
    StateFileHeader h;
    uint64_t n = 0;
    uint8_t* payload = read_or_empty(current_slot, &h, &n);
    if (!payload) return;
    char when[32] = "?";
    time_t t = (time_t)h.save_time;
    struct tm local;
    if (localtime_r(&t, &local) && strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local) == 0) strcpy(when, "?");
    state_message("Slot %d: stage %d, saved %s", current_slot, (int)h.stage, when);
}

void state_expire_request() {
    if (request == REQUEST_NONE) return;
    int64_t now = pc98_frame_counter();
    if (now - request_frame > STATE_EXPIRE_FRAMES && now - last_checkpoint_frame > STATE_EXPIRE_FRAMES) {
        request = REQUEST_NONE;
        state_message("Saving and loading work only during play (not in menus or the pause)");
    }
}

// A decimal int from the environment: 1 when the whole text (blanks before it
// allowed, anything after it ignored) starts with a number that fits.
static int env_number(const char* text, long* out, const char** end) {
    char* e;
    errno = 0;
    long v = strtol(text, &e, 10);
    if (e == text) return 0;
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return -1;
    *out = v;
    if (end) *end = e;
    return 1;
}

static void read_settings() {
    settings_read = 1;
    if (const char* v = settings_get("KESTO_STATE_SAVE_AT")) {
        long frame = 0, slot = 0;
        const char* e = v;
        int a = env_number(v, &frame, &e);
        int b = a == 1 && *e == ':' ? env_number(e + 1, &slot, nullptr) : 0;
        save_at_frame = -1;
        if (a < 0 || b < 0) {
            rt_log("state: KESTO_STATE_SAVE_AT=%s is out of range: ignored", v);
        } else if (a == 1 && b == 1) {
            save_at_frame = (int)frame;
            save_at_slot = (int)slot;
        }
    }
    if (const char* v = settings_get("KESTO_STATE_LOAD")) {
        long slot = 0;
        int a = env_number(v, &slot, nullptr);
        if (a < 0) rt_log("state: KESTO_STATE_LOAD=%s is out of range: ignored", v);
        pending_load_slot = a == 1 ? (int)slot : 0;
    }
}

void state_checkpoint(CpuState* cpu, uint16_t position) {
    checkpoint_count++;
    checkpoint_position = position;
    if (!settings_read) read_settings();
    last_checkpoint_frame = pc98_frame_counter();
    // No state is taken or restored while the game holds a file open.
    if (dos_open_file_count() != 0) return;
    if (pending_load_slot) {
        int slot = pending_load_slot;
        pending_load_slot = 0;
        state_load_slot(cpu, slot);
    }
    if (save_at_frame >= 0 && pc98_frame_counter() >= save_at_frame) {
        save_at_frame = -1;
        state_save_slot(cpu, save_at_slot);
    }
    if (request == REQUEST_SAVE) state_save_slot(cpu, current_slot);
    if (request == REQUEST_LOAD) state_load_slot(cpu, current_slot);
    request = REQUEST_NONE;
}
