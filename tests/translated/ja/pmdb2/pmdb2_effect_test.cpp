// The driver's own sound effects and the channel lending: requests to the
// effect driver and to the own engine with their priorities, the steps with
// tone and noise sweeps, the end of an effect, the two refused or ended
// requests that leave the state as it was; part masking and unmasking of
// every kind, the ADPCM effect and the FM effect's restart.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_effect_test {

namespace {

constexpr uint16_t EFFECTS = 0x2B2D;
constexpr uint16_t C_MUTE = PMD_REC_SSG3 + PMD_PART_MUTE;
std::vector<KtIntCall> int64_calls;

// One 11-byte step: length, tone period, noise, mixer, level, envelope
// period and shape, tone sweep, noise sweep.
KtBytes step(uint8_t len, uint16_t tone, uint8_t noise, uint8_t mixer, uint8_t level, int8_t sweep, uint8_t noise_sweep) {
    return {len, (uint8_t)tone, (uint8_t)(tone >> 8), noise, mixer, level, 0x00, 0x10, 0x09, (uint8_t)sweep, noise_sweep};
}

class Pmdb2Effect : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_int_reset();  // hooks of an earlier test lie where the driver goes
        place();
        cpu->flags = 0x0002;
        int64_calls.clear();
        put_byte(PMD_EFFECTS_OFF, 0);
        put_byte(PMD_OWN_EFFECT_STATE, 0);
        put_byte(PMD_OWN_EFFECT_FLAGS, 0xFF);
    }
    // Effect n: priority and steps (ended by FFh), at 2B2Dh + offset.
    void effect(int n, uint8_t priority, const std::vector<KtBytes>& steps, uint16_t offset) {
        put_byte((uint16_t)(EFFECTS + 3 * n), priority);
        put_word((uint16_t)(EFFECTS + 3 * n + 1), offset);
        uint16_t at = (uint16_t)(EFFECTS + offset);
        for (const KtBytes& s : steps) {
            kt_poke_bytes(*cpu, kt_lin(seg, at), s);
            at = (uint16_t)(at + s.size());
        }
        put_byte(at, 0xFF);
    }
    void hook_int64() {
        put_byte(PMD_EFFECT_DRIVER, 1);
        kt_int_hook(cpu, 0x64, [](CpuState* c) { int64_calls.push_back({0x64, c->ax, c->bx, c->cx, c->dx, c->ds, c->es, 0}); });
    }
    void request(TranslatedFn entry, uint8_t al, uint16_t record = PMD_REC_SSG3) {
        cpu->ax = al;
        cpu->di = record;
        cpu->ds = seg;
        ASSERT_TRUE(call(entry));
    }
    void tick() {
        cpu->ds = seg;
        ASSERT_TRUE(call(pmd_effect_step));
    }
    uint8_t chip_reg(uint8_t r) {
        cpu->dx = 0;
        pc98_out8(cpu, 0x188, r);
        return pc98_in8(cpu, 0x18A);
    }
};

