// The launcher "BOOT.COM": machine checks, interrupt vectors, its own memory
// block, then EXEC of the board check, the sound drivers, the logo, the
// opening and, for ever, the main game program. A COM program: CS = DS = ES =
// SS = its PSP; every name, tail and message is read from its image.
//
// Its functions are exactly its entry addresses; the routines are short, so
// all memory, stack and flag work is inline (no out-of-line copies).
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"
#include "translated/ja/boot/boot_entries.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define BOOT_IMAGE 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFu

RT_DECLARE_ENTRIES(BOOT_ENTRIES, boot)

// The entry table, shared with the English build's launcher.
extern const ModuleEntry boot_entries[];

// Image offsets of the launcher's data.
enum : uint16_t {
    BOOT_ENV_SEGMENT = 0x002C,    // environment segment, in its PSP
    BOOT_TAIL_BUFFER = 0x0080,    // PSP command-tail area, reused for every EXEC
    BOOT_EXEC_BLOCK = 0x0108,     // EXEC parameter block, 14 bytes
    BOOT_FCB1 = 0x0116,
    BOOT_FCB2 = 0x013B,
    BOOT_NAME_MAIN = 0x0160,      // "JO.EXE"
    BOOT_TAIL_PLAIN = 0x0167,     // tail of the main program, logo, opening, board check
    BOOT_MSG_EXEC_FAILED = 0x0169,
    BOOT_MSG_RESIZE_FAILED = 0x0188,
    BOOT_TAIL_OLD_MUSIC = 0x0682,  // music driver of boards without the OPNA
    BOOT_TAIL_PMD_FIRST = 0x0693,  // board check 2, or above 3
    BOOT_TAIL_PMD_SECOND = 0x06AE, // board check 3
    BOOT_TAIL_PPSDRV = 0x06C8,
    BOOT_TAIL_PDR = 0x06CC,
    BOOT_NAME_LOGO = 0x06CF,      // "VORNLOGO.EXE"
    BOOT_NAME_ONGCHK = 0x06DC,    // "ONGCHK.COM"
    BOOT_NAME_OLD_MUSIC = 0x06E7, // 7-character name, no translation exists
    BOOT_NAME_PMDB2 = 0x06EF,
    BOOT_NAME_PDR = 0x06F9,
    BOOT_NAME_PPSDRV = 0x0701,
    BOOT_NAME_OPENING = 0x070C,   // "OP.COM"
    BOOT_MSG_NO_MEMORY = 0x0713,  // fewer than 8480h paragraphs free
    BOOT_MSG_LOADED = 0x07F9,     // '$'-terminated, after the drivers
    BOOT_MSG_BAD_MACHINE = 0x0813,  // '$'-terminated, port 31h bit 7 clear
};
