// Test support for whole scenes of the visual-scene overlay, beside the
// MAG decoder's picture rig: script operands, the script that uses every
// command, and the check of a decoded picture on both pages.
#pragma once
#include <stdint.h>

#include <string>

#include "tests/support/kt_program.h"

// A little-endian word operand; a string operand with its ending 00h.
KtBytes kt_vorada_word(uint16_t v);
KtBytes kt_vorada_string(const char* s);

// A script with every command, in this order: picture `file` on both pages
// (07h), shadow colour, pen, the characters `text`, frames, a box, a record,
// the host texts "ONE" and "TWO", `file` into slot 5, slot 5 shown and
// drawn, its frame and mesh, fades of the palette at `palette`, the text
// window, `file` as the cel file, sound 7, a PCM sample, the waits, a page
// flip, a block copy, code 02h, a call of `ret` (a RET), the end.
KtBytes kt_vorada_every_command_script(const KtBytes& text, const char* file, uint16_t palette, uint16_t ret);

// A whole-scene image of the overlay: the scene table's entries at 70h +
// 11n, the shown page, the skip allowed, a palette, the character step's
// frames, the glyph nibbles, a RET at 1180h and `script` at `at`.
KtImage kt_vorada_scene_overlay(uint16_t at, const KtBytes& script);

// "" when `pic` (kt_picture.h's) stands at (x, y) (x a multiple of 8) in both graphics pages
// as a decoder draws it, else where it does not first.
struct KtPicPixels;
std::string kt_vorada_picture_on_pages(const KtPicPixels& pic, int x, int y);
