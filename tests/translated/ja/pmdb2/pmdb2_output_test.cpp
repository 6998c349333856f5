// The music driver's pitch routines, FM channel output, LFO and FM voice
// loading, each against what its description states: tables of inputs with
// the values and register writes worked out by hand.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_output_test {

namespace {

constexpr uint16_t R = 0x3212;  // record 0 (FM 1)

class Pmdb2Output : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_pmd_put_fm_tables(image);
        kt_pmd_put_pitch_commands(image);
        place();
        put_byte(PMD_FADE_LEVEL, 0);  // playing, not faded (the stop leaves FFh)
        cpu->flags = 0x0002;
        cpu->di = R;
    }
    uint8_t f8(int field) { return byte_at((uint16_t)(R + field)); }
    uint16_t f16(int field) { return word_at((uint16_t)(R + field)); }
    void set8(int field, uint8_t v) { put_byte((uint16_t)(R + field), v); }
    void set16(int field, uint16_t v) { put_word((uint16_t)(R + field), v); }
    void channel(uint8_t ch, int bank) {
        EXPECT_TRUE(call(bank ? pmd_select_bank2 : pmd_select_bank1));
        put_byte(PMD_CHANNEL, ch);
        cpu->di = R;
    }
    // The register writes of one call.
    std::string writes_of(TranslatedFn fn) {
        kt_opna_record();
        EXPECT_TRUE(call(fn));
        std::string s = kt_opna_text(kt_opna_writes());
        kt_opna_stop();
        return s;
    }
};

// ---------------------------------------------------------------------------
// Pitch.

TEST_F(Pmdb2Output, TransposeNote) {
    struct Case {
        uint8_t note, transpose, want;
    } cases[] = {
        {0x4B, 0x01, 0x50}, {0x40, 0xFF, 0x3B}, {0x4B, 0x00, 0x4B}, {0x0F, 0x05, 0x0F},
        {0x0F, 0xF4, 0x0F}, {0x05, 0xF4, 0xFF}, {0x3F, 0x01, 0x44}, {0x20, 0x18, 0x40},
        {0xF0, 0x0C, 0x01},  // octave 16: the octave byte 10h rotated into the note
    };
    for (const Case& c : cases) {
        set8(0x13, c.transpose);
        cpu->ax = c.note;
        ASSERT_TRUE(call(pmd_transpose_note));
        EXPECT_EQ(rt_lo(cpu->ax), c.want) << std::hex << (int)c.note << " " << (int)c.transpose;
    }
}

TEST_F(Pmdb2Output, TransposeNoteLoopsPollWhereStated) {
    struct Case {
        uint8_t note, transpose;
        uint16_t key;
        size_t passes;
    } cases[] = {{0x40, 0x00, 0x16B4, 1}, {0x40, 0xF4, 0x16D5, 1}, {0x40, 0x18, 0x16F0, 2}};
    for (const Case& c : cases) {
        set8(0x13, c.transpose);
        cpu->ax = c.note;
        KtPollRecorder rec;
        ASSERT_TRUE(call(pmd_transpose_note));
        EXPECT_EQ(kt_poll_count(c.key), c.passes) << std::hex << c.key;
    }
}

TEST_F(Pmdb2Output, TransposeAndDetuneCommands) {
    uint16_t at = 0x4000;
    kt_poke_bytes(*cpu, kt_lin(seg, at), {0x05, 0xFE, 0x34, 0x12, 0xF0, 0xFF});
    cpu->si = at;
    ASSERT_TRUE(call(pmdb2_146c));
    EXPECT_EQ(f8(0x13), 0x05);
    ASSERT_TRUE(call(pmdb2_1471));
    EXPECT_EQ(f8(0x13), 0x03);
    ASSERT_TRUE(call(pmdb2_13fb));
    EXPECT_EQ(f16(0x08), 0x1234);
    ASSERT_TRUE(call(pmdb2_1400));
    EXPECT_EQ(f16(0x08), 0x1224);
    EXPECT_EQ(cpu->si, at + 6);
    cpu->ax = 0x0077;
    ASSERT_TRUE(call(pmdb2_1475));
    EXPECT_EQ(f8(0x13), 0x77);
}

