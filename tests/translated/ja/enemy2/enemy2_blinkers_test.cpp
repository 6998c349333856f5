// Drop and land, the band spawner and the band leaper against their
// descriptions on the fake main program (record fields, services, the
// polling points passed), frame by frame, and against their listing in the
// differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace enemy2_blinkers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { G = ENEMY_OBJ_GRAVITY, GND = ENEMY_OBJ_ON_GROUND, MODE = ENEMY_OBJ_MODE, FALL = ENEMY_OBJ_FALL_SPEED };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);

class KtEnemy2Blinkers : public KtEnemy2Stage {};

TEST_F(KtEnemy2Blinkers, DropAndLandClearsItsFallFlagAtSpeedZero) {
    struct Case {
        const char* what;
        KtFields before, after;
    } cases[] = {
        // Landed: the landing clears the speed, but the fall step raises it again.
        {"landing", {{G, 1}, {GND, 1}, {FALL, 7}, {FRAME, 3}, {MODE, 5}}, {{G, 1}, {FALL, 1}, {MODE, 5}}},
        // Landed and blocked: no fall step, the speed stays 0 and the flag goes.
        {"landing, blocked", {{G, 1}, {GND, 1}, {ENEMY_OBJ_BLOCKED, 1}, {FALL, 7}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        // At the top of a throw: -1 + 1 = 0 in the air.
        {"top of a throw", {{G, 1}, {FALL, 0xFF}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        {"falling", {{G, 1}, {FALL, 3}, {FRAME, 3}}, {{G, 1}, {FALL, 4}}},
        {"flag already 0", {{G, 0}, {FALL, 0}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        {"flag 0, speed 2", {{G, 0}, {FALL, 2}, {FRAME, 3}, {ENEMY_OBJ_BLOCKED, 0}}, {{G, 0}, {FALL, 2}}},
        {"frame 67", {{FRAME, 67}, {MODE, 5}}, {{FRAME, 67}, {MODE, 5}}},
        {"frame 68", {{FRAME, 68}, {MODE, 5}}, {{FRAME, 0}, {MODE, 1}, {ENEMY_OBJ_ANIM_SET, 1}}},
        {"frame 500", {{FRAME, 500}, {MODE, 5}, {G, 1}, {FALL, 2}}, {{FRAME, 0}, {MODE, 1}, {G, 1}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        set8(ENEMY_OBJ_STRENGTH, 100);  // no blink
        put(k.before);
        V polls = call_polled(enemy2_3b9e);
        expect(k.after, V{}, 0x3BC1, polls);
    }
}

TEST_F(KtEnemy2Blinkers, BandLeaperWaitsFallsAndLeaps) {
    struct Case {
        uint16_t frame;
        V polls;
        uint8_t gravity;
        bool leaps;
    } cases[] = {
        {1, V{0x3C18, 0x3BC1}, 0, false},          {5, V{0x3C18, 0x3BC1}, 0, false},
        {6, V{0x3C18, 0x3C22, 0x3BC1}, 1, false},  {29, V{0x3C18, 0x3C22, 0x3BC1}, 1, false},
        {30, V{0x3C18, 0x3C22, 0x3C46}, 1, true},  {400, V{0x3C18, 0x3C22, 0x3C46}, 1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(89);
        set8(ENEMY_OBJ_STRENGTH, 100);
        set16(ENEMY_OBJ_FRAME, k.frame);
        set8(MODE, 5);
        V polls = call_polled(enemy2_3c08);
        EXPECT_EQ(polls, k.polls);
        EXPECT_EQ(f8(G), k.gravity);
        EXPECT_EQ(kt_host_numbers(), k.leaps ? V{23} : V{});
        if (k.leaps) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 90);
            EXPECT_EQ(f16(ENEMY_OBJ_X), 384 + 89);
            EXPECT_EQ(f16(ENEMY_OBJ_Y), 248);
            EXPECT_EQ(f8(FALL), 0xEC);
            EXPECT_EQ(f8(MODE), 0);
            EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        } else {
            EXPECT_EQ(f16(ENEMY_OBJ_X), OX);
            EXPECT_EQ(f8(MODE), 5);
        }
    }
    fresh();
    host.enemy[23] = kt_host_answer_dl(0);
    set16(ENEMY_OBJ_FRAME, 30);
    call_polled(enemy2_3c08);
    EXPECT_EQ(f16(ENEMY_OBJ_X), 384);
}

// Frame by frame as the main program calls it (the counter raised first):
// per frame the draw's range, the new record and the blink, against the
// description: a draw and a type-64 record at (384 + draw, 159) in the
// spawner's direction on the odd frames 15-23, mode 2/2 at 24 without one,
// the blink on every frame.
TEST_F(KtEnemy2Blinkers, BandSpawnerSpawnsOnOddFramesAndHandsOverAt24) {
    KtEnemyType d = kt_distinct_type();
    d.cls = 64, d.off_screen = 0;
    kt_enemy_type(im, 64, d);
    place();
    fresh();
    set8(ENEMY_OBJ_DIRECTION, 0x37);
    set8(ENEMY_OBJ_STRENGTH, 3);  // the blink: colour 1 on even frames
    set8(MODE, 5);
    uint8_t next = 0;
    host.enemy[23] = [&next](CpuState* c) { rt_set_lo(&c->dx, next); };
    int spawned = 0;
    for (int frame = 1; frame <= 24; frame++) {
        SCOPED_TRACE(frame);
        next = (uint8_t)(frame * 7 % 90);
        if (frame == 23) next = 89;
        host.calls.clear();
        set8(ENEMY_OBJ_COLOUR, 0);
        KtPollRecorder rec;
        kt_host_object_routine(cpu, SLOT, enemy2_3bc4);
        std::vector<uint16_t> polls;
        for (const KtPoll& p : kt_polls())
            if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= stage_code) polls.push_back((uint16_t)p.key);
        EXPECT_EQ(polls, V{0x3C05});
        bool draws = frame >= 15 && frame <= 23 && frame % 2 == 1;
        EXPECT_EQ(kt_host_numbers(), draws ? V{23} : V{});
        EXPECT_EQ(f8(ENEMY_OBJ_COLOUR), frame % 2 == 0 ? 1 : 0);
        if (draws) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 90);
            // The eighth record not reserved: slot 8 (slot 3 is the spawner), then on.
            int slot = 8 + spawned++;
            EXPECT_EQ(kt_stage_record(cpu, slot), (KtStageRecord{slot, 64, 0xFF, (uint16_t)(384 + next), 159, 0x37, 0xFF}));
        }
        EXPECT_EQ(f8(MODE), frame == 24 ? 2 : 5);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), frame == 24 ? 2 : 0);
    }
    EXPECT_EQ(spawned, 5);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 13, ENEMY_OBJ_IN_USE), 0);
    EXPECT_EQ(kt_host_rec16(cpu, 12, ENEMY_OBJ_X), 384 + 89);
    // No record left: the draw still happens, nothing is written.
    fresh();
    use_slots(0, 23);
    set16(ENEMY_OBJ_FRAME, 16);
    kt_host_object_routine(cpu, SLOT, enemy2_3bc4);
    EXPECT_EQ(kt_host_numbers(), V{23});
    EXPECT_EQ(kt_host_rec8(cpu, 24, ENEMY_OBJ_IN_USE), 0);
}

