// The wave flyer, the patrol and its strike, the small walkers and the shot
// against their descriptions on the fake main program (record fields,
// services with their registers, spawned records, the one polling point of
// each end), the weave against a model of its speed, and every entry
// against the listing in the differential runner.
#include "tests/translated/ja/enemy8/enemy8_rig.h"

namespace enemy8_walkers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED,
    PLACED = ENEMY8_OBJ_PLACED,
};
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), DY = W(ENEMY_OBJ_DY),
          KEPT = W(ENEMY8_OBJ_WALK_FRAME), ID = W(ENEMY_OBJ_SPAWN_ID);
enum { RAX = 0, RBX = 1, RDX = 3 };  // KtRegs words
enum { SHOT = 75 };

class KtEnemy8Walkers : public KtEnemy8Stage {
  protected:
    void SetUp() override {
        KtEnemy8Stage::SetUp();
        KtEnemyType d = kt_distinct_type();
        d.off_screen = 0;
        kt_enemy_type(im, SHOT, d);
        place();
        fresh();
        // Every register that the routines neither keep across a service
        // nor read from it comes back changed.
        host.mark_unrelied = true;
    }
};

// The flyer's side: the player exactly 40 right of the camera enters from
// the right, 41 and a player left of the camera (unsigned) from the left.
TEST_F(KtEnemy8Walkers, FlyerPlacedOnTheFarSideAtThePlayersHeight) {
    struct Case {
        uint16_t px;
        uint16_t x;
        uint8_t dir;
    } cases[] = {{540, 586, 192}, {541, 494, 64}, {500, 586, 192}, {499, 494, 64}, {900, 494, 64}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.px);
        fresh(k.px, 77);
        camera(500, 40);
        put({{FRAME, 1}, {FALL, 0}});
        V polls = call_polled(enemy8_39a6);
        expect({{X, k.x}, {Y, 77}, {DIR, k.dir}, {PLACED, 1}, {ID, 0xFFFF}}, {0}, 0x3A1A, polls);
    }
}

// Placed only on frame 1 and only once; 39E8h never places and keeps the
// spawn id.
TEST_F(KtEnemy8Walkers, FlyerPlacedOnceAndNeverThroughTheWeaveEntry) {
    struct Case {
        TranslatedFn fn;
        uint16_t frame;
        uint8_t placed;
    } cases[] = {{enemy8_39a6, 2, 0}, {enemy8_39a6, 1, 1}, {enemy8_39a6, 0, 0}, {enemy8_39e8, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh(900, 77);
        camera(500, 40);
        put({{FRAME, k.frame}, {PLACED, k.placed}, {ID, 0x1234}});
        V polls = call_polled(k.fn);
        expect({{X, OX}, {Y, OY}, {DIR, 64}, {PLACED, k.placed}, {ID, k.fn == enemy8_39e8 ? 0x1234 : 0xFFFF}}, {},
               0x3A1A, polls);
    }
}

// The weave against its model: the phase is the counter AND 1Fh (stored);
// phases 8-23 lower the speed unless it is -6, the others raise it unless
// it is 6; +36 is the speed sign-extended; the flyer steps sideways.
TEST_F(KtEnemy8Walkers, WeaveAgainstTheModel) {
    for (TranslatedFn fn : {enemy8_39a6, enemy8_39e8})
        for (uint16_t frame : {0, 7, 8, 23, 24, 31, 40, 0x0117})
            for (int8_t speed : {6, -6, 0, 5, -5, 7, -7}) {
                SCOPED_TRACE(std::to_string(frame) + " " + std::to_string(speed));
                fresh();
                put({{FRAME, frame}, {FALL, (uint8_t)speed}, {PLACED, 1}});
                V polls = call_polled(fn);
                int n = frame & 0x1F;
                int8_t want = speed;
                if (n >= 8 && n <= 23) {
                    if (speed != -6) want = (int8_t)(speed - 1);
                } else if (speed != 6) {
                    want = (int8_t)(speed + 1);
                }
                expect({{FRAME, n}, {FALL, (uint8_t)want}, {DY, (uint16_t)(int16_t)want}}, {}, 0x3A1A, polls);
                EXPECT_EQ(moved_x(), step_x(8, 64));
            }
}

TEST_F(KtEnemy8Walkers, ModeAndStrengthOnFrameTen) {
    for (uint16_t frame : {9, 10, 11}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{FRAME, frame}, {MODE, 7}, {SET, 7}, {ENEMY_OBJ_STRENGTH, 30}});
        V polls = call_polled(enemy8_3a55);
        bool at = frame == 10;
        expect({{MODE, at ? 2 : 7}, {SET, at ? 2 : 7}, {ENEMY_OBJ_STRENGTH, at ? 5 : 30}, {FRAME, at ? 0 : frame}}, {},
               0x3A69, polls);
    }
}

