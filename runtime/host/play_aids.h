// Play aids that reach into the running main program "JO.EXE" (or
// "en/JO.EXE") from outside: the stage select through its continue file,
// god mode and the game-speed notice. They touch the program's data only.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/host/continue_rule.h"

// The main program's data segment lies at its load segment + 06E7h; the
// words and bytes the play aids use there.
enum : uint16_t {
    JO_DATA_PARAGRAPHS = 0x06E7,
    JO_FRAME_VSYNCS = 0x2A8C,  // word: vertical syncs per game frame, 0-10
    JO_LIVES = 0x29E2,         // byte
    JO_COUNT_99 = 0x29E3,      // byte
    JO_GAUGE = 0x29EC,         // word, at most 7999
    JO_STAGE_CLEARED = 0x2A2A,  // byte: 1 from the clear to the next stage
};
enum {
    JO_GOD_LIVES = 6,
    JO_GOD_COUNT = 9,
    JO_GOD_GAUGE = 0x1F3F,
    JO_SPEED_MAX = 10,
};

struct PlayAids {
    int32_t god_mode;    // 1 while god mode is on
    int32_t god_toggle;  // the value the G key inverts
    int32_t last_speed;  // speed word seen at the previous frame end; -1 none
};
extern PlayAids replay_aids;

// Where the main program keeps the reference record its reader checks
// against: this offset of the load image of "JO.EXE" (data segment 06E7h,
// offset A2F1h), the same in both builds.
enum : uint32_t { JO_CONTINUE_REFERENCE_IMAGE = 0x06E7u * 16 + 0xA2F1u };
// The 16 reference bytes from the game's "JO.EXE" (unpacked first when the
// file is EXEPACK-packed): 0, or -1 when the file is missing, damaged or too
// short to hold them.
int replay_jo_reference(uint8_t* reference);

// Stage select for stage 1-10: the main program's own reference record,
// transformed for stage - 1, is written into the save folder and copied to
// `record` (16 bytes). Fatal when "JO.EXE" does not hold the record.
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
