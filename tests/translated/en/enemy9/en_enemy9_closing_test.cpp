// The English ninth stage's closing: its three entries with the English text
// rows on the fake main program, the listing assembled with the English
// texts, the differential runs of both builds' closing code, and each
// build's entry set.
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"
#include "translated/en/enemy9/en_enemy9.h"

namespace {

const uint16_t JA_TEXTS[3] = {0x413F, 0x4129, 0x4174};
const uint16_t EN_TEXTS[3] = {0x413A, 0x4129, 0x4170};

// The closing through the entries the active module's descriptor holds, on
// the fake main program with en/ENEMY9 active.
class KtEnEnemy9Closing : public KtEnemy9ClosingRig {
  protected:
    KtEnEnemy9Closing() { overlay("en/ENEMY9.COM", &en_enemy9_module); }
    TranslatedFn active(uint16_t off) { return rt_find_entry(cpu->module, 0, off); }
};

TEST_F(KtEnEnemy9Closing, ThreeEnglishTextsThenTheEnd) {
    ASSERT_EQ(cpu->module->name, std::string("en/ENEMY9.COM"));
    TranslatedFn from_start = active(0x3D0C), after_save = active(0x3D0F);
    EXPECT_EQ(from_start, en_enemy9_3d0c);
    EXPECT_EQ(after_save, en_enemy9_3d0f);
    ASSERT_NE(from_start, nullptr);
    ASSERT_NE(after_save, nullptr);
    expect_closing(from_start, after_save, EN_TEXTS);
}

// At 3D19h the first text is the caller's SI (the English build's code
// before that load sets 413Ah); the second and third are the English rows.
TEST_F(KtEnEnemy9Closing, FromTheFirstTextsDiLoad) {
    TranslatedFn fn = active(0x3D19);
    EXPECT_EQ(fn, en_enemy9_3d19);
    ASSERT_NE(fn, nullptr);
    expect_from_di_load(fn, EN_TEXTS);
}

// Every stage row of the English descriptor names its Japanese twin's
// function, but the closing's three their own; the Japanese descriptor keeps
// its own; both lists have 177 rows.
TEST(EnEnemy9Entries, EachBuildItsOwnSet) {
    struct Row {
        uint16_t off;
        TranslatedFn ja;
    };
#define EN_ENEMY9_TEST_ROW_(p, seg, off, name, role, hash, len, ...) {off, p##_##name},
    const Row stage[] = {ENEMY9_STAGE_ENTRIES(EN_ENEMY9_TEST_ROW_, enemy9)};
#undef EN_ENEMY9_TEST_ROW_
    const struct {
        uint16_t off;
        TranslatedFn en;
    } closing[] = {{0x3D0C, en_enemy9_3d0c}, {0x3D0F, en_enemy9_3d0f}, {0x3D19, en_enemy9_3d19}};
    int seen = 0;
    uint16_t last = 0;
    for (const Row& r : stage) {
        if (r.off == last) continue;  // a closing entry's second row, the English one
        last = r.off;
        SCOPED_TRACE(r.off);
        EXPECT_EQ(rt_find_entry(&enemy9_module, 0, r.off), r.ja);
        TranslatedFn en = r.ja;
        for (const auto& c : closing)
            if (c.off == r.off) {
                en = c.en;
                EXPECT_NE(c.en, r.ja);
            }
        EXPECT_EQ(rt_find_entry(&en_enemy9_module, 0, r.off), en);
        seen++;
    }
    EXPECT_EQ(seen, 37);
    EXPECT_EQ(ENEMY9_ENTRY_COUNT, 177);
    EXPECT_EQ(EN_ENEMY9_ENTRY_COUNT, 177);
    EXPECT_EQ(en_enemy9_closing, en_enemy9_3d0c);
    EXPECT_EQ(en_enemy9_riser, enemy9_3483);
    EXPECT_EQ(en_enemy9_module.entries[EN_ENEMY9_ENTRY_COUNT].func, nullptr);
    // The English closing rows: each call's SI, the other registers those of
    // the Japanese rows.
    for (int k = 0; k < ENEMY9_CLOSING_TEXTS; k++) {
        SCOPED_TRACE(k);
        const Enemy9TextRow &en = en_enemy9_closing_rows[k], &ja = enemy9_closing_rows[k];
        EXPECT_EQ(en.si, EN_TEXTS[k]);
        EXPECT_EQ((std::vector<uint16_t>{en.bx, en.cx, en.dx, en.di}), (std::vector<uint16_t>{ja.bx, ja.cx, ja.dx, ja.di}));
    }
}

// One listing for both builds: the English assembly differs from the
// Japanese only in the closing's SI operands, so one hash from the file fits
// every stage row of both.
TEST(EnEnemy9Listing, OnlyTheTextOperandsDiffer) {
    const KtEnemyLibrary& ja = kt_enemy9_stage();
    const KtEnemyLibrary& en = kt_en_enemy9_stage();
    ASSERT_EQ(ja.bytes.size(), en.bytes.size());
    ASSERT_GE(ja.bytes.size(), 0x3DA4u);
    std::vector<uint16_t> differ;
    for (size_t k = 0; k < ja.bytes.size(); k++) {
        EXPECT_EQ(ja.held[k], en.held[k]) << std::hex << k;
        if (ja.bytes[k] != en.bytes[k]) differ.push_back((uint16_t)k);
    }
    // MOV SI,imm16 (BE lo hi) at each text: the operand bytes that differ.
    std::vector<uint16_t> expected;
    for (int k = 0; k < 3; k++) {
        bool found = false;
        for (size_t at = 0x3D0C; at + 2 < ja.bytes.size() && at < 0x3DA4 && !found; at++)
            if (ja.bytes[at] == 0xBE && ja.bytes[at + 1] == (JA_TEXTS[k] & 0xFF) && ja.bytes[at + 2] == JA_TEXTS[k] >> 8 &&
                en.bytes[at] == 0xBE && en.bytes[at + 1] == (EN_TEXTS[k] & 0xFF) && en.bytes[at + 2] == EN_TEXTS[k] >> 8) {
                for (size_t b : {at + 1, at + 2})
                    if (ja.bytes[b] != en.bytes[b]) expected.push_back((uint16_t)b);
                found = true;
            }
        EXPECT_TRUE(found) << "text " << k;
    }
    EXPECT_EQ(differ, expected);
    EXPECT_EQ(differ.size(), 2u);  // the low bytes of the first and third texts
    // The first text's SI load lies just before 3D19h, outside every hashed
    // stretch of the stage rows.
    EXPECT_EQ(en.bytes[0x3D16], 0xBE);
    EXPECT_EQ(en.bytes[0x3D17] | en.bytes[0x3D18] << 8, 0x413A);
    for (int i = ENEMY9_LIBRARY_ENTRY_COUNT; i < EN_ENEMY9_ENTRY_COUNT; i++) {
        const ModuleEntry& e = en_enemy9_module.entries[i];
        SCOPED_TRACE(e.off);
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE);
        EXPECT_EQ(kt_enemy_code_hash(en.bytes, e.off, e.code_len), kt_enemy_code_hash(ja.bytes, e.off, e.code_len));
        for (unsigned k = 0; k < e.code_len; k++) EXPECT_TRUE(en.held[e.off + k]);
    }
}

// The English closing code in the differential runner against the English
// assembly (the Japanese build's runs against its own are the Japanese
// routines' test): every call of service 34 with its registers.
class KtEnEnemy9ClosingDiff : public KtEnemy9Diff {};

TEST_F(KtEnEnemy9ClosingDiff, AgainstTheEnglishAssembly) {
    closing_diff(kt_en_enemy9_stage(), &en_enemy9_module, en_enemy9_3d0c, en_enemy9_3d0f, en_enemy9_3d19, EN_TEXTS[0]);
}

}  // namespace
