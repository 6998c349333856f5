// The stage routines' listing against the code hashes the overlay states,
// and the descriptor's stage rows: each row's offset, length and hash as
// stated, its function the routine's offset name and its role name.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_listing_test {

namespace {

// One routine's start in the overlay and the hash of its first bytes; how many bytes are hashed is
// decided where the hash is checked.
struct Stated {
    uint16_t off;
    uint64_t hash;
};
// In ascending order, and the order matters: the descriptor test pairs row i of this table,
// followed by the second one, with the i-th stage row and with its two function lists. A new
// routine has to go into the same place in all of them.
const Stated stated[] = {
    {0x394B, 0xc2eca3159e4bea2eull}, {0x3980, 0x5d31ddd8e1bb7d32ull}, {0x3992, 0xd0432dd65c7ca72full},
    {0x39EA, 0xe4b1fee1b4f8a08full}, {0x3A0D, 0x1dd5d4fff2b1304eull}, {0x3A5D, 0x9925f79ad035bb50ull},
    {0x3A89, 0x40fc639bebd99477ull}, {0x3AD8, 0x7682986c967f0d78ull}, {0x3AFE, 0x45b9b0fa5f1d48a2ull},
    {0x3B26, 0x320f5591a9cccceeull}, {0x3B5E, 0x929db135861e015bull}, {0x3B7E, 0x0d56ec4c362bf1b0ull},
    {0x3BBA, 0x3347a66af56415afull}, {0x3BF6, 0x228cb94f488983a8ull}, {0x3C05, 0x8b31cc7f5eba7fe4ull},
    {0x3C1E, 0xed2270dfb97337fcull}, {0x3C3C, 0xe8e99e857c344a22ull}, {0x3C60, 0x864f0d1fa369974dull},
    {0x3CAF, 0xafa35de57930587full}, {0x3CF0, 0x5896001d01b6fe3dull}, {0x3D00, 0xfa133edfe54ab5cfull},
    {0x3D0F, 0xf5399f20538e8074ull}, {0x3D19, 0x81459135148b1cd1ull}, {0x3D5A, 0x0c34d88f4a92b8c2ull},
    {0x3D83, 0x1b339e11ab4ade7eull}, {0x3DC3, 0x90d8773a4c836815ull}, {0x3DEC, 0x50e0a8ef61bf6d85ull},
    {0x3DF6, 0xa6ca33fb62ce8158ull},
};
// The second half of the stage routines, from 3E45h.
const Stated stated2[] = {
    {0x3E45, 0xa7562f7dc5aff3fbull}, {0x3EEE, 0x0664bbf2c39a6208ull}, {0x3F00, 0x01e6651ea73e87f2ull},
    {0x3F12, 0xf75b8703702c75deull}, {0x3F25, 0x8a888bf9d82c876eull}, {0x3F43, 0xe00b3a4ec323d32cull},
    {0x3FAD, 0x60be4a7109542b3full}, {0x3FC6, 0xbc49a20713806938ull}, {0x3FDC, 0x508e1d715798001eull},
    {0x4000, 0x42d95e883bec5d3dull}, {0x4025, 0x19ca6e342b1acbbfull}, {0x4045, 0x598f7cf72c6d234aull},
    {0x4058, 0xc7b749e34e8b768dull}, {0x409B, 0x7ed4061b9e8673b7ull}, {0x40CC, 0x374d91898d6b6548ull},
    {0x40F4, 0x6550f37e43d28c08ull}, {0x4116, 0x977769a1a80d8c7dull}, {0x4125, 0xb45f9ff5cc23a15aull},
    {0x4151, 0x9aa2f14d263bce30ull}, {0x418A, 0x3af8cf86cd3027f0ull}, {0x41D2, 0x736e03fb42a03691ull},
    {0x4204, 0xaf647e4c8602ffd2ull}, {0x4284, 0x64ffcb5066869218ull}, {0x42EA, 0x92d74cb5dea6bb3cull},
    {0x4333, 0xff4a5c499f68e1c3ull}, {0x4357, 0x5fe853646666a779ull},
};
// One past the last byte that the check for held bytes looks at, not the end of the table above.
const uint16_t stated2_end = 0x4125;

TEST(Enemy5Listing, LaterStageRoutinesGiveTheirStatedHashes) {
    const KtEnemyLibrary& st = kt_enemy5_stage();
    // Stops the test if the image is too short, because the loop below indexes the bytes without a
    // check.
    ASSERT_GE(st.bytes.size(), (size_t)stated2_end);
    for (const Stated& s : stated2) {
        // Eight bytes are hashed except for two short routines. The idle one at 409Bh is just a
        // three-byte jump, and 409Bh + 3 = 409Eh is where the gap named below begins, so a longer
        // hash would take in bytes that do not belong to it. The one at 4204h is hashed over a
        // single byte.
        EXPECT_EQ(kt_enemy_code_hash(st.bytes, s.off, s.off == 0x409B ? 3 : s.off == 0x4204 ? 1 : 8), s.hash) << std::hex << s.off;
    }
    // Held from 3E45h on, but for the bytes 409Eh-40CBh between the idle
    // routine and the first trigger.
    for (uint16_t k = 0x3E45; k < stated2_end; k++)
        if (k < 0x409E || k >= 0x40CC) {
            EXPECT_TRUE(st.held[k]) << std::hex << k;
        }
    // Their ends: jumps to the lone RETF at 1090h.
    for (uint16_t jump : {0x3EEB, 0x3F0F, 0x3F22, 0x3F40, 0x3FAA, 0x3FC3, 0x3FD9, 0x3FFD, 0x409B, 0x40F1, 0x4113,
                          0x4122}) {
        // E9h is the near jump with a 16-bit displacement, three bytes long. Each of these ends
        // right before the next routine or, for 409Bh, before the gap, as in 3EEBh + 3 = 3EEEh.
        // The leap at 3EEEh has no entry, since it has no such jump ahead of 3F00h.
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        // The displacement is stored low byte first and counts from the byte after the jump. The
        // cast to 16 bits is needed because these jumps go backwards: from 3EEBh to 1090h it is
        // D1A2h, and 3EEEh + D1A2h = 11090h, which is cut to 1090h.
        uint16_t target = (uint16_t)(jump + 3 + (st.bytes[jump + 1] | st.bytes[jump + 2] << 8));
        EXPECT_EQ(target, 0x1090) << std::hex << jump;
    }
    // The bounce's early end and its last byte: RET; the burst's: POP DX,
    // POP BX, RETF.
    EXPECT_EQ(st.bytes[0x4016], 0xC3);
    // 4044h is the last byte before the burst at 4045h, so the thud does not run on into it.
    EXPECT_EQ(st.bytes[0x4044], 0xC3);
    // The end of the range is exclusive: 4098h to 409Ah, right up to the idle routine at 409Bh.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x4098, st.bytes.begin() + 0x409B), (KtBytes{0x5A, 0x5B, 0xCB}));
}

TEST(Enemy5Listing, StageRoutinesGiveTheirStatedHashes) {
    const KtEnemyLibrary& st = kt_enemy5_stage();
    ASSERT_GE(st.bytes.size(), 0x3E45u);
    for (const Stated& s : stated) {
        // Gathers the eight bytes into one flag, so a gap is reported once with the routine's
        // offset. Without this check a wrong hash could not be told from bytes that the listing
        // does not hold.
        bool held = true;
        for (int k = 0; k < 8; k++) held = held && st.held[s.off + k];
        EXPECT_TRUE(held) << std::hex << s.off;
        EXPECT_EQ(kt_enemy_code_hash(st.bytes, s.off, 8), s.hash) << std::hex << s.off;
    }
    // The stretch 394Bh-3E44h is held whole: each routine runs into the next.
    for (uint16_t k = 0x394B; k < 0x3E45; k++) EXPECT_TRUE(st.held[k]) << std::hex << k;
    // Gives the jump checks their meaning: CBh is RETF, so a routine that jumps to 1090h returns
    // to its far caller. The same byte at 0A6Ch makes the tick handler that the arming routine
    // stores one that returns at once.
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    EXPECT_EQ(st.bytes[0x0A6C], 0xCB);
    // Every far-called routine's end is a jump to the lone RETF at 1090h.
    for (uint16_t jump : {0x397D, 0x398F, 0x39E7, 0x3A0A, 0x3A5A, 0x3A86, 0x3AD5, 0x3AFB, 0x3B23, 0x3B5B,
                          0x3B7B, 0x3BB7, 0x3BF3, 0x3C39, 0x3C5D, 0x3CAC, 0x3CED, 0x3D16, 0x3D57, 0x3D80,
                          0x3DC0, 0x3DE9, 0x3E42}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        uint16_t target = (uint16_t)(jump + 3 + (st.bytes[jump + 1] | st.bytes[jump + 2] << 8));
        EXPECT_EQ(target, 0x1090) << std::hex << jump;
    }
    // The arming routine points the tick handler at 0A6Ch and ends with its
    // own RETF; the crawlers' probe with its own RET.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3C18, st.bytes.begin() + 0x3C1E),
              (KtBytes{0xC7, 0x44, 0x3C, 0x6C, 0x0A, 0xCB}));
    EXPECT_EQ(st.bytes[0x3DF5], 0xC3);
    // The burst shooter's 8-bit division by 3.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x39AB, st.bytes.begin() + 0x39AF), (KtBytes{0xB1, 0x03, 0xF6, 0xF1}));
}

}  // namespace

