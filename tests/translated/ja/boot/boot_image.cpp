/*
 * Builds a stand-alone launcher image from a few known code bytes plus names, tails and messages,
 * and gives tests the steps to run it. SetUp() fills the `image` member; a test may then patch it
 * or change `descriptor` before install() writes BOOT.COM and registers a twin from the two.
 * Programs the launcher starts come either from put_all_untranslated() or, for the board check,
 * from install_for_drivers().
 */
#include "tests/translated/ja/boot/boot_image.h"

#include "tests/translated/ja/ongchk/ongchk_image.h"

#include <stdio.h>

#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

const char* const BOOT_TEXT_EXEC_FAILED = "kt: exec failed\r\n";
const char* const BOOT_TEXT_RESIZE_FAILED = "kt: resize failed\r\n";
const char* const BOOT_TEXT_NO_MEMORY = "kt: not enough memory\r\n";
const char* const BOOT_TEXT_LOADED = "kt: drivers loaded\r\n";
const char* const BOOT_TEXT_BAD_MACHINE = "kt: not a PC-9801\r\n";

KtImage boot_image() {
    // COM offsets start at 0100h, so this leaves 740h bytes. The last message, 19 characters and
    // its '$' at 0813h, ends before 0827h.
    KtImage im = kt_image(0x100, 0x0840 - 0x100);
    // Code bytes at the entries whose bytes are known.
    kt_image_put(im, 0x0100, {0xE9, 0xA3, 0x00});  // JMP 01A6h
    // Ten bytes cover two entries: the message and halt at 026Fh, whose EB FD jumps back to the
    // HLT at 0275h, and the lone IRET (CFh) at 0278h.
    kt_image_put(im, 0x026F, {0xBA, 0x69, 0x01, 0xE8, 0x8E, 0x00, 0xF4, 0xEB, 0xFD, 0xCF});
    kt_image_put(im, 0x0316, {0xB0, 0x03, 0xCF});
    // Names and tails (tails end with 00h or 0Dh).
    kt_image_put_text(im, BOOT_NAME_MAIN, std::string("JO.EXE", 7));
    kt_image_put(im, BOOT_TAIL_PLAIN, {0x0D, 0x00});
    kt_image_put_text(im, BOOT_TAIL_OLD_MUSIC, std::string("old board", 10));
    kt_image_put_text(im, BOOT_TAIL_PMD_FIRST, "pmd first\r");
    kt_image_put_text(im, BOOT_TAIL_PMD_SECOND, std::string("pmd second", 11));
    kt_image_put_text(im, BOOT_TAIL_PPSDRV, "pp\r");
    kt_image_put_text(im, BOOT_TAIL_PDR, std::string("pd", 3));
    kt_image_put_text(im, BOOT_NAME_LOGO, std::string("VORNLOGO.EXE", 13));
    kt_image_put_text(im, BOOT_NAME_ONGCHK, std::string("ONGCHK.COM", 11));
    kt_image_put_text(im, BOOT_NAME_OLD_MUSIC, std::string("PMD.COM", 8));
    kt_image_put_text(im, BOOT_NAME_PMDB2, std::string("PMDB2.COM", 10));
    kt_image_put_text(im, BOOT_NAME_PDR, std::string("PDR.COM", 8));
    kt_image_put_text(im, BOOT_NAME_PPSDRV, std::string("PPSDRV.COM", 11));
    kt_image_put_text(im, BOOT_NAME_OPENING, std::string("OP.COM", 7));
    // Messages: ASCIIZ for the failures, '$' for the two DOS prints.
    kt_image_put_text(im, BOOT_MSG_EXEC_FAILED, std::string(BOOT_TEXT_EXEC_FAILED) + '\0');
    kt_image_put_text(im, BOOT_MSG_RESIZE_FAILED, std::string(BOOT_TEXT_RESIZE_FAILED) + '\0');
    kt_image_put_text(im, BOOT_MSG_NO_MEMORY, std::string(BOOT_TEXT_NO_MEMORY) + '\0');
    kt_image_put_text(im, BOOT_MSG_LOADED, std::string(BOOT_TEXT_LOADED) + '$');
    kt_image_put_text(im, BOOT_MSG_BAD_MACHINE, std::string(BOOT_TEXT_BAD_MACHINE) + '$');
    return im;
}

std::string boot_exec_line(const char* name, const char* tail, int code) {
    char line[256];
    // A line over 255 characters would be cut and lose its newline.
    snprintf(line, sizeof line, "EXEC %-14s tail=\"%s\" -> return code %d\n", name, tail, code);
    return line;
}

void BootTest::SetUp() {
    KtProgramTest::SetUp();
    image = boot_image();
}

void BootTest::install() {
    put_program("BOOT.COM", image);
    kt_program_twin(descriptor, image);
}

void BootTest::install_for_drivers() {
    // 0Dh over the first character ends the tail at once; the old text stays behind it. This must
    // precede install(), which takes the image as it stands.
    kt_image_put(image, BOOT_TAIL_PMD_SECOND, {0x0D});
    kt_image_put(image, BOOT_TAIL_PPSDRV, {0x0D});
    kt_image_put(image, BOOT_TAIL_PDR, {0x0D});
    install();
    KtImage check = ongchk_image();
    put_program("ONGCHK.COM", check);
    kt_program_add(&ongchk_module);
}

void BootTest::put_all_untranslated() {
    static const char* const names[] = {"ONGCHK.COM", "PDR.COM",      "PPSDRV.COM", "PMDB2.COM",
                                        "PMD.COM",    "VORNLOGO.EXE", "OP.COM",     "JO.EXE"};
    for (const char* n : names) put_untranslated(n);
}