// Requests for the effect driver: detune and volume passed by mode.
TEST_F(Pmdb2Effect, RequestsToTheEffectDriver) {
    hook_int64();
    struct Case {
        const char* name;
        TranslatedFn entry;
        uint8_t al, volume;
        uint16_t detune;
        uint16_t ax, bx;
    } cases[] = {
        {"0594h with 85h: the detune's low byte", pmdb2_0594, 0x85, 0x40, 0x0123, 0x0105, 0x2300},
        {"058Bh, volume 12: attenuation 3", pmd_effect_request, 0x05, 12, 0x0000, 0x0105, 0x0003},
        {"058Bh, volume 16: no attenuation", pmd_effect_request, 0x05, 16, 0x0000, 0x0105, 0x0000},
        {"059Bh with 85h: nothing passed", pmdb2_059b, 0x85, 0x00, 0x0123, 0x0105, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_calls.clear();
        put_byte(PMD_OWN_EFFECT_STATE, 0);
        put_byte(C_MUTE, 0);
        put_byte(PMD_REC_SSG3 + PMD_PART_VOLUME, c.volume);
        put_word(PMD_REC_SSG3 + 0x08, c.detune);
        request(c.entry, c.al);
        ASSERT_EQ(int64_calls.size(), 1u);
        EXPECT_EQ(int64_calls[0].ax, c.ax);
        EXPECT_EQ(int64_calls[0].bx, c.bx);
        EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 1);
        EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0x85);
        EXPECT_EQ(byte_at(C_MUTE), 2);
    }
    // Requests are ignored while 31B4h is set.
    int64_calls.clear();
    put_byte(PMD_EFFECTS_OFF, 1);
    put_byte(PMD_OWN_EFFECT_FLAGS, 0xFF);
    request(pmdb2_0594, 0x85);
    EXPECT_TRUE(int64_calls.empty());
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
}

// Own effects: priorities, the 8-bit table offset, the first step at once.
TEST_F(Pmdb2Effect, OwnEngineRequests) {
    effect(5, 2, {step(4, 0x0200, 0x10, 0x08, 0x0C, 0, 0)}, 0x0100);
    effect(6, 3, {step(4, 0x0300, 0x10, 0x08, 0x0C, 0, 0)}, 0x0120);
    // Effect 6 plays (priority 3).
    kt_opna_record();
    request(pmdb2_059b, 6);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 3);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 6);
    EXPECT_EQ(word_at(0x0732), 0x0300);
    EXPECT_EQ(byte_at(C_MUTE), 2);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 17), "04=00 05=03 06=10");
    // Effect 5 (priority 2) is refused: only 073Ch and 073Bh change.
    put_byte(0x073C, 0x55);
    kt_opna_record();
    request(pmdb2_059b, 5);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    EXPECT_EQ(byte_at(0x073C), 0);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 5);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 3);
    EXPECT_EQ(word_at(0x0732), 0x0300);
    // An equal priority replaces: effect 6 again.
    request(pmdb2_059b, 6);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 6);
    // n = 86: 3 x 86 = 258 wraps to the row at 2B2Dh + 2.
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    put_byte(EFFECTS + 2, 0);       // that row's priority
    put_word(EFFECTS + 3, 0x0140);  // and its offset (row 1's first two bytes)
    kt_poke_bytes(*cpu, kt_lin(seg, EFFECTS + 0x0140), step(3, 0x0456, 0x00, 0x01, 0x08, 0, 0));
    request(pmdb2_059b, 86);
    EXPECT_EQ(word_at(0x0732), 0x0456);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 86);
    // 0600h and 0602h go straight to the table look-up.
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    cpu->ax = 0x0505;
    ASSERT_TRUE(call(pmdb2_0600));
    EXPECT_EQ(word_at(0x0732), 0x0200);
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    cpu->ax = 0x060C;
    ASSERT_TRUE(call(pmdb2_0602));
    EXPECT_EQ(word_at(0x0732), 0x0300);
}

