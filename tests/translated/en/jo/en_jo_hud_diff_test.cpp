// The status display of the English build against its instructions rebuilt
// at their offsets and run by the interpreter: the full redraw only for the
// value 1 and its two passes, the two-pass rule of a cached field, a key sum
// unchanged by one counter up and another down, the ten-thousands digit
// alone not compared, lives 0 and 6, the gauge's steps, the digit routines,
// and the two text routines (signs, digits, folded letters, blanks, new
// lines, bytes without a tile) with their return and polling points. Both
// runs must agree in registers, memory, instruction counts and polling
// points; the sprites are checked against a model of the description, as
// the fake driver saw them (its sheet service moves CX on by a width of its
// own per sprite).
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_hud_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_hud_diff_test {

namespace {

struct EnJoHudDiff : JoFlowTest {
    EnJoHudDiff() { program = &en_jo_module; }
    KtBytes hud;
    void SetUp() override {
        JoFlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_hud_listing(), &hud, &error)) << error;
    }
    // Every field shown as it stands and its pass byte 0.
    void settled() {
        set8(JO_HUD_STOCK_SHOWN, var8(JO_COUNT_99));
        set8(JO_HUD_HEALTH_SHOWN, var8(JO_HEALTH));
        set8(JO_HUD_ENERGY_SHOWN, var8(JO_SPECIAL_ENERGY));
        set16(JO_HUD_SCORE_SHOWN, var16(JO_SCORE));
        uint8_t sum = 0;
        for (int i = 0; i < 4; i++) sum = (uint8_t)(sum + var8((uint16_t)(JO_ITEM_COUNTS + i)));
        set8(JO_HUD_ITEMS_SHOWN, sum);
        for (uint16_t p : {JO_HUD_STOCK_PASS, JO_HUD_HEALTH_PASS, JO_HUD_ENERGY_PASS, JO_HUD_SCORE_PASS,
                           JO_HUD_ITEMS_PASS, JO_HUD_FRAME_PASS, JO_HUD_FRAME_REQUEST})
            set8(p, 0);
    }
    // One run of the routine at `entry` from the machine as it stands, with
    // `more` before it; the sprites the translated run put.
    std::vector<JoPut> run(uint16_t entry, TranslatedFn fn, const char* name,
                           std::function<void(CpuState*)> more = {}, KtDiffRun* out = nullptr) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x089D, hud);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA)};
        kt_jo_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        if (out) *out = r.translation;
        std::vector<JoPut> all = puts();
        EXPECT_EQ(all.size() % 2, 0u) << name;
        std::vector<JoPut> first(all.begin(), all.begin() + (long)(all.size() / 2));
        std::vector<JoPut> second(all.begin() + (long)(all.size() / 2), all.end());
        EXPECT_EQ(first, second) << name;
        return second;
    }
    // A text record at DS:A400h, SI set to it.
    void text(CpuState* c, uint16_t x, uint16_t y, const std::vector<uint8_t>& bytes) {
        set16(0xA400, x);
        set16(0xA402, y);
        for (size_t i = 0; i < bytes.size(); i++) set8((uint16_t)(0xA404 + i), bytes[i]);
        set8((uint16_t)(0xA404 + bytes.size()), 0);
        c->si = 0xA400;
    }
    static unsigned polls_at(const KtDiffRun& r, uint16_t key) {
        unsigned n = 0;
        for (const KtPoll& p : r.polls)
            if ((p.key & 0xFFFF) == key) n++;
        return n;
    }
};

