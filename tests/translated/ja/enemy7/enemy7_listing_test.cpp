// The stage routines' listing against the lengths the overlay states (its
// hashes come from the user's file), and the descriptor's stage rows: each
// row's offset and length as stated, its hash taken from the file, its
// function the routine.
#include <string.h>

#include "tests/translated/ja/enemy7/enemy7_rig.h"

namespace enemy7_listing_test {

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
    int len;
};
const Row rows[] = {
    {0x32FB, enemy7_32fb, 8}, {0x331C, enemy7_331c, 8}, {0x334D, enemy7_334d, 8}, {0x3387, enemy7_3387, 8},
    {0x33BC, enemy7_33bc, 8}, {0x33DF, enemy7_33df, 8}, {0x3437, enemy7_3437, 8},
    {0x345A, enemy7_345a, 8}, {0x347D, enemy7_347d, 8}, {0x34D0, enemy7_34d0, 8}, {0x34E2, enemy7_34e2, 8}, {0x34E8, enemy7_34e8, 8},
    {0x34FC, enemy7_34fc, 8}, {0x3527, enemy7_3527, 8}, {0x354D, enemy7_354d, 8}, {0x3575, enemy7_3575, 7},
    {0x357C, enemy7_357c, 7}, {0x3583, enemy7_3583, 7}, {0x358A, enemy7_358a, 7}, {0x35B8, enemy7_35b8, 8},
    {0x35E1, enemy7_35e1, 8}, {0x3600, enemy7_3600, 8}, {0x366D, enemy7_366d, 8}, {0x367C, enemy7_367c, 8},
    {0x36AD, enemy7_36ad, 8}, {0x373B, enemy7_373b, 8}, {0x3792, enemy7_3792, 8},
};

// The length of an entry as the descriptor counts it: up to and including
// the first unconditional jump, RET or RETF, at most 8 (the forms these
// routines use: CALL near, CMP/MOV/ADD with [SI+d8], conditional jumps).
TEST(Enemy7Listing, StageRowsOfTheDescriptor) {
    const KtEnemyLibrary& st = kt_enemy7_stage();
    ASSERT_GE(st.bytes.size(), 0x37BFu);
    const int n = (int)(sizeof rows / sizeof rows[0]);
    // The whole table: the library's 152 rows and the stage's 27.
    EXPECT_EQ(ENEMY7_ENTRY_COUNT, 179);
    ASSERT_EQ(ENEMY7_ENTRY_COUNT, ENEMY7_LIBRARY_ENTRY_COUNT + n);
    for (int i = 0; i < n; i++) {
        const ModuleEntry& e = enemy7_module.entries[ENEMY7_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.off, rows[i].off);
        EXPECT_EQ(e.func, rows[i].fn) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
        EXPECT_EQ((int)e.code_len, rows[i].len) << std::hex << e.off;
        // The counted bytes are the listing's; only the last may be an end.
        for (int k = 0; k < rows[i].len; k++) EXPECT_TRUE(st.held[e.off + k]) << std::hex << e.off + k;
        if (rows[i].len == 7) {
            // CALL 0032h; MOV DL,speed; JMP SHORT into the shared body.
            EXPECT_EQ(st.bytes[e.off + 3], 0xB2) << std::hex << e.off;
            EXPECT_EQ(st.bytes[e.off + 5], 0xEB) << std::hex << e.off;
        }
        for (int k = 0; k < (rows[i].len == 7 ? 5 : 8); k++) {
            uint8_t b = st.bytes[e.off + k];
            if (b == 0xE8) k += 2;  // a near call and its word
            else EXPECT_TRUE(b != 0xE9 && b != 0xEB && b != 0xC3 && b != 0xCB) << std::hex << e.off + k;
        }
        // Every entry but the inner ones begins with the register save.
        if (e.off != 0x34E8 && e.off != 0x35B8) {
            EXPECT_EQ(st.bytes[e.off], 0xE8) << std::hex << e.off;
            EXPECT_EQ((uint16_t)(e.off + 3 + (st.bytes[e.off + 1] | st.bytes[e.off + 2] << 8)), 0x0032) << std::hex << e.off;
        }
    }
    EXPECT_EQ(enemy7_module.entries[ENEMY7_ENTRY_COUNT].func, nullptr);
}

