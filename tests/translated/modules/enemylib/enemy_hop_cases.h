// The hopping walker's cases, one table that every overlay holding the pair
// runs against its own two entries: the walking routine's take-off from the
// masked frame count or byte +6, the airborne routine's landing test, and a
// whole hop frame by frame as the main program runs it; then the inputs of
// the differential runs against the overlay's listing.
#pragma once
#include <string>
#include <vector>

#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"

struct KtHopEntries {
    TranslatedFn walk, fly;
    uint16_t walk_at, fly_at;  // the routines' first bytes
    // The end jumps (their polling points): the last instruction of each.
    uint16_t walk_end() const { return (uint16_t)(walk_at + 55); }
    uint16_t fly_end() const { return (uint16_t)(fly_at + 50); }
};

template <class Stage>
class KtHopCases : public Stage {
  protected:
    enum : int {
        G = ENEMY_OBJ_GRAVITY, MAP = ENEMY_OBJ_MAP_COLLISION, BLOCKED = ENEMY_OBJ_BLOCKED,
        DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED,
    };
    static constexpr int FRAME = W(ENEMY_OBJ_FRAME), START = W(68), Y = W(ENEMY_OBJ_Y), DY = W(ENEMY_OBJ_DY);

    // One call each, from the fresh object (at (OX, OY) facing 64, speed 8).
    void single_calls(const KtHopEntries& e) {
        const uint16_t OY = KtEnemyStage::OY;
        struct Case {
            const char* what;
            bool fly;
            KtFields before, after;
            int step_dir;  // the direction of this frame's step
        } cases[] = {
            {"frame 31 walks", false, {{FRAME, 31}, {MAP, 1}}, {{FRAME, 31}, {MODE, 0}, {DIR, 64}, {Y, OY}, {G, 0}, {MAP, 1}}, 64},
            // The take-off: turned, the counter cleared, +68 = y, y - 1,
            // F2h, gravity on, map test off, mode 1 image 1; the step in
            // the new direction.
            {"frame 32 takes off", false, {{FRAME, 32}, {MAP, 1}},
             {{FRAME, 0}, {DIR, 192}, {START, OY}, {Y, OY - 1}, {FALL, 0xF2}, {G, 1}, {MAP, 0}, {MODE, 1}, {SET, 1}}, 192},
            {"frame 64 takes off", false, {{FRAME, 64}, {DIR, 200}}, {{FRAME, 0}, {DIR, 72}, {MODE, 1}, {FALL, 0xF2}}, 72},
            // A counter left over from another mode: written back masked.
            {"frame 40 becomes 8", false, {{FRAME, 40}}, {{FRAME, 8}, {MODE, 0}, {DIR, 64}, {FALL, 0}}, 64},
            {"blocked at frame 5", false, {{FRAME, 5}, {BLOCKED, 1}, {MAP, 1}},
             {{FRAME, 0}, {DIR, 192}, {START, OY}, {Y, OY - 1}, {FALL, 0xF2}, {G, 1}, {MAP, 0}, {MODE, 1}, {SET, 1}}, 192},
            {"standing at 128 takes off", false, {{FRAME, 32}, {DIR, 128}}, {{DIR, 0}, {MODE, 1}}, 0},
            // Airborne: the fall pair, then y against +68.
            {"fly one above", true, {{MODE, 1}, {G, 1}, {FALL, 0xF2}, {START, OY + 1}, {FRAME, 7}},
             {{FALL, 0xF3}, {DY, 0xFFF3}, {Y, OY}, {MODE, 1}, {FRAME, 7}, {G, 1}}, 64},
            {"fly at the start height", true, {{MODE, 1}, {G, 1}, {FALL, 5}, {START, OY}, {FRAME, 7}},
             {{FALL, 0}, {DY, 0}, {Y, OY}, {MODE, 0}, {SET, 0}, {FRAME, 0}, {G, 0}, {MAP, 1}}, 64},
            {"fly below the start height", true, {{MODE, 1}, {G, 1}, {FALL, 12}, {START, OY - 9}, {DIR, 192}},
             {{FALL, 0}, {DY, 0}, {Y, OY - 9}, {MODE, 0}, {G, 0}, {MAP, 1}}, 192},
            // +68 is compared unsigned: 0FFFFh above a y of 100 in numbers.
            {"fly under an unsigned start", true, {{MODE, 1}, {G, 1}, {FALL, 0}, {START, 0xFFFF}},
             {{FALL, 1}, {DY, 1}, {Y, OY}, {MODE, 1}, {G, 1}}, 64},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            this->fresh();
            this->put(k.before);
            std::vector<uint16_t> polls = this->call_polled(k.fly ? e.fly : e.walk);
            this->expect(k.after, {}, k.fly ? e.fly_end() : e.walk_end(), polls);
            EXPECT_EQ(this->moved_x(), KtEnemyStage::step_x(8, k.step_dir));
        }
    }