TEST_F(EnJoHudDiff, FullRedrawOnlyForOneAndOnTwoFrames) {
    for (int i = 0; i < 40; i++) set8((uint16_t)(JO_HUD_FRAME_TILES + i), (uint8_t)(i % 5));
    // The caption: "AB" at x 4, y C0h.
    set16(JO_HUD_LABELS, 4);
    set16(JO_HUD_LABELS + 2, 0xC0);
    set8(JO_HUD_LABELS + 4, 'A');
    set8(JO_HUD_LABELS + 5, 'B');
    set8(JO_HUD_LABELS + 6, 0);
    for (uint8_t request : {0, 2, 0xFF}) {
        SCOPED_TRACE(request);
        settled();
        std::vector<JoPut> p = run(0x5730, jo_draw_hud_frame, "no redraw", [&](CpuState*) {
            set8(JO_HUD_FRAME_REQUEST, request);
        });
        EXPECT_TRUE(p.empty());
        EXPECT_EQ(var8(JO_HUD_FRAME_REQUEST), request);
        EXPECT_EQ(var8(JO_HUD_STOCK_SHOWN), var8(JO_COUNT_99));
    }
    settled();
    set8(JO_HUD_FRAME_REQUEST, 1);
    std::vector<JoPut> frame;
    for (int i = 0; i < 40; i++) frame.push_back(JoPut{15, (uint8_t)(0x2D + i % 5), (uint16_t)(2 * i), 192});
    std::vector<JoPut> want = cat(frame, row(4, 0xC0, {10, 11}));
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        KtDiffRun r;
        EXPECT_EQ(run(0x5730, jo_draw_hud_frame, "redraw", {}, &r), want);
        EXPECT_EQ(polls_at(r, 0x5759), 40u);
        EXPECT_EQ(var16(JO_HUD_SCORE_SHOWN), 0xFFFF);
        for (uint16_t s : {JO_HUD_ITEMS_SHOWN, JO_HUD_STOCK_SHOWN, JO_HUD_HEALTH_SHOWN, JO_HUD_ENERGY_SHOWN})
            EXPECT_EQ(var8(s), 0xFF) << s;
        for (uint16_t p : {JO_HUD_SCORE_PASS, JO_HUD_ITEMS_PASS, JO_HUD_STOCK_PASS, JO_HUD_HEALTH_PASS,
                           JO_HUD_ENERGY_PASS})
            EXPECT_EQ(var8(p), 0) << p;
        EXPECT_EQ(var8(JO_HUD_FRAME_PASS), pass == 0 ? 1 : 0);
        EXPECT_EQ(var8(JO_HUD_FRAME_REQUEST), pass == 0 ? 1 : 0);
    }
    EXPECT_TRUE(run(0x5730, jo_draw_hud_frame, "after both passes").empty());
}

