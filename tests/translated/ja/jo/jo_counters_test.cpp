// The game-state counters: the score with its stock life every thousand
// points and the effect, the limits of the other counters, the redraw
// marks, the energy spent or refused, the host services with an overlay's
// DS, and the life taken from the stock.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"

namespace jo_counters_test {

namespace {

using JoCounters = JoFlowTest;

// The score is a ten-thousands byte plus a word kept at 0 to 9999, so each case gives both parts
// before and after one jo_add_score call. The stock life depends on the thousands digit differing
// afterwards, not on how many thousands were passed.
TEST_F(JoCounters, ScoreAndItsStockLife) {
    struct Case {
        const char* name;
        uint8_t high;
        uint16_t score, add;
        uint8_t stock;
        uint8_t high_after;
        uint16_t score_after;
        uint8_t stock_after;
        bool effect;
    };
    // 9800 + 500 = 10300 leaves 1 and 300: the digit goes from 9 to 0 and a life is earned. 500 +
    // 10000 leaves 1 and 500: the digit is 0 both times, so there is none. From 100 to 5100 five
    // thousands pass for a single life. At the top, 9 and 10490 is held at 9 and 9999, which earns
    // nothing.
    const Case cases[] = {
        {"top stays", 9, 9990, 500, 3, 9, 9999, 3, false},
        {"carry into the ten-thousands", 0, 9800, 500, 3, 1, 300, 4, true},
        {"thousands 1 to 2", 0, 1990, 10, 3, 0, 2000, 4, true},
        {"thousands stay 2", 0, 2000, 10, 3, 0, 2010, 3, false},
        {"exactly 10000", 0, 500, 10000, 3, 1, 500, 3, false},
        {"a stock of 99 stays, the effect plays", 0, 1990, 10, 99, 0, 2000, 99, true},
        {"several thousands, one life", 0, 100, 5000, 3, 0, 5100, 4, true},
    };
    for (const Case& c : cases) {
        set({B(JO_SCORE_HIGH, c.high), W(JO_SCORE, c.score), B(JO_COUNT_99, c.stock), W(JO_HUD_SCORE_SHOWN, c.score),
             B(JO_HUD_SCORE_PASS, 1)});
        sound_on();
        kt_jo_mark_registers(cpu, data_seg());
        // The points go in after the marking, which fills AX as well.
        cpu->ax = c.add;
        ASSERT_TRUE(call(jo_add_score)) << c.name;
        // The shown word becomes FFFFh and the pass byte 0 in every case, even where the score is
        // held at its top.
        EXPECT_EQ(differ({B(JO_SCORE_HIGH, c.high_after), W(JO_SCORE, c.score_after), B(JO_COUNT_99, c.stock_after),
                          W(JO_HUD_SCORE_SHOWN, 0xFFFF), B(JO_HUD_SCORE_PASS, 0)}),
                  "")
            << c.name;
        EXPECT_EQ(effects(), c.effect ? std::vector<int>{45} : std::vector<int>{}) << c.name;
        // BX and DX around the effect: BX as it came.
        EXPECT_EQ(cpu->bx, 0x2222) << c.name;
    }
}

// Each case starts with the shown byte equal to the counter, as if already drawn. The marks are
// therefore expected even when the limit leaves the value alone, as with 99 + 1.
TEST_F(JoCounters, LimitsAndMarks) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        uint16_t ax;
        uint16_t var;
        uint8_t before, after;
        uint16_t shown;  // the field's shown byte; its pass byte follows it
    };
    // The limits met here are 99 for the stock, 0 and 6 for the health, 9 for an item and 50 for
    // the energy. jo_add_item takes the key in AH and the amount in AL: 0302h adds 2 to key 3.
    const Case cases[] = {
        {"stock 99 + 1", jo_add_count_99, 1, JO_COUNT_99, 99, 99, JO_HUD_STOCK_SHOWN},
        {"stock 5 + 3", jo_add_count_99, 3, JO_COUNT_99, 5, 8, JO_HUD_STOCK_SHOWN},
        {"health 3 + 6", jo_add_health, 6, JO_HEALTH, 3, 6, JO_HUD_HEALTH_SHOWN},
        {"health 3 - 5", jo_sub_health, 5, JO_HEALTH, 3, 0, JO_HUD_HEALTH_SHOWN},
        {"health 3 - 3", jo_sub_health, 3, JO_HEALTH, 3, 0, JO_HUD_HEALTH_SHOWN},
        {"health 5 - 1", jo_sub_health, 1, JO_HEALTH, 5, 4, JO_HUD_HEALTH_SHOWN},
        {"key 2 at 9 + 1", jo_add_item, 0x0201, JO_ITEM_COUNTS + 2, 9, 9, JO_HUD_ITEMS_SHOWN},
        {"key 3 at 0 + 2", jo_add_item, 0x0302, JO_ITEM_COUNTS + 3, 0, 2, JO_HUD_ITEMS_SHOWN},
        {"energy 45 + 10", jo_add_energy, 10, JO_SPECIAL_ENERGY, 45, 50, JO_HUD_ENERGY_SHOWN},
        {"set health", jo_set_health, 4, JO_HEALTH, 1, 4, JO_HUD_HEALTH_SHOWN},
        {"set stock", jo_set_count_99, 2, JO_COUNT_99, 7, 2, JO_HUD_STOCK_SHOWN},
    };
    for (const Case& c : cases) {
        set({B(c.var, c.before), B(c.shown, c.before), B((uint16_t)(c.shown + 1), 1)});
        KtRegs before = kt_jo_mark_registers(cpu, data_seg());
        cpu->ax = c.ax;
        // The snapshot was taken before the argument was loaded, so its AX is brought up to date;
        // the comparison below then also proves that AX comes back unchanged.
        before.w[0] = c.ax;
        ASSERT_TRUE(call(c.fn)) << c.name;
        EXPECT_EQ(differ({B(c.var, c.after), B(c.shown, 0xFF), B((uint16_t)(c.shown + 1), 0)}), "") << c.name;
        // jo_add_item is the exception to the kept registers: it leaves the counter's address in
        // BX and the key in DX.
        if (c.fn == jo_add_item) {
            EXPECT_EQ(cpu->bx, c.var) << c.name;
            EXPECT_EQ(cpu->dx, c.ax >> 8) << c.name;
        } else {
            EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "") << c.name;
        }
    }
}

