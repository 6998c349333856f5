// The counters and the stage advance of the English build against their
// instructions rebuilt at their offsets and run by the interpreter: the
// score's carry into the ten-thousands digit and its stop at 99999, the
// extra try once per addition, the caps of the tries, keys, lives and magic
// (an 8-bit carry wrapping before the cap), magic spent exactly or refused,
// and the state the next stage starts with. Both runs must agree in
// registers, memory, instruction counts and polling points; the results are
// checked against what the description gives.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_counters_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_counters_diff_test {

namespace {

struct EnJoCountersDiff : JoFlowTest {
    EnJoCountersDiff() { program = &en_jo_module; }
    KtBytes counters, advance, tally;
    void SetUp() override {
        JoFlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_counters_listing(), &counters, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_advance_listing(), &advance, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_tally_listing(), &tally, &error)) << error;
    }
    void run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x5AFC, counters);
        kt_image_put(now, 0x44EC, advance);
        kt_image_put(now, 0x4446, tally);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x69AC, jo_play_effect},   {0x2678, jo_clear_shots},    {0x698B, jo_music_status},
                     {0x69EF, jo_load_effects},  {0x6A1A, jo_play_pcm_effect}, {0x6A46, jo_pcm_effect_status},
                     {0x15A0, jo_wait_vsync},    {0x0145, jo_idle_frame}};
        kt_int_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   set8(JO_SOUND_FLAG, 1);
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        last = r.translation;
    }
    KtDiffRun last;  // the translated run of the last run()
    // The FM effects (INT 60h, AH = 3) of the translated run.
    static std::vector<int> fm_effects() {
        std::vector<int> all;
        for (const KtIntCall& c : kt_int_calls_of(0x60))
            if ((c.ax >> 8) == 3) all.push_back(c.ax & 0xFF);
        return std::vector<int>(all.begin() + (long)(all.size() / 2), all.end());
    }
};

TEST_F(EnJoCountersDiff, ScoreCarryAndExtraTry) {
    struct Case {
        const char* name;
        uint8_t high;
        uint16_t low, add;
        uint8_t count;
        uint8_t high_after;
        uint16_t low_after;
        uint8_t count_after;
        bool effect;
    } cases[] = {
        {"9990 + 20, digit 8", 8, 9990, 20, 3, 9, 10, 4, true},
        {"9990 + 20, digit 9: stops at 99999", 9, 9990, 20, 3, 9, 9999, 3, false},
        {"1999 + 1", 0, 1999, 1, 3, 0, 2000, 4, true},
        {"2000 + 999", 0, 2000, 999, 3, 0, 2999, 3, false},
        {"1000 + 3500: one try for three thousands", 0, 1000, 3500, 3, 0, 4500, 4, true},
        {"count 99 stays", 0, 1999, 1, 99, 0, 2000, 99, true},
        {"9999 + 0", 9, 9999, 0, 3, 9, 9999, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x5AFC, jo_add_score, c.name, [&](CpuState* k) {
            set8(JO_SCORE_HIGH, c.high);
            set16(JO_SCORE, c.low);
            set8(JO_COUNT_99, c.count);
            set16(JO_HUD_SCORE_SHOWN, c.low);
            set8(JO_HUD_SCORE_PASS, 1);
            set8(JO_HUD_STOCK_SHOWN, c.count);
            set8(JO_HUD_STOCK_PASS, 1);
            k->ax = c.add;
        });
        EXPECT_EQ(var8(JO_SCORE_HIGH), c.high_after);
        EXPECT_EQ(var16(JO_SCORE), c.low_after);
        EXPECT_EQ(var8(JO_COUNT_99), c.count_after);
        EXPECT_EQ(var16(JO_HUD_SCORE_SHOWN), 0xFFFF);
        EXPECT_EQ(var8(JO_HUD_SCORE_PASS), 0);
        // The try's field is redrawn whenever the try is given, capped or not.
        EXPECT_EQ(var8(JO_HUD_STOCK_SHOWN), c.effect ? 0xFF : c.count);
        EXPECT_EQ(fm_effects(), c.effect ? std::vector<int>{0x2D} : std::vector<int>{});
    }
}

