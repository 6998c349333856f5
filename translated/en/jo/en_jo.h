// The English build of the main program runs the Japanese translation: the
// same code at the same offsets, with a few stretches patched in place. Its
// entries are the Japanese program's functions under en_ names; what the
// builds do differently comes from the build record (jo_build) and from
// English-only code that the shared routines call.
//
// Other names of the same things in the English build's description (the
// code keeps the Japanese names):
//
//     English name            here
//     jo_lives                jo_health, DS:29E2h (JO_HEALTH)
//     en_jo_guard_timer       JO_PLAYER_HURT_TIMER, DS:29E0h
//     en_jo_score             JO_SCORE, JO_SCORE_HIGH, DS:29E4h
//     en_jo_facing            JO_PLAYER_FACING, DS:29EFh
//     en_jo_stage_cleared     JO_STAGE_CLEARED, DS:2A2Ah
//     en_jo_player_x/_y       JO_PLAYER_VIEW_X/_Y, DS:2A07h/2A09h
//     en_jo_world_x/_y        JO_PLAYER_X/_Y, DS:2A15h/2A17h
//     en_jo_magic             JO_SPECIAL_ENERGY, DS:29EBh
//     en_jo_far_vector        JO_FAR_TARGET, CS:08F2h
//     en_jo_vsync_count       JO_VSYNC_COUNTER, CS:166Dh
//     en_jo_set_flags8 ...    the shared helpers jo_set_flags8, jo_read8 ...
#pragma once
#include "translated/ja/jo/jo.h"

RT_DECLARE_EN_ALIASES(JO_ENTRIES, jo)

// The English build's values of the build record.
extern const JoBuild jo_english_build;
// The English build's code of a character byte of the string routines (the
// record's string_code).
void jo_en_string_code(CpuState* cpu);