TEST_F(Pmdb2Output, FmNotePitch) {
    struct Case {
        uint8_t note;
        uint16_t want;
    } cases[] = {
        {0x3F, 0x0000},
        {0x40, (uint16_t)(0x2000 | kt_pmd_fnumbers[0])},
        {0x7B, (uint16_t)(0x3800 | kt_pmd_fnumbers[11])},
        {0x92, (uint16_t)(0x0800 | kt_pmd_fnumbers[2])},  // octave 9 acts as octave 1
    };
    for (const Case& c : cases) {
        set16(0x06, 0xAAAA);
        cpu->ax = c.note;
        ASSERT_TRUE(call(pmd_fm_note_pitch));
        EXPECT_EQ(f16(0x06), c.want) << std::hex << (int)c.note;
    }
    // 1704h takes AH from its caller.
    cpu->ax = 0x0F40;
    ASSERT_TRUE(call(pmdb2_1704));
    EXPECT_EQ(f16(0x06), 0);
}

TEST_F(Pmdb2Output, PortamentoStepSpreadsTheRemainder) {
    struct Case {
        int16_t step, rest;
        int16_t want[3], rest_after[3];
    } cases[] = {
        {3, -2, {2, 4, 7}, {-1, 0, 0}},
        {-5, 2, {-4, -8, -13}, {1, 0, 0}},
        {0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        set16(0x0C, 0);
        set16(0x0E, (uint16_t)c.step);
        set16(0x10, (uint16_t)c.rest);
        for (int t = 0; t < 3; t++) {
            ASSERT_TRUE(call(pmd_portamento_step));
            EXPECT_EQ((int16_t)f16(0x0C), c.want[t]) << c.step << " tick " << t;
            EXPECT_EQ((int16_t)f16(0x10), c.rest_after[t]) << c.step << " tick " << t;
        }
    }
}

// ---------------------------------------------------------------------------
// FM output.

TEST_F(Pmdb2Output, BlockNormalisation) {
    struct Case {
        uint16_t ax, cx, want_ax, want_cx;
    } cases[] = {
        {600, 0x1800, 1218, 0x1000},  {1300, 0x1800, 682, 0x2000}, {1300, 0x3800, 1236, 0x3800},
        {0xFF00, 0x0000, 618, 0x0000}, {618, 0x2000, 618, 0x2000},  {1235, 0x2000, 1235, 0x2000},
        {1236, 0x2000, 618, 0x2800},  {100, 0x2000, 718, 0x1800},
    };
    for (const Case& c : cases) {
        cpu->ax = c.ax;
        cpu->cx = c.cx;
        ASSERT_TRUE(call(pmd_fm_block_normalise));
        EXPECT_EQ(cpu->ax, c.want_ax) << c.ax << " " << std::hex << c.cx;
        EXPECT_EQ(cpu->cx, c.want_cx) << c.ax << " " << std::hex << c.cx;
    }
}

TEST_F(Pmdb2Output, PitchOutWritesHighThenLowWithDetunePortamentoAndLfo) {
    channel(2, 0);
    set16(0x06, 0x2000 | 618);
    set16(0x08, 10);        // detune
    set16(0x0C, (uint16_t)-20);  // portamento
    set16(0x0A, 7);         // LFO, off
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "a5=1c a1=ca");  // 608: block 3, 1226
    set8(0x1C, 0x01);       // LFO on the pitch
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "a5=1c a1=d1");  // 615: block 3, 1233
    set16(0x0C, 0);
    set16(0x08, 30);
    set16(0x0A, 0);
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "a5=22 a1=88");  // 648
    channel(3, 1);
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "2:a6=22 2:a2=88");
    // A rest writes nothing and returns with ZF set.
    set16(0x06, 0);
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
}