TEST_F(EnJoCountersDiff, CappedAdditionsAndMagicSpent) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint16_t var, shown;
        uint8_t before, add, after;
    } cases[] = {
        {"count + 1", 0x5B5F, jo_add_count_99, JO_COUNT_99, JO_HUD_STOCK_SHOWN, 5, 1, 6},
        {"count capped", 0x5B5F, jo_add_count_99, JO_COUNT_99, JO_HUD_STOCK_SHOWN, 98, 5, 99},
        {"count wraps before the cap", 0x5B5F, jo_add_count_99, JO_COUNT_99, JO_HUD_STOCK_SHOWN, 99, 0xC8, 0x2B},
        {"lives capped at 6", 0x5BC2, jo_add_health, JO_HEALTH, JO_HUD_HEALTH_SHOWN, 5, 3, 6},
        {"lives + 1", 0x5BC2, jo_add_health, JO_HEALTH, JO_HUD_HEALTH_SHOWN, 4, 1, 5},
        {"magic capped at 50", 0x5C18, jo_add_energy, JO_SPECIAL_ENERGY, JO_HUD_ENERGY_SHOWN, 45, 10, 50},
        {"magic to 50", 0x5C18, jo_add_energy, JO_SPECIAL_ENERGY, JO_HUD_ENERGY_SHOWN, 40, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.entry, c.fn, c.name, [&](CpuState* k) {
            set8(c.var, c.before);
            set8(c.shown, c.before);
            rt_set_al(k, c.add);
        });
        EXPECT_EQ(var8(c.var), c.after);
        EXPECT_EQ(var8(c.shown), 0xFF);
    }
    for (uint8_t kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(kind);
        run(0x5B8E, jo_add_item, "key", [&](CpuState* k) {
            for (int i = 0; i < 4; i++) set8((uint16_t)(JO_ITEM_COUNTS + i), 7);
            rt_set_ah(k, kind);
            rt_set_al(k, 3);
        });
        for (int i = 0; i < 4; i++) EXPECT_EQ(var8((uint16_t)(JO_ITEM_COUNTS + i)), i == kind ? 9 : 7);
        EXPECT_EQ(cpu->bx, JO_ITEM_COUNTS + kind);
        EXPECT_EQ(cpu->dx, kind);
        EXPECT_EQ(var8(JO_HUD_ITEMS_SHOWN), 0xFF);
    }
    struct Spend {
        uint8_t magic, spend, after;
        bool carry;
    } spends[] = {{5, 5, 0, false}, {5, 6, 5, true}, {50, 1, 49, false}, {0, 1, 0, true}, {0, 0, 0, false}};
    for (const Spend& c : spends) {
        SCOPED_TRACE(c.spend);
        run(0x5C33, jo_spend_energy, "spend", [&](CpuState* k) {
            set8(JO_SPECIAL_ENERGY, c.magic);
            set8(JO_HUD_ENERGY_SHOWN, c.magic);
            rt_set_al(k, c.spend);
        });
        EXPECT_EQ(var8(JO_SPECIAL_ENERGY), c.after);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.carry);
        EXPECT_EQ(var8(JO_HUD_ENERGY_SHOWN), 0xFF);
    }
}

TEST_F(EnJoCountersDiff, NextStageState) {
    run(0x44EC, jo_advance_stage, "advance", [&](CpuState*) {
        set8(JO_SCHEDULE_HOLD, 1);
        set8(JO_KEEP_MUSIC, 1);
        set8(JO_STAGE_CLEARED, 1);
        set8(JO_STAGE, 4);
        set8(0x29F2, 3);
        set8(JO_HEALTH, 2);
        for (int i = 0; i < 4; i++) set8((uint16_t)(JO_ITEM_COUNTS + i), 5);
        set8(JO_SPECIAL_WEAPON, 3);
        set8(JO_SPECIAL_ENERGY, 40);
        set16(JO_GAUGE, 12);
        set16(JO_SCORE, 1234);
        set8(JO_COUNT_99, 7);
    });
    EXPECT_EQ(var8(JO_SCHEDULE_HOLD), 0);
    EXPECT_EQ(var8(JO_KEEP_MUSIC), 0);
    EXPECT_EQ(var8(JO_STAGE_CLEARED), 0);
    EXPECT_EQ(var8(JO_STAGE), 5);
    EXPECT_EQ(var8(0x29F2), 0);
    EXPECT_EQ(var8(JO_HEALTH), 6);
    for (int i = 0; i < 4; i++) EXPECT_EQ(var8((uint16_t)(JO_ITEM_COUNTS + i)), 0);
    EXPECT_EQ(var8(JO_SPECIAL_WEAPON), 0);
    EXPECT_EQ(var8(JO_SPECIAL_ENERGY), 10);
    EXPECT_EQ(var16(JO_GAUGE), 7999);
    EXPECT_EQ(var16(JO_SCORE), 1234);
    EXPECT_EQ(var8(JO_COUNT_99), 7);
    EXPECT_EQ(rt_al(cpu), 6);
}

