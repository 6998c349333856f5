// The fourth stage's routines that the ninth stage's overlay carries again:
// the same steps and constants at other offsets (the ninth's ends jump to
// 0A6Ch, its two spawners make types 4Dh and 4Fh). Both overlays run the one
// body of each over their own layout; both overlays' tests run this one table
// of inputs against their own assembly, the
// ninth's polling keys and return offsets the fourth's moved by the distance
// between the two entries.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_enemy_rig.h"

// One input: the object's frame counter, direction and further fields
// (W() for words) over the differential runs' object (enemy4_at), the
// answers of services 23 and 28, the player, the records marked in use.
struct KtTwinInput {
    std::string name;
    uint16_t frame;
    uint8_t dir;
    KtFields fields = {};
    uint8_t dl23 = 3, dl28 = 0x30;
    uint16_t px = 250, py = 140;
    int used_from = -1, used_to = -1;
};

struct KtEnemyTwin {
    uint16_t fourth, ninth;         // ENEMY4's entry, ENEMY9's
    bool far_call;                  // far-called (else a near routine)
    std::vector<uint16_t> keys;     // ENEMY4's polling keys of the routine, the end key last
    std::vector<KtTwinInput> inputs;
};

// The fifteen pairs, in ENEMY4's offset order.
const std::vector<KtEnemyTwin>& kt_enemy_twins();
// The twin's offset in the ninth overlay of an offset of the fourth's
// routine (a key or a return offset).
static inline uint16_t kt_twin_ninth(const KtEnemyTwin& t, uint16_t fourth_offset) {
    return (uint16_t)(fourth_offset + (t.ninth - t.fourth));
}