// 3A6Ch: the end jump alone; it does not even save the registers.
TEST_F(KtEnemy8Walkers, IdleEntryOnlyEnds) {
    set_image16(ENEMY_HOST_CX, 0x4321);
    put({{FRAME, 10}});
    V polls = call_polled(enemy8_3a6c);
    expect({{FRAME, 10}, {X, OX}, {MODE, 0}}, {}, 0x3A6C, polls);
    EXPECT_EQ(image16(ENEMY_HOST_CX), 0x4321);
}

// The patrol's turns: every 64th frame without an edge; an edge (no ground
// ahead while standing) turns it in the probe and restarts the cycle.
TEST_F(KtEnemy8Walkers, PatrolTurnsEverySixtyFourthFrameAndAtEdges) {
    struct Case {
        uint16_t frame;
        uint8_t solid, standing;
        uint16_t frame_after;
        uint8_t dir;
        V services;
    } cases[] = {
        {64, 1, 1, 0, 192, {0}},        // the cycle's turn, no probe
        {128, 0, 1, 0, 192, {0}},       // the same at the next cycle
        {65, 1, 1, 1, 64, {6, 0}},      // ground ahead: on
        {65, 0, 1, 0, 192, {6, 0}},     // an edge: turned, the cycle restarts
        {100, 0, 0, 36, 64, {6, 0}},    // not standing: no turn
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh(900, OY);  // the player far ahead: no strike
        ground(k.solid);
        put({{FRAME, k.frame}, {ENEMY_OBJ_ON_GROUND, k.standing}});
        V polls = call_polled(enemy8_3a6f);
        expect({{FRAME, k.frame_after}, {DIR, k.dir}, {MODE, 0}}, k.services, 0x3AC1, polls);
    }
}

// The strike is entered on frames 7, 15, 23 ... with the player 0 to 15
// ahead inside the band of 32 above and below; +68 keeps the counter.
TEST_F(KtEnemy8Walkers, PatrolStrikesOnFramesSevenFifteenWithThePlayerClose) {
    struct Case {
        uint16_t frame;
        int ahead, above;
        bool strikes;
    } cases[] = {
        {7, 0, 0, true},    {15, 15, 0, true},  {23, 10, 32, true}, {23, 10, -32, true}, {71, 5, 0, true},
        {6, 5, 0, false},   {8, 5, 0, false},   {7, 16, 0, false},  {7, -1, 0, false},   {7, 5, 33, false},
        {7, 5, -33, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " ahead " + std::to_string(k.ahead) + " above " + std::to_string(k.above));
        fresh((uint16_t)(OX + k.ahead), (uint16_t)(OY - k.above));
        ground(1);
        put({{FRAME, k.frame}, {MODE, 2}, {SET, 2}, {KEPT, 0x5555}});
        V polls = call_polled(enemy8_3a6f);
        uint16_t n = k.frame & 0x3F;
        expect({{MODE, k.strikes ? 3 : 2}, {SET, k.strikes ? 3 : 2}, {KEPT, k.strikes ? n : 0x5555},
                {FRAME, k.strikes ? 0 : n}},
               {6, 0}, 0x3AC1, polls);
    }
}

