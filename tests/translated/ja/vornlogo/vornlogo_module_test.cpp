// The logo program's descriptor: its table, the hashes it states against the
// code bytes they stand for, the hashes left to the program file, and the
// lookup of its entries.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_vornlogo.h"
#include "translated/programs/programs.h"

namespace vornlogo_module_test {

namespace {

// The run-time's additions: the carry-in is the argument, not the CF before;
// the other FLAGS bits are kept.
TEST(VornlogoModule, AdditionWithCarryInAndOfFour) {
    const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;
    struct Case {
        uint16_t a, b;
        unsigned carry;  // 4: vornlogo_add16_4
        uint16_t sum, flags;
    } cases[] = {
        {0xFFFF, 0x0000, 1, 0x0000, RT_CF | RT_ZF | RT_PF | RT_AF},
        {0x7FFF, 0x0000, 1, 0x8000, RT_SF | RT_OF | RT_AF | RT_PF},
        {0x1234, 0x0001, 0, 0x1235, RT_PF},
        {0x8000, 0x8000, 0, 0x0000, RT_CF | RT_ZF | RT_PF | RT_OF},
        {0xFFFE, 0x0004, 4, 0x0002, RT_CF | RT_AF},
        {0x000C, 0x0004, 4, 0x0010, RT_AF},
    };
    for (const Case& c : cases)
        for (uint16_t before : {(uint16_t)0x0702, (uint16_t)(0x0702 | ARITH)}) {
            CpuState cpu{};
            cpu.flags = before;
            uint16_t r = c.carry == 4 ? vornlogo_add16_4(&cpu, c.a) : vornlogo_add16(&cpu, c.a, c.b, c.carry);
            EXPECT_EQ(r, c.sum) << c.a << " " << c.b << " " << c.carry;
            EXPECT_EQ(cpu.flags, 0x0702 | c.flags) << c.a << " " << c.b << " " << c.carry << " " << before;
        }
}

TEST(VornlogoModule, SeventyTwoEntriesSortedBySegmentAndOffset) {
    // The rows come from the entry list; the code bytes of the stated hashes
    // are checked against the image below.
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(VORNLOGO_ENTRIES, vornlogo);
    kt_expect_module(&vornlogo_module, "VORNLOGO.EXE", 0, 0x3220016c1558b02bull, 0xFFFFFFFFu, rows);
    int seg0 = 0, seg51 = 0;
    for (const KtEntryRow& r : rows) {
        if (r.seg == 0) seg0++;
        if (r.seg == VORNLOGO_RT_SEG) seg51++;
    }
    EXPECT_EQ(rows.size(), 72u);
    EXPECT_EQ(VORNLOGO_ENTRY_COUNT, 72);
    EXPECT_EQ(seg0, 40);
    EXPECT_EQ(seg51, 32);
    EXPECT_EQ(vornlogo_module.entries, vornlogo_entries);
}

// The bytes that the descriptor's hashes stand for, as the listing rebuilds
// them: the first 32 bytes of the image (the display routines and the start
// of the page routine) give the signature; all twelve stated code hashes
// match the bytes at their entries.
TEST(VornlogoModule, StatedHashesAreThoseOfTheCodeBytes) {
    KtImage im = kt_logo_image();
    EXPECT_EQ(rt_fnv1a(im.file.data(), 32), vornlogo_module.signature);
    EXPECT_EQ(vornlogo_module.signature, 0x3220016c1558b02bull);
    int stated = 0;
    for (int i = 0; vornlogo_entries[i].func; i++) {
        const ModuleEntry& e = vornlogo_entries[i];
        if (e.code_hash == RT_CODE_HASH_FROM_FILE) continue;
        stated++;
        uint32_t at = e.seg * 16u + e.off;
        EXPECT_EQ(rt_fnv1a(im.file.data() + at, e.code_len), e.code_hash)
            << std::hex << e.seg << ":" << e.off;
    }
    EXPECT_EQ(stated, 12);
    // The entries that share bytes share the hash.
    auto hash_at = [](uint16_t seg, uint16_t off) {
        int i = rt_find_entry_index(&vornlogo_module, seg, off);
        return i < 0 ? 0 : vornlogo_entries[i].code_hash;
    };
    EXPECT_EQ(hash_at(0, 0x0002), hash_at(0, 0x0007));
    EXPECT_EQ(hash_at(0, 0x074F), hash_at(VORNLOGO_RT_SEG, 0x023F));
    EXPECT_EQ(hash_at(VORNLOGO_RT_SEG, 0x04C0), hash_at(VORNLOGO_RT_SEG, 0x058C));
}

TEST(VornlogoModule, RoleNamesAreTheirEntries) {
    struct Case {
        uint16_t seg, off;
        TranslatedFn fn;
    } cases[] = {
        {0, 0x03A5, vornlogo_main},
        {VORNLOGO_RT_SEG, 0x0000, vornlogo_rt_init},
        {VORNLOGO_RT_SEG, 0x00E9, vornlogo_rt_halt},
        {VORNLOGO_RT_SEG, 0x04C0, vornlogo_rt_move},
        {VORNLOGO_RT_SEG, 0x04DC, vornlogo_rt_long_mul},
        {VORNLOGO_RT_SEG, 0x04F7, vornlogo_rt_long_div},
        {VORNLOGO_RT_SEG, 0x058C, vornlogo_rt_move_overlap},
        {0, 0x04A7, vornlogo_04a7},
        {0, 0x0855, vornlogo_0855},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt_find_entry(&vornlogo_module, c.seg, c.off), c.fn) << std::hex << c.seg << ":" << c.off;
    // The translation replaces the placeholder in the list of all programs.
    bool listed = false;
    for (int i = 0; rt_all_modules[i]; i++)
        if (rt_all_modules[i] == &vornlogo_module) listed = vornlogo_module.entries == vornlogo_entries;
    EXPECT_TRUE(listed);
}

// Build detection takes the hashes left to the file from the verified
// program file (the bytes after its MZ header).
class VornlogoDetectTest : public KtLogoTest {};

TEST_F(VornlogoDetectTest, HashesLeftToTheFileComeFromTheVerifiedFile) {
    for (uint16_t i = 0; i < 8; i++) kt_image_put(image, 0x510 + 0x04DC + i, KtBytes{(uint8_t)(0xA0 + i)});
    KtBytes exe = kt_logo_exe(image);
    put_game_file("VORNLOGO.EXE", exe);
    static CodeFile table[2];
    table[0] = CodeFile{&vornlogo_module, "VORNLOGO.EXE", rt_fnv1a(exe.data(), exe.size())};
    table[1] = CodeFile{nullptr, nullptr, 0};
    static const ModuleDescriptor* list[2] = {&vornlogo_module, nullptr};
    rt_registry_set_modules(list);
    rt_registry_set_code_files(table);
    rt_detect_version();
    rt_registry_set_code_files(nullptr);
    int mul = rt_find_entry_index(&vornlogo_module, VORNLOGO_RT_SEG, 0x04DC);
    ASSERT_GE(mul, 0);
    EXPECT_EQ(rt_entry_code_hash(0, &vornlogo_module, mul), rt_fnv1a(image.file.data() + 0x510 + 0x04DC, 8));
    int main_row = rt_find_entry_index(&vornlogo_module, 0, 0x03A5);
    EXPECT_EQ(rt_entry_code_hash(0, &vornlogo_module, main_row), 0xe7c74e6ec4f07321ull);
}

}  // namespace

}  // namespace vornlogo_module_test
