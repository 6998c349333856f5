// The walkers and their attack modes against their descriptions on the fake
// main program: per case the record before, the player's place and the
// ground's answer, and the record, the services, the movement and the
// child made after; the ledge walker's turns and the lunge frame by frame.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_walkers_test {

namespace {

using V = std::vector<uint16_t>;
// These are offsets of byte fields. The word fields below go through W(), which lets a KtFields
// list mix both sizes; the direct readers f8 and f16 take the bare offset, hence
// f16(ENEMY_OBJ_FRAME) further down.
enum : int {
    STR = ENEMY_OBJ_STRENGTH, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE,
    SET = ENEMY_OBJ_ANIM_SET, PAT = ENEMY_OBJ_ANIM_STEP, BX_ = ENEMY_OBJ_BOX_X, BY_ = ENEMY_OBJ_BOX_Y,
    SPEED = ENEMY_OBJ_SPEED_X, USE = ENEMY_OBJ_IN_USE,
};
const int FRAME = W(ENEMY_OBJ_FRAME), HW = W(ENEMY_OBJ_HALF_WIDTH), HH = W(ENEMY_OBJ_HALF_HEIGHT),
          KEPT = W(ENEMY3_OBJ_WALK_FRAME);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
// One step at speed 8 in direction 64 (to the right) and in direction 192 (to the left), in the
// units moved_x() reports.
const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192);

struct Case {
    const char* what;
    KtFields before;
    uint16_t px, py;  // the player
    uint8_t ground;   // service 6's answer AL (0: no ground ahead)
    KtFields after;
    V services;
    // Signed horizontal movement over the single call, so a turn made before the step shows up as
    // a change of sign.
    int32_t moved;
};