// A cost above the energy is refused whole, with carry set and the energy kept: 6 on 5 leaves 5,
// while 5 on 5 leaves 0 with carry clear. The redraw marks are set either way.
TEST_F(JoCounters, SpendEnergy) {
    struct Case {
        uint8_t energy, cost, after;
        bool cf;
    };
    for (const Case& c : {Case{5, 10, 5, true}, Case{5, 5, 0, false}, Case{5, 6, 5, true}, Case{50, 1, 49, false}}) {
        set({B(JO_SPECIAL_ENERGY, c.energy), B(JO_HUD_ENERGY_SHOWN, c.energy), B(JO_HUD_ENERGY_PASS, 1)});
        cpu->ax = c.cost;
        // Carry starts as the opposite of the expected answer, so a routine that left the flag
        // alone would fail.
        cpu->flags = (uint16_t)(0x0202 | (c.cf ? 0 : RT_CF));
        ASSERT_TRUE(call(jo_spend_energy));
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf) << (int)c.cost << " on " << (int)c.energy;
        EXPECT_EQ(differ({B(JO_SPECIAL_ENERGY, c.after), B(JO_HUD_ENERGY_SHOWN, 0xFF), B(JO_HUD_ENERGY_PASS, 0)}), "")
            << (int)c.cost << " on " << (int)c.energy;
    }
}

