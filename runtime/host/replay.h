// Key recorder: every key change that reaches the emulated keyboard passes
// through replay_apply_key, which applies it and appends it to the
// recording. A recording written to "save.rec" is replayed by a later run
// (KESTO_LOAD) up to the frame at which it was saved; scripted keys
// (KESTO_KEYS, KESTO_ENTER_AT) go the same way. The machine calls
// replay_init, replay_feed_frame, replay_record_key, ... through the front
// end's record (runtime/core/front_end.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/pc98/pc98.h"

void replay_init();
bool replay_is_replaying(int32_t frame);
void replay_feed_frame(int32_t previous, int32_t current);
void replay_record_key(int32_t frame, uint8_t code, int pressed);
void replay_god_toggle(int32_t frame, uint8_t code);
void replay_resync_keys(int32_t frame);
int64_t replay_clock_base();
void replay_save_session(int32_t frame);
void replay_play_aids(CpuState* cpu);

// Key code of a god-mode change: its pressed byte is the new god-mode value.
enum : uint8_t { REPLAY_GOD_CODE = 0xF0 };

// One key change.
struct KeyChange {
    int32_t frame;    // frame index
    uint8_t code;     // PC-98 key code 00h-7Fh, or REPLAY_GOD_CODE
    uint8_t pressed;  // 1 press, 0 release (god mode: the new value)
    uint8_t zero[2];
};
static_assert(sizeof(KeyChange) == 8, "KeyChange layout");

struct KeyList {
    KeyChange* items;
    size_t count;
    size_t capacity;
};

enum {
    REPLAY_CONTINUE_MAX = 64,      // bytes of the continue file carried by a recording
    REPLAY_PATH_SIZE = 512,        // the default recording path
    REPLAY_LINE_SIZE = 256,        // longest line of a recording file
    REPLAY_MAX_RECORDS = 1 << 24,  // key changes a recording file may hold
    REPLAY_STAGES = 10,            // stages of the game (KESTO_STAGE 1-10)
};
// Largest clock base a recording or a save state may carry (9999-12-31).
static const int64_t REPLAY_CLOCK_BASE_MAX = 253402300799LL;

struct ReplayState {
    KeyList recording;       // every change applied, in order
    KeyList replay;          // records read from the recording file
    size_t replay_position;  // next replay record to apply
    int32_t replay_end;      // frame up to which the replay runs; -1 none
    KeyList scripted;        // press/release pairs
    uint8_t live_held[128];  // held state as the live input left it
    int64_t clock_base;      // seconds since 1970 at frame 0
    int32_t stage;           // KESTO_STAGE, or the stage of a version 2 recording
    uint8_t continue_file[REPLAY_CONTINUE_MAX];  // the captured continue file
    int32_t continue_length;                     // its length; -1 none
    int32_t loaded_from_state;  // a save state was loaded: the recording no longer starts at frame 0
    char path[REPLAY_PATH_SIZE];  // default recording path, built once
};
extern ReplayState replay_state;

// Records and applies one change (every source ends here). Codes other than
// 00h-7Fh and F0h are no keys and are dropped; pressed counts as 0 or 1.
void replay_apply_key(int32_t frame, uint8_t code, int pressed);
// A press at `frame` and its release `frames` later (saturated at the
// largest frame index).
void replay_add_scripted_key(int32_t frame, uint8_t code, int32_t frames);
// KESTO_SAVE when set and not empty, else "save.rec" in the user-data
// folder ("" when that path does not fit).
const char* replay_session_path();

// Savers of the clock base and god-mode toggle, and of god mode, are
// declared in runtime/host/snapshot.h.

// Back to the state before replay_init; a continue file kept aside is put
// back first (tests; replay_init starts with it).
void replay_reset();