namespace {

TEST(Enemy5Listing, StageRowsOfTheDescriptor) {
    // The role names, in the order of the two hash tables. The list below gives the same routines
    // by offset, and both must equal the descriptor's pointer, so the two names of a routine have
    // to stand for one function.
    const TranslatedFn fns[] = {
        enemy5_shoot_on_pattern,  enemy5_walk_until_flag6, enemy5_burst_shooter,    enemy5_wait_then_aim,
        enemy5_circle_then_aim,   enemy5_homing_by_distance, enemy5_patrol_attribute, enemy5_walk_face_probe,
        enemy5_hit_pause,         enemy5_hang_until_below, enemy5_drop_until_landed, enemy5_hopper,
        enemy5_follow_player,     enemy5_arm_mode3,        enemy5_arm_mode3_tail,   enemy5_move_until_contact,
        enemy5_jump_every_64,     enemy5_jump_fire_pair,   enemy5_crawl_probe_left, enemy5_fire_pair_32_96,
        enemy5_fire_pair_tail,    enemy5_back_to_mode0,    enemy5_crawl_probe_right, enemy5_fire_pair_160_224,
        enemy5_crawl_probe_above, enemy5_fire_pair_96_160, enemy5_probe_raised,     enemy5_jumper,
        enemy5_volley_spawner,    enemy5_leap_after_12,    enemy5_leap,             enemy5_mode1_after_14,
        enemy5_track_player_x,    enemy5_drop_spawner,     enemy5_fall_walk,        enemy5_fall_settle,
        enemy5_bounce_walk,       enemy5_bounce,           enemy5_bounce_thud,      enemy5_burst_four,
        enemy5_burst_four_at,     enemy5_idle,             enemy5_wake_player_right, enemy5_wake_player_past,
        enemy5_step_first16,      enemy5_runner_wait,      enemy5_runner_pick,      enemy5_runner_advance,
        enemy5_runner_dash,       enemy5_empty_return,     enemy5_rider,            enemy5_wobble_shot,
        enemy5_runner_limit,      enemy5_closing,
    };
    const TranslatedFn by_offset[] = {
        enemy5_394b, enemy5_3980, enemy5_3992, enemy5_39ea, enemy5_3a0d, enemy5_3a5d, enemy5_3a89,
        enemy5_3ad8, enemy5_3afe, enemy5_3b26, enemy5_3b5e, enemy5_3b7e, enemy5_3bba, enemy5_3bf6,
        enemy5_3c05, enemy5_3c1e, enemy5_3c3c, enemy5_3c60, enemy5_3caf, enemy5_3cf0, enemy5_3d00,
        enemy5_3d0f, enemy5_3d19, enemy5_3d5a, enemy5_3d83, enemy5_3dc3, enemy5_3dec, enemy5_3df6,
        enemy5_3e45, enemy5_3eee, enemy5_3f00, enemy5_3f12, enemy5_3f25, enemy5_3f43, enemy5_3fad,
        enemy5_3fc6, enemy5_3fdc, enemy5_4000, enemy5_4025, enemy5_4045, enemy5_4058, enemy5_409b,
        enemy5_40cc, enemy5_40f4, enemy5_4116, enemy5_4125, enemy5_4151, enemy5_418a, enemy5_41d2,
        enemy5_4204, enemy5_4284, enemy5_42ea, enemy5_4333, enemy5_4357,
    };
    const int n = (int)(sizeof fns / sizeof fns[0]);
    const int n1 = (int)(sizeof stated / sizeof stated[0]);
    // Both counts have to stop the test when wrong, as the loop uses n to index the hash tables
    // and the descriptor's rows.
    ASSERT_EQ(n, n1 + (int)(sizeof stated2 / sizeof stated2[0]));
    ASSERT_EQ(ENEMY5_ENTRY_COUNT, ENEMY5_LIBRARY_ENTRY_COUNT + n);
    for (int i = 0; i < n; i++) {
        // The stage rows come after the library's, so row i sits that many entries further on.
        const ModuleEntry& e = enemy5_module.entries[ENEMY5_LIBRARY_ENTRY_COUNT + i];
        // Runs through the two tables as one: the first has 28 rows, so i = 27 is its last, 3DF6h,
        // and i = 28 is row 0 of the second, 3E45h.
        const Stated& st = i < n1 ? stated[i] : stated2[i - n1];
        EXPECT_EQ(e.off, st.off);
        EXPECT_EQ(e.func, fns[i]) << std::hex << e.off;
        EXPECT_EQ(e.func, by_offset[i]) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, st.hash) << std::hex << e.off;
        // The lengths must match those used for hashing in the tests above, since a hash is only
        // comparable over the same number of bytes.
        EXPECT_EQ((int)e.code_len, e.off == 0x409B ? 3 : e.off == 0x4204 ? 1 : 8) << std::hex << e.off;
    }
    // The array holds one row more than its count, with a null function to mark the end.
    EXPECT_EQ(enemy5_module.entries[ENEMY5_ENTRY_COUNT].func, nullptr);
}

}  // namespace

}  // namespace enemy5_listing_test