TEST_F(Pmdb2Output, ChannelThreeSlotPath) {
    channel(3, 0);
    set16(0x06, 0x2000 | 618);
    // No slots: nothing written; the plain mode: as any channel.
    set8(0x38, 0x00);
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "");
    set8(0x38, 0xF0);
    put_byte(PMD_CH3_MODE, 0);
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "a6=22 a2=6a");
    // The extended mode: each owned slot with its own detune, in the order
    // slot 4, 3, 2, 1.
    put_byte(PMD_CH3_MODE, 0x40);
    put_word(0x31E2, 0);                // slot 1
    put_word(0x31E4, 5);                // slot 2
    put_word(0x31E6, (uint16_t)-1);     // slot 3: 617 goes a block down
    put_word(0x31E8, 700);              // slot 4: 1318 goes a block up
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "a6=2a a2=bc ac=1c a8=d3 ae=22 aa=6f ad=22 a9=6a");
    set8(0x38, 0x50);  // slots 1 and 3
    EXPECT_EQ(writes_of(pmd_fm_pitch_out), "ac=1c a8=d3 ad=22 a9=6a");
    // 1800h: from the A8h write, with the row's flags and AX on the stack
    // above the routine's return.
    cpu->ax = 0x1234;
    rt_push16(cpu, 0xBEEF);  // return
    rt_push16(cpu, 0x5678);  // the row's AX
    rt_push16(cpu, 0x0002);  // its flags
    cpu->bx = 0x0040;        // slot 2 next, not owned; slot 1 owned
    cpu->cx = 0x2000;
    set8(0x38, 0xF0);
    kt_opna_record();
    rt_call(cpu, pmdb2_1800);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "a8=34 ad=76 a9=78");
    // 1789h: the channel-3 part with AX and CX given.
    put_byte(PMD_CH3_MODE, 0);
    cpu->ax = 700;
    cpu->cx = 0x1000;
    cpu->dx = 0x0300;
    EXPECT_EQ(writes_of(pmdb2_1789), "a6=12 a2=bc");
}

