// The stage's listing: every routine's end the near JMP in its last three
// bytes to the lone RETF at 1090h (the stage end its own RETF), the data
// stretches left to the image, and every stage row's code length as the
// listing's bytes give it.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_listing_test {

namespace {

uint16_t jump_target(const KtBytes& b, uint16_t at) {
    EXPECT_EQ(b[at], 0xE9) << std::hex << at;
    return (uint16_t)(at + 3 + (b[at + 1] | b[at + 2] << 8));
}

TEST(Enemy1Listing, RoutinesEndsDataAndLengths) {
    const KtEnemyLibrary& st = kt_enemy1_stage();
    ASSERT_EQ(st.bytes.size(), 0x42AEu);
    // The last byte of each routine that ends with the jump.
    const uint16_t lasts[] = {0x3808, 0x3822, 0x384D, 0x3867, 0x3920, 0x3943, 0x3985, 0x39B7, 0x39E7,
                              0x3A2A, 0x3A66, 0x3A9B, 0x3AAD, 0x3AE0, 0x3B06, 0x3B2E, 0x3B47, 0x3B6D,
                              0x3F7C, 0x3FB4, 0x3FE3, 0x4004, 0x4067, 0x4093, 0x4166, 0x41A1, 0x41DC,
                              0x4214, 0x424F, 0x428A, 0x428D};
    for (uint16_t last : lasts) EXPECT_EQ(jump_target(st.bytes, (uint16_t)(last - 2)), 0x1090) << std::hex << last;
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    EXPECT_EQ(st.bytes[0x42AD], 0xCB);
    // The stretches without code: the image's.
    for (auto r : {std::make_pair(0x3868, 0x3904), std::make_pair(0x3B6E, 0x3F6E), std::make_pair(0x4094, 0x40A4)})
        for (int k = r.first; k < r.second; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    // Every stage row: held, and 8 bytes long unless its routine ends sooner.
    struct Row {
        uint16_t off;
        unsigned len;
    };
#define KT_E1_ROW_(p, seg, off, name, role, hash, len, ...) Row{off, len},
    const Row rows[] = {ENEMY1_STAGE_ENTRIES(KT_E1_ROW_, ~)};
#undef KT_E1_ROW_
    for (const Row& r : rows) {
        unsigned to_end = 8;
        for (uint16_t last : lasts)
            if (last >= r.off && (unsigned)(last - r.off + 1) < to_end) to_end = (unsigned)(last - r.off + 1);
        EXPECT_EQ(r.len, to_end) << std::hex << r.off;
        for (unsigned k = 0; k < r.len; k++) EXPECT_TRUE(st.held[r.off + k]) << std::hex << r.off + k;
    }
}

}  // namespace

}  // namespace enemy1_listing_test
