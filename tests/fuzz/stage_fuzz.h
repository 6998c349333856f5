// What the stage target and its seeds share: the real descriptor of a
// stage's overlay in a build.
#pragma once
#include "runtime/core/module.h"
#include "translated/programs/programs.h"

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
