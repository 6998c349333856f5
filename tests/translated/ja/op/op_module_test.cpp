// The opening's descriptor: its fields, the entry table, the stated code
// hashes, and the hashes that build detection takes from the user's file.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

namespace op_module_test {

namespace {

// Every entry address of the program.
const uint16_t all_offsets[105] = {
    0x0100, 0x0277, 0x0299, 0x02EB, 0x02F3, 0x02FB, 0x0344, 0x0367, 0x0368, 0x0369, 0x036B,
    0x03A4, 0x04AE, 0x04B3, 0x050E, 0x0572, 0x057A, 0x058E, 0x07CF, 0x0834, 0x0863, 0x08E9,
    0x0928, 0x093C, 0x0949, 0x09FE, 0x0A48, 0x0A67, 0x0A78, 0x0AEE, 0x0B0D, 0x0B25, 0x0B44,
    0x0BB0, 0x0CFF, 0x0D24, 0x0D33, 0x0D64, 0x0D9E, 0x0DAB, 0x0E22, 0x0E4A, 0x0EBC, 0x0F19,
    0x0F24, 0x0F53, 0x0FD2, 0x0FD7, 0x0FFD, 0x103B, 0x1043, 0x1055, 0x1067, 0x1072, 0x10C2,
    0x1109, 0x1137, 0x1166, 0x119C, 0x11DD, 0x122E, 0x128C, 0x1669, 0x1727, 0x1747, 0x1788,
    0x190F, 0x19C8, 0x1ACC, 0x1BA8, 0x1DDE, 0x1ED6, 0x20B4, 0x21B6, 0x2316, 0x2374, 0x246C,
    0x261A, 0x2845, 0x289F, 0x28CE, 0x28E1, 0x2903, 0x29E8, 0x2B10, 0x2B34, 0x2C5A, 0x2D42,
    0x2EE1, 0x2F14, 0x3020, 0x325E, 0x344D, 0x346F, 0x34A7, 0x34D1, 0x34E4, 0x3519, 0x352C,
    0x36C1, 0x36ED, 0x3700, 0x3722, 0x372C, 0x378E,
};

// The entries of the main routine, timing, files, packed files, music,
// display and scrolling.
struct Row {
    // Offset in the program's own segment, with 100h for the first byte of the file; the lookups
    // pair it with segment 0.
    uint16_t off;
    TranslatedFn fn;
};
// Expected function for each offset here. The offsets that stand only in all_offsets, such as
// 0AEEh, are checked for their place in the table but not for the function behind them.
const Row first_half[] = {
    {0x0100, op_0100}, {0x0277, op_0277}, {0x0299, op_0299}, {0x02EB, op_02eb}, {0x02F3, op_02f3},
    {0x02FB, op_02fb}, {0x0344, op_0344}, {0x0367, op_0367}, {0x0368, op_0368}, {0x0369, op_0369},
    {0x036B, op_036b}, {0x03A4, op_03a4}, {0x04AE, op_04ae}, {0x04B3, op_04b3}, {0x050E, op_050e},
    {0x0572, op_0572}, {0x057A, op_057a}, {0x058E, op_058e}, {0x07CF, op_07cf}, {0x0834, op_0834},
    {0x0863, op_0863}, {0x08E9, op_08e9}, {0x0928, op_0928}, {0x093C, op_093c}, {0x0949, op_0949},
    {0x09FE, op_09fe}, {0x0A48, op_0a48}, {0x0A67, op_0a67}, {0x0A78, op_0a78}, {0x0CFF, op_0cff},
    {0x0D24, op_0d24}, {0x0D33, op_0d33}, {0x0D64, op_0d64}, {0x0D9E, op_0d9e}, {0x0DAB, op_0dab},
    {0x0E22, op_0e22}, {0x0E4A, op_0e4a}, {0x0EBC, op_0ebc}, {0x0F19, op_0f19}, {0x0F24, op_0f24},
    {0x0F53, op_0f53}, {0x0FD2, op_0fd2}, {0x0FD7, op_0fd7}, {0x0FFD, op_0ffd}, {0x103B, op_103b},
    {0x1043, op_1043}, {0x1055, op_1055}, {0x1067, op_1067}, {0x1072, op_1072}, {0x122E, op_122e},
    {0x190F, op_190f}, {0x2316, op_2316}, {0x2B10, op_2b10}, {0x378E, op_378e},
};

// Code bytes that the routines' first instructions fix.
struct Stated {
    uint16_t off;
    KtBytes bytes;
};
const KtBytes scene_start = {0x8C, 0x16, 0x24, 0x3A, 0x89, 0x26, 0x28, 0x3A};
// The byte count matters as much as the bytes, since the table must state the same code_len. The
// row for 0100h stops after eight bytes, inside the SHR whose count would be the ninth.
const Stated stated[] = {
    {0x0100, {0xE8, 0x96, 0x01, 0xBB, 0x42, 0x6E, 0xC1, 0xEB}},  // CALL 0299h; MOV BX,6E42h; SHR BX
    {0x0367, {0xCF}},
    {0x0368, {0xCF}},
    {0x0369, {0xCF}},
    {0x03A4, {0xCB}},
    {0x0FD2, {0xB4, 0x09, 0xCD, 0x60, 0xC3}},  // MOV AH,09h; INT 60h; RET
    // The picture scenes: MOV [3A24h],SS; MOV [3A28h],SP.
    {0x128C, scene_start}, {0x1788, scene_start}, {0x19C8, scene_start}, {0x1ACC, scene_start},
    {0x1BA8, scene_start}, {0x1DDE, scene_start}, {0x1ED6, scene_start}, {0x20B4, scene_start},
    {0x21B6, scene_start}, {0x2374, scene_start}, {0x246C, scene_start}, {0x261A, scene_start},
    {0x29E8, scene_start}, {0x2B34, scene_start}, {0x2C5A, scene_start}, {0x2D42, scene_start},
    {0x2F14, scene_start}, {0x3020, scene_start}, {0x325E, scene_start}, {0x352C, scene_start},
};

TEST(OpModule, DescriptorAndEntryTable) {
    std::vector<KtCodeBytes> code;
    for (const Stated& st : stated) code.push_back(KtCodeBytes{0, st.off, st.bytes});
    std::vector<KtEntryRow> rows = kt_with_code_bytes(KT_ENTRY_ROWS(OP_ENTRIES, op), code);
    EXPECT_EQ(rows.size(), 105u);
    kt_expect_module(&op_module, "OP.COM", 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFu, rows);
    EXPECT_STREQ(op_module.name, "OP.COM");
    EXPECT_EQ(op_module.load_offset, 0x100);
    EXPECT_EQ(op_module.signature, 0x44348799fb4535ddull);
    EXPECT_EQ(op_module.signature_mask, 0xFFFFFFFFu);
    // The order of the module list is fixed too: the opening has to stay at index 3.
    EXPECT_EQ(rt_all_modules[3], &op_module);

    // The table ends at the first entry whose func is null. The counter is declared outside the
    // loop because it then holds the number of entries.
    int n = 0;
    for (; op_module.entries[n].func; n++) {
        const ModuleEntry& e = op_module.entries[n];
        SCOPED_TRACE(e.off);
        EXPECT_EQ(e.seg, 0);
        // Strictly rising offsets also rule out duplicates. The first entry has no predecessor to
        // compare with.
        if (n) {
            EXPECT_LT(op_module.entries[n - 1].off, e.off);
        }
        // std::find answers the end pointer for an offset that is not in the list, so an entry at
        // an unlisted address fails here.
        EXPECT_NE(std::find(all_offsets, all_offsets + 105, e.off), all_offsets + 105);
        EXPECT_EQ(e.code_len, kt_op_code_len(e.off));
    }
    EXPECT_LE(n, 105);
    for (const Row& r : first_half) EXPECT_EQ(rt_find_entry(&op_module, 0, r.off), r.fn) << r.off;
    for (const Stated& s : stated) {
        int i = rt_find_entry_index(&op_module, 0, s.off);
        // A negative index means that no entry was found. This has to stop the test, because the
        // next lines use the index on the table.
        ASSERT_GE(i, 0) << s.off;
        // The length is compared before the hash, which is taken over exactly these bytes: five
        // for 0FD2h, one for 0367h.
        EXPECT_EQ(op_module.entries[i].code_len, s.bytes.size());
        EXPECT_EQ(op_module.entries[i].code_hash, rt_fnv1a(s.bytes.data(), s.bytes.size())) << s.off;
    }
}

// Every hash left to the file comes from the bytes at the entry in the
// user's file, once build detection has verified that file.
struct OpModuleFile : KtOpTest {};

TEST_F(OpModuleFile, HashesLeftToTheFileAreTakenFromIt) {
    KtImage file = kt_op_image();
    // The offset seeds the pattern, so that entries get different bytes. Some entries lie closer
    // than eight bytes, as 04AEh and 04B3h do; the rows rise, so the later pattern overwrites the
    // tail of the earlier one.
    for (const Row& r : first_half) kt_image_put(file, r.off, kt_pattern(8, r.off));
    // This must follow the patterns: offsets such as 0100h and 0367h are in both tables, and the
    // stated bytes have to be the ones that remain.
    for (const Stated& s : stated) kt_image_put(file, s.off, s.bytes);
    put_game_file("OP.COM", file.file);
    kt_expect_hashes_from_file(&op_module, "OP.COM", file);
    // The registry's code files are not part of the fixture, so they are reset here and do not
    // carry over into other tests.
    rt_registry_set_code_files(nullptr);
}

}  // namespace

}  // namespace op_module_test