TEST_F(EnJoHudDiff, CachedFieldsFollowTheTwoPassRule) {
    set8(JO_COUNT_99, 3);
    set8(JO_HEALTH, 6);
    set8(JO_SPECIAL_ENERGY, 10);
    set8(JO_SPECIAL_WEAPON, 2);
    set16(JO_SCORE, 100);
    set8(JO_SCORE_HIGH, 0);
    set16(JO_GAUGE, 7999);
    settled();
    // Nothing changed: the weapon icon and the gauge only.
    EXPECT_EQ(run(0x571A, jo_draw_hud, "settled"), cat(row(22, 192, {0x38}), number(32, {5, 0, 0})));
    // A score change: drawn on two frames, then cached.
    set16(JO_SCORE, 1234);
    set8(JO_SCORE_HIGH, 7);
    std::vector<JoPut> score = cat(number(68, {1, 2, 3, 4}), number(66, {7}));
    EXPECT_EQ(run(0x59A6, jo_draw_hud_score, "score 1"), score);
    EXPECT_EQ(var16(JO_HUD_SCORE_SHOWN), 100);
    EXPECT_EQ(run(0x59A6, jo_draw_hud_score, "score 2"), score);
    EXPECT_EQ(var16(JO_HUD_SCORE_SHOWN), 1234);
    EXPECT_TRUE(run(0x59A6, jo_draw_hud_score, "score 3").empty());
    // The ten-thousands digit alone is not compared.
    set8(JO_SCORE_HIGH, 8);
    EXPECT_TRUE(run(0x59A6, jo_draw_hud_score, "high digit alone").empty());
    // Keys 1 2 3 4 shown; one up and another down leaves the sum: no redraw.
    for (int i = 0; i < 4; i++) set8((uint16_t)(JO_ITEM_COUNTS + i), (uint8_t)(i + 1));
    settled();
    set8(JO_ITEM_COUNTS, 2);
    set8(JO_ITEM_COUNTS + 1, 1);
    EXPECT_TRUE(run(0x58E8, jo_draw_hud_items, "sum unchanged").empty());
    // Invalidated: all four drawn twice, the cache then the sum.
    set8(JO_HUD_ITEMS_SHOWN, 0xFF);
    std::vector<JoPut> keys = cat(cat(number(42, {2}), number(46, {1})), cat(number(50, {3}), number(54, {4})));
    EXPECT_EQ(run(0x58E8, jo_draw_hud_items, "keys 1"), keys);
    EXPECT_EQ(var8(JO_HUD_ITEMS_PASS), 1);
    EXPECT_EQ(run(0x58E8, jo_draw_hud_items, "keys 2"), keys);
    EXPECT_EQ(var8(JO_HUD_ITEMS_SHOWN), 10);
    // A value written again between the passes is cached at the second
    // pass (the value read then); an invalidation restarts both passes.
    set8(JO_COUNT_99, 42);
    EXPECT_EQ(run(0x5893, jo_draw_hud_count_99, "count 1"), number(2, {4, 2}));
    set8(JO_COUNT_99, 43);
    EXPECT_EQ(run(0x5893, jo_draw_hud_count_99, "count 2"), number(2, {4, 3}));
    EXPECT_EQ(var8(JO_HUD_STOCK_SHOWN), 43);
    EXPECT_TRUE(run(0x5893, jo_draw_hud_count_99, "count 3").empty());
    set8(JO_HUD_STOCK_SHOWN, 0xFF);
    set8(JO_HUD_STOCK_PASS, 0);
    EXPECT_EQ(run(0x5893, jo_draw_hud_count_99, "invalidated 1"), number(2, {4, 3}));
    EXPECT_EQ(run(0x5893, jo_draw_hud_count_99, "invalidated 2"), number(2, {4, 3}));
    EXPECT_TRUE(run(0x5893, jo_draw_hud_count_99, "invalidated 3").empty());
    // The magic field beside the icon (tile 36h + weapon).
    set8(JO_SPECIAL_WEAPON, 4);
    set8(JO_SPECIAL_ENERGY, 50);
    EXPECT_EQ(run(0x58B3, jo_draw_hud_special, "magic"), cat(row(22, 192, {0x3A}), number(24, {5, 0})));
}

