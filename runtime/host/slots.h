// Save-state slots "state%d.sav" (a 56-byte header, then the snapshot) and the
// checkpoint at the top of the main program's frame loop, where requests from
// the keys and from the environment are carried out.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/core/log.h"

struct StateFileHeader {
    char magic[8];          // "KESTOSAV"
    uint32_t version;       // 3
    char game_id[4];        // "ja" or "en", NUL-filled
    uint32_t stage;         // story chapter at save time
    uint32_t cycles_per_ms; // the instruction rate (KESTO_CYCLES) the machine ran at
    int64_t save_time;      // seconds since 1970
    uint64_t fingerprint;   // state_fingerprint of the saving machine
    uint64_t payload_length;
    uint64_t payload_hash;  // FNV-1a 64 of the payload
};
static_assert(sizeof(StateFileHeader) == 56, "StateFileHeader layout");

enum {
    STATE_VERSION = 3,  // 1: without the instruction rate, 2: without the text display controller
    STATE_SLOTS = 9,
    STATE_PATH_SIZE = 600,
    STATE_TEMP_PATH_SIZE = 620,
    STATE_EXPIRE_FRAMES = 60,
    STATE_NOTICE_SECONDS = 3,
};
static const uint64_t STATE_MAX_PAYLOAD = 0xFFFFFFF;

// Called by the main game program at the top of its frame loop.
void state_checkpoint(CpuState* cpu, uint16_t position);
// F5 (0: save) and F9 (nonzero: load) on the current slot at the next checkpoint.
void state_request(int load);
// F6 (-1) and F7 (+1): the slot walks 1 to 9 and wraps; tells what it holds.
void state_select_slot(int delta);
// At every frame end: drops a request that no checkpoint took for 60 frames.
void state_expire_request();

void state_save_slot(CpuState* cpu, int slot);
void state_load_slot(CpuState* cpu, int slot);
// The header and payload of a slot file (the payload in a buffer that the
// slots keep, good until the next read); null when the file is missing,
// foreign, truncated or too large.
uint8_t* state_read_slot_file(int slot, StateFileHeader* header, uint64_t* size);
// Formats a notice (at most 255 characters), logs it with "state: " and shows
// it for 3 seconds.
void state_message(const char* format, ...) RT_PRINTF_FORMAT(1, 2);

// What a slot file must match: the loaded programs, the DOS run, the sound
// setting and the EGC.
uint64_t state_fingerprint(const CpuState* cpu);
// "%s/state%d.sav" in KESTO_STATE_DIR or the user-data folder; -1 (out = "")
// when it does not fit.
int state_slot_path(int slot, char* out, int size);

// Test seams.
int state_current_slot();
int state_pending_request();  // 0 none, 1 save, 2 load
// Checkpoints taken since the last reset, and the position the last one was
// given.
uint64_t state_checkpoint_count();
uint16_t state_checkpoint_position();
// Back to the start: slot 1, no request, settings not read yet.
void state_slots_reset();
