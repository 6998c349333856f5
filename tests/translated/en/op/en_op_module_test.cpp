// The English opening's descriptor: the Japanese opening's fields and rows,
// two more rows of the main routine with hashes of their own, the Japanese
// functions behind every shared row, and build detection activating it.
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

namespace en_op_module_test {

namespace {

const KtBytes scene_start = {0x8C, 0x16, 0x24, 0x3A, 0x89, 0x26, 0x28, 0x3A};

// Code bytes the English build's table states.
std::vector<KtCodeBytes> english_code() {
    std::vector<KtCodeBytes> code = {
        {0, 0x0100, {0xE8, 0x96, 0x01, 0xBB, 0x42, 0x6E, 0xC1, 0xEB}},  // CALL 0299h; MOV BX,6E42h; SHR
        {0, 0x013E, {0xB4, 0x09, 0xCD, 0x21, 0xE8, 0xB9, 0x08, 0xE8}},  // MOV AH,09h; INT 21h; CALL 09FEh; CALL
        {0, 0x01E0, {0xFA, 0xC7, 0x06, 0x16, 0x3A, 0x00, 0x00, 0xC7}},  // CLI; MOV [3A16h],0; MOV
        {0, 0x0367, {0xCF}},
        {0, 0x0368, {0xCF}},
        {0, 0x0369, {0xCF}},
        {0, 0x03A4, {0xCB}},
        {0, 0x0FD2, {0xB4, 0x09, 0xCD, 0x60, 0xC3}},  // MOV AH,09h; INT 60h; RET
    };
    for (uint16_t off : {0x128C, 0x1788, 0x19C8, 0x1ACC, 0x1BA8, 0x1DDE, 0x1ED6, 0x20B4, 0x21B6,
                         0x2374, 0x246C, 0x261A, 0x29E8, 0x2B34, 0x2C5A, 0x2D42, 0x2F14, 0x3020,
                         0x325E, 0x352C})
        code.push_back(KtCodeBytes{0, off, scene_start});
    return code;
}

TEST(EnOpModule, DescriptorAndEntryTable) {
    std::vector<KtEntryRow> rows = kt_with_code_bytes(KT_ENTRY_EN_ROWS(OP_ENTRIES, op), english_code());
    ASSERT_EQ(rows.size(), 107u);
    kt_expect_module(&en_op_module, "en/OP.COM", 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFu, rows);
    EXPECT_EQ(rt_all_modules[34], &en_op_module);

    // The rows: the Japanese table's in order, with 013Eh and 01E0h between
    // 0100h and 0277h; every shared row the Japanese function and hash.
    int ja = 0, en = 0;
    for (; en_op_module.entries[en].func; en++) {
        const ModuleEntry& e = en_op_module.entries[en];
        SCOPED_TRACE(e.off);
        EXPECT_EQ(e.code_len, kt_op_code_len(e.off));
        if (e.off == 0x013E || e.off == 0x01E0) {
            EXPECT_EQ(op_module.entries[ja].off, 0x0277);
            EXPECT_EQ(rt_find_entry(&op_module, 0, e.off), nullptr);
            continue;
        }
        const ModuleEntry& j = op_module.entries[ja++];
        EXPECT_EQ(e.seg, j.seg);
        EXPECT_EQ(e.off, j.off);
        EXPECT_EQ(e.func, j.func);
        EXPECT_EQ(e.code_hash, j.code_hash);
        EXPECT_EQ(e.code_len, j.code_len);
    }
    EXPECT_EQ(en, 107);
    EXPECT_EQ(ja, 105);
    EXPECT_EQ(op_module.entries[105].func, nullptr);
    EXPECT_EQ(en_op_module.entries[1].off, 0x013E);
    EXPECT_EQ(en_op_module.entries[2].off, 0x01E0);
    EXPECT_EQ(en_op_module.entries[1].code_hash, 0xf82cb6b74c01a143ull);
    EXPECT_EQ(en_op_module.entries[2].code_hash, 0x89ddf3f96e9704e5ull);
    EXPECT_EQ(en_op_module.entries[0].code_hash, 0x2cc71da7a6606487ull);

    // The two stretches are the main routine's, which the Japanese build
    // reaches by tail calls under their role names.
    EXPECT_EQ(rt_find_entry(&en_op_module, 0, 0x013E), en_op_013e);
    EXPECT_EQ(rt_find_entry(&en_op_module, 0, 0x01E0), en_op_01e0);
    EXPECT_EQ(en_op_main_from_013e, en_op_013e);
    EXPECT_EQ(en_op_main_from_01e0, en_op_01e0);
    EXPECT_EQ(op_main_from_013e, en_op_013e);
    EXPECT_EQ(op_main_from_01e0, en_op_01e0);
    EXPECT_EQ(en_op_main, op_0100);
    EXPECT_EQ(en_op_load_file, op_07cf);
    EXPECT_EQ(rt_find_entry(&en_op_module, 0, 0x07CF), op_07cf);
}

// Build detection over a synthetic English file activates the English
// descriptor and takes the hashes it leaves to the file from that file.
struct EnOpModuleFile : KtOpTest {};

TEST_F(EnOpModuleFile, DetectionActivatesTheEnglishDescriptor) {
    KtImage file = kt_op_image();
    for (int i = 0; en_op_module.entries[i].func; i++)
        kt_image_put(file, en_op_module.entries[i].off, kt_pattern(8, en_op_module.entries[i].off));
    for (const KtCodeBytes& c : english_code()) kt_image_put(file, c.off, c.bytes);
    put_game_file("OP.COM", file.file);
    kt_expect_hashes_from_file(&en_op_module, "OP.COM", file);
    rt_registry_set_code_files(nullptr);
}

}  // namespace

}  // namespace en_op_module_test