TEST(Enemy7Listing, EndsAreJumpsToTheLoneRetf) {
    const KtEnemyLibrary& st = kt_enemy7_stage();
    ASSERT_GE(st.bytes.size(), 0x37BFu);
    EXPECT_EQ(st.bytes[0x09B8], 0xCB);
    for (uint16_t jump : {0x3319, 0x334A, 0x3384, 0x33B9, 0x33DC, 0x342D, 0x3457, 0x347A, 0x34F9, 0x3524, 0x354A, 0x3572, 0x35DE, 0x35FD, 0x3679,
                          0x34CD, 0x366A, 0x36A7, 0x3738, 0x37BC}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        uint16_t target = (uint16_t)(jump + 3 + (st.bytes[jump + 1] | st.bytes[jump + 2] << 8));
        EXPECT_EQ(target, 0x09B8) << std::hex << jump;
    }
    // The reacting walker's room ends in seven NOPs after its jump.
    for (int k = 0x3430; k < 0x3437; k++) EXPECT_EQ(st.bytes[k], 0x90) << std::hex << k;
    // The end routine's and the closing routine's own RETFs close their rooms.
    EXPECT_EQ(st.bytes[0x34E1], 0xCB);
    EXPECT_EQ(st.bytes[0x3791], 0xCB);
    // The gated waiter's room ends in two NOPs before the gate byte, which
    // with the direction cycle is the image's own.
    EXPECT_EQ(st.bytes[0x36AA], 0x90);
    EXPECT_EQ(st.bytes[0x36AB], 0x90);
    EXPECT_FALSE(st.held[0x36AC]);
    EXPECT_EQ(st.bytes.size(), 0x37BFu);  // the listing ends where the cycle begins
    // Gate and cycle read through CS (2Eh): the waiter's test and the
    // child's table read.
    const uint8_t gate_test[] = {0x2E, 0x80, 0x3E, 0xAC, 0x36, 0x01};
    EXPECT_EQ(memcmp(&st.bytes[0x3685], gate_test, 6), 0);
    const uint8_t cycle_read[] = {0x2E, 0x8A, 0x46, 0x00};
    EXPECT_EQ(memcmp(&st.bytes[0x37A0], cycle_read, 4), 0);
    // The closing routine's sum reads the records through DS, and its LOOP
    // goes back to the sum.
    EXPECT_EQ(st.bytes[0x374F], 0x3E);
    EXPECT_EQ(st.bytes[0x3757], 0xE2);
    EXPECT_EQ(0x3759 + (int8_t)st.bytes[0x3758], 0x374F);
    // The walker's ground branch jumps short over the air step to the end.
    EXPECT_EQ(st.bytes[0x34F4], 0xEB);
    EXPECT_EQ(0x34F6 + (int8_t)st.bytes[0x34F5], 0x34F9);
    // The jumper entries join the body: the waiting ones at 3591h, the
    // immediate ones at the start-height test 35B2h.
    const std::pair<uint16_t, uint16_t> joins[] = {{0x3575, 0x3591}, {0x357C, 0x3591}, {0x3583, 0x35B2}, {0x358A, 0x35B2}};
    for (auto j : joins) EXPECT_EQ(j.first + 7 + (int8_t)st.bytes[j.first + 6], j.second) << std::hex << j.first;
    // Their speeds: EFh, ECh, EFh, ECh.
    EXPECT_EQ(st.bytes[0x3579], 0xEF);
    EXPECT_EQ(st.bytes[0x3580], 0xEC);
    EXPECT_EQ(st.bytes[0x3587], 0xEF);
    EXPECT_EQ(st.bytes[0x358E], 0xEC);
}

}  // namespace

}  // namespace enemy7_listing_test
