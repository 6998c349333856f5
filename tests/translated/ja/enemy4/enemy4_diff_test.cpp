// The screen-bound movers, the spawners, the triple attack and the closing
// against their listing in the differential runner: registers, count,
// memory, the services asked with their registers and return offsets, and
// the polling points, from the same image and host answers.
#include "tests/translated/ja/enemy4/enemy4_rig.h"

namespace {

using KtEnemy4RoutinesDiff = KtEnemy4Diff;
using Setup = std::function<void(CpuState*)>;

Setup both(Setup a, Setup b) {
    return [=](CpuState* c) {
        a(c);
        b(c);
    };
}
Setup f8(int field, uint8_t v) { return [=](CpuState* c) { obj8(c, field, v); }; }
Setup f16(int field, uint16_t v) { return [=](CpuState* c) { obj16(c, field, v); }; }
Setup player(uint16_t x, uint16_t y) { return [=](CpuState* c) { kt_host_set_player(c, x, y); }; }

struct Input {
    std::string name;
    uint16_t frame;
    uint8_t dir;
    Setup more;
};

class KtEnemy4Routines : public KtEnemy4RoutinesDiff {
  protected:
    void run(uint16_t entry, TranslatedFn fn, const std::vector<Input>& inputs, bool far_call = true) {
        std::vector<KtDiffCase> cases;
        for (const Input& k : inputs) cases.push_back({k.name, regs(enemy4_at(k.frame, k.dir, k.more))});
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e4, entry, fn, far_call), cases);
    }
    void run_near(uint16_t entry, TranslatedFn fn, const std::vector<Input>& inputs) {
        run(entry, fn, inputs, false);
    }
};

TEST_F(KtEnemy4Routines, ScreenBoundAndTimedMovers) {
    const int SCR = ENEMY_OBJ_SCRATCH, FALL = ENEMY_OBJ_FALL_SPEED;
    run(0x36BD, enemy4_36bd,
        {{"placed, player 40 right", 1, 0x40, player(240, 120)},
         {"placed, player 41 right", 1, 0x40, player(241, 120)},
         {"placed, player left of the camera", 1, 0x40, player(150, 120)},
         {"placed already", 1, 0x40, f8(SCR, 1)},
         {"frame 7 at 6", 7, 0xC0, both(f8(SCR, 1), f8(FALL, 6))},
         {"frame 8 at 6", 8, 0xC0, both(f8(SCR, 1), f8(FALL, 6))},
         {"frame 23 at -6", 23, 0xC0, both(f8(SCR, 1), f8(FALL, 0xFA))},
         {"frame 24 at -6", 24, 0xC0, both(f8(SCR, 1), f8(FALL, 0xFA))},
         {"frame 33", 33, 0x40, both(f8(SCR, 1), f8(FALL, 2))}});
    run(0x39F1, enemy4_39f1,
        {{"in the air", 5, 0x40, nullptr},
         {"on the ground", 5, 0x40, f8(ENEMY_OBJ_ON_GROUND, 1)},
         {"frame 79", 79, 0x40, f8(ENEMY_OBJ_ON_GROUND, 1)},
         {"frame 80", 80, 0xC0, f8(ENEMY_OBJ_ON_GROUND, 1)}});
    run(0x3A21, enemy4_3a21,
        {{"kept 3, speed 5", 3, 0x40, f8(SCR, 3)},
         {"kept 3, speed 18", 3, 0x40, both(f8(SCR, 3), f8(ENEMY_OBJ_SPEED_X, 18))},
         {"kept 43, speed 1", 3, 0x40, both(f8(SCR, 43), f8(ENEMY_OBJ_SPEED_X, 1))},
         {"kept 43, speed 2", 3, 0x40, both(f8(SCR, 43), f8(ENEMY_OBJ_SPEED_X, 2))},
         {"a turn at frame 3", 3, 0x40, both(f8(SCR, 3), f8(ENEMY_OBJ_ON_GROUND, 1))},
         {"frame 19", 19, 0x40, f8(SCR, 3)},
         {"frame 20", 20, 0x40, f8(SCR, 3)}});
    auto draws = [](uint8_t dl) { return [=](CpuState* c) { answer(c, 23, dl); }; };
    run(0x3ABE, enemy4_3abe,
        {{"frame 14", 14, 0x40, draws(0)},
         {"frame 15, draw 0", 15, 0x40, draws(0)},
         {"frame 15, draw 69", 15, 0x40, draws(69)},
         {"frame 15, draw 99", 15, 0xC0, draws(99)}});
    run(0x3AE8, enemy4_3ae8,
        {{"DH 63h", 15, 0x40, [](CpuState* c) {
              answer(c, 23, 17);
              c->dx = 0x6321;
          }}});
    // The object's place in the view: DX by its y, CX by its x (camera
    // 200, 100).
    auto place = [](uint16_t x, uint16_t y) {
        return [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_X, x);
            obj16(c, ENEMY_OBJ_Y, y);
        };
    };
    run(0x3C88, enemy4_3c88,
        {{"DX 16", 2, 0x30, place(220, 116)},
         {"DX 17", 3, 0x30, place(220, 117)},
         {"DX 191", 2, 0x30, place(220, 291)},
         {"DX 192", 2, 0x30, place(220, 292)},
         {"CX 79", 2, 0x30, place(279, 150)},
         {"CX 80", 2, 0x30, place(280, 150)},
         {"left of the camera", 2, 0x30, place(199, 150)},
         {"a corner", 2, 0x30, place(290, 110)}});
    std::vector<Input> curve;
    for (uint8_t aim : {64, 128, 192, 0x3F, 0x81, 0xC1, 0})
        curve.push_back({"frame 1 aim " + std::to_string(aim), 1, 0x10, [=](CpuState* c) { answer(c, 28, aim); }});
    for (uint16_t f : {12, 13, 20, 21, 25, 26, 30, 31})
        for (uint8_t step : {2, 0xFE})
            curve.push_back({"frame " + std::to_string(f) + " step " + std::to_string(step), f, 0x70, f8(SCR, step)});
    run(0x3D7C, enemy4_3d7c, curve);
    run(0x3DE8, enemy4_3de8, {{"dir 0", 5, 0, nullptr}, {"dir F0h", 5, 0xF0, nullptr}, {"dir 2Fh", 5, 0x2F, nullptr}});
}

