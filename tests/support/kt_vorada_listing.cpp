/*
 * Builds the overlay's listing for one build by a define put ahead of the shared body, assembles
 * it with nasm, and copies chosen stretches of the result into a test image.
 */
#include "tests/support/kt_vorada_listing.h"

#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"

// The listing's text (kt_vorada_build_listing_body.asm) after the head.
extern const char* const kt_vorada_build_listing_body;

std::string kt_vorada_build_listing(bool english) {
    return kt_listing_head(0) + (english ? "%define ENGLISH 1\n" : "%define ENGLISH 0\n") + kt_vorada_build_listing_body;
}

KtBytes kt_vorada_build_code(bool english) {
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(kt_vorada_build_listing(english), &code, &error)) << error;
    return code;
}

void kt_vorada_put_code(KtImage& image, const KtBytes& code, uint16_t from, uint16_t to) {
    // A stretch that ends past the assembled bytes fails the test and leaves the image unchanged.
    if (code.size() < to) {
        ADD_FAILURE() << "the listing ends before " << to;
        return;
    }
    kt_image_put(image, from, KtBytes(code.begin() + from, code.begin() + to));
}
