// The stage routines' listing against the code hashes the overlay states,
// and the descriptor's stage rows: each row's offset, length and hash as
// stated, its function the routine's role name.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace enemy2_listing_test {

namespace {

struct Stated {
    uint16_t off;
    int len;
    uint64_t hash;
};
const Stated stated[] = {
    {0x3813, 8, 0xe2df845dfdde04d6ull}, {0x3831, 8, 0xb6db10309cff1c08ull}, {0x3859, 8, 0xe2dbd8a477e03a41ull},
    {0x3868, 3, 0x7f66151b9f027b51ull}, {0x386B, 8, 0xa75d720a86b8c565ull}, {0x38BE, 8, 0x436f4242876ac592ull},
    {0x38F3, 8, 0x6b5e173c17bfd850ull}, {0x390F, 8, 0xd1023ef2a1e24274ull}, {0x392B, 8, 0x5da7f395f9f7f41eull},
    {0x3942, 3, 0x80dbde1ba040043eull}, {0x3945, 8, 0x09321ca6b7a14348ull}, {0x399A, 8, 0x8507741f8b498068ull},
    {0x39DF, 8, 0xe931ce5106ae8803ull}, {0x39F0, 8, 0xbd26cf49a8a10cbfull}, {0x3A75, 8, 0x4160355f9f0fa209ull},
    {0x3ADC, 8, 0x6da954e06e0eab8cull}, {0x3B02, 8, 0xcb956dd65f7a3b06ull}, {0x3B2A, 8, 0x2872e95efa1c666aull},
    {0x3B4B, 8, 0x4933f2346c5ad418ull}, {0x3B63, 8, 0xdd6f18ebf2f36e22ull}, {0x3B80, 8, 0x2588e2acdbaefdb7ull},
    {0x3B9E, 8, 0x83b8513eed30d750ull}, {0x3BC4, 8, 0xe3a99808ac79a85dull}, {0x3C08, 8, 0xf169e11305607dc2ull},
    {0x3C49, 8, 0x069ad45fd98a62fcull},
};

TEST(Enemy2Listing, StageRoutinesGiveTheirStatedHashes) {
    const KtEnemyLibrary& st = kt_enemy2_stage();
    ASSERT_GE(st.bytes.size(), 0x3B9Eu);
    for (const Stated& s : stated) {
        bool held = true;
        for (int k = 0; k < s.len; k++) held = held && st.held[s.off + k];
        EXPECT_TRUE(held) << std::hex << s.off;
        EXPECT_EQ(kt_enemy_code_hash(st.bytes, s.off, s.len), s.hash) << std::hex << s.off;
    }
    // The library below keeps its own stated hashes.
    EXPECT_EQ(kt_enemy_code_hash(st.bytes, 0x181C, 8), 0x34b96dbf3d5b9942ull);
    // The idle entries are the three-byte jumps to the lone RETF at 1090h.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3868, st.bytes.begin() + 0x386B), (KtBytes{0xE9, 0x25, 0xD8}));
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3942, st.bytes.begin() + 0x3945), (KtBytes{0xE9, 0x4B, 0xD7}));
    EXPECT_EQ(st.bytes[0x1090], 0xCB);
    // The band leaper's early ends: backward JBs to the jump at 3BC1h.
    for (uint16_t jb : {0x3C18, 0x3C22}) {
        EXPECT_EQ(st.bytes[jb], 0x72) << std::hex << jb;
        EXPECT_EQ((uint16_t)(jb + 2 + (int8_t)st.bytes[jb + 1]), 0x3BC1) << std::hex << jb;
    }
    // The ends of their own: RETFs, the burst's RET; its loop's JNZ at 3A2Bh
    // back to the pass's first PUSH.
    for (uint16_t retf : {0x387B, 0x390E, 0x392A, 0x39EF, 0x3C68}) EXPECT_EQ(st.bytes[retf], 0xCB) << std::hex << retf;
    EXPECT_EQ(st.bytes[0x3A74], 0xC3);
    EXPECT_EQ(st.bytes[0x3A2B], 0x75);
    EXPECT_EQ((uint16_t)(0x3A2D + (int8_t)st.bytes[0x3A2C]), 0x39FE);
    EXPECT_EQ(st.bytes[0x39FE], 0x55);
    // Every other routine's end is such a jump: E9h at the stated offset, to 1090h.
    for (uint16_t jump : {0x382E, 0x3856, 0x3865, 0x38F0, 0x393F, 0x3997, 0x39DC, 0x3A92, 0x3AFF, 0x3B27, 0x3B48, 0x3B60, 0x3B7D, 0x3B9B, 0x3BC1, 0x3C05, 0x3C46}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        uint16_t target = (uint16_t)(jump + 3 + (st.bytes[jump + 1] | st.bytes[jump + 2] << 8));
        EXPECT_EQ(target, 0x1090) << std::hex << jump;
    }
}

