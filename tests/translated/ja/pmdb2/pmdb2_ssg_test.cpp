// SSG channel output and the SSG software envelope against the values their
// description states, and SSG notes measured in the WAV capture.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_wav.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_ssg_test {

namespace {

constexpr uint16_t R = 0x3392;  // record 6, SSG channel A

class Pmdb2Ssg : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_pmd_put_ssg_periods(image);
        place();
        put_byte(PMD_FADE_LEVEL, 0);
        cpu->flags = 0x0002;
        ssg(1);
    }
    void ssg(uint8_t channel) {
        put_byte(PMD_CHANNEL, channel);
        cpu->di = R;
    }
    uint8_t f8(int field) { return byte_at((uint16_t)(R + field)); }
    uint16_t f16(int field) { return word_at((uint16_t)(R + field)); }
    void set8(int field, uint8_t v) { put_byte((uint16_t)(R + field), v); }
    void set16(int field, uint16_t v) { put_word((uint16_t)(R + field), v); }
    std::string writes_of(TranslatedFn fn) {
        kt_opna_record();
        EXPECT_TRUE(call(fn));
        std::string s = kt_opna_text(kt_opna_writes());
        kt_opna_stop();
        cpu->di = R;
        return s;
    }
};

TEST_F(Pmdb2Ssg, NoteToPeriod) {
    auto shifted = [](uint16_t w, int octave) {
        return octave ? (uint16_t)((w >> octave) + ((w >> (octave - 1)) & 1)) : w;
    };
    struct Case {
        uint8_t note;
        uint16_t want;
    } cases[] = {
        {0x3F, 0},
        {0x00, kt_pmd_ssg_periods[0]},
        {0x41, shifted(kt_pmd_ssg_periods[1], 4)},  // F2h: 0Fh, bit 3 clear
        {0x35, shifted(kt_pmd_ssg_periods[5], 3)},  // C0h >> 3 = 18h
        {0x17, shifted(kt_pmd_ssg_periods[7], 1)},  // ABh: 55h + 1
    };
    for (const Case& c : cases) {
        set16(0x06, 0xAAAA);
        cpu->ax = c.note;
        ASSERT_TRUE(call(pmd_ssg_note_period));
        EXPECT_EQ(f16(0x06), c.want) << std::hex << (int)c.note;
    }
    // 1745h: BL = note, CL = octave.
    cpu->bx = 0xFF02;
    cpu->cx = 0x0002;
    ASSERT_TRUE(call(pmdb2_1745));
    EXPECT_EQ(f16(0x06), shifted(kt_pmd_ssg_periods[2], 2));
}

// The rest leaves by a jump back into the FM note pitch's code: a polling
// point there, and only there. Octave 0 shifts nothing, and the ADC after
// the shift still gives the flags of the period.
TEST_F(Pmdb2Ssg, NoteToPeriodPollsOnlyAtTheRestsJumpBack) {
    for (uint8_t note : {0x3F, 0x0F, 0x00, 0x41}) {
        KtPollRecorder rec;
        cpu->ax = note;
        ASSERT_TRUE(call(pmd_ssg_note_period));
        EXPECT_EQ(kt_poll_count(0x1731), (note & 0x0F) == 0x0F ? 1u : 0u) << std::hex << (int)note;
    }
    cpu->ax = 0x00;
    cpu->flags |= RT_ZF;
    ASSERT_TRUE(call(pmd_ssg_note_period));
    ASSERT_NE(kt_pmd_ssg_periods[0], 0);
    EXPECT_EQ(cpu->flags & RT_ZF, 0);
}

