// The stage routines' listing against the descriptor's stage rows: each
// row's offset and length, its function the routine's role name, and every
// listed routine's bytes held at its offset; the whole descriptor's 159 rows.
#include "tests/translated/ja/enemy10/enemy10_rig.h"

namespace enemy10_listing_test {

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
};
const Row rows[] = {
    {0x36F5, enemy10_jump_in_dialogue}, {0x3800, enemy10_dialogue_last_three}, {0x3865, enemy10_hover_flyer},
    {0x394F, enemy10_ring_launcher},    {0x39EC, enemy10_speed_up},            {0x3A12, enemy10_delayed_aim},
    {0x3A40, enemy10_pause_then_leave}, {0x3A56, enemy10_column_jumper},       {0x3AE8, enemy10_row_and_spread},
    {0x3B7E, enemy10_flashing_marker},  {0x3BB7, enemy10_levelling_mover},     {0x3BD0, enemy10_three_mode_entry},
    {0x3C7D, enemy10_path_mode},        {0x3D59, enemy10_jump_mode},           {0x3DE2, enemy10_two_pattern_gun},
    {0x3E74, enemy10_stream_effect},    {0x3EA7, enemy10_wave_step},           {0x3EDD, enemy10_bouncer},
    {0x3F28, enemy10_expire_on_bounce}, {0x3F33, enemy10_straight_mover},      {0x3F3C, enemy10_closing_callback},
    {0x3F8D, enemy10_closing_two_texts}, {0x3FED, enemy10_closing_type23},     {0x4006, enemy10_callback_call},
};

uint16_t target(const KtBytes& b, uint16_t jump) { return (uint16_t)(jump + 3 + (b[jump + 1] | b[jump + 2] << 8)); }

TEST(Enemy10Listing, StageRowsNameTheirRoutinesAndTheListingHoldsThem) {
    const KtEnemyLibrary& st = kt_enemy10_stage();
    ASSERT_GE(st.bytes.size(), 0x4020u);
    ASSERT_EQ(sizeof rows / sizeof rows[0], 24u);
    ASSERT_EQ(ENEMY10_ENTRY_COUNT, 159);
    ASSERT_EQ(ENEMY10_LIBRARY_ENTRY_COUNT, 135);
    for (size_t i = 0; i < 24; i++) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.off);
        const ModuleEntry& e = enemy10_module.entries[ENEMY10_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.off, r.off);
        EXPECT_EQ(e.func, r.fn);
        EXPECT_EQ(e.code_len, 8);
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE);
        for (int k = 0; k < 8; k++) EXPECT_TRUE(st.held[r.off + k]) << k;
    }
    EXPECT_EQ(enemy10_module.entries[ENEMY10_ENTRY_COUNT].func, nullptr);
    // Each far-called routine ends with the near JMP to the lone RETF at
    // 0A6Ch, at its polling key; the closings end with their RETFs, the
    // subroutines with RET; the jump mode's test loops back at 3D9Bh.
    for (uint16_t jump : {0x3862, 0x392C, 0x39E9, 0x3A0F, 0x3A3D, 0x3A53, 0x3AE5, 0x3B7B, 0x3BB4, 0x3BCD, 0x3C7A,
                          0x3CD6, 0x3DDF, 0x3EA4, 0x3F25, 0x3F39}) {
        SCOPED_TRACE(jump);
        EXPECT_EQ(st.bytes[jump], 0xE9);
        EXPECT_EQ(target(st.bytes, jump), 0x0A6C);
    }
    for (uint16_t retf : {0x3F8C, 0x3FEC, 0x401F}) EXPECT_EQ(st.bytes[retf], 0xCB) << std::hex << retf;
    for (uint16_t ret : {0x3EBC, 0x3F32}) EXPECT_EQ(st.bytes[ret], 0xC3) << std::hex << ret;
    EXPECT_EQ(st.bytes[0x3D9B], 0x75);
    EXPECT_EQ((uint16_t)(0x3D9D + (int8_t)st.bytes[0x3D9C]), 0x3D97);
    // The far calls through the library's call cell, and the call at 3E74h.
    for (uint16_t call : {0x3F6D, 0x4006}) EXPECT_EQ(KtBytes(st.bytes.begin() + call, st.bytes.begin() + call + 5),
                                                     (KtBytes{0x2E, 0xFF, 0x1E, 0x2E, 0x00})) << std::hex << call;
    EXPECT_EQ(st.bytes[0x3E74], 0xE8);
    // The tables between the routines are the game's, not the listing's;
    // so are the bouncer's rooms only as far as its NOPs.
    for (uint16_t k = 0x392F; k < 0x394F; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    for (uint16_t k = 0x3CD9; k < 0x3D59; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    for (uint16_t k = 0x3EBD; k < 0x3EDD; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    for (uint16_t k = 0x3F03; k < 0x3F0A; k++) EXPECT_EQ(st.bytes[k], 0x90) << std::hex << k;
    for (uint16_t k = 0x3F1A; k < 0x3F1F; k++) EXPECT_EQ(st.bytes[k], 0x90) << std::hex << k;
}

}  // namespace

}  // namespace enemy10_listing_test
