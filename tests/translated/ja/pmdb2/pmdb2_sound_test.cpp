// What the rhythm part, the ADPCM part, the driver's own SSG effect and the
// fade sound like, measured in the board's WAV capture, with every routine
// of the driver running natively (no interpreter run in any of these songs).
#include <gtest/gtest.h>

#include <math.h>

#include "runtime/core/dispatch.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_wav.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_sound_test {

namespace {

constexpr int64_t MS = 1000000;
constexpr double TICK_MS = 16.154;    // a music step at the install tempo C8h
constexpr double TIMER_A_MS = 18.46;  // a timer-A tick

int interpreted;
void no_interpreter(CpuState*, uint16_t) { interpreted++; }

// Commands of the test's tables.
enum : uint8_t { C_RHYTHM_TOTAL = 0xE6, C_ADPCM_INSTRUMENT = 0xFF, C_SSG_EFFECT = 0xD0 };

class Pmdb2Sound : public KtPmdTest {
  protected:
    std::string wav_path;
    bool with_rom = false;  // the synthetic rhythm ROM for the board
    void SetUp() override {
        wav_path = kt_temp_dir() + "/pmdb2_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
        kt_setenv("KESTO_WAV", wav_path.c_str());
        std::string rom_path = kt_pmd_rhythm_rom();
        kt_setenv("KESTO_RHYTHM_ROM", with_rom ? rom_path.c_str() : "");
        KtPmdTest::SetUp();
        kt_setenv("KESTO_WAV", nullptr);
        kt_setenv("KESTO_RHYTHM_ROM", nullptr);
        interpreted = 0;
        rt_dispatch_set_interpreter(no_interpreter);
        kt_pmd_put_ssg_periods(image);
        kt_pmd_put_song_commands(image);
        // Bit 0 of a drum mask: the bass drum at full level on both sides.
        kt_image_put(image, PMD_RHYTHM_TABLE, {0x18, 0xDF, 0x01});
        kt_pmd_put_command(image, PMD_RHYTHM_COMMAND_TABLE, C_RHYTHM_TOTAL, 0x1668);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_ADPCM_INSTRUMENT, 0x0372);
        kt_pmd_put_command(image, PMD_SSG_COMMAND_TABLE, C_SSG_EFFECT, 0x1124);
        // Octave 5 of the ADPCM: delta-N 2000h for note 0.
        for (int s = 0; s < 12; s++) {
            uint16_t d = (uint16_t)lround(0x2000 * pow(2.0, s / 12.0));
            kt_image_put(image, (uint16_t)(0x2B05 + 2 * s), {(uint8_t)d, (uint8_t)(d >> 8)});
        }
        place();
    }
    void TearDown() override {
        rt_dispatch_set_interpreter(nullptr);
        EXPECT_EQ(interpreted, 0) << "a routine of the driver ran in the interpreter";
        KtPmdTest::TearDown();
    }
    // Plays the song from now; no effects unless `effects`.
    void play(const KtPmdSong& song, bool effects = false) {
        put_song(song);
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_song_start));
        put_byte(PMD_EFFECTS_OFF, effects ? 0 : 1);
        cpu->flags = 0x0202;
        kt_opna_record();
    }
    KtWav finish() {
        board_finish_wav();
        return kt_read_wav(wav_path);
    }
    static size_t frame(int64_t ns) { return kt_wav_frames_in(ns); }
    std::vector<int64_t> writes_of(int bank, uint8_t reg, int value = -1) {
        std::vector<int64_t> t;
        for (const KtOpnaWrite& w : kt_opna_writes())
            if (w.bank == bank && w.reg == reg && (value < 0 || w.value == value)) t.push_back(w.ns);
        return t;
    }
};

// Bursts: the starts of stretches of sound after at least 20 ms of silence.
std::vector<double> burst_starts_ms(const KtWav& w) {
    std::vector<double> at;
    size_t ms = kt_wav_frames_in(MS);
    int quiet = 20;
    for (size_t f = 0; f + ms <= w.frames(); f += ms) {
        if (kt_wav_rms(w, f, f + ms) > 20.0) {
            if (quiet >= 20) at.push_back((double)f / (double)ms);
            quiet = 0;
        } else {
            quiet++;
        }
    }
    return at;
}

