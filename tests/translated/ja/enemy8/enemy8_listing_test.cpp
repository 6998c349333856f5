// The stage routines' listing: assembled at every entry's offset, the jumps
// and fillers where the routines' ends fall, and the descriptor's rows: the
// library's 130, then the stage's, each with its function and length, its
// hash to be taken from the file.
#include "tests/translated/ja/enemy8/enemy8_rig.h"

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
    int len;
};
const Row rows[] = {
    {0x385F, enemy8_drop_bounce, 8}, {0x38D7, enemy8_surface_profile, 8}, {0x38DF, enemy8_38df, 8},
    {0x392D, enemy8_392d, 8},        {0x392F, enemy8_392f, 8},             {0x3A1D, enemy8_3a1d, 8},
    {0x3A39, enemy8_3a39, 8},        {0x3B09, enemy8_3b09, 8},             {0x3B1A, enemy8_burst_fragments, 8},
    {0x3B9F, enemy8_fragment, 8},
};

uint16_t near_target(const KtBytes& b, uint16_t at) { return (uint16_t)(at + 3 + (b[at + 1] | b[at + 2] << 8)); }

TEST(Enemy8Listing, RoutinesAtTheirOffsets) {
    const KtEnemyLibrary& st = kt_enemy8_stage();
    ASSERT_GE(st.bytes.size(), 0x39A6u);
    for (const Row& r : rows)
        for (int k = 0; k < r.len; k++) EXPECT_TRUE(st.held[r.off + k]) << std::hex << r.off;
    // The library below keeps its lone RETF at 0A6Ch, the end of every
    // routine here: E9h jumps to it.
    EXPECT_EQ(st.bytes[0x0A6C], 0xCB);
    for (uint16_t jump : {0x38D3, 0x396B, 0x3BBC}) {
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
    // The ends' own RETFs and the burst's RET fill their rooms.
    for (uint16_t end : {0x3A38, 0x3A54, 0x3B19}) EXPECT_EQ(st.bytes[end], 0xCB) << std::hex << end;
    EXPECT_EQ(st.bytes[0x3B9E], 0xC3);
    // The surface table is read at 3988h + 2r: the code ends before it.
    for (uint16_t k = 0x396E; k < 0x39A6; k++) EXPECT_FALSE(st.held[k]) << std::hex << k;
}

TEST(Enemy8Listing, StageRowsOfTheDescriptor) {
    const int n = (int)(sizeof rows / sizeof rows[0]);
    EXPECT_EQ(ENEMY8_LIBRARY_ENTRY_COUNT, 130);
    ASSERT_EQ(ENEMY8_ENTRY_COUNT, ENEMY8_LIBRARY_ENTRY_COUNT + n);
    EXPECT_EQ(enemy8_drop_bounce, enemy8_385f);
    EXPECT_EQ(enemy8_surface_profile, enemy8_38d7);
    EXPECT_EQ(enemy8_burst_fragments, enemy8_3b1a);
    EXPECT_EQ(enemy8_fragment, enemy8_3b9f);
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
