// The polling-key census of the English build over the status display and
// the per-frame state check's routines: run under the polling recorder,
// they pass in their ranges only the keys their routines are known to have
// (the state check's death wait at 3A9Ch, the contact scan's jump back at
// 3E06h, the spawn clear's at 5233h, the tries' jump at 5B8Ah; the status
// strip's two tile loops at 5759h and 5996h, the text records' jumps back
// at 5812h/5817h and 588Bh/5890h).
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_census.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_flow_census_test {

namespace {

const EnJoKeyRange known[] = {
    {0x089D, 0x08A3},  // the status text record
    {0x3A69, 0x3E26},  // state check, restart, map, contact
    {0x4286, 0x4335},  // the gauge tick and the rope test
    {0x51FF, 0x524C},  // the spawn clear
    {0x571A, 0x5AFB},  // the status display
    {0x5B7A, 0x5B8D},  // the tries
    {0x5BE6, 0x5C7B},  // lives, counts, the map copy
};

std::vector<uint16_t> unknown_keys(uint16_t cs) { return en_jo_unknown_keys(cs, known); }

struct EnJoFlowCensus : JoFlowTest {
    EnJoFlowCensus() { program = &en_jo_module; }
    void SetUp() override {
        JoFlowTest::SetUp();
        map(100, 40);
        ASSERT_TRUE(call(jo_install_vsync));
    }
    void TearDown() override {
        call(jo_remove_vsync);
        JoFlowTest::TearDown();
    }
};

TEST_F(EnJoFlowCensus, OnlyTheKnownKeys) {
    KtPollRecorder rec;
    // The status strip drawn whole, then as a frame sees it, and the text
    // records with a new line, a blank and a byte without a tile.
    set8(JO_HEALTH, 3);
    set8(JO_HUD_FRAME_REQUEST, 1);
    ASSERT_TRUE(call(jo_draw_hud));
    ASSERT_TRUE(call(jo_draw_hud));
    const char text[] = "Ab c\n?!.\"'#9";
    for (int i = 0; i < 4; i++) set8((uint16_t)(0x7000 + i), (uint8_t)(i == 0 || i == 2 ? 0x10 : 0));
    for (size_t i = 0; i < sizeof text; i++) set8((uint16_t)(0x7004 + i), (uint8_t)text[i]);
    for (TranslatedFn fn : {jo_draw_hud_text, jo_draw_hud_text_16}) {
        kt_jo_calls.clear();
        cpu->si = 0x7000;
        ASSERT_TRUE(call(fn));
        // Lower case folded, the blank 2 columns on, the new line back to
        // the record's x 8 lines down (service 15) or 10h (service 16), the
        // byte without a tile skipped with x unchanged; each tile where the
        // service left CX.
        int n = fn == jo_draw_hud_text ? 15 : 16;
        uint16_t second = n == 15 ? 0x18 : 0x20;
        std::vector<JoPut> want = row(0x10, 0x10, {0x0A, 0x0B}, n);
        want = cat(want, row(0x17, 0x10, {0x0C}, n));
        want = cat(want, row(0x10, second, {0x24, 0x25, 0x28, 0x26, 0x27, 0x09}, n));
        EXPECT_EQ(puts(), want);
        EXPECT_EQ(cpu->si, 0x7004 + sizeof text);
    }
    ASSERT_TRUE(call(jo_089d));
    // The state check of a frame alive, the gauge at its warnings, the
    // contact scan, the spawn clear, the counters and the map copy.
    set8(JO_COUNT_99, 5);
    set16(JO_GAUGE, 801);
    ASSERT_TRUE(call(jo_state_check));
    for (uint16_t g : {800, 784, 16})  {
        set16(JO_GAUGE, g);
        ASSERT_TRUE(call(jo_4286));
    }
    ASSERT_TRUE(call(jo_player_contact));
    ASSERT_TRUE(call(jo_reset_spawned_objects));
    rt_set_al(cpu, 1);
    ASSERT_TRUE(call(jo_take_life));
    rt_set_al(cpu, 1);
    ASSERT_TRUE(call(jo_sub_health));
    ASSERT_TRUE(call(jo_set_health));
    ASSERT_TRUE(call(jo_set_count_99));
    ASSERT_TRUE(call(jo_save_map));
    ASSERT_TRUE(call(jo_restore_map));
    ASSERT_TRUE(call(jo_new_game_state));
    EXPECT_EQ(unknown_keys(L), std::vector<uint16_t>{});
    // The loops that ran, each at its key.
    EXPECT_GT(kt_poll_count(0x5759), 0u);
    EXPECT_GT(kt_poll_count(0x5996), 0u);
    EXPECT_EQ(kt_poll_count(0x3E06), 24u);
    EXPECT_EQ(kt_poll_count(0x5233), 25u);
    EXPECT_GT(kt_poll_count(0x588B), 0u);
    EXPECT_GT(kt_poll_count(0x5890), 0u);
}

}  // namespace

}  // namespace en_jo_flow_census_test
