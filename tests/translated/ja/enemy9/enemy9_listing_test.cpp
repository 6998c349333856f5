// The ninth stage's listing and descriptor: every stage row inside the
// listing with its function, the routines' ends (the JMP to the lone RETF
// at 0A6Ch at each stated key, the own RETFs), the lone jump of 36FDh, and
// the whole table of 177 rows, the closing's three each build's own.
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"
#include "translated/en/enemy9/en_enemy9.h"

namespace enemy9_listing_test {

namespace {

uint16_t jump_target(const KtBytes& b, uint16_t jump) {
    return (uint16_t)(jump + 3 + (b[jump + 1] | b[jump + 2] << 8));
}

TEST(Enemy9Listing, EndsAndInnerEntries) {
    const KtEnemyLibrary& st = kt_enemy9_stage();
    ASSERT_GE(st.bytes.size(), 0x3DA4u);
    for (uint16_t jump : {0x34BB, 0x34E6, 0x3500, 0x352B, 0x3545, 0x3663, 0x3695, 0x36BB, 0x36E3, 0x36FA, 0x36FD,
                          0x3752, 0x37AC, 0x3862, 0x3897, 0x38A9, 0x38CA, 0x38E2, 0x3905, 0x3955, 0x3981, 0x39A0,
                          0x3D09}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        EXPECT_EQ(jump_target(st.bytes, jump), 0x0A6C) << std::hex << jump;
    }
    EXPECT_EQ(st.bytes[0x0A6C], 0xCB);
    // Own RETFs: the burst end and the closing.
    EXPECT_EQ(st.bytes[0x37BF], 0xCB);
    EXPECT_EQ(st.bytes[0x3DA3], 0xCB);
    // The two fallers are one code at two offsets: the same bytes but the
    // displacements of their calls and end jump, which reach the same
    // targets.
    for (int k = 0; k < 0x1A; k++) {
        bool rel = k == 1 || k == 2 || k == 4 || k == 5 || k == 7 || k == 8 || k == 0x15 || k == 0x16 ||
                   k == 0x18 || k == 0x19;
        if (!rel) {
            EXPECT_EQ(st.bytes[0x34E9 + k], st.bytes[0x352E + k]) << k;
        }
    }
    for (int k : {0, 3, 6, 0x14, 0x17})
        EXPECT_EQ(jump_target(st.bytes, (uint16_t)(0x34E9 + k)), jump_target(st.bytes, (uint16_t)(0x352E + k))) << k;
    // 3719h is the patroller's probe call; 3D19h the first text's MOV DI.
    EXPECT_EQ(st.bytes[0x3719], 0xE8);
    EXPECT_EQ((uint16_t)(0x371C + (st.bytes[0x371A] | st.bytes[0x371B] << 8)), 0x0854);
    EXPECT_EQ(st.bytes[0x3D19], 0xBF);
    EXPECT_EQ(st.bytes[0x3D16], 0xBE);  // MOV SI,413Fh before it
    EXPECT_EQ(st.bytes[0x3D17] | st.bytes[0x3D18] << 8, 0x413F);
    // The stretch between the fallers and 3624h is not the stage code's.
    EXPECT_FALSE(st.held[0x3548]);
    EXPECT_FALSE(st.held[0x3623]);
}

TEST(Enemy9Listing, DescriptorHas177Rows) {
    EXPECT_EQ(ENEMY9_ENTRY_COUNT, 177);
    EXPECT_EQ(RT_ENTRY_COUNT(ENEMY9_STAGE_ENTRIES), 37);
    int n = 0;
    while (enemy9_module.entries[n].func) n++;
    EXPECT_EQ(n, 177);
    const KtEnemyLibrary& st = kt_enemy9_stage();
    for (int i = ENEMY9_LIBRARY_ENTRY_COUNT; i < n; i++) {
        const ModuleEntry& e = enemy9_module.entries[i];
        SCOPED_TRACE(e.off);
        EXPECT_EQ(e.code_len, e.off == 0x36FD ? 3 : 8);
        for (unsigned k = 0; k < e.code_len; k++) EXPECT_TRUE(st.held[e.off + k]);
    }
    EXPECT_EQ(rt_find_entry(&enemy9_module, 0, 0x3D0C), enemy9_closing);
    EXPECT_EQ(rt_find_entry(&enemy9_module, 0, 0x3719), enemy9_3719);
    EXPECT_EQ(rt_find_entry(&enemy9_module, 0, 0x08F8), nullptr);
    // The English overlay: the same rows, the closing's three its own
    // functions.
    int en = 0;
    while (en_enemy9_module.entries[en].func) en++;
    EXPECT_EQ(en, 177);
    EXPECT_EQ(rt_find_entry(&en_enemy9_module, 0, 0x3D0C), en_enemy9_3d0c);
    EXPECT_EQ(rt_find_entry(&en_enemy9_module, 0, 0x3D0F), en_enemy9_3d0f);
    EXPECT_EQ(rt_find_entry(&en_enemy9_module, 0, 0x3D19), en_enemy9_3d19);
    EXPECT_EQ(rt_find_entry(&en_enemy9_module, 0, 0x3700), enemy9_3700);
}

TEST(Enemy9Listing, ClosingRows) {
    const uint16_t want[3][5] = {{0x413F, 0x0211, 0x0004, 0x0303, 0x0014},
                                 {0x4129, 0x010A, 0x0012, 0x0103, 0x0032},
                                 {0x4174, 0x0211, 0x0004, 0x0303, 0x0014}};
    for (int k = 0; k < 3; k++) {
        const Enemy9TextRow& r = enemy9_closing_rows[k];
        EXPECT_EQ((std::vector<uint16_t>{r.si, r.bx, r.cx, r.dx, r.di}),
                  (std::vector<uint16_t>(want[k], want[k] + 5))) << k;
    }
}

}  // namespace

}  // namespace enemy9_listing_test