// Four bass drums 12 steps apart, at total level 3Fh and then 2Fh.
const KtBytes FOUR_DRUMS = {0x80, 0x01, 12, 0x80, 0x01, 12, 0x80, 0x01, 12, 0x80, 0x01, 12, 0xFF};

class Pmdb2RhythmWav : public Pmdb2Sound {
  protected:
    void SetUp() override {
        with_rom = true;
        Pmdb2Sound::SetUp();
    }
};

TEST_F(Pmdb2RhythmWav, FourDrumsTwelveStepsApartAndQuieterBelowFullLevel) {
    play(kt_pmd_rhythm_song({FOUR_DRUMS}, {C_RHYTHM_TOTAL, 0x3F, 0x00, C_RHYTHM_TOTAL, 0x2F, 0x00, 0x80}));
    run_ns(1700 * MS);
    int64_t t0 = writes_of(0, 0x11).at(0);
    KtWav w = finish();
    std::vector<double> at = burst_starts_ms(w);
    ASSERT_GE(at.size(), 8u);
    for (int i = 1; i < 8; i++) EXPECT_NEAR(at[i] - at[i - 1], 12 * TICK_MS, TICK_MS) << i;
    EXPECT_NEAR(at[0], (double)t0 / MS, TICK_MS);
    // The same drums 16 steps of total level lower: quieter.
    double loud = 0, soft = 0;
    for (int i = 0; i < 4; i++) {
        loud += kt_wav_rms(w, frame((int64_t)(at[i] * MS)), frame((int64_t)((at[i] + 30) * MS)));
        soft += kt_wav_rms(w, frame((int64_t)(at[i + 4] * MS)), frame((int64_t)((at[i + 4] + 30) * MS)));
    }
    EXPECT_LT(soft, loud * 0.7);
    EXPECT_GT(soft, 0.0);
}

class Pmdb2RhythmWavNoRom : public Pmdb2Sound {};

TEST_F(Pmdb2RhythmWavNoRom, SilentWithoutTheRom) {
    play(kt_pmd_rhythm_song({FOUR_DRUMS}, {C_RHYTHM_TOTAL, 0x3F, 0x00, 0x80}));
    run_ns(900 * MS);
    KtWav w = finish();
    EXPECT_EQ(writes_of(0, 0x10, 0x01).size(), 4u);  // the keys are written
    EXPECT_EQ(kt_wav_rms(w, 0, w.frames()), 0.0);
}

// A periodic sample in the ADPCM RAM (eight nibbles a period) plays at the
// note's rate: one octave up doubles the measured frequency; after its stop
// address the channel is silent.
TEST_F(Pmdb2Sound, AdpcmSampleRateDoublesOneOctaveUp) {
    KtBytes sample;
    for (int i = 0; i < 256; i++) sample.insert(sample.end(), {0x33, 0x33, 0xBB, 0xBB});
    kt_pmd_adpcm_write(cpu, 0x0000, sample);
    put_word(PMD_ADPCM_INSTRUMENT_TABLE, 0x0000);
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 2, (uint16_t)(sample.size() / 4 - 1));
    ASSERT_EQ(byte_at(PMD_ADPCM_STATE), 0);  // sound mode "opna": the memory is usable
    KtPmdSong song;
    song.parts.resize(11);
    song.parts[9] = {C_ADPCM_INSTRUMENT, 0x00, 0x40, 96, 0x50, 96, 0x80};
    play(song);
    run_ns(3300 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = writes_of(1, 0x00, 0xA0);
    ASSERT_GE(on.size(), 2u);
    double low = kt_wav_tone_hz(w, frame(on[0] + 50 * MS), frame(on[0] + 400 * MS));
    double high = kt_wav_tone_hz(w, frame(on[1] + 20 * MS), frame(on[1] + 200 * MS));
    // 55466 samples/s x delta-N / 65536, eight nibbles a period.
    EXPECT_NEAR(low, 55466.0 * 0x1000 / 65536 / 8, 5.0);
    EXPECT_NEAR(high / low, 2.00, 0.02);
    // 2048 nibbles: 0.59 s at the low rate, 0.30 s at the high one.
    EXPECT_GT(kt_wav_rms(w, frame(on[1] + 50 * MS), frame(on[1] + 250 * MS)), 50.0);
    EXPECT_LT(kt_wav_rms(w, frame(on[0] + 700 * MS), frame(on[0] + 1500 * MS)), 1.0);
    EXPECT_LT(kt_wav_rms(w, frame(on[1] + 400 * MS), frame(on[1] + 1400 * MS)), 1.0);
}