TEST_F(KtEnemy4Routines, Spawners) {
    const int STEP = ENEMY_OBJ_ANIM_STEP, COUNT = ENEMY_OBJ_ANIM_COUNT;
    run(0x35EB, enemy4_35eb, {{"pattern 24", 3, 0x40, f8(STEP, 24)}, {"pattern 23", 3, 0x40, f8(STEP, 23)}});
    std::vector<Input> lob;
    for (uint8_t p : {3, 4, 5, 6, 7})
        for (uint8_t n : {1, 2})
            lob.push_back({"pattern " + std::to_string(p) + "/" + std::to_string(n), 3, 0x40, both(f8(STEP, p), f8(COUNT, n))});
    lob.push_back({"frame 25", 25, 0x40, f8(STEP, 1)});
    run(0x3650, enemy4_3650, lob);
    run(0x37F5, enemy4_37f5,
        {{"pattern 2 in view", 3, 0x30, f8(STEP, 2)},
         {"pattern 2 out of view", 3, 0x30, both(f8(STEP, 2), f8(ENEMY_OBJ_IN_VIEW, 0))},
         {"pattern 3", 3, 0x30, f8(STEP, 3)}});
    run(0x3800, enemy4_3800, {{"AH 12h", 3, 0x30, [](CpuState* c) { c->ax = 0x1299; }}});
    std::vector<Input> spread;
    for (uint16_t f : {1, 3, 4, 5, 8, 12, 0xFFFC}) spread.push_back({"frame " + std::to_string(f), f, 0x40, nullptr});
    run(0x3D18, enemy4_3d18, spread);
    // The burst: room for all, exactly eight free among the first 24, none.
    auto used = [](int from, int to) {
        return [=](CpuState* c) {
            for (int s = from; s <= to; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        };
    };
    auto draws = [](uint8_t dl) { return [=](CpuState* c) { answer(c, 23, dl); }; };
    std::vector<Input> burst = {
        {"room for all", 3, 0x40, draws(0)},
        {"draws 63 and 7", 3, 0x40, draws(63)},
        {"eight free", 3, 0x40, both(draws(7), used(8, 23))},
        {"full", 3, 0x40, both(draws(7), used(0, 24))},
    };
    run_near(0x3750, enemy4_3750, burst);
    run(0x3734, enemy4_3734, burst);
    run(0x3734, enemy4_3734, {{"carrying 5", 3, 0x40, f8(ENEMY_OBJ_CARRIED, 5)}});
}

TEST_F(KtEnemy4Routines, TripleAttack) {
    // The attacker at (300, 150).
    std::vector<Input> in;
    for (uint16_t f : {5, 6, 7, 8}) in.push_back({"frame " + std::to_string(f), f, 0x40, player(300, 150)});
    struct P {
        const char* what;
        uint16_t x, y;
    } places[] = {{"A: 25 above, far", 600, 125}, {"A: 25 below", 10, 175}, {"B: 28 to the side, 60 below", 328, 210},
                  {"B: 28, 61 below", 272, 211}, {"C: 29 to the side", 329, 210}, {"C: out of the band", 300, 451}};
    for (const P& p : places)
        for (uint8_t d : {0x40, 0x80, 0xC0}) in.push_back({std::string(p.what) + " dir " + std::to_string(d), 6, d, player(p.x, p.y)});
    in.push_back({"B1 with a full table", 6, 0x40, both(player(300, 300), [](CpuState* c) {
                      for (int s = 0; s <= 24; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
                  })});
    run(0x3B42, enemy4_3b42, in);
}

TEST_F(KtEnemy4Routines, Closing) {
    run(0x3E09, enemy4_3e09,
        {{"carrying nothing", 3, 0x40, nullptr},
         {"carrying 5", 3, 0x40, f8(ENEMY_OBJ_CARRIED, 5)},
         {"sweepable records", 3, 0x40, [](CpuState* c) {
              for (int s : {0, 7, 24}) {
                  rec8(c, s, ENEMY_OBJ_TYPE, 47);
                  rec8(c, s, ENEMY_OBJ_CLASS, 4);
                  rec8(c, s, ENEMY_OBJ_STRENGTH, 9);
              }
              c->bp = 0x7777;
              c->dx = 0x1234;
          }}});
}

}  // namespace