// The tally: the song's end awaited, the fanfare (PCM effect 0 of the
// tally's file) played out over vertical syncs, the gauge ANDed with FFF0h
// and counted in steps of 112 (one point, effect 13h, one idle frame each),
// the magic in points of 10 (effect 13h, one frame each), each missing life
// point refilled over two frames (effect 2Bh), twenty vertical syncs, the
// shots cleared and the play effects loaded again. The frames wait for the
// vertical sync, which reaches both runs at the same instructions.
TEST_F(EnJoCountersDiff, TallyAgreesWithItsInstructions) {
    put_effect_files();
    ASSERT_TRUE(call(jo_install_vsync));
    struct Case {
        const char* name;
        uint16_t gauge, score;
        uint8_t magic, lives;
        uint16_t score_after;
        uint8_t tries_after;
        std::vector<int> effects;
        size_t gauge_steps, magic_steps, life_steps;
    } cases[] = {
        // The AND leaves 96: no point from the gauge; the magic spent
        // exactly; two lives refilled.
        {"a gauge of 111", 111, 100, 2, 4, 120, 3, {0x13, 0x13, 0x2B, 0x2B}, 0, 2, 2},
        // 341 gives three steps and 5 left, discarded; 1999 + 1 an extra
        // try (effect 2Dh before the step's own); six lives: no refill.
        {"1999 and three gauge steps, six lives", 341, 1999, 0, 6, 2002, 4, {0x2D, 0x13, 0x13, 0x13}, 3, 0, 0},
        // 112 exactly: one step; one life point.
        {"a gauge of 112, five lives", 112, 0, 0, 5, 1, 3, {0x13, 0x2B}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x4446, jo_stage_clear_tally, c.name, [&](CpuState* cp) {
            set({W(JO_GAUGE, c.gauge), W(JO_SCORE, c.score), B(JO_SCORE_HIGH, 0), B(JO_SPECIAL_ENERGY, c.magic),
                 B(JO_HEALTH, c.lives), B(JO_COUNT_99, 3), B(JO_STAGE_CLEARED, 1), W(JO_FRAME_VSYNCS, 0)});
            kt_sound.song_state = 0xFF;
            for (int i = 0; i < 9; i++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * i), 1);
            cp->flags |= RT_IF;  // the waits count vertical syncs
        });
        EXPECT_EQ(differ({W(JO_GAUGE, 0), B(JO_SPECIAL_ENERGY, 0), B(JO_HEALTH, 6), W(JO_SCORE, c.score_after),
                          B(JO_COUNT_99, c.tries_after)}),
                  "");
        EXPECT_EQ(fm_effects(), c.effects);
        auto polls_at = [&](uint16_t key) {
            size_t n = 0;
            for (const KtPoll& p : last.polls) n += (p.key & 0xFFFF) == key;
            return n;
        };
        EXPECT_EQ(polls_at(0x444B), 1u);  // the song has ended
        EXPECT_EQ(polls_at(0x448F), c.gauge_steps);
        EXPECT_EQ(polls_at(0x44B8), c.magic_steps);
        EXPECT_EQ(polls_at(0x44D8), c.life_steps);
        EXPECT_EQ(polls_at(0x44E0), 20u);
        for (int i = 0; i < 9; i++) EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * i)), 0) << i;
        // PCM effect 0 played, the play effects loaded last (the translated
        // run's half of both runs' requests).
        const std::vector<KtIntCall> fx = kt_int_calls_of(0x64);
        const std::vector<KtIntCall> mine(fx.begin() + (long)(fx.size() / 2), fx.end());
        ASSERT_FALSE(mine.empty());
        EXPECT_EQ(mine.back().ax >> 8, 0x04);
        bool pcm0 = false;
        for (const KtIntCall& k : mine) pcm0 |= k.ax == 0x0300;
        EXPECT_TRUE(pcm0);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, kt_sound.effect_off)), kt_pattern(0x40, 41)[0]);
    }
    call(jo_remove_vsync);
}

}  // namespace

}  // namespace en_jo_counters_diff_test
