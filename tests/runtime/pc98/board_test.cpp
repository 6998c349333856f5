// The sound board: timers on emulated time, the interrupt line, ADPCM memory,
// the rhythm ROM, the mix, pushes, WAV capture, snapshots, and real tones
// measured in the captured samples.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/host/audio.h"
#include "runtime/host/notices.h"
#include "runtime/core/state_stream.h"
#include "runtime/pc98/board_chip.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_wav.h"

namespace board_test {

namespace {

const int64_t MS = 1000000;
const int64_t SEC = 1000000000;

// Register write through the board's port indices: bank 0 (188h/18Ah) or 1 (18Ch/18Eh).
void reg(int bank, uint8_t r, uint8_t v, int64_t t) {
    board_write(bank * 2, r, t);
    board_write(bank * 2 + 1, v, t);
}

// The first machine time at which n chip samples are owed.
int64_t t_for_samples(int64_t n) { return (n * SEC + 166399) / 166400; }

// Ns of one timer period of `clocks` chip clocks, as the board computes it.
int64_t clocks_ns(uint64_t clocks) { return (int64_t)(clocks * 1953125 / 15600); }

// Brings the board to t in 1 ms steps, the way the scheduler's interrupt
// checks do.
void run_to(int64_t from, int64_t to) {
    for (int64_t t = from; t < to; t += MS) board_irq_edges(t);
    board_irq_edges(to);
}

class BoardTest : public ::testing::Test {
protected:
    std::string wav_path;
    void SetUp() override {
        kt_setenv("KESTO_WAV", nullptr);
        kt_setenv("KESTO_TRACE_OPNA", nullptr);
        kt_setenv("KESTO_RHYTHM_ROM", "");  // no ROM, no notice
        opna_trace = -1;
        wav_path = kt_temp_dir() + "/board_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    }
    void TearDown() override {
        delete board_instance;
        board_instance = nullptr;
        opna_trace = -1;
    }
    void init_with_wav() {
        kt_setenv("KESTO_WAV", wav_path.c_str());
        board_init();
        kt_setenv("KESTO_WAV", nullptr);
    }
    Board& b() { return *board_instance; }
};

// SSG channel A: tone period tp, full volume, only tone A on.
void ssg_tone(uint16_t tp, int64_t t) {
    reg(0, 0x00, tp & 0xFF, t);
    reg(0, 0x01, (tp >> 8) & 0x0F, t);
    reg(0, 0x07, 0x3E, t);
    reg(0, 0x08, 0x0F, t);
}

// FM channel 1 (algorithm 7, one loud operator), block 4 F-number 26Ah, then key on.
void fm_note_on(int64_t t) {
    reg(0, 0x29, 0x80, t);  // six FM channels
    reg(0, 0xB0, 0x07, t);
    reg(0, 0xB4, 0xC0, t);  // both speakers
    const uint8_t ops[4] = {0x30, 0x34, 0x38, 0x3C};
    for (int i = 0; i < 4; i++) {
        reg(0, ops[i], 0x01, t);                       // DT 0, MUL 1
        reg(0, ops[i] + 0x10, i == 0 ? 0x00 : 0x7F, t);  // TL: only the first operator sounds
        reg(0, ops[i] + 0x20, 0x1F, t);                // AR 31
        reg(0, ops[i] + 0x30, 0x00, t);
        reg(0, ops[i] + 0x40, 0x00, t);
        reg(0, ops[i] + 0x50, 0x0F, t);                // SL 0, RR 15
    }
    reg(0, 0xA4, 0x22, t);
    reg(0, 0xA0, 0x6A, t);
    reg(0, 0x28, 0xF0, t);
}

// ---------------------------------------------------------------------------
// Construction and the chip's outside accesses.

TEST_F(BoardTest, InitialStateAndRates) {
    board_init();
    EXPECT_EQ(b().chip_rate, 166400u);
    EXPECT_EQ(board_output_rate(), 55466u);
    EXPECT_EQ(b().time_ns, 0);
    EXPECT_EQ(board_next_event(), INT64_MAX);
    EXPECT_EQ(b().adpcm_ram.size(), 262144u);
    EXPECT_EQ(b().wav_file, nullptr);
    delete board_instance;
    board_instance = nullptr;
    EXPECT_EQ(board_output_rate(), 55466u);  // also without a board
    EXPECT_EQ(board_next_event(), INT64_MAX);
}

TEST_F(BoardTest, ExternalReadsAndWritesByClass) {
    board_init();
    b().rhythm_rom[0x0123] = 0xAB;
    b().adpcm_ram[0x12345] = 0xCD;
    struct Case {
        uint32_t type, address;
        uint8_t want;
    } cases[] = {
        {0, 0x0000, 0xFF},   // I/O
        {1, 0x0123, 0xAB},   // rhythm ROM
        {1, 0x2123, 0xAB},   // rhythm ROM address wraps at 8 KB
        {2, 0x12345, 0xCD},  // ADPCM RAM
        {2, 0x52345, 0xCD},  // wraps at 256 KB
        {3, 0x0000, 0x00},   // any other class
    };
    for (const Case& c : cases)
        EXPECT_EQ(b().ymfm_external_read((ymfm::access_class)c.type, c.address), c.want) << c.type << " " << c.address;
    b().ymfm_external_write(ymfm::ACCESS_ADPCM_B, 0x40001, 0x5A);
    EXPECT_EQ(b().adpcm_ram[1], 0x5A);
    b().ymfm_external_write(ymfm::ACCESS_ADPCM_A, 0x0001, 0x77);
    EXPECT_EQ(b().rhythm_rom[1], 0x00);
}

// ---------------------------------------------------------------------------
// Timers and the interrupt line.

TEST_F(BoardTest, TimerDeadlineFromClocks) {
    board_init();
    b().ymfm_set_timer(0, 1024);
    EXPECT_EQ(b().timer_deadline_ns[0], 128205);
    b().time_ns = 1000;
    b().ymfm_set_timer(1, 1024);
    EXPECT_EQ(b().timer_deadline_ns[1], 129205);
    EXPECT_EQ(board_next_event(), 128205);
    b().ymfm_set_timer(0, -1);
    EXPECT_EQ(b().timer_deadline_ns[0], INT64_MAX);
    EXPECT_EQ(board_next_event(), 129205);
}

TEST_F(BoardTest, TimerExpiryTimesFromRegisters) {
    // One timer A step is 144 chip clocks, one timer B step 16 x 144.
    struct Case {
        int timer;
        int value;
        uint64_t clocks;
    } cases[] = {
        {0, 0, 1024 * 144}, {0, 1023, 144}, {0, 512, 512 * 144},
        {1, 0, 256 * 16 * 144}, {1, 255, 16 * 144}, {1, 200, 56 * 16 * 144},
    };
    for (const Case& c : cases) {
        board_init();
        int64_t t0 = 5 * MS;
        if (c.timer == 0) {
            reg(0, 0x24, (uint8_t)(c.value >> 2), t0);
            reg(0, 0x25, (uint8_t)(c.value & 3), t0);
            reg(0, 0x27, 0x05, t0);
        } else {
            reg(0, 0x26, (uint8_t)c.value, t0);
            reg(0, 0x27, 0x0A, t0);
        }
        EXPECT_EQ(board_next_event(), t0 + clocks_ns(c.clocks)) << c.timer << " " << c.value;
    }
}

// Runs timer A or B for one emulated second with a handler that resets the
// flag after every rising edge, as the music driver's interrupt does.
uint32_t edges_in_one_second(uint8_t control) {
    uint32_t seen = board_irq_edges(0);
    for (;;) {
        int64_t t = board_next_event();
        if (t > SEC) break;
        uint32_t e = board_irq_edges(t);
        if (e != seen) {
            seen = e;
            reg(0, 0x27, control, t);
        }
    }
    return board_irq_edges(SEC);
}

TEST_F(BoardTest, InterruptEdgesOverOneSecond) {
    board_init();
    reg(0, 0x24, 0x00, 0);
    reg(0, 0x25, 0x00, 0);
    reg(0, 0x27, 0x15, 0);  // load and enable A, reset its flag
    // Period 18,461,538 ns: 54 whole periods in one second.
    EXPECT_EQ(edges_in_one_second(0x15), 54u);
    EXPECT_EQ(b().timer_expiries[0], 54u);
    EXPECT_EQ(b().timer_expiries[1], 0u);

    board_init();
    reg(0, 0x26, 0xC8, 0);  // 56 steps of 2304 clocks: 16,153,846 ns
    reg(0, 0x27, 0x2A, 0);
    EXPECT_EQ(clocks_ns(56 * 2304), 16153846);
    EXPECT_EQ(edges_in_one_second(0x2A), 61u);
    EXPECT_EQ(b().timer_expiries[1], 61u);
}

TEST_F(BoardTest, FlagStaysUntilResetThroughRegister27) {
    board_init();
    reg(0, 0x24, 0xFF, 0);
    reg(0, 0x25, 0x03, 0);  // 144 clocks: 18,028 ns
    reg(0, 0x27, 0x05, 0);
    int64_t due = board_next_event();
    EXPECT_EQ(due, clocks_ns(144));
    EXPECT_EQ(board_irq_edges(due - 1), 0u);
    EXPECT_EQ(b().irq_line, 0);
    EXPECT_EQ(board_irq_edges(due), 1u);
    EXPECT_EQ(b().irq_line, 1);
    EXPECT_EQ(board_read(0, due) & 0x01, 0x01);
    // Without a reset the line stays up: more expiries, no new edge.
    EXPECT_EQ(board_irq_edges(due + 10 * MS), 1u);
    EXPECT_GT(b().timer_expiries[0], 500u);
    int64_t t = due + 10 * MS;
    reg(0, 0x27, 0x15, t);
    EXPECT_EQ(b().irq_line, 0);
    EXPECT_EQ(board_read(0, t) & 0x01, 0x00);
    EXPECT_EQ(board_irq_edges(board_next_event()), 2u);
}

TEST_F(BoardTest, StoppedTimerNeverExpires) {
    board_init();
    reg(0, 0x24, 0xFF, 0);
    reg(0, 0x27, 0x05, 0);
    reg(0, 0x27, 0x00, 1000);
    EXPECT_EQ(board_next_event(), INT64_MAX);
    EXPECT_EQ(board_irq_edges(SEC), 0u);
    EXPECT_EQ(b().timer_expiries[0], 0u);
}

// ---------------------------------------------------------------------------
// Generation: when the chip runs.

TEST_F(BoardTest, NoSamplesWithoutListenerButTimersRun) {
    board_init();
    reg(0, 0x24, 0x00, 0);
    reg(0, 0x27, 0x15, 0);
    EXPECT_EQ(edges_in_one_second(0x15), 54u);
    EXPECT_EQ(b().chip_position, 166400);
    EXPECT_TRUE(b().out_buffer.empty());
    EXPECT_EQ(b().accum_count, 0);
}

TEST_F(BoardTest, AdpcmStartLineOnceAndGenerationFromThen) {
    board_init();
    testing::internal::CaptureStderr();
    reg(1, 0x00, 0x80, 1 * MS);
    reg(1, 0x00, 0x80, 2 * MS);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[opna] ADPCM playback started: audio is generated from now on\n");
    EXPECT_EQ(b().adpcm_started, 1);
    EXPECT_EQ(b().out_buffer.size(), 2u * 55);  // 1 ms to 2 ms: chip samples 166 to 332
    board_irq_edges(10 * MS);
    // To 10 ms: 1498 chip samples, 499 frames and one sample in the group.
    EXPECT_EQ(b().out_buffer.size(), 2u * 499);
    EXPECT_EQ(b().accum_count, 1);
}

TEST_F(BoardTest, BacklogBeyondOneSecondIsSkipped) {
    board_init();
    b().audio_out = 1;
    board_irq_edges(0);
    board_irq_edges(5 * SEC);
    EXPECT_EQ(b().chip_position, 5 * 166400);
    // Only the last second is generated: 166400 chip samples, 55466 frames,
    // of which 54 pushes of 1024 went out.
    EXPECT_EQ(b().out_buffer.size() / 2, 55466u - 54 * 1024);
}

TEST_F(BoardTest, SampleCountWithoutOverflow) {
    struct Case {
        int64_t t, want;
    } cases[] = {
        {0, 0},
        {6009, 0},  // one chip sample lasts 6009.6 ns
        {6010, 1},
        {SEC, 166400},
        {18461539, 3072},
        {(int64_t)20 * 3600 * SEC, (int64_t)20 * 3600 * 166400},  // 20 hours
        {INT64_MAX, (int64_t)((__int128)INT64_MAX * 166400 / SEC)},
    };
    for (const Case& c : cases) EXPECT_EQ(board_samples_at(c.t, 166400), c.want) << c.t;
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 1000; i++) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        int64_t t = (int64_t)(x >> 1);
        ASSERT_EQ(board_samples_at(t, 166400), (int64_t)((__int128)t * 166400 / SEC)) << t;
    }
}

// ---------------------------------------------------------------------------
// The mix.

TEST(BoardMix, GroupLevelAndClamp) {
    struct Case {
        int32_t sum;
        int16_t want;
    } cases[] = {
        {0, 0},         {2, 1},           {-2, -1},         {1, 0},         {3000, 1600},
        {-3000, -1600}, {61438, 32766},   {61439, 32767},   {61440, 32767}, {90000, 32767},  // 3 x 30000
        {-61438, -32766}, {-61440, -32768}, {-61442, -32768}, {-90000, -32768}, {1 << 20, 32767},
        // Sums beyond what any chip output gives stay clamped, never overflow.
        {INT32_MAX, 32767}, {INT32_MIN, -32768}, {13421773, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(board_group_level(c.sum), c.want) << c.sum;
}

TEST(BoardMix, SsgLevel) {
    struct Case {
        int32_t ssg, want;
    } cases[] = {{0, 0},         {100, 18},       {-100, -18},           {5, 0},
                 {6, 1},         {-6, -1},        {32767, 5898},         {-32768, -5898},
                 {INT32_MAX, 386547056}, {INT32_MIN, -386547056}};
    for (const Case& c : cases) EXPECT_EQ(board_ssg_level(c.ssg), c.want) << c.ssg;
}

TEST(BoardMix, GroupSumSaturates) {
    struct Case {
        int32_t sum, sample, ssg, want;
    } cases[] = {
        {0, 30000, 2948, 32948},
        {-65536, -30000, -2948, -98484},
        {INT32_MAX - 5, 10, 0, INT32_MAX},
        {INT32_MIN + 5, -10, -1, INT32_MIN},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(board_accumulate(c.sum, c.sample, c.ssg), c.want) << c.sum;
}

// ---------------------------------------------------------------------------
// Pushes into a real (paused) SDL stream on the dummy driver.

class BoardPushTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        kt_setenv("KESTO_MUTE", nullptr);
        kt_setenv("SDL_AUDIO_DRIVER", "dummy");
    }
};

TEST_F(BoardPushTest, PushAt1024FramesAndAtFrameEnd) {
    KtChild c = kt_run_child([] {
        board_init();
        if (!host_audio_init()) _exit(10);
        if (!board_instance->audio_out) _exit(11);
        SDL_PauseAudioStreamDevice(host_audio_stream());
        host_audio_clear();
        // 3 x 1023 chip samples: nothing pushed until the frame end.
        board_irq_edges(t_for_samples(3069));
        if (board_instance->chip_position != 3069) _exit(12);
        if (SDL_GetAudioStreamQueued(host_audio_stream()) != 0) _exit(13);
        board_flush_audio();
        if (SDL_GetAudioStreamQueued(host_audio_stream()) != 1023 * 4) _exit(14);
        host_audio_clear();
        // 3 x 1024 more: one push of 1024 frames, at the last sample.
        board_irq_edges(t_for_samples(3069 + 3071));
        if (SDL_GetAudioStreamQueued(host_audio_stream()) != 0) _exit(15);
        board_irq_edges(t_for_samples(3069 + 3072));
        if (SDL_GetAudioStreamQueued(host_audio_stream()) != 1024 * 4) _exit(16);
        if (!board_instance->out_buffer.empty()) _exit(17);
        _exit(0);
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
}

// ---------------------------------------------------------------------------
// Real synthesis, measured in the WAV capture.

TEST_F(BoardTest, WavHeaderAndSsgToneFrequency) {
    init_with_wav();
    ASSERT_NE(b().wav_file, nullptr);
    ssg_tone(256, 0);
    run_to(0, SEC);
    ssg_tone(512, SEC);
    run_to(SEC, 2 * SEC);
    board_finish_wav();
    EXPECT_EQ(b().wav_file, nullptr);

    KtWav w = kt_read_wav(wav_path);
    ASSERT_GE(w.bytes.size(), 44u);
    EXPECT_EQ(w.tag(0, 4), "RIFF");
    EXPECT_EQ(w.tag(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.tag(36, 4), "data");
    EXPECT_EQ(w.u32(16), 16u);
    EXPECT_EQ(w.u16(20), 1);
    EXPECT_EQ(w.u16(22), 2);
    EXPECT_EQ(w.u32(24), 55466u);
    EXPECT_EQ(w.u32(28), 55466u * 4);
    EXPECT_EQ(w.u16(32), 4);
    EXPECT_EQ(w.u16(34), 16);
    // Two seconds: 332,800 chip samples, 110,933 frames (one sample left in the group).
    EXPECT_EQ(w.frames(), 110933u);
    EXPECT_EQ(w.u32(40), 110933u * 4);
    EXPECT_EQ(w.u32(4), 110933u * 4 + 36);

    // The SSG runs at 7,987,200 / 4 Hz; a tone period of 256 gives 487.5 Hz.
    double f1 = kt_wav_tone_hz(w, 1000, 55000);
    double f2 = kt_wav_tone_hz(w, 56466, 110000);
    EXPECT_NEAR(f1, 487.5, 487.5 * 0.01);
    EXPECT_NEAR(f2, 243.75, 243.75 * 0.01);
    EXPECT_NEAR(f1 / f2, 2.0, 0.02);
    EXPECT_GT(kt_wav_rms(w, 1000, 55000), 1000.0);
    // The SSG reaches both channels alike.
    for (size_t i = 1000; i < 1100; i++) ASSERT_EQ(w.left(i), w.right(i));
}

TEST_F(BoardTest, SsgToneThroughMachinePorts) {
    const Pc98Clock clock = pc98_clock;
    const Pc98Ports ports = pc98_ports;
    const int32_t mode = pc98_sound_mode;
    pc98_sound_mode = 2;
    pc98_clock.now_ns = 0;
    pc98_clock.time_offset_ns = 0;
    KtMachine m;
    init_with_wav();
    const uint8_t writes[][2] = {{0x00, 0x80}, {0x01, 0x00}, {0x07, 0x3E}, {0x08, 0x0F}};  // period 128
    for (auto& wr : writes) {
        pc98_out8(&m.cpu, 0x188, wr[0]);
        pc98_out8(&m.cpu, 0x18A, wr[1]);
    }
    pc98_update_now(&m.cpu);
    run_to(pc98_clock.now_ns, SEC / 2);
    board_finish_wav();
    KtWav w = kt_read_wav(wav_path);
    ASSERT_GT(w.frames(), 27000u);
    EXPECT_NEAR(kt_wav_tone_hz(w, 100, 27000), 975.0, 975.0 * 0.01);
    pc98_clock = clock;
    pc98_ports = ports;
    pc98_sound_mode = mode;
}

TEST_F(BoardTest, FmNoteSoundsAndFallsSilentAfterRelease) {
    init_with_wav();
    run_to(0, 50 * MS);
    fm_note_on(50 * MS);
    run_to(50 * MS, 250 * MS);
    reg(0, 0x28, 0x00, 250 * MS);  // key off
    run_to(250 * MS, 400 * MS);
    board_finish_wav();
    KtWav w = kt_read_wav(wav_path);
    ASSERT_EQ(w.frames(), (size_t)(400 * 166400 / 1000 / 3));
    auto frame_at = [](int64_t ms) { return (size_t)(ms * 55466 / 1000); };
    EXPECT_EQ(kt_wav_rms(w, 0, frame_at(50)), 0.0);
    double on = kt_wav_rms(w, frame_at(100), frame_at(250));
    EXPECT_GT(on, 2000.0);
    EXPECT_LT(kt_wav_rms(w, frame_at(300), frame_at(400)), 1.0);
    // Block 4, F-number 26Ah: 26Ah x 7,987,200 x 8 / (144 x 2^20) = 261.52 Hz.
    EXPECT_NEAR(kt_wav_tone_hz(w, frame_at(100), frame_at(250)), 261.52, 261.52 * 0.01);
}

TEST_F(BoardTest, WavHeaderAfterNormalExitAndAfterKill) {
    std::string path = wav_path;
    KtChild normal = kt_run_child([&] {
        kt_setenv("KESTO_WAV", path.c_str());
        board_init();
        ssg_tone(256, 0);
        run_to(0, 100 * MS);
        exit(0);  // board_finish_wav runs at exit
    });
    ASSERT_EQ(normal.exit_code, 0) << normal.err;
    KtWav w = kt_read_wav(path);
    ASSERT_GE(w.bytes.size(), 44u);
    EXPECT_EQ(w.frames(), (size_t)(100 * 166400 / 1000 / 3));
    EXPECT_EQ(w.u32(40), w.frames() * 4);
    EXPECT_EQ(w.u32(24), 55466u);

    KtChild killed = kt_run_child([&] {
        kt_setenv("KESTO_WAV", path.c_str());
        board_init();
        ssg_tone(256, 0);
        run_to(0, 100 * MS);
        board_flush_audio();
        fflush(board_instance->wav_file);
        _exit(0);  // no exit handlers: as if killed
    });
    ASSERT_EQ(killed.exit_code, 0) << killed.err;
    w = kt_read_wav(path);
    ASSERT_GT(w.frames(), 0u);
    EXPECT_EQ(w.u32(40), 0u);
    EXPECT_EQ(w.u32(4), 36u);
}

TEST_F(BoardTest, WavThatCannotBeCreatedIsSkippedSilently) {
    kt_setenv("KESTO_WAV", (kt_temp_dir() + "/no/such/folder/x.wav").c_str());
    testing::internal::CaptureStderr();
    board_init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(b().wav_file, nullptr);
}

TEST_F(BoardTest, WavCaptureStopsAtTheFormatLimit) {
    init_with_wav();
    const uint32_t max_frames = (UINT32_MAX - 36) / 4;
    b().wav_frames = max_frames - 100;  // as after about 5.4 hours
    testing::internal::CaptureStderr();
    run_to(0, 100 * MS);  // 5546 frames owed, 100 fit
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[opna] WAV file: size limit of the format reached: capture stopped"), std::string::npos) << err;
    EXPECT_EQ(b().wav_file, nullptr);
    EXPECT_EQ(b().wav_frames, max_frames);
    KtWav w = kt_read_wav(wav_path);
    EXPECT_EQ(w.frames(), 100u);
    EXPECT_EQ(w.u32(40), max_frames * 4);
    EXPECT_EQ(w.u32(4), max_frames * 4 + 36);
    // Without a listener the chip stops running.
    board_flush_audio();
    run_to(100 * MS, 200 * MS);
    EXPECT_TRUE(b().out_buffer.empty());
}

// ---------------------------------------------------------------------------
// ADPCM RAM and the rhythm ROM.

TEST_F(BoardTest, AdpcmRamWrittenAndReadBackThroughTheChip) {
    board_init();
    int64_t t = MS;
    reg(1, 0x00, 0x01, t);  // reset
    reg(1, 0x00, 0x60, t);  // memory write: record + external
    reg(1, 0x01, 0x02, t);  // 8-bit RAM: addresses in 32-byte units
    reg(1, 0x02, 0x02, t);  // start 0002h: byte 64
    reg(1, 0x03, 0x00, t);
    reg(1, 0x04, 0x04, t);  // end 0004h: the chip stops before byte 159
    reg(1, 0x05, 0x00, t);
    reg(1, 0x0C, 0xFF, t);  // limit
    reg(1, 0x0D, 0xFF, t);
    board_write(2, 0x08, t);
    for (int i = 0; i < 64; i++) board_write(3, (uint8_t)(i * 7 + 1), t);
    for (int i = 0; i < 64; i++) ASSERT_EQ(b().adpcm_ram[64 + i], (uint8_t)(i * 7 + 1)) << i;
    EXPECT_EQ(b().adpcm_ram[63], 0);
    EXPECT_EQ(b().adpcm_ram[128], 0);

    reg(1, 0x00, 0x01, t);
    reg(1, 0x00, 0x20, t);  // memory read: external only
    board_write(2, 0x08, t);
    board_read(3, t);  // two dummy reads
    board_read(3, t);
    for (int i = 0; i < 64; i++) ASSERT_EQ(board_read(3, t), (uint8_t)(i * 7 + 1)) << i;
}

struct RomFile {
    std::string path;
    RomFile(const std::string& name, size_t size) {
        path = kt_temp_dir() + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        for (size_t i = 0; i < size; i++) fputc((int)(i * 37 + 11) & 0xFF, f);
        fclose(f);
    }
};

TEST_F(BoardTest, RhythmRomSizesAndMessages) {
    RomFile good("rom_8192.bin", 8192), small("rom_8191.bin", 8191), big("rom_8193.bin", 8193);
    std::string missing = kt_temp_dir() + "/rom_missing.bin";
    const std::string wrong = "ym2608_adpcm_rom.bin has the wrong size (8192 bytes expected): the drums are silent.";
    const std::string unreadable = "ym2608_adpcm_rom.bin cannot be read: the drums are silent.";
    struct Case {
        std::string path;
        std::string line;
        bool loaded;
        std::string notice;
    } cases[] = {
        {good.path, "[rt] sound: rhythm ROM loaded (" + good.path + ")\n", true, ""},
        {small.path,
         "[rt] sound: rhythm ROM " + small.path + ": wrong size, expected 8192 bytes. Without it the drums are silent\n",
         false, wrong},
        {big.path,
         "[rt] sound: rhythm ROM " + big.path + ": wrong size, expected 8192 bytes. Without it the drums are silent\n",
         false, wrong},
        {missing,
         "[rt] sound: rhythm ROM " + missing + ": cannot read, expected 8192 bytes. Without it the drums are silent\n",
         false, unreadable},
        {kt_temp_dir(),
         "[rt] sound: rhythm ROM " + kt_temp_dir() +
             ": cannot read, expected 8192 bytes. Without it the drums are silent\n",
         false, unreadable},
        {"", "", false, ""},  // switched off: no message
    };
    for (const Case& c : cases) {
        kt_setenv("KESTO_RHYTHM_ROM", c.path.c_str());
        host_osd_reset();
        testing::internal::CaptureStderr();
        board_init();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.path;
        if (c.notice.empty()) {
            EXPECT_EQ(host_osd_count, 0) << c.path;
        } else {
            ASSERT_EQ(host_osd_count, 1) << c.path;
            EXPECT_EQ(host_osd_queue[0].text, c.notice);
            EXPECT_EQ(host_osd_queue[0].seconds, 10);
        }
        EXPECT_EQ(b().rhythm_present, c.loaded ? 1 : 0) << c.path;
        EXPECT_EQ(b().rhythm_rom[1], c.loaded ? 48 : 0) << c.path;
        EXPECT_EQ(b().rhythm_rom[8191], c.loaded ? (uint8_t)(8191 * 37 + 11) : 0) << c.path;
    }
}

TEST_F(BoardTest, RhythmRomNotFoundListsTheFolders) {
    std::string dir = kt_temp_dir() + "/empty_rom_dir";
    mkdir(dir.c_str(), 0755);
    kt_setenv("KESTO_RHYTHM_ROM", nullptr);
    kt_setenv("KESTO_ROM_DIR", dir.c_str());
    host_osd_reset();
    testing::internal::CaptureStderr();
    board_init();
    std::string err = testing::internal::GetCapturedStderr();
    kt_setenv("KESTO_ROM_DIR", nullptr);
    std::string head = "[rt] sound: rhythm ROM ym2608_adpcm_rom.bin (8192 bytes) not found in: " + dir;
    EXPECT_EQ(err.compare(0, head.size(), head), 0) << err;
    EXPECT_NE(err.find(". Put it in one of these folders or set KESTO_RHYTHM_ROM=<file>. Without it the drums of "
                       "the stage songs are silent\n"),
              std::string::npos)
        << err;
    ASSERT_EQ(host_osd_count, 1);
    EXPECT_STREQ(host_osd_queue[0].text,
                 "ym2608_adpcm_rom.bin (YM2608 rhythm ROM, 8192 bytes) not found: the drums are silent. Put it next "
                 "to the game image, or in roms/ next to the program (see README.txt).");
    EXPECT_EQ(host_osd_queue[0].seconds, 10);
    host_osd_reset();
}

// Bass drum of the rhythm section at full level for 100 ms.
KtWav drum_capture(BoardTest* self, const std::string& rom, const std::string& wav) {
    kt_setenv("KESTO_RHYTHM_ROM", rom.c_str());
    kt_setenv("KESTO_WAV", wav.c_str());
    board_init();
    kt_setenv("KESTO_WAV", nullptr);
    reg(0, 0x11, 0x3F, 0);  // total level
    reg(0, 0x18, 0xDF, 0);  // bass drum: both speakers, full level
    reg(0, 0x10, 0x01, 0);  // key on
    run_to(0, 100 * MS);
    board_finish_wav();
    return kt_read_wav(wav);
}

TEST_F(BoardTest, DrumsSilentWithoutRomAndAudibleWithOne) {
    RomFile rom("rom_drums.bin", 8192);
    KtWav with = drum_capture(this, rom.path, wav_path);
    KtWav without = drum_capture(this, "", wav_path + ".none.wav");
    ASSERT_EQ(with.frames(), without.frames());
    EXPECT_GT(kt_wav_rms(with, 0, with.frames()), 100.0);
    EXPECT_EQ(kt_wav_rms(without, 0, without.frames()), 0.0);
}

// ---------------------------------------------------------------------------
// Trace and statistics.

TEST_F(BoardTest, TraceLinesForTimerAndPrescalerRegisters) {
    kt_setenv("KESTO_TRACE_OPNA", "1");
    board_init();
    testing::internal::CaptureStderr();
    reg(0, 0x24, 0x12, 1500 * MS);
    reg(0, 0x27, 0x05, 1500 * MS);  // not a traced register
    reg(0, 0x2D, 0x00, 2 * SEC);
    reg(1, 0x24, 0x34, 2 * SEC);  // high bank 124h: not traced
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[opna] 1.500 s: 024 = 12\n[opna] 2.000 s: 02d = 00\n");
    board_irq_edges(SEC * 3);
    testing::internal::CaptureStderr();
    board_print_stats();
    err = testing::internal::GetCapturedStderr();
    char want[128];
    snprintf(want, sizeof want, "[opna] timer A expired %u times, timer B 0 times, IRQ edges 1\n",
             b().timer_expiries[0]);
    EXPECT_EQ(err, want);
    EXPECT_GT(b().timer_expiries[0], 0u);
}

TEST_F(BoardTest, StatisticsAtExitWithTheTraceSetting) {
    KtChild c = kt_run_child([] {
        kt_setenv("KESTO_TRACE_OPNA", "");
        board_init();
        reg(0, 0x24, 0xFF, 0);
        reg(0, 0x25, 0x03, 0);
        reg(0, 0x27, 0x05, 0);
        board_irq_edges(100000);  // five expiries of 18,028 ns
        exit(0);
    });
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_NE(c.err.find("[opna] timer A expired 5 times, timer B 0 times, IRQ edges 1\n"), std::string::npos)
        << c.err;
}

TEST_F(BoardTest, NoTraceWithoutTheSetting) {
    board_init();
    testing::internal::CaptureStderr();
    reg(0, 0x24, 0x12, MS);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(opna_trace, 0);
}

// ---------------------------------------------------------------------------
// Snapshots.

struct Blob {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    bool short_read = false;
    static void io_save(void* ctx, void* field, size_t n) {
        Blob* b = (Blob*)ctx;
        b->bytes.insert(b->bytes.end(), (uint8_t*)field, (uint8_t*)field + n);
    }
    static void io_load(void* ctx, void* field, size_t n) {
        Blob* b = (Blob*)ctx;
        if (b->short_read || b->pos + n > b->bytes.size()) {
            b->short_read = true;
            return;
        }
        memcpy(field, b->bytes.data() + b->pos, n);
        b->pos += n;
    }
};

Blob save_board() {
    Blob s;
    EXPECT_EQ(board_state_fields(Blob::io_save, &s, 0, 0, 0), 1);
    return s;
}

// Loads at machine time `now`, the time the board was last brought up to.
int load_board(Blob& s, int64_t now) {
    s.pos = 0;
    return board_state_fields(Blob::io_load, &s, 1, s.bytes.size(), now);
}

// A busy board: prescaler 2, an FM note, an SSG tone, timer A with its
// handler, ADPCM data in RAM.
void busy_board(int64_t t) {
    board_write(0, 0x2F, t);
    fm_note_on(t);
    ssg_tone(300, t);
    reg(0, 0x24, 0x80, t);
    reg(0, 0x27, 0x15, t);
    for (int i = 0; i < 1000; i++) board_instance->adpcm_ram[i * 200] = (uint8_t)i;
}

// Frames of the WAV capture from frame `from` on.
std::vector<uint32_t> frames_from(const std::string& path, size_t from) {
    KtWav w = kt_read_wav(path);
    std::vector<uint32_t> out;
    for (size_t i = from; i < w.frames(); i++) out.push_back(w.u32(44 + 4 * i));
    return out;
}

TEST_F(BoardTest, SnapshotRestoredIntoFreshBoardGivesSameSamples) {
    init_with_wav();
    busy_board(0);
    run_to(0, 123 * MS + 4567);
    board_flush_audio();
    uint32_t frames_before = b().wav_frames;
    Blob snap = save_board();
    // The layout: presence byte, chip length and bytes, 54 field bytes, the RAM.
    uint32_t chip_len;
    memcpy(&chip_len, &snap.bytes[1], 4);
    EXPECT_EQ(snap.bytes[0], 1);
    EXPECT_EQ(snap.bytes.size(), 1 + 4 + chip_len + 54 + 262144u);
    const int64_t t0 = 123 * MS + 4567;
    uint32_t edges0 = b().irq_edges;
    // Keep running: the driver's handler keeps resetting the timer flag.
    for (int64_t t = t0; t < t0 + 300 * MS; t += MS) {
        if (board_irq_edges(t) != edges0) {
            edges0 = b().irq_edges;
            reg(0, 0x27, 0x15, t);
        }
    }
    board_finish_wav();
    std::vector<uint32_t> first = frames_from(wav_path, frames_before);

    std::string second_path = wav_path + ".again.wav";
    kt_setenv("KESTO_WAV", second_path.c_str());
    board_init();
    kt_setenv("KESTO_WAV", nullptr);
    ASSERT_EQ(load_board(snap, t0), 1);
    EXPECT_EQ(snap.pos, snap.bytes.size());
    EXPECT_EQ(b().chip_position, board_samples_at(t0, 166400));
    EXPECT_EQ(b().adpcm_ram[200 * 999], (uint8_t)999);
    edges0 = b().irq_edges;
    for (int64_t t = t0; t < t0 + 300 * MS; t += MS) {
        if (board_irq_edges(t) != edges0) {
            edges0 = b().irq_edges;
            reg(0, 0x27, 0x15, t);
        }
    }
    board_finish_wav();
    std::vector<uint32_t> second = frames_from(second_path, 0);
    ASSERT_GT(first.size(), 16000u);
    ASSERT_EQ(first.size(), second.size());
    size_t differ = 0;
    for (size_t i = 0; i < first.size(); i++) differ += first[i] != second[i];
    EXPECT_EQ(differ, 0u);
}

std::string stderr_of(const std::function<void()>& fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
}

std::vector<uint8_t> le(uint64_t v, int bytes) {
    std::vector<uint8_t> b;
    for (int i = 0; i < bytes; i++) b.push_back((uint8_t)(v >> (8 * i)));
    return b;
}

TEST_F(BoardTest, SnapshotLayoutFollowsTheChip) {
    board_init();
    busy_board(0);
    b().audio_out = 1;
    run_to(0, 50 * MS);
    reg(0, 0x28, 0x00, 50 * MS);  // key off: operators in release
    run_to(50 * MS, 51 * MS);
    Blob s = save_board();
    uint32_t chip_len;
    memcpy(&chip_len, &s.bytes[1], 4);
    ASSERT_EQ(chip_len, board_chip_state_size());
    auto at = [&](const std::string& name) {
        long off = board_chip_field_offset(name.c_str());
        EXPECT_GE(off, 0) << name;
        return s.bytes[5 + (size_t)off];
    };
    // The named fields hold what ymfm's own accessors give.
    auto* fm = b().opna_chip.debug_fm_engine();
    for (uint32_t i = 0; i < 24; i++) {
        auto* op = fm->debug_operator(i);
        std::string name = "fm.operator[" + std::to_string(i) + "].";
        EXPECT_EQ(at(name + "env_state"), (uint8_t)op->debug_eg_state()) << i;
        EXPECT_EQ(at(name + "env_attenuation"), (uint8_t)op->debug_eg_attenuation()) << i;
    }
    EXPECT_EQ(at("fm.clock_prescale"), fm->clock_prescale());
    EXPECT_EQ(at("fm.clock_prescale"), 2);
    EXPECT_EQ(at("adpcm_b.status"), b().opna_chip.debug_adpcm_b_engine()->status());
    EXPECT_EQ(board_chip_field_offset("fm.operator[24].env_state"), -1);
    EXPECT_EQ(board_chip_field_offset("adpcm_b.step") + 4, (long)chip_len);
}

TEST_F(BoardTest, SnapshotLengthAndValuesAreChecked) {
    board_init();
    busy_board(0);
    b().audio_out = 1;
    const int64_t now = 50 * MS;
    run_to(0, now);
    Blob good = save_board();
    uint32_t chip_len;
    memcpy(&chip_len, &good.bytes[1], 4);
    auto chip = [&](const char* name) {
        long off = board_chip_field_offset(name);
        EXPECT_GE(off, 0) << name;
        return 5 + (size_t)off;
    };
    size_t fields = 5 + chip_len;  // time_ns, deadlines, irq_line, ... as stored
    int64_t time_ns = b().time_ns, timer_a = b().timer_deadline_ns[0];
    ASSERT_NE(timer_a, INT64_MAX);
    ASSERT_EQ(b().timer_deadline_ns[1], INT64_MAX);
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* log;
    } cases[] = {
        {"chip length one more", 1, le(chip_len + 1, 4), "chip state length"},
        {"chip length one less", 1, le(chip_len - 1, 4), "chip state length"},
        {"chip length huge", 1, le(0x7FFFFFFF, 4), "chip state length"},
        // Chip fields that reach ymfm (more through the slot load).
        {"prescaler 4", chip("fm.clock_prescale"), {4}, "fm.clock_prescale is 4"},
        {"FM timer flag", chip("fm.timer_running[0]"), {2}, "fm.timer_running[0]"},
        // The board's clocks against each other, the chip and the machine time.
        {"negative time", fields + 7, {0x80}, "the loaded time_ns"},
        {"time after the machine's", fields, le((uint64_t)now + 1, 8), "the loaded time_ns"},
        {"position behind", fields + 34, le((uint64_t)board_samples_at(now, 166400) - 1, 8),
         "the loaded chip_position"},
        {"timer A behind the machine time", fields + 8, le((uint64_t)(now - 1000), 8), "timer_deadline_ns[0]"},
        {"timer A past its longest period", fields + 8, le((uint64_t)(time_ns + 80 * MS), 8),
         "timer_deadline_ns[0]"},
        {"timer A stopped, running in the chip", fields + 8, le((uint64_t)INT64_MAX, 8), "timer_deadline_ns[0]"},
        {"timer B running, stopped in the chip", fields + 16, le((uint64_t)(now + MS), 8), "timer_deadline_ns[1]"},
        {"irq_line 2", fields + 24, {2}, "the loaded irq_line"},
        {"irq_line against the chip", fields + 24, {(uint8_t)(b().irq_line ^ 1)}, "the loaded irq_line"},
        {"accum_count 3", fields + 50, le(3, 4), "the loaded accum_count"},
    };
    ASSERT_GT(timer_a, now);
    ASSERT_LT(timer_a - time_ns, 80 * MS);
    for (const Case& c : cases) {
        Blob bad = good;
        for (size_t i = 0; i < c.bytes.size(); i++) bad.bytes[c.at + i] = c.bytes[i];
        Blob before = save_board();
        std::string log = stderr_of([&] { EXPECT_EQ(load_board(bad, now), 0) << c.what; });
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << "\n" << log;
        Blob after = save_board();
        EXPECT_TRUE(before.bytes == after.bytes) << c.what << ": the board changed";
    }
    // The same board loaded at another machine time does not agree with it.
    Blob before = save_board();
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(load_board(good, now + MS), 0); }).find("chip_position") !=
                  std::string::npos,
              true);
    // A payload that ends early is refused before anything is read past the length.
    Blob cut = good;
    cut.bytes.resize(cut.bytes.size() - 1);
    EXPECT_EQ(load_board(cut, now), 0);
    EXPECT_EQ(cut.pos, 5u);
    EXPECT_TRUE(save_board().bytes == before.bytes);
    // And the good one loads.
    EXPECT_EQ(load_board(good, now), 1);
    EXPECT_EQ(good.pos, good.bytes.size());
}

TEST_F(BoardTest, SnapshotWithoutBoard) {
    board_init();
    Blob with = save_board();
    delete board_instance;
    board_instance = nullptr;
    // Saving without a board: the presence byte only.
    Blob none = save_board();
    EXPECT_EQ(none.bytes, std::vector<uint8_t>{0});
    // A board's data loaded without a board is read past in full.
    with.bytes.push_back(0xEE);  // the next saver's byte
    EXPECT_EQ(load_board(with, 0), 1);
    EXPECT_EQ(with.pos, with.bytes.size() - 1);
    // A stored "no board" leaves a board as it is.
    board_init();
    b().irq_edges = 7;
    Blob zero;
    zero.bytes = {0};
    EXPECT_EQ(load_board(zero, 0), 1);
    EXPECT_EQ(b().irq_edges, 7u);
}

TEST_F(BoardTest, SaverThroughTheStateStream) {
    board_init();
    busy_board(0);
    b().audio_out = 1;
    run_to(0, 20 * MS);
    StateStream out = {};
    EXPECT_EQ(board_save_state(&out), 1);
    ASSERT_EQ(out.error, 0u);
    std::vector<uint8_t> payload(out.data, out.data + out.length);
    free(out.data);

    board_init();
    pc98_clock.now_ns = 20 * MS;  // the loaded board agrees with the machine time
    StateStream in = {1, payload.data(), payload.size(), payload.size(), 0, 0};
    EXPECT_EQ(board_save_state(&in), 1);
    EXPECT_EQ(in.error, 0u);
    EXPECT_EQ(in.position, in.length);
    StateStream again = {};
    board_save_state(&again);
    EXPECT_TRUE(std::vector<uint8_t>(again.data, again.data + again.length) == payload);
    free(again.data);

    // A wrong chip-state length sets the stream's error flag.
    payload[1] ^= 0x01;
    StateStream bad = {1, payload.data(), payload.size(), payload.size(), 0, 0};
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(board_save_state(&bad), 0); }).find("chip state length") != std::string::npos,
              true);
    EXPECT_EQ(bad.error, 1u);
    pc98_clock.now_ns = 0;
}

