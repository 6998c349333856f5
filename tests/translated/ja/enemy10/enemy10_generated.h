// The rows of ENEMY10's generated check, for both builds.
#pragma once
#include "tests/translated/stage_overlay_generated.h"
#include "translated/ja/enemy10/enemy10.h"

// The closings' call-back (the far pointer at +68/+70): the library's lone
// RETF at 0A6Ch.
inline void kt_enemy10_callback(CpuState* c, KtGenRand&) {
    kt_poke16(*c, kt_lin(c->ds, (uint16_t)(c->si + 68)), 0x0A6C);
    kt_poke16(*c, kt_lin(c->ds, (uint16_t)(c->si + 70)), c->cs);
}

inline std::vector<KtGenRow> kt_enemy10_generated_rows() {
    return kt_stage_rows({
        // The jump mode's phase +64: any value but 0 and 1 repeats its test
        // forever, which the description leaves unsettled and the
        // translation ends at once (the game enters the mode with 0).
        kt_gen_row(0x3D59).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_poke8(*c, kt_lin(c->ds, (uint16_t)(c->si + ENEMY10_OBJ_STATE)), (uint8_t)rand.below(2));
        }),
        // The column jumper (3A56h) on frames 0-10 (it keeps its x on
        // frame 1 and shakes about it up to frame 9) in half of the states.
        kt_gen_row(0x3A56).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) kt_stage_set_obj16(c, ENEMY_OBJ_FRAME, (uint16_t)rand.below(11));
        }),
        kt_gen_row(0x3F3C).with_setup(kt_enemy10_callback),
        kt_gen_row(0x3FED).with_setup(kt_enemy10_callback),
    });
}