// The driver's own SSG effect on channel C: its period sweeps down, so its
// pitch rises; the song's channel C part is silent while the effect holds
// the channel and sounds again at its first note after the effect.
TEST_F(Pmdb2Sound, OwnSsgEffectTakesChannelC) {
    // Effect 1, priority 2: 20 timer-A ticks from period 200h, 8 less a tick.
    put_byte(0x2B2D + 3, 2);
    put_word(0x2B2D + 4, 0x0100);
    kt_poke_bytes(*cpu, kt_lin(seg, 0x2B2D + 0x0100), {20, 0x00, 0x02, 0x00, 0x08, 0x0F, 0, 0, 0, 0xF8, 0x00, 0xFF});
    KtPmdSong song;
    song.parts.resize(9);
    song.parts[8] = {KT_PMD_CMD_VOLUME, 15, 0x10, 24, C_SSG_EFFECT, 0x01, 0x10, 24, 0x10, 24, 0x80};
    play(song, true);
    run_ns(1400 * MS);
    KtWav w = finish();
    std::vector<int64_t> loads = writes_of(0, 0x0D);  // envelope shape: only the effect writes it
    ASSERT_EQ(loads.size(), 1u);
    int64_t start = loads[0];
    int64_t end = start + (int64_t)(20 * TIMER_A_MS * MS);
    double song_hz = kt_wav_tone_hz(w, frame(start - 300 * MS), frame(start - 20 * MS));
    EXPECT_NEAR(song_hz, 124800.0 / 0x80, 124800.0 / 0x80 * 0.01);
    // 124,800 / period: the period falls by 8 a tick, the pitch rises.
    double early = kt_wav_tone_hz(w, frame(start + 5 * MS), frame(start + 80 * MS));
    double late = kt_wav_tone_hz(w, frame(end - 80 * MS), frame(end - 5 * MS));
    EXPECT_NEAR(early, 124800.0 / 0x01F0, 124800.0 / 0x01F0 * 0.04);
    EXPECT_GT(late, early * 1.2);
    // No volume write of the song's part while the effect holds the channel.
    for (int64_t t : writes_of(0, 0x0A)) EXPECT_FALSE(t > start + MS && t < end - MS) << (t - start) / MS;
    // The song's next note after the effect sounds at the song's pitch.
    double after = kt_wav_tone_hz(w, frame(start + 450 * MS), frame(start + 700 * MS));
    EXPECT_NEAR(after, song_hz, song_hz * 0.01);
    EXPECT_GT(kt_wav_rms(w, frame(start + 450 * MS), frame(start + 700 * MS)), 100.0);
    EXPECT_EQ(byte_at(PMD_REC_SSG3 + PMD_PART_MUTE), 0);
}