// ---------------------------------------------------------------------------
// Cost: one emulated second with every channel busy.

// Every channel busy: six FM notes, three SSG tones with noise, all six
// drums, ADPCM-B repeating from RAM.
void all_channels_busy() {
    board_instance->audio_out = 1;
    const int64_t t = 0;
    reg(0, 0x29, 0x80, t);
    for (int bank = 0; bank < 2; bank++)
        for (int ch = 0; ch < 3; ch++) {
            reg(bank, 0xB0 + ch, 0x04 + ch, t);
            reg(bank, 0xB4 + ch, 0xC0, t);
            for (int op = 0; op < 4; op++) {
                uint8_t o = (uint8_t)(op * 4 + ch);
                reg(bank, 0x30 + o, 0x03, t);
                reg(bank, 0x40 + o, 0x10, t);
                reg(bank, 0x50 + o, 0x1F, t);
                reg(bank, 0x60 + o, 0x05, t);
                reg(bank, 0x70 + o, 0x02, t);
                reg(bank, 0x80 + o, 0x24, t);
            }
            reg(bank, 0xA4 + ch, 0x22, t);
            reg(bank, 0xA0 + ch, (uint8_t)(0x40 + ch * 17), t);
        }
    for (uint8_t key : {0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6}) reg(0, 0x28, key, t);
    for (int ch = 0; ch < 3; ch++) {
        reg(0, (uint8_t)(ch * 2), (uint8_t)(0x50 + ch * 30), t);
        reg(0, (uint8_t)(ch * 2 + 1), 0x01, t);
        reg(0, (uint8_t)(0x08 + ch), 0x0F, t);
    }
    reg(0, 0x06, 0x0A, t);
    reg(0, 0x07, 0x30, t);  // all tones, noise on A
    reg(0, 0x11, 0x3F, t);
    for (int d = 0; d < 6; d++) reg(0, (uint8_t)(0x18 + d), 0xDF, t);
    // ADPCM-B from RAM, repeating.
    for (uint32_t i = 0; i < 65536; i++) board_instance->adpcm_ram[i] = (uint8_t)(i * 13);
    // Reset; both speakers, 8-bit RAM; start 0, end 07FFh; delta-N 6000h;
    // full level; then start with repeat from external memory.
    const uint8_t adpcm_b[][2] = {{0x00, 0x01}, {0x01, 0xC2}, {0x02, 0x00}, {0x03, 0x00}, {0x04, 0xFF},
                                  {0x05, 0x07}, {0x09, 0x00}, {0x0A, 0x60}, {0x0B, 0xFF}, {0x00, 0xB0}};
    for (auto& w : adpcm_b) reg(1, w[0], w[1], t);
}