// The strike's box from frame 6 (low bytes only), and on frame 10 mode 2/2
// with the patrol's counter back and the walking box.
TEST_F(KtEnemy8Walkers, StrikeBoxAndReturn) {
    const int HW = W(ENEMY_OBJ_HALF_WIDTH), HH = W(ENEMY_OBJ_HALF_HEIGHT), BX = ENEMY_OBJ_BOX_X, BY = ENEMY_OBJ_BOX_Y;
    struct Case {
        uint16_t frame;
        KtFields after;
    } cases[] = {
        {5, {{BX, 1}, {BY, 2}, {HW, 0x5501}, {HH, 0x6602}, {MODE, 3}, {FRAME, 5}}},
        {6, {{BX, 4}, {BY, 0xEC}, {HW, 0x5508}, {HH, 0x6612}, {MODE, 3}, {FRAME, 6}}},
        {9, {{BX, 4}, {BY, 0xEC}, {HW, 0x5508}, {HH, 0x6612}, {MODE, 3}, {FRAME, 9}}},
        {10, {{BX, 0}, {BY, 0}, {HW, 0x5504}, {HH, 0x6626}, {MODE, 2}, {SET, 2}, {FRAME, 23}}},
        {11, {{BX, 0}, {BY, 0}, {HW, 0x5504}, {HH, 0x6626}, {MODE, 2}, {SET, 2}, {FRAME, 23}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        put({{FRAME, k.frame}, {MODE, 3}, {SET, 3}, {KEPT, 23}, {BX, 1}, {BY, 2}, {HW, 0x5501}, {HH, 0x6602}});
        V polls = call_polled(enemy8_3ac4);
        expect(k.after, {}, 0x3B06, polls);
    }
}

// 3BBFh faces the player on its first frame and rises by 8 while +6 is 1.
TEST_F(KtEnemy8Walkers, FacingWalker) {
    struct Case {
        uint16_t frame;
        uint8_t blocked;
        uint8_t dir;
        uint16_t dy;
        V services;
    } cases[] = {{1, 0, 192, 0x1111, {0}}, {1, 1, 192, 0xFFF8, {0}}, {2, 1, 64, 0xFFF8, {}}, {2, 0, 64, 0x1111, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " " + std::to_string(k.blocked));
        fresh(100, OY);
        put({{FRAME, k.frame}, {ENEMY_OBJ_BLOCKED, k.blocked}, {DY, 0x1111}});
        V polls = call_polled(enemy8_3bbf);
        expect({{DIR, k.dir}, {DY, k.dy}}, k.services, 0x3BD9, polls);
    }
}

TEST_F(KtEnemy8Walkers, ClassByParityAndFlagByPattern) {
    for (uint16_t frame : {0, 1, 2, 0x0103})
        for (uint8_t pattern : {0, 60, 61, 0xFF}) {
            SCOPED_TRACE(std::to_string(frame) + " " + std::to_string(pattern));
            fresh();
            put({{FRAME, frame}, {ENEMY_OBJ_ANIM_STEP, pattern}, {ENEMY_OBJ_CLASS, 0xF0}, {ENEMY_OBJ_CONTACT, 7}});
            V polls = call_polled(enemy8_3bdc);
            expect({{ENEMY_OBJ_CLASS, 4 | (frame & 1)}, {ENEMY_OBJ_CONTACT, pattern > 60 ? 1 : 0}, {FRAME, frame}}, {},
                   0x3BF7, polls);
        }
}

TEST_F(KtEnemy8Walkers, TimedFallerEveryThirtyTwoFrames) {
    for (uint16_t frame : {31, 32, 33, 64, 0x0120}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{FRAME, frame}, {MODE, 0}});
        V polls = call_polled(enemy8_3bfa);
        bool at = (frame & 0x1F) == 0;
        expect({{FRAME, frame & 0x1F}, {MODE, at ? 1 : 0}, {SET, at ? 1 : 0}}, {}, 0x3C10, polls);
    }
}

// Every 16th frame the watcher looks ahead (band 40): mode 1/1 when the
// player is there; on every frame the probe and the step.
TEST_F(KtEnemy8Walkers, WatchWalkerLooksEverySixteenFrames) {
    struct Case {
        uint16_t frame;
        int ahead, above;
        bool switches;
        V services;
    } cases[] = {{16, 100, 40, true, {0, 6}}, {16, -1, 0, false, {0, 6}}, {16, 5, 41, false, {0, 6}},
                 {17, 5, 0, false, {6}},      {0, 0, 0, true, {0, 6}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " " + std::to_string(k.ahead));
        fresh((uint16_t)(OX + k.ahead), (uint16_t)(OY + k.above));
        ground(1);
        put({{FRAME, k.frame}});
        V polls = call_polled(enemy8_3c13);
        expect({{FRAME, k.switches ? 0 : (k.frame & 0x0F)}, {MODE, k.switches ? 1 : 0}}, k.services, 0x3C3A, polls);
        EXPECT_EQ(moved_x(), step_x(8, 64));
    }
}

