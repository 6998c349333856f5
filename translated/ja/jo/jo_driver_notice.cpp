// Without the EGC the main program loads GRPGDC.COM (jo_load_driver), which
// the English translation did not change: it converts text codes the
// Japanese way, so English text comes out as other characters. The machine
// says so at start-up when it runs the English build without the EGC.
#include "runtime/core/game.h"

[[maybe_unused]] static const bool jo_driver_notice_registered =
    (rt_no_egc_english_notice =
         "GRPGDC.COM has no English text conversion: without the EGC (KESTO_EGC=0) English text shows "
         "wrong characters.",
     true);