TEST_F(Pmdb2Output, VolumeScalingsAndTotalLevels) {
    channel(1, 0);
    // Algorithm 7 levels 10h, 20h, 30h, 40h for slots 1, 3, 2, 4.
    set8(0x34, 0x10);
    set8(0x35, 0x20);
    set8(0x36, 0x30);
    set8(0x37, 0x40);
    set8(0x38, 0xF0);
    set8(0x33, 0xF0);
    struct Case {
        const char* name;
        uint8_t volume, reduction, fade;
        const char* want;
    } cases[] = {
        {"127: the voice's own levels", 127, 0, 0, "4c=40 44=20 48=30 40=10"},
        {"0: every carrier 7Fh", 0, 0, 0, "4c=7f 44=7f 48=7f 40=7f"},
        {"reduction 40h: 100 -> 75", 100, 0x40, 0, "4c=74 44=54 48=64 40=44"},
        {"fade level 1: none", 100, 0, 1, "4c=5b 44=3b 48=4b 40=2b"},
        {"fade level 2: 255/256", 100, 0, 2, "4c=5c 44=3c 48=4c 40=2c"},
    };
    for (const Case& c : cases) {
        set8(0x12, c.volume);
        put_byte(PMD_FM_VOLUME_DOWN, c.reduction);
        put_byte(PMD_FADE_LEVEL, c.fade);
        EXPECT_EQ(writes_of(pmd_fm_volume_out), c.want) << c.name;
    }
    // Only carriers are written.
    put_byte(PMD_FADE_LEVEL, 0);
    put_byte(PMD_FM_VOLUME_DOWN, 0x40);
    set8(0x33, 0x80);
    EXPECT_EQ(writes_of(pmd_fm_volume_out), "4c=74");
    put_byte(PMD_FM_VOLUME_DOWN, 0);
    // The one-note volume (+1) instead of the part's.
    set8(0x1D, 128);
    EXPECT_EQ(writes_of(pmd_fm_volume_out), "4c=40");
    set8(0x1D, 0);
    // No slots: nothing, ZF set.
    set8(0x38, 0);
    EXPECT_EQ(writes_of(pmd_fm_volume_out), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
    // 1954h: CL and BL given.
    cpu->cx = 127;
    cpu->bx = 0x00F0;
    EXPECT_EQ(writes_of(pmdb2_1954), "4c=40");
}

TEST_F(Pmdb2Output, TotalLevelWriteWithCarrierAndLfoBits) {
    struct Case {
        const char* name;
        uint8_t bl, bh, level, att;
        uint16_t lfo;
        const char* want;
    } cases[] = {
        {"neither: nothing", 0x00, 0x00, 0x20, 0x10, 0, ""},
        {"carrier", 0x80, 0x00, 0x20, 0x10, 0, "40=30"},
        {"carrier 70h + 20h: 7Fh", 0x80, 0x00, 0x70, 0x20, 0, "40=7f"},
        {"carrier overflow: no LFO", 0x80, 0x80, 0x70, 0x20, 5, "40=7f"},
        {"carrier with LFO", 0x80, 0x80, 0x20, 0x10, 5, "40=2b"},
        {"modulator LFO only", 0x00, 0x80, 0x20, 0x10, 5, "40=1b"},
        {"LFO above the level: 0", 0x00, 0x80, 0x20, 0x10, 0x30, "40=00"},
        {"LFO -200: 7Fh", 0x00, 0x80, 0x20, 0x10, (uint16_t)-200, "40=7f"},
    };
    channel(1, 0);
    for (const Case& c : cases) {
        cpu->bx = (uint16_t)(c.bh << 8 | c.bl);
        cpu->dx = (uint16_t)(0x40 << 8 | c.level);
        cpu->cx = c.att;
        cpu->ax = c.lfo;
        EXPECT_EQ(writes_of(pmd_fm_tl_write), c.want) << c.name;
        auto rol = [](uint8_t x) { return (uint8_t)(x << 1 | x >> 7); };
        EXPECT_EQ(cpu->bx, (uint16_t)(rol(c.bh) << 8 | rol(c.bl))) << c.name;
        EXPECT_EQ(rt_hi(cpu->dx), 0x40) << c.name;
    }
}

TEST_F(Pmdb2Output, KeyOnAndOffShareChannelThree) {
    const uint16_t A = 0x3292, B = 0x34D2;
    put_byte(PMD_CHANNEL, 3);
    ASSERT_TRUE(call(pmd_select_bank1));
    put_word((uint16_t)(A + 6), 0x2000 | 618);
    put_word((uint16_t)(B + 6), 0x2000 | 618);
    put_byte((uint16_t)(A + 0x38), 0x30);
    put_byte((uint16_t)(B + 0x38), 0xC0);
    cpu->di = A;
    EXPECT_EQ(writes_of(pmd_fm_key_on), "28=32");
    cpu->di = B;
    EXPECT_EQ(writes_of(pmd_fm_key_on), "28=f2");
    cpu->di = A;
    EXPECT_EQ(writes_of(pmd_fm_key_off), "28=c2");
    EXPECT_EQ(byte_at(PMD_KEY_SLOTS + 2), 0xC0);
    // A rest: no key-on, no key-off; 1B2Fh keys off without the test.
    put_word((uint16_t)(B + 6), 0);
    cpu->di = B;
    EXPECT_EQ(writes_of(pmd_fm_key_on), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
    EXPECT_EQ(writes_of(pmd_fm_key_off), "");
    EXPECT_EQ(writes_of(pmdb2_1b2f), "28=02");
    // The second bank adds 4.
    ASSERT_TRUE(call(pmd_select_bank2));
    put_byte(PMD_CHANNEL, 1);
    cpu->di = A;
    EXPECT_EQ(writes_of(pmd_fm_key_on), "28=34");
    EXPECT_EQ(byte_at(PMD_KEY_SLOTS + 3), 0x30);
}

// The one-note volume lasts for the note that set it: its key-on keeps it,
// the next key-on drops it and writes the part's own volume again.
TEST_F(Pmdb2Output, OneNoteVolumeSurvivesItsOwnKeyOn) {
    channel(1, 0);
    set16(0x06, 0x2000 | 618);
    set8(0x38, 0xF0);
    set8(0x33, 0x80);
    set8(0x12, 127);
    set8(0x1D, 0x60);                 // one-note volume 5Fh
    put_byte(PMD_ONE_NOTE_VOLUME, 1);  // set by this note's command
    EXPECT_EQ(writes_of(pmd_fm_key_on), "28=f0");
    EXPECT_EQ(f8(0x1D), 0x60);
    put_byte(PMD_ONE_NOTE_VOLUME, 0);  // the loop's tail after the note
    EXPECT_EQ(writes_of(pmd_fm_key_on), "4c=00 28=f0");
    EXPECT_EQ(f8(0x1D), 0);
    EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
}

// ---------------------------------------------------------------------------
// LFO.

struct LfoSetup {
    uint8_t wave, step, depth, speed, delay;
};

class Pmdb2Lfo : public Pmdb2Output {
  protected:
    void lfo(const LfoSetup& s) {
        for (int i = 0x0A; i <= 0x20; i++) set8(i, 0);
        set8(0x3A, s.wave);
        set8(0x14, s.delay);
        set8(0x15, s.speed);
        set8(0x16, s.step);
        set8(0x17, s.depth);
        set8(0x18, s.delay);
        set8(0x19, s.speed);
        set8(0x1A, s.step);
        set8(0x1B, s.depth);
        set8(0x2E, 0);
    }
    std::vector<int> steps(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; i++) {
            EXPECT_TRUE(call(pmd_lfo_step));
            v.push_back((int16_t)f16(0x0A));
        }
        return v;
    }
};

TEST_F(Pmdb2Lfo, Waveforms) {
    lfo({0, 2, 3, 1, 0});
    set8(0x1F, 5);  // the step change is counted at 0 (not yet due)
    EXPECT_EQ(steps(10), (std::vector<int>{2, 4, 6, 4, 2, 0, -2, -4, -6, -4}));
    EXPECT_EQ(f8(0x1F), 4);
    lfo({1, 1, 4, 1, 0});
    EXPECT_EQ(steps(7), (std::vector<int>{1, 2, 3, -4, -3, -2, -1}));
    lfo({1, 1, 0xFF, 1, 0});
    EXPECT_EQ(steps(5), (std::vector<int>{1, 2, 3, 4, 5}));
    lfo({2, 5, 10, 2, 0});
    EXPECT_EQ(steps(6), (std::vector<int>{50, 50, -50, -50, 50, 50}));
    // Speed 2: the triangle moves every second step.
    lfo({0, 1, 0xFF, 2, 0});
    EXPECT_EQ(steps(4), (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(Pmdb2Lfo, RandomWaveformStaysWithinMagnitudeTimesDepth) {
    put_word(0x1DAA, 0x1234);
    lfo({3, 0xFB, 6, 1, 0});  // step -5: magnitude 5, A = 30
    int seen_low = 0, seen_high = 0;
    for (int v : steps(200)) {
        ASSERT_GE(v, -30);
        ASSERT_LE(v, 30);
        if (v < -10) seen_low = 1;
        if (v > 10) seen_high = 1;
    }
    EXPECT_TRUE(seen_low && seen_high);
    for (LfoSetup s : {LfoSetup{3, 0, 6, 1, 0}, LfoSetup{7, 5, 0, 1, 0}}) {
        lfo(s);
        for (int v : steps(5)) EXPECT_EQ(v, 0);
    }
}

TEST_F(Pmdb2Lfo, RandomGenerator) {
    put_word(0x1DAA, 0x1234);
    uint16_t seed = 0x1234;
    for (uint16_t range : {0, 0x7FFF, 100, 0x7FFF}) {
        seed = (uint16_t)((seed * 259 + 3) & 0x7FFF);
        cpu->ax = range;
        ASSERT_TRUE(call(pmd_random));
        EXPECT_EQ(word_at(0x1DAA), seed);
        EXPECT_EQ(cpu->ax, (uint16_t)((uint32_t)seed * range / 0x7FFF)) << range;
        EXPECT_EQ(cpu->cx, range);
        EXPECT_EQ(cpu->bx, 0x7FFF);
    }
}

TEST_F(Pmdb2Lfo, StepChangeLimits) {
    struct Case {
        uint8_t step, amount;
        uint8_t want;
    } cases[] = {
        {0x05, 0x02, 0x07}, {0xFB, 0x02, 0xF9}, {0x00, 0x03, 0x03},
        {0x7E, 0x02, 0x7E},  // past 7Fh: unchanged
        {0x81, 0x01, 0x81},  // to 80h: unchanged
        {0x82, 0x01, 0x81},
    };
    for (const Case& c : cases) {
        set8(0x16, c.step);
        set8(0x1E, c.amount);
        set8(0x1F, 1);
        set8(0x20, 3);
        ASSERT_TRUE(call(pmd_lfo_step_change));
        EXPECT_EQ(f8(0x16), c.want) << std::hex << (int)c.step;
        EXPECT_EQ(f8(0x1F), 3);
        ASSERT_TRUE(call(pmd_lfo_step_change));  // counted, not due
        EXPECT_EQ(f8(0x16), c.want);
        EXPECT_EQ(f8(0x1F), 2);
    }
}

TEST_F(Pmdb2Lfo, DelayAndTickMode) {
    lfo({1, 1, 0xFF, 1, 3});
    EXPECT_EQ(steps(5), (std::vector<int>{0, 0, 0, 1, 2}));
    // Tick mode: as many updates as timer-A ticks since the previous step.
    struct Case {
        uint8_t ticks, step_tick;
        int want;
    } cases[] = {{0x10, 0x10, 0}, {0x13, 0x10, 3}, {0x01, 0xFE, 3}};
    for (const Case& c : cases) {
        lfo({1, 1, 0xFF, 1, 0});
        set8(0x2E, 0x02);
        put_byte(PMD_TICK_COUNT, c.ticks);
        put_byte(PMD_STEP_TICK, c.step_tick);
        cpu->cx = 0x5566;
        ASSERT_TRUE(call(pmd_lfo_step));
        EXPECT_EQ((int16_t)f16(0x0A), c.want);
        EXPECT_EQ(cpu->cx, 0x0066);  // CH counted down to 0, CL kept
    }
    // The delay is still counted down in tick mode.
    lfo({1, 1, 0xFF, 1, 2});
    set8(0x2E, 0x02);
    put_byte(PMD_TICK_COUNT, 5);
    put_byte(PMD_STEP_TICK, 0);
    ASSERT_TRUE(call(pmd_lfo_step));
    EXPECT_EQ(f8(0x14), 1);
    EXPECT_EQ(f16(0x0A), 0);
}

TEST_F(Pmdb2Lfo, NoteStartRestTieAndRestart) {
    struct Case {
        const char* name;
        uint8_t note, tie, switches, wave;
        bool porta_cleared, restarted;
        uint8_t tie_after;
    } cases[] = {
        {"rest", 0x4F, 1, 0x01, 0, false, false, 0},
        {"tie", 0x40, 1, 0x01, 0, true, false, 0},
        {"no LFO", 0x40, 0, 0x00, 0, true, false, 0},
        {"free-running LFO", 0x40, 0, 0x05, 0, true, false, 0},
        {"restart", 0x40, 0, 0x02, 0, true, true, 0},
        {"restart of a square: one step at once", 0x40, 0, 0x01, 2, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lfo({c.wave, 4, 3, 1, 0});
        set8(0x14, 9);
        set8(0x15, 8);
        set8(0x16, 7);
        set8(0x17, 6);  // running values
        set16(0x0A, 0x1111);
        set16(0x0C, 0x2222);
        set8(0x1C, c.switches);
        put_byte(PMD_TIE, c.tie);
        cpu->ax = c.note;
        cpu->si = 0x4321;
        ASSERT_TRUE(call(pmd_fm_note_start));
        EXPECT_EQ(f16(0x0C), c.porta_cleared ? 0 : 0x2222);
        EXPECT_EQ(byte_at(PMD_TIE), c.tie_after);
        EXPECT_EQ(cpu->di, R);
        EXPECT_EQ(cpu->si, 0x4321);
        EXPECT_EQ(rt_lo(cpu->ax), c.note);
        if (!c.restarted) {
            EXPECT_EQ(f16(0x0A), 0x1111);
            EXPECT_EQ(f8(0x14), 9);
            continue;
        }
        EXPECT_EQ(f8(0x14), 0);
        EXPECT_EQ(f8(0x16), c.wave == 2 ? 0xFC : 4);  // the square's step turned at once
        if (c.wave == 2) {
            EXPECT_EQ(f16(0x0A), 12);  // 4 x 3 from the first step
            EXPECT_EQ(f8(0x15), 1);
        } else {
            EXPECT_EQ(f16(0x0A), 0);
            EXPECT_EQ(f8(0x15), 1);
            EXPECT_EQ(f8(0x17), 3);
        }
    }
    // 1E75h: the copy with SI = 18h and SI, DI and the return on the stack.
    lfo({0, 4, 3, 1, 0});
    set8(0x14, 9);
    rt_push16(cpu, 0xBEEF);  // return
    rt_push16(cpu, R);       // DI
    rt_push16(cpu, 0x4321);  // SI
    cpu->si = 0x18;
    rt_call(cpu, pmdb2_1e75);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(f8(0x14), 0);
    EXPECT_EQ(cpu->si, 0x4321);
    // 1E52h: from the tie test on; the portamento offset kept.
    set16(0x0C, 0x2222);
    put_byte(PMD_TIE, 1);
    cpu->di = R;
    ASSERT_TRUE(call(pmdb2_1e52));
    EXPECT_EQ(f16(0x0C), 0x2222);
    EXPECT_EQ(byte_at(PMD_TIE), 0);
}

// ---------------------------------------------------------------------------
// Voices.

class Pmdb2Voice : public Pmdb2Output {
  protected:
    KtPmdVoice voice(uint8_t number) {
        KtPmdVoice v;
        v.number = number;
        for (int i = 0; i < 4; i++) {
            v.dt_ml[i] = (uint8_t)(0x10 + i);
            v.tl[i] = (uint8_t)(0x20 + i);
            v.ks_ar[i] = (uint8_t)(0x30 + i);
            v.dr[i] = (uint8_t)(0x40 + i);
            v.sr[i] = (uint8_t)(0x50 + i);
            v.sl_rr[i] = (uint8_t)(0x60 + i);
        }
        v.fb_alg = (uint8_t)(0x38 | (number & 7));
        return v;
    }
    void put_voice_table(uint8_t number, const KtPmdVoice& v) {
        KtBytes b = kt_pmd_voice_block(v);
        kt_poke_bytes(*cpu, kt_lin(seg, (uint16_t)(word_at(PMD_VOICE_AREA) + 32 * number)), b);
    }
};

TEST_F(Pmdb2Voice, LoadWritesTheMaskedRegistersAndKeepsTheLevels) {
    put_voice_table(5, voice(5));
    channel(2, 0);
    set8(0x38, 0xF0);
    set8(0x39, 0xFF);
    set8(0x3D, 0x00);
    cpu->dx = 5;
    std::string w = writes_of(pmd_fm_voice_load);
    EXPECT_FALSE(cpu->flags & RT_CF);
    // Mute: 40h/80h of the four slots, key-off; then B1h, and the 24 operator
    // registers; algorithm 5's level mask 77h writes 44h, 48h, 4Ch only.
    EXPECT_EQ(w,
              "41=7f 81=7f 45=7f 85=7f 49=7f 89=7f 4d=7f 8d=7f 28=01 b1=3d "
              "31=10 35=11 39=12 3d=13 45=21 49=22 4d=23 "
              "51=30 55=31 59=32 5d=33 61=40 65=41 69=42 6d=43 "
              "71=50 75=51 79=52 7d=53 81=60 85=61 89=62 8d=63");
    EXPECT_EQ(f8(0x33), 0xE0);
    EXPECT_EQ(f8(0x3D), 0xE0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(f8(0x34 + i), 0x20 + i);
    // A volume-LFO mask with a low nibble survives; 00h is replaced.
    set8(0x3D, 0x3F);
    cpu->dx = 5;
    writes_of(pmd_fm_voice_load);
    EXPECT_EQ(f8(0x3D), 0x3F);
    // Mask 0: nothing at all, CF set.
    set8(0x39, 0);
    EXPECT_EQ(writes_of(pmd_fm_voice_load), "");
    EXPECT_TRUE(cpu->flags & RT_CF);
}

TEST_F(Pmdb2Voice, ChannelThreeFeedbackAndSlotMask) {
    put_voice_table(7, voice(7));  // feedback 7, algorithm 7
    channel(3, 0);
    // Slots 3 and 4 only: mask 55h, the feedback kept from 3162h.
    set8(0x38, 0xC0);
    set8(0x39, 0x55);
    put_byte(PMD_CH3_ALGORITHM, 0x12);
    cpu->dx = 7;
    EXPECT_EQ(writes_of(pmd_fm_voice_load),
              "46=7f 86=7f 4e=7f 8e=7f 28=02 b2=17 "
              "36=11 3e=13 46=21 4e=23 56=31 5e=33 66=41 6e=43 76=51 7e=53 86=61 8e=63");
    EXPECT_EQ(byte_at(PMD_CH3_ALGORITHM), 0x17);
    // The part owning slot 1 sets the channel's feedback.
    set8(0x38, 0x10);
    set8(0x39, 0x88);
    cpu->dx = 7;
    std::string w = writes_of(pmd_fm_voice_load);
    EXPECT_NE(w.find("b2=3f"), std::string::npos) << w;
    EXPECT_EQ(byte_at(PMD_CH3_ALGORITHM), 0x3F);
    // 3163h set: the stored value unchanged.
    put_byte(PMD_CH3_ALGORITHM, 0x29);
    put_byte(PMD_CH3_KEEP_B2, 1);
    cpu->dx = 7;
    w = writes_of(pmd_fm_voice_load);
    EXPECT_NE(w.find("b2=29"), std::string::npos) << w;
    EXPECT_EQ(f8(0x33), 0x80);  // algorithm 1's carriers
    put_byte(PMD_CH3_KEEP_B2, 0);
    // 1BBAh: the merge with AL, DL, DH and BX given.
    cpu->bx = (uint16_t)(word_at(PMD_VOICE_AREA) + 32 * 7);
    cpu->dx = 0xB23F;
    cpu->ax = 0x0008;
    kt_opna_record();
    ASSERT_TRUE(call(pmdb2_1bba));
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 5), "b2=0f");
    EXPECT_EQ(byte_at(PMD_CH3_ALGORITHM), 0x0F);
}

TEST_F(Pmdb2Voice, FindInTheThreeSources) {
    uint16_t area = word_at(PMD_VOICE_AREA);
    cpu->dx = 5;
    ASSERT_TRUE(call(pmd_fm_voice_find));
    EXPECT_EQ(cpu->bx, area + 160);
    // The song's instrument table: the byte after the first matching record.
    uint16_t songs = 0x5000, effects = 0x5400;
    kt_poke_bytes(*cpu, kt_lin(seg, songs), kt_pmd_instruments({voice(3), voice(5), voice(5)}));
    kt_poke_bytes(*cpu, kt_lin(seg, effects), kt_pmd_instruments({voice(9), voice(5)}));
    put_word(PMD_INSTRUMENTS, songs);
    put_word(PMD_EFFECT_INSTRUMENTS, effects);
    put_byte(PMD_HAS_INSTRUMENTS, 1);
    cpu->dx = 5;
    ASSERT_TRUE(call(pmd_fm_voice_find));
    EXPECT_EQ(cpu->bx, songs + 26 + 1);
    // The FM effect part searches the effect's data, with or without 31A9h.
    for (uint8_t has : {1, 0}) {
        put_byte(PMD_HAS_INSTRUMENTS, has);
        cpu->di = PMD_FM_EFFECT_RECORD;
        cpu->dx = 5;
        ASSERT_TRUE(call(pmd_fm_voice_find));
        EXPECT_EQ(cpu->bx, effects + 26 + 1);
    }
}

// A voice number the data does not hold: one round of the segment, then the
// data's first record, logged once.
TEST_F(Pmdb2Voice, MissingVoiceTakesTheFirstRecord) {
    // Fill the segment's even bytes with a value no search looks for.
    for (uint32_t off = 0; off < 0x10000; off += 2) kt_poke8(*cpu, kt_lin(seg, (uint16_t)off), 0xEE);
    uint16_t songs = 0x5000;
    kt_poke_bytes(*cpu, kt_lin(seg, songs), kt_pmd_instruments({voice(3)}));
    put_word(PMD_INSTRUMENTS, songs);
    put_byte(PMD_HAS_INSTRUMENTS, 1);
    for (int round = 0; round < 2; round++) {
        cpu->dx = 0x42;
        std::string err = kt_pmd_stderr([&] { ASSERT_TRUE(call(pmd_fm_voice_find)); });
        EXPECT_EQ(cpu->bx, songs + 1);
        EXPECT_EQ(err.find("no voice 66") != std::string::npos, round == 0) << err;
    }
}

TEST_F(Pmdb2Voice, MuteSilencesTheMaskedSlots) {
    channel(1, 1);
    set8(0x38, 0x30);
    set8(0x39, 0x88);  // slot 1
    put_byte(PMD_KEY_SLOTS + 3, 0xF0);
    cpu->dx = 0x1234;
    EXPECT_EQ(writes_of(pmd_fm_voice_mute), "2:40=7f 2:80=7f 28=c4");
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->dx, 0x1234);
    EXPECT_EQ(byte_at(PMD_KEY_SLOTS + 3), 0xC0);
    // 1C73h with the mask in AL; a mask of 0 does nothing.
    cpu->ax = 0x0044;
    EXPECT_EQ(writes_of(pmdb2_1c73), "2:44=7f 2:84=7f 28=c4");
    cpu->ax = 0;
    EXPECT_EQ(writes_of(pmdb2_1c73), "");
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_TRUE(cpu->flags & RT_ZF);
}

}  // namespace

}  // namespace pmdb2_output_test
