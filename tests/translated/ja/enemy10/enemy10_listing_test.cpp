// The stage routines' listing against the descriptor's stage rows: each
// row's offset and length, its function the routine's role name, and every
// listed routine's bytes held at its offset.
#include "tests/translated/ja/enemy10/enemy10_rig.h"

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
};
const Row rows[] = {
    {0x39EC, enemy10_speed_up},        {0x3A12, enemy10_delayed_aim},      {0x3A40, enemy10_pause_then_leave},
    {0x3B7E, enemy10_flashing_marker}, {0x3BB7, enemy10_levelling_mover}, {0x3F28, enemy10_expire_on_bounce}, {0x3F33, enemy10_straight_mover},
};

TEST(Enemy10Listing, StageRowsNameTheirRoutinesAndTheListingHoldsThem) {
    const KtEnemyLibrary& st = kt_enemy10_stage();
    ASSERT_GE(st.bytes.size(), 0x3F3Cu);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.off);
        const ModuleEntry* e = nullptr;
        for (const ModuleEntry* p = enemy10_module.entries; p->func; p++)
            if (p->off == r.off) e = p;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->func, r.fn);
        EXPECT_EQ(e->code_len, 8);
        EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
        for (int k = 0; k < 8; k++) EXPECT_TRUE(st.held[r.off + k]) << k;
    }
    // Each far-called routine ends with the near JMP to the lone RETF at
    // 0A6Ch, at its polling key.
    for (uint16_t jump : {0x3A0F, 0x3A3D, 0x3A53, 0x3BB4, 0x3BCD, 0x3F39}) {
        SCOPED_TRACE(jump);
        EXPECT_EQ(st.bytes[jump], 0xE9);
        EXPECT_EQ((uint16_t)(jump + 3 + (st.bytes[jump + 1] | st.bytes[jump + 2] << 8)), 0x0A6C);
    }
    EXPECT_EQ(st.bytes[0x3F32], 0xC3);
}

}  // namespace
