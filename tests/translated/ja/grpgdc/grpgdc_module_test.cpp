// The driver's descriptor: name, load offset, signature, mask and the entry
// table; a far call to the image at a segment of its own, found by its
// signature; an offset without translation.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

namespace grpgdc_module_test {

namespace {

struct Row {
    uint16_t off;
    TranslatedFn fn;
    unsigned len;
};

// Written out here, not taken from the list: the entries built so far with
// their code lengths (8 unless the driver's table says less).
const Row rows[] = {
    // The block layer: screen block copy, map draw, bands, edge column, the
    // whole-cell copy and its inner entries, the column copies.
    {0x004C, grpgdc_004c, 8}, {0x0087, grpgdc_0087, 8}, {0x00B0, grpgdc_00b0, 8}, {0x0102, grpgdc_0102, 8},
    {0x0190, grpgdc_0190, 8}, {0x01E5, grpgdc_01e5, 8}, {0x023A, grpgdc_023a, 8}, {0x0262, grpgdc_0262, 8},
    {0x0280, grpgdc_0280, 8}, {0x02D0, grpgdc_02d0, 8}, {0x02E0, grpgdc_02e0, 8}, {0x0300, grpgdc_0300, 5},
    {0x0305, grpgdc_0305, 8}, {0x0320, grpgdc_0320, 8}, {0x033C, grpgdc_033c, 8}, {0x033F, grpgdc_033f, 8},
    {0x0372, grpgdc_0372, 8}, {0x0393, grpgdc_0393, 8}, {0x03CF, grpgdc_03cf, 8}, {0x03F0, grpgdc_03f0, 8},
    {0x0408, grpgdc_0408, 8}, {0x0410, grpgdc_0410, 8}, {0x0460, grpgdc_0460, 8}, {0x0473, grpgdc_0473, 8},
    {0x04B0, grpgdc_04b0, 8}, {0x04E0, grpgdc_04e0, 8}, {0x0500, grpgdc_0500, 8}, {0x0509, grpgdc_0509, 5},
    {0x050E, grpgdc_050e, 8}, {0x0570, grpgdc_0570, 8}, {0x05DF, grpgdc_05df, 8}, {0x0607, grpgdc_0607, 8},
    {0x061E, grpgdc_061e, 8},
    {0x0630, grpgdc_0630, 8}, {0x0643, grpgdc_0643, 8}, {0x0645, grpgdc_0645, 8}, {0x0655, grpgdc_0655, 8},
    {0x0663, grpgdc_0663, 8}, {0x066E, grpgdc_066e, 8}, {0x0679, grpgdc_0679, 8}, {0x0692, grpgdc_0692, 8},
    // The view save, its flag and restore, the page clears, the halftone, the
    // attribute test.
    {0x06A1, grpgdc_06a1, 8}, {0x06D8, grpgdc_06d8, 7}, {0x06DF, grpgdc_06df, 8}, {0x06F4, grpgdc_06f4, 8},
    {0x0705, grpgdc_0705, 8}, {0x071D, grpgdc_071d, 8}, {0x0752, grpgdc_0752, 6},
    {0x0758, grpgdc_0758, 8}, {0x0788, grpgdc_0788, 8}, {0x08DA, grpgdc_08da, 8}, {0x090B, grpgdc_090b, 8},
    {0x0926, grpgdc_0926, 8}, {0x0972, grpgdc_0972, 8}, {0x09AA, grpgdc_09aa, 8}, {0x0A25, grpgdc_0a25, 8},
    {0x0A5D, grpgdc_0a5d, 8},
    // The map draw by cells, its bands, cells, copies and left edge column.
    {0x0A8B, grpgdc_0a8b, 8}, {0x0B2E, grpgdc_0b2e, 8}, {0x0B65, grpgdc_0b65, 8}, {0x0BD4, grpgdc_0bd4, 8},
    {0x0C00, grpgdc_0c00, 8}, {0x0C0B, grpgdc_0c0b, 8}, {0x0C0C, grpgdc_0c0c, 8}, {0x0C4F, grpgdc_0c4f, 8},
    {0x0C64, grpgdc_0c64, 8}, {0x0CA8, grpgdc_0ca8, 8}, {0x0CCB, grpgdc_0ccb, 8}, {0x0CCC, grpgdc_0ccc, 8},
    {0x0CD0, grpgdc_0cd0, 8}, {0x0D07, grpgdc_0d07, 8}, {0x0D20, grpgdc_0d20, 8}, {0x0DE9, grpgdc_0de9, 8},
    {0x0E41, grpgdc_0e41, 8}, {0x0EFF, grpgdc_0eff, 8}, {0x0F03, grpgdc_0f03, 8}, {0x0F0C, grpgdc_0f0c, 8},
    {0x0F0F, grpgdc_0f0f, 8}, {0x0F30, grpgdc_0f30, 8}, {0x0F33, grpgdc_0f33, 8}, {0x0F3C, grpgdc_0f3c, 8},
    {0x0F3F, grpgdc_0f3f, 8}, {0x0F9B, grpgdc_0f9b, 8}, {0x0FCC, grpgdc_0fcc, 8}, {0x0FCF, grpgdc_0fcf, 8},
    {0x1019, grpgdc_1019, 8}, {0x1020, grpgdc_1020, 5}, {0x1028, grpgdc_1028, 8},
    {0x1037, grpgdc_1037, 8}, {0x103F, grpgdc_103f, 8}, {0x1045, grpgdc_1045, 8}, {0x106F, grpgdc_106f, 8},
    {0x1085, grpgdc_1085, 8}, {0x1093, grpgdc_1093, 8}, {0x10C5, grpgdc_10c5, 8}, {0x10E9, grpgdc_10e9, 8},
    {0x10F6, grpgdc_10f6, 8}, {0x1110, grpgdc_1110, 8}, {0x1131, grpgdc_1131, 8}, {0x1177, grpgdc_1177, 8},
    {0x11C7, grpgdc_11c7, 8}, {0x1211, grpgdc_1211, 8},
    // Cell puts and the tile store.
    {0x1265, grpgdc_1265, 8}, {0x1388, grpgdc_1388, 8}, {0x154B, grpgdc_154b, 8},
    {0x15EE, grpgdc_15ee, 8}, {0x1613, grpgdc_1613, 8}, {0x1637, grpgdc_1637, 8}, {0x1653, grpgdc_1653, 8},
    {0x1673, grpgdc_1673, 8}, {0x16D0, grpgdc_16d0, 8}, {0x16E7, grpgdc_16e7, 8}, {0x1720, grpgdc_1720, 8},
    {0x1770, grpgdc_1770, 8}, {0x17F8, grpgdc_17f8, 8}, {0x1895, grpgdc_1895, 8}, {0x1900, grpgdc_1900, 8},
    {0x1931, grpgdc_1931, 8}, {0x1950, grpgdc_1950, 5}, {0x19E5, grpgdc_19e5, 8}, {0x1A98, grpgdc_1a98, 8},
    {0x1B60, grpgdc_1b60, 8}, {0x1C27, grpgdc_1c27, 8}, {0x1D03, grpgdc_1d03, 8}, {0x1DDE, grpgdc_1dde, 8},
    {0x1ECE, grpgdc_1ece, 8}, {0x1F40, grpgdc_1f40, 8}, {0x20C1, grpgdc_20c1, 8}, {0x22DC, grpgdc_22dc, 8},
    {0x23F3, grpgdc_23f3, 8}, {0x251F, grpgdc_251f, 8}, {0x4455, grpgdc_4455, 8},
    {0x4648, grpgdc_4648, 8}, {0x4650, grpgdc_4650, 8},
    {0x468B, grpgdc_468b, 3}, {0x468E, grpgdc_468e, 8}, {0x4699, grpgdc_4699, 8}, {0x46A0, grpgdc_46a0, 5},
    {0x46AA, grpgdc_46aa, 8}, {0x46D6, grpgdc_46d6, 8}, {0x46E2, grpgdc_46e2, 8}, {0x46EC, grpgdc_46ec, 8},
    {0x46F0, grpgdc_46f0, 8}, {0x472C, grpgdc_472c, 5}, {0x4731, grpgdc_4731, 8}, {0x4792, grpgdc_4792, 8},
    {0x47F3, grpgdc_47f3, 1}, {0x47F4, grpgdc_47f4, 8}, {0x4861, grpgdc_4861, 8}, {0x4880, grpgdc_4880, 8},
    {0x4890, grpgdc_4890, 8}, {0x48D0, grpgdc_48d0, 1}, {0x48D1, grpgdc_48d1, 8}, {0x490B, grpgdc_490b, 8},
    {0x493B, grpgdc_493b, 8},
    // Lines and boxes.
    {0x49D8, grpgdc_49d8, 7}, {0x4AAD, grpgdc_4aad, 8}, {0x4B1C, grpgdc_4b1c, 8}, {0x4B30, grpgdc_4b30, 8},
    {0x4C73, grpgdc_4c73, 8}, {0x4C84, grpgdc_4c84, 8},
};

TEST(GrpgdcModule, Descriptor) {
    const size_t n = sizeof rows / sizeof rows[0];
    // The entries of the display, page, palette, controller, GRCG and text
    // services (45), of the sprite puts (36), of the block layer, screen
    // clears, saved view, halftone and cells (43), of the lines and boxes (6)
    // and of the map draw by cells (31): all 161.
    ASSERT_EQ(n, 45u + 36u + 43u + 6u + 31u);
    ASSERT_EQ(n, 161u);
    ASSERT_EQ((size_t)GRPGDC_ENTRY_COUNT, n);
    std::vector<KtEntryRow> want;
    for (const Row& r : rows) want.push_back(KtEntryRow{0, r.off, r.fn, {}});
    // GRCG off: XOR AL,AL; OUT 7Ch,AL; RET, the one stated hash.
    want = kt_with_code_bytes(want, {{0, 0x472C, {0x32, 0xC0, 0xE6, 0x7C, 0xC3}}});
    kt_expect_module(&grpgdc_module, "GRPGDC.COM", 0, 0x1c5137afeea0e60bull, 0xFFFFFFFFu, want);
    for (size_t i = 0; i < n; i++) {
        const ModuleEntry& e = grpgdc_module.entries[i];
        EXPECT_EQ(e.code_len, rows[i].len) << std::hex << e.off;
        if (e.off == 0x472C)
            EXPECT_EQ(e.code_hash, 0x66a4b0c28a796642ull);
        else
            EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
    }
    EXPECT_EQ(grp_set_tile_colour, grpgdc_46ec);
    EXPECT_EQ(grp_grcg_off, grpgdc_472c);
    EXPECT_EQ(grp_gdc_command, grpgdc_468e);
    EXPECT_EQ(grp_glyph_fetch, grpgdc_47f4);
    EXPECT_EQ(grp_sjis_to_jis, grpgdc_4861);
    EXPECT_EQ(grp_put_dispatch, grpgdc_15ee);
    // The translation, not the placeholder, is in the list of all programs.
    bool listed = false;
    for (int i = 0; rt_all_modules[i]; i++)
        if (rt_all_modules[i] == &grpgdc_module) listed = true;
    EXPECT_TRUE(listed);
    EXPECT_NE(grpgdc_module.entries, nullptr);
    EXPECT_EQ(grpgdc_module.entries[0].func, grpgdc_004c);
}

struct GrpgdcModuleFile : KtGrpTest {};

// A segment that no loaded program covers: the dispatcher finds the image by
// the signature of its first 32 bytes and runs the set-up service there.
TEST_F(GrpgdcModuleFile, FarCallFoundBySignatureRunsTheSetUp) {
    for (uint16_t s : {seg, (uint16_t)0x3456}) {
        SCOPED_TRACE(s);
        seg = s;
        place();
        put_byte(grp_page, 0);
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        EXPECT_EQ(rt_resolve(cpu, s, 0x0630, &m, &base), grpgdc_0630);
        EXPECT_EQ(m, twin);
        EXPECT_EQ(base, s);
        cpu->ax = 0;
        ASSERT_TRUE(service(0x0630));
        EXPECT_EQ(byte_at(grp_page), 1);
        EXPECT_EQ(cpu->ax & 0xFF, 1);
    }
}

// 0640h has no entry: the far call goes to the interpreter, which reports
// it once.
TEST_F(GrpgdcModuleFile, FarCallWithoutEntryIsInterpreted) {
    kt_virura_put_byte(image, 0x0640, 0xCB);  // RETF
    KtChild child = kt_run_child([&] {
        place();
        for (int i = 0; i < 2; i++) {
            if (!service(0x0640)) {
                printf("bad return\n");
                return;
            }
        }
        printf("returned\n");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "returned\n");
    std::string line = "GRPGDC.COM: far call to 0000:0640 is not recompiled: interpreted";
    size_t first = child.err.find(line);
    EXPECT_NE(first, std::string::npos) << child.err;
    EXPECT_EQ(child.err.find(line, first + 1), std::string::npos) << child.err;
}

}  // namespace

}  // namespace grpgdc_module_test