// The shot on frame 13: type 75, 12 ahead and 12 above, in the shooter's
// direction, effect 14h (also when refused); mode 0/0 on frame 20.
TEST_F(KtEnemy8Walkers, ShootOnceOnFrameThirteen) {
    struct Case {
        uint16_t frame;
        uint8_t dir;
        bool full;
    } cases[] = {{13, 64, false}, {13, 192, false}, {13, 64, true}, {12, 64, false}, {20, 64, false}, {21, 64, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " " + std::to_string(k.dir));
        fresh();
        put({{FRAME, k.frame}, {DIR, k.dir}, {MODE, 4}, {SET, 4}});
        if (k.full) use_slots(0, 23);
        set8(ENEMY_OBJ_IN_USE, 1);
        V polls = call_polled(enemy8_3c3d);
        bool shoots = k.frame == 13, stops = k.frame == 20;
        expect({{MODE, stops ? 0 : 4}, {SET, stops ? 0 : 4}}, shoots ? V{12} : V{}, 0x3C83, polls);
        if (shoots) {
            auto e = kt_host_calls_of(12)[0].regs;
            EXPECT_EQ(e.w[RBX], 0x14);
            EXPECT_EQ(e.w[RDX] >> 8, 0);
            if (!k.full) {
                uint16_t x = (uint16_t)(k.dir == 64 ? OX + 12 : OX - 12);
                ASSERT_EQ(spawned().size(), 1u);
                EXPECT_EQ(spawned()[0], (KtStageRecord{spawned()[0].slot, SHOT, 0xFF, x, OY - 12, k.dir, 0xFF}));
            }
        } else {
            EXPECT_TRUE(spawned().empty());
        }
    }
}

using KtEnemy8WalkersDiff = KtEnemy8Diff;

TEST_F(KtEnemy8WalkersDiff, AgainstTheListing) {
    auto at = [this](const std::string& what, uint8_t d, std::function<void(CpuState*)> more) {
        return KtDiffCase{what, regs(200, 100, moving(d, more))};
    };
    // The flyer: the player's side, the frame, the placed flag, the speed.
    std::vector<KtDiffCase> fly;
    for (uint16_t px : {240, 241, 150})
        for (uint16_t f : {1, 2, 8, 24})
            for (int8_t sp : {6, -6})
                fly.push_back(at("px " + std::to_string(px) + " frame " + std::to_string(f) + " speed " + std::to_string(sp),
                                 0x40, [=](CpuState* c) {
                                     kt_host_set_player(c, px, 90);
                                     obj16(c, ENEMY_OBJ_FRAME, f);
                                     obj8(c, ENEMY_OBJ_FALL_SPEED, (uint8_t)sp);
                                     obj8(c, ENEMY8_OBJ_PLACED, f == 2 ? 1 : 0);
                                 }));
    stage(0x39A6, enemy8_39a6, fly);
    stage(0x39E8, enemy8_39e8, fly);
    // The others at the frames their steps test, facing either way: the
    // player 5 ahead of a right-facing object, 5 behind a left-facing one
    // (the band ahead), ground ahead on frames with bit 1 clear.
    auto framed = [&](std::initializer_list<uint16_t> frames) {
        std::vector<KtDiffCase> out;
        for (uint16_t f : frames)
            for (uint8_t d : {0x40, 0xC0})
                out.push_back(at("frame " + std::to_string(f) + " dir " + std::to_string(d), d, [=](CpuState* c) {
                    obj16(c, ENEMY_OBJ_FRAME, f);
                    obj8(c, ENEMY_OBJ_ON_GROUND, 1);
                    obj8(c, ENEMY_OBJ_BLOCKED, f & 1);
                    obj8(c, ENEMY_OBJ_ANIM_STEP, (uint8_t)(f * 4));
                    obj16(c, ENEMY8_OBJ_WALK_FRAME, 0x0123);
                    obj16(c, ENEMY_OBJ_HALF_WIDTH, 0x5501);
                    answer(c, 6, f & 2);
                    kt_host_set_player(c, (uint16_t)(d == 0x40 ? 305 : 295), 140);
                }));
        return out;
    };
    stage(0x3A55, enemy8_3a55, framed({9, 10}));
    stage(0x3A6C, enemy8_3a6c, framed({10}));
    stage(0x3A6F, enemy8_3a6f, framed({6, 7, 15, 64, 65}));
    stage(0x3AC4, enemy8_3ac4, framed({5, 6, 10}));
    stage(0x3BBF, enemy8_3bbf, framed({1, 2}));
    stage(0x3BDC, enemy8_3bdc, framed({15, 16}));
    stage(0x3BFA, enemy8_3bfa, framed({32, 33}));
    stage(0x3C13, enemy8_3c13, framed({16, 17}));
    std::vector<KtDiffCase> shots = framed({12, 13, 20});
    shots.push_back(at("shot refused", 0x40, [](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, 13);
        for (int s = 0; s < 24; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
    }));
    stage(0x3C3D, enemy8_3c3d, shots);
    stage(0x3C88, enemy8_3c88, framed({1}));
}

}  // namespace

}  // namespace enemy8_walkers_test
