// The stage's own routines against their listing (kt_enemy1_stage_listing.asm)
// in the differential runner: per routine the inputs on both sides of each
// of its tests, so that the registers, the record, the calls' return
// offsets on the stack, the services and the instruction count at the one
// polling point of each path are compared.
#include "tests/translated/ja/enemy1/enemy1_rig.h"
#include "tests/translated/stage_overlay_diff.h"

namespace enemy1_stage_diff_test {

namespace {

enum : int {
    GND = ENEMY_OBJ_ON_GROUND, BLK = ENEMY_OBJ_BLOCKED, STEP = ENEMY_OBJ_ANIM_STEP, STR = ENEMY_OBJ_STRENGTH,
    DIR = ENEMY_OBJ_DIRECTION, SPX = ENEMY_OBJ_SPEED_X, MODE = ENEMY_OBJ_MODE, VIEW = ENEMY_OBJ_IN_VIEW,
    PARENT = ENEMY_OBJ_PARENT, KEPT = ENEMY1_OBJ_COUNT, SHOT = ENEMY1_OBJ_SHOT, POS = ENEMY1_OBJ_POSITION,
};
const int FRAME = W(ENEMY_OBJ_FRAME), CYCLE = W(ENEMY1_OBJ_CYCLE);
enum { PARENT_SLOT = 5 };

struct KtEnemy1StageDiff : KtStageDiff {
    KtEnemy1StageDiff() : KtStageDiff(kt_enemy1_overlay) {}

    // The object at (300, 150) facing right, gravity on, falling at 5,
    // with `fields`; the player at (px, 150); service 6 answering `ahead`.
    std::function<void(CpuState*)> object(KtFields fields, uint16_t px = 250, uint8_t ahead = 1) {
        return regs(moving(64, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_MODE, 2);
            obj8(c, ENEMY_OBJ_STRENGTH, 100);
            obj16(c, ENEMY_OBJ_HALF_WIDTH, 6);
            obj8(c, ENEMY_OBJ_GRAVITY, 1);
            obj8(c, ENEMY_OBJ_FALL_SPEED, 5);
            kt_host_set_player(c, px, 150);
            answer(c, 6, ahead);
            obj_fields(c, fields);
        }));
    }
    // One case per field set.
    void each(uint16_t entry, TranslatedFn fn, const std::vector<std::pair<const char*, KtFields>>& inputs,
              uint16_t px = 250, uint8_t ahead = 1) {
        std::vector<KtDiffCase> cases;
        for (const auto& in : inputs) cases.push_back({in.first, object(in.second, px, ahead)});
        stage(entry, fn, cases);
    }
};

TEST_F(KtEnemy1StageDiff, WalkersFallersAndHoppers) {
    const std::vector<std::pair<const char*, KtFields>> ground_frames = {
        {"air frame 16", {{GND, 0}, {FRAME, 16}}},  {"ground frame 16", {{GND, 1}, {FRAME, 16}}},
        {"ground frame 17", {{GND, 1}, {FRAME, 17}}}, {"ground frame 1", {{GND, 1}, {FRAME, 1}}},
        {"ground step 1", {{GND, 1}, {FRAME, 5}, {STEP, 1}}}, {"flag 2", {{GND, 2}, {FRAME, 9}}},
    };
    each(0x37DE, enemy1_37de, ground_frames);
    each(0x3800, enemy1_3800, ground_frames);
    each(0x3823, enemy1_3823, ground_frames);
    each(0x3809, enemy1_3809, ground_frames);
    each(0x384E, enemy1_384e, ground_frames);
    // The frame bounds on and off the ground.
    std::vector<std::pair<const char*, KtFields>> timed;
    static const char* const names[] = {"frame 5", "frame 6", "frame 7", "frame 9", "frame 10", "frame 11"};
    const uint16_t frames[] = {5, 6, 7, 9, 10, 11};
    for (uint8_t g : {0, 1})
        for (int k = 0; k < 6; k++) timed.push_back({names[k], {{GND, g}, {FRAME, frames[k]}}});
    each(0x3921, enemy1_3921, timed);
    each(0x3986, enemy1_3986, timed);
    each(0x3A2B, enemy1_3a2b, timed);
    const std::vector<std::pair<const char*, KtFields>> hops = {
        {"step 3 ground", {{GND, 1}, {STEP, 3}}}, {"step 3 air", {{GND, 0}, {STEP, 3}}},
        {"step 2 air", {{GND, 0}, {STEP, 2}}},    {"step 2 ground", {{GND, 1}, {STEP, 2}}},
    };
    each(0x3B2F, enemy1_3b2f, hops);
    each(0x3B48, enemy1_3b48, hops);
    each(0x3F6E, enemy1_3f6e, hops);
    each(0x428B, enemy1_428b, hops);
}

