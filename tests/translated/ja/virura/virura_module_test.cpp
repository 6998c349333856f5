// The driver's descriptor: name, load offset, signature, mask and the entry
// table; hashes taken from the user's file, and the driver found by its code
// where the signature bytes differ (every row's lookup by signature:
// tests/translated/programs/module_contract_test); an offset without
// translation.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_module_test {

namespace {

// One expected entry of the driver: where its code starts, the function that replaces it and how
// many bytes of code the table gives it. Both the descriptor test and the file hash test walk the
// same rows, so a new entry added here is covered by both.
struct Row {
    // Offset within the driver's segment. The rows rise by offset, and the loop of the descriptor
    // test relies on the order being that of the driver's own table.
    uint16_t off;
    TranslatedFn fn;
    // Code bytes counted from off. Some short lengths stop where a later entry begins: 00CFh + 7
    // and 00D2h + 4 both give 00D6h, and 0330h + 5 and 0333h + 2 both give 0335h. Overlap is
    // allowed all the same: 004Ch, 004Dh and 004Eh have 8 each.
    unsigned len;
};

// Written out here, not taken from the list: the entries of the driver built
// so far with their code lengths (8 unless the driver's table says less).
const Row rows[] = {
    {0x004C, virura_004c, 8}, {0x004D, virura_004d, 8}, {0x004E, virura_004e, 8},
    {0x0059, virura_0059, 8}, {0x0094, virura_0094, 8},
    {0x00B8, virura_00b8, 1},
    {0x00B9, virura_00b9, 8},
    {0x00C3, virura_00c3, 8}, {0x00CC, virura_00cc, 8}, {0x00CF, virura_00cf, 7},
    {0x00D2, virura_00d2, 4},
    // The background map draw through the EGC, its rows, cells and columns.
    {0x00D6, virura_00d6, 8}, {0x00E0, virura_00e0, 8}, {0x0103, virura_0103, 7},
    {0x0159, virura_0159, 8}, {0x0190, virura_0190, 8}, {0x0230, virura_0230, 8},
    {0x0245, virura_0245, 8}, {0x026F, virura_026f, 8}, {0x02B8, virura_02b8, 8},
    {0x030C, virura_030c, 1}, {0x030D, virura_030d, 8}, {0x030F, virura_030f, 8},
    {0x0316, virura_0316, 8}, {0x0330, virura_0330, 5}, {0x0333, virura_0333, 2},
    {0x0335, virura_0335, 8}, {0x034E, virura_034e, 8}, {0x035E, virura_035e, 8},
    {0x0384, virura_0384, 8}, {0x0391, virura_0391, 8}, {0x03A5, virura_03a5, 8},
    {0x03CF, virura_03cf, 8}, {0x03F0, virura_03f0, 8}, {0x0402, virura_0402, 8},
    {0x0410, virura_0410, 8}, {0x0445, virura_0445, 8}, {0x0459, virura_0459, 8},
    {0x0460, virura_0460, 8}, {0x04A0, virura_04a0, 8}, {0x04A2, virura_04a2, 8},
    {0x04A4, virura_04a4, 8}, {0x04A6, virura_04a6, 8}, {0x04A8, virura_04a8, 8},
    {0x04AC, virura_04ac, 8}, {0x04AE, virura_04ae, 8}, {0x04B0, virura_04b0, 8},
    {0x04DF, virura_04df, 8}, {0x0509, virura_0509, 8}, {0x0541, virura_0541, 8},
    {0x0574, virura_0574, 8}, {0x05B0, virura_05b0, 8}, {0x05D8, virura_05d8, 8},
    {0x05FB, virura_05fb, 8}, {0x061E, virura_061e, 8}, {0x063B, virura_063b, 8},
    {0x0645, virura_0645, 8},
    // Display mode, flip, retrace wait, the screen save and the clears.
    {0x067D, virura_067d, 8}, {0x0690, virura_0690, 8}, {0x06A2, virura_06a2, 8},
    {0x06B0, virura_06b0, 8}, {0x06BB, virura_06bb, 8}, {0x06C6, virura_06c6, 8},
    {0x06DF, virura_06df, 8}, {0x06E0, virura_06e0, 8}, {0x06EE, virura_06ee, 8},
    {0x0700, virura_0700, 8}, {0x070F, virura_070f, 8}, {0x0716, virura_0716, 8},
    {0x0725, virura_0725, 7}, {0x072C, virura_072c, 8}, {0x0730, virura_0730, 8},
    {0x0741, virura_0741, 8}, {0x0752, virura_0752, 8},
    {0x076A, virura_076a, 8}, {0x079F, virura_079f, 6}, {0x07A5, virura_07a5, 8},
    {0x07D0, virura_07d0, 5}, {0x07D5, virura_07d5, 8}, {0x0820, virura_0820, 8},
    {0x0926, virura_0926, 1}, {0x0927, virura_0927, 8}, {0x0958, virura_0958, 8},
    {0x09BF, virura_09bf, 8}, {0x09F7, virura_09f7, 8}, {0x0A45, virura_0a45, 8},
    {0x0A72, virura_0a72, 8}, {0x0AAA, virura_0aaa, 8},
    // The map draw by the processor and its cells.
    {0x0AD8, virura_0ad8, 8}, {0x0BB2, virura_0bb2, 8}, {0x0BBE, virura_0bbe, 8},
    {0x0C0F, virura_0c0f, 8}, {0x0C21, virura_0c21, 8}, {0x0C3F, virura_0c3f, 8},
    {0x0C58, virura_0c58, 8}, {0x0C9C, virura_0c9c, 8}, {0x0CB1, virura_0cb1, 8},
    {0x0CC0, virura_0cc0, 8}, {0x0CCC, virura_0ccc, 8}, {0x0CCF, virura_0ccf, 8},
    {0x0CF0, virura_0cf0, 5}, {0x0CF5, virura_0cf5, 8}, {0x0D18, virura_0d18, 8},
    {0x0D54, virura_0d54, 8}, {0x0E8E, virura_0e8e, 8}, {0x0EB0, virura_0eb0, 8},
    {0x0EE8, virura_0ee8, 8}, {0x0F00, virura_0f00, 8}, {0x0F0F, virura_0f0f, 8},
    {0x0F3F, virura_0f3f, 8}, {0x0F50, virura_0f50, 8}, {0x0FCF, virura_0fcf, 8},
    {0x0FE8, virura_0fe8, 8}, {0x1066, virura_1066, 8}, {0x1075, virura_1075, 8},
    {0x1084, virura_1084, 8}, {0x1085, virura_1085, 7}, {0x108C, virura_108c, 8},
    {0x10B8, virura_10b8, 4}, {0x10BC, virura_10bc, 8}, {0x10E0, virura_10e0, 8},
    {0x1112, virura_1112, 8}, {0x1130, virura_1130, 6}, {0x1136, virura_1136, 8},
    // Palette and fades.
    {0x1143, virura_1143, 8}, {0x115D, virura_115d, 8}, {0x117E, virura_117e, 8},
    {0x1180, virura_1180, 8}, {0x11C4, virura_11c4, 8}, {0x1214, virura_1214, 8},
    {0x1245, virura_1245, 8}, {0x125E, virura_125e, 8}, {0x1270, virura_1270, 8},
    {0x12B2, virura_12b2, 8}, {0x12C0, virura_12c0, 8}, {0x1360, virura_1360, 8},
    {0x13B0, virura_13b0, 8}, {0x13D5, virura_13d5, 8}, {0x1400, virura_1400, 8},
    {0x1598, virura_1598, 8},
    {0x163B, virura_163b, 8}, {0x1660, virura_1660, 8}, {0x1680, virura_1680, 4},
    {0x1684, virura_1684, 8}, {0x16A0, virura_16a0, 8}, {0x16C0, virura_16c0, 8},
    {0x16D0, virura_16d0, 8}, {0x1734, virura_1734, 8}, {0x17BD, virura_17bd, 8},
    {0x17C0, virura_17c0, 8}, {0x1810, virura_1810, 8}, {0x1845, virura_1845, 8},
    {0x1875, virura_1875, 8}, {0x18E2, virura_18e2, 8}, {0x197E, virura_197e, 8},
    {0x19F0, virura_19f0, 8}, {0x1A32, virura_1a32, 8}, {0x1A40, virura_1a40, 8},
    {0x1A90, virura_1a90, 8}, {0x1AE0, virura_1ae0, 5}, {0x1AE5, virura_1ae5, 8},
    {0x1B30, virura_1b30, 8}, {0x1B80, virura_1b80, 8}, {0x1BAD, virura_1bad, 8},
    {0x1BD0, virura_1bd0, 8}, {0x1C74, virura_1c74, 8}, {0x1CC0, virura_1cc0, 8},
    {0x1D10, virura_1d10, 8}, {0x1D50, virura_1d50, 8}, {0x1D60, virura_1d60, 8},
    {0x1DB0, virura_1db0, 8}, {0x1E00, virura_1e00, 8}, {0x1E2B, virura_1e2b, 8},
    {0x1ECB, virura_1ecb, 8}, {0x1F07, virura_1f07, 8}, {0x1F1B, virura_1f1b, 8},
    {0x200A, virura_200a, 8}, {0x210E, virura_210e, 8}, {0x2120, virura_2120, 8},
    {0x2170, virura_2170, 8}, {0x2211, virura_2211, 8}, {0x2329, virura_2329, 8},
    {0x23A0, virura_23a0, 8}, {0x23F0, virura_23f0, 8}, {0x2440, virura_2440, 8},
    {0x2490, virura_2490, 8}, {0x24A0, virura_24a0, 8}, {0x24E0, virura_24e0, 8},
    {0x256C, virura_256c, 8}, {0x2620, virura_2620, 8}, {0x2670, virura_2670, 8},
    {0x2697, virura_2697, 8}, {0x27D7, virura_27d7, 8}, {0x2916, virura_2916, 8},
    {0x2A6A, virura_2a6a, 8}, {0x2BBD, virura_2bbd, 8}, {0x2D25, virura_2d25, 8},
    {0x2E8C, virura_2e8c, 8}, {0x3008, virura_3008, 8}, {0x3183, virura_3183, 8},
    {0x3313, virura_3313, 8}, {0x34A2, virura_34a2, 8}, {0x3646, virura_3646, 8},
    {0x37E9, virura_37e9, 8}, {0x39A1, virura_39a1, 8}, {0x3B58, virura_3b58, 8},
    {0x3D24, virura_3d24, 8}, {0x3EEF, virura_3eef, 8}, {0x40CF, virura_40cf, 8},
    {0x42AE, virura_42ae, 8}, {0x44A2, virura_44a2, 8}, {0x44C0, virura_44c0, 5},
    {0x44E8, virura_44e8, 8}, {0x4510, virura_4510, 8}, {0x4560, virura_4560, 8},
    {0x4600, virura_4600, 8}, {0x4650, virura_4650, 8}, {0x468B, virura_468b, 8},
    {0x4695, virura_4695, 8}, {0x46DB, virura_46db, 8}, {0x46E6, virura_46e6, 8},
    {0x46F7, virura_46f7, 8},
    {0x4723, virura_4723, 8}, {0x472F, virura_472f, 8},
    {0x4739, virura_4739, 8}, {0x4779, virura_4779, 5},
    // Text from the font ROM, lines and boxes.
    {0x477E, virura_477e, 8}, {0x47DF, virura_47df, 8}, {0x47E0, virura_47e0, 8},
    {0x4830, virura_4830, 8}, {0x4840, virura_4840, 1}, {0x4841, virura_4841, 8},
    {0x48AE, virura_48ae, 8}, {0x48DD, virura_48dd, 8}, {0x491E, virura_491e, 8},
    {0x4958, virura_4958, 8}, {0x4988, virura_4988, 8}, {0x4A25, virura_4a25, 7},
    {0x4AFA, virura_4afa, 8}, {0x4B69, virura_4b69, 8}, {0x4B7D, virura_4b7d, 8},
    {0x4CC0, virura_4cc0, 8}, {0x4CD1, virura_4cd1, 8},
};

// Needs no machine and no game file, so it is a plain test without the fixture: it compares
// constant tables and function addresses only.
TEST(ViruraModule, Descriptor) {
    std::vector<KtEntryRow> want;
    // The expected rows carry only offset and function. Lengths and hashes are not passed on here
    // and are compared in the loop below.
    for (const Row& r : rows) want.push_back(KtEntryRow{0, r.off, r.fn, {}});
    kt_expect_module(&virura_module, "VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu, want);
    // Pairs row i with table entry i by position, not by offset. A row put in the wrong place
    // would therefore have its length compared with that of another entry.
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        const ModuleEntry& e = virura_module.entries[i];
        // The failure message prints the offset from the driver's table, not from the row, so when
        // the two lists have slipped against each other it names the table's side.
        EXPECT_EQ(e.code_len, rows[i].len) << std::hex << e.off;
        // The lone returns carry the stated hashes of their byte (RET at
        // 00B8h and 030Ch, RETF at 0926h and 4840h); the rest come from the file.
        uint64_t want = RT_CODE_HASH_FROM_FILE;
        // Entries that are the same single byte share one hash, whatever their offset. They can
        // have a stated value because a lone return is fully known beforehand, while the other
        // entries keep the marker until a file supplies their bytes.
        if (e.off == 0x00B8 || e.off == 0x030C) want = 0xaf647e4c8602ffd2ull;
        if (e.off == 0x0926 || e.off == 0x4840) want = 0xaf64864c86030d6aull;
        EXPECT_EQ(e.code_hash, want) << std::hex << e.off;
    }
    // Ties the two literals above to the hash function itself: hashing the one byte C3h or CBh
    // must give exactly those values. If the hash function changed, these lines would fail even
    // though the table and the loop still agreed.
    const uint8_t ret = 0xC3, retf = 0xCB;
    EXPECT_EQ(rt_fnv1a(&ret, 1), 0xaf647e4c8602ffd2ull);
    EXPECT_EQ(rt_fnv1a(&retf, 1), 0xaf64864c86030d6aull);
    // From here on each grp name must be the very function of one driver entry. Addresses are
    // compared, so a separate function that merely behaves alike would fail. Each function on the
    // right also stands in the rows above, which ties name, function and offset together.
    EXPECT_EQ(grp_set_tile_colour, virura_4739);
    EXPECT_EQ(grp_grcg_off, virura_4779);
    EXPECT_EQ(grp_gdc_command, virura_46db);
    EXPECT_EQ(grp_set_scroll, virura_4695);
    EXPECT_EQ(grp_restore_background, virura_072c);
    EXPECT_EQ(grp_put_dispatch, virura_163b);
    EXPECT_EQ(grp_put_cell, virura_12b2);
    EXPECT_EQ(grp_put_tall_cell, virura_13d5);
    EXPECT_EQ(grp_display_init, virura_067d);
    EXPECT_EQ(grp_set_200_lines, virura_0690);
    EXPECT_EQ(grp_set_400_lines, virura_06a2);
    EXPECT_EQ(grp_graphics_on, virura_06b0);
    EXPECT_EQ(grp_graphics_off, virura_06bb);
    EXPECT_EQ(grp_flip_pages, virura_06c6);
    // 06DFh and not 06E0h, which is an entry of its own one byte further on.
    EXPECT_EQ(grp_wait_vsync, virura_06df);
    EXPECT_EQ(grp_save_background, virura_06ee);
    EXPECT_EQ(grp_clear_pages, virura_0741);
    EXPECT_EQ(grp_set_palette_entry, virura_1143);
    EXPECT_EQ(grp_set_palette, virura_115d);
    // 117Eh is the start of the fade. The neighbouring entry 1180h lies behind its PUSHA and PUSH
    // DS and expects those words on the stack already, so the name must not move there.
    EXPECT_EQ(grp_fade_from_black, virura_117e);
    EXPECT_EQ(grp_fade_to_black, virura_11c4);
    // The start again, not 1245h, which is entered in the middle of a step with the work block and
    // the loop registers already set up.
    EXPECT_EQ(grp_fade_from_white, virura_1214);
    EXPECT_EQ(grp_fade_to_white, virura_125e);
    EXPECT_EQ(grp_grcg_colour, virura_4723);
    EXPECT_EQ(grp_grcg_release, virura_472f);
    EXPECT_EQ(grp_draw_shadow_char, virura_477e);
    EXPECT_EQ(grp_draw_shadow_char_tall, virura_47df);
    // 4841h, directly after the lone RETF at 4840h. One byte lower, the name would stand for a
    // bare return.
    EXPECT_EQ(grp_glyph_fetch, virura_4841);
    EXPECT_EQ(grp_sjis_to_jis, virura_48ae);
    EXPECT_EQ(grp_draw_box, virura_4a25);
    EXPECT_EQ(grp_draw_line, virura_4b69);
    EXPECT_EQ(grp_line_core, virura_4b7d);
    EXPECT_EQ(grp_plot_point, virura_4cd1);
}

// Takes the machine, the driver image and the call helpers from the shared base. It adds nothing,
// but gives the tests that need them a suite name of their own.
struct ViruraModuleFile : KtViruraTest {};

// Every hash comes from the bytes at the entry in the user's file, once
// build detection has verified that file.
TEST_F(ViruraModuleFile, HashesAreTakenFromTheFile) {
    KtImage file = kt_virura_image();
    // The offset seeds the pattern, so the fill depends on the entry. Where entries are less than
    // 8 bytes apart the later row overwrites the earlier one: of the pattern for 004Ch only the
    // first byte survives the write for 004Dh. That does no harm, because the hashes are expected
    // from the finished file.
    for (const Row& r : rows) kt_image_put(file, r.off, kt_pattern(8, r.off));
    // Has to follow the pattern loop, which would otherwise overwrite these bytes. The table
    // states fixed hashes for the lone returns, so the file must really hold C3h here and CBh at
    // the two far returns.
    for (uint16_t off : {0x00B8, 0x030C}) kt_virura_put_byte(file, off, 0xC3);
    for (uint16_t off : {0x0926, 0x4840}) kt_virura_put_byte(file, off, 0xCB);
    // The file must be in place before the next call, which expects the hashes from it. The same
    // bytes are afterwards poked into memory, so file and loaded code agree at the entries.
    put_game_file("VIRURA.COM", file.file);
    kt_expect_hashes_from_file(&virura_module, "VIRURA.COM", file);
    // Found by its code where the signature bytes are not those of the file.
    kt_poke_bytes(*cpu, kt_lin(seg, 0), file.file);
    // Replaces only the word at offset 0. The lowest entry is 004Ch, so no entry's code changes
    // and the lookup by code still has its bytes to match.
    kt_poke16(*cpu, kt_lin(seg, 0), 0xFFFF);
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    // Both results count: the function for offset 4739h, and below it the descriptor it was found
    // through. The base is only received, not compared.
    EXPECT_EQ(rt_resolve(cpu, seg, 0x4739, &m, &base), virura_4739);
    EXPECT_EQ(m, &virura_module);
    // Drops the code files and the registrations at the end, so that a later test in the same
    // process does not resolve against what this one set up.
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

// 004Fh has no entry: the far call goes to the interpreter, which reports
// it once.
TEST_F(ViruraModuleFile, FarCallWithoutEntryIsInterpreted) {
    // 004Fh lies inside the 8 bytes of the entries 004Ch to 004Eh, yet is no entry itself. A RETF
    // there lets the interpreted call come back at once. It is written into the image before the
    // child calls place().
    kt_virura_put_byte(image, 0x004F, 0xCB);  // RETF
    KtChild child = kt_run_child([&] {
        place();
        // Two calls, because a single one could not show that the report is made only once.
        for (int i = 0; i < 2; i++) {
            if (!service(0x004F)) {
                // Leaving the function here is an ordinary return, like the good path, so it is
                // the printed text and not the exit code that tells the two apart.
                printf("bad return\n");
                return;
            }
        }
        printf("returned\n");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "returned\n");
    std::string line = "VIRURA.COM: far call to 0000:004f is not recompiled: interpreted";
    // Searches for the line anywhere in the error output, so other messages around it do not
    // matter.
    size_t first = child.err.find(line);
    EXPECT_NE(first, std::string::npos) << child.err;
    // Searches on from one character past the first match and must find nothing. If there was no
    // first match, npos + 1 wraps to 0 and the whole text is searched again, again without a
    // match, so only the expectation above fails.
    EXPECT_EQ(child.err.find(line, first + 1), std::string::npos) << child.err;
}

}  // namespace

}  // namespace virura_module_test
