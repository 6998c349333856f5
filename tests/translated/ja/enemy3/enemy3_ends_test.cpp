// The end routines and the burst spawner against their descriptions on the
// fake main program: the fragments made (record, direction, fall speed),
// the services and their registers, the mode and stop of the dying object.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_ends_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { STR = ENEMY_OBJ_STRENGTH, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FLAGS = ENEMY_OBJ_FLAGS,
             CONTACT = ENEMY_OBJ_CONTACT, FALL = ENEMY_OBJ_FALL_SPEED };
const int FRAME = W(ENEMY_OBJ_FRAME);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
// Word positions in a recorded call's registers. BX, CX and DX follow each other as 1, 2 and 3,
// which is not the processor's own encoding order.
enum { R_BX = 1, R_DX = 3, R_BP = 6 };

class KtEnemy3Ends : public KtEnemy3Stage {
  protected:
    // Service 23 answers the draws in turn from `draws`.
    // The near call of the burst spawner with DS:SI = the object.
    bool burst() {
        // The spawner takes its object in DS:SI, so both must be set before each call. The result
        // says whether the call came back, and the tests assert it.
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        return call(enemy3_37a4);
    }
    void draws(std::vector<uint8_t> d) {
        // The position is shared through a pointer, so copies of the handler go on from the same
        // draw. The list wraps round, which lets {5} answer all eight draws, but it must not be
        // empty, as the index is taken modulo its size. Only DL is written.
        auto next = std::make_shared<size_t>(0);
        host.enemy[23] = [d, next](CpuState* c) { rt_set_lo(&c->dx, d[(*next)++ % d.size()]); };
    }
};

TEST_F(KtEnemy3Ends, BurstMakesNineFragmentsRandomOnesFirst) {
    // Expected values of the four random fragments. The direction is 224 plus the first draw,
    // modulo 256, and the fall speed F4h plus the second: in the mixed case 40 gives 264 - 256 = 8
    // and 2 gives F6h.
    struct Case {
        const char* what;
        std::vector<uint8_t> draws;
        uint8_t dir[4], fall[4];
    } cases[] = {
        {"draws 0", {0, 0}, {224, 224, 224, 224}, {0xF4, 0xF4, 0xF4, 0xF4}},
        {"draws 63 and 7", {63, 7}, {31, 31, 31, 31}, {0xFB, 0xFB, 0xFB, 0xFB}},
        {"mixed", {10, 1, 40, 2, 32, 6, 5, 0}, {0xEA, 8, 0, 0xE5}, {0xF5, 0xF6, 0xFA, 0xF4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        draws(k.draws);
        put({{FRAME, 3}, {MODE, 5}, {STR, 9}, {FLAGS, 1}, {CONTACT, 1}});
        // Taken before the call, since the fragments are recognised as the records that came into
        // use after it.
        std::vector<bool> before = in_use();
        // A marker value: the spawner has to hand BP back unchanged.
        cpu->bp = 0x5A5A;
        std::vector<uint16_t> polls;
        {
            // The polls are read inside this block, while the recorder is still alive.
            KtPollRecorder rec;
            ASSERT_TRUE(burst());
            for (const KtPoll& p : kt_polls())
                if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= stage_code) polls.push_back((uint16_t)p.key);
        }
        // Four polls, one for each pass of the loop that makes the random fragments; the five
        // fixed ones are made without polling.
        EXPECT_EQ(polls, V(4, 0x37DF));
        EXPECT_EQ(cpu->bp, 0x5A5A);
        // The last fragment's values remain: F7h in BH is its fall speed, FFh in BL its carried
        // byte.
        EXPECT_EQ(cpu->bx, 0xF7FF);
        EXPECT_EQ(cpu->dx, OY);
        // Eight draws, below 64 and below 8 in turn, then the effect.
        V want(8, 23);
        want.push_back(12);
        EXPECT_EQ(kt_host_numbers(), want);
        std::vector<KtHostCall> d = kt_host_calls_of(23);
        // DH carries the limit of the draw: 64 for a direction, 8 for a fall speed.
        for (size_t i = 0; i < d.size(); i++) EXPECT_EQ(d[i].regs.w[R_DX] >> 8, i % 2 ? 8 : 64) << i;
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_BX], 0x17);
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_DX] >> 8, 0);
        std::vector<KtStageRecord> made = spawned_since(before);
        ASSERT_EQ(made.size(), 9u);
        // Directions and fall speeds of fragments five to nine, which use no draw.
        const uint8_t fixed_dir[5] = {64, 192, 32, 224, 0}, fixed_fall[5] = {0xF9, 0xF9, 0xF8, 0xF8, 0xF7};
        for (int i = 0; i < 9; i++) {
            SCOPED_TRACE(i);
            // The eighth free record each time: the first 7 stay free.
            EXPECT_EQ(made[i].slot, 8 + i);
            EXPECT_EQ(made[i].type, 65);
            EXPECT_EQ(made[i].x, OX);
            EXPECT_EQ(made[i].y, OY);
            EXPECT_EQ(made[i].carried, 0xFF);
            EXPECT_EQ(made[i].direction, i < 4 ? k.dir[i] : fixed_dir[i - 4]);
            EXPECT_EQ(kt_host_rec8(cpu, made[i].slot, FALL), i < 4 ? k.fall[i] : fixed_fall[i - 4]);
        }
        // The dying object stopped.
        EXPECT_EQ(f8(STR), 0xFF);
        EXPECT_EQ(f8(FLAGS), 0);
        EXPECT_EQ(f8(CONTACT), 0);
    }
}

