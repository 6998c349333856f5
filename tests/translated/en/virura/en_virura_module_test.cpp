// The English driver's descriptor: the Japanese driver's rows, functions and
// table under "en/VIRURA.COM", the stated lengths and the hashes of the lone
// returns; hashes taken from the English file once build detection has
// found it.
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"
#include "translated/programs/programs.h"

namespace en_virura_module_test {

namespace {

// The lone returns, the same bytes in both builds, with their stated hashes.
const std::vector<KtCodeBytes> lone_returns = {
    {0, 0x00B8, {0xC3}}, {0, 0x030C, {0xC3}}, {0, 0x0926, {0xCB}}, {0, 0x4840, {0xCB}}};

// Entries whose code is shorter than 8 bytes, and their lengths.
struct Len {
    uint16_t off;
    unsigned len;
} const short_rows[] = {
    {0x00B8, 1}, {0x00CF, 7}, {0x00D2, 4}, {0x0103, 7}, {0x030C, 1}, {0x0330, 5}, {0x0333, 2},
    {0x0725, 7}, {0x079F, 6}, {0x07D0, 5}, {0x0926, 1}, {0x0CF0, 5}, {0x1085, 7}, {0x10B8, 4},
    {0x1130, 6}, {0x1680, 4}, {0x1AE0, 5}, {0x44C0, 5}, {0x4779, 5}, {0x4840, 1}, {0x4A25, 7},
};

unsigned stated_len(uint16_t off) {
    for (const Len& l : short_rows)
        if (l.off == off) return l.len;
    return 8;
}

TEST(EnViruraModule, DescriptorSharesTheJapaneseTable) {
    kt_expect_module(&en_virura_module, "en/VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                     kt_with_code_bytes(KT_ENTRY_EN_ROWS(VIRURA_ENTRIES, virura), lone_returns));
    // The Japanese module carries the same four hashes.
    kt_expect_module(&virura_module, "VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                     kt_with_code_bytes(KT_ENTRY_ROWS(VIRURA_ENTRIES, virura), lone_returns));
    EXPECT_EQ(en_virura_module.entries, virura_entries);
    static_assert(RT_ENTRY_EN_COUNT(VIRURA_ENTRIES) == RT_ENTRY_COUNT(VIRURA_ENTRIES), "");
    const std::vector<KtEntryRow> ja = KT_ENTRY_ROWS(VIRURA_ENTRIES, virura);
    const std::vector<KtEntryRow> en = KT_ENTRY_EN_ROWS(VIRURA_ENTRIES, virura);
    ASSERT_EQ(ja.size(), en.size());
    size_t shorter = 0;
    for (size_t i = 0; i < en.size(); i++) {
        const ModuleEntry& e = en_virura_module.entries[i];
        SCOPED_TRACE(testing::Message() << std::hex << e.off);
        EXPECT_EQ(en[i].fn, ja[i].fn);  // every row the Japanese function
        EXPECT_EQ(e.code_len, stated_len(e.off));
        if (e.code_len < 8) shorter++;
        bool lone = false;
        for (const KtCodeBytes& b : lone_returns) lone |= b.off == e.off;
        if (!lone) {
            EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE);
        }
    }
    EXPECT_EQ(shorter, sizeof short_rows / sizeof short_rows[0]);
    // The role names are the same functions in both builds.
    EXPECT_EQ(en_virura_48ae, grp_sjis_to_jis);
    EXPECT_EQ(en_virura_4841, grp_glyph_fetch);
    EXPECT_EQ(en_virura_477e, grp_draw_shadow_char);
    EXPECT_EQ(en_virura_4b69, grp_draw_line);
    // Registered in the fixed list of programs, beside en/JO.EXE.
    EXPECT_EQ(rt_all_modules[36], &en_virura_module);
    EXPECT_EQ(rt_all_modules[36]->entries[0].func, en_virura_004c);
}

// The build record: the English immediates of the conversion under the
// English name, the Japanese ones under the Japanese name.
TEST(EnViruraModule, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_virura_module;
    EXPECT_EQ(virura_build(&c), &virura_build_en);
    EXPECT_EQ(virura_build_en.convert.trail_low, 0x00);
    EXPECT_EQ(virura_build_en.convert.trail_high, 0x5E);
    EXPECT_EQ(virura_build_en.convert.row, 0x1A);
    c.module = &virura_module;
    EXPECT_EQ(virura_build(&c), &virura_build_ja);
    EXPECT_EQ(virura_build_ja.convert.trail_low, grpsvc_convert_sjis.trail_low);
    EXPECT_EQ(virura_build_ja.convert.trail_high, grpsvc_convert_sjis.trail_high);
    EXPECT_EQ(virura_build_ja.convert.row, grpsvc_convert_sjis.row);
}

struct EnViruraModuleFile : KtViruraTest {};

// Build detection over a synthetic English file activates the English
// descriptor; every hash not stated comes from the file's bytes.
TEST_F(EnViruraModuleFile, HashesAreTakenFromTheEnglishFile) {
    KtImage file = kt_virura_image();
    for (const KtEntryRow& r : KT_ENTRY_EN_ROWS(VIRURA_ENTRIES, virura))
        kt_image_put(file, r.off, kt_pattern(8, (uint16_t)(r.off ^ 0x5A5A)));
    for (const KtCodeBytes& b : lone_returns) kt_image_put(file, b.off, b.bytes);
    put_game_file("VIRURA.COM", file.file);
    kt_expect_hashes_from_file(&en_virura_module, "VIRURA.COM", file);
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

}  // namespace

}  // namespace en_virura_module_test
