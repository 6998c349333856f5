// The sixth stage's listing: its routines at their offsets, each far-called
// one ending in the near JMP to the lone RETF at 1090h, the shared end of
// 34F8h and 350Ah at 3544h, the cell table's room left to the image, and
// every stage row's code length as the listing's bytes give it.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_listing_test {

namespace {

// Bytes from the entry to its first unconditional jump, RET or RETF, at most 8.
unsigned run_length(const KtBytes& b, uint16_t off) {
    unsigned n = 0;
    while (n < 8) {
        uint8_t op = b[off + n];
        static const std::map<uint8_t, unsigned> lens = {
            {0xE8, 3}, {0xE9, 3}, {0xEB, 2}, {0xC3, 1}, {0xCB, 1}, {0xB8, 3}, {0xC6, 4}, {0x83, 4}, {0x89, 3}, {0x8B, 3}};
        auto it = lens.find(op);
        unsigned len = it == lens.end() ? 1 : it->second;
        if (op == 0x83 && (b[off + n + 1] & 0xC0) == 0xC0) len = 3;
        if (op == 0x80) len = (b[off + n + 1] & 0xC0) == 0x40 ? 4 : 3;
        if (op >= 0x72 && op <= 0x77) len = 2;
        n += len;
        if (op == 0xE9 || op == 0xEB || op == 0xC3 || op == 0xCB) break;
    }
    return n > 8 ? 8 : n;
}

uint16_t jump_target(const KtBytes& b, uint16_t at) {
    EXPECT_EQ(b[at], 0xE9) << std::hex << at;
    return (uint16_t)(at + 3 + (b[at + 1] | b[at + 2] << 8));
}

TEST(Enemy6Listing, RoutinesEndsAndLengths) {
    const KtEnemyLibrary& st = kt_enemy6_stage();
    ASSERT_FALSE(st.bytes.empty());
    // The far-called routines' end jumps, by where they stand.
    for (int at : {0x345C, 0x348B, 0x34DC, 0x34F5, 0x3507, 0x3544, 0x36C9, 0x36ED, 0x372A, 0x3733, 0x3751,
                        0x3775, 0x37C2, 0x3805, 0x382E, 0x386F, 0x3898, 0x38D8, 0x3901, 0x3B02, 0x3D08})
        EXPECT_EQ(jump_target(st.bytes, (uint16_t)at), 0x1090) << std::hex << at;
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    EXPECT_EQ(st.bytes[0x09B8], 0xCB);
    // 34F8h's path without a find: JNC to 3544h.
    EXPECT_EQ(st.bytes[0x34FE], 0x73);
    EXPECT_EQ(0x3500 + (int8_t)st.bytes[0x34FF], 0x3544);
    // The two NOPs before 350Ah's last instruction; the search's RETs.
    EXPECT_EQ(st.bytes[0x3542], 0x90);
    EXPECT_EQ(st.bytes[0x3543], 0x90);
    EXPECT_EQ(st.bytes[0x357D], 0xC3);
    EXPECT_EQ(st.bytes[0x3591], 0xC3);
    // The look-up reads CS:3596h + BX; the table itself is the image's.
    const uint8_t lookup[] = {0x2E, 0x80, 0xBF, 0x96, 0x35, 0x01};
    for (uint16_t at : {0x34ABu, 0x356Bu})
        EXPECT_EQ(memcmp(&st.bytes[at], lookup, 6), 0) << std::hex << at;
    for (int k = 0x3596; k < 0x3696; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    // Every stage row: its length from the listing's bytes.
    struct Row {
        uint16_t off;
        unsigned len;
    };
#define KT_E6_ROW_(p, seg, off, name, role, hash, len, ...) Row{off, len},
    const Row rows[] = {ENEMY6_STAGE_ENTRIES(KT_E6_ROW_, ~)};
#undef KT_E6_ROW_
    for (const Row& r : rows) {
        EXPECT_TRUE(st.held[r.off]) << std::hex << r.off;
        EXPECT_EQ(r.len, run_length(st.bytes, r.off)) << std::hex << r.off;
    }
    EXPECT_EQ(enemy6_module.entries[ENEMY6_LIBRARY_ENTRY_COUNT].off, 0x344D);
    // The descriptor whole: the library's 170 rows and the stage's 41.
    EXPECT_EQ(ENEMY6_LIBRARY_ENTRY_COUNT, 170);
    EXPECT_EQ(ENEMY6_ENTRY_COUNT, 211);
}

}  // namespace

}  // namespace enemy6_listing_test
