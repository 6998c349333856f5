// The status line through the fake driver's sheet service (which moves CX
// on by each sprite's own width): the time, health, score and key fields,
// the changed-field pattern over successive frames, the text routines and
// the frame row on request.
#include "tests/translated/ja/jo/jo_flow_fixture.h"

namespace jo_hud_test {

namespace {

struct JoHud : JoFlowTest {
    // The sprites one routine puts.
    std::vector<JoPut> draw(TranslatedFn fn) {
        kt_jo_calls.clear();
        EXPECT_TRUE(call(fn));
        return puts();
    }
    // Every field shown as it stands and its pass byte 0: nothing to draw.
    void settled() {
        set({B(JO_HUD_STOCK_SHOWN, var8(JO_COUNT_99)), B(JO_HUD_HEALTH_SHOWN, var8(JO_HEALTH)),
             B(JO_HUD_ENERGY_SHOWN, var8(JO_SPECIAL_ENERGY)), W(JO_HUD_SCORE_SHOWN, var16(JO_SCORE)),
             B(JO_HUD_ITEMS_SHOWN, (uint8_t)(var8(JO_ITEM_COUNTS) + var8(JO_ITEM_COUNTS + 1) +
                                             var8(JO_ITEM_COUNTS + 2) + var8(JO_ITEM_COUNTS + 3))),
             B(JO_HUD_STOCK_PASS, 0), B(JO_HUD_HEALTH_PASS, 0), B(JO_HUD_ENERGY_PASS, 0), B(JO_HUD_SCORE_PASS, 0),
             B(JO_HUD_ITEMS_PASS, 0), B(JO_HUD_FRAME_REQUEST, 0), B(JO_HUD_FRAME_PASS, 0)});
    }
    // A text record at DS:A400h.
    void text(uint16_t x, uint16_t y, const char* s) {
        set16(0xA400, x);
        set16(0xA402, y);
        kt_poke_str(*cpu, kt_lin(data_seg(), 0xA404), s, true);
        cpu->si = 0xA400;
    }
};

TEST_F(JoHud, TimeField) {
    struct Case {
        uint16_t gauge;
        std::vector<int> digits;
    };
    const Case cases[] = {{0, {0, 0, 0}},       {1, {0, 0, 1}},       {15, {0, 0, 1}},      {16, {0, 0, 2}},
                          {7999, {5, 0, 0}},    {799, {0, 5, 0}},     {0xFFFF, {40, 9, 6}}};
    for (const Case& c : cases) {
        set16(JO_GAUGE, c.gauge);
        EXPECT_EQ(draw(jo_draw_hud_gauge), number(32, c.digits)) << c.gauge;
    }
}

TEST_F(JoHud, HealthField) {
    for (uint8_t h : {0, 1, 6}) {
        settled();
        set8(JO_HEALTH, h);
        set8(JO_HUD_HEALTH_SHOWN, 0xFF);
        std::vector<JoPut> want = row(8, 192, std::vector<int>(6, 48));
        want = cat(want, row(8, 192, std::vector<int>(h, 47)));
        EXPECT_EQ(draw(jo_draw_hud_health), want) << (int)h;
    }
}

TEST_F(JoHud, ScoreStockEnergyAndKeys) {
    set({B(JO_SCORE_HIGH, 9), W(JO_SCORE, 9999), B(JO_COUNT_99, 42), B(JO_SPECIAL_ENERGY, 7), B(JO_SPECIAL_WEAPON, 3)});
    set({B(JO_ITEM_COUNTS, 1), B(JO_ITEM_COUNTS + 1, 0), B(JO_ITEM_COUNTS + 2, 9), B(JO_ITEM_COUNTS + 3, 4)});
    set({W(JO_HUD_SCORE_SHOWN, 0xFFFF), B(JO_HUD_STOCK_SHOWN, 0xFF), B(JO_HUD_ENERGY_SHOWN, 0xFF),
         B(JO_HUD_ITEMS_SHOWN, 0xFF)});
    EXPECT_EQ(draw(jo_draw_hud_score), cat(number(68, {9, 9, 9, 9}), number(66, {9})));
    EXPECT_EQ(draw(jo_draw_hud_count_99), number(2, {4, 2}));
    EXPECT_EQ(draw(jo_draw_hud_special), cat(row(22, 192, {57}), number(24, {0, 7})));
    std::vector<JoPut> keys;
    for (int k = 0; k < 4; k++) keys = cat(keys, number((uint16_t)(42 + 4 * k), {var8((uint16_t)(JO_ITEM_COUNTS + k))}));
    EXPECT_EQ(draw(jo_draw_hud_items), keys);
}

TEST_F(JoHud, AChangeIsDrawnInTwoFrames) {
    set({B(JO_COUNT_99, 3), B(JO_HEALTH, 6), B(JO_SPECIAL_ENERGY, 10), W(JO_SCORE, 100)});
    settled();
    // Nothing changed: only the weapon icon and the time.
    EXPECT_EQ(draw(jo_draw_hud).size(), 1u + 6u);
    // A direct write (god mode): the next two frames draw it, the third not.
    set8(JO_COUNT_99, 9);
    EXPECT_EQ(draw(jo_draw_hud_count_99), number(2, {0, 9}));
    EXPECT_EQ(draw(jo_draw_hud_count_99), number(2, {0, 9}));
    EXPECT_EQ(draw(jo_draw_hud_count_99).size(), 0u);
    EXPECT_EQ(var8(JO_HUD_STOCK_SHOWN), 9);
    // A counter routine between the two frames starts the two passes again.
    cpu->ax = 1;
    ASSERT_TRUE(call(jo_add_count_99));
    EXPECT_EQ(draw(jo_draw_hud_count_99).size(), 4u);
    cpu->ax = 0;
    ASSERT_TRUE(call(jo_add_count_99));  // no change, a mark all the same
    EXPECT_EQ(draw(jo_draw_hud_count_99).size(), 4u);
    EXPECT_EQ(draw(jo_draw_hud_count_99).size(), 4u);
    EXPECT_EQ(draw(jo_draw_hud_count_99).size(), 0u);
    // The score's field compares the low word only.
    set8(JO_SCORE_HIGH, 3);
    EXPECT_EQ(draw(jo_draw_hud_score).size(), 0u);
}

TEST_F(JoHud, KeysThatKeepTheirSumNeedTheMark) {
    set({B(JO_ITEM_COUNTS, 2), B(JO_ITEM_COUNTS + 1, 3)});
    settled();
    set({B(JO_ITEM_COUNTS, 3), B(JO_ITEM_COUNTS + 1, 2)});
    EXPECT_EQ(draw(jo_draw_hud_items).size(), 0u);
    cpu->ax = 0x0200;  // kind 2, nothing added: the mark alone
    ASSERT_TRUE(call(jo_add_item));
    std::vector<JoPut> keys = cat(cat(number(42, {3}), number(46, {2})), cat(number(50, {0}), number(54, {0})));
    EXPECT_EQ(draw(jo_draw_hud_items), keys);
    EXPECT_EQ(draw(jo_draw_hud_items), keys);
    EXPECT_EQ(draw(jo_draw_hud_items).size(), 0u);
}

TEST_F(JoHud, TextRoutines) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<JoPut> want8;  // from (10, 20) with service 15
    };
    auto at = [](uint16_t x, uint16_t y, std::vector<int> s) { return row(x, y, s); };
    const uint16_t wA = jo_sheet_width(10);
    const Case cases[] = {
        {"a colon skipped in place", "A:B", at(10, 20, {10, 11})},
        {"a space leaves 2", "A B", cat(at(10, 20, {10}), at((uint16_t)(10 + wA + 2), 20, {11}))},
        {"lower case as capitals", "az", at(10, 20, {10, 35})},
        {"digits and signs", "09?!\".'", at(10, 20, {0, 9, 36, 37, 38, 40, 39})},
        {"others skipped", "-@[`{\x01" "Z", at(10, 20, {35})},
        {"a new line", "AB\nC", cat(at(10, 20, {10, 11}), at(10, 28, {12}))},
    };
    for (const Case& c : cases) {
        text(10, 20, c.text);
        EXPECT_EQ(draw(jo_draw_hud_text), c.want8) << c.name;
        EXPECT_EQ(var16(JO_TEXT_LINE_X), 10) << c.name;
    }
    // The second routine: service 16 and a line step of 16.
    text(4, 100, "Ab\n\nC");
    std::vector<JoPut> want = cat(row(4, 100, {10, 11}, 16), row(4, 132, {12}, 16));
    EXPECT_EQ(draw(jo_draw_hud_text_16), want);
    // SI is kept around each glyph: it ends past the text's 00h.
    text(0, 0, "AB");
    ASSERT_TRUE(call(jo_draw_hud_text));
    EXPECT_EQ(cpu->si, 0xA404 + 3);
}

