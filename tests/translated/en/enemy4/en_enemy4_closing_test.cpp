// The English fourth stage's closing: its own entry with the English text
// rows, the listing assembled with the English texts, the differential runs
// of both builds' closing code, and each build's entry set.
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "translated/en/enemy4/en_enemy4.h"

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, FLAGS };

// The five calls of service 34 of each build: SI, CX, BX, DX, DI.
const uint16_t JA_ROWS[5][5] = {{0x41EA, 0x0008, 0x040F, 0x0303, 0x0014}, {0x41A9, 0x0012, 0x010A, 0x0103, 0x0032},
                                {0x430E, 0x000A, 0x030E, 0x0303, 0x0014}, {0x41B7, 0x000C, 0x020D, 0x0103, 0x0032},
                                {0x438A, 0x0008, 0x030F, 0x0303, 0x0014}};
const uint16_t EN_SI[5] = {0x41F4, 0x41A9, 0x431A, 0x41BD, 0x439D};

// The closing run through the entry the active module's descriptor holds
// at 3E09h, on the fake main program.
struct Build {
    const char* name;
    const ModuleDescriptor* module;
    bool english;
};
void PrintTo(const Build& b, std::ostream* os) { *os << b.name; }

class KtEnEnemy4Closing : public KtEnemyStage, public ::testing::WithParamInterface<Build> {
  protected:
    KtEnEnemy4Closing() {
        overlay(GetParam().name, GetParam().module);
        stage_code = ENEMY4_STAGE_CODE;
    }
    void SetUp() override {
        KtEnemyStage::SetUp();
        enemy4_closing_types(im);
        place();
        fresh();
    }
};

TEST_P(KtEnEnemy4Closing, TheActiveBuildsTextsThenTheEnd) {
    const Build& b = GetParam();
    host.enemy[9] = [](CpuState* c) { c->dx = 0x4321; };
    put({{ENEMY_OBJ_CARRIED, 5}, {ENEMY_OBJ_TYPE, 9}});
    closing_entry_regs();
    ASSERT_EQ(cpu->module->name, std::string(b.name));
    TranslatedFn fn = rt_find_entry(cpu->module, 0, 0x3E09);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn, b.english ? en_enemy4_3e09 : enemy4_3e09);
    const CpuState entry = *cpu;
    ASSERT_TRUE(kt_far_call(*cpu, host.overlay, fn));
    EXPECT_EQ(kt_host_numbers(), (V{34, 34, 34, 34, 34, 1, 9, 15}));
    std::vector<KtHostCall> texts = kt_host_calls_of(34);
    ASSERT_EQ(texts.size(), 5u);
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        const KtRegs& r = texts[k].regs;
        EXPECT_EQ(r.w[SI], b.english ? EN_SI[k] : JA_ROWS[k][0]);
        EXPECT_EQ(r.w[CX], JA_ROWS[k][1]);
        EXPECT_EQ(r.w[BX], JA_ROWS[k][2]);
        EXPECT_EQ(r.w[DX], JA_ROWS[k][3]);
        EXPECT_EQ(r.w[DI], JA_ROWS[k][4]);
        EXPECT_EQ(r.w[AX], 0x22);
        EXPECT_EQ(r.w[DS], host.overlay);  // DS = CS at each call
        EXPECT_EQ(r.w[ES], entry.es);
        EXPECT_EQ(r.w[BP], entry.bp);
    }
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
    EXPECT_EQ(kt_host_calls_of(9)[0].regs.w[DX] & 0xFF, 7);
    EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[DX], 0x9C04);
    EXPECT_EQ(cpu->dx, 0x4321);
    // The main program's DS and the record back for the library.
    EXPECT_EQ(cpu->ds, host.data);
    EXPECT_EQ(cpu->si, kt_host_record(SLOT));
    EXPECT_EQ(cpu->sp, entry.sp);
}

INSTANTIATE_TEST_SUITE_P(Builds, KtEnEnemy4Closing,
                         ::testing::Values(Build{"en/ENEMY4.COM", &en_enemy4_module, true},
                                           Build{"ENEMY4.COM", &enemy4_module, false}),
                         [](const ::testing::TestParamInfo<Build>& i) {
                             return std::string(i.param.english ? "English" : "Japanese");
                         });

