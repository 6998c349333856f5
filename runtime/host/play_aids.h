// Play aids that reach into the running main program "JO.EXE" (or
// "en/JO.EXE") from outside: the stage select through its continue file,
// god mode and the game-speed notice. They touch the program's data only.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// The main program's data segment lies at its load segment + 06E7h; the
// words and bytes the play aids use there.
enum : uint16_t {
    JO_DATA_PARAGRAPHS = 0x06E7,
    JO_FRAME_VSYNCS = 0x2A8C,  // word: vertical syncs per game frame, 0-10
    JO_LIVES = 0x29E2,         // byte
    JO_COUNT_99 = 0x29E3,      // byte
    JO_GAUGE = 0x29EC,         // word, at most 7999
};
enum {
    JO_GOD_LIVES = 6,
    JO_GOD_COUNT = 9,
    JO_GOD_GAUGE = 0x1F3F,
    JO_SPEED_MAX = 10,
    JO_CONTINUE_SIZE = 16,  // "GAMEDATA.CFG"
    JO_STAGE_COUNT = 10,    // stage indices 0-9
};

// The continue-file rule, the one definition shared by the stage select and
// the main program's own writer and reader of "GAMEDATA.CFG". A continue
// record is the game's own 16-byte file with the stage index (0-9) added to
// every byte at an even position (0, 2, ... 14) and subtracted from every
// byte at an odd position (1, 3, ... 15), each modulo 256; stage index 0
// gives the game's file unchanged.
//
// Builds the record for a stage index (taken modulo 256 like the bytes).
void replay_continue_record(const uint8_t* original, int stage_index, uint8_t* record);
// Reads a record back: the stage index is the difference of byte 0, and the
// record counts only when it is 0-9 and all 16 bytes follow the rule.
// Returns the stage index, or -1 when the record fails the check.
int replay_continue_stage(const uint8_t* original, const uint8_t* record);

struct PlayAids {
    int32_t god_mode;    // 1 while god mode is on
    int32_t god_toggle;  // the value the G key inverts
    int32_t last_speed;  // speed word seen at the previous frame end; -1 none
};
extern PlayAids replay_aids;

// Stage select for stage 1-10: the game's own continue file, transformed
// for stage - 1, is written into the save folder and copied to `record`
// (16 bytes). Fatal when the game's file is missing or not 16 bytes long.
void replay_stage_select(int stage, uint8_t* record);
// KESTO_GODMODE (a step of replay_init).
void replay_godmode_setting();
// A god-mode change (only through replay_apply_key, code F0h).
void replay_set_god_mode(int on);

// A replay or a stage select brings a continue file of its own into the
// save folder. Before the first such change the player's file there is
// moved aside (to "GAMEDATA.CFG.player"); when the run ends it is put back
// and the run's own file removed, so the save folder is left as it was.
void replay_keep_player_continue_file();
// Puts the kept file back (at exit, and by replay_reset). Without a kept
// file of this run, a backup left by a run that did not end normally is put
// back instead.
void replay_restore_player_continue_file();

// Back to the start: god mode off, no speed seen (tests).
void replay_aids_reset();
