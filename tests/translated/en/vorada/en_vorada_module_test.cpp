// The English overlay's descriptor: the Japanese overlay's signature, rows
// and table, its own name and build record; build detection over an English
// file takes the hashes of the rows whose bytes differ from the English
// bytes.
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_listing.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_module_test {

namespace {

TEST(EnVoradaModule, DescriptorSharesTheJapaneseTable) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(VORADA_ENTRIES, vorada);
    ASSERT_EQ(rows.size(), 151u);
    kt_expect_module(&en_vorada_module, "en/VORADA.COM", 0, 0x6d5d319ee38a95d4ull, 0xFFFFFFFFu, rows);
    EXPECT_EQ(en_vorada_module.entries, vorada_entries);
    EXPECT_EQ(en_vorada_000e, vorada_000e);
    EXPECT_EQ(en_vorada_3ffe, vorada_3ffe);
    EXPECT_EQ(en_vorada_main, vorada_0070);
    // The byte counts of the rows that hash less than eight bytes.
    const struct {
        uint16_t off;
        unsigned len;
    } short_rows[] = {{0x0020, 6}, {0x0025, 1}, {0x0080, 6}, {0x00A0, 7}, {0x00B0, 2}, {0x013C, 3},
                      {0x0303, 7}, {0x0308, 2}, {0x0309, 1}, {0x0328, 3}, {0x03FF, 7}, {0x0402, 4},
                      {0x0403, 3}, {0x0404, 2}, {0x0405, 1}, {0x305F, 3}, {0x3160, 1}, {0x32A5, 7},
                      {0x3C02, 1}};
    int shorter = 0;
    for (int i = 0; en_vorada_module.entries[i].func; i++) {
        const ModuleEntry& e = en_vorada_module.entries[i];
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
        unsigned want = 8;
        for (const auto& r : short_rows)
            if (r.off == e.off) want = r.len;
        EXPECT_EQ(e.code_len, want) << std::hex << e.off;
        shorter += e.code_len < 8;
    }
    EXPECT_EQ(shorter, (int)(sizeof short_rows / sizeof short_rows[0]));
}

// Each build's record under its own name; the scene entries read it.
TEST(EnVoradaModule, BuildRecords) {
    CpuState cpu{};
    cpu.module = &en_vorada_module;
    const VoradaBuild* en = vorada_build(&cpu);
    cpu.module = &vorada_module;
    const VoradaBuild* ja = vorada_build(&cpu);
    EXPECT_EQ(en, &vorada_english_build);
    EXPECT_EQ(ja, &vorada_japanese_build);
    const uint16_t en_scripts[7] = {0x0632, 0x143B, 0x1800, 0x1A0D, 0x1E02, 0x2201, 0x2911};
    const uint16_t ja_scripts[7] = {0x0632, 0x1462, 0x1800, 0x1A0D, 0x1E30, 0x2230, 0x2940};
    for (int n = 0; n < 7; n++) {
        EXPECT_EQ(en->scene_scripts[n], en_scripts[n]) << n;
        EXPECT_EQ(ja->scene_scripts[n], ja_scripts[n]) << n;
    }
    EXPECT_EQ(en->glyph_code_bias, 0x1A00);
    EXPECT_EQ(ja->glyph_code_bias, 0x2000);
    EXPECT_EQ(en->small_glyph_lines, 16);
    EXPECT_EQ(ja->small_glyph_lines, 14);
}

// Build detection over a synthetic English file: the rows whose first bytes
// hold a script offset, the conversion and the character step's lead take
// other hashes than over a Japanese file built the same way; every other row
// the same.
struct EnVoradaModuleFile : KtVoradaTest {};

KtImage file_of(bool english) {
    KtImage file = kt_vorada_image();
    for (int i = 0; vorada_entries[i].func; i++)
        kt_image_put(file, vorada_entries[i].off, kt_pattern(8, vorada_entries[i].off));
    KtBytes code = kt_vorada_build_code(english);
    kt_vorada_put_code(file, code, KT_VORADA_ENTRIES_FROM, KT_VORADA_ENTRIES_TO);
    kt_vorada_put_code(file, code, KT_VORADA_GLYPH_FROM, KT_VORADA_GLYPH_TO);
    kt_vorada_put_code(file, code, KT_VORADA_CONVERT_FROM, KT_VORADA_CONVERT_TO);
    kt_vorada_put_code(file, code, KT_VORADA_CHAR_FROM, KT_VORADA_CHAR_TO);
    return file;
}

std::vector<uint64_t> hashes_after_detection(const ModuleDescriptor* module) {
    const ModuleDescriptor* const* list = rt_module_list();
    int at = -1;
    for (int i = 0; list[i]; i++)
        if (list[i] == module) at = i;
    std::vector<uint64_t> h;
    if (at < 0) return h;
    for (int i = 0; module->entries[i].func; i++) h.push_back(rt_entry_code_hash(at, module, i));
    return h;
}

TEST_F(EnVoradaModuleFile, DetectionTakesTheEnglishFilesHashes) {
    KtImage en = file_of(true), ja = file_of(false);
    put_game_file("VORADA.COM", en.file);
    kt_expect_hashes_from_file(&en_vorada_module, "VORADA.COM", en);
    std::vector<uint64_t> en_hashes = hashes_after_detection(&en_vorada_module);
    rt_registry_set_code_files(nullptr);
    // What the Japanese file's rows hash, as detection takes them.
    std::vector<uint64_t> ja_hashes;
    for (int i = 0; vorada_entries[i].func; i++)
        ja_hashes.push_back(rt_fnv1a(ja.file.data() + vorada_entries[i].off, vorada_entries[i].code_len));
    ASSERT_EQ(en_hashes.size(), 151u);
    ASSERT_EQ(ja_hashes.size(), 151u);
    const uint16_t differing[] = {0x007B, 0x0080, 0x009C, 0x00A0, 0x00A7, 0x3E37, 0x4000};
    for (int i = 0; i < 151; i++) {
        uint16_t off = vorada_entries[i].off;
        bool differs = false;
        for (uint16_t d : differing) differs |= d == off;
        EXPECT_EQ(en_hashes[i] != ja_hashes[i], differs) << std::hex << off;
    }
}

}  // namespace

}  // namespace en_vorada_module_test
