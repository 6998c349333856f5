// ENEMY3's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy3_generated_test {

// The striker (3563h), in half of the states: the player within 32 rows and
// up to 40 ahead (the side its direction faces, above 80h left), on a frame
// of the strike (low three bits 7) in half of those.
void striker_reach(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    const uint16_t ahead = (uint16_t)rand.below(41);
    const bool left = kt_host_byte(c, (uint16_t)(c->si + ENEMY_OBJ_DIRECTION)) > 0x80;
    kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(kt_stage_obj16(c, ENEMY_OBJ_X) + (left ? -ahead : ahead)));
    kt_host_set_word(c, KT_HOST_PLAYER_Y, (uint16_t)(kt_stage_obj16(c, ENEMY_OBJ_Y) + rand.below(65) - 32));
    if (rand.below(2)) kt_stage_set_obj16(c, ENEMY_OBJ_FRAME, (uint16_t)(8 * rand.below(8) + 7));
}
// The linked child (35F4h), in half of the states: its owner (word +68)
// one of the records, its pattern one of the box table's first eight.
void linked_child(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    kt_stage_set_obj16(c, 68, kt_host_record((int)rand.below(KT_HOST_RECORDS)));
    kt_stage_set_obj8(c, ENEMY_OBJ_ANIM_STEP, (uint8_t)rand.below(8));
}

const KtGenProgram enemy3_generated = kt_stage_generated(&enemy3_module, kt_stage_rows({
    kt_gen_row(0x3563).with_states(32).with_setup(striker_reach),
    kt_gen_row(0x35F4).with_setup(linked_child),
}));
KT_GENERATED_DIFF(enemy3_module, enemy3_generated);

}  // namespace enemy3_generated_test