TEST_F(EnJoHudDiff, LivesAndGauge) {
    for (uint8_t lives : {0, 1, 6}) {
        SCOPED_TRACE(lives);
        settled();
        set8(JO_HEALTH, lives);
        set8(JO_HUD_HEALTH_SHOWN, 0xFF);
        KtDiffRun r;
        std::vector<JoPut> want = cat(row(8, 192, std::vector<int>(6, 0x30)), row(8, 192, std::vector<int>(lives, 0x2F)));
        EXPECT_EQ(run(0x5947, jo_draw_hud_health, "lives", {}, &r), want);
        EXPECT_EQ(polls_at(r, 0x5996), lives);
    }
    struct Case {
        uint16_t gauge;
        std::vector<int> digits;
    } cases[] = {{0, {0, 0, 0}},  {1, {0, 0, 1}},    {15, {0, 0, 1}},   {16, {0, 0, 2}},
                 {31, {0, 0, 2}}, {32, {0, 0, 3}},   {799, {0, 5, 0}},  {7999, {5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        set16(JO_GAUGE, c.gauge);
        EXPECT_EQ(run(0x59D2, jo_draw_hud_gauge, "gauge"), number(32, c.digits));
    }
    // The digit routines alone, leading zeros drawn.
    EXPECT_EQ(run(0x5A89, jo_draw_4_digits, "four", [](CpuState* c) {
                  c->ax = 905;
                  c->cx = 10;
                  c->dx = 0x50;
              }),
              cat(row(10, 0x50, {46, 46, 46, 46}), row(10, 0x50, {0, 9, 0, 5})));
    EXPECT_EQ(run(0x5A02, jo_draw_2_digits, "two", [](CpuState* c) {
                  c->ax = 0xFF07;
                  c->cx = 3;
                  c->dx = 0x60;
              }),
              cat(row(3, 0x60, {46, 46}), row(3, 0x60, {0, 7})));
}

TEST_F(EnJoHudDiff, TextRecords) {
    // Signs, digits, folded letters; ":" and "-" without a cell, a blank
    // with one, a new line back at the record's x.
    const std::vector<uint8_t> bytes = {'!', '?', '.', '"', '\'', '0', '9', 'a', 'Z', ':', '-', ' ', 'q', 0x0A, '@', '[', 'B'};
    // The sprites with the blank and the new line: the fake sheet's widths.
    auto model = [&](uint16_t x, uint16_t y, int step, int service) {
        std::vector<JoPut> v;
        uint16_t cx = x;
        for (uint8_t b : bytes) {
            int t = -1;
            if (b == 0x0A) {
                cx = x;
                y = (uint16_t)(y + step);
                continue;
            }
            if (b == ' ') {
                cx = (uint16_t)(cx + 2);
                continue;
            }
            if (b == '!') t = 0x25;
            else if (b == '?') t = 0x24;
            else if (b == '.') t = 0x28;
            else if (b == '"') t = 0x26;
            else if (b == '\'') t = 0x27;
            else if (b >= '0' && b <= '9') t = b - '0';
            else if ((b & 0xDF) >= 'A' && (b & 0xDF) <= 'Z') t = (b & 0xDF) - 'A' + 10;
            if (t < 0) continue;
            v.push_back(JoPut{service, (uint8_t)t, cx, y});
            cx = (uint16_t)(cx + jo_sheet_width((uint8_t)t));
        }
        return v;
    };
    KtDiffRun r;
    EXPECT_EQ(run(0x57A1, jo_draw_hud_text, "text 8", [&](CpuState* c) { text(c, 6, 0x40, bytes); }, &r),
              model(6, 0x40, 8, 15));
    EXPECT_EQ(var16(JO_TEXT_LINE_X), 6);
    // Drawn 11, skipped 4 (":", "-", "@", "["), one new line: the shared
    // jump; the blank its own.
    EXPECT_EQ(polls_at(r, 0x5812), 16u);
    EXPECT_EQ(polls_at(r, 0x5817), 1u);
    EXPECT_EQ(cpu->si, 0xA404 + bytes.size() + 1);
    EXPECT_EQ(run(0x581A, jo_draw_hud_text_16, "text 16", [&](CpuState* c) { text(c, 6, 0x40, bytes); }, &r),
              model(6, 0x40, 16, 16));
    EXPECT_EQ(polls_at(r, 0x588B), 16u);
    EXPECT_EQ(polls_at(r, 0x5890), 1u);
    EXPECT_EQ(r.polls.size(), 17u);
    // An empty record draws nothing; the record at DS:0004h through 089Dh.
    EXPECT_TRUE(run(0x581A, jo_draw_hud_text_16, "empty", [&](CpuState* c) { text(c, 6, 0x40, {}); }).empty());
    EXPECT_EQ(run(0x089D, jo_089d, "record at 4", [&](CpuState*) {
                  set16(4, 20);
                  set16(6, 0xC0);
                  set8(8, 'O');
                  set8(9, 'K');
                  set8(10, 0);
              }),
              row(20, 0xC0, {24, 20}));
}

}  // namespace

}  // namespace en_jo_hud_diff_test