// A step's tone sweep, a step of one tick, the noise sweep and the end.
TEST_F(Pmdb2Effect, StepsSweepsAndTheEnd) {
    effect(1, 1,
           {step(4, 0x0100, 0x10, 0x00, 0x0F, -1, 0xF3), step(1, 0x0200, 0x08, 0x09, 0x0E, 5, 0),
            step(3, 0x0300, 0x08, 0x00, 0x0D, 0, 0x00)},
           0x0100);
    // Register 07h before: everything off.
    cpu->dx = 0x07FF;
    ASSERT_TRUE(call(pmd_write_opna));
    request(pmdb2_059b, 1);
    // Mixer byte 00h: tone and noise of C on, the other bits kept.
    EXPECT_EQ(chip_reg(0x07), 0xDB);
    EXPECT_EQ(chip_reg(0x06), 0x10);
    struct Tick {
        uint16_t period;
        uint8_t noise;
    } want[] = {{0x00FF, 0x10}, {0x00FE, 0x10}, {0x00FD, 0x0F},  // ticks 1-3 of step 1
                {0x0200, 0x08},                                 // step 2 loaded
                {0x0300, 0x08}, {0x0300, 0x08}, {0x0300, 0x08}};  // step 3: no sweep
    for (size_t i = 0; i < sizeof want / sizeof want[0]; i++) {
        SCOPED_TRACE(i + 1);
        kt_opna_record();
        tick();
        EXPECT_EQ(word_at(0x0732), want[i].period);
        EXPECT_EQ(chip_reg(0x04) | chip_reg(0x05) << 8, want[i].period);
        EXPECT_EQ(byte_at(0x0737), want[i].noise);
        EXPECT_EQ(chip_reg(0x06), want[i].noise);
    }
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 1);
    // The end byte: 07h := (old AND 1Bh) OR 24h, state cleared.
    cpu->dx = 0x07C9;
    ASSERT_TRUE(call(pmd_write_opna));
    tick();
    EXPECT_EQ(chip_reg(0x07), (0xC9 & 0x1B) | 0x24);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
}

// The noise sweep every third tick, first three ticks after the load; a
// sweep byte of 0 never changes the noise.
TEST_F(Pmdb2Effect, NoiseSweepInterval) {
    for (uint8_t sweep : {0xF3, 0x00}) {
        SCOPED_TRACE(sweep);
        effect(2, 1, {step(20, 0x0100, 0x10, 0x00, 0x0F, 0, sweep)}, 0x0100);
        put_byte(PMD_OWN_EFFECT_STATE, 0);
        request(pmdb2_059b, 2);
        std::vector<int> noise;
        for (int t = 0; t < 9; t++) {
            tick();
            noise.push_back(byte_at(0x0737));
        }
        std::vector<int> want = sweep ? std::vector<int>{16, 16, 15, 15, 15, 14, 14, 14, 13}
                                      : std::vector<int>(9, 16);
        EXPECT_EQ(noise, want);
    }
}

// The stop entries: 06AFh sets DS itself and stops the effect driver's
// effect; 06C3h leaves 073Ah.
TEST_F(Pmdb2Effect, StopEntries) {
    hook_int64();
    put_byte(PMD_OWN_EFFECT_STATE, 3);
    put_byte(PMD_OWN_EFFECT_FLAGS, 4);
    cpu->ds = 0x1234;
    ASSERT_TRUE(call(pmd_effect_stop));
    EXPECT_EQ(cpu->ds, seg);
    ASSERT_EQ(int64_calls.size(), 1u);
    EXPECT_EQ(int64_calls[0].ax >> 8, 0);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
    put_byte(PMD_OWN_EFFECT_STATE, 3);
    put_byte(PMD_OWN_EFFECT_FLAGS, 4);
    cpu->ds = seg;
    ASSERT_TRUE(call(pmdb2_06c3));
    EXPECT_EQ(int64_calls.size(), 1u);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 3);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
}

// A request for the effect driver refused while an own effect of priority
// 2 or more plays changes nothing: the own effect keeps being stepped.
TEST_F(Pmdb2Effect, RefusedEffectDriverRequestLeavesTheOwnEffect) {
    effect(3, 2, {step(5, 0x0100, 0x10, 0x00, 0x0F, -1, 0)}, 0x0100);
    hook_int64();
    request(pmdb2_059b, 3);
    ASSERT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 2);
    int64_calls.clear();  // the own engine's stop of the effect driver
    request(pmdb2_0594, 0x85);
    EXPECT_TRUE(int64_calls.empty());
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 3);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 2);
    // The tick's test (an own effect plays) still holds, and it steps.
    EXPECT_FALSE(byte_at(PMD_OWN_EFFECT_FLAGS) & 0x80);
    tick();
    EXPECT_EQ(word_at(0x0732), 0x00FF);
}