using KtEnemy2BlinkersDiff = KtEnemy2Diff;

std::function<void(CpuState*)> blinker(uint16_t frame, uint8_t strength, uint8_t gravity, uint8_t ground,
                                       uint8_t speed, bool full = false) {
    return moving(64, [=](CpuState* c) {
        if (full)
            for (int s = 0; s < 24; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_STRENGTH, strength);
        obj8(c, ENEMY_OBJ_GRAVITY, gravity);
        obj8(c, ENEMY_OBJ_ON_GROUND, ground);
        obj8(c, ENEMY_OBJ_FALL_SPEED, speed);
        obj8(c, ENEMY_OBJ_MODE, 5);
        answer(c, 23, 57);
    });
}

TEST_F(KtEnemy2BlinkersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> drop, leap;
    struct D {
        uint16_t frame;
        uint8_t strength, gravity, ground, speed;
    } ds[] = {{3, 100, 1, 1, 7}, {3, 3, 1, 0, 0xFF}, {4, 3, 1, 0, 3}, {4, 7, 0, 0, 0},
              {67, 12, 1, 0, 2}, {68, 100, 0, 0, 2}, {72, 2, 1, 1, 1}};
    for (const D& d : ds)
        drop.push_back({"frame " + std::to_string(d.frame) + " strength " + std::to_string(d.strength) + " speed " +
                            std::to_string(d.speed),
                        regs(blinker(d.frame, d.strength, d.gravity, d.ground, d.speed))});
    stage(0x3B9E, enemy2_3b9e, drop);
    for (uint16_t f : {1, 5, 6, 8, 29, 30, 31})
        leap.push_back({"frame " + std::to_string(f), regs(blinker(f, 4, 0, 0, 3))});
    stage(0x3C08, enemy2_3c08, leap);
    std::vector<KtDiffCase> band;
    for (uint16_t f : {1, 14, 15, 16, 23, 24, 25, 0x010F})
        band.push_back({"frame " + std::to_string(f), regs(blinker(f, 6, 0, 0, 0))});
    band.push_back({"frame 17, all reserved", regs(blinker(17, 4, 0, 0, 0, true))});
    stage(0x3BC4, enemy2_3bc4, band);
}

}  // namespace

}  // namespace enemy2_blinkers_test
