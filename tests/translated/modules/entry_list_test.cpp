// The English twin form: one entry list gives the Japanese table and the
// English table of the same routines, with rows that only one build has and
// an English hash of its own; a list without marks gives one table both
// descriptors share. Code both builds run reads the running program's build
// record; an English record is one with a parent, whatever its name.
#include <gtest/gtest.h>

#include "runtime/core/entries.h"
#include "runtime/core/insn.h"
#include "runtime/core/registry.h"
#include "tests/support/kt.h"
#include "tests/support/kt_program.h"

namespace entry_list_test {

#define KTJ_ENTRIES(X, p)                                                           \
    X(p, 0x0000, 0x0100, 0100, main, 0x1111ull, 8)                                  \
    X(p, 0x0000, 0x0234, 0234, _, RT_CODE_HASH_FROM_FILE, 5, RT_EN_HASH(0x2222ull)) \
    X(p, 0x0000, 0x0300, 0300, ja_text, 0x3333ull, 8, RT_JA_ONLY)                   \
    X(p, 0x0000, 0x0310, 0310, en_text, 0x4444ull, 6, RT_EN_ONLY)                   \
    X(p, 0x0051, 0x0010, s0051_0010, service, 0x5555ull, 3)

RT_DECLARE_ENTRIES(KTJ_ENTRIES, ktj)
RT_DECLARE_EN_ALIASES(KTJ_ENTRIES, ktj)

// A program whose English build has the Japanese rows and hashes.
#define KTS_ENTRIES(X, p)                          \
    X(p, 0x0000, 0x0100, 0100, start, 0x7777ull, 3) \
    X(p, 0x0000, 0x0200, 0200, _, RT_CODE_HASH_FROM_FILE, 8)

RT_DECLARE_ENTRIES(KTS_ENTRIES, kts)
RT_DECLARE_EN_ALIASES(KTS_ENTRIES, kts)

// The build record: a moved value, and English-only code the shared routine
// hands over to where the builds' instructions part (null: the Japanese
// instructions).
struct KtjBuild {
    uint16_t limit;
    TranslatedFn english_code;
};
static void ktj_en_mark(CpuState* cpu) { cpu->dx = 0xE0E0; }
static const KtjBuild ktj_build_ja = {0x47E0, nullptr};
static const KtjBuild ktj_build_en = {0x47D0, ktj_en_mark};

static const ModuleEntry ktj_entries[] = {RT_ENTRY_ROWS(KTJ_ENTRIES, ktj) RT_ENTRY_END};
static const ModuleEntry en_ktj_entries[] = {RT_ENTRY_EN_ROWS(KTJ_ENTRIES, ktj) RT_ENTRY_END};
static const ModuleEntry en_ktj_file_entries[] = {
    RT_ENTRY_EN_ROWS_FROM_FILE(KTJ_ENTRIES, ktj) RT_ENTRY_END};
static const ModuleDescriptor ktj_module = {"KTJ.EXE", 0, 0x5555, 0xFFFFFFFFu, ktj_entries,
                                            0, nullptr, &ktj_build_ja};
static const ModuleDescriptor en_ktj_module = {"en/KTJ.EXE", 0, 0x5555, 0xFFFFFFFFu,
                                               en_ktj_entries, 0, &ktj_module, &ktj_build_en};

static const KtjBuild* ktj_build(CpuState* cpu) {
    return (const KtjBuild*)rt_program_build(cpu, &ktj_module);
}

// MOV CX,limit; then the Japanese MOV DX,0 or the English code; RET.
void ktj_0100(CpuState* cpu) {
    const KtjBuild* build = ktj_build(cpu);
    cpu->cx = build->limit;
    if (build->english_code)
        build->english_code(cpu);
    else
        cpu->dx = 0;
    rt_ret(cpu, 0);
}
void ktj_0234(CpuState* cpu) { rt_ret(cpu, 0); }
void ktj_0300(CpuState* cpu) { rt_ret(cpu, 0); }
void en_ktj_0310(CpuState* cpu) { rt_ret(cpu, 0); }
void ktj_s0051_0010(CpuState* cpu) { rt_ret(cpu, 0); }
void kts_0100(CpuState* cpu) { rt_ret(cpu, 0); }
void kts_0200(CpuState* cpu) { rt_ret(cpu, 0); }

static const ModuleEntry kts_entries[] = {RT_ENTRY_ROWS(KTS_ENTRIES, kts) RT_ENTRY_END};
static const ModuleDescriptor kts_module = {"KTS.COM", 0x100, 0x6666, 0xFFFFFFFFu, kts_entries};
static const ModuleDescriptor en_kts_module = {"en/KTS.COM", 0x100, 0x6666, 0xFFFFFFFFu,
                                               kts_entries};

static_assert(RT_ENTRY_COUNT(KTJ_ENTRIES) == 4, "Japanese rows: all but the English-only one");
static_assert(RT_ENTRY_EN_COUNT(KTJ_ENTRIES) == 4, "English rows: all but the Japanese-only one");
static_assert(RT_ENTRY_COUNT(KTS_ENTRIES) == 2 && RT_ENTRY_EN_COUNT(KTS_ENTRIES) == 2, "");

namespace {

TEST(EntryList, OneListGivesEachBuildItsOwnRowsAndHashes) {
    EXPECT_EQ(ktj_main, ktj_0100);
    EXPECT_EQ(en_ktj_main, ktj_0100);  // shared rows: the Japanese function
    EXPECT_EQ(en_ktj_service, ktj_s0051_0010);
    EXPECT_EQ(ktj_ja_text, ktj_0300);
    EXPECT_EQ(en_ktj_en_text, en_ktj_0310);  // English-only code of its own
    struct Row {
        uint16_t seg, off;
        TranslatedFn fn;
        uint64_t hash;
        unsigned len;
    };
    const Row ja[] = {{0, 0x0100, ktj_0100, 0x1111, 8},
                      {0, 0x0234, ktj_0234, RT_CODE_HASH_FROM_FILE, 5},
                      {0, 0x0300, ktj_0300, 0x3333, 8},
                      {0x51, 0x0010, ktj_s0051_0010, 0x5555, 3}};
    const Row en[] = {{0, 0x0100, ktj_0100, 0x1111, 8},
                      {0, 0x0234, ktj_0234, 0x2222, 5},
                      {0, 0x0310, en_ktj_0310, 0x4444, 6},
                      {0x51, 0x0010, ktj_s0051_0010, 0x5555, 3}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        auto same = [](const ModuleEntry& e, const Row& r) {
            return e.seg == r.seg && e.off == r.off && e.func == r.fn && e.code_hash == r.hash &&
                   e.code_len == r.len;
        };
        EXPECT_TRUE(same(ktj_entries[i], ja[i]));
        EXPECT_TRUE(same(en_ktj_entries[i], en[i]));
        // The module's choice to take every English hash from the file.
        EXPECT_EQ(en_ktj_file_entries[i].func, en[i].fn);
        EXPECT_EQ(en_ktj_file_entries[i].code_hash, RT_CODE_HASH_FROM_FILE);
        EXPECT_EQ(en_ktj_file_entries[i].code_len, en[i].len);
    }
    EXPECT_EQ(ktj_entries[4].func, nullptr);
    EXPECT_EQ(en_ktj_entries[4].func, nullptr);
    // Each module finds exactly its own entry set.
    EXPECT_EQ(rt_find_entry(&ktj_module, 0, 0x0300), ktj_0300);
    EXPECT_EQ(rt_find_entry(&ktj_module, 0, 0x0310), nullptr);
    EXPECT_EQ(rt_find_entry(&en_ktj_module, 0, 0x0300), nullptr);
    EXPECT_EQ(rt_find_entry(&en_ktj_module, 0, 0x0310), en_ktj_0310);
    EXPECT_EQ(rt_find_entry(&en_ktj_module, 0x51, 0x0010), ktj_s0051_0010);
}

TEST(EntryList, ModuleTestRowsFollowEachBuild) {
    std::vector<KtEntryRow> ja = KT_ENTRY_ROWS(KTJ_ENTRIES, ktj);
    std::vector<KtEntryRow> en = KT_ENTRY_EN_ROWS(KTJ_ENTRIES, ktj);
    ASSERT_EQ(ja.size(), 4u);
    ASSERT_EQ(en.size(), 4u);
    EXPECT_EQ(ja[2].off, 0x0300);
    EXPECT_EQ(en[2].off, 0x0310);
    EXPECT_EQ(en[2].fn, en_ktj_0310);
    kt_expect_module(&ktj_module, "KTJ.EXE", 0, 0x5555, 0xFFFFFFFF, ja);
    kt_expect_module(&en_ktj_module, "en/KTJ.EXE", 0, 0x5555, 0xFFFFFFFF, en);
}

TEST(EntryList, ModuleWithTheJapaneseRowsSharesTheJapaneseTable) {
    EXPECT_EQ(en_kts_module.entries, kts_module.entries);
    EXPECT_EQ(en_kts_start, kts_0100);
    EXPECT_EQ(rt_find_entry(&en_kts_module, 0, 0x0200), en_kts_0200);
    kt_expect_module(&en_kts_module, "en/KTS.COM", 0x100, 0x6666, 0xFFFFFFFF,
                     KT_ENTRY_EN_ROWS(KTS_ENTRIES, kts));
}

// The shared routine under a twin of each descriptor: the running record
// gives the build record and the code; a copy under a third name is fatal.
TEST(EntryList, SharedCodeRunsTheBuildOfTheRunningDescriptor) {
    KtMachine m;
    uint8_t first32[32] = {0};
    ModuleDescriptor ja = rt_module_twin(&ktj_module, first32);
    ModuleDescriptor en = rt_module_twin(&en_ktj_module, first32);
    struct {
        const ModuleDescriptor* module;
        bool english;
        uint16_t cx, dx;
    } cases[] = {{&ja, false, 0x47E0, 0x0000}, {&en, true, 0x47D0, 0xE0E0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.module->name);
        kt_place_image(m.cpu, 0x1000, 0, {}, 0xFFFE, c.module);
        EXPECT_EQ(m.cpu.module, c.module);
        EXPECT_EQ(m.cpu.module->parent != nullptr, c.english);
        m.cpu.dx = 0x1234;
        ASSERT_TRUE(kt_near_call(m.cpu, ktj_0100));
        EXPECT_EQ(m.cpu.cx, c.cx);
        EXPECT_EQ(m.cpu.dx, c.dx);
    }
    // "en/" alone makes no English record: without a parent it has no build record.
    ModuleDescriptor other = ja;
    other.name = "en/OTHER.EXE";
    kt_place_image(m.cpu, 0x1000, 0, {}, 0xFFFE, &other);
    EXPECT_EQ(m.cpu.module->parent, nullptr);
    KtChild r = kt_run_child([&] { kt_near_call(m.cpu, ktj_0100); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("the build record of KTJ.EXE asked under \"en/OTHER.EXE\""),
              std::string::npos)
        << r.err;
    m.cpu.module = nullptr;
    r = kt_run_child([&] { kt_near_call(m.cpu, ktj_0100); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("asked under \"no program\""), std::string::npos) << r.err;
}

}  // namespace

#undef KTJ_ENTRIES
#undef KTS_ENTRIES

}  // namespace entry_list_test
