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
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_counters_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace {

struct EnJoCountersDiff : JoFlowTest {
    EnJoCountersDiff() { program = &en_jo_module; }
    KtBytes counters, advance;
    void SetUp() override {
        JoFlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_counters_listing(), &counters, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_advance_listing(), &advance, &error)) << error;
    }
    void run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x5AFC, counters);
        kt_image_put(now, 0x44EC, advance);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x69AC, jo_play_effect}, {0x2678, jo_clear_shots}};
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
    }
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
            jo_set_al(k, c.add);
        });
        EXPECT_EQ(var8(c.var), c.after);
        EXPECT_EQ(var8(c.shown), 0xFF);
    }
    for (uint8_t kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(kind);
        run(0x5B8E, jo_add_item, "key", [&](CpuState* k) {
            for (int i = 0; i < 4; i++) set8((uint16_t)(JO_ITEM_COUNTS + i), 7);
            jo_set_ah(k, kind);
            jo_set_al(k, 3);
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
            jo_set_al(k, c.spend);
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
    EXPECT_EQ(jo_al(cpu), 6);
}

}  // namespace
