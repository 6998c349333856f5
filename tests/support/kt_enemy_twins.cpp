// The inputs of the fourth and ninth stages' shared routines (the issue's
// edge cases for each: thresholds, frames where a switch acts, the draws'
// ends, a full table).
#include "tests/support/kt_enemy_twins.h"

#include "translated/modules/enemylib/enemylib.h"

namespace {

// Pairs every frame with each direction, frame by frame, and gives all the inputs the same fields:
// three frames with two directions make six inputs, with names such as "frame 1 dir 240".
std::vector<KtTwinInput> frames(std::initializer_list<uint16_t> list, std::initializer_list<uint8_t> dirs,
                                KtFields fields = {}) {
    std::vector<KtTwinInput> out;
    for (uint16_t f : list)
        for (uint8_t d : dirs) {
            KtTwinInput k;
            k.name = "frame " + std::to_string(f) + " dir " + std::to_string(d);
            k.frame = f, k.dir = d, k.fields = fields;
            out.push_back(k);
        }
    return out;
}

std::vector<KtTwinInput> plus(std::vector<KtTwinInput> a, const std::vector<KtTwinInput>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The name is copied into the input's string, so a caller may pass c_str() of a temporary built in
// the same call.
KtTwinInput in(const char* name, uint16_t frame, uint8_t dir, KtFields fields = {}) {
    KtTwinInput k;
    k.name = name, k.frame = frame, k.dir = dir, k.fields = fields;
    return k;
}

// Changes its own copy and returns it, so these helpers nest around in() and whatever they do not
// touch keeps its default.
KtTwinInput with_player(KtTwinInput k, uint16_t px, uint16_t py) {
    k.px = px, k.py = py;
    return k;
}
KtTwinInput with_draws(KtTwinInput k, uint8_t dl23, uint8_t dl28 = 0x30) {
    k.dl23 = dl23, k.dl28 = dl28;
    return k;
}
KtTwinInput with_used(KtTwinInput k, int from, int to) {
    k.used_from = from, k.used_to = to;
    return k;
}

const int STEP = ENEMY_OBJ_ANIM_STEP, SCR = ENEMY_OBJ_SCRATCH, VIEW = ENEMY_OBJ_IN_VIEW;

std::vector<KtEnemyTwin> make() {
    std::vector<KtEnemyTwin> t;
    // The ninth's entry lies 70h above the fourth's in the rows up to 3750h and FDh below it from
    // 3AA0h on. kt_twin_ninth applies that distance to the keys: 37F2h here becomes 3862h.
    t.push_back({0x37D5, 0x3845, true, {0x37F2}, frames({0, 1, 2}, {0x10, 0xF0})});
    t.push_back({0x37F5, 0x3865, true, {0x3827},
                 {in("pattern 2 in view", 3, 0x30, {{STEP, 2}}), in("pattern 2 out of view", 3, 0x30, {{STEP, 2}, {VIEW, 0}}),
                  in("pattern 3", 3, 0x30, {{STEP, 3}})}});
    t.push_back({0x382A, 0x389A, true, {0x3839},
                 plus(frames({1}, {0x40, 0xC0}), {in("blocked", 1, 0x40, {{ENEMY_OBJ_BLOCKED, 1}})})});
    t.push_back({0x383C, 0x38AC, true, {0x385A}, frames({1, 2, 19, 20, 21}, {0x40})});
    t.push_back({0x385D, 0x38CD, true, {0x3872}, frames({8, 9, 16}, {0x20, 0x40})});
    t.push_back({0x3750, 0x37C0, false, {0x378B},
                 {with_draws(in("room for all", 3, 0x40), 0), with_draws(in("draws 63 and 7", 3, 0x40), 63),
                  with_used(with_draws(in("eight free", 3, 0x40), 7), 8, 23),
                  with_used(with_draws(in("full", 3, 0x40), 7), 0, 24)}});
    t.push_back({0x3AA0, 0x39A3, true, {0x3ABB}, frames({4, 5, 6, 7}, {0x40})});
    t.push_back({0x3ABE, 0x39C1, true, {0x3AFE},
                 {with_draws(in("frame 14", 14, 0x40), 0), with_draws(in("frame 15, draw 0", 15, 0x40), 0),
                  with_draws(in("frame 15, draw 69", 15, 0x40), 69), with_draws(in("frame 15, draw 99", 15, 0xC0), 99)}});
    t.push_back({0x3B01, 0x3A04, true, {0x3B2F},
                 frames({7, 39, 40, 41}, {0x40}, {{ENEMY_OBJ_FLAGS, 1}, {ENEMY_OBJ_CONTACT, 1}})});
    std::vector<KtTwinInput> attack = frames({5, 6, 7, 8}, {0x40});
    // The labels measure from an object at x 300, y 150: 328 and 272 are 28 to either side, 125 is
    // 25 above, 210 is 60 below. x 328 against 329 steps over the limit between B and C.
    const struct {
        const char* what;
        uint16_t x, y;
    } places[] = {{"A: 25 above, far", 600, 125}, {"A: 25 below", 10, 175}, {"B: 28 to the side, 60 below", 328, 210},
                  {"B: 28, 61 below", 272, 211}, {"C: 29 to the side", 329, 210}, {"C: out of the band", 300, 451}};
    // Six places by three directions add 18 inputs, all at frame 6, to the four plain frames.
    for (const auto& p : places)
        for (uint8_t d : {0x40, 0x80, 0xC0})
            attack.push_back(with_player(in((std::string(p.what) + " dir " + std::to_string(d)).c_str(), 6, d), p.x, p.y));
    attack.push_back(with_used(with_player(in("B1 with a full table", 6, 0x40), 300, 300), 0, 24));
    // The end key 3B87h stands last although it is the lowest offset, so this list must not be
    // sorted.
    t.push_back({0x3B42, 0x3A45, true, {0x3BD3, 0x3C20, 0x3C46, 0x3C77, 0x3B87}, attack});
    t.push_back({0x3C7A, 0x3B7D, true, {0x3C85}, frames({2, 3}, {0x10})});
    // The bouncer by its place in the view (camera 200, 100).
    std::vector<KtTwinInput> bounce;
    // DX is y less 100 and CX is x less 200: y 116 gives DX 16, x 279 gives CX 79, and the corner
    // is CX 90, DX 10.
    const struct {
        const char* what;
        uint16_t x, y;
    } at[] = {{"DX 16", 220, 116}, {"DX 17", 220, 117}, {"DX 191", 220, 291}, {"DX 192", 220, 292},
              {"CX 79", 279, 150}, {"CX 80", 280, 150}, {"left of the camera", 199, 150}, {"a corner", 290, 110}};
    for (const auto& p : at) bounce.push_back(in(p.what, 2, 0x30, {{W(ENEMY_OBJ_X), p.x}, {W(ENEMY_OBJ_Y), p.y}}));
    t.push_back({0x3C88, 0x3B8B, true, {0x3CED}, bounce});
    t.push_back({0x3CF0, 0x3BF3, true, {0x3D15},
                 plus(frames({1}, {0x10}), {in("landed", 1, 0x10, {{ENEMY_OBJ_ON_GROUND, 1}})})});
    t.push_back({0x3D18, 0x3C1B, true, {0x3D6C}, frames({1, 3, 4, 5, 8, 12, 0xFFFC}, {0x40})});
    std::vector<KtTwinInput> curve;
    // The animation bytes that the facing step clears set; directions on
    // both sides of a change of the eight facings (0Fh and 10h).
    const int COUNT = ENEMY_OBJ_ANIM_COUNT, BRANCH = ENEMY_OBJ_ANIM_BRANCH;
    // The aim goes in as service 28's answer; 3Fh, 81h and C1h each lie one beside 64, 128 and
    // 192.
    for (uint8_t aim : {64, 128, 192, 0x3F, 0x81, 0xC1, 0, 0x0F})
        curve.push_back(with_draws(in(("frame 1 aim " + std::to_string(aim)).c_str(), 1, 0x10, {{COUNT, 3}, {BRANCH, 4}}), 3, aim));
    // FEh is -2 as a byte, so each frame runs with a step either way.
    for (uint16_t f : {12, 13, 20, 21, 25, 26, 30, 31})
        for (uint8_t step : {2, 0xFE})
            curve.push_back(in(("frame " + std::to_string(f) + " step " + std::to_string(step)).c_str(), f, 0x70,
                               {{SCR, step}, {COUNT, 3}, {BRANCH, 4}}));
    // 0Dh plus the step of 2 gives 0Fh, the last direction before the change at 10h.
    curve.push_back(in("frame 13 step 2 to 0Fh", 13, 0x0D, {{SCR, 2}, {COUNT, 3}}));
    t.push_back({0x3D7C, 0x3C7F, true, {0x3E06}, curve});
    return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold references into it.
const std::vector<KtEnemyTwin>& kt_enemy_twins() {
    static const std::vector<KtEnemyTwin> all = make();
    return all;
}
