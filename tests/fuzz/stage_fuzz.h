// What the stage target and its seeds share: the real descriptor of a
// stage's overlay in a build, and the keys of the input's play.
#pragma once
#include <stdint.h>

#include <vector>

#include "runtime/core/module.h"
#include "translated/programs/programs.h"

// The keys of the play, one byte a stretch of frames: bit 0 right, bit 1 the
// whip, bit 2 the jump held; bits 3-7 the stretch's length less one (1 to 32
// frames). The play lasts as long as its stretches, from the stage start on.
// In the wide form (byte 0 of the input from FUZZ_STAGE_WIDE on) a second
// byte follows each stretch's: bit 0 left, bit 1 up, bit 2 down, bit 3 the
// pause key, bit 4 the faster and bit 5 the slower speed key held.
enum : uint16_t {
    FUZZ_STAGE_RIGHT = 1, FUZZ_STAGE_WHIP = 2, FUZZ_STAGE_JUMP = 4, FUZZ_STAGE_KEY_BITS = 7,
    FUZZ_STAGE_LEFT = 8, FUZZ_STAGE_UP = 16, FUZZ_STAGE_DOWN = 32, FUZZ_STAGE_PAUSE = 64, FUZZ_STAGE_FASTER = 128,
    FUZZ_STAGE_SLOWER = 256, FUZZ_STAGE_WIDE_KEY_BITS = 511,
};
enum { FUZZ_STAGE_STRETCH_MAX = 32, FUZZ_STAGE_WIDE = 200 };

// The stretches of a play whose frame t holds the keys keys[t]; wide: the
// stretches of the wide form, with every key.
inline std::vector<uint8_t> fuzz_stage_stretches(const std::vector<uint16_t>& keys, bool wide = false) {
    const uint16_t mask = wide ? FUZZ_STAGE_WIDE_KEY_BITS : FUZZ_STAGE_KEY_BITS;
    std::vector<uint8_t> out;
    for (size_t t = 0; t < keys.size();) {
        size_t n = 1;
        while (n < FUZZ_STAGE_STRETCH_MAX && t + n < keys.size() && (keys[t + n] & mask) == (keys[t] & mask)) n++;
        out.push_back((uint8_t)((n - 1) << 3 | (keys[t] & FUZZ_STAGE_KEY_BITS)));
        if (wide) out.push_back((uint8_t)((keys[t] & mask) >> 3));
        t += n;
    }
    return out;
}

// Stage n's (1-10) overlay in build b (0 Japanese, 1 English).
inline const ModuleDescriptor* fuzz_stage_enemy_module(int b, int n) {
    static const ModuleDescriptor* const ja[10] = {&enemy1_module, &enemy2_module, &enemy3_module, &enemy4_module,
                                                   &enemy5_module, &enemy6_module, &enemy7_module, &enemy8_module,
                                                   &enemy9_module, &enemy10_module};
    if (b && n == 4) return &en_enemy4_module;
    if (b && n == 9) return &en_enemy9_module;
    if (b && n == 10) return &en_enemy10_module;
    return ja[n - 1];
}

// One input of the stage target (its layout at the head of stage_rig.cpp);
// the first call boots both builds' main programs to the stage start.
void fuzz_stage_input(const uint8_t* data, size_t size);
// The camera (x in bytes, y in lines), the player's world point
// (jo_player_x, _y: his map cell is x / 4, y / 16) and the main program's
// frame passes up to then (the changes of its frame parity, which each pass
// of the stage's loop toggles; a pass lasts a frame or more) of each frame of
// the last input's play in turn, from its first frame in the stage: at most
// `room` frames into `out`; returns how many.
struct FuzzStageCamera {
    uint16_t x, y;
    uint16_t player_x, player_y;
    uint16_t passes;
};
int fuzz_stage_cameras(FuzzStageCamera* out, int room);
// Whether the last input's play ended by a fatal error (the program's
// refusal, such as code that would run in the interpreter) or a halt.
bool fuzz_stage_refused();
