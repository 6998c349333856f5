// Listings of the visual-scene overlay's routines whose steps are given
// instruction by instruction, in either build: the scene entries, the glyph
// fetch, the code conversion and the character step, rebuilt as nasm source
// at their offsets (every stated offset asserted with offset_is); the scene
// entries with the sequence they share.
#pragma once
#include <stdint.h>

#include <string>

#include "tests/support/kt_program.h"

// The routines of one build: the English build's where `english`.
std::string kt_vorada_build_listing(bool english);
// The same assembled (gaps 00h); a failed assembly fails the test.
KtBytes kt_vorada_build_code(bool english);
// Copies bytes [from, to) of an assembled listing into the image.
void kt_vorada_put_code(KtImage& image, const KtBytes& code, uint16_t from, uint16_t to);

// Stretches of the listing.
enum : uint16_t {
    KT_VORADA_ENTRIES_FROM = 0x0070, KT_VORADA_ENTRIES_TO = 0x013F,
    KT_VORADA_GLYPH_FROM = 0x3AA9, KT_VORADA_GLYPH_TO = 0x3C03,
    KT_VORADA_CONVERT_FROM = 0x3E37, KT_VORADA_CONVERT_TO = 0x3E48,
    KT_VORADA_CHAR_FROM = 0x3FFE, KT_VORADA_CHAR_TO = 0x409D,
};