// A fade-out through INT 60h AH=02h with speed 20: the level falls step by
// step, one step every eight timer-A ticks, and the song stops after the
// thirteenth.
TEST_F(Pmdb2Sound, FadeOutLowersTheSongAndStopsIt) {
    KtPmdSong song;
    song.parts.resize(7);
    song.parts[6] = {KT_PMD_CMD_VOLUME, 15, 0x20, 255, 0x20, 255, 0x80};
    play(song);
    run_ns(200 * MS);
    size_t before = kt_opna_writes().size();
    cpu->ax = 0x0214;
    int60();
    EXPECT_EQ(byte_at(PMD_FADE_SPEED), 20);
    run_ns(3000 * MS);
    KtWav w = finish();
    // The first fade step: channel A's level written below 15.
    int64_t fade = 0;
    for (size_t i = before; i < kt_opna_writes().size() && !fade; i++) {
        const KtOpnaWrite& wr = kt_opna_writes()[i];
        if (!wr.bank && wr.reg == 0x08 && wr.value < 15) fade = wr.ns;
    }
    ASSERT_GT(fade, 0);
    const double step_ms = 8 * TIMER_A_MS;
    std::vector<double> rms;
    for (int k = 0; k < 12; k++) {
        int64_t a = fade + (int64_t)(k * step_ms * MS);
        rms.push_back(kt_wav_rms(w, frame(a + 2 * MS), frame(a + (int64_t)(step_ms * MS) - 2 * MS)));
    }
    EXPECT_GT(rms[0], 100.0);
    for (int k = 1; k < 10; k++) EXPECT_LT(rms[k], rms[k - 1]) << k;
    EXPECT_EQ(byte_at(PMD_PLAYING), 0);
    int64_t stopped = fade + (int64_t)(13 * step_ms * MS);
    EXPECT_LT(kt_wav_rms(w, frame(stopped), frame(stopped + 500 * MS)), 1.0);
}

// Every part type at once, with part masking through INT 60h AH=1Eh and
// an own effect from the rhythm part: not one entry is left to the
// interpreter, and the missing-code list stays empty.
TEST_F(Pmdb2Sound, NoEntryIsLeftToTheInterpreter) {
    std::string missing = kt_temp_dir() + "/pmdb2_missing.txt";
    remove(missing.c_str());
    kt_setenv("KESTO_MISSING", missing.c_str());
    kt_pmd_put_services(image, {{0x1E, 0x2580}});
    kt_pmd_put_fm_tables(image);
    kt_image_put(image, PMD_PART_MASK_TABLE + 3 * 8, {8, 3, 4, 9, 1, 3, 0x80, 0, 0});
    place();
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 2, 0x0010);
    put_byte(0x2B2D, 1);
    put_word(0x2B2D + 1, 0x0100);
    kt_poke_bytes(*cpu, kt_lin(seg, 0x2B2D + 0x0100), {3, 0x00, 0x02, 0x00, 0x08, 0x0F, 0, 0, 0, 0xFF, 0xF2, 0xFF});
    KtPmdSong parts;
    parts.parts.resize(11);
    parts.parts[0] = {0x40, 12, 0x42, 12, 0x80};
    parts.parts[6] = {KT_PMD_CMD_VOLUME, 15, 0x20, 12, 0x22, 12, 0x80};
    parts.parts[8] = {KT_PMD_CMD_VOLUME, 15, 0x24, 12, C_SSG_EFFECT, 0x00, 0x25, 12, 0x80};
    parts.parts[9] = {C_ADPCM_INSTRUMENT, 0x00, 0x50, 12, 0x52, 12, 0x80};
    play(kt_pmd_rhythm_song({{0x80, 0x01, 6, 0x00, 6, 0xFF}}, {0x00, 0x00, 0x80}, parts), true);
    run_ns(100 * MS);
    for (uint16_t ax : {0x1E08, 0x1E09, 0x1E0A}) {
        cpu->ax = ax;
        int60();
    }
    run_ns(150 * MS);
    for (uint16_t ax : {0x1E88, 0x1E89, 0x1E8A}) {
        cpu->ax = ax;
        int60();
    }
    run_ns(300 * MS);
    finish();
    EXPECT_GT(writes_of(0, 0x10, 0x01).size(), 0u);   // the drum keyed
    EXPECT_GT(writes_of(1, 0x00, 0xA0).size(), 0u);   // the ADPCM keyed
    EXPECT_GT(writes_of(0, 0x28).size(), 0u);         // FM key-ons
    EXPECT_EQ(byte_at(PMD_RHYTHM_KEY_MASK), 0xFF);
    KtBytes list = kt_read_file(missing);
    EXPECT_TRUE(list.empty()) << std::string(list.begin(), list.end());
    kt_setenv("KESTO_MISSING", nullptr);
}

}  // namespace

}  // namespace pmdb2_sound_test