class KtEnemy3Walkers : public KtEnemy3Stage {
  protected:
    // Starts each case from a fresh stage, so nothing carries over from the case before. The
    // record, the services and the polling key at end_jump are checked by run_case; the movement
    // is compared separately afterwards.
    void run(TranslatedFn fn, uint16_t end_jump, const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            uint8_t ground = k.ground;
            // The answer goes into AL alone and AH stays as the caller left it. It is installed
            // again per case because the lambda holds its own copy of the value.
            host.enemy[6] = [ground](CpuState* c) { rt_set_lo(&c->ax, ground); };
            run_case(k.before, fn, k.after, k.services, end_jump);
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

TEST_F(KtEnemy3Walkers, TimedWalkerNeedsTheGround) {
    // Frames 199 and 200 bracket the switch to mode 3. The step is still taken on the switching
    // frame, so both ground cases move by R8, while the case in the air neither moves nor gets its
    // strength set.
    const Case cases[] = {
        {"air, frame 250", {{GND, 0}, {FRAME, 250}, {MODE, 5}}, 0, 0, 1, {{MODE, 5}, {FRAME, 250}, {STR, 0}}, V{}, 0},
        {"ground, frame 199", {{GND, 1}, {FRAME, 199}, {MODE, 5}}, 0, 0, 1, {{MODE, 5}, {FRAME, 199}}, V{}, R8},
        {"ground, frame 200", {{GND, 1}, {FRAME, 200}, {MODE, 5}}, 0, 0, 1,
         {{MODE, 3}, {SET, 3}, {FRAME, 0}, {STR, 0xFF}}, V{}, R8},
    };
    run(enemy3_34fe, 0x3523, cases, sizeof cases / sizeof cases[0]);
    // In the air for 300 frames: never the switch.
    fresh();
    put({{MODE, 5}});
    // The frame word counts up once per call, so it reads 300 at the end, well past the 200 that
    // would switch the mode on the ground.
    for (int i = 0; i < 300; i++) kt_host_object_routine(cpu, SLOT, enemy3_34fe);
    EXPECT_EQ(f8(MODE), 5);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 300);
}

TEST_F(KtEnemy3Walkers, LedgeWalkersTurnAndAttackAtTheirReach) {
    // Places 25, 26, 35 and 36 to the right of the object, which is ahead of it in direction 64.
    // The striker reaches 25 and the other walker 35, so each pair brackets one reach.
    const uint16_t A25 = OX + 25, A26 = OX + 26, A35 = OX + 35, A36 = OX + 36;
    // The frame is masked with 63 before it is used: 64 becomes 0 and turns the walker, 65 becomes
    // 1, and 71 becomes 7 and attacks just as 7 does. The masked count is what lands in KEPT. The
    // timed turn comes before the step (L8, not R8), and the edge case ends two steps to the left
    // because the turn there brings a second step.
    const Case striker[] = {
        {"masked 0: a turn, no probe", {{GND, 1}, {FRAME, 64}}, 0, 300, 0, {{FRAME, 0}, {DIR, 192}}, V{0}, L8},
        {"ground ahead", {{GND, 1}, {FRAME, 65}}, 0, 300, 1, {{FRAME, 1}, {DIR, 64}}, V{6, 0}, R8},
        {"edge: the probe turns, the count restarts", {{GND, 1}, {FRAME, 70}}, 0, 300, 0, {{FRAME, 0}, {DIR, 192}},
         V{6, 0}, 2 * L8},
        {"25 ahead, frame 7", {{GND, 1}, {FRAME, 7}, {MODE, 2}}, A25, OY, 1,
         {{FRAME, 0}, {KEPT, 7}, {MODE, 3}, {SET, 3}}, V{6, 0}, R8},
        {"25 ahead, frame 71", {{GND, 1}, {FRAME, 71}, {MODE, 2}}, A25, OY + 32, 1, {{FRAME, 0}, {KEPT, 7}, {MODE, 3}},
         V{6, 0}, R8},
        {"26 ahead", {{GND, 1}, {FRAME, 7}, {MODE, 2}}, A26, OY, 1, {{FRAME, 7}, {MODE, 2}}, V{6, 0}, R8},
        {"25 ahead, frame 6", {{GND, 1}, {FRAME, 6}, {MODE, 2}}, A25, OY, 1, {{FRAME, 6}, {MODE, 2}}, V{6, 0}, R8},
        {"behind", {{GND, 1}, {FRAME, 7}, {MODE, 2}}, OX - 5, OY, 1, {{FRAME, 7}, {MODE, 2}}, V{6, 0}, R8},
    };
    run(enemy3_3563, 0x35D2, striker, sizeof striker / sizeof striker[0]);
    // The same turning, but the attack is tried at frame 15 with the longer reach. The masked 0
    // case starts at frame 128 and direction 192: half a turn adds 128, and 320 wraps in the byte
    // to 64.
    const Case walker[] = {
        {"35 ahead", {{GND, 1}, {FRAME, 15}, {MODE, 2}}, A35, OY, 1, {{FRAME, 0}, {KEPT, 15}, {MODE, 3}}, V{6, 0}, R8},
        {"36 ahead", {{GND, 1}, {FRAME, 15}, {MODE, 2}}, A36, OY, 1, {{FRAME, 15}, {MODE, 2}}, V{6, 0}, R8},
        {"masked 0", {{GND, 1}, {FRAME, 128}, {DIR, 192}}, 0, 300, 1, {{FRAME, 0}, {DIR, 64}}, V{0}, R8},
    };
    run(enemy3_36e4, 0x3736, walker, sizeof walker / sizeof walker[0]);
}

// The attack must go through whether or not a record is free: mode 3 is expected in both rounds,
// and only the child depends on the room left.
TEST_F(KtEnemy3Walkers, StrikerMakesItsLinkedChild) {
    for (int taken : {0, 25}) {
        SCOPED_TRACE(taken);
        fresh(OX + 20, OY);
        host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, 1); };
        // With taken 0 the range is 0 to -1 and marks nothing; with 25 it marks records 0 to 24
        // and leaves no room for the child.
        use_slots(0, taken - 1);
        put({{GND, 1}, {FRAME, 7}, {MODE, 2}, {DIR, 64}});
        // Taken after the setup and before the call, so the walker itself and the filled records
        // do not count as spawned.
        std::vector<bool> before = in_use();
        call_polled(enemy3_3563);
        EXPECT_EQ(f8(MODE), 3);
        std::vector<KtStageRecord> made = spawned_since(before);
        if (taken) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        // The child takes the first free slot, 0, with type 67, at the walker's own x and 33 above
        // it, facing the same way.
        EXPECT_EQ(made[0], (KtStageRecord{0, 67, 0xFF, OX, OY - 33, 64, 0xFF}));
        // The link is the 16-bit address of the walker's record, not its slot number; the linked
        // box test below sets up its owner in the same form.
        EXPECT_EQ(kt_host_rec16(cpu, made[0].slot, ENEMY3_OBJ_OWNER), kt_host_record(SLOT));
    }
}

