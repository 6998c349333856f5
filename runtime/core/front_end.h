// The front end as the layers below it see it: one record of functions that
// the front end (runtime/host) fills when the program starts. The machine,
// DOS and the processor core reach the window, the sound output, the
// notices, the host clock, the ROM search and the key recorder only through
// it. Until it is filled, and in a program linked without the front end,
// every entry draws, plays and shows nothing (rt_front_end_none).
#pragma once
#include <stddef.h>
#include <stdint.h>

struct CpuState;

struct FrontEnd {
    // Window and sound output (host_init): 1 when a window is open. Events,
    // keys and gamepads, then the picture, once per frame end (host_frame).
    int (*init)();
    void (*frame)();
    // Sound out: interleaved 16-bit stereo frames queued for the device;
    // the seconds queued, -1.0 without an output.
    void (*audio_push)(const int16_t* samples, int frames);
    double (*audio_queued_seconds)();
    // An on-screen notice for some seconds; the error box of a fatal error.
    void (*notice)(const char* text, int seconds);
    void (*error_box)(const char* text);
    // Host monotonic clock and sleep, for pacing.
    int64_t (*now_ns)();
    void (*sleep_ms)(uint32_t milliseconds);
    // Where a ROM file is (as host_find_rom) and reading it (as host_read_rom).
    int (*find_rom)(const char* variable, const char* file_name, const char* extra_dir, char* out, size_t size);
    int (*read_rom)(const char* path, void* buffer, size_t size);
    // The key recorder at start-up and its key hand-off.
    void (*replay_init)();
    bool (*replay_is_replaying)(int32_t frame);
    int64_t (*replay_clock_base)();
    void (*replay_record_key)(int32_t frame, uint8_t code, int pressed);
    void (*replay_god_toggle)(int32_t frame, uint8_t code);
    void (*replay_resync_keys)(int32_t frame);
    // Frame-end hooks: the recorder's feed, the play aids, the expiry of a
    // save-state request, the recording save.
    void (*replay_feed_frame)(int32_t previous, int32_t current);
    void (*replay_play_aids)(CpuState* cpu);
    void (*state_expire_request)();
    void (*replay_save_session)(int32_t frame);
    // The save-state checkpoint at the top of the main program's frame loop.
    void (*state_checkpoint)(CpuState* cpu, uint16_t position);
};

// What read_rom answers.
enum { HOST_ROM_READ = 0, HOST_ROM_CANNOT_READ = 1, HOST_ROM_WRONG_SIZE = 2 };

extern FrontEnd rt_front_end;
// The record of no front end: no window, no sound, no notices, no ROMs, no
// recorder; the host clock is the system's monotonic clock.
extern const FrontEnd rt_front_end_none;
