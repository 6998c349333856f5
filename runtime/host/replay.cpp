// Key recorder, recording files, replay and scripted keys.
#include "runtime/host/replay.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/dos/files.h"
#include "runtime/core/folders.h"
#include "runtime/host/host.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/play_aids.h"
#include "runtime/host/snapshot.h"

ReplayState replay_state;

enum {
    RECORDING_FIRST_CAPACITY = 256,
    SCRIPTED_FIRST_CAPACITY = 64,
    REPLAY_FIRST_CAPACITY = 256,
    ENTER_KEY = 0x1C,
    ENTER_FRAMES = 10,
    SCRIPTED_DEFAULT_FRAMES = 10,
    SAVED_NOTICE_SECONDS = 3,
    NOT_SAVED_NOTICE_SECONDS = 5,
    QUOTE_MAX = 40,  // characters of a bad line or entry quoted in a message
};

// The recording format's name of the continue file it carries (line 2 of a
// version 2 header); the file read and written is the main program's own
// (rt_play_aids_program), which has that name.
static const char RECORDING_CONTINUE_WORD[] = "GAMEDATA.CFG";

static void list_free(KeyList* list) {
    free(list->items);
    memset(list, 0, sizeof *list);
}

void replay_reset() {
    replay_restore_player_continue_file();
    ReplayState& r = replay_state;
    list_free(&r.recording);
    list_free(&r.replay);
    list_free(&r.scripted);
    memset(&r, 0, sizeof r);
    r.replay_end = -1;
    r.continue_length = -1;
    replay_aids_reset();
}

// Appends a record; the capacity starts at `first` and doubles. Fatal with
// `what` when memory runs out.
static void list_append(KeyList* list, const KeyChange& change, size_t first, const char* what) {
    if (list->count == list->capacity) {
        size_t capacity = list->capacity ? list->capacity * 2 : first;
        KeyChange* items =
            capacity > list->capacity ? (KeyChange*)realloc(list->items, capacity * sizeof(KeyChange)) : nullptr;
        if (!items) rt_fatal("out of memory for %s", what);
        list->items = items;
        list->capacity = capacity;
    }
    list->items[list->count++] = change;
}

static KeyChange make_change(int32_t frame, uint8_t code, int pressed) {
    KeyChange c;
    memset(&c, 0, sizeof c);
    c.frame = frame;
    c.code = code;
    c.pressed = pressed ? 1 : 0;
    return c;
}

static bool is_key_code(int64_t code) { return (code >= 0 && code < KEY_CODES) || code == REPLAY_GOD_CODE; }

static int32_t saturate_frame(int64_t frame) {
    if (frame > INT32_MAX) return INT32_MAX;
    if (frame < INT32_MIN) return INT32_MIN;
    return (int32_t)frame;
}

// ---------------------------------------------------------------------------
// Key changes.

void replay_apply_key(int32_t frame, uint8_t code, int pressed) {
    if (!is_key_code(code)) return;
    KeyChange c = make_change(frame, code, pressed);
    list_append(&replay_state.recording, c, RECORDING_FIRST_CAPACITY, "the key recording");
    if (code == REPLAY_GOD_CODE)
        replay_set_god_mode(c.pressed);
    else
        host_key_change(code, c.pressed);
}

void replay_record_key(int32_t frame, uint8_t code, int pressed) {
    ReplayState& r = replay_state;
    // Live input is shut out while a replay runs.
    if (frame < r.replay_end) return;
    pressed = pressed ? 1 : 0;
    if (code < KEY_CODES) r.live_held[code] = (uint8_t)pressed;
    replay_apply_key(frame, code, pressed);
}

bool replay_is_replaying(int32_t frame) { return frame < replay_state.replay_end; }

void replay_add_scripted_key(int32_t frame, uint8_t code, int32_t frames) {
    KeyList* list = &replay_state.scripted;
    list_append(list, make_change(frame, code, 1), SCRIPTED_FIRST_CAPACITY, "the scripted keys");
    list_append(list, make_change(saturate_frame((int64_t)frame + frames), code, 0), SCRIPTED_FIRST_CAPACITY,
                "the scripted keys");
}

