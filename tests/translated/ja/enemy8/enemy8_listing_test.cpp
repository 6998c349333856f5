// The stage routines' listing: assembled at every entry's offset, the jumps
// and fillers where the routines' ends fall, and the descriptor's rows: the
// library's 130, then the stage's, each with its function and length, its
// hash to be taken from the file.
#include "tests/translated/ja/enemy8/enemy8_rig.h"

namespace enemy8_listing_test {

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
    int len;
};
const Row rows[] = {
    {0x385F, enemy8_drop_bounce, 8},    {0x38D7, enemy8_surface_profile, 8}, {0x38DF, enemy8_38df, 8},
    {0x392D, enemy8_392d, 8},           {0x392F, enemy8_392f, 8},            {0x39A6, enemy8_wave_flyer, 8},
    {0x39E8, enemy8_39e8, 8},           {0x3A1D, enemy8_3a1d, 8},            {0x3A39, enemy8_3a39, 8},
    {0x3A55, enemy8_3a55, 8},           {0x3A6C, enemy8_3a6c, 8},            {0x3A6F, enemy8_patrol, 8},
    {0x3AC4, enemy8_strike, 8},         {0x3B09, enemy8_3b09, 8},            {0x3B1A, enemy8_burst_fragments, 8},
    {0x3B9F, enemy8_fragment, 8},       {0x3BBF, enemy8_3bbf, 8},            {0x3BDC, enemy8_3bdc, 8},
    {0x3BFA, enemy8_3bfa, 8},           {0x3C13, enemy8_watch_walker, 8},    {0x3C3D, enemy8_shoot_once, 8},
    {0x3C88, enemy8_3c88, 8},           {0x3CA0, enemy8_circle_mode, 8},     {0x3CC9, enemy8_fire_mode, 8},
    {0x3D1C, enemy8_recoil_mode, 8},    {0x3D81, enemy8_strength_watch, 8},  {0x3D9D, enemy8_set_mark, 8},
    {0x3DD5, enemy8_follow_mark, 8},    {0x3E49, enemy8_edge_spawner, 8},    {0x3E79, enemy8_closing, 8},
};

uint16_t near_target(const KtBytes& b, uint16_t at) { return (uint16_t)(at + 3 + (b[at + 1] | b[at + 2] << 8)); }

TEST(Enemy8Listing, RoutinesAtTheirOffsets) {
    const KtEnemyLibrary& st = kt_enemy8_stage();
    ASSERT_GE(st.bytes.size(), 0x3E9Fu);
    for (const Row& r : rows)
        for (int k = 0; k < r.len; k++) EXPECT_TRUE(st.held[r.off + k]) << std::hex << r.off;
    // The library below keeps its lone RETF at 0A6Ch, the end of every
    // routine here: E9h jumps to it.
    EXPECT_EQ(st.bytes[0x0A6C], 0xCB);
    for (uint16_t jump : {0x38D3, 0x396B, 0x3A1A, 0x3A69, 0x3A6C, 0x3AC1, 0x3B06, 0x3BBC, 0x3BD9, 0x3BF7, 0x3C10,
                          0x3C3A, 0x3C83, 0x3C8E, 0x3CC6, 0x3D17, 0x3D7D, 0x3E3D, 0x3E76}) {
        EXPECT_EQ(st.bytes[jump], 0xE9) << std::hex << jump;
        EXPECT_EQ(near_target(st.bytes, jump), 0x0A6C) << std::hex << jump;
    }
    // The two probe entries: CALL 0032h; MOV DI,1; JMP to the shared part,
    // and CALL 0032h; MOV DI,-1 running into it.
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x38DA, st.bytes.begin() + 0x38E5),
              (KtBytes{0xBF, 0x01, 0x00, 0xEB, 0x06, 0xE8, 0x50, 0xC7, 0xBF, 0xFF, 0xFF}));
    EXPECT_EQ(st.bytes[0x38D7], 0xE8);
    EXPECT_EQ(near_target(st.bytes, 0x38D7), 0x0032);
    // The fillers: one NOP after the bouncer's end, five before the first
    // vertical test, which is the short JB at 392Dh to the end.
    EXPECT_EQ(st.bytes[0x38D6], 0x90);
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x3928, st.bytes.begin() + 0x392D), (KtBytes{0x90, 0x90, 0x90, 0x90, 0x90}));
    EXPECT_EQ(st.bytes[0x392D], 0x72);
    EXPECT_EQ((uint16_t)(0x392F + (int8_t)st.bytes[0x392E]), 0x396B);
    // The ends' own RETFs and the near routines' RETs fill their rooms.
    for (uint16_t end : {0x3A38, 0x3A54, 0x3B19, 0x3E9E}) EXPECT_EQ(st.bytes[end], 0xCB) << std::hex << end;
    for (uint16_t end : {0x3B9E, 0x3D9C, 0x3DC2}) EXPECT_EQ(st.bytes[end], 0xC3) << std::hex << end;
    // The wave flyer's placement jumps forward into the weave after 39E8h's
    // own register save (no polling point).
    EXPECT_EQ(KtBytes(st.bytes.begin() + 0x39E6, st.bytes.begin() + 0x39EB), (KtBytes{0xEB, 0x03, 0xE8, 0x47, 0xC6}));
    // NOPs after the end jumps of the shot, the firing mode and the recoil.
    for (uint16_t nop : {0x3C86, 0x3C87, 0x3D1A, 0x3D1B, 0x3D80}) EXPECT_EQ(st.bytes[nop], 0x90) << std::hex << nop;
    // Data the code does not hold: the surface table (3988h + 2r), the rooms
    // after 3C88h and after the marker routine, the marker record and the
    // closing flag.
    for (auto [from, to] : {std::pair<int, int>{0x396E, 0x39A6}, {0x3C91, 0x3CA0}, {0x3DC3, 0x3DD5}, {0x3E40, 0x3E49}})
        for (int k = from; k < to; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
    EXPECT_FALSE(st.held.size() > 0x3E9F && st.held[0x3E9F]);
}

TEST(Enemy8Listing, StageRowsOfTheDescriptor) {
    const int n = (int)(sizeof rows / sizeof rows[0]);
    EXPECT_EQ(ENEMY8_LIBRARY_ENTRY_COUNT, 130);
    ASSERT_EQ(ENEMY8_ENTRY_COUNT, ENEMY8_LIBRARY_ENTRY_COUNT + n);
    EXPECT_EQ(enemy8_drop_bounce, enemy8_385f);
    EXPECT_EQ(enemy8_surface_profile, enemy8_38d7);
    EXPECT_EQ(enemy8_burst_fragments, enemy8_3b1a);
    EXPECT_EQ(enemy8_fragment, enemy8_3b9f);
    EXPECT_EQ(enemy8_closing, enemy8_3e79);
    EXPECT_EQ(ENEMY8_ENTRY_COUNT, 160);
    for (int i = 0; i < n; i++) {
        const ModuleEntry& e = enemy8_module.entries[ENEMY8_LIBRARY_ENTRY_COUNT + i];
        EXPECT_EQ(e.off, rows[i].off);
        EXPECT_EQ(e.func, rows[i].fn) << std::hex << e.off;
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
        EXPECT_EQ((int)e.code_len, rows[i].len) << std::hex << e.off;
    }
    EXPECT_EQ(enemy8_module.entries[ENEMY8_ENTRY_COUNT].func, nullptr);
}

}  // namespace

}  // namespace enemy8_listing_test
