// Play aids that reach into the running main program from outside: the
// stage select through its continue file, god mode and the game-speed
// notice. They touch the program's data only, at the places, with the values
// and by the continue-file rule that the main program's translation
// registers (rt_play_aids_program, runtime/core/game.h).
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/core/game.h"

struct PlayAids {
    int32_t god_mode;    // 1 while god mode is on
    int32_t god_toggle;  // the value the G key inverts
    int32_t last_speed;  // speed word seen at the previous frame end; -1 none
};
extern PlayAids replay_aids;

// The reference record (continue_size bytes) from the main program's file in
// the game (unpacked first when the file is EXEPACK-packed): 0, or -1 when no
// program is registered or the file is missing, damaged or too short to hold
// it.
int replay_jo_reference(uint8_t* reference);

// Stage select for stage 1-10: the main program's own reference record,
// transformed for stage - 1, is written into the save folder and copied to
// `record` (continue_size bytes). Fatal when no main program is registered
// or its file does not hold the record.
void replay_stage_select(int stage, uint8_t* record);
// KESTO_GODMODE (a step of replay_init).
void replay_godmode_setting();
// A god-mode change (only through replay_apply_key, code F0h).
void replay_set_god_mode(int on);

// A replay or a stage select brings a continue file of its own into the
// save folder. Before the first such change the player's file there is
// moved aside (its name and ".player"); when the run ends it is put back
// and the run's own file removed, so the save folder is left as it was.
void replay_keep_player_continue_file();
// Puts the kept file back (at exit, and by replay_reset). Without a kept
// file of this run, a backup left by a run that did not end normally is put
// back instead.
void replay_restore_player_continue_file();

// Back to the start: god mode off, no speed seen (tests).
void replay_aids_reset();
