// The burst's draws as a differential run sees the words its caller saved
// around them: service 23 answers DL from the host's data as usual and also
// keeps the 24 words above SP at each call (the burst's saved BP and
// registers among them) in the host's data, so that the memory the two runs
// end with differs when the translation saves its registers in another
// order than the listing (words that the next calls overwrite otherwise).
#pragma once
#include "tests/translated/modules/enemylib/enemylib_diff.h"

enum : uint16_t {
    BURST_KEPT_COUNT = 0x9FFF,  // how many draws were made
    BURST_KEPT = 0xA000,        // 48 bytes per draw
};

// A service that first keeps the 24 words above SP as above, then does what
// `inner` does (nothing when empty): the return words of the calls in
// progress reach the memory that the runs are compared by.
inline KtHostService kt_service_keeping_stack(KtHostService inner) {
    return [inner](CpuState* c) {
        uint8_t n = kt_host_byte(c, BURST_KEPT_COUNT);
        for (uint16_t k = 0; k < 48; k++)
            kt_host_set_byte(c, (uint16_t)(BURST_KEPT + 48 * n + k),
                             kt_peek8(*c, kt_lin(c->ss, (uint16_t)(c->sp + k))));
        kt_host_set_byte(c, BURST_KEPT_COUNT, (uint8_t)(n + 1));
        if (inner) inner(c);
    };
}

inline KtHostService kt_burst_draw_keeping_stack() {
    return kt_service_keeping_stack([](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + 23)); });
}

// The burst at `entry` of the overlay `ov` (an index of the fixture's
// descriptors) against its listing with the draw service above, with no
// records reserved and with 15, the object moving along `dir`. `f` is the
// overlay's differential fixture.
template <class F>
void kt_burst_saved_words_expect(F& f, int ov, uint16_t entry, TranslatedFn fn, uint8_t dir) {
    f.host.enemy[23] = kt_burst_draw_keeping_stack();
    KtEnemyImage im = f.stage_image();
    KtDiffRoutine s = f.diff(im, ov, entry, fn, false);
    std::vector<KtDiffCase> cases;
    for (int reserved : {0, 15})
        cases.push_back({"reserved " + std::to_string(reserved), f.regs(moving(dir, [=](CpuState* c) {
                             obj8(c, ENEMY_OBJ_IN_USE, 1);
                             for (int k = 0, left = reserved; k < 24 && left > 0; k++)
                                 if (k != OBJ) rec8(c, k, ENEMY_OBJ_IN_USE, 1), left--;
                             answer(c, 23, 9);
                             c->bp = 0x1357;
                         }))});
    f.expect(s, cases);
}
