#include "runtime/core/front_end.h"

#include <time.h>

#include "runtime/core/platform.h"

static int none_init() { return 0; }
static void none_frame() {}
static void none_audio_push(const int16_t*, int) {}
static double none_audio_queued_seconds() { return -1.0; }
static void none_notice(const char*, int) {}
static void none_error_box(const char*) {}
// No folders to search: the ROM counts as switched off.
static int none_find_rom(const char*, const char*, const char*, char*, size_t) { return -1; }
static int none_read_rom(const char*, void*, size_t) { return HOST_ROM_CANNOT_READ; }
static void none_replay_init() {}
static bool none_replay_is_replaying(int32_t) { return false; }
// The emulated wall clock starts at the host's time of day, as with the recorder.
static int64_t none_replay_clock_base() { return (int64_t)time(nullptr); }
static void none_replay_record_key(int32_t, uint8_t, int) {}
static void none_replay_god_toggle(int32_t, uint8_t) {}
static void none_replay_resync_keys(int32_t) {}
static void none_replay_feed_frame(int32_t, int32_t) {}
static void none_replay_play_aids(CpuState*) {}
static void none_state_expire_request() {}
static void none_replay_save_session(int32_t) {}
static void none_state_checkpoint(CpuState*, uint16_t) {}

// Constant-initialised, so that the front end may fill rt_front_end from
// its own static initialisation.
static constexpr FrontEnd none = {
    none_init,
    none_frame,
    none_audio_push,
    none_audio_queued_seconds,
    none_notice,
    none_error_box,
    host_monotonic_ns,
    host_sleep_ms,
    none_find_rom,
    none_read_rom,
    none_replay_init,
    none_replay_is_replaying,
    none_replay_clock_base,
    none_replay_record_key,
    none_replay_god_toggle,
    none_replay_resync_keys,
    none_replay_feed_frame,
    none_replay_play_aids,
    none_state_expire_request,
    none_replay_save_session,
    none_state_checkpoint,
};

extern const FrontEnd rt_front_end_none = none;
FrontEnd rt_front_end = none;
