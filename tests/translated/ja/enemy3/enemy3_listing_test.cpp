// The stage routines' listing against the code hashes the overlay states,
// and the descriptor's stage rows: each row's offset, length and hash as
// stated, its function the routine's role name.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_listing_test {

namespace {

// One expected row: `hash` covers the first `len` bytes from `off`, not the whole routine, and
// `fn` is the translated function under its role name or, lacking one, its offset name.
struct Stated {
    uint16_t off;
    int len;
    uint64_t hash;
    TranslatedFn fn;
};
// The order matters: the descriptor test below compares by index, so a row added here must stand
// where the descriptor has it. The lengths are 8 except for the three idle entries, which are a
// single three-byte jump each.
const Stated stated[] = {
    {0x3449, 8, 0x9fb01c98d0eefddbull, enemy3_vertical_tracker},
    {0x34E0, 8, 0x912a72cc7e69c0d5ull, enemy3_watch_player},
    {0x34FE, 8, 0xdbae4eaa887e0042ull, enemy3_timed_walker},
    {0x3526, 8, 0x15464e2c0cb9f850ull, enemy3_late_become_type18_20},
    {0x3535, 3, 0x81081a1ba065a51dull, enemy3_3535},
    {0x3538, 8, 0x0c9df9e8cab94621ull, enemy3_die_stop},
    {0x3549, 8, 0xb48182ce47ea2aadull, enemy3_3549},
    {0x3560, 3, 0x7f7fd21b9f171e30ull, enemy3_3560},
    {0x3563, 8, 0x75a1f1a8516733aeull, enemy3_ledge_striker},
    {0x35D5, 8, 0xe5928fb273ead52bull, enemy3_resume_walk},
    {0x35F4, 8, 0x64a463e960b4db94ull, enemy3_linked_box},
    {0x36CA, 8, 0xc2bb937e6f932ee3ull, enemy3_36ca},
    {0x36E1, 3, 0x7dc9d01b9da35073ull, enemy3_36e1},
    {0x36E4, 8, 0xc239f1ecb568143cull, enemy3_ledge_walker},
    {0x3739, 8, 0x6107b3e452b5cd08ull, enemy3_lunge},
    {0x3793, 8, 0xd195070cebc9431eull, enemy3_die_burst},
    {0x37A4, 8, 0xda5b4f5a4155e579ull, enemy3_burst_spawner},
    {0x3829, 8, 0x87c01165b26933e3ull, enemy3_random_pattern_faller},
    {0x3849, 8, 0x2c9b3fbc8c72638aull, enemy3_wait_for_player},
    {0x386C, 8, 0x6a93043c1f1f8310ull, enemy3_looping_homer},
    {0x38BC, 8, 0x0f561c37ee00bb76ull, enemy3_turning_chaser},
    {0x38E8, 8, 0x63ea9ed726da6b60ull, enemy3_hopper},
    {0x3901, 8, 0x9f93426658281c4dull, enemy3_reversing_hopper},
    {0x3927, 8, 0x950555231f89df66ull, enemy3_delayed_dash},
    {0x395E, 8, 0xffafc328687b9872ull, enemy3_orbiter},
    {0x39F6, 8, 0xf4737d49f5b1ef95ull, enemy3_fan_shooter},
    {0x3A55, 8, 0x974c82eefb08b536ull, enemy3_drop_and_land},
    {0x3A58, 8, 0xc4d79eae8188a706ull, enemy3_3a58},
    {0x3AAA, 8, 0x74afa2d9e406c123ull, enemy3_twin_shooter},
    {0x3B79, 8, 0x2f3a80bb094a700dull, enemy3_straight_mover},
    {0x3B82, 8, 0xc5eb4251e7dcad40ull, enemy3_side_dasher},
    {0x3BBD, 8, 0x227647f23f369044ull, enemy3_closing_sweep},
    {0x3BC3, 8, 0xe157511318b768adull, enemy3_3bc3},
};

// A near jump counts from the instruction after it, three bytes on, with the low byte of the
// distance first. The cast drops the carry: at 3535h the distance DB58h gives 3538h + DB58h =
// 11090h, so 1090h.
uint16_t target(const KtBytes& b, uint16_t jump) { return (uint16_t)(jump + 3 + (b[jump + 1] | b[jump + 2] << 8)); }

TEST(Enemy3Listing, StageRoutinesGiveTheirStatedHashes) {
    const KtEnemyLibrary& st = kt_enemy3_stage();
    // 3BDDh is one past the last RETF at 3BDCh, so the reads below stay inside the image; the test
    // stops here if the image is shorter.
    ASSERT_GE(st.bytes.size(), 0x3BDDu);
    for (const Stated& s : stated) {
        bool held = true;
        // A byte the listing does not hold would make the hash meaningless, so all the hashed
        // bytes are checked for being held first.
        for (int k = 0; k < s.len; k++) held = held && st.held[s.off + k];
        EXPECT_TRUE(held) << std::hex << s.off;
        EXPECT_EQ(kt_enemy_code_hash(st.bytes, s.off, s.len), s.hash) << std::hex << s.off;
    }
    // The library below keeps its own stated hashes.
    EXPECT_EQ(kt_enemy_code_hash(st.bytes, 0x17FF, 8), 0xb7f850cd920e61d1ull);
    // The idle entries: the three-byte jumps to the lone RETF at 1090h.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3535, st.bytes.begin() + 0x3538), (KtBytes{0xE9, 0x58, 0xDB}));
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3560, st.bytes.begin() + 0x3563), (KtBytes{0xE9, 0x2D, 0xDB}));
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x36E1, st.bytes.begin() + 0x36E4), (KtBytes{0xE9, 0xAC, 0xD9}));
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    // Every far routine's end: a JMP at the stated offset to 1090h, or its
    // own RETF; the burst spawner's RET, its loop's JNZ at 37DFh.
    for (uint16_t jump : {0x34DD, 0x34FB, 0x3523, 0x3532, 0x355D, 0x35D2, 0x35F1, 0x362F, 0x36DE, 0x3736, 0x3790,
                          0x3846, 0x3869, 0x38B9, 0x38E5, 0x38FE, 0x3924, 0x395B, 0x39F3, 0x3A52, 0x3AA7, 0x3AF6,
                          0x3B7F, 0x3BBA}) {
        // The opcode is checked before the target, since target() reads the next two bytes as a
        // distance whatever the instruction is.
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        EXPECT_EQ(target(st.bytes, jump), 0x1090) << std::hex << jump;
    }
    for (uint16_t retf : {0x3548, 0x37A3, 0x3BDC}) EXPECT_EQ(st.bytes[retf], 0xCB) << std::hex << retf;
    EXPECT_EQ(st.bytes[0x3828], 0xC3);
    EXPECT_EQ(st.bytes[0x37DF], 0x75);
    // The JNZ distance is one signed byte counted from 37E1h. Going back to 37B2h takes -47, so
    // the byte must be D1h; without the int8_t cast it would count as a jump forward.
    EXPECT_EQ((uint16_t)(0x37E1 + (int8_t)st.bytes[0x37E0]), 0x37B2);
    // The two frame-10 switches are one code; the tables between the
    // routines are not the listing's.
    for (int k = 0; k < 0x17; k++) {
        // The skipped positions are the distances of relative jumps and calls, which differ though
        // the targets agree. The last pair belongs to the closing jump: from 355Dh it needs DB30h
        // to reach 1090h, from 36DEh it needs D9AFh.
        bool relative = k == 1 || k == 2 || k == 0x0E || k == 0x0F || k == 0x15 || k == 0x16;
        if (!relative) {
            EXPECT_EQ(st.bytes[0x3549 + k], st.bytes[0x36CA + k]) << k;
        }
    }
    // The range starts right after the closing jump at 362Fh and ends where the next routine
    // begins; the second range follows the jump at 3AF6h in the same way.
    for (uint16_t k = 0x3632; k < 0x36CA; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    for (uint16_t k = 0x3AF9; k < 0x3B79; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
}

TEST(Enemy3Listing, StageRowsOfTheDescriptor) {
    // The role names and the offset names have to be the same functions, as the tests in this
    // directory call the routines by either; three are sampled here.
    EXPECT_EQ(enemy3_vertical_tracker, enemy3_3449);
    EXPECT_EQ(enemy3_burst_spawner, enemy3_37a4);
    EXPECT_EQ(enemy3_closing_sweep, enemy3_3bbd);
    const int n = (int)(sizeof stated / sizeof stated[0]);
    ASSERT_EQ(n, 33);
    ASSERT_EQ(ENEMY3_ENTRY_COUNT, 213);
    // The library's entries come first and the stage's 33 after them, which leaves 180 for the
    // library. The loop below depends on this split for its index.
    ASSERT_EQ(ENEMY3_ENTRY_COUNT, ENEMY3_LIBRARY_ENTRY_COUNT + n);
    for (int i = 0; i < n; i++) {
        // Offset, function, hash and length are compared row by row, so two swapped rows fail even
        // if both are otherwise right.
        const ModuleEntry& e = enemy3_module.entries[ENEMY3_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.off, stated[i].off);
        EXPECT_EQ(e.func, stated[i].fn) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, stated[i].hash) << std::hex << e.off;
        EXPECT_EQ((int)e.code_len, stated[i].len) << std::hex << e.off;
    }
    // The row after the last entry ends the table with a null function, so the array holds one row
    // more than the count says.
    EXPECT_EQ(enemy3_module.entries[ENEMY3_ENTRY_COUNT].func, nullptr);
}

}  // namespace

}  // namespace enemy3_listing_test
