// Weak minimal key recorder and play aids until their own definitions land:
// nothing is recorded or replayed, the clock starts at the time of the first
// question.
#include <time.h>

#include "runtime/pc98/pc98.h"

__attribute__((weak)) void replay_init() {}
__attribute__((weak)) bool replay_is_replaying(int32_t) { return false; }
__attribute__((weak)) void replay_feed_frame(int32_t, int32_t) {}
__attribute__((weak)) void replay_record_key(int32_t, uint8_t, int) {}
__attribute__((weak)) void replay_god_toggle(int32_t, uint8_t) {}
__attribute__((weak)) void replay_resync_keys(int32_t) {}
__attribute__((weak)) int64_t replay_clock_base() {
    static int64_t base = (int64_t)time(nullptr);
    return base;
}
__attribute__((weak)) void replay_save_session(int32_t) {}
__attribute__((weak)) void replay_play_aids(CpuState*) {}