void replay_feed_frame(int32_t previous, int32_t current) {
    ReplayState& r = replay_state;
    while (r.replay_position < r.replay.count && r.replay.items[r.replay_position].frame <= current) {
        KeyChange c = r.replay.items[r.replay_position++];
        replay_apply_key(c.frame, c.code, c.pressed);
    }
    // No frame has ended before the first frame end, so it also takes the
    // scripted changes of frame 0.
    int32_t after = previous > 0 ? previous : -1;
    for (size_t i = 0; i < r.scripted.count; i++) {
        KeyChange c = r.scripted.items[i];
        if (c.frame > after && c.frame <= current) replay_apply_key(current, c.code, c.pressed);
    }
}

void replay_resync_keys(int32_t frame) {
    ReplayState& r = replay_state;
    uint8_t held[KEY_CODES];
    memcpy(held, r.live_held, sizeof held);
    for (size_t i = 0; i + 1 < r.scripted.count; i += 2) {
        const KeyChange& press = r.scripted.items[i];
        const KeyChange& release = r.scripted.items[i + 1];
        if (press.code < KEY_CODES && press.frame <= frame && release.frame > frame) held[press.code] = 1;
    }
    for (int code = 0; code < KEY_CODES; code++) host_key_set_held((uint8_t)code, held[code]);
}

int64_t replay_clock_base() { return replay_state.clock_base; }

// ---------------------------------------------------------------------------
// Reading numbers of settings and recording lines.

static const char* skip_blanks(const char* p) {
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

// A decimal integer with an optional sign; false without digits or beyond
// 64 bits. *p moves past it.
static bool read_dec(const char** p, int64_t* out) {
    const char* s = *p;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') s++;
    if (*s < '0' || *s > '9') return false;
    uint64_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++) {
        if (v > (UINT64_MAX - 9) / 10) return false;
        v = v * 10 + (uint64_t)(*s - '0');
        if (v > (uint64_t)INT64_MAX + (negative ? 1 : 0)) return false;
    }
    *out = negative ? (int64_t)(0 - v) : (int64_t)v;
    *p = s;
    return true;
}

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number of at most 8 digits.
static bool read_hex(const char** p, int64_t* out) {
    const char* s = *p;
    int64_t v = 0;
    int digits = 0;
    for (int d; (d = hex_digit(*s)) >= 0; s++) {
        if (++digits > 8) return false;
        v = v * 16 + d;
    }
    if (!digits) return false;
    *out = v;
    *p = s;
    return true;
}

// A word followed by a blank or the end.
static bool read_word(const char** p, const char* word) {
    size_t n = strlen(word);
    const char* s = skip_blanks(*p);
    if (strncmp(s, word, n) != 0 || (s[n] && s[n] != ' ' && s[n] != '\t')) return false;
    *p = s + n;
    return true;
}

static bool read_dec_word(const char** p, int64_t* out) {
    const char* s = skip_blanks(*p);
    if (!read_dec(&s, out) || (*s && *s != ' ' && *s != '\t')) return false;
    *p = s;
    return true;
}

// A whole setting as one decimal integer (blanks around it allowed).
static bool read_setting(const char* text, int64_t* out) {
    const char* p = skip_blanks(text);
    return read_dec(&p, out) && !*skip_blanks(p);
}

// ---------------------------------------------------------------------------
// Recording files.

// One line without its line feed and carriage return: 1; 0 at the end of
// the file; -1 when it is longer than the buffer or holds a NUL byte (the
// rest of the line is skipped).
static int read_line(FILE* f, char* buf, int size) {
    int n = 0, c, bad = 0;
    while ((c = getc(f)) != EOF && c != '\n') {
        if (c == 0 || n >= size - 1) {
            bad = 1;
            continue;
        }
        buf[n++] = (char)c;
    }
    if (c == EOF && n == 0 && !bad) return 0;
    if (n > 0 && buf[n - 1] == '\r') n--;
    buf[n] = 0;
    return bad ? -1 : 1;
}

static bool is_blank_line(const char* line) { return !*skip_blanks(line); }