TEST_F(Pmdb2Ssg, TonePeriodInDirectAndProportionalMode) {
    struct Case {
        const char* name;
        uint16_t period, porta, detune, lfo;
        uint8_t switches, options;
        uint16_t want;
    } cases[] = {
        {"direct: detune 3, LFO -2", 400, 5, 3, (uint16_t)-2, 0x01, 0x00, 400 + 5 - 1},
        {"direct: LFO off", 400, 0, 3, 50, 0x00, 0x00, 397},
        {"proportional: detune 0", 400, 0, 0, 0, 0x00, 0x01, 400},
        {"proportional: detune 10", 400, 0, 10, 0, 0x00, 0x01, 399},
        {"proportional: detune -10", 400, 0, (uint16_t)-10, 0, 0x00, 0x01, 402},
        // 4096 x 10 / 4096 = 10, one further: 11; the LFO from the detuned 389.
        {"proportional: detune and LFO", 4096, 0, 10, 20, 0x01, 0x01, 4096 - 11 - (4085 * 20 / 4096 + 1)},
    };
    for (const Case& c : cases) {
        set16(0x06, c.period);
        set16(0x0C, c.porta);
        set16(0x08, c.detune);
        set16(0x0A, c.lfo);
        set8(0x1C, c.switches);
        set8(0x2E, c.options);
        char want[32];
        snprintf(want, sizeof want, "00=%02x 01=%02x", c.want & 0xFF, c.want >> 8);
        EXPECT_EQ(writes_of(pmd_ssg_pitch_out), want) << c.name;
    }
    // Channel C writes 04h and 05h; a rest writes nothing.
    ssg(3);
    set16(0x06, 0x0123);
    set8(0x2E, 0);
    set8(0x1C, 0);
    set16(0x08, 0);
    EXPECT_EQ(writes_of(pmd_ssg_pitch_out), "04=23 05=01");
    set16(0x06, 0);
    EXPECT_EQ(writes_of(pmd_ssg_pitch_out), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
    // 18BAh: DX:AX = period x detune, the period on the stack.
    ssg(1);
    set16(0x06, 400);
    rt_push16(cpu, 0xBEEF);
    rt_push16(cpu, 400);
    cpu->dx = 0;
    cpu->ax = 4000;
    kt_opna_record();
    rt_call(cpu, pmdb2_18ba);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "00=8f 01=01");
}

