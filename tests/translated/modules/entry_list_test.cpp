// The entry-list form expanded twice: one list with a second hash column
// gives the Japanese table and, under another prefix, the English build's
// own table of the same routines, each with its declarations, role names and
// row count.
#include <gtest/gtest.h>

#include "runtime/core/entries.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_program.h"

#define KTJ_ENTRIES(X, p)                                                  \
    X(p, 0x0000, 0x0100, 0100, main, 0x1111ull, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0x0000, 0x0234, 0234, _, RT_CODE_HASH_FROM_FILE, 0x2222ull, 5)    \
    X(p, 0x0051, 0x0010, s0051_0010, service, 0x3333ull, 0x4444ull, 3)

#define KTJ_DECLARE(p, seg, off, name, role, hash, hash_en, len) \
    RT_ENTRY_DECLARE_(p, seg, off, name, role, hash, len)
#define KTJ_JA_ROW(p, seg, off, name, role, hash, hash_en, len) \
    RT_ENTRY_ROW_(p, seg, off, name, role, hash, len)
#define KTJ_EN_ROW(p, seg, off, name, role, hash, hash_en, len) \
    RT_ENTRY_ROW_(p, seg, off, name, role, hash_en, len)
#define KTJ_ONE(p, seg, off, name, role, hash, hash_en, len) +1

KTJ_ENTRIES(KTJ_DECLARE, ktj)
KTJ_ENTRIES(KTJ_DECLARE, en_ktj)

void ktj_0100(CpuState*) {}
void ktj_0234(CpuState*) {}
void ktj_s0051_0010(CpuState*) {}
void en_ktj_0100(CpuState*) {}
void en_ktj_0234(CpuState*) {}
void en_ktj_s0051_0010(CpuState*) {}

static const ModuleEntry ktj_entries[] = {KTJ_ENTRIES(KTJ_JA_ROW, ktj) RT_ENTRY_END};
static const ModuleEntry en_ktj_entries[] = {KTJ_ENTRIES(KTJ_EN_ROW, en_ktj) RT_ENTRY_END};
static const ModuleDescriptor ktj_module = {"KTJ.EXE", 0, 0x5555, 0xFFFFFFFFu, ktj_entries};
static const ModuleDescriptor en_ktj_module = {"en/KTJ.EXE", 0, 0x6666, 0xFFFFFFFFu,
                                               en_ktj_entries};
static_assert((0 KTJ_ENTRIES(KTJ_ONE, ~)) == 3, "three rows");

namespace {

TEST(EntryList, OneListGivesBothBuildsTheirOwnTables) {
    struct Row {
        uint16_t seg, off;
        TranslatedFn ja, en;
        uint64_t ja_hash, en_hash;
        unsigned len;
    } rows[] = {
        {0, 0x0100, ktj_main, en_ktj_main, 0x1111, RT_CODE_HASH_FROM_FILE, 8},
        {0, 0x0234, ktj_0234, en_ktj_0234, RT_CODE_HASH_FROM_FILE, 0x2222, 5},
        {0x51, 0x0010, ktj_service, en_ktj_service, 0x3333, 0x4444, 3},
    };
    EXPECT_EQ(ktj_main, ktj_0100);
    EXPECT_EQ(en_ktj_service, en_ktj_s0051_0010);
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt_find_entry(&ktj_module, r.seg, r.off), r.ja);
        EXPECT_EQ(rt_find_entry(&en_ktj_module, r.seg, r.off), r.en);
        EXPECT_NE(r.ja, r.en);
        EXPECT_EQ(ktj_entries[i].code_hash, r.ja_hash);
        EXPECT_EQ(en_ktj_entries[i].code_hash, r.en_hash);
        EXPECT_EQ(ktj_entries[i].code_len, r.len);
        EXPECT_EQ(en_ktj_entries[i].code_len, r.len);
        i++;
    }
    EXPECT_EQ(ktj_entries[3].func, nullptr);
    EXPECT_EQ(en_ktj_entries[3].func, nullptr);
}

}  // namespace
