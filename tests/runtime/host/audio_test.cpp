// Audio output: the SDL stream on the dummy driver, the queue limit, the
// queued-time answer, clearing, and the settings that leave it closed.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/host/audio.h"
#include "runtime/pc98/board_chip.h"
#include "tests/runtime/host/frontend_test.h"
#include "tests/support/kt.h"

namespace audio_test {

namespace {

// Each case runs in a child: the stream lives for the whole process.
KtChild audio_child(const std::function<int()>& body) {
    // The body's return value becomes the child's exit code, 0 for success and a different number
    // for each failed step. _exit ends the child at once, without running exit handlers or static
    // destructors.
    return kt_run_child([&] {
        kt_setenv("KESTO_MUTE", nullptr);
        // Both settings are made before the body runs, so a case can replace them, as long as it
        // does so before host_audio_init.
        kw_sdl_setenv("SDL_AUDIO_DRIVER", "dummy");
        _exit(body());
    });
}

// Counts bytes, not frames: one stereo frame of 16-bit samples is 4 bytes.
int queued() { return SDL_GetAudioStreamQueued(host_audio_stream()); }

TEST(HostAudio, WithoutStreamNothingHappens) {
    KtChild c = kt_run_child([] {
        if (host_audio_stream()) _exit(1);
        // -1.0 stands for no stream; an open stream with an empty queue answers 0.0.
        if (host_audio_queued_seconds() != -1.0) _exit(2);
        int16_t frames[8] = {};
        host_audio_push(frames, 4);
        host_audio_clear();
        _exit(host_audio_queued_seconds() == -1.0 ? 0 : 3);
    });
    EXPECT_EQ(c.exit_code, 0);
}

TEST(HostAudio, OpensAtTheBoardRateAndTurnsTheBoardOn) {
    KtChild c = audio_child([] {
        kt_setenv("KESTO_RHYTHM_ROM", "");
        board_init();
        // Checked before the init as well, so that step 3 proves it was host_audio_init that
        // switched the output on.
        if (board_instance->audio_out) return 1;
        if (host_audio_init() != 1) return 2;
        if (!board_instance->audio_out) return 3;
        SDL_AudioSpec want;
        if (!SDL_GetAudioStreamFormat(host_audio_stream(), &want, nullptr)) return 4;
        if (want.freq != 55466 || want.channels != 2 || want.format != SDL_AUDIO_S16LE) return 5;
        SDL_AudioStream* first = host_audio_stream();
        if (host_audio_init() != 1 || host_audio_stream() != first) return 6;  // a second call keeps the stream
        if (strcmp(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES), "1024") != 0) return 7;
        return 0;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    // Searched for rather than compared whole, since board_init may log lines of its own.
    EXPECT_NE(c.err.find("[rt] SDL audio: 55466 Hz stereo\n"), std::string::npos) << c.err;
}

TEST(HostAudio, MuteLeavesItClosed) {
    KtChild c = audio_child([] {
        kt_setenv("KESTO_MUTE", "");  // set, even empty
        if (host_audio_init() != 0) return 1;
        return host_audio_stream() == nullptr && host_audio_queued_seconds() == -1.0 ? 0 : 2;
    });
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.err, "");
}

TEST(HostAudio, AudioThatDoesNotStartLeavesItClosedSilently) {
    KtChild c = audio_child([] {
        // Replaces the helper's dummy driver, so SDL's audio fails before there is a device to
        // open.
        kw_sdl_setenv("SDL_AUDIO_DRIVER", "no-such-driver");
        if (host_audio_init() != 0) return 1;
        return host_audio_stream() == nullptr ? 0 : 2;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    EXPECT_EQ(c.err.find("SDL audio"), std::string::npos) << c.err;
}

TEST(HostAudio, DeviceThatCannotOpenIsLogged) {
    // The disk driver cannot create its output file in a missing folder.
    std::string out = kt_temp_dir() + "/no/such/folder/audio.raw";
    KtChild c = audio_child([&] {
        // Unlike an unknown name, this driver does start; the failure comes later, when the device
        // is opened, and that one is logged.
        kw_sdl_setenv("SDL_AUDIO_DRIVER", "disk");
        kw_sdl_setenv("SDL_AUDIO_DISK_OUTPUT_FILE", out.c_str());
        if (host_audio_init() != 0) return 1;
        return host_audio_stream() == nullptr ? 0 : 2;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    // rfind from position 0 is a starts-with test. SDL's wording between this prefix and the
    // ending checked next is left open.
    EXPECT_EQ(c.err.rfind("[rt] SDL audio: ", 0), 0u) << c.err;
    EXPECT_NE(c.err.find(" (no sound)\n"), std::string::npos) << c.err;
}

TEST(HostAudio, QueueLimitAcceptsAndDropsAtItsByteCounts) {
    KtChild c = audio_child([] {
        if (!host_audio_init()) return 1;
        SDL_PauseAudioStreamDevice(host_audio_stream());  // nothing drains
        // Cleared after the pause, so the byte counts below start from exactly zero.
        host_audio_clear();
        std::vector<int16_t> block(2 * 20000, 0x1234);
        // Limit: 55466 x 4 / 5 = 44372 bytes.
        host_audio_push(block.data(), 11093);  // 44372 bytes onto an empty queue
        if (queued() != 44372) return 2;
        // The limit is compared with what is already queued, not with the sum after the push.
        // 44372 is not above it, so 4 more bytes go in; at 44376 the next block is refused.
        host_audio_push(block.data(), 1);  // 44372 queued: still accepted
        if (queued() != 44376) return 3;
        host_audio_push(block.data(), 1000);  // 44376 queued: dropped whole
        if (queued() != 44376) return 4;
        host_audio_clear();
        if (queued() != 0) return 5;
        // A block larger than the limit is taken whole when the queue is short.
        host_audio_clear();
        // 20000 frames are 80000 bytes, nearly twice the limit, yet the queue held 0 before the
        // push.
        host_audio_push(block.data(), 20000);
        if (queued() != 80000) return 9;
        return 0;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
}

TEST(HostAudio, QueuedSecondsFromBytes) {
    KtChild c = audio_child([] {
        if (!host_audio_init()) return 1;
        SDL_PauseAudioStreamDevice(host_audio_stream());
        host_audio_clear();
        if (host_audio_queued_seconds() != 0.0) return 2;
        std::vector<int16_t> block(2 * 5546, 0);
        host_audio_push(block.data(), 5546);
        double q = host_audio_queued_seconds();
        // 22184 bytes at 221864 bytes a second, just under 0.1 s. Exact comparison works because
        // both numbers are whole and a double holds them exactly, so the same single division
        // gives the same result.
        if (q != 5546 * 4 / (55466 * 4.0)) return 3;
        host_audio_clear();
        return host_audio_queued_seconds() == 0.0 ? 0 : 4;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
}

TEST(HostAudio, RunningDeviceDrainsTheQueue) {
    KtChild c = audio_child([] {
        if (!host_audio_init()) return 1;
        std::vector<int16_t> block(2 * 5546, 0);
        host_audio_push(block.data(), 5546);  // 0.1 s
        // Here the device is not paused. Polls for about a second at most and stops once half of
        // the queued time has played, so a slow machine only takes longer.
        for (int i = 0; i < 100 && host_audio_queued_seconds() > 0.05; i++) SDL_Delay(10);
        // Asked again after the loop, so running out of tries counts as a failure. The -1.0 of a
        // closed stream would pass too, which is why the init is checked first.
        return host_audio_queued_seconds() <= 0.05 ? 0 : 2;
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
}

}  // namespace

}  // namespace audio_test