// An effect whose first byte is the end byte ends at once and leaves no
// priority behind: the song's channel C part reclaims its channel at its
// next note and lower requests are not refused.
TEST_F(Pmdb2Effect, EffectThatEndsAtOnceLeavesNoPriority) {
    put_byte((uint16_t)(EFFECTS + 3 * 7), 4);
    put_word((uint16_t)(EFFECTS + 3 * 7 + 1), 0x0100);
    put_byte(EFFECTS + 0x0100, 0xFF);
    request(pmdb2_059b, 7);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
    // The reclaim of the song's part at a note: the channel comes back.
    cpu->ax = 0x0040;
    cpu->di = PMD_REC_SSG3;
    ASSERT_TRUE(call(pmd_ssg_reclaim));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(byte_at(C_MUTE), 0);
    // A request of priority 1 plays.
    effect(8, 1, {step(5, 0x0777, 0x10, 0x00, 0x0F, 0, 0)}, 0x0180);
    request(pmdb2_059b, 8);
    EXPECT_EQ(word_at(0x0732), 0x0777);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 1);
}

// The three CS-relative routines work with any DS.
TEST_F(Pmdb2Effect, CsRelativeReadsAndWrite) {
    put_byte(PMD_BAR, 0x21);
    put_byte(PMD_STATUS, 0x34);
    put_byte(PMD_LOOP_COUNT, 0x02);
    cpu->ds = 0x0040;
    cpu->ax = 0;
    ASSERT_TRUE(call(pmdb2_073d));
    EXPECT_EQ(cpu->ax & 0xFF, 0x21);
    ASSERT_TRUE(call(pmdb2_0742));
    EXPECT_EQ(cpu->ax, 0x3402);
    cpu->ax = 0x0014;
    ASSERT_TRUE(call(pmdb2_074c));
    EXPECT_EQ(byte_at(PMD_FADE_SPEED), 0x14);
}

// ---------------------------------------------------------------------------
// Part masking and the effects that lend channels.

class Pmdb2Mask : public Pmdb2Effect {
  protected:
    void SetUp() override {
        Pmdb2Effect::SetUp();
        // Rows: part 0 FM 1, 3 FM 4 (second bank), 6 SSG A, 8 SSG C shared,
        // 9 ADPCM, 10 rhythm, 11 no chip work.
        struct Row {
            uint8_t part, index, channel, kind;
        } rows[] = {{0, 0, 1, 0}, {3, 3, 1, 1}, {6, 6, 1, 2}, {8, 8, 3, 4}, {9, 9, 1, 3}, {10, 0x80, 0, 0}, {11, 2, 3, 5}};
        for (const Row& r : rows)
            kt_poke_bytes(*cpu, kt_lin(seg, (uint16_t)(PMD_PART_MASK_TABLE + 3 * r.part)), {r.index, r.channel, r.kind});
        put_byte(PMD_PLAYING, 1);
        for (int n = 0; n < 11; n++) put_byte((uint16_t)(PMD_PART_RECORDS + 0x40 * n + PMD_PART_MUTE), 0);
    }
    void mask(uint8_t al) {
        cpu->ax = al;
        cpu->ds = seg;
        ASSERT_TRUE(call(pmd_mask_part));
    }
    static uint16_t mute(int n) { return (uint16_t)(PMD_PART_RECORDS + 0x40 * n + PMD_PART_MUTE); }
    static int count(uint8_t reg, int bank) {
        int k = 0;
        for (const KtOpnaWrite& w : kt_opna_writes()) k += w.reg == reg && w.bank == bank;
        return k;
    }
};

