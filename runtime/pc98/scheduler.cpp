// The scheduler that polling points reach: pacing, timer, sound-board
// interrupt, frame end, interrupt delivery and the next deadline.
#include <stdlib.h>

#include "runtime/core/log.h"
#include "runtime/core/front_end.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "runtime/pc98/watch.h"

// Longest wait for the audio queue in one scheduler call. The device drains
// a full queue (0.2 s) to the pacing level in some 130 ms; a queue that does
// not get there within this bound has stopped draining.
enum { AUDIO_WAIT_LIMIT_MS = 250 };
static const double AUDIO_QUEUE_TARGET_S = 0.07;

#ifdef KESTO_FUZZ
volatile uint64_t pc98_watch_scheduler_runs;
volatile uint64_t pc98_watch_charged;
#endif

static int audio_stalled;  // the queue stopped draining: follow the wall clock
static int audio_stall_logged;

static void pace_by_wall_clock() {
    Pc98Clock& c = pc98_clock;
    int64_t host = pc98_host_now_ns();
    int64_t w = host - c.host_offset_ns;  // emulated time the wall clock has reached
    if (w + 2000000 < c.now_ns) {
        pc98_host_sleep_ms((uint32_t)((c.now_ns - w) / 1000000));
    } else if (c.now_ns < w - 100000000) {
        c.host_offset_ns = host - c.now_ns;  // drop the lag, do not catch up
    }
}

static void pace() {
    double q = rt_front_end.audio_queued_seconds();
    if (q < 0) {
        pace_by_wall_clock();
        return;
    }
    if (audio_stalled) {
        if (q > AUDIO_QUEUE_TARGET_S) {
            pace_by_wall_clock();
            return;
        }
        audio_stalled = 0;
    }
    int waited = 0;
    while (q > AUDIO_QUEUE_TARGET_S) {
        if (waited >= AUDIO_WAIT_LIMIT_MS) {
            audio_stalled = 1;
            if (!audio_stall_logged) {
                audio_stall_logged = 1;
                rt_log("pc98: audio output is not draining (%.3f s queued): pacing by the "
                       "wall clock",
                       q);
            }
            pace_by_wall_clock();
            return;
        }
        pc98_host_sleep_ms(2);
        waited += 2;
        q = rt_front_end.audio_queued_seconds();
    }
    pc98_clock.host_offset_ns = pc98_host_now_ns() - pc98_clock.now_ns;
}

void pc98_reset_pacing() {
    audio_stalled = 0;
    audio_stall_logged = 0;
}

// Frame-end work; p is the frame index of the previous frame end.
static void end_frame(CpuState* cpu, int32_t p, int32_t f) {
    Pc98Clock& c = pc98_clock;
    c.frame_index = f;
    c.frame_counter++;
    if (pc98_sound_mode >= 2) board_flush_audio();
    video_dump_frame(c.frame_counter);
    rt_front_end.frame();
    if (c.max_frames >= 0 && c.frame_counter >= c.max_frames) {
        rt_log("frame limit %ld reached: stop (instructions %llu, state %016llx)",
               (long)c.max_frames, (unsigned long long)cpu->cycles,
               (unsigned long long)pc98_state_hash(cpu));
        rt_end_process(0);
    }
    if (pc98_pic.vsync_armed) pic_raise(2);
    rt_front_end.replay_feed_frame(p, f);
    rt_front_end.replay_play_aids(cpu);
    rt_front_end.state_expire_request();
    if (p < c.save_at && c.save_at <= f) rt_front_end.replay_save_session(f);
    if (c.fast_time && c.live_after_replay) {
        if (!rt_front_end.replay_is_replaying(f)) {
            c.fast_time = 0;
            c.host_offset_ns = pc98_host_now_ns() - c.now_ns;
            rt_front_end.init();
            rt_log("replay done at frame %ld: live", (long)(c.now_ns / c.frame_period_ns));
        } else if (f % 2000 == 0) {
            rt_log("replay: frame %ld", (long)f);
        }
    }
}

Pc98SchedulerProbe pc98_scheduler_probe;

void pc98_run_scheduler(CpuState* cpu) {
    Pc98Clock& c = pc98_clock;
    // The polling point that led to this run, before a handler's own ones.
    uint32_t key = rt_poll_last_key;
    if (RT_UNLIKELY(pc98_scheduler_probe != nullptr)) rt_poll_last_key = PC98_NO_POLL_KEY;
    rt_progress_counter++;
    pc98_update_now(cpu);
    if (!c.fast_time) pace();
    if (pc98_pit.pit_next_irq_ns <= c.now_ns) pit_expire(c.now_ns);
    if (pc98_sound_mode >= 2) {
        uint32_t e = board_irq_edges(c.now_ns);
        if (e != c.board_edges_seen) {
            c.board_edges_seen = e;
            pic_raise(12);
        }
    }
    int64_t frame_at = c.now_ns, frames = frame_at / c.frame_period_ns;
    int32_t f = (int32_t)frames;
    if (f != c.frame_index) end_frame(cpu, c.frame_index, f);
    pic_deliver(cpu);

    // Next deadline: the earliest of the next frame, the timer, the board's
    // timers and one millisecond ahead. The frame count is taken again only
    // when the frame-end work or a handler moved the time on.
    if (c.now_ns != frame_at) frames = c.now_ns / c.frame_period_ns;
    int64_t d = (int64_t)(int32_t)(frames + 1) * c.frame_period_ns;
    if (pc98_pit.pit_next_irq_ns < d) d = pc98_pit.pit_next_irq_ns;
    if (pc98_sound_mode >= 2) {
        int64_t b = board_next_event();
        if (b < d) d = b;
    }
    if (c.now_ns + 1000000 < d) d = c.now_ns + 1000000;
    rt_poll_deadline = pc98_cycles_of_time(d, cpu->cycles);
    pic_update_pending();
    if (RT_UNLIKELY(pc98_scheduler_probe != nullptr)) pc98_scheduler_probe(cpu, key, cpu->cycles);
#ifdef KESTO_FUZZ
    pc98_watch_scheduler_runs++;
#endif
}

void pc98_idle_step(CpuState* cpu) {
    pc98_clock.time_offset_ns += 10000;
    rt_poll_deadline = 0;
    pc98_run_scheduler(cpu);
}