TEST(Enemy2Listing, StageRowsOfTheDescriptor) {
    struct Row {
        uint16_t off;
        TranslatedFn fn;
    };
    const Row rows[] = {
        {0x3813, enemy2_watch_player},  {0x3831, enemy2_timed_walker}, {0x3859, enemy2_late_become_type18_20},
        {0x3868, enemy2_3868},          {0x386B, enemy2_die_stop},     {0x38BE, enemy2_wave_flier},
        {0x38F3, enemy2_die_burst_type18_20}, {0x390F, enemy2_die_burst_type21}, {0x392B, enemy2_392b},
        {0x3942, enemy2_3942},          {0x3945, enemy2_ledge_walker}, {0x399A, enemy2_lunge},
        {0x39DF, enemy2_die_burst},     {0x39F0, enemy2_burst_spawner}, {0x3A75, enemy2_random_pattern_faller},
        {0x3ADC, enemy2_flinching_walker}, {0x3B02, enemy2_flinch},   {0x3B2A, enemy2_aim_and_wait},
        {0x3B4B, enemy2_turning_chaser}, {0x3B63, enemy2_hopper},     {0x3B80, enemy2_3b80},
        {0x3B9E, enemy2_drop_and_land}, {0x3BC4, enemy2_band_spawner}, {0x3C08, enemy2_band_leaper},
        {0x3C49, enemy2_closing_sweep},
    };
    // Role names are the functions of their offsets.
    const std::pair<TranslatedFn, TranslatedFn> roles[] = {
        {enemy2_watch_player, enemy2_3813}, {enemy2_timed_walker, enemy2_3831},
        {enemy2_late_become_type18_20, enemy2_3859}, {enemy2_die_stop, enemy2_386b},
        {enemy2_wave_flier, enemy2_38be}, {enemy2_die_burst_type18_20, enemy2_38f3},
        {enemy2_die_burst_type21, enemy2_390f}, {enemy2_ledge_walker, enemy2_3945},
        {enemy2_lunge, enemy2_399a}, {enemy2_die_burst, enemy2_39df}, {enemy2_burst_spawner, enemy2_39f0},
        {enemy2_random_pattern_faller, enemy2_3a75}, {enemy2_flinching_walker, enemy2_3adc},
        {enemy2_flinch, enemy2_3b02}, {enemy2_aim_and_wait, enemy2_3b2a}, {enemy2_turning_chaser, enemy2_3b4b},
        {enemy2_hopper, enemy2_3b63}, {enemy2_drop_and_land, enemy2_3b9e}, {enemy2_band_spawner, enemy2_3bc4},
        {enemy2_band_leaper, enemy2_3c08}, {enemy2_closing_sweep, enemy2_3c49},
    };
    for (const auto& r : roles) EXPECT_EQ(r.first, r.second);
    // The whole table: the library's 139 rows and the stage's 25.
    EXPECT_EQ(ENEMY2_ENTRY_COUNT, 164);
    const int n = (int)(sizeof rows / sizeof rows[0]);
    ASSERT_EQ(ENEMY2_ENTRY_COUNT, ENEMY2_LIBRARY_ENTRY_COUNT + n);
    for (int i = 0; i < n; i++) {
        const ModuleEntry& e = enemy2_module.entries[ENEMY2_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.off, rows[i].off);
        EXPECT_EQ(e.func, rows[i].fn) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, stated[i].hash) << std::hex << e.off;
        EXPECT_EQ((int)e.code_len, stated[i].len) << std::hex << e.off;
    }
    EXPECT_EQ(enemy2_module.entries[ENEMY2_ENTRY_COUNT].func, nullptr);
}

}  // namespace

}  // namespace enemy2_listing_test