// Every stage row of the English descriptor names its Japanese twin's
// function, but the closing its own; the Japanese descriptor keeps its own.
TEST(EnEnemy4Entries, EachBuildItsOwnSet) {
    struct Row {
        uint16_t off;
        TranslatedFn ja;
    };
#define EN_ENEMY4_TEST_ROW_(p, seg, off, name, role, hash, len, ...) {off, p##_##name},
    const Row stage[] = {ENEMY4_STAGE_ENTRIES(EN_ENEMY4_TEST_ROW_, enemy4)};
#undef EN_ENEMY4_TEST_ROW_
    int seen = 0;
    uint16_t last = 0;
    for (const Row& r : stage) {
        if (r.off == last) continue;  // the closing's second row, the English one
        last = r.off;
        SCOPED_TRACE(r.off);
        EXPECT_EQ(rt_find_entry(&enemy4_module, 0, r.off), r.ja);
        EXPECT_EQ(rt_find_entry(&en_enemy4_module, 0, r.off), r.off == 0x3E09 ? en_enemy4_3e09 : r.ja);
        seen++;
    }
    EXPECT_EQ(seen, 31);
    EXPECT_EQ(ENEMY4_ENTRY_COUNT, 194);
    EXPECT_EQ(EN_ENEMY4_ENTRY_COUNT, 194);
    EXPECT_EQ(en_enemy4_closing_text, en_enemy4_3e09);
    EXPECT_EQ(en_enemy4_circle_watch, enemy4_35c7);
    EXPECT_NE(en_enemy4_3e09, enemy4_3e09);
    // Both rows of the closing carry the one stated hash.
    int ja = rt_find_entry_index(&enemy4_module, 0, 0x3E09), en = rt_find_entry_index(&en_enemy4_module, 0, 0x3E09);
    ASSERT_GE(ja, 0);
    ASSERT_GE(en, 0);
    EXPECT_EQ(enemy4_module.entries[ja].code_hash, 0xadcb627feed48975ull);
    EXPECT_EQ(en_enemy4_module.entries[en].code_hash, 0xadcb627feed48975ull);
    EXPECT_EQ(en_enemy4_module.entries[EN_ENEMY4_ENTRY_COUNT].func, nullptr);
}

// One listing for both builds: the English assembly differs from the
// Japanese only in the closing's SI operands, so every stated hash holds.
TEST(EnEnemy4Listing, OnlyTheTextOperandsDiffer) {
    const KtEnemyLibrary& ja = kt_enemy4_stage();
    const KtEnemyLibrary& en = kt_en_enemy4_stage();
    ASSERT_EQ(ja.bytes.size(), en.bytes.size());
    std::vector<uint16_t> differ;
    for (size_t k = 0; k < ja.bytes.size(); k++) {
        EXPECT_EQ(ja.held[k], en.held[k]) << std::hex << k;
        if (ja.bytes[k] != en.bytes[k]) differ.push_back((uint16_t)k);
    }
    // MOV SI,imm16 (BE lo hi) at each text: the operand bytes only.
    std::vector<uint16_t> expected;
    for (int k = 0; k < 5; k++) {
        bool found = false;
        for (size_t at = 0x3E09; at + 2 < ja.bytes.size() && at < 0x3EC9 && !found; at++)
            if (ja.bytes[at] == 0xBE && ja.bytes[at + 1] == (JA_ROWS[k][0] & 0xFF) && ja.bytes[at + 2] == JA_ROWS[k][0] >> 8 &&
                en.bytes[at] == 0xBE && en.bytes[at + 1] == (EN_SI[k] & 0xFF) && en.bytes[at + 2] == EN_SI[k] >> 8) {
                if (ja.bytes[at + 1] != en.bytes[at + 1]) expected.push_back((uint16_t)(at + 1));
                if (ja.bytes[at + 2] != en.bytes[at + 2]) expected.push_back((uint16_t)(at + 2));
                found = true;
            }
        EXPECT_TRUE(found) << "text " << k;
    }
    EXPECT_EQ(differ, expected);
    EXPECT_FALSE(differ.empty());
    // Every stage row's stated hash from the English bytes.
    for (int i = ENEMY4_LIBRARY_ENTRY_COUNT; i < EN_ENEMY4_ENTRY_COUNT; i++) {
        const ModuleEntry& e = en_enemy4_module.entries[i];
        EXPECT_EQ(kt_enemy_code_hash(en.bytes, e.off, e.code_len), e.code_hash) << std::hex << e.off;
    }
}

// Both builds' closing code in the differential runner, each against its
// own assembly: every call of service 34 with its registers.
class KtEnEnemy4ClosingDiff : public KtEnemy4Diff {
  protected:
    void closing(const KtEnemyLibrary& listing, const ModuleDescriptor* module, TranslatedFn fn) {
        KtEnemyImage im = stage_image();
        kt_enemy_put_stage(im, listing);
        KtDiffRoutine s = diff(im, e4, 0x3E09, fn, true);
        s.module = module;
        std::vector<KtDiffCase> cases = {
            {"carrying nothing", regs(enemy4_at(3, 0x40))},
            {"carrying 5, other registers", regs(enemy4_at(3, 0x40, [](CpuState* c) {
                 obj8(c, ENEMY_OBJ_CARRIED, 5);
                 c->bp = 0x7777;
                 c->dx = 0x1234;
                 c->cx = 0x0F0F;
             }))}};
        expect(s, cases);
    }
};

TEST_F(KtEnEnemy4ClosingDiff, EachBuildAgainstItsAssembly) {
    {
        SCOPED_TRACE("English");
        closing(kt_en_enemy4_stage(), &en_enemy4_module, en_enemy4_3e09);
    }
    {
        SCOPED_TRACE("Japanese");
        closing(kt_enemy4_stage(), &enemy4_module, enemy4_3e09);
    }
}

}  // namespace
