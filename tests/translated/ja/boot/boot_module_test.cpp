// The launcher's descriptors (both builds) as the module list holds them.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_program.h"
#include "translated/en/boot/en_boot.h"
#include "translated/ja/boot/boot.h"
#include "translated/programs/programs.h"

namespace boot_module_test {

namespace {

TEST(BootModule, DescriptorAndEntryTable) {
    // The rows come from the entry list; the code bytes where the routines'
    // first instructions fix them.
    std::vector<KtEntryRow> rows = kt_with_code_bytes(KT_ENTRY_ROWS(BOOT_ENTRIES, boot), {
        {0, 0x0100, {0xE9, 0xA3, 0x00}},  // JMP 01A6h
        // CLI; MOV SP,0100h; STI; MOV DX,0316h
        {0, 0x01A6, {0xFA, 0xBC, 0x00, 0x01, 0xFB, 0xBA, 0x16, 0x03}},
        // MOV DX,0169h; CALL 0303h; HLT; JMP 0275h
        {0, 0x026F, {0xBA, 0x69, 0x01, 0xE8, 0x8E, 0x00, 0xF4, 0xEB}},
        {0, 0x0278, {0xCF}},  // IRET
        // MOV AX,CS; MOV DS,AX; MOV ES,AX; MOV BX,0108h
        {0, 0x0292, {0x8C, 0xC8, 0x8E, 0xD8, 0x8E, 0xC0, 0xBB, 0x08}},
        // PUSH CS; POP ES; MOV DI,0116h; CALL 02F0h
        {0, 0x02E5, {0x0E, 0x07, 0xBF, 0x16, 0x01, 0xE8, 0x03, 0x00}},
        // CLD; XOR AL,AL; MOV CX,20h; REP STOSB
        {0, 0x02F0, {0xFC, 0x32, 0xC0, 0xB9, 0x20, 0x00, 0xF3, 0xAA}},
        // PUSH CS; POP DS; MOV SI,DX; CLD; LODSB; OR AL,AL
        {0, 0x0303, {0x0E, 0x1F, 0x8B, 0xF2, 0xFC, 0xAC, 0x0A, 0xC0}},
        {0, 0x0316, {0xB0, 0x03, 0xCF}},  // MOV AL,3; IRET
        // CLI; CALL 02E5h; MOV DX,06DCh; MOV SI,...
        {0, 0x0319, {0xFA, 0xE8, 0xC8, 0xFF, 0xBA, 0xDC, 0x06, 0xBE}},
    });
    EXPECT_EQ(rows.size(), 10u);
    kt_expect_module(&boot_module, "BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFu, rows);
    // The role names stand for their entries.
    EXPECT_EQ(rt_find_entry(&boot_module, 0, 0x01A6), boot_main);
    EXPECT_EQ(rt_find_entry(&boot_module, 0, 0x0292), boot_exec);
    EXPECT_EQ(rt_find_entry(&boot_module, 0, 0x0316), boot_critical_error);
    EXPECT_EQ(rt_find_entry(&boot_module, 0, 0x0319), boot_load_drivers);
}

TEST(BootModule, TheEnglishLauncherIsTheSameTranslationUnderItsOwnName) {
    EXPECT_STREQ(en_boot_module.name, "en/BOOT.COM");
    EXPECT_EQ(en_boot_module.load_offset, boot_module.load_offset);
    EXPECT_EQ(en_boot_module.signature, boot_module.signature);
    EXPECT_EQ(en_boot_module.signature_mask, boot_module.signature_mask);
    EXPECT_EQ(en_boot_module.entries, boot_module.entries);
    EXPECT_EQ(rt_find_entry(&en_boot_module, 0, 0x0319), en_boot_load_drivers);
}

TEST(BootModule, TheTranslationsReplaceThePlaceholders) {
    EXPECT_EQ(rt_all_modules[0], &boot_module);
    EXPECT_EQ(rt_all_modules[33], &en_boot_module);
    EXPECT_EQ(rt_all_modules[0]->entries[0].func, boot_0100);
    EXPECT_EQ(rt_all_modules[33]->entries[0].func, en_boot_0100);
}

}  // namespace

}  // namespace boot_module_test
