// The main program as the front end's play aids reach it: its file, its
// names as a loaded program (this build's and the English one's, whose data
// lies at the same places), the places in its data segment by this
// translation's own names, the values god mode keeps and its continue file
// with the rule of its records. Registered when the program starts.
#include "runtime/core/game.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_continue_rule.h"

static const char* const jo_program_names[] = {"JO.EXE", "en/JO.EXE", nullptr};

static const PlayAidsProgram jo_play_aids = {
    "JO.EXE",
    jo_program_names,
    JO_SEG_DATA,
    JO_FRAME_VSYNCS,
    JO_HEALTH,
    JO_COUNT_99,
    JO_GAUGE,
    JO_STAGE_CLEARED,
    10,      // speed_max
    6,       // god_health
    9,       // god_count_99
    0x1F3F,  // god_gauge
    "GAMEDATA.CFG",
    JO_CONTINUE_SIZE,
    (uint32_t)JO_SEG_DATA * 16 + JO_CONTINUE_REFERENCE,
    replay_continue_record,
};
static_assert((int)JO_CONTINUE_SIZE <= (int)PLAY_AIDS_CONTINUE_MAX, "the play aids' continue buffers");

[[maybe_unused]] static const bool jo_play_aids_registered = (rt_play_aids_program = &jo_play_aids, true);
