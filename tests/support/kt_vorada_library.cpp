// The visual library of the overlay that both builds run (the host link, the
// display set-up, the pages and the graphics scroll, the picture placement,
// the page and plane copies, the text window, the tiles, the box and the
// cels, the glyph cells), rebuilt from their steps as a nasm listing at the overlay's
// offsets; every stated entry, return and polling offset and the variables'
// offsets are asserted.
#include "tests/support/kt_vorada_library.h"

#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_vorada.h"

// The listing's text (kt_vorada_library_listing_body.asm) after the head.
extern const char* const kt_vorada_library_listing_body;
std::string kt_vorada_library_listing() { return kt_listing_head(0) + kt_vorada_library_listing_body; }

KtDiffRoutine kt_vorada_library_routine(const ModuleDescriptor* module, uint16_t seg, uint16_t entry,
                                        TranslatedFn fn) {
    KtDiffRoutine s;
    s.module = module;
    s.image = kt_vorada_image();
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(kt_vorada_library_listing(), &code, &error)) << error;
    if (code.size() > 0x20) kt_image_put(s.image, 0x20, KtBytes(code.begin() + 0x20, code.end()));
    s.seg = seg;
    s.sp = 0xFF00;
    s.entry = entry;
    s.fn = fn;
    return s;
}
