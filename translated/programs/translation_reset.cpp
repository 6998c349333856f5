// The translation's own state outside the machine's memory, back to its
// start-up value at each machine reset (rt_game_reset): what the programs have
// logged once. Their other statics are set before each use or are constant.
#include "runtime/core/game.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/ja/pmdb2/pmdb2_part.h"
#include "translated/ja/story10/story10.h"
#include "translated/ja/virura/virura.h"
#include "translated/modules/grpput/grpsheet.h"
#include "translated/modules/grpsvc/grpsvc.h"

static void translation_reset() {
    jo_once_logs_reset();
    jo_cut_log_reset();
    pdr_once_logs_reset();
    pmdb2_once_logs_reset();
    grpsvc_fill_log_reset();
    grpsheet_log_reset();
    virura_map_log_reset();
    enemy10_log_reset();
    story10_log_reset();
}

[[maybe_unused]] static const bool translation_reset_registered = (rt_game_reset = translation_reset, true);