TEST_F(KtEnemy1StageDiff, Reactors) {
    // The player at 20 and 21, 30 and 31 to the left, inside the bands.
    for (uint16_t px : {280, 279, 270, 269}) {
        each(0x3904, enemy1_3904, {{"frame 3", {{FRAME, 3}}}}, px);
        each(0x3944, enemy1_3944,
             {{"frame 10 step 1", {{FRAME, 10}, {STEP, 1}}},
              {"frame 9 step 1", {{FRAME, 9}, {STEP, 1}}},
              {"frame 10 step 2", {{FRAME, 10}, {STEP, 2}}}},
             px);
    }
    // On ground or not, at frames 79 and 80, with open ground ahead or not.
    for (uint8_t ahead : {0, 1})
        each(0x39B8, enemy1_39b8,
             {{"ground frame 79", {{GND, 1}, {FRAME, 79}, {SPX, 7}}},
              {"ground frame 80", {{GND, 1}, {FRAME, 80}, {SPX, 7}}},
              {"air frame 80", {{GND, 0}, {FRAME, 80}, {SPX, 7}}}},
             250, ahead);
    // The dash: six times the kept speed against the speed (low byte), a
    // turn at a wall, frames 19 and 20.
    each(0x39E8, enemy1_39e8,
         {{"climbing", {{GND, 1}, {KEPT, 2}, {SPX, 11}, {FRAME, 19}}},
          {"at the top", {{GND, 1}, {KEPT, 2}, {SPX, 12}, {FRAME, 19}}},
          {"low byte", {{GND, 1}, {KEPT, 50}, {SPX, 43}, {FRAME, 5}}},
          {"frame 20", {{GND, 1}, {KEPT, 2}, {SPX, 4}, {FRAME, 20}}},
          {"turned", {{GND, 1}, {BLK, 1}, {KEPT, 2}, {SPX, 4}, {FRAME, 3}}}});
    each(0x3A9C, enemy1_3a9c, {{"blocked", {{BLK, 1}}}, {"free", {{BLK, 0}}}});
    // x 300 against the player's x - 4.
    for (uint16_t px : {303, 304, 3}) each(0x3AAE, enemy1_3aae, {{"waiting", {{FRAME, 8}}}}, px);
    const std::vector<std::pair<const char*, KtFields>> hits = {
        {"hit frame 1", {{GND, 1}, {STR, 99}, {FRAME, 1}}},   {"unhurt frame 1", {{GND, 1}, {FRAME, 1}}},
        {"hit frame 60", {{GND, 1}, {STR, 0}, {FRAME, 60}}},   {"unhurt frame 59", {{GND, 1}, {FRAME, 59}}},
        {"unhurt frame 60", {{GND, 1}, {FRAME, 60}}},
    };
    each(0x3AE1, enemy1_3ae1, hits);
    each(0x3B01, enemy1_3b01, hits);
    each(0x3B07, enemy1_3b07, hits);
    // The screen lines: camera y 100, lines 263 and 190.
    each(0x3FB5, enemy1_3fb5,
         {{"at the line", {{W(ENEMY_OBJ_Y), 263}}}, {"past it", {{W(ENEMY_OBJ_Y), 264}}},
          {"negative", {{W(ENEMY_OBJ_Y), 0x8000}}}});
    each(0x3FE4, enemy1_3fe4, {{"at the line", {{W(ENEMY_OBJ_Y), 190}}}, {"below it", {{W(ENEMY_OBJ_Y), 191}}}});
    // The circling flyer: directions about the held ranges, the player left,
    // level and right of it, and over it but for bit 0.
    std::vector<KtDiffCase> flyer;
    for (uint16_t px : {298, 300, 301, 302})
        for (uint8_t d : {60, 61, 93, 94, 173, 174, 189, 190}) {
            flyer.push_back({"circling", object({{DIR, d}, {W(ENEMY_OBJ_DX), 0}}, px)});
        }
    stage(0x4005, enemy1_4005, flyer);
}

