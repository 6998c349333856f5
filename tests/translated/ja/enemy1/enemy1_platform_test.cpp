// Platforms and hit boxes against models written from their descriptions:
// the player's contact at rest and moving, the riders carried by the
// platform (and never the platform itself), the hit box from the animation
// step through each of the four tables.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_platform_test {

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX };
enum { PLATFORM = 5 };
enum : uint16_t { PX = 100, PY = 100, HW = 8, HH = 10 };

class KtEnemyPlatform : public KtEnemy1Test {
  protected:
    void SetUp() override {
        KtEnemyTest::SetUp();
        place();
        kt_host_clear_records(cpu);
        platform(0);
    }
    // The platform at (100, 100), half width 8, half height 10, moving by
    // (3, dy) this frame; it would qualify as a rider by its own flags.
    void platform(uint16_t dy) {
        int s = PLATFORM;
        for (int f : {ENEMY_OBJ_IN_USE, ENEMY_OBJ_GRAVITY, ENEMY_OBJ_MAP_COLLISION}) kt_host_set_rec8(cpu, s, f, 1);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_X, PX);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_Y, PY);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_HALF_WIDTH, HW);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_HALF_HEIGHT, HH);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_DX, 3);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_DY, dy);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_PARENT, 0xFF);
    }
    // Service 0: the player at (x, y) with vertical speed word bx.
    void player(uint16_t x, uint16_t y, uint16_t bx = 0x8000) {
        host.enemy[0] = [x, y, bx](CpuState* c) { c->cx = x, c->dx = y, c->bx = bx; };
    }
};

TEST_F(KtEnemyPlatform, PlayerOnThePlatform) {
    struct Case {
        uint16_t dy, x, y, bx;
        bool carried;
    } cases[] = {
        // At rest: x 90-110, y 89-96.
        {0, 90, 89, 0x8000, true},   {0, 89, 89, 0x8000, false},  {0, 90, 97, 0x8000, false},
        {0, 110, 96, 0x8000, true},  {0, 111, 96, 0x8000, false}, {0, 90, 88, 0x8000, false},
        {0, 90, 89, 0x7FFE, true},   // rising does not matter at rest
        // Moving by 2: y 85-94, and a player rising at 2 or more never lands.
        {2, 90, 85, 0x8000, true},   {2, 90, 94, 0x8000, true},   {2, 90, 95, 0x8000, false},
        {2, 90, 84, 0x8000, false},  {2, 90, 90, 0x7FFE, false},  {2, 90, 90, 0x7FFF, true},
        {2, 89, 90, 0x8000, false},  {2, 110, 90, 0x8000, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "dy " << k.dy << " at " << k.x << "," << k.y << std::hex << " bx "
                                          << k.bx);
        platform(k.dy);
        player(k.x, k.y, k.bx);
        host.calls.clear();
        cpu->si = kt_host_record(PLATFORM);
        cpu->di = 0x4D4D;
        ASSERT_TRUE(call(enemylib_hit_player));
        EXPECT_EQ(cpu->ax, k.carried ? 1 : 0);
        EXPECT_EQ(cpu->di, 0x4D4D);
        EXPECT_EQ(cpu->sp, host.stack_top);
        V want = {0};
        if (k.carried) want = k.dy ? V{0, 19} : V{0, 19, 52, 55};
        ASSERT_EQ(kt_host_numbers(), want);
        if (k.carried) {
            KtHostCall c = kt_host_calls_of(19)[0];
            EXPECT_EQ(c.regs.w[CX], k.x + 3) << "the player's x carried by the platform's step";
            EXPECT_EQ(c.regs.w[DX], PY - HH + k.dy - 1) << "one pixel above the top after the step";
        }
    }
}

// The rider test as the description gives it, written out.
struct Rider {
    uint8_t in_use, gravity, map;
    uint16_t x, y, hw;
};
bool rides(const Rider& r, uint16_t dy) {
    if (!r.in_use || !r.gravity || !r.map) return false;
    if (r.x < PX - HW - r.hw || r.x > PX + HW + r.hw) return false;
    uint16_t lower = (uint16_t)(PY - HH - (dy ? 3 : 1));
    return r.y >= lower && r.y <= PY - 4;
}