// An unbroken walk: the timed reversal every 64th frame, and a turn at an
// edge restarting the count.
TEST_F(KtEnemy3Walkers, LedgeWalkerCycleRestartsAfterAnEdge) {
    fresh(0, 300);
    int edge_at = 20;
    int frame = 0;
    // The loop counter is captured by reference, so the probe finds the edge on call 20 and ground
    // on the other calls.
    host.enemy[6] = [&frame, edge_at](CpuState* c) { rt_set_lo(&c->ax, frame == edge_at ? 0 : 1); };
    set8(GND, 1);
    std::vector<int> turns;
    uint8_t dir = f8(DIR);
    for (frame = 1; frame <= 200; frame++) {
        kt_host_object_routine(cpu, SLOT, enemy3_36e4);
        // Updating dir along with the push records one entry per change of direction, not one per
        // frame after it.
        if (f8(DIR) != dir) turns.push_back(frame), dir = f8(DIR);
    }
    // The edge at 20 restarts the count, so the timed turns follow at 20 + 64 = 84 and 84 + 64 =
    // 148; the next, at 212, lies past the loop. Without the restart a turn would come at frame
    // 64.
    EXPECT_EQ(turns, (std::vector<int>{20, 84, 148}));
}

TEST_F(KtEnemy3Walkers, LungeSpeedBoxAndHandBack) {
    // The speed is twice the frame: 3 gives 6 and 9 gives 18. The half sizes change in their low
    // byte alone, so 0x1204 becomes 0x1208 and keeps its 0x12; BY_ 0xEC is -20 as a signed byte.
    // Frame 10 puts back the kept frame, mode 2, speed 3 and the walking box before the movement
    // is decided. Movement starts at frame 3, which is why kept 3 moves on that very call and kept
    // 2 does not.
    const Case cases[] = {
        {"frame 2", {{FRAME, 2}, {HW, 0x1204}, {HH, 0x3426}}, 0, 0, 1,
         {{SPEED, 4}, {HW, 0x1204}, {HH, 0x3426}, {BX_, 0}}, V{}, 0},
        {"frame 3", {{FRAME, 3}}, 0, 0, 1, {{SPEED, 6}, {BX_, 0}}, V{}, KtEnemyStage::step_x(6, 64)},
        {"frame 6", {{FRAME, 6}, {HW, 0x1204}, {HH, 0x3426}}, 0, 0, 1,
         {{SPEED, 12}, {HW, 0x1208}, {HH, 0x3412}, {BX_, 5}, {BY_, 0xEC}}, V{}, KtEnemyStage::step_x(12, 64)},
        {"frame 9", {{FRAME, 9}}, 0, 0, 1, {{SPEED, 18}, {HW, 8}, {HH, 18}, {BX_, 5}, {MODE, 0}},
         V{}, KtEnemyStage::step_x(18, 64)},
        {"frame 10, kept 3", {{FRAME, 10}, {KEPT, 3}, {MODE, 3}, {HW, 0x1208}}, 0, 0, 1,
         {{FRAME, 3}, {MODE, 2}, {SET, 2}, {SPEED, 3}, {HW, 0x1204}, {HH, 38}, {BX_, 0}, {BY_, 0}}, V{},
         KtEnemyStage::step_x(3, 64)},
        {"frame 10, kept 2", {{FRAME, 10}, {KEPT, 2}, {MODE, 3}}, 0, 0, 1, {{FRAME, 2}, {MODE, 2}, {SPEED, 3}}, V{}, 0},
    };
    run(enemy3_3739, 0x3790, cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy3Walkers, ResumeWalkAtPatternSix) {
    // Step 6 hands the kept frame back whatever the current frame is, and step 5 leaves the record
    // as it was. A KEPT of 0 is not treated as a special case: the walk then resumes from frame 0.
    const Case cases[] = {
        {"pattern 5", {{PAT, 5}, {FRAME, 9}, {KEPT, 44}, {MODE, 3}}, 0, 0, 1, {{FRAME, 9}, {MODE, 3}}, V{}, 0},
        {"pattern 6", {{PAT, 6}, {FRAME, 9}, {KEPT, 44}, {MODE, 3}}, 0, 0, 1, {{FRAME, 44}, {MODE, 2}, {SET, 2}}, V{}, 0},
        {"pattern 6, nothing kept", {{PAT, 6}, {FRAME, 9}, {MODE, 3}}, 0, 0, 1, {{FRAME, 0}, {MODE, 2}}, V{}, 0},
    };
    run(enemy3_35d5, 0x35F1, cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy3Walkers, LinkedBoxFollowsItsOwner) {
    // Entry n of the table: four words, distinct per entry.
    for (int n = 0; n < 19; n++)
        for (int w = 0; w < 4; w++)
            kt_poke16(*cpu, kt_lin(host.overlay, (uint16_t)(ENEMY3_LINKED_BOX_TABLE + 8 * n + 2 * w)),
                      (uint16_t)(0x1000 * w + 0x0100 * n + 0x21 + n));
    // The owner sits in another slot than the object, so a routine reading its own contact byte in
    // place of the owner's would be noticed.
    const int owner = 7;
    for (uint8_t alive : {0, 1})
        for (uint8_t n : {0, 18}) {
            SCOPED_TRACE(std::to_string(alive) + " " + std::to_string(n));
            fresh();
            // Marker values in the box fields show whether the table was copied. Entries 0 and 18
            // are the first and last of the 19 written above.
            put({{PAT, n}, {HW, 0x4444}, {HH, 0x5555}, {BX_, 0x66}, {BY_, 0x77}});
            set16(ENEMY3_OBJ_OWNER, kt_host_record(owner));
            kt_host_set_rec8(cpu, owner, ENEMY_OBJ_CONTACT, alive);
            V polls = call_polled(enemy3_35f4);
            // An owner whose contact byte is 0 takes the linked object with it: the record is
            // freed and the box fields keep their markers.
            if (!alive) {
                expect({{USE, 0}, {HW, 0x4444}, {HH, 0x5555}, {BX_, 0x66}, {BY_, 0x77}}, V{}, 0x362F, polls);
            } else {
                // For entry 18 the half width is word 0, 0x1200 + 0x33 = 0x1233, and the half
                // height is word 1, 0x2233. The two box offsets are bytes and receive the low
                // byte, 0x33. The object's own place must not change.
                expect({{USE, 1}, {HW, 0x0100 * n + 0x21 + n}, {HH, 0x1000 + 0x0100 * n + 0x21 + n},
                        {BX_, 0x21 + n}, {BY_, 0x21 + n}, {W(ENEMY_OBJ_X), OX}, {W(ENEMY_OBJ_Y), OY}},
                       V{}, 0x362F, polls);
            }
        }
}

}  // namespace

}  // namespace enemy3_walkers_test