// Every state a busy chip passes through is one that a snapshot load takes:
// the values the load refuses are values the chip never holds.
TEST_F(BoardTest, EverySnapshotOfABusyBoardLoads) {
    RomFile rom("rom_reach.bin", 8192);
    kt_setenv("KESTO_RHYTHM_ROM", rom.path.c_str());
    stderr_of([] { board_init(); });
    all_channels_busy();
    int64_t t = 0;
    reg(0, 0x22, 0x0F, t);  // LFO on at its fastest
    for (int ch = 0; ch < 3; ch++) {
        reg(0, (uint8_t)(0xB4 + ch), 0xF7, t);  // full AM and PM sensitivity
        reg(1, (uint8_t)(0xB4 + ch), 0xC0 | (uint8_t)(ch * 0x15), t);
        for (int op = 0; op < 4; op++) reg(op & 1, (uint8_t)(0x90 + op * 4 + ch), (uint8_t)(0x08 + op * 2 + ch), t);
        reg(0, (uint8_t)(0x60 + ch), 0x85, t);
    }
    reg(0, 0x0B, 0x20, t);  // SSG envelope: short period, continue and alternate
    reg(0, 0x0C, 0x00, t);
    reg(0, 0x0D, 0x0E, t);
    reg(0, 0x0A, 0x10, t);
    reg(0, 0x24, 0xF0, t);  // timers A and B running
    reg(0, 0x26, 0xE0, t);
    reg(0, 0x27, 0x3F, t);
    int loads = 0;
    for (int64_t ms = 1; ms <= 1000; ms++) {
        t = ms * MS;
        uint32_t edges = b().irq_edges;
        board_irq_edges(t);
        if (b().irq_edges != edges) reg(0, 0x27, 0x3F, t);  // the driver's handler
        if (ms % 100 == 0) reg(0, 0x10, 0x3F, t);            // all six drums again
        if (ms % 150 == 0) reg(0, 0x28, (uint8_t)(ms % 300 ? 0x00 : 0xF4), t);
        if (ms == 300) board_write(0, 0x2D, t);  // prescaler 6, then 3, then 2
        if (ms == 500) board_write(0, 0x2E, t);
        if (ms == 700) board_write(0, 0x2F, t);
        if (ms == 800) reg(0, 0x27, 0xBF, t);   // CSM key-ons from timer A
        if (ms == 900) reg(1, 0x00, 0x21, t);   // ADPCM-B reset
        if (ms % 18 == 0) board_flush_audio();
        if (ms % 7 == 0) {
            Blob s = save_board();
            std::string log;
            int ok = 0;
            log = stderr_of([&] { ok = load_board(s, t); });
            ASSERT_EQ(ok, 1) << "at " << ms << " ms: " << log;
            loads++;
        }
    }
    EXPECT_EQ(loads, 142);
    EXPECT_GT(b().timer_expiries[0], 100u);
}