TEST_F(KtEnemyPlatform, RidersCarried) {
    const Rider riders[] = {
        {1, 1, 1, 100, 89, 4},  // resting on the top edge
        {1, 1, 0, 100, 89, 4},  // map collision off: never carried
        {0, 1, 1, 100, 89, 4},  // free
        {1, 0, 1, 100, 89, 4},  // no gravity
        {1, 1, 1, 87, 90, 4},   {1, 1, 1, 88, 90, 4},  {1, 1, 1, 112, 90, 4}, {1, 1, 1, 113, 90, 4},
        {1, 1, 1, 100, 96, 4},  {1, 1, 1, 100, 97, 4},  // y − 4 in, one past out
        {1, 1, 1, 100, 88, 4},  {1, 1, 1, 100, 87, 4},  {1, 1, 1, 100, 86, 4},  // in only while moving
    };
    const int slots[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
    for (uint16_t dy : {(uint16_t)0, (uint16_t)3}) {
        SCOPED_TRACE(dy);
        kt_host_clear_records(cpu);
        platform(dy);
        for (int i = 0; i < 13; i++) {
            const Rider& r = riders[i];
            int s = slots[i];
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, r.in_use);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_GRAVITY, r.gravity);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_MAP_COLLISION, r.map);
            kt_host_set_rec16(cpu, s, ENEMY_OBJ_X, r.x);
            kt_host_set_rec16(cpu, s, ENEMY_OBJ_Y, r.y);
            kt_host_set_rec16(cpu, s, ENEMY_OBJ_HALF_WIDTH, r.hw);
            kt_host_set_rec16(cpu, s, ENEMY_OBJ_DY, 0x5555);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_PARENT, 0xFF);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_FALL_SPEED, 7);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_ON_GROUND, 0);
        }
        player(0, 0);  // the player far away: AX = 0, the riders all the same
        host.calls.clear();
        cpu->si = kt_host_record(PLATFORM);
        {
            KtPollRecorder rec;
            ASSERT_TRUE(call(enemylib_hit_player));
            EXPECT_EQ(kt_poll_count(0x17E9), 24u) << "the back edge, while records remain";
        }
        EXPECT_EQ(cpu->ax, 0);
        EXPECT_EQ(kt_host_numbers(), V{0});
        for (int i = 0; i < 13; i++) {
            const Rider& r = riders[i];
            int s = slots[i];
            SCOPED_TRACE(::testing::Message() << "rider at " << r.x << "," << r.y);
            bool on = rides(r, dy);
            EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_DY), on ? (uint16_t)(PY - HH + dy - 1 - r.y) : 0x5555);
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_PARENT), on ? PLATFORM : 0xFF);
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_FALL_SPEED), on ? 0 : 7);
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_ON_GROUND), on ? 1 : 0);
            EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_X), r.x) << "the rider's x is not touched";
        }
        // A rider at rest on the top edge moves by the platform's own step.
        EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_DY), dy);
        EXPECT_EQ(kt_host_rec16(cpu, PLATFORM, ENEMY_OBJ_DY), dy) << "never its own rider";
        EXPECT_EQ(kt_host_rec8(cpu, PLATFORM, ENEMY_OBJ_PARENT), 0xFF);
    }
}

TEST_F(KtEnemyPlatform, HitBoxFromTheAnimationStep) {
    struct Entry {
        TranslatedFn fn;
        uint16_t table;
    } entries[] = {{enemylib_hitbox_from_pattern, 0x1375}, {enemylib_1334, 0x13AD}, {enemylib_133c, 0x13E5},
                   {enemylib_1344, 0x141D}};
    for (int t = 0; t < 4; t++) {
        for (int step = 0; step < 14; step++)
            kt_enemy_hitbox(im, entries[t].table, step, (int8_t)(t * 16 + step), (int8_t)(100 - step),
                            (int8_t)(t + 1), (int8_t)(-t - 1));
        kt_enemy_hitbox(im, entries[t].table, 13, (int8_t)0xFE, (int8_t)0x80, (int8_t)0xF0, 0x7F);
    }
    place();
    for (int t = 0; t < 4; t++)
        for (int step : {0, 5, 13}) {
            SCOPED_TRACE(::testing::Message() << "table " << t << " step " << step);
            kt_host_set_rec8(cpu, PLATFORM, ENEMY_OBJ_ANIM_STEP, (uint8_t)step);
            KtPollRecorder rec;
            kt_host_object_call(cpu, PLATFORM, entries[t].fn);
            EXPECT_EQ(kt_poll_count(0x1372), 1u);
            uint16_t hw = step == 13 ? 0xFFFE : (uint16_t)(t * 16 + step);
            uint16_t hh = step == 13 ? 0xFF80 : (uint16_t)(100 - step);
            EXPECT_EQ(kt_host_rec16(cpu, PLATFORM, ENEMY_OBJ_HALF_WIDTH), hw);
            EXPECT_EQ(kt_host_rec16(cpu, PLATFORM, ENEMY_OBJ_HALF_HEIGHT), hh);
            EXPECT_EQ(kt_host_rec8(cpu, PLATFORM, ENEMY_OBJ_BOX_X), step == 13 ? 0xF0 : t + 1);
            EXPECT_EQ(kt_host_rec8(cpu, PLATFORM, ENEMY_OBJ_BOX_Y), step == 13 ? 0x7F : (uint8_t)(-t - 1));
            EXPECT_TRUE(host.calls.empty());
        }
}

}  // namespace

}  // namespace enemy1_platform_test
