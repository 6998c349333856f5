/*
 * Assembles a small 16-bit program once, copies its body and an entry jump into an image, and
 * builds a module descriptor whose table lacks that entry's row, so a call there reaches the
 * copied bytes.
 */
#include "tests/translated/ja/vorada/vorada_stand_ins.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/kt_nasm.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/modules/modules.h"

namespace {

// Stores go through CS, leaving the caller's DS untouched. Vector 0Ah lies at 0Ah * 4 = 28h in
// segment 0. The padding puts the jump at 40A6h.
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
    ".back: ret\n"
    "times 40A6h-($-$$)-1100h db 0\n"
    "jmp text\n";

}  // namespace

void vorada_text_stand_in(KtImage& image) {
    static KtBytes code;
    if (code.empty()) {
        std::string error;
        ASSERT_TRUE(kt_nasm(stand_ins, &code, &error)) << error;
    }
    // Only the stand-in's own stretches: the body at 1100h and the jump.
    const uint16_t at = VORADA_RUN_TEXT;
    kt_image_put(image, 0x1100, KtBytes(code.begin(), code.begin() + 0x100));
    // The code starts at 1100h, so the jump sits at index 40A6h - 1100h = 2FA6h; a near jump takes
    // three bytes.
    kt_image_put(image, at, KtBytes(code.begin() + (at - 0x1100), code.begin() + (at - 0x1100) + 3));
}


const ModuleDescriptor* vorada_without_interpreter() {
    static ModuleEntry rows[VORADA_ENTRY_COUNT + 1];
    static ModuleDescriptor d;
    if (!d.entries) {
        size_t n = 0;
        for (const ModuleEntry* e = vorada_module.entries; e->func; e++)
            if (e->off != VORADA_RUN_TEXT) rows[n++] = *e;
        // Walks over the table stop at a null func, hence the extra slot.
        rows[n] = ModuleEntry{0, 0, nullptr, 0, 0};
        d = vorada_module;
        d.entries = rows;
    }
    return &d;
}