// The chip makes its samples in runs: brought up sample by sample (every
// call owes exactly one sample) or a millisecond at a time, a busy board with
// every part sounding, the LFO, the SSG envelope, both timers with the
// driver's handler, drums, prescaler changes and an ADPCM-B reset writes the
// same capture, frame for frame.
TEST_F(BoardTest, RunsOfSamplesEqualSampleBySample) {
    RomFile rom("rom_runs.bin", 8192);
    kt_setenv("KESTO_RHYTHM_ROM", rom.path.c_str());
    auto capture = [&](const std::string& path, bool by_sample) {
        kt_setenv("KESTO_WAV", path.c_str());
        stderr_of([] { board_init(); });
        kt_setenv("KESTO_WAV", nullptr);
        all_channels_busy();
        reg(0, 0x22, 0x0F, 0);  // LFO on at its fastest
        for (int ch = 0; ch < 3; ch++) reg(0, (uint8_t)(0xB4 + ch), 0xF7, 0);
        reg(0, 0x0B, 0x20, 0);  // SSG envelope: short period, continue and alternate
        reg(0, 0x0C, 0x00, 0);
        reg(0, 0x0D, 0x0E, 0);
        reg(0, 0x0A, 0x10, 0);
        reg(0, 0x24, 0xF0, 0);  // timers A and B running
        reg(0, 0x26, 0xE0, 0);
        reg(0, 0x27, 0x3F, 0);
        uint32_t edges = b().irq_edges;
        for (int64_t ms = 1; ms <= 250; ms++) {
            int64_t t = ms * MS;
            if (by_sample)
                for (int64_t k = board_samples_at(t - MS, 166400) + 1; k <= board_samples_at(t, 166400); k++)
                    board_irq_edges(t_for_samples(k));
            board_irq_edges(t);
            if (b().irq_edges != edges) reg(0, 0x27, 0x3F, t);  // the driver's handler
            edges = b().irq_edges;
            if (ms % 40 == 0) reg(0, 0x10, 0x3F, t);  // all six drums again
            if (ms % 60 == 0) reg(0, 0x28, (uint8_t)(ms % 120 ? 0x00 : 0xF4), t);
            if (ms == 90) board_write(0, 0x2D, t);  // prescaler 6, then 3, then 2
            if (ms == 150) board_write(0, 0x2E, t);
            if (ms == 210) board_write(0, 0x2F, t);
            if (ms == 230) reg(1, 0x00, 0x21, t);  // ADPCM-B reset
        }
        EXPECT_EQ(b().chip_position, board_samples_at(250 * MS, 166400));
        board_finish_wav();
        return frames_from(path, 0);
    };
    std::vector<uint32_t> one = capture(wav_path + ".one.wav", true);
    std::vector<uint32_t> runs = capture(wav_path + ".runs.wav", false);
    ASSERT_EQ(one.size(), (size_t)(board_samples_at(250 * MS, 166400) / 3));
    ASSERT_EQ(one.size(), runs.size());
    size_t differ = 0, silent = 0;
    for (size_t i = 0; i < one.size(); i++) {
        differ += one[i] != runs[i];
        silent += one[i] == 0;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_LT(silent, one.size() / 10);
}

TEST_F(BoardTest, BenchmarkOneSecondAllChannelsBusy) {
    RomFile rom("rom_bench.bin", 8192);
    kt_setenv("KESTO_RHYTHM_ROM", rom.path.c_str());
    testing::internal::CaptureStderr();
    board_init();
    testing::internal::GetCapturedStderr();
    all_channels_busy();
    auto start = std::chrono::steady_clock::now();
    for (int64_t ms = 0; ms <= 1000; ms++) {
        board_irq_edges(ms * MS);
        if (ms % 100 == 0) reg(0, 0x10, 0x3F, ms * MS);  // all six drums again
        if (ms % 18 == 0) board_flush_audio();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("[ benchmark ] one emulated second of sound, all channels busy: %.4f s (%.1fx real time)\n", secs,
           1.0 / secs);
    EXPECT_EQ(b().chip_position, 166400);
    EXPECT_LT(secs, 0.5);
}

}  // namespace

}  // namespace board_test