TEST_F(Pmdb2Mask, MaskAndUnmaskAsTable) {
    struct Case {
        const char* name;
        uint8_t al;
        int part;  // record whose mute byte is set before and checked after
        uint8_t before, after;
        uint8_t playing;
        const char* writes;  // nullptr: not compared
    } cases[] = {
        {"part 16 and above: nothing", 0x10, 0, 0x00, 0x00, 1, ""},
        {"unmask of part 16: nothing", 0x90, 0, 0x01, 0x01, 1, ""},
        {"already muted: bit 0 only", 0x06, 6, 0x02, 0x03, 1, ""},
        {"no song: bit 0 only", 0x06, 6, 0x00, 0x01, 0, ""},
        {"SSG A: its tone and noise off", 0x06, 6, 0x00, 0x01, 1, nullptr},
        {"ADPCM: reset and no sides", 0x09, 9, 0x00, 0x01, 1, "2:01=00 2:00=01"},
        {"kind 5: no chip work", 0x0B, 2, 0x00, 0x01, 1, ""},
        {"unmask leaves the other bits", 0x86, 6, 0x03, 0x02, 1, ""},
        {"unmask of an unmasked part", 0x86, 6, 0x00, 0x00, 1, ""},
        {"unmask of SSG: nothing to restore", 0x86, 6, 0x01, 0x00, 1, ""},
        {"unmask without a song", 0x80, 0, 0x01, 0x00, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_byte(PMD_PLAYING, c.playing);
        put_byte(mute(c.part), c.before);
        cpu->dx = 0x07C0;
        ASSERT_TRUE(call(pmd_write_opna));
        kt_opna_record();
        mask(c.al);
        EXPECT_EQ(byte_at(mute(c.part)), c.after);
        if (c.writes) {
            EXPECT_EQ(kt_opna_text(kt_opna_writes()), c.writes);
        }
    }
    // The SSG mask wrote register 07h := old OR channel A's tone and noise bits.
    put_byte(mute(6), 0);
    put_byte(PMD_PLAYING, 1);
    cpu->dx = 0x07C0;
    ASSERT_TRUE(call(pmd_write_opna));
    mask(0x06);
    EXPECT_EQ(chip_reg(0x07), 0xC9);
}

// The shared SSG channel also ends the driver's own effect.
TEST_F(Pmdb2Mask, SharedSsgChannelEndsTheOwnEffect) {
    put_byte(PMD_OWN_EFFECT_STATE, 2);
    mask(0x08);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0);
    EXPECT_EQ(byte_at(mute(8)), 1);
    EXPECT_EQ(chip_reg(0x07) & 0x24, 0x24);
}

// The rhythm row: masking silences the section and closes the key mask;
// unmasking only opens the key mask.
TEST_F(Pmdb2Mask, RhythmRow) {
    put_byte(PMD_RHYTHM_KEY_MASK, 0xFF);
    kt_opna_record();
    mask(0x0A);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "10=ff");
    EXPECT_EQ(byte_at(PMD_RHYTHM_KEY_MASK), 0x00);
    kt_opna_record();
    mask(0x8A);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    EXPECT_EQ(byte_at(PMD_RHYTHM_KEY_MASK), 0xFF);
}

