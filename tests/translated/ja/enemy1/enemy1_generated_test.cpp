// ENEMY1's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/ja/enemy1/enemy1.h"
#include "translated/programs/programs.h"

namespace enemy1_generated_test {

uint16_t obj_word(CpuState* c, uint16_t field) { return kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->si + field))); }

// The stage's inner entries with what the instructions before them left:
// 3FEBh AX = camera y (the line test then meets the object's y in half of
// the states); 4049h AX = the object's x with bit 0 cleared and CX the
// player's x, in half of the states the same but for bit 0; 40D0h DI the
// parent's record, BP an entry of the offset table at 4094h, AX near the
// parent's y; 4144h AL = 33h and AH the part's own slot.
const KtGenProgram enemy1_generated = kt_stage_generated(
    &enemy1_module,
    kt_stage_rows({
        kt_gen_row(0x3FEB).with_setup([](CpuState* c, KtGenRand& rand) {
            c->ax = kt_peek16(*c, kt_lin(c->cs, ENEMY_HOST_DX));
            if (rand.below(2))
                kt_poke16(*c, kt_lin(c->ds, (uint16_t)(c->si + ENEMY_OBJ_Y)),
                          (uint16_t)(c->ax + 0x5A + rand.below(3) - 1));
        }),
        kt_gen_row(0x4049).with_setup([](CpuState* c, KtGenRand& rand) {
            c->ax = (uint16_t)(obj_word(c, ENEMY_OBJ_X) & 0xFFFE);
            if (rand.below(2)) c->cx = (uint16_t)(c->ax | rand.below(2));
        }),
        kt_gen_row(0x40D0).with_setup([](CpuState* c, KtGenRand& rand) {
            c->di = kt_host_record((int)rand.below(KT_HOST_RECORDS));
            c->bp = (uint16_t)(ENEMY1_PART_OFFSETS + 4 * rand.below(4));
            c->ax = (uint16_t)(kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->di + ENEMY_OBJ_Y))) -
                               kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->di + ENEMY_OBJ_DY))));
        }),
        // The charging walker, in half of the states: the player within 30
        // to the side and 36 up or down, from frame 0 to 19, at animation
        // step 1 in half of those.
        kt_gen_row(0x3944).with_setup([](CpuState* c, KtGenRand& rand) {
            if (!rand.below(2)) return;
            kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(obj_word(c, ENEMY_OBJ_X) + rand.below(61) - 30));
            kt_host_set_word(c, KT_HOST_PLAYER_Y, (uint16_t)(obj_word(c, ENEMY_OBJ_Y) + rand.below(73) - 36));
            kt_stage_set_obj16(c, ENEMY_OBJ_FRAME, (uint16_t)rand.below(20));
            if (rand.below(2)) kt_stage_set_obj8(c, ENEMY_OBJ_ANIM_STEP, 1);
        }),
        // The circling flyer, in half of the states: a direction that the
        // turn of 3 brings into 64-96 with the player about the flyer's x, or
        // into 176-192 with the player about 70 right of the camera.
        kt_gen_row(0x4005).with_setup([](CpuState* c, KtGenRand& rand) {
            if (!rand.below(2)) return;
            const bool right = rand.below(2);
            kt_stage_set_obj8(c, ENEMY_OBJ_DIRECTION, (uint8_t)(right ? 60 + rand.below(35) : 172 + rand.below(19)));
            const uint16_t at = right ? obj_word(c, ENEMY_OBJ_X) : (uint16_t)(kt_peek16(*c, kt_lin(c->cs, ENEMY_HOST_CX)) + 70);
            kt_host_set_word(c, KT_HOST_PLAYER_X, (uint16_t)(at + rand.below(41) - 20));
        }),
        kt_gen_row(0x4144).with_setup([](CpuState* c, KtGenRand&) {
            const uint16_t slot = (uint16_t)((c->si - KT_HOST_OBJECT_TABLE) / 128);
            c->ax = (uint16_t)(slot << 8 | 0x33);
        }),
    }));
KT_GENERATED_DIFF(enemy1_module, enemy1_generated);

}  // namespace enemy1_generated_test
