// The main program as the front end's play aids reach it: its file, its
// names as a loaded program (this build's and the English one's, whose data
// lies at the same places) and the places in its data segment, by this
// translation's own names. Registered when the program starts.
#include "runtime/core/game.h"
#include "translated/ja/jo/jo.h"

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
    (uint32_t)JO_SEG_DATA * 16 + JO_CONTINUE_REFERENCE,
};

[[maybe_unused]] static const bool jo_play_aids_registered = (rt_play_aids_program = &jo_play_aids, true);
