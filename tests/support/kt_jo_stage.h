// A first stage for runs of the translated main program with the real stage
// overlay: the files that the story overlay's start names through story
// service 13 (its ten-word record: tiles, palette, map, stage overlay), a
// map with a floor, and a synthetic "ENEMY1.COM" whose schedule, type
// descriptors, behaviour table and picture table name ENEMY1's own routines
// and the library's, so that the main program's object passes, map
// collision, drawing and shot tests act on objects that the real enemy
// library spawns.
#pragma once
#include <stdint.h>

#include "tests/support/kt_program.h"

// The map: KT_JO_STAGE_MAP_W x KT_JO_STAGE_MAP_H cells of 4 bytes by 16
// lines; every cell from row KT_JO_STAGE_FLOOR_ROW down is solid (attribute
// 0Fh, tile 1), the rest empty (tile 0).
enum {
    KT_JO_STAGE_MAP_W = 160,
    KT_JO_STAGE_MAP_H = 48,
    KT_JO_STAGE_FLOOR_ROW = 22,
    KT_JO_STAGE_FLOOR_Y = KT_JO_STAGE_FLOOR_ROW * 16,  // the floor's top line
};
// The stage's schedule (x in bytes, y in lines): two
// walkers, a shooter and, last, the stage end (the same lists in sections
// 0 and 1), whose object reports the
// end with service 9 on the frame it appears.
enum : uint16_t {
    KT_JO_STAGE_WALKER_1_X = 120,
    KT_JO_STAGE_WALKER_2_X = 150,
    KT_JO_STAGE_SHOOTER_X = 170,
    KT_JO_STAGE_END_X = 230,
    KT_JO_STAGE_SPAWN_Y = KT_JO_STAGE_FLOOR_Y - 12,
};
// The names of the files (JoFileName: a disk byte 0, the name, 00h).
extern const char* const kt_jo_stage_names[4];  // tiles, palette, map, stage overlay
KtBytes kt_jo_stage_tiles();    // 256 tiles a plane, tile 1 a pattern
KtBytes kt_jo_stage_palette();  // 48 bytes
KtBytes kt_jo_stage_map();
KtImage kt_jo_stage_enemy();    // the stage overlay "ENEMY1.COM"
// The ten-word record at `record` of an overlay image (a story overlay's),
// its four names placed from `names` on (14 bytes each), the slot words
// FFFFh; returns the offset after the names.
uint16_t kt_jo_stage_record(KtImage& overlay, uint16_t record, uint16_t names);
// A JoFileName at `at` of an image.
void kt_jo_stage_name(KtImage& image, uint16_t at, const char* name);