TEST_F(JoCounters, HostServicesWithAnOverlaysDs) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        uint16_t dx;
        JoVar before, after;
    };
    // The argument comes in DX. The FFh in the high byte of the stock, health and energy cases
    // must be ignored: FF02h adds 2 to 3. For the gauge all of DX counts, and the sum is limited
    // to 7999 after 16-bit addition: 57535 + 8000 = 65535 is still limited, but 100 + FFF0h wraps
    // to 84 and stays there.
    const Case cases[] = {
        {"score", jo_host_add_score, 10, W(JO_SCORE, 1990), W(JO_SCORE, 2000)},
        {"stock", jo_host_add_count_99, 0xFF02, B(JO_COUNT_99, 3), B(JO_COUNT_99, 5)},
        {"health", jo_host_add_health, 0xFF01, B(JO_HEALTH, 3), B(JO_HEALTH, 4)},
        {"key", jo_host_add_item, 0x0101, B(JO_ITEM_COUNTS + 1, 0), B(JO_ITEM_COUNTS + 1, 1)},
        {"energy", jo_host_add_energy, 0xFF05, B(JO_SPECIAL_ENERGY, 10), B(JO_SPECIAL_ENERGY, 15)},
        {"gauge filled", jo_host_add_gauge, 8000, W(JO_GAUGE, 7000), W(JO_GAUGE, 7999)},
        {"gauge from 0", jo_host_add_gauge, 8000, W(JO_GAUGE, 0), W(JO_GAUGE, 7999)},
        {"gauge below the wrap", jo_host_add_gauge, 8000, W(JO_GAUGE, 57535), W(JO_GAUGE, 7999)},
        {"gauge 100 + 1600", jo_host_add_gauge, 1600, W(JO_GAUGE, 100), W(JO_GAUGE, 1700)},
        {"gauge sum wraps", jo_host_add_gauge, 0xFFF0, W(JO_GAUGE, 100), W(JO_GAUGE, 84)},
    };
    for (const Case& c : cases) {
        set({c.before});
        kt_jo_mark_registers(cpu, 0x4444);
        cpu->dx = c.dx;
        // The service has to reach the game's counters without relying on the caller's DS, and
        // must hand that DS back.
        cpu->ds = 0x1234;  // the overlay's segment
        ASSERT_TRUE(call(c.fn)) << c.name;
        EXPECT_EQ(cpu->ds, 0x1234) << c.name;
        // AX is not kept: 1111h is the mark it was given.
        EXPECT_NE(cpu->ax, 0x1111) << c.name;
        EXPECT_EQ(cpu->es, 0x4444) << c.name;
        EXPECT_EQ(differ({c.after}), "") << c.name;
    }
    // The gauge has no mark.
    set({W(JO_GAUGE, 10), W(JO_HUD_SCORE_SHOWN, 5), B(JO_HUD_HEALTH_SHOWN, 5)});
    cpu->dx = 1;
    ASSERT_TRUE(call(jo_host_add_gauge));
    EXPECT_EQ(differ({W(JO_HUD_SCORE_SHOWN, 5), B(JO_HUD_HEALTH_SHOWN, 5)}), "");
}

TEST_F(JoCounters, TakeLife) {
    // One life taken from one: 0 left, a return.
    set({B(JO_COUNT_99, 1), B(JO_HUD_STOCK_SHOWN, 1), B(JO_HUD_STOCK_PASS, 1)});
    cpu->ax = 1;
    ASSERT_TRUE(call(jo_take_life));
    EXPECT_EQ(differ({B(JO_COUNT_99, 0), B(JO_HUD_STOCK_SHOWN, 0xFF), B(JO_HUD_STOCK_PASS, 0)}), "");
    // None left: the jump into the game-over path through its polling
    // point, the return address left on the stack (seen under the first
    // idle frame's story tick, the game-over path's first frame).
    KtPollRecorder polls;
    // The game-over path does not come back to its caller, so the run is ended at the story tick.
    // The stock is still 0 from the first half, and taking one stores FFh.
    kt_jo_stop_at(KT_JO_STORY_MAIN);
    cpu->ax = 1;
    // The stack is laid out by hand so that BEEFh stands for the caller's return address, at
    // 02FEh.
    cpu->sp = 0x0300;
    jo_push16(cpu, 0xBEEF);
    ASSERT_TRUE(run(jo_take_life));
    EXPECT_EQ(kt_poll_count(0x5B8A), 1u);
    EXPECT_EQ(var8(JO_COUNT_99), 0xFF);
    // The tick is the last call recorded. Its far return (4 bytes), 8 words (16) and DS and ES (4)
    // put the first return address checked at SP + 24, and BEEFh three words later at SP + 30.
    const KtJoCall& tick = kt_jo_calls.back();
    // Far return, 8 words, DS, ES, the tick's return, the frame's return,
    // the frame counter, then the return address of the call.
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(tick.regs.ss, (uint16_t)(tick.regs.sp + 24))), 0x0148);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(tick.regs.ss, (uint16_t)(tick.regs.sp + 26))), 0x011C);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(tick.regs.ss, (uint16_t)(tick.regs.sp + 28))), 40);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(tick.regs.ss, (uint16_t)(tick.regs.sp + 30))), 0xBEEF);
}

}  // namespace

}  // namespace jo_counters_test
