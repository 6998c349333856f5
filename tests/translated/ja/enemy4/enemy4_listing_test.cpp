// The stage routines' listing against the code hashes the overlay states,
// and the descriptor's stage rows: each row's offset, length and hash as
// stated, its function the routine's role name.
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "translated/en/enemy4/en_enemy4.h"

namespace enemy4_listing_test {

namespace {

struct Stated {
    uint16_t off;
    uint64_t hash;
    TranslatedFn fn;
};
const Stated stated[] = {
    {0x35C7, 0x387b52e92b0ab949ull, enemy4_circle_watch},
    {0x35EB, 0xdb3dbee7dd4db414ull, enemy4_six_way_shot},
    {0x3628, 0xaab8b6ab8f4af4d6ull, enemy4_move_straight},
    {0x3631, 0x040235210c77d300ull, enemy4_wait_for_player},
    {0x3650, 0x9cc720e04eebad03ull, enemy4_lob_pair},
    {0x36AE, 0x321daad126202ddaull, enemy4_fall_and_move},
    {0x36BD, 0x001e26086029316bull, enemy4_side_wave},
    {0x3734, 0x2e7b7f626624e95eull, enemy4_die_burst},
    {0x3750, 0x58e44f7b99002255ull, enemy4_burst_nine},
    {0x37D5, 0x3ad997e8abedbbd7ull, enemy4_fall_random_pattern},
    {0x37F5, 0x8836829e538cdfbeull, enemy4_shoot_on_pattern},
    {0x3800, 0x3907232c8f0535d2ull, enemy4_3800},
    {0x382A, 0xd11bd615c46754a2ull, enemy4_walk_until_flag6},
    {0x383C, 0x2a5a057859eee70bull, enemy4_random_aim_then_mode1},
    {0x385D, 0x7cdea1da7566f9a5ull, enemy4_homing},
    {0x3875, 0x5de6ddbdb502ad98ull, enemy4_hitbox_from_table},
    {0x39D4, 0x1b85d9c85a92b1edull, enemy4_bob_cycle},
    {0x39F1, 0xd31c316b77d50abfull, enemy4_walk_then_stop},
    {0x3A21, 0xf92501818b2e5291ull, enemy4_dash},
    {0x3AA0, 0x2dfd3194e9c3aa77ull, enemy4_blink_then_mode3},
    {0x3ABE, 0x37b715457f0932dbull, enemy4_reappear_random},
    {0x3AE8, 0x46648940768e6c53ull, enemy4_3ae8},
    {0x3B01, 0x7fabc409df7ee94full, enemy4_blink_wobble},
    {0x3B42, 0xf405f719deb8bbd6ull, enemy4_triple_attack},
    {0x3C7A, 0xd3f55ab546d1f65bull, enemy4_flash_and_move},
    {0x3C88, 0xfb7ab42bc2502dc3ull, enemy4_bounce_in_view},
    {0x3CF0, 0xd5e0b4c27b840b40ull, enemy4_fall_until_landed},
    {0x3D18, 0xfb51dd245c6cfe18ull, enemy4_spread_pairs},
    {0x3D7C, 0xbaaffe780858a2cdull, enemy4_curve_shot},
    {0x3DE8, 0xaddf2087955da6deull, enemy4_3de8},
    {0x3E09, 0xadcb627feed48975ull, enemy4_closing_text},
};
const int STATED = (int)(sizeof stated / sizeof stated[0]);

uint16_t jump_target(const KtBytes& b, uint16_t jump) {
    return (uint16_t)(jump + 3 + (b[jump + 1] | b[jump + 2] << 8));
}

TEST(Enemy4Listing, StageRoutinesGiveTheirStatedHashes) {
    const KtEnemyLibrary& st = kt_enemy4_stage();
    ASSERT_GE(st.bytes.size(), 0x3EC9u);
    for (const Stated& s : stated) {
        bool held = true;
        for (int k = 0; k < 8; k++) held = held && st.held[s.off + k];
        EXPECT_TRUE(held) << std::hex << s.off;
        EXPECT_EQ(kt_enemy_code_hash(st.bytes, s.off, 8), s.hash) << std::hex << s.off;
    }
    // The library below keeps its own stated hashes.
    EXPECT_EQ(kt_enemy_code_hash(st.bytes, 0x181C, 8), 0x34b96dbf3d5b9942ull);
    // Each routine ends with a near JMP at its stated key to a lone RETF:
    // 09B8h, and 1090h where the code bytes show it (3628h).
    for (uint16_t jump : {0x35E8, 0x3625, 0x364D, 0x36AB, 0x36BA, 0x3731, 0x37F2, 0x3827, 0x3839, 0x385A,
                          0x3872, 0x38A1, 0x39EE, 0x3A1E, 0x3A61, 0x3ABB, 0x3AFE, 0x3B2F, 0x3B87, 0x3C85,
                          0x3CED, 0x3D15, 0x3D6C, 0x3E06}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        EXPECT_EQ(jump_target(st.bytes, jump), 0x09B8) << std::hex << jump;
    }
    EXPECT_EQ(st.bytes[0x362E], 0xE9);
    EXPECT_EQ(jump_target(st.bytes, 0x362E), 0x1090);
    EXPECT_EQ(st.bytes[0x09B8], 0xCB);
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    // The triple attack's jumps back to its mode test at 3B7Ah: a short one
    // from attack A, near ones from B1, B2 and C.
    EXPECT_EQ(st.bytes[0x3BD3], 0xEB);
    EXPECT_EQ((uint16_t)(0x3BD5 + (int8_t)st.bytes[0x3BD4]), 0x3B7A);
    for (uint16_t jump : {0x3C20, 0x3C46, 0x3C77}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        EXPECT_EQ(jump_target(st.bytes, jump), 0x3B7A) << std::hex << jump;
    }
    // The burst's loop closes with JNZ at 378Bh; the two ends of their own
    // are RETF at 374Fh and RET at 37D4h, the closing's RETF at 3EC8h.
    EXPECT_EQ(st.bytes[0x378B], 0x75);
    EXPECT_EQ((uint16_t)(0x378D + (int8_t)st.bytes[0x378C]), 0x375E);
    EXPECT_EQ(st.bytes[0x374F], 0xCB);
    EXPECT_EQ(st.bytes[0x37D4], 0xC3);
    EXPECT_EQ(st.bytes[0x3EC8], 0xCB);
    // Where the steps are shorter than the room between stated offsets,
    // one-byte NOPs before the last call: five in the side wave, seventeen
    // in the bouncer.
    for (uint16_t k = 0x3729; k < 0x372E; k++) EXPECT_EQ(st.bytes[k], 0x90) << std::hex << k;
    EXPECT_NE(st.bytes[0x3728], 0x90);
    for (uint16_t k = 0x3CD9; k < 0x3CEA; k++) EXPECT_EQ(st.bytes[k], 0x90) << std::hex << k;
    EXPECT_NE(st.bytes[0x3CD8], 0x90);
    // The hit-box loader's index: SHL AX,3 (C1 E0 03) keeps CL.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x387D, st.bytes.begin() + 0x3880), (KtBytes{0xC1, 0xE0, 0x03}));
    // The stage's two tables lie outside the code.
    for (uint16_t t = ENEMY4_HITBOX_TABLE; t < 0x38A4 + 8; t++) EXPECT_FALSE(st.held[t]) << std::hex << t;
    for (uint16_t t = ENEMY4_WOBBLE_TABLE; t < 0x3B32 + 16; t++) EXPECT_FALSE(st.held[t]) << std::hex << t;
}

TEST(Enemy4Listing, StageRowsOfTheDescriptor) {
    ASSERT_EQ(ENEMY4_ENTRY_COUNT, ENEMY4_LIBRARY_ENTRY_COUNT + STATED);
    for (int i = 0; i < STATED; i++) {
        const ModuleEntry& e = enemy4_module.entries[ENEMY4_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.seg, 0);
        EXPECT_EQ(e.off, stated[i].off);
        EXPECT_EQ(e.func, stated[i].fn) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, stated[i].hash) << std::hex << e.off;
        EXPECT_EQ((int)e.code_len, 8) << std::hex << e.off;
    }
    EXPECT_EQ(enemy4_module.entries[ENEMY4_ENTRY_COUNT].func, nullptr);
    EXPECT_EQ(ENEMY4_ENTRY_COUNT, 194);
    EXPECT_EQ(enemy4_circle_watch, enemy4_35c7);
    EXPECT_EQ(enemy4_fall_until_landed, enemy4_3cf0);
    EXPECT_EQ(enemy4_closing_text, enemy4_3e09);
    // The English overlay has the same rows, its closing its own function.
    EXPECT_EQ(EN_ENEMY4_ENTRY_COUNT, 194);
    EXPECT_EQ(en_enemy4_module.entries[EN_ENEMY4_ENTRY_COUNT - 2].func, enemy4_3de8);
    EXPECT_EQ(en_enemy4_module.entries[EN_ENEMY4_ENTRY_COUNT - 1].off, 0x3E09);
    EXPECT_EQ(en_enemy4_module.entries[EN_ENEMY4_ENTRY_COUNT - 1].func, en_enemy4_3e09);
}

}  // namespace

}  // namespace enemy4_listing_test