// With fewer than eight records not active, no fragment; the draws and
// the effect still happen.
TEST_F(KtEnemy3Ends, BurstWithoutRoomMakesNothing) {
    // First all 25 slots are taken, then slots 24 - free to 23 are released. With eight free, the
    // first fragment takes the eighth, slot 23, and leaves seven, so the other eight tries find no
    // room and the count is 1.
    for (int free : {7, 8}) {
        SCOPED_TRACE(free);
        fresh();
        draws({5});
        use_slots(0, 24);
        use_slots(24 - free, 23, 0);
        std::vector<bool> before = in_use();
        ASSERT_TRUE(burst());
        EXPECT_EQ(spawned_since(before).size(), free == 8 ? 1u : 0u);
        // Eight draws and one effect, whether or not a fragment was made.
        EXPECT_EQ(kt_host_numbers().size(), 9u);
    }
}

TEST_F(KtEnemy3Ends, StopsLeaveTheirModes) {
    struct Case {
        TranslatedFn fn;
        uint8_t mode;
        V services;
    } cases[] = {{enemy3_3538, 2, V{1}}, {enemy3_3793, 1, V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12}}};
    for (const auto& k : cases) {
        fresh();
        draws({3});
        // Every starting value differs from the one expected afterwards, so a field the routine
        // failed to write cannot pass.
        put({{FRAME, 30}, {MODE, 5}, {SET, 6}, {STR, 9}, {FLAGS, 1}, {CONTACT, 1}});
        V polls = call_polled(k.fn);
        // Their own RETFs: no polling point but the burst's loop.
        EXPECT_EQ(polls, k.fn == enemy3_3793 ? V(4, 0x37DF) : V{});
        for (const auto& f : KtFields{{MODE, k.mode}, {SET, k.mode}, {FRAME, 0}, {STR, 0xFF}, {FLAGS, 0}, {CONTACT, 0}})
            EXPECT_EQ(field(f.first), f.second) << f.first;
        EXPECT_EQ(kt_host_numbers(), k.services);
    }
}

TEST_F(KtEnemy3Ends, ClosingSweepLeavesATypeTwentyThreeRecord) {
    struct Case {
        TranslatedFn fn;
        int taken;
        V services;
    } cases[] = {{enemy3_3bbd, 0, V{47, 9}}, {enemy3_3bc3, 0, V{9}}, {enemy3_3bbd, 25, V{47, 9}}, {enemy3_3bc3, 25, V{9}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.taken);
        fresh();
        // With taken = 0 the range is 0 to -1 and takes no slot, which is why the new record is
        // expected in slot 0.
        use_slots(0, k.taken - 1);
        std::vector<bool> before = in_use();
        // Compared again only for 3BC3h, which must leave the registers as it found them; the
        // entry at 3BBDh is not held to that.
        std::vector<uint8_t> regs = host_regs();
        V polls = call_polled(k.fn);
        EXPECT_TRUE(polls.empty());
        EXPECT_EQ(kt_host_numbers(), k.services);
        std::vector<KtStageRecord> made = spawned_since(before);
        if (k.taken) {
            EXPECT_TRUE(made.empty());
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0], (KtStageRecord{0, 23, 0xFF, OX, OY, 0, 0xFF}));
        }
        KtHostCall nine = kt_host_calls_of(9)[0];
        EXPECT_EQ(nine.regs.w[R_DX] & 0xFF, 7);
        EXPECT_EQ(nine.regs.w[R_BX], 0x00FF);
        if (k.fn == enemy3_3bc3) {
            EXPECT_EQ(host_regs(), regs);
        }
    }
}

}  // namespace

}  // namespace enemy3_ends_test