TEST_F(JoHud, FrameRowOnRequest) {
    for (int i = 0; i < 40; i++) set8((uint16_t)(JO_HUD_FRAME_TILES + i), (uint8_t)(i % 5));
    set16(JO_HUD_LABELS, 6);
    set16(JO_HUD_LABELS + 2, 192);
    kt_poke_str(*cpu, kt_lin(data_seg(), JO_HUD_LABELS + 4), "K", true);
    set8(JO_HEALTH, 6);
    settled();
    set8(JO_HUD_FRAME_REQUEST, 1);
    std::vector<JoPut> tiles;
    for (int i = 0; i < 40; i++) tiles.push_back(JoPut{15, (uint8_t)(45 + i % 5), (uint16_t)(2 * i), 192});
    std::vector<JoPut> frame = cat(tiles, row(6, 192, {20}));
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        std::vector<JoPut> all = draw(jo_draw_hud);
        ASSERT_GE(all.size(), frame.size());
        EXPECT_EQ(std::vector<JoPut>(all.begin(), all.begin() + (long)frame.size()), frame);
        // Every field drawn behind it: stock 4, health 6 + 6, weapon 1,
        // energy 4, time 6, keys 8, score 8 + 2.
        EXPECT_EQ(all.size() - frame.size(), 4u + 12u + 1u + 4u + 6u + 8u + 10u);
        EXPECT_EQ(var8(JO_HUD_FRAME_REQUEST), pass == 0 ? 1 : 0);
    }
    // Then the row stops. The fields, forced again in the second frame,
    // take one more frame to settle; then only the weapon and the time.
    EXPECT_EQ(draw(jo_draw_hud).size(), 4u + 12u + 1u + 4u + 6u + 8u + 10u);
    EXPECT_EQ(draw(jo_draw_hud).size(), 7u);
    EXPECT_EQ(var8(JO_HUD_FRAME_PASS), 0);
    // A request of 2 is none.
    set8(JO_HUD_FRAME_REQUEST, 2);
    EXPECT_EQ(draw(jo_draw_hud).size(), 7u);
}

}  // namespace

}  // namespace jo_hud_test
