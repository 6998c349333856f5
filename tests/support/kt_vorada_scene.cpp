/*
 * Builds scene scripts and an overlay image to run them in, and compares the video memory
 * afterwards with a picture. Word and string operands are joined with command bytes into one
 * script, which the image builder lays over its tables at a chosen offset. The page check reads
 * the global video memory directly, so it sees what has been drawn by the time of the call.
 */
#include "tests/support/kt_vorada_scene.h"

#include <stdio.h>
#include <string.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_picture.h"
#include "translated/ja/vorada/vorada.h"

KtBytes kt_vorada_word(uint16_t v) { return {(uint8_t)v, (uint8_t)(v >> 8)}; }

KtBytes kt_vorada_string(const char* s) {
    KtBytes b(s, s + strlen(s));
    b.push_back(0);
    return b;
}

KtBytes kt_vorada_every_command_script(const KtBytes& text, const char* file, uint16_t pal, uint16_t ret) {
    auto w = kt_vorada_word;
    auto str = kt_vorada_string;
    const KtBytes parts[] = {
        {0x07}, str(file), w(0xFFFF), w(0xFFFF), w(pal),             // picture on both pages
        {0x03, 0x0C}, {0x04}, w(80 * 300 + 8), text,                  // shadow, pen, characters
        {0x05, 0x02},                                                // frames
        {0x06}, w(80 * 360), w(10), w(16), {0x03},                   // box
        {0x0F}, w(0x1F00), {0x01}, w(0x1234),                        // a record
        {0x10}, str("ONE"), str("TWO"),                              // host text
        {0x11}, str(file), w(8), w(10), {0x05},                      // slot 5
        {0x12}, w(0x0005), w(pal), {0x19, 0x05}, w(pal),             // shown, drawn
        {0x09, 0x05}, w(0x0F00), {0x0A, 0x05},                       // frame, mesh
        {0x0C}, w(pal), {0x0B}, w(pal), {0x0D},                      // fades, text window
        {0x0E}, str(file), {0x14, 0x07}, {0x15, 0x01, 0x02},         // cel file, sound, PCM
        {0x16}, {0x17}, {0x18}, w(5), {0x1A},                        // waits, flip
        {0x01}, w(0), w(80 * 200), w(4), w(8), w(1), {0x02},        // block, nothing
        {0x13}, w(ret), {0x00},
    };
    KtBytes script;
    for (const KtBytes& p : parts) script.insert(script.end(), p.begin(), p.end());
    return script;
}

KtImage kt_vorada_scene_overlay(uint16_t at, const KtBytes& script) {
    KtImage image = kt_image(0, 0x4605);
    // Entry n is a word at 2n: scene 2 has its offset 0086h at bytes 4 and 5.
    for (uint16_t n = 0; n < VORADA_SCENE_COUNT; n++)
        kt_image_put(image, (uint16_t)(2 * n), kt_vorada_word((uint16_t)(0x70 + 11 * n)));
    kt_image_put_text(image, 0x000E, "kt vorada whole scene");
    kt_image_put(image, VORADA_SHOWN_PAGE, {0, 1});
    kt_image_put(image, VORADA_SKIP_ENABLED, {1});
    for (uint16_t i = 0; i < 48; i++) kt_image_put(image, (uint16_t)(VORADA_PALETTE + i), {(uint8_t)(i % 16)});
    for (uint16_t i = 0; i < 8; i++) kt_image_put(image, (uint16_t)(0x409E + i), {(uint8_t)(i % 2 ? 0 : 2)});
    // n * 17 repeats the nibble in both halves of the byte, 5 giving 55h.
    for (int n = 0; n < 16; n++) kt_image_put(image, (uint16_t)(VORADA_GLYPH_NIBBLES + n), {(uint8_t)(n * 17)});
    // C3h is a near RET, so a script call to 1180h comes straight back.
    kt_image_put(image, 0x1180, {0xC3});
    // The script goes in last and overwrites whatever it overlaps.
    kt_image_put(image, at, script);
    return image;
}

std::string kt_vorada_picture_on_pages(const KtPicPixels& pic, int x, int y) {
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < pic.height; l++)
                for (int c = 0; c < pic.width / 8; c++) {
                    uint32_t off = (uint32_t)((y + l) * 80 + x / 8 + c);
                    uint8_t got = video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES + off];
                    uint8_t want = kt_pixels_plane_byte(pic, p, c, l);
                    if (got == want) continue;
                    char s[96];
                    snprintf(s, sizeof s, "page %d plane %d line %d column %d: %02x, want %02x", page, p, l, c, got,
                             want);
                    return s;
                }
    return "";
}