    // The main program's frame for the object: the counter up, the routine
    // of the object's mode, the displacement added to the position and
    // cleared (the map test is the main program's and is left out: a
    // hopper's +5 is 0 in the air).
    void frame(const KtHopEntries& e) {
        this->set16(ENEMY_OBJ_FRAME, (uint16_t)(this->f16(ENEMY_OBJ_FRAME) + 1));
        this->call_polled(this->f8(MODE) == 1 ? e.fly : e.walk);
        this->set16(ENEMY_OBJ_X, (uint16_t)(this->f16(ENEMY_OBJ_X) + this->f16(ENEMY_OBJ_DX)));
        this->set16(ENEMY_OBJ_Y, (uint16_t)(this->f16(ENEMY_OBJ_Y) + this->f16(ENEMY_OBJ_DY)));
        this->set16(ENEMY_OBJ_DX, 0);
        this->set16(ENEMY_OBJ_DY, 0);
    }

    // A fresh walker over two hops, against a model of the cycle: 31
    // walking frames, the take-off on the 32nd, the flight under gravity
    // (the speed raised before it is added, up to 12) until y is back at
    // the take-off height, where it stands exactly; the next take-off 32
    // frames after the landing.
    void whole_hops(const KtHopEntries& e) {
        const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
        this->fresh();
        this->put({{MAP, 1}});
        // The model: mode, x in pixels (one a step), y, speed, counter.
        int mode = 0, x = OX, y = OY, v = 0, count = 0, dir = 1, takeoffs = 0, landings = 0;
        for (int n = 1; n <= 120; n++) {
            SCOPED_TRACE(n);
            count++;
            if (mode == 0) {
                if ((count & 31) == 0) {
                    dir = -dir, count = 0, y -= 1, v = -14, mode = 1, takeoffs++;
                }
                count &= 31;
            } else {
                if (v != 12) v++;
                if (y >= OY) {
                    y = OY, mode = 0, count = 0, v = 0, landings++;
                } else {
                    y += v;
                }
            }
            x += dir;
            frame(e);
            ASSERT_EQ(this->f8(MODE), mode);
            ASSERT_EQ(this->f16(ENEMY_OBJ_X), x);
            ASSERT_EQ(this->f16(ENEMY_OBJ_Y), (uint16_t)y);
            ASSERT_EQ((int8_t)this->f8(FALL), v);
            ASSERT_EQ(this->f16(ENEMY_OBJ_FRAME), count);
            ASSERT_EQ(this->f8(MAP), mode == 0 ? 1 : 0);
            if (mode == 1) {
                EXPECT_EQ(this->f16(68), OY);
            }
        }
        EXPECT_GE(takeoffs, 2);
        EXPECT_GE(landings, 1);
    }
};

// The differential runs' inputs over a `regs`-style fixture: frames around
// the mask, blocked or not, directions on both sides and at 128, and the
// airborne routine with y above, at and below +68, on ground or not.
template <class Diff>
std::vector<KtDiffCase> kt_hop_walk_inputs(Diff& d) {
    std::vector<KtDiffCase> out;
    for (uint16_t f : {1, 31, 32, 33, 40, 64, 0xFFE0})
        for (uint8_t blocked : {0, 1})
            for (uint8_t dir : {64, 128, 200})
                out.push_back({"frame " + std::to_string(f) + " blocked " + std::to_string(blocked) + " dir " +
                                   std::to_string(dir),
                               d.regs(moving(dir, [=](CpuState* c) {
                                   obj16(c, ENEMY_OBJ_FRAME, f);
                                   obj8(c, ENEMY_OBJ_BLOCKED, blocked);
                                   obj8(c, ENEMY_OBJ_MAP_COLLISION, 1);
                                   obj8(c, ENEMY_OBJ_FALL_SPEED, 3);
                               }))});
    return out;
}
template <class Diff>
std::vector<KtDiffCase> kt_hop_fly_inputs(Diff& d) {
    std::vector<KtDiffCase> out;
    for (int dy : {-20, -1, 0, 1, 30})
        for (uint8_t fall : {0xF2, 11, 12})
            for (uint8_t ground : {0, 1})
                out.push_back({"start " + std::to_string(dy) + " fall " + std::to_string(fall) + " ground " +
                                   std::to_string(ground),
                               d.regs(moving(192, [=](CpuState* c) {
                                   obj16(c, ENEMY_OBJ_FRAME, 9);
                                   obj8(c, ENEMY_OBJ_GRAVITY, 1);
                                   obj8(c, ENEMY_OBJ_ON_GROUND, ground);
                                   obj8(c, ENEMY_OBJ_FALL_SPEED, fall);
                                   obj16(c, 68, (uint16_t)(150 + dy));
                               }))});
    return out;
}
