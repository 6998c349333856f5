/*
 * Assembles a small 16-bit routine with NASM and lays it into an overlay image, together with
 * short scripts that call it, so that scene tests can read back what a script's callee saw.
 */
#include "tests/translated/ja/vorada/vorada_note_routine.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/kt_nasm.h"
#include "translated/ja/vorada/vorada.h"

namespace {

// Notes are written through CS, so they land in the image whatever DS and ES hold. AX and BX are
// not preserved.
const char* const stand_ins =
    "bits 16\n"
    "org 1100h\n"
    "text:\n"
    "inc word [cs:1006h]\n"
    "mov [cs:1010h],si\n"
    "mov [cs:1012h],cl\n"
    "mov [cs:1014h],di\n"
    "mov [cs:1016h],ds\n"
    "mov [cs:1018h],es\n"
    "push es\n"
    "push ax\n"
    "xor ax,ax\n"
    "mov es,ax\n"
    "mov ax,[es:0028h]\n"
    "mov [cs:101Ah],ax\n"
    "mov ax,[es:002Ah]\n"
    "mov [cs:101Ch],ax\n"
    "pop ax\n"
    "pop es\n"
    "mov ax,[cs:1022h]\n"
    "or ax,ax\n"
    "jz .call\n"
    "mov [cs:4398h],ax\n"
    ".call: mov bx,[cs:1020h]\n"
    "or bx,bx\n"
    "jz .back\n"
    "call bx\n"
    ".back: ret\n";

}  // namespace

void vorada_note_routine(KtImage& image, std::initializer_list<uint16_t> scripts) {
    // Assembled on the first call and kept for later ones; if that fails, the assertion returns
    // with the image untouched.
    static KtBytes code;
    if (code.empty()) {
        std::string error;
        ASSERT_TRUE(kt_nasm(stand_ins, &code, &error)) << error;
    }
    kt_image_put(image, STAND_AT, code);
    // The offset goes low byte first: 13 00 11 00.
    for (uint16_t at : scripts) kt_image_put(image, at, {0x13, (uint8_t)STAND_AT, (uint8_t)(STAND_AT >> 8), 0x00});
}
