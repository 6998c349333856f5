#include "tests/support/kt_jo_stage.h"

#include <string.h>

#include "tests/support/kt_enemy.h"
#include "translated/ja/enemy1/enemy1.h"

const char* const kt_jo_stage_names[4] = {"ST1.TIL", "ST1.PAL", "ST1.MAP", "ENEMY1.COM"};

KtBytes kt_jo_stage_tiles() {
    // Four planes of 256 tiles of 64 bytes (4 bytes by 16 lines); tile 1 a
    // pattern that differs between planes, every other tile empty.
    KtBytes b(4 * 0x4000, 0);
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 64; i++) b[(size_t)(p * 0x4000 + 64 + i)] = (uint8_t)((i * 37 + p * 11) | (p == 1));
    return b;
}

KtBytes kt_jo_stage_palette() {
    KtBytes b(48);
    for (int i = 0; i < 48; i++) b[(size_t)i] = (uint8_t)(i * 5 % 16);
    return b;
}

KtBytes kt_jo_stage_map() {
    const int w = KT_JO_STAGE_MAP_W, h = KT_JO_STAGE_MAP_H;
    KtBytes b(4 + 2 * (size_t)(w * h), 0);
    b[0] = (uint8_t)w, b[1] = (uint8_t)(w >> 8), b[2] = (uint8_t)h, b[3] = (uint8_t)(h >> 8);
    for (int y = KT_JO_STAGE_FLOOR_ROW; y < h; y++)
        for (int x = 0; x < w; x++) {
            b[(size_t)(4 + y * w + x)] = 1;
            b[(size_t)(4 + w * h + y * w + x)] = 0x0F;
        }
    return b;
}

void kt_jo_stage_name(KtImage& image, uint16_t at, const char* name) {
    KtBytes b{0};
    for (const char* p = name; *p; p++) b.push_back((uint8_t)*p);
    b.push_back(0);
    kt_image_put(image, at, b);
}

uint16_t kt_jo_stage_record(KtImage& overlay, uint16_t record, uint16_t names) {
    for (int w = 0; w < 10; w++) {
        uint16_t v = w < 4 ? (uint16_t)(names + 14 * w) : (uint16_t)0xFFFF;
        kt_image_put(overlay, (uint16_t)(record + 2 * w), {(uint8_t)v, (uint8_t)(v >> 8)});
    }
    for (int w = 0; w < 4; w++) kt_jo_stage_name(overlay, (uint16_t)(names + 14 * w), kt_jo_stage_names[w]);
    return (uint16_t)(names + 14 * 4);
}

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    SETS = 0x26D0,      // eight picture sets, each the pattern
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
};

}  // namespace

KtImage kt_jo_stage_enemy() {
    KtEnemyImage im = kt_enemy_image("ENEMY1.COM", 0x51);
    // Init: the marked walk; spawn: the library's spawn entry; tick: the
    // full walk on request, the edge pass and the marked walk.
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: walkers, the shooter, its shots, the stage
    // end and what the stage end leaves, where the end's sweep sends its
    // class.
    const struct {
        int group;
        uint16_t modes[2];
    } groups[] = {{1, {0x37DE, 0x3809}}, {2, {0x3A67, 0}}, {3, {0x3A9C, 0}},
                  {8, {0x428E, 0}},      {9, {0x1090, 0}}, {19, {0x428B, 0}}};
    uint16_t at = BEHAVIOURS + 2 * 20;
    for (const auto& g : groups) {
        kt_enemy_word(im, (uint16_t)(BEHAVIOURS + 2 * g.group), at);
        for (uint16_t r : g.modes)
            if (r) kt_enemy_word(im, at, r), at += 2;
    }
    const struct {
        int type, group;
        uint8_t cls, gravity, map, contact, speed_x;
    } types[] = {{1, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 0, 0, 1, 0}, {6, 8, 1, 0, 0, 0, 0},
                 {23, 9, 0, 0, 0, 0, 0}, {75, 3, 0, 0, 0, 1, 2}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.cls, d.strength = 2, d.gravity = t.gravity, d.map_collision = t.map;
        d.contact = t.contact, d.group = (uint8_t)t.group, d.half_width = 2, d.half_height = 8;
        d.speed_x = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x428B;
        kt_enemy_type(im, t.type, d);
    }
    // Every type drawn as sprite 0 of slot 0; the walker's behaviour picks
    // a picture set (its facing), so its word names a table of sets.
    for (int t = 0; t < 100; t++) kt_enemy_word(im, (uint16_t)(PICTURES + 2 * t), t == 1 ? SETS : PATTERN);
    for (int s = 0; s < 8; s++) kt_enemy_word(im, (uint16_t)(SETS + 2 * s), PATTERN);
    kt_enemy_word(im, PATTERN, 0x0000);
    kt_enemy_word(im, PATTERN + 2, 0x0000);
    kt_enemy_word(im, PATTERN + 4, 0xFFFF);
    // The same lists in sections 0 and 1 (the story's start may set either).
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{KT_JO_STAGE_WALKER_1_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF},
                          {KT_JO_STAGE_SHOOTER_X, KT_JO_STAGE_SPAWN_Y, 2, 192, 0xFF},
                          {KT_JO_STAGE_END_X, KT_JO_STAGE_SPAWN_Y, 6, 0, 0xFF}},
                         {{KT_JO_STAGE_WALKER_2_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF}});
    return im.image;
}