TEST_F(Pmdb2Ssg, VolumeWithBothEnvelopesLfoAndScalings) {
    struct Case {
        const char* name;
        uint8_t volume, state, phase, level, switches;
        uint16_t lfo;
        uint8_t reduction, fade;
        const char* want;
    } cases[] = {
        {"level -3", 15, 1, 0, 0xFD, 0, 0, 0, 0, "08=0c"},
        {"level -16", 15, 1, 0, 0xF0, 0, 0, 0, 0, "08=00"},
        {"level +5", 15, 0, 0, 0x05, 0, 0, 0, 0, "08=0f"},
        {"extended 15 of 15", 15, 0xFF, 2, 15, 0, 0, 0, 0, "08=0f"},
        {"extended 7 of 15", 15, 0xFF, 2, 7, 0, 0, 0, 0, "08=08"},
        {"extended level 0", 15, 0xFF, 2, 0, 0x02, 20, 0, 0, "08=00"},
        {"LFO +20 on 3", 3, 1, 0, 0, 0x02, 20, 0, 0, "08=0f"},
        {"LFO -20 on 3", 3, 1, 0, 0, 0x02, (uint16_t)-20, 0, 0, "08=00"},
        {"reduction 80h", 12, 1, 0, 0, 0, 0, 0x80, 0, "08=06"},
        {"fade 40h, whole", 12, 1, 0, 0, 0, 0, 0, 0x40, "08=09"},
        {"state 3: nothing", 15, 3, 0, 0, 0, 0, 0, 0, ""},
        {"extended, stopped: nothing", 15, 0xFF, 0, 15, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        set8(0x12, c.volume);
        set8(0x21, c.state);
        set8(0x22, c.phase);
        set8(0x2D, c.level);
        set8(0x1C, c.switches);
        set16(0x0A, c.lfo);
        put_byte(PMD_SSG_VOLUME_DOWN, c.reduction);
        put_byte(PMD_FADE_LEVEL, c.fade);
        EXPECT_EQ(writes_of(pmd_ssg_volume_out), c.want) << c.name;
    }
    // The one-note volume (+1) in place of the part's, on channel B.
    ssg(2);
    put_byte(PMD_SSG_VOLUME_DOWN, 0);
    put_byte(PMD_FADE_LEVEL, 0);
    set8(0x1C, 0);
    set8(0x21, 1);
    set8(0x2D, 0);
    set8(0x1D, 5);
    EXPECT_EQ(writes_of(pmd_ssg_volume_out), "09=04");
}

TEST_F(Pmdb2Ssg, KeyOnRewritesTheMixerAndTheNoisePeriod) {
    // The chip's mixer: everything off but tone B.
    cpu->dx = 0x07BD;
    ASSERT_TRUE(call(pmd_write_opna));
    set16(0x06, 0x0100);
    set8(0x30, 0x07);  // tone enabled (noise bit 3 of channel A clear)
    put_byte(PMD_NOISE_WANTED, 0x10);
    put_byte(PMD_NOISE_WRITTEN, 0x10);
    put_byte(PMD_OWN_EFFECT_FLAGS, 0x80);
    EXPECT_EQ(writes_of(pmd_ssg_key_on), "07=bc");
    // A noise part on channel C with a new noise period.
    ssg(3);
    set8(0x30, 0x20);  // noise C
    put_byte(PMD_NOISE_WANTED, 0x11);
    EXPECT_EQ(writes_of(pmd_ssg_key_on), "07=9c 06=11");
    EXPECT_EQ(byte_at(PMD_NOISE_WRITTEN), 0x11);
    // The driver's effect holds the noise: 06h not written.
    put_byte(PMD_NOISE_WANTED, 0x12);
    put_byte(PMD_OWN_EFFECT_FLAGS, 0x00);
    EXPECT_EQ(writes_of(pmd_ssg_key_on), "07=9c");
    EXPECT_EQ(byte_at(PMD_NOISE_WRITTEN), 0x11);
    // A rest: nothing, ZF set.
    set16(0x06, 0);
    EXPECT_EQ(writes_of(pmd_ssg_key_on), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
    // The mixer bits of each channel.
    for (uint8_t ch = 1; ch <= 3; ch++) {
        ssg(ch);
        ASSERT_TRUE(call(pmd_ssg_mixer_bits));
        EXPECT_EQ(rt_hi(cpu->ax), (uint8_t)(9 << (ch - 1))) << (int)ch;
        EXPECT_EQ(rt_lo(cpu->ax), 0x9C);  // register 07h as the chip holds it
    }
}

TEST_F(Pmdb2Ssg, KeyOffStartsTheRelease) {
    set16(0x06, 0x0100);
    set8(0x21, 1);
    EXPECT_EQ(writes_of(pmd_ssg_key_off), "");
    EXPECT_EQ(f8(0x21), 2);
    set8(0x21, 0xFF);
    set8(0x22, 2);
    ASSERT_TRUE(call(pmd_ssg_key_off));
    EXPECT_EQ(f8(0x22), 4);
    EXPECT_EQ(f8(0x21), 0xFF);
    set16(0x06, 0);
    set8(0x21, 1);
    ASSERT_TRUE(call(pmd_ssg_key_off));
    EXPECT_EQ(f8(0x21), 1);
    ASSERT_TRUE(call(pmdb2_1b72));
    EXPECT_EQ(f8(0x21), 2);
}

// ---------------------------------------------------------------------------
// Envelopes.

class Pmdb2Envelope : public Pmdb2Ssg {
  protected:
    // Software envelope: attack time, level after it, decay and release periods.
    void software(uint8_t attack, uint8_t level, uint8_t decay, uint8_t release) {
        set8(0x21, 0);
        set8(0x29, attack);
        set8(0x24, level);
        set8(0x2B, decay);
        set8(0x2C, release);
        set8(0x2E, 0);
        set8(0x1C, 0);
        put_byte(PMD_TIE, 0);
        cpu->ax = 0x0040;
        EXPECT_TRUE(call(pmd_ssg_note_start));
    }
    // Extended envelope: AR, DR, SR, RR, sustain byte, start level.
    void extended(uint8_t ar, uint8_t dr, uint8_t sr, uint8_t rr, uint8_t sustain, uint8_t start) {
        set8(0x21, 0xFF);
        set8(0x23, ar);
        set8(0x24, dr);
        set8(0x25, sr);
        set8(0x26, rr);
        set8(0x27, sustain);
        set8(0x28, start);
        set8(0x2E, 0);
        set8(0x1C, 0);
        put_byte(PMD_TIE, 0);
        cpu->ax = 0x0040;
        EXPECT_TRUE(call(pmd_ssg_note_start));
        EXPECT_EQ(rt_lo(cpu->ax), 0x40);
    }
    std::vector<int> levels(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; i++) {
            EXPECT_TRUE(call(pmd_ssg_envelope_step));
            v.push_back((int8_t)f8(0x2D));
        }
        return v;
    }
};

TEST_F(Pmdb2Envelope, SoftwareEnvelope) {
    software(0, 3, 2, 1);  // attack time 0: state 1 at once
    EXPECT_EQ(f8(0x21), 1);
    EXPECT_EQ(f8(0x2D), 3);
    EXPECT_EQ(levels(6), (std::vector<int>{3, 2, 2, 1, 1, 0}));
    software(2, 3, 0, 0);  // attack time 2; decay period 0 holds
    EXPECT_EQ(f8(0x2D), 0);
    EXPECT_EQ(levels(4), (std::vector<int>{0, 3, 3, 3}));
    set8(0x21, 2);  // release period 0: -15 at once
    EXPECT_EQ(levels(1), (std::vector<int>{-15}));
    // Release period 2 from -14: -15 is the floor.
    software(0, 0xF2, 0, 2);
    set8(0x21, 2);
    EXPECT_EQ(levels(6), (std::vector<int>{-14, -15, -15, -15, -15, -15}));
    // 1F00h: the decrement with its floor.
    set8(0x2D, 0xF1);
    ASSERT_TRUE(call(pmdb2_1f00));
    EXPECT_EQ(f8(0x2D), 0xF1);
    set8(0x2D, 0x00);
    ASSERT_TRUE(call(pmdb2_1f00));
    EXPECT_EQ(f8(0x2D), 0xFF);
}

// 1F00h: the decrement jumps back to the clamp, which reads the decremented
// level into AL before it tests it; the level F1h is stored without AL.
TEST_F(Pmdb2Envelope, LevelDecrementLeavesTheDecrementedLevelInAl) {
    struct Case {
        uint8_t level, stored, al;
    };
    const Case cases[] = {{0x05, 0x04, 0x04}, {0x00, 0xFF, 0xFF}, {0x10, 0xF1, 0x0F},
                          {0xF1, 0xF1, 0xF0}, {0x80, 0xF1, 0x7F}, {0xF2, 0xF1, 0xF1}};
    for (const Case& k : cases) {
        set8(0x2D, k.level);
        cpu->ax = 0x1234;
        ASSERT_TRUE(call(pmdb2_1f00));
        EXPECT_EQ(f8(0x2D), k.stored) << std::hex << (int)k.level;
        EXPECT_EQ(cpu->ax, 0x1200 | k.al) << std::hex << (int)k.level;
    }
}

TEST_F(Pmdb2Envelope, ExtendedEnvelope) {
    // AR 31: counter 15, from 0 to 15 at the note start; phase 2, or 3 with
    // the sustain byte 0Fh.
    extended(31, 20, 0, 8, 10, 0);
    EXPECT_EQ(f8(0x2D), 15);
    EXPECT_EQ(f8(0x22), 2);
    extended(31, 20, 0, 8, 15, 0);
    EXPECT_EQ(f8(0x22), 3);
    // AR 0 never moves.
    extended(0, 20, 0, 8, 10, 2);
    EXPECT_EQ(levels(5), (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(f8(0x22), 1);
    // AR 16: +1 every 2 steps; the start step counted at the note start.
    extended(16, 0, 0, 0, 0, 10);
    EXPECT_EQ(levels(6), (std::vector<int>{11, 11, 12, 12, 13, 13}));
    // Decay DR 20 (4 per step) from 15 stops exactly at the sustain level 9.
    extended(31, 20, 0, 8, 9, 0);
    EXPECT_EQ(levels(3), (std::vector<int>{11, 9, 9}));
    EXPECT_EQ(f8(0x22), 3);
    // DR 31 from 15 to the sustain level 12 at once; sustain SR 18 (2 per
    // step); after the key-off, release RR 9 (2 per step) down to 0.
    extended(31, 31, 18, 9, 12, 0);
    EXPECT_EQ(levels(3), (std::vector<int>{12, 10, 8}));
    EXPECT_EQ(f8(0x22), 3);
    set16(0x06, 0x0100);
    ASSERT_TRUE(call(pmd_ssg_key_off));
    EXPECT_EQ(levels(5), (std::vector<int>{6, 4, 2, 0, 0}));
    EXPECT_EQ(f8(0x22), 4);
    // Sustain and release at speeds of their own, so that each phase is seen
    // to take its own rate and counter: SR 17 (1 per step) from the sustain
    // level 12; after the key-off RR 12 (8 per step), 0 where it borrows.
    extended(31, 31, 17, 12, 12, 0);
    EXPECT_EQ(levels(3), (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(f8(0x22), 3);
    set16(0x06, 0x0100);
    ASSERT_TRUE(call(pmd_ssg_key_off));
    EXPECT_EQ(levels(3), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(f8(0x22), 4);
}

TEST_F(Pmdb2Envelope, TickModeRunsOneStepPerTimerATick) {
    software(0, 5, 1, 0);
    set8(0x2E, 0x04);
    put_byte(PMD_TICK_COUNT, 0x23);
    put_byte(PMD_STEP_TICK, 0x20);
    cpu->cx = 0x7788;
    ASSERT_TRUE(call(pmd_ssg_envelope_step));
    EXPECT_EQ(f8(0x2D), 2);
    EXPECT_EQ(cpu->cx, 0x0088);
    put_byte(PMD_STEP_TICK, 0x23);
    ASSERT_TRUE(call(pmd_ssg_envelope_step));
    EXPECT_EQ(f8(0x2D), 2);
}

TEST_F(Pmdb2Envelope, NoteStartRestAndTie) {
    software(0, 3, 2, 1);
    levels(2);
    set16(0x0C, 0x1234);
    // A rest: nothing restarted, the tie cleared.
    put_byte(PMD_TIE, 1);
    cpu->ax = 0x004F;
    ASSERT_TRUE(call(pmd_ssg_note_start));
    EXPECT_EQ(byte_at(PMD_TIE), 0);
    EXPECT_EQ(f16(0x0C), 0x1234);
    EXPECT_EQ(f8(0x2D), 2);
    // A tied note clears the portamento offset only.
    put_byte(PMD_TIE, 1);
    cpu->ax = 0x0040;
    ASSERT_TRUE(call(pmd_ssg_note_start));
    EXPECT_EQ(byte_at(PMD_TIE), 0);
    EXPECT_EQ(f16(0x0C), 0);
    EXPECT_EQ(f8(0x2D), 2);
    // A note with the LFO on restarts it through 1E75h.
    set8(0x1C, 0x01);
    set8(0x18, 0);
    set8(0x19, 1);
    set8(0x1A, 7);
    set8(0x1B, 2);
    set16(0x0A, 99);
    cpu->si = 0x4321;
    cpu->ax = 0x0040;
    ASSERT_TRUE(call(pmd_ssg_note_start));
    EXPECT_EQ(f16(0x0A), 0);
    EXPECT_EQ(f8(0x16), 7);
    EXPECT_EQ(f8(0x17), 2);
    EXPECT_EQ(cpu->si, 0x4321);
    EXPECT_EQ(cpu->di, R);
    EXPECT_EQ(f8(0x2D), 3);  // and the envelope from its start
}

// ---------------------------------------------------------------------------
// WAV: SSG channel A, frequency = 124,800 / period.

class Pmdb2SsgWav : public Pmdb2Ssg {
  protected:
    std::string wav_path;
    void SetUp() override {
        wav_path = kt_temp_dir() + "/pmdb2_ssg.wav";
        kt_setenv("KESTO_WAV", wav_path.c_str());
        Pmdb2Ssg::SetUp();
        kt_setenv("KESTO_WAV", nullptr);
    }
};

TEST_F(Pmdb2SsgWav, NotesOfThreeOctaves) {
    KtPmdSong song;
    song.parts.resize(7);
    song.parts[6] = {0x00, 30, 0x10, 30, 0x20, 30, 0x80};
    put_song(song);
    ASSERT_TRUE(call(pmd_song_start));
    put_byte((uint16_t)(R + 0x12), 15);
    kt_opna_record();
    run_ns(1600 * 1000000LL);
    board_finish_wav();
    KtWav w = kt_read_wav(wav_path);
    std::vector<int64_t> on;
    for (const KtOpnaWrite& wr : kt_opna_writes())
        if (wr.reg == 0x01) on.push_back(wr.ns);
    ASSERT_GE(on.size(), 3u);
    const double want[] = {487.5, 975.0, 1950.0};
    for (int i = 0; i < 3; i++) {
        double hz = kt_wav_tone_hz(w, kt_wav_frames_in(on[i] + 30 * 1000000LL), kt_wav_frames_in(on[i] + 400 * 1000000LL));
        EXPECT_NEAR(hz, want[i], want[i] * 0.01) << i;
    }
}

}  // namespace

}  // namespace pmdb2_ssg_test