// The continue-file field of line 2: "-" for none, else up to 64 bytes as
// pairs of hexadecimal digits. False when it is anything else.
static bool read_continue_field(const char* field, uint8_t* bytes, int32_t* length) {
    size_t n = strlen(field);
    while (n && (field[n - 1] == ' ' || field[n - 1] == '\t')) n--;
    if (n == 1 && field[0] == '-') {
        *length = -1;
        return true;
    }
    if (n % 2 || n > 2 * REPLAY_CONTINUE_MAX) return false;
    for (size_t i = 0; i < n; i += 2) {
        int hi = hex_digit(field[i]), lo = hex_digit(field[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = (uint8_t)(hi * 16 + lo);
    }
    *length = (int32_t)(n / 2);
    return true;
}

// A key line "frame code pressed"; fatal with the line number when it is
// malformed or out of range.
static KeyChange read_key_line(FILE* f, const char* path, long number, const char* line, int32_t end,
                               int32_t last_frame) {
    const char* p = line;
    int64_t frame = 0, code = 0, pressed = 0;
    const char* s = skip_blanks(p);
    bool ok = read_dec(&s, &frame);
    if (ok) {
        const char* t = skip_blanks(s);
        ok = t != s && read_hex(&t, &code);
        s = t;
    }
    if (ok) {
        const char* t = skip_blanks(s);
        ok = t != s && read_dec(&t, &pressed) && !*skip_blanks(t);
    }
    // The recording is closed before a refusal: in a run that goes on after
    // it (the fuzz targets), an open file would stay open for good.
    if (!ok) {
        fclose(f);
        rt_fatal("%s line %ld: \"%.*s\" is not a key change (frame, hexadecimal key code, 0 or 1)", path, number,
                 (int)QUOTE_MAX, line);
    }
    if (!is_key_code(code)) {
        fclose(f);
        rt_fatal("%s line %ld: %llx is not a PC-98 key code (00-7f) or the god-mode change (f0)", path, number,
                 (unsigned long long)code);
    }
    if (pressed != 0 && pressed != 1) {
        fclose(f);
        rt_fatal("%s line %ld: the pressed value %lld is not 0 or 1", path, number, (long long)pressed);
    }
    if (frame < 0 || frame > end) {
        fclose(f);
        rt_fatal("%s line %ld: frame %lld lies outside 0 to the end frame %ld", path, number, (long long)frame,
                 (long)end);
    }
    if (frame < last_frame) {
        fclose(f);
        rt_fatal("%s line %ld: frame %lld comes before frame %ld of the change above it", path, number,
                 (long long)frame, (long)last_frame);
    }
    return make_change((int32_t)frame, (uint8_t)code, (int)pressed);
}

// Reads a recording named by KESTO_LOAD. Every malformed or out-of-range
// part is refused with a message naming the file (and the line).
static void read_recording(const char* path) {
    ReplayState& r = replay_state;
    FILE* f = fopen(path, "rb");
    if (!f) rt_fatal("cannot open the recording %s", path);
    char line[REPLAY_LINE_SIZE];
    long number = 1;

    // Line 1: "kesto-record 2 base %lld end %ld stage %d" (version 1 without the stage).
    int64_t version = 0, base = 0, end = 0, stage = 0;
    const char* p = line;
    bool ok = read_line(f, line, sizeof line) == 1 && read_word(&p, "kesto-record") && read_dec_word(&p, &version) &&
              (version == 1 || version == 2) && read_word(&p, "base") && read_dec_word(&p, &base) &&
              read_word(&p, "end") && read_dec_word(&p, &end);
    if (!ok || (version == 1 && *skip_blanks(p))) {
        int read_error = ferror(f);
        fclose(f);
        if (read_error) rt_fatal("cannot read the recording %s", path);
        rt_fatal("%s is not a kesto recording", path);
    }
    if (base < 0 || base > REPLAY_CLOCK_BASE_MAX) {
        fclose(f);
        rt_fatal("%s: the clock base %lld is out of range (0 to %lld)", path, (long long)base,
                 (long long)REPLAY_CLOCK_BASE_MAX);
    }
    if (end < 0 || end > INT32_MAX) {
        fclose(f);
        rt_fatal("%s: the end frame %lld is out of range (0 to %ld)", path, (long long)end, (long)INT32_MAX);
    }
    r.clock_base = base;
    r.replay_end = (int32_t)end;

    if (version == 2) {
        // " stage %d", then line 2: "file GAMEDATA.CFG " and the continue file.
        ok = read_word(&p, "stage") && read_dec_word(&p, &stage) && !*skip_blanks(p);
        number++;
        const char* q = line;
        ok = ok && read_line(f, line, sizeof line) == 1 && read_word(&q, "file") &&
             read_word(&q, RECORDING_CONTINUE_WORD);
        if (!ok) {
            fclose(f);
            rt_fatal("%s: bad version 2 header", path);
        }
        if (stage < 0 || stage > REPLAY_STAGES) {
            fclose(f);
            rt_fatal("%s: the stage %lld is out of range (0 to %d)", path, (long long)stage, (int)REPLAY_STAGES);
        }
        if (!read_continue_field(skip_blanks(q), r.continue_file, &r.continue_length)) {
            fclose(f);
            rt_fatal("%s line 2: the continue file is neither \"-\" nor at most %d bytes in hexadecimal", path,
                     (int)REPLAY_CONTINUE_MAX);
        }
        r.stage = (int32_t)stage;
    }

    // Key lines; blank lines are skipped.
    int32_t last_frame = 0;
    for (;;) {
        number++;
        int got = read_line(f, line, sizeof line);
        if (got == 0) break;
        if (got < 0) {
            fclose(f);
            rt_fatal("%s line %ld: longer than %d characters or holding a NUL byte", path, number,
                     (int)REPLAY_LINE_SIZE - 1);
        }
        if (is_blank_line(line)) continue;
        if (r.replay.count >= REPLAY_MAX_RECORDS) {
            fclose(f);
            rt_fatal("%s: more than %d key changes", path, (int)REPLAY_MAX_RECORDS);
        }
        KeyChange c = read_key_line(f, path, number, line, r.replay_end, last_frame);
        last_frame = c.frame;
        list_append(&r.replay, c, REPLAY_FIRST_CAPACITY, "the recording");
    }
    int read_error = ferror(f);
    fclose(f);
    if (read_error) rt_fatal("cannot read the recording %s", path);

    // The recording's continue file replaces the save folder's for this run
    // (version 1 carries none and leaves the folder alone).
    if (version == 2) {
        replay_keep_player_continue_file();
        if (r.continue_length >= 0)
            dos_write_save_file(rt_play_aids_program->continue_file, r.continue_file, r.continue_length);
    }
    rt_log("replay %s: %zu key changes up to frame %ld", path, r.replay.count, (long)r.replay_end);
}

const char* replay_session_path() {
    const char* env = settings().save;
    if (env && env[0]) return env;
    ReplayState& r = replay_state;
    if (!r.path[0]) {
        const char* user = dos_user_dir();
        int n = snprintf(r.path, sizeof r.path, "%s/save.rec", user);
        if (n < 0 || n >= (int)sizeof r.path) r.path[0] = 0;
    }
    return r.path;
}

// Writes the recording file; false on any failed write.
static bool write_recording(FILE* f, int32_t frame) {
    const ReplayState& r = replay_state;
    bool ok = fprintf(f, "kesto-record 2 base %lld end %ld stage %d\nfile %s ", (long long)r.clock_base,
                      (long)frame, (int)r.stage, RECORDING_CONTINUE_WORD) > 0;
    if (r.continue_length < 0) {
        ok = ok && fputs("-", f) >= 0;
    } else {
        for (int32_t i = 0; ok && i < r.continue_length; i++) ok = fprintf(f, "%02x", r.continue_file[i]) > 0;
    }
    ok = ok && fputc('\n', f) != EOF;
    for (size_t i = 0; ok && i < r.recording.count; i++) {
        const KeyChange& c = r.recording.items[i];
        ok = fprintf(f, "%ld %02x %u\n", (long)c.frame, (unsigned)c.code, (unsigned)c.pressed) > 0;
    }
    return ok && !ferror(f);
}

void replay_save_session(int32_t frame) {
    const ReplayState& r = replay_state;
    if (r.loaded_from_state) {
        rt_log("no replay save after a snapshot load: the recording does not start at the program start");
        return;
    }
    // Written beside the old file and moved over it only when complete, so a
    // failed save never damages an earlier recording.
    const char* path = replay_session_path();
    char temp[REPLAY_PATH_SIZE + 8];
    int n = snprintf(temp, sizeof temp, "%s.new", path);
    bool ok = path[0] && n > 0 && n < (int)sizeof temp;
    FILE* f = ok ? fopen(temp, "wb") : nullptr;
    if (f) {
        ok = write_recording(f, frame);
        if (fclose(f) != 0) ok = false;
        if (ok && host_replace_file(temp, path) != 0) ok = false;
        if (!ok) remove(temp);
    } else {
        ok = false;
    }
    if (!ok) {
        rt_log("cannot write the save %s", path);
        host_osd_message("The session cannot be saved: the save folder cannot be written.", NOT_SAVED_NOTICE_SECONDS);
        return;
    }
    rt_log("saved: %s (frame %ld, %zu key changes)", path, (long)frame, r.recording.count);
    host_osd_message("Session saved (F9 loads it)", SAVED_NOTICE_SECONDS);
}

// ---------------------------------------------------------------------------
// Scripted keys.

// KESTO_KEYS: "frame:code[:frames]" entries separated by ","; frame and
// length decimal, the key code hexadecimal, the length 10 when left out.
// A malformed entry ends the list with a message; the entries before it stay.
static void read_scripted_keys(const char* text) {
    const char* p = text;
    if (!*skip_blanks(p)) return;
    for (int entry = 1;; entry++) {
        const char* start = skip_blanks(p);
        const char* s = start;
        int64_t frame = 0, code = 0, frames = SCRIPTED_DEFAULT_FRAMES;
        bool ok = read_dec(&s, &frame) && *s == ':';
        if (ok) {
            s++;
            ok = read_hex(&s, &code);
        }
        if (ok && *s == ':') {
            s++;
            ok = read_dec(&s, &frames);
        }
        s = skip_blanks(s);
        ok = ok && (!*s || *s == ',') && frame >= 0 && frame <= INT32_MAX && is_key_code(code) && frames >= 0 &&
             frames <= INT32_MAX;
        if (!ok) {
            const char* comma = strchr(start, ',');
            int length = comma ? (int)(comma - start) : (int)strlen(start);
            rt_log("KESTO_KEYS: entry %d \"%.*s\" is not frame:key[:frames] (decimal frame, hexadecimal key code "
                   "00-7f or f0, decimal length): it and the entries after it are ignored",
                   entry, length < QUOTE_MAX ? length : (int)QUOTE_MAX, start);
            return;
        }
        replay_add_scripted_key((int32_t)frame, (uint8_t)code, (int32_t)frames);
        if (*s != ',') return;
        p = s + 1;
        if (!*skip_blanks(p)) return;
    }
}

static void read_enter_at(const char* text) {
    int64_t frame;
    if (!read_setting(text, &frame) || frame > INT32_MAX) {
        rt_log("KESTO_ENTER_AT=%s is not a frame number: ignored", text);
        return;
    }
    if (frame >= 0) replay_add_scripted_key((int32_t)frame, ENTER_KEY, ENTER_FRAMES);
}

// The integer value of KESTO_STAGE; 0 (nothing to do) when unset or not a number.
static int64_t stage_setting() {
    const char* v = settings().stage;
    if (!v) return 0;
    const char* p = skip_blanks(v);
    int64_t stage;
    if (!read_dec(&p, &stage)) {
        rt_log("KESTO_STAGE=%s is not a stage number: ignored", v);
        return 0;
    }
    if (stage > REPLAY_STAGES) rt_fatal("KESTO_STAGE=%s: the game has the stages 1 to %d", v, (int)REPLAY_STAGES);
    return stage;
}

// ---------------------------------------------------------------------------
// Start-up.

void replay_init() {
    replay_reset();
    ReplayState& r = replay_state;
    r.clock_base = (int64_t)time(nullptr);
    const char* load = settings().load;
    if (load && load[0]) {
        read_recording(load);
    } else {
        int64_t stage = stage_setting();
        if (stage < 1) {
            uint8_t buffer[REPLAY_CONTINUE_MAX];
            const PlayAidsProgram* p = rt_play_aids_program;
            r.continue_length = p ? dos_read_file(p->continue_file, buffer, sizeof buffer) : -1;
            if (r.continue_length > 0) memcpy(r.continue_file, buffer, (size_t)r.continue_length);
        } else {
            r.stage = (int32_t)stage;
            replay_stage_select(r.stage, r.continue_file);
            r.continue_length = rt_play_aids_program->continue_size;
        }
    }
    if (const char* keys = settings().keys) read_scripted_keys(keys);
    if (const char* enter = settings().enter_at) read_enter_at(enter);
    replay_godmode_setting();
}

// ---------------------------------------------------------------------------
// Saver: the clock base and the god-mode toggle.

void replay_save_state(StateStream* stream) {
    ReplayState& r = replay_state;
    state_io(stream, &r.clock_base, 8);
    state_io(stream, &replay_aids.god_toggle, 4);
    if (!state_is_loading(stream)) return;
    // A loaded state is outside input.
    if (r.clock_base < 0 || r.clock_base > REPLAY_CLOCK_BASE_MAX) {
        rt_log("state: the clock base %lld is out of range: the current time is taken", (long long)r.clock_base);
        r.clock_base = (int64_t)time(nullptr);
    }
    replay_aids.god_toggle = replay_aids.god_toggle ? 1 : 0;
    // The recording no longer starts at the program start.
    r.recording.count = 0;
    r.loaded_from_state = 1;
}
