// The picture decoder of the synthetic game and the title picture it decodes
// (apart from kt_game.cpp: its pixel type is the picture tests' own).
#include "tests/support/kt_game.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"

// Image and picture file both start from the options of magload_layout, so a change of layout here
// must also be made in kt_game_title_mag.
KtImage kt_game_magload_image() {
    KtPicBytes mag = picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, picrig::rig_options(&magload_layout));
    return KtImage{0, KtBytes(mag.begin(), mag.end())};
}

// Takes screen positions: blocks 8 pixels wide and 4 lines high share a colour, so 64, 48 gives (8
// + 12) & 15 = 4.
uint8_t kt_game_title_pixel(int x, int y) { return (uint8_t)((x / 8 + y / 4) & 15); }

// Each component runs through all 16 levels once, so no two entries share a value in it; entry 1
// gives 30h, E0h, 50h.
uint8_t kt_game_title_palette(int entry, int component) {
    static const uint8_t green[16] = {0, 3, 5, 7, 9, 11, 13, 15, 2, 4, 6, 8, 10, 12, 14, 1};
    int g = green[entry], r = 15 - entry, b = (entry * 5) & 15;
    return (uint8_t)((component == 0 ? g : component == 1 ? r : b) << 4);
}

KtBytes kt_game_title_mag() {
    KtPicOptions o = picrig::rig_options(&magload_layout);
    o.x1 = KT_GAME_TITLE_X;
    o.y1 = KT_GAME_TITLE_Y;
    // The right and bottom edges are inclusive: 319 and 143.
    o.x2 = KT_GAME_TITLE_X + KT_GAME_TITLE_W - 1;
    o.y2 = KT_GAME_TITLE_Y + KT_GAME_TITLE_H - 1;
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) o.palette[3 * i + c] = kt_game_title_palette(i, c);
    KtPicPixels pic = kt_pixels(KT_GAME_TITLE_W, KT_GAME_TITLE_H, [](int x, int y) {
        return kt_game_title_pixel(KT_GAME_TITLE_X + x, KT_GAME_TITLE_Y + y);
    });
    KtPicEncoded e = kt_pic_encode(pic, o);
    return KtBytes(e.file.begin(), e.file.end());
}