// FM parts: masking mutes the voice on its bank; unmasking reloads the voice
// and writes the output sides only when the part has a sequence.
TEST_F(Pmdb2Mask, FmMaskAndUnmask) {
    for (int part : {0, 3}) {
        SCOPED_TRACE(part);
        uint16_t rec = (uint16_t)(PMD_PART_RECORDS + 0x40 * part);
        int bank = part == 3;
        put_byte((uint16_t)(rec + PMD_PART_SLOT_MASK), 0xFF);
        put_byte((uint16_t)(rec + PMD_PART_SIDES), 0x80);
        kt_opna_record();
        mask((uint8_t)part);
        EXPECT_EQ(count(0x40, bank), 1);  // slot 1's total level := 7Fh
        EXPECT_EQ(count(0x40, !bank), 0);
        // The voice reloaded is the part's own (byte 31h), its block in the
        // voice area: the block's byte 24 (feedback and algorithm) to B0h.
        const uint8_t voice = (uint8_t)(5 + part);
        put_byte((uint16_t)(rec + PMD_PART_VOICE), voice);
        for (int v = 0; v < 16; v++) put_byte((uint16_t)(word_at(PMD_VOICE_AREA) + 32 * v + 24), (uint8_t)(0x08 + v));
        for (uint16_t pointer : {0x0000, 0x4000}) {
            put_word(rec, pointer);
            put_byte(mute(part), 1);
            kt_opna_record();
            mask((uint8_t)(0x80 | part));
            EXPECT_EQ(byte_at(mute(part)), 0);
            EXPECT_GT(count(0xB0, bank), 0);               // the voice's feedback and algorithm
            for (const KtOpnaWrite& w : kt_opna_writes())
                if (w.reg == 0xB0 && w.bank == bank) {
                    EXPECT_EQ(w.value, 0x08 + voice);
                }
            EXPECT_EQ(count(0xB4, bank), pointer ? 1 : 0);  // the sides
            EXPECT_EQ(byte_at(PMD_CH3_KEEP_B2), 0);
        }
    }
}

// The ADPCM effect: the record lends its channel, the registers are written
// in order; with no usable ADPCM memory nothing happens.
TEST_F(Pmdb2Mask, AdpcmEffect) {
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 3, 0x0120);
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 3 + 2, 0x0345);
    put_byte(PMD_ADPCM_STATE, 1);
    kt_opna_record();
    cpu->ax = 3;
    cpu->dx = 0x4567;
    cpu->cx = 0x02A0;
    ASSERT_TRUE(call(pmd_play_adpcm_effect));
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    EXPECT_EQ(byte_at(mute(9)), 0);
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 0);
    put_byte(PMD_ADPCM_STATE, 0);
    cpu->ax = 3;
    ASSERT_TRUE(call(pmd_play_adpcm_effect));
    EXPECT_EQ(kt_opna_text(kt_opna_writes()),
              "2:0b=a0 2:09=67 2:0a=45 2:01=00 2:00=21 2:02=20 2:03=01 2:04=45 2:05=03 2:00=a0 2:01=80 "
              "2:10=80 2:10=18");
    EXPECT_EQ(byte_at(mute(9)), 2);
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 1);
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT), 3);
}

// A second FM effect first gives channel 6 its voice and sides back.
TEST_F(Pmdb2Mask, SecondFmEffectRestoresChannelSix) {
    put_byte(PMD_REC_FM6 + PMD_PART_SIDES, 0x40);
    put_byte(PMD_REC_FM6 + PMD_PART_SLOT_MASK, 0xFF);
    cpu->ax = 1;
    ASSERT_TRUE(call(pmd_play_fm_effect));
    EXPECT_EQ(byte_at(PMD_FM_EFFECT_RECORD + PMD_PART_SIDES), 0xC0);
    EXPECT_EQ(word_at(PMD_FM_EFFECT_RECORD), 0x9B56 + 0x0100);
    EXPECT_EQ(byte_at(PMD_REC_FM6 + PMD_PART_MUTE), 2);
    kt_opna_record();
    cpu->ax = 2;
    ASSERT_TRUE(call(pmd_play_fm_effect));
    std::string w = kt_opna_text(kt_opna_writes());
    size_t sides = w.find("2:b6=40");
    ASSERT_NE(sides, std::string::npos) << w;
    EXPECT_GT(sides, w.find("2:b2="));               // after the voice
    EXPECT_GT(w.find("2:b6=c0"), sides);              // the new effect's sides last
    EXPECT_EQ(byte_at(PMD_FM_EFFECT), 2);
    EXPECT_EQ(byte_at(PMD_FM_EFFECT_ON), 1);
}

}  // namespace

}  // namespace pmdb2_effect_test
