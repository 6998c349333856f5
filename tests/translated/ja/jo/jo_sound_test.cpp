// The sound wrappers over the fake drivers: what reaches a driver with and
// without the sound flag, the effect block's states, the order of the gates
// of an effect, the registers kept, and the song and effect loads into the
// drivers' buffers, under the descriptor of each build.
#include <gtest/gtest.h>

#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace jo_sound_test {

namespace {

struct JoSound : KtJoTest, KtJoBuild {
    JoSound() { program = GetParam(); }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
    uint8_t block() { return kt_peek8(*cpu, kt_lin(L, JO_EFFECT_BLOCK)); }
    void set_block(uint8_t v) { kt_poke8(*cpu, kt_lin(L, JO_EFFECT_BLOCK), v); }
    // The driver calls since the last clear, "60:04 64:03" style.
    std::string trace() { return kt_int_trace(kt_int_calls); }
};

struct Wrapper {
    const char* name;
    TranslatedFn fn;
    const char* with_sound;  // the driver calls with the flag set
    bool keeps_all;
};

const Wrapper wrappers[] = {
    {"music_start", jo_music_start, "60:00", true},
    {"68eb", jo_68eb, "60:1a", true},
    {"6903", jo_6903, "60:1b", true},
    {"music_start_exclusive", jo_music_start_exclusive, "60:04 60:00", true},
    {"music_fade_out", jo_music_fade_out, "60:02", true},
    {"6956", jo_6956, "60:01", true},
    {"music_stop", jo_music_stop, "60:01", true},
    {"music_status", jo_music_status, "60:0a", false},
    {"play_effect", jo_play_effect, "63:02 60:03", true},
    {"69d7", jo_69d7, "60:04", true},
    {"play_pcm_effect", jo_play_pcm_effect, "60:04 64:03", true},
    {"pcm_effect_stop", jo_pcm_effect_stop, "64:00", true},
    {"pcm_effect_status", jo_pcm_effect_status, "64:02", false},
};

TEST_P(JoSound, WhatReachesTheDriversWithAndWithoutSound) {
    for (uint8_t sound : {0, 1}) {
        for (const Wrapper& w : wrappers) {
            SCOPED_TRACE(testing::Message() << w.name << " sound " << (int)sound);
            set8(JO_SOUND_FLAG, sound);
            set_block(0);
            kt_int_calls.clear();
            kt_jo_mark_registers(cpu, 0x2345);
            cpu->dx = 0x4405;
            KtRegs before = kt_regs(*cpu);
            ASSERT_TRUE(call(w.fn));
            // Only the effect stop reaches a driver without sound.
            const char* want = sound ? w.with_sound : (w.fn == jo_pcm_effect_stop ? "64:00" : "");
            EXPECT_EQ(trace(), want);
            if (w.keeps_all) {
                EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
            }
        }
    }
}

TEST_P(JoSound, StatusAnswersWithoutSound) {
    set8(JO_SOUND_FLAG, 0);
    set_block(1);
    cpu->ax = 0x1234;
    ASSERT_TRUE(call(jo_music_status));
    EXPECT_EQ(rt_al(cpu), 0xFF);
    EXPECT_EQ(block(), 1);  // no driver answer, nothing cleared
    cpu->dx = 0xFFFF;
    ASSERT_TRUE(call(jo_pcm_effect_status));
    EXPECT_EQ(cpu->dx, 0);
    // With sound: DH = 0 and DL = the effect driver's status.
    set8(JO_SOUND_FLAG, 1);
    kt_sound.effect_status = 0x07;
    cpu->dx = 0xFFFF;
    ASSERT_TRUE(call(jo_pcm_effect_status));
    EXPECT_EQ(cpu->dx, 0x0007);
}

TEST_P(JoSound, EffectBlockStates) {
    // Without sound: the exclusive start still blocks, the stop still
    // clears, 6956h leaves the block as it is.
    set8(JO_SOUND_FLAG, 0);
    set_block(0);
    ASSERT_TRUE(call(jo_music_start_exclusive));
    EXPECT_EQ(block(), 1);
    ASSERT_TRUE(call(jo_6956));
    EXPECT_EQ(block(), 1);
    ASSERT_TRUE(call(jo_music_stop));
    EXPECT_EQ(block(), 0);
    // With sound: only the driver's answer FFh ends the block.
    set8(JO_SOUND_FLAG, 1);
    struct Case {
        int answer;
        uint8_t block_after;
    };
    for (Case c : {Case{0x00, 1}, Case{0x01, 1}, Case{0xFE, 1}, Case{0xFF, 0}}) {
        SCOPED_TRACE(c.answer);
        set_block(1);
        kt_sound.song_state = c.answer;
        ASSERT_TRUE(call(jo_music_status));
        EXPECT_EQ(rt_al(cpu), c.answer);
        EXPECT_EQ(block(), c.block_after);
    }
    set_block(1);
    ASSERT_TRUE(call(jo_6956));
    EXPECT_EQ(block(), 0);
}

TEST_P(JoSound, PlayEffectGatesInOrder) {
    struct Case {
        uint8_t sound, block, pcm;
        const char* trace;
    };
    const Case cases[] = {
        {0, 0, 0, ""},                 // no sound: nothing asked
        {1, 1, 0, ""},                 // blocked: not even the PCM status
        {1, 2, 0, "63:02 60:03"},      // only 1 blocks
        {1, 0, 1, "63:02"},            // a sample plays: dropped
        {1, 0, 0, "63:02 60:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << (int)c.sound << " block " << (int)c.block << " pcm "
                                        << (int)c.pcm);
        set8(JO_SOUND_FLAG, c.sound);
        set_block(c.block);
        kt_sound.pcm_status = c.pcm;
        kt_int_calls.clear();
        cpu->bx = 0x0013;
        ASSERT_TRUE(call(jo_play_effect));
        EXPECT_EQ(trace(), c.trace);
        if (!kt_int_calls.empty() && kt_int_calls.back().vector == 0x60) {
            EXPECT_EQ(kt_int_calls.back().ax, 0x0313);  // AL = BL
        }
    }
}

TEST_P(JoSound, ArgumentsOfTheDriverCalls) {
    set8(JO_SOUND_FLAG, 1);
    kt_int_calls.clear();
    cpu->dx = 0x0912;
    cpu->bx = 0xFFFF;
    ASSERT_TRUE(call(jo_play_pcm_effect));
    ASSERT_EQ(trace(), "60:04 64:03");
    EXPECT_EQ(kt_int_calls[1].ax, 0x0312);  // AL = DL
    EXPECT_EQ(kt_int_calls[1].bx, 0x0900);  // BH = DH, BL = 0
    kt_int_calls.clear();
    cpu->dx = 0x0006;
    ASSERT_TRUE(call(jo_music_fade_out));
    EXPECT_EQ(kt_int_calls[0].ax, 0x0206);
    // The effect stop passes the caller's AL.
    set8(JO_SOUND_FLAG, 0);
    kt_int_calls.clear();
    cpu->ax = 0x5A5A;
    ASSERT_TRUE(call(jo_pcm_effect_stop));
    EXPECT_EQ(kt_int_calls[0].ax, 0x005A);
}

TEST_P(JoSound, SongAndEffectLoadsIntoTheDriversBuffers) {
    set8(JO_SOUND_FLAG, 1);
    kt_sound.status = 0;  // no "2" appended
    put_name(0x3000, "KTSONG");
    put_name(0x3010, "KTEFFECT");
    KtBytes song = kt_pattern(0x200, 3), effects = kt_pattern(0x100, 4);
    put_game_file("KTSONG", song);
    put_game_file("KTEFFECT", effects);
    kt_sound.song_off = 0x0010;
    kt_sound.effect_off = 0x0020;
    set_block(1);
    kt_int_calls.clear();
    cpu->dx = 0x3000;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_load_music));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    // The song stopped, AH=04h, the buffer asked for, the board asked.
    EXPECT_EQ(trace(), "60:01 60:04 60:06 60:09");
    EXPECT_EQ(block(), 0);
    for (size_t i = 0; i < song.size(); i++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.song_seg, (uint16_t)(0x10 + i))), song[i]) << i;
    kt_int_calls.clear();
    cpu->dx = 0x3010;
    ASSERT_TRUE(call(jo_load_effects));
    EXPECT_EQ(trace(), "60:01 60:04 64:04");
    for (size_t i = 0; i < effects.size(); i++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, (uint16_t)(0x20 + i))), effects[i]) << i;
    // Without sound nothing is read.
    set8(JO_SOUND_FLAG, 0);
    kt_poke8(*cpu, kt_lin(kt_sound.song_seg, 0x10), 0xEE);
    kt_int_calls.clear();
    cpu->dx = 0x3000;
    ASSERT_TRUE(call(jo_load_music));
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.song_seg, 0x10)), 0xEE);
}

KT_JO_BUILDS(JoSound);

}  // namespace

}  // namespace jo_sound_test
