// This front end's entries of the record that the layers below call.
#include <SDL3/SDL_timer.h>

#include "runtime/core/front_end.h"
#include "runtime/host/audio.h"
#include "runtime/host/host.h"
#include "runtime/host/replay.h"
#include "runtime/host/rom.h"
#include "runtime/host/slots.h"

static int64_t sdl_now_ns() { return (int64_t)SDL_GetTicksNS(); }
static void sdl_sleep_ms(uint32_t ms) { SDL_Delay(ms); }

void host_install_front_end() {
    FrontEnd& f = rt_front_end;
    f.init = host_init;
    f.frame = host_frame;
    f.audio_push = host_audio_push;
    f.audio_queued_seconds = host_audio_queued_seconds;
    f.notice = host_osd_message;
    f.error_box = host_error_box;
    f.now_ns = sdl_now_ns;
    f.sleep_ms = sdl_sleep_ms;
    f.find_rom = host_find_rom;
    f.read_rom = host_read_rom;
    f.replay_init = replay_init;
    f.replay_is_replaying = replay_is_replaying;
    f.replay_clock_base = replay_clock_base;
    f.replay_record_key = replay_record_key;
    f.replay_god_toggle = replay_god_toggle;
    f.replay_resync_keys = replay_resync_keys;
    f.replay_feed_frame = replay_feed_frame;
    f.replay_play_aids = replay_play_aids;
    f.state_expire_request = state_expire_request;
    f.replay_save_session = replay_save_session;
    f.state_checkpoint = state_checkpoint;
}

// Every program linked with this front end (kesto and the test programs)
// starts with the record filled, before main.
[[maybe_unused]] static const bool installed = (host_install_front_end(), true);
