// The main program's continue-file rule, the one definition shared by its
// own writer and reader of "GAMEDATA.CFG" and by the front end's stage
// select, which reaches it through the play aids' record (runtime/core/game.h).
#pragma once
#include <stdint.h>

enum {
    JO_CONTINUE_SIZE = 16,  // "GAMEDATA.CFG"
    JO_STAGE_COUNT = 10,    // stage indices 0-9
};

// A continue record is the main program's reference record (16 bytes) with
// the stage index (0-9) added to every byte at an even position (0, 2, ...
// 14) and subtracted from every byte at an odd position (1, 3, ... 15), each
// modulo 256; stage index 0 gives the reference unchanged.
//
// 1 when position i (0-15) adds the stage index, 0 when it subtracts it.
static inline int replay_continue_adds(int i) { return i % 2 == 0; }
// Builds the record for a stage index (taken modulo 256 like the bytes).
void replay_continue_record(const uint8_t* original, int stage_index, uint8_t* record);
// Reads a record back: the stage index is the difference of byte 0, and the
// record counts only when it is 0-9 and all 16 bytes follow the rule.
// Returns the stage index, or -1 when the record fails the check.
int replay_continue_stage(const uint8_t* original, const uint8_t* record);