TEST_F(KtEnemy1StageDiff, Spawners) {
    each(0x3A67, enemy1_3a67,
         {{"step 2 in view", {{STEP, 2}, {VIEW, 1}}}, {"step 2 out of view", {{STEP, 2}, {VIEW, 0}}},
          {"step 3", {{STEP, 3}, {VIEW, 1}}}});
    each(0x4068, enemy1_4068, {{"step 8", {{STEP, 8}}}, {"step 7", {{STEP, 7}}}});
    each(0x3F7D, enemy1_3f7d, {{"builder", {{MODE, 4}}}});
    each(0x428E, enemy1_428e, {{"stage end", {{FRAME, 1}}}});
    for (auto r : {std::make_pair(0x4167, enemy1_4167), std::make_pair(0x41A2, enemy1_41a2),
                   std::make_pair(0x41DD, enemy1_41dd), std::make_pair(0x4215, enemy1_4215),
                   std::make_pair(0x4250, enemy1_4250)})
        each((uint16_t)r.first, r.second, {{"third call", {{KEPT, 2}}}, {"fourth call", {{KEPT, 3}}}});
}

// The attached part on its parent (slot 5) with the offset table's four
// entries: the cycle's bounds (the counter is reset only at 400), the calm
// and firing phases, the parent's direction and mode, the player's column.
TEST_F(KtEnemy1StageDiff, AttachedPart) {
    struct In {
        const char* what;
        uint16_t cycle;
        uint8_t pos, toggle, shot, parent_dir, parent_mode;
        uint16_t px;
    } ins[] = {
        {"calm at 0", 10, 0, 0, 0, 192, 3, 0},         {"calm moving in", 10, 2, 0, 0, 192, 3, 0},
        {"cycle 319", 319, 3, 1, 4, 192, 3, 0},        {"cycle 320", 320, 3, 1, 4, 192, 3, 0},
        {"cycle 399 resets", 399, 1, 0, 0, 192, 3, 0}, {"cycle 401 kept", 401, 1, 0, 0, 192, 3, 0},
        {"cycle 1000", 1000, 3, 1, 2, 192, 3, 0},      {"firing out", 350, 1, 0, 0, 192, 3, 0},
        {"firing toggle 0", 350, 3, 0, 0, 192, 3, 0},  {"shot type 55 to 51", 350, 3, 1, 4, 192, 3, 0},
        {"column", 10, 0, 0, 0, 64, 3, 300},           {"column edge", 10, 0, 0, 0, 64, 3, 0x12F},
        {"column, mode 2", 10, 0, 0, 0, 64, 2, 300},   {"column, facing 128", 10, 0, 0, 0, 128, 3, 300},
    };
    std::vector<KtDiffCase> cases, inner;
    for (const In& in : ins) {
        auto setup = object({{CYCLE, in.cycle}, {POS, in.pos}, {KEPT, in.toggle}, {SHOT, in.shot}, {PARENT, PARENT_SLOT}},
                            in.px, 1);
        auto with_parent = [=](CpuState* c) {
            setup(c);
            static const int16_t offsets[8] = {-8, 2, 4, -6, 12, -10, 20, -14};
            for (int k = 0; k < 8; k++) kt_poke16(*c, kt_lin(c->cs, (uint16_t)(ENEMY1_PART_OFFSETS + 2 * k)), (uint16_t)offsets[k]);
            rec8(c, PARENT_SLOT, ENEMY_OBJ_DIRECTION, in.parent_dir);
            rec8(c, PARENT_SLOT, ENEMY_OBJ_MODE, in.parent_mode);
            kt_host_set_rec16(c, PARENT_SLOT, ENEMY_OBJ_X, 310);
            kt_host_set_rec16(c, PARENT_SLOT, ENEMY_OBJ_Y, 140);
            kt_host_set_rec16(c, PARENT_SLOT, ENEMY_OBJ_DX, 3);
            kt_host_set_rec16(c, PARENT_SLOT, ENEMY_OBJ_DY, 0xFFFF);
        };
        cases.push_back({in.what, with_parent});
        // From 40D0h: AX the parent's y less its displacement, BP the entry,
        // DI the parent.
        inner.push_back({in.what, [=](CpuState* c) {
                             with_parent(c);
                             c->ax = 141;
                             c->bp = (uint16_t)(ENEMY1_PART_OFFSETS + 4 * (in.pos & 3));
                             c->di = kt_host_record(PARENT_SLOT);
                         }});
    }
    stage(0x40A4, enemy1_40a4, cases);
    stage(0x40D0, enemy1_40d0, inner);
    // From 4144h: AL = 33h, AH = the part's slot.
    std::vector<KtDiffCase> shots;
    for (uint8_t s : {0, 4})
        shots.push_back({"shot", [=](CpuState* c) {
                             object({{SHOT, s}}, 250, 1)(c);
                             c->ax = (uint16_t)(OBJ << 8 | 0x33);
                         }});
    stage(0x4144, enemy1_4144, shots);
}

}  // namespace

}  // namespace enemy1_stage_diff_test
