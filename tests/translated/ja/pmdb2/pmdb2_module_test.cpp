// The music driver's descriptor: its 281 entries in order, the signature
// under its mask, the entry code lengths and hashes taken from the verified
// file.
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

namespace pmdb2_module_test {

namespace {

// Checks the PMDB2.COM module descriptor against a hand-kept table of entry offsets and functions,
// then checks what the runtime derives from the program file. The plain tests compare the entry
// list, the role names and the 32-byte signature with its one ignored byte. The fixture test
// writes a patched program file, registers it with its hash, runs detection, and only then asks
// for entry lengths and hashes, because the descriptor itself holds placeholders for them. It ends
// by resolving entries in a bare memory copy of the same image, which ties the derived hashes to
// the lookup.
struct Row {
    // Offset in the loaded segment, not in the file. A COM program loads at 100h, so entry 0103h
    // is byte 3 of the file.
    uint16_t off;
    // The translated function expected at that offset. It is compared by pointer, so a different
    // function with the same behaviour would still fail.
    TranslatedFn fn;
};

// Every entry offset of the driver, ascending.
const Row rows[] = {
        {0x0100, pmdb2_0100},
        {0x0103, pmdb2_0103},
        {0x011C, pmdb2_011c},
        {0x012C, pmdb2_012c},
        {0x0146, pmdb2_0146},
        {0x024A, pmdb2_024a},
        {0x02C8, pmdb2_02c8},
        {0x02F3, pmdb2_02f3},
        {0x033B, pmdb2_033b},
        {0x0348, pmdb2_0348},
        {0x034E, pmdb2_034e},
        {0x0359, pmdb2_0359},
        {0x0367, pmdb2_0367},
        {0x0372, pmdb2_0372},
        {0x03A0, pmdb2_03a0},
        {0x043C, pmdb2_043c},
        {0x04D5, pmdb2_04d5},
        {0x0526, pmdb2_0526},
        {0x0555, pmdb2_0555},
        {0x058B, pmdb2_058b},
        {0x0594, pmdb2_0594},
        {0x059B, pmdb2_059b},
        {0x0600, pmdb2_0600},
        {0x0602, pmdb2_0602},
        {0x0637, pmdb2_0637},
        {0x0644, pmdb2_0644},
        {0x0645, pmdb2_0645},
        {0x0675, pmdb2_0675},
        {0x0678, pmdb2_0678},
        {0x06A6, pmdb2_06a6},
        {0x06AF, pmdb2_06af},
        {0x06B3, pmdb2_06b3},
        {0x06C3, pmdb2_06c3},
        {0x0700, pmdb2_0700},
        {0x0705, pmdb2_0705},
        {0x073D, pmdb2_073d},
        {0x0742, pmdb2_0742},
        {0x074C, pmdb2_074c},
        {0x0751, pmdb2_0751},
        {0x079B, pmdb2_079b},
        {0x07AF, pmdb2_07af},
        {0x07E4, pmdb2_07e4},
        {0x0805, pmdb2_0805},
        {0x0874, pmdb2_0874},
        {0x088C, pmdb2_088c},
        {0x0919, pmdb2_0919},
        {0x0974, pmdb2_0974},
        {0x09AC, pmdb2_09ac},
        {0x09C0, pmdb2_09c0},
        {0x09C1, pmdb2_09c1},
        {0x09DF, pmdb2_09df},
        {0x0A12, pmdb2_0a12},
        {0x0A39, pmdb2_0a39},
        {0x0A3C, pmdb2_0a3c},
        {0x0A45, pmdb2_0a45},
        {0x0A8A, pmdb2_0a8a},
        {0x0AAE, pmdb2_0aae},
        {0x0AC1, pmdb2_0ac1},
        {0x0AC2, pmdb2_0ac2},
        {0x0AD6, pmdb2_0ad6},
        {0x0B2B, pmdb2_0b2b},
        {0x0B74, pmdb2_0b74},
        {0x0B88, pmdb2_0b88},
        {0x0C09, pmdb2_0c09},
        {0x0CC3, pmdb2_0cc3},
        {0x0CF7, pmdb2_0cf7},
        {0x0D0A, pmdb2_0d0a},
        {0x0D29, pmdb2_0d29},
        {0x0D2A, pmdb2_0d2a},
        {0x0D2E, pmdb2_0d2e},
        {0x0D30, pmdb2_0d30},
        {0x0D34, pmdb2_0d34},
        {0x0D44, pmdb2_0d44},
        {0x0DA3, pmdb2_0da3},
        {0x0DA8, pmdb2_0da8},
        {0x0DAD, pmdb2_0dad},
        {0x0F26, pmdb2_0f26},
        {0x0F27, pmdb2_0f27},
        {0x0F28, pmdb2_0f28},
        {0x0F29, pmdb2_0f29},
        {0x0F2A, pmdb2_0f2a},
        {0x0F2B, pmdb2_0f2b},
        {0x0F2D, pmdb2_0f2d},
        {0x0F36, pmdb2_0f36},
        {0x0F47, pmdb2_0f47},
        {0x0F77, pmdb2_0f77},
        {0x0F8B, pmdb2_0f8b},
        {0x0F96, pmdb2_0f96},
        {0x0FA3, pmdb2_0fa3},
        {0x0FB2, pmdb2_0fb2},
        {0x0FB7, pmdb2_0fb7},
        {0x0FFB, pmdb2_0ffb},
        {0x1035, pmdb2_1035},
        {0x107F, pmdb2_107f},
        {0x10A9, pmdb2_10a9},
        {0x10FF, pmdb2_10ff},
        {0x1124, pmdb2_1124},
        {0x1139, pmdb2_1139},
        {0x117A, pmdb2_117a},
        {0x117F, pmdb2_117f},
        {0x118B, pmdb2_118b},
        {0x11A7, pmdb2_11a7},
        {0x1212, pmdb2_1212},
        {0x1244, pmdb2_1244},
        {0x1253, pmdb2_1253},
        {0x1258, pmdb2_1258},
        {0x1261, pmdb2_1261},
        {0x1276, pmdb2_1276},
        {0x1282, pmdb2_1282},
        {0x128F, pmdb2_128f},
        {0x129D, pmdb2_129d},
        {0x12E5, pmdb2_12e5},
        {0x1345, pmdb2_1345},
        {0x13A0, pmdb2_13a0},
        {0x13A3, pmdb2_13a3},
        {0x13A8, pmdb2_13a8},
        {0x13E1, pmdb2_13e1},
        {0x13E6, pmdb2_13e6},
        {0x13EB, pmdb2_13eb},
        {0x13F0, pmdb2_13f0},
        {0x13F5, pmdb2_13f5},
        {0x13FB, pmdb2_13fb},
        {0x1400, pmdb2_1400},
        {0x1405, pmdb2_1405},
        {0x141B, pmdb2_141b},
        {0x1447, pmdb2_1447},
        {0x1468, pmdb2_1468},
        {0x146C, pmdb2_146c},
        {0x1471, pmdb2_1471},
        {0x1475, pmdb2_1475},
        {0x1479, pmdb2_1479},
        {0x1488, pmdb2_1488},
        {0x148E, pmdb2_148e},
        {0x149B, pmdb2_149b},
        {0x14A1, pmdb2_14a1},
        {0x14AC, pmdb2_14ac},
        {0x14BA, pmdb2_14ba},
        {0x14C5, pmdb2_14c5},
        {0x14D3, pmdb2_14d3},
        {0x14F2, pmdb2_14f2},
        {0x1505, pmdb2_1505},
        {0x152D, pmdb2_152d},
        {0x1536, pmdb2_1536},
        {0x153B, pmdb2_153b},
        {0x1550, pmdb2_1550},
        {0x1555, pmdb2_1555},
        {0x15A3, pmdb2_15a3},
        {0x15FB, pmdb2_15fb},
        {0x1625, pmdb2_1625},
        {0x1658, pmdb2_1658},
        {0x1668, pmdb2_1668},
        {0x167C, pmdb2_167c},
        {0x168E, pmdb2_168e},
        {0x16AA, pmdb2_16aa},
        {0x16FF, pmdb2_16ff},
        {0x1704, pmdb2_1704},
        {0x1729, pmdb2_1729},
        {0x1745, pmdb2_1745},
        {0x1756, pmdb2_1756},
        {0x1789, pmdb2_1789},
        {0x1800, pmdb2_1800},
        {0x185C, pmdb2_185c},
        {0x1891, pmdb2_1891},
        {0x18BA, pmdb2_18ba},
        {0x191A, pmdb2_191a},
        {0x1945, pmdb2_1945},
        {0x1954, pmdb2_1954},
        {0x1998, pmdb2_1998},
        {0x19D9, pmdb2_19d9},
        {0x1A6F, pmdb2_1a6f},
        {0x1AC3, pmdb2_1ac3},
        {0x1B12, pmdb2_1b12},
        {0x1B28, pmdb2_1b28},
        {0x1B2F, pmdb2_1b2f},
        {0x1B6B, pmdb2_1b6b},
        {0x1B72, pmdb2_1b72},
        {0x1B82, pmdb2_1b82},
        {0x1BBA, pmdb2_1bba},
        {0x1C35, pmdb2_1c35},
        {0x1C70, pmdb2_1c70},
        {0x1C73, pmdb2_1c73},
        {0x1CA1, pmdb2_1ca1},
        {0x1CC3, pmdb2_1cc3},
        {0x1D6C, pmdb2_1d6c},
        {0x1D90, pmdb2_1d90},
        {0x1DAC, pmdb2_1dac},
        {0x1E3D, pmdb2_1e3d},
        {0x1E45, pmdb2_1e45},
        {0x1E52, pmdb2_1e52},
        {0x1E75, pmdb2_1e75},
        {0x1E90, pmdb2_1e90},
        {0x1EA8, pmdb2_1ea8},
        {0x1F00, pmdb2_1f00},
        {0x1F05, pmdb2_1f05},
        {0x1FDD, pmdb2_1fdd},
        {0x201D, pmdb2_201d},
        {0x203D, pmdb2_203d},
        {0x2049, pmdb2_2049},
        {0x2072, pmdb2_2072},
        {0x2107, pmdb2_2107},
        {0x212E, pmdb2_212e},
        {0x2155, pmdb2_2155},
        {0x2174, pmdb2_2174},
        {0x2178, pmdb2_2178},
        {0x217C, pmdb2_217c},
        {0x2198, pmdb2_2198},
        {0x21CD, pmdb2_21cd},
        {0x2207, pmdb2_2207},
        {0x22B5, pmdb2_22b5},
        {0x22BC, pmdb2_22bc},
        {0x22C9, pmdb2_22c9},
        {0x22D5, pmdb2_22d5},
        {0x22E1, pmdb2_22e1},
        {0x22E9, pmdb2_22e9},
        {0x22EE, pmdb2_22ee},
        {0x22F9, pmdb2_22f9},
        {0x2304, pmdb2_2304},
        {0x2310, pmdb2_2310},
        {0x231C, pmdb2_231c},
        {0x2323, pmdb2_2323},
        {0x232A, pmdb2_232a},
        {0x2347, pmdb2_2347},
        {0x2364, pmdb2_2364},
        {0x2371, pmdb2_2371},
        {0x2378, pmdb2_2378},
        {0x239C, pmdb2_239c},
        {0x240A, pmdb2_240a},
        {0x242C, pmdb2_242c},
        {0x2441, pmdb2_2441},
        {0x24E3, pmdb2_24e3},
        {0x2540, pmdb2_2540},
        {0x2580, pmdb2_2580},
        {0x2600, pmdb2_2600},
        {0x279A, pmdb2_279a},
        {0x27D0, pmdb2_27d0},
        {0x27E4, pmdb2_27e4},
        {0x27EC, pmdb2_27ec},
        {0x27FB, pmdb2_27fb},
        {0x284E, pmdb2_284e},
        {0x28B0, pmdb2_28b0},
        {0x28DC, pmdb2_28dc},
        {0x2900, pmdb2_2900},
        {0x2941, pmdb2_2941},
        {0x295E, pmdb2_295e},
        {0x29C7, pmdb2_29c7},
        {0x2A05, pmdb2_2a05},
        {0x2A10, pmdb2_2a10},
        {0x2A82, pmdb2_2a82},
        {0x2A97, pmdb2_2a97},
        {0x3B57, pmdb2_3b57},
        {0x3BA0, pmdb2_3ba0},
        {0x3D1F, pmdb2_3d1f},
        {0x3D45, pmdb2_3d45},
        {0x3D79, pmdb2_3d79},
        {0x3E45, pmdb2_3e45},
        {0x3EBA, pmdb2_3eba},
        {0x3EEE, pmdb2_3eee},
        {0x3F11, pmdb2_3f11},
        {0x3F35, pmdb2_3f35},
        {0x3F61, pmdb2_3f61},
        {0x3FDE, pmdb2_3fde},
        {0x4173, pmdb2_4173},
        {0x4188, pmdb2_4188},
        {0x4262, pmdb2_4262},
        {0x4281, pmdb2_4281},
        {0x42B7, pmdb2_42b7},
        {0x42EB, pmdb2_42eb},
        {0x42F8, pmdb2_42f8},
        {0x4305, pmdb2_4305},
        {0x4312, pmdb2_4312},
        {0x434D, pmdb2_434d},
        {0x4350, pmdb2_4350},
        {0x4409, pmdb2_4409},
        {0x4433, pmdb2_4433},
        {0x4441, pmdb2_4441},
        {0x4456, pmdb2_4456},
        {0x44E7, pmdb2_44e7},
        {0x4503, pmdb2_4503},
        {0x4588, pmdb2_4588},
        {0x458A, pmdb2_458a},
        {0x4594, pmdb2_4594},
};

// Turns the rows into the form the support helper compares with the descriptor. Adding, removing
// or moving an entry means changing the row table, the descriptor and the count below together.
TEST(Pmdb2Module, DescriptorHasEveryEntryInOrder) {
    std::vector<KtEntryRow> expect;
    // Row order is kept as it stands, so the table must stay ascending to match the descriptor's
    // order.
    for (const Row& r : rows) expect.push_back({0, r.off, r.fn, {}});
    // Guards the expected table itself: a row lost from it stops the test here, before the
    // comparison with the descriptor.
    ASSERT_EQ(expect.size(), 281u);
    // The mask has one bit for each of the first 32 bytes. FFFEFFFFh has only bit 16 clear, so
    // byte 10h is the one left out of the signature.
    kt_expect_module(&pmdb2_module, "PMDB2.COM", 0x100, 0x25c7ae2ab3cde1d2ull, 0xFFFEFFFFu, expect);
    // No code hash is known: every row takes hash and length from the file.
    for (int i = 0; pmdb2_module.entries[i].func; i++) {
        // The loop stops at the entry with a null function, which ends the descriptor's list. A
        // literal hash in any row would fail here, since these rows must defer to the file.
        EXPECT_EQ(pmdb2_module.entries[i].code_hash, RT_CODE_HASH_FROM_FILE);
        // The length has to be deferred as well: the hash covers exactly that many bytes, so the
        // two belong together.
        EXPECT_EQ(pmdb2_module.entries[i].code_len, RT_CODE_LEN_FROM_FILE);
    }
    // Role names are the same functions.
    EXPECT_EQ(pmd_int60_entry, pmdb2_0103);
    // The role names must be plain aliases. A wrapper function under the same role would have
    // another address and fail these pointer comparisons.
    EXPECT_EQ(pmd_board_irq, pmdb2_28dc);
    EXPECT_EQ(pmd_play_step, pmdb2_09df);
    EXPECT_EQ(pmd_write_opna_cur, pmdb2_2155);
    EXPECT_EQ(pmd_print_word_digit, pmdb2_4456);
}

// Computes the signature the runtime would give these bytes, by taking it from a twin of the
// descriptor made for them. Only a pointer is handed over, so the caller must supply all 32 bytes
// that the mask covers.
uint64_t signature_of(const KtBytes& first32) {
    return rt_module_twin(&pmdb2_module, first32.data()).signature;
}

// Changes one byte at a time and compares the result with the unchanged signature, so each bit of
// the mask is tested on its own.
TEST(Pmdb2Module, SignatureIgnoresOnlyTheChainFlag) {
    KtImage im = kt_pmd_image();
    KtBytes first(im.file.begin(), im.file.begin() + 32);
    uint64_t base = signature_of(first);
    for (int i = 0; i < 32; i++) {
        // Starts from a fresh copy on each pass; otherwise earlier changes would pile up and hide
        // which byte mattered.
        KtBytes changed = first;
        // XOR with a nonzero value changes the byte whatever it held, so the test does not depend
        // on the image's contents.
        changed[i] ^= 0x5A;
        // File byte 10h is offset 0110h in the loaded program, the place that bit 16 of the mask
        // excludes.
        if (i == 0x10)
            EXPECT_EQ(signature_of(changed), base) << "byte " << i;
        else
            EXPECT_NE(signature_of(changed), base) << "byte " << i;
    }
}

// Adds nothing to the base fixture; it gives this test its own suite name along with the emulated
// CPU and the game file helper.
class Pmdb2Detect : public KtProgramTest {};

// The lengths are measured in the verified file: the instructions up to and
// including the first JMP, RET or IRET, at most 8 bytes; the hashes cover them.
TEST_F(Pmdb2Detect, CodeLengthsAndHashesComeFromTheVerifiedFile) {
    // All patches to the image must be made before it is written out and hashed below, because the
    // file, the table's hash and the expected values are all taken from these same bytes.
    KtImage im = kt_pmd_image();
    // 2107h: the first bytes of a register write (PUSH AX; PUSH DX; PUSH BX;
    // MOV BX,DX; MOV DX,[318Ch]: 9 bytes, cut at 8).
    kt_image_put(im, 0x2107, {0x50, 0x52, 0x53, 0x8B, 0xDA, 0x8B, 0x16, 0x8C, 0x31, 0x9C});
    // 2178h: POP DX; POP BX; POP AX; RET.
    kt_image_put(im, 0x2178, {0x5A, 0x5B, 0x58, 0xC3});
    // 0AC1h: RET; 0AC2h a far jump through memory (JMP FAR [3194h]).
    kt_image_put(im, 0x0AC1, {0xC3, 0xFF, 0x2E, 0x94, 0x31});
    put_game_file("PMDB2.COM", im.file);
    static CodeFile table[2];
    // The hash covers the whole patched file, so the file just written is the one this row
    // accepts. A hash taken before the patches would not match it.
    table[0] = {&pmdb2_module, "PMDB2.COM", rt_fnv1a(im.file.data(), im.file.size())};
    // The all-null row ends the table.
    table[1] = {nullptr, nullptr, 0};
    rt_registry_set_code_files(table);
    // Static like the table above, because the registry receives bare pointers and this list is
    // not unregistered at the end of the test.
    static const ModuleDescriptor* list[] = {&pmdb2_module, nullptr};
    rt_registry_set_modules(list);
    // Must follow the file and both registrations, since detection takes no arguments and works
    // from what they set up.
    rt_detect_version();
    // Worked lengths for the patched entries: at 2107h the instructions take 1+1+1+2+4 = 9 bytes,
    // so the limit of 8 cuts the last one before its final byte. At 2178h three POPs and the RET
    // give 4. At 0AC1h the RET alone gives 1, and the far jump at 0AC2h gives 4.
    struct Case {
        uint16_t off;
        unsigned len;
    } cases[] = {
        {0x0100, 3}, {0x0103, 2}, {0x0146, 1}, {0x073D, 4}, {0x0742, 8},
        {0x28B0, 6}, {0x2107, 8}, {0x2178, 4}, {0x0AC1, 1}, {0x0AC2, 4},
    };
    for (const Case& c : cases) {
        // The index is needed because lengths and hashes are asked for by position in the entry
        // list. The check below stops the test before a negative index could be used.
        int i = rt_find_entry_index(&pmdb2_module, 0, c.off);
        ASSERT_GE(i, 0) << std::hex << c.off;
        EXPECT_EQ(rt_entry_code_len(0, &pmdb2_module, i), c.len) << std::hex << c.off;
        // The expected hash is computed straight from the file bytes: entry 2107h starts at file
        // index 2007h and covers 8 bytes. The length comes from the case table, so a wrong
        // measured length shows up in the hash too.
        EXPECT_EQ(rt_entry_code_hash(0, &pmdb2_module, i),
                  rt_fnv1a(im.file.data() + (c.off - 0x100), c.len))
            << std::hex << c.off;
    }
    // A copy of the image that no loaded program owns is found by its code.
    uint16_t at = dos_lower_mem_top(0x1000);
    // Places the file at offset 100h of the segment, as a COM loader would, so the entry offsets
    // hold there. Nothing registers the segment as a program, which leaves the code bytes to
    // identify it.
    kt_poke_bytes(*cpu, kt_lin(at, 0x100), im.file);
    const ModuleDescriptor* found = nullptr;
    uint16_t base = 0;
    // The result must be the right function and also name the module it came from. The base is
    // only an output here and is not checked.
    EXPECT_EQ(rt_resolve(cpu, at, 0x073D, &found, &base), (TranslatedFn)pmdb2_073d);
    EXPECT_EQ(found, &pmdb2_module);
    // A second entry of the same copy, this time one whose four bytes were patched in above, shows
    // that the lookup works with the hashes of this file.
    EXPECT_EQ(rt_resolve(cpu, at, 0x2178, &found, &base), (TranslatedFn)pmdb2_2178);
    // Takes the test's table out of the registry so that later tests in the same process do not
    // run with it.
    rt_registry_set_code_files(nullptr);
}

}  // namespace

}  // namespace pmdb2_module_test
