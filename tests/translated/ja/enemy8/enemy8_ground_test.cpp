// The bouncer and the profiled surface against their descriptions on the
// fake main program (record fields, services with their registers, the one
// polling point of each end), the surface's catch against a model of its
// box and table, and every entry against the listing in the differential
// runner.
#include "tests/translated/ja/enemy8/enemy8_rig.h"

namespace enemy8_ground_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { FALL = ENEMY_OBJ_FALL_SPEED, CAUGHT = ENEMY_OBJ_ALWAYS_RUN, USE = ENEMY_OBJ_IN_USE };
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y), BOUNCE = W(ENEMY8_OBJ_BOUNCE_Y),
          HH = W(ENEMY_OBJ_HALF_HEIGHT), HW = W(ENEMY_OBJ_HALF_WIDTH);
enum { RX = 2, RDX = 3, RBX = 1, RDI = 5, RAX = 0 };  // KtRegs words

class KtEnemy8Ground : public KtEnemy8Stage {
  protected:
    void expect_rumble() {
        auto q = kt_host_calls_of(33);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].regs.w[RDX] & 0xFF, 6);
        auto e = kt_host_calls_of(12);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].regs.w[RBX], 0x12);
        EXPECT_EQ(e[0].regs.w[RDX] >> 8, 0);
    }
};

TEST_F(KtEnemy8Ground, BouncerLeadInRumblesOnFramesEightAndSixteen) {
    for (uint16_t frame : {1, 7, 8, 9, 15, 16, 23}) {
        SCOPED_TRACE(frame);
        fresh();
        camera(0, 40);
        set16(ENEMY_OBJ_FRAME, frame);
        V polls = call_polled(enemy8_385f);
        bool rumbles = frame == 8 || frame == 16;
        expect({{Y, OY}, {FALL, 0}}, rumbles ? V{33, 12} : V{}, 0x38D3, polls);
        if (rumbles) expect_rumble();
    }
}

TEST_F(KtEnemy8Ground, BouncerEntersAtTheTopOnFrameTwentyFourAndFalls) {
    fresh();
    camera(0, 40);
    ground(1);
    set16(ENEMY_OBJ_FRAME, 24);
    set8(ENEMY_OBJ_GRAVITY, 1);
    V polls = call_polled(enemy8_385f);
    // At the top of the view with speed 6, and the gravity step of the same
    // call: the displacement taken from the speed.
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 40);
    EXPECT_EQ(f8(FALL), 7);
    EXPECT_EQ((int16_t)f16(ENEMY_OBJ_DY), (int8_t)f8(FALL));
    EXPECT_EQ(kt_host_numbers(), V{});  // 40 is not more than 80 below 0
    EXPECT_EQ(polls, V{0x38D3});
}

// The bounce test: service 6 only more than 80 below the last bounce; a
// solid answer bounces (+68 = y, +21 = -6, the rumble).
TEST_F(KtEnemy8Ground, BouncerBouncesOnlyMoreThanEightyBelowItsLastBounce) {
    struct Case {
        uint16_t last, y;
        uint8_t solid;
        bool asks, bounces;
    } cases[] = {
        {0, 80, 1, false, false},    {0, 81, 1, true, true},     {0, 81, 0, true, false},
        {100, 180, 1, false, false}, {100, 181, 1, true, true},  {100, 120, 1, false, false},
        {0xFFC0, 20, 1, true, true}, // the sum wraps: 10h is below 20
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.last) + " " + std::to_string(k.y));
        fresh();
        camera(0, 0);
        ground(k.solid);
        put({{FRAME, 30}, {Y, k.y}, {BOUNCE, k.last}, {FALL, 3}});
        V polls = call_polled(enemy8_385f);
        V services = k.asks ? (k.bounces ? V{6, 33, 12} : V{6}) : V{};
        EXPECT_EQ(kt_host_numbers(), services);
        EXPECT_EQ(polls, V{0x38D3});
        EXPECT_EQ(f16(ENEMY8_OBJ_BOUNCE_Y), k.bounces ? k.y : k.last);
        if (k.bounces) {
            EXPECT_EQ(f8(FALL), 0xFA);
            expect_rumble();
        }
        if (k.asks) {
            auto q = kt_host_calls_of(6)[0].regs;
            EXPECT_EQ(q.w[RX], OX);
            EXPECT_EQ(q.w[RDX], k.y);
        }
    }
}

// Freed 240 or more below the camera, and the call goes on (the frame's
// steps on the freed record); above the camera never.
TEST_F(KtEnemy8Ground, BouncerFreedTwoHundredFortyBelowTheView) {
    struct Case {
        uint16_t cam_y, y;
        bool freed;
    } cases[] = {{100, 340, true}, {100, 339, false}, {0, 0x7FFF, true}, {300, 100, false}, {0, 0x8000, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.cam_y) + " " + std::to_string(k.y));
        fresh();
        camera(0, k.cam_y);
        ground(1);
        put({{FRAME, 8}, {Y, k.y}});
        V polls = call_polled(enemy8_385f);
        EXPECT_EQ(f8(USE), k.freed ? 0 : 1);
        EXPECT_EQ(kt_host_numbers(), (V{33, 12}));  // frame 8's rumble either way
        EXPECT_EQ(polls, V{0x38D3});
    }
}

// A model of the surface's catch: the player's point one frame ahead with
// the entry's shift, the box x - w - 1 .. x + w + 1 by y - 20 .. y + 6, the
// column r = px + d + w - x + 2 and the table word at 3988h + 2r.
struct Catch {
    bool caught;
    uint16_t r;
};
Catch model(int d, uint16_t px, uint16_t py, uint16_t vs, uint16_t x, uint16_t y, uint16_t w) {
    uint16_t cx = (uint16_t)(px + d), dy = (uint16_t)(py + vs - 0x8000);
    if (vs <= 0x8000) return {false, 0};
    if (cx < (uint16_t)(x - w - 1) || cx > (uint16_t)(x + w + 1)) return {false, 0};
    if (dy < (uint16_t)(y - 20) || dy > (uint16_t)(y + 6)) return {false, 0};
    return {true, (uint16_t)(cx + w - x + 2)};
}

class KtEnemy8Surface : public KtEnemy8Ground {
  protected:
    uint16_t height(uint16_t r) { return (uint16_t)(0x30 + 3 * r); }
    void SetUp() override {
        KtEnemy8Ground::SetUp();
        for (uint16_t r = 0; r < 40; r++) set_image16((uint16_t)(ENEMY8_SURFACE_TABLE + 2 * r), height(r));
    }
    // Inside the routine: DS:SI the record, the far return of the main
    // program's call on the stack, BX/CX/DX/DI as the code before left them.
    void enter(uint16_t bx, uint16_t cx, uint16_t dx, uint16_t di) {
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        rt_push16(cpu, host.load);
        push_return();
        cpu->bx = bx, cpu->cx = cx, cpu->dx = dx, cpu->di = di;
    }
    void player_moving(uint16_t px, uint16_t py, uint16_t vs) {
        host.enemy[0] = [=](CpuState* c) { c->cx = px, c->dx = py, c->bx = vs; };
    }
};

TEST_F(KtEnemy8Surface, CatchAgainstTheModel) {
    const uint16_t w = 5;
    struct Case {
        uint16_t px, py, vs;
    } cases[] = {
        {OX, OY, 0x8000},          {OX, OY, 0x7FFF},         {OX, OY - 3, 0x8003},   // rising or at rest
        {OX - w - 2, OY, 0x8001},  {OX - w - 3, OY, 0x8001}, {OX + w, OY, 0x8001},   // the left and right bounds
        {OX + w + 1, OY, 0x8001},  {OX - w - 1, OY, 0x8001},
        {OX, OY - 21, 0x8001},     {OX, OY - 22, 0x8001},    {OX, OY + 5, 0x8001},   // the top and bottom bounds
        {OX, OY + 6, 0x8001},      {OX, OY - 30, 0x800A},    {OX, OY, 0x9000},
    };
    for (int d : {1, -1}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(d) + ": " + std::to_string(k.px) + "," + std::to_string(k.py) + " " +
                         std::to_string(k.vs));
            fresh();
            put({{HW, w}, {HH, 0x55}, {CAUGHT, 7}});
            player_moving(k.px, k.py, k.vs);
            V polls = call_polled(d == 1 ? enemy8_38d7 : enemy8_38df);
            Catch m = model(d, k.px, k.py, k.vs, OX, OY, w);
            EXPECT_EQ(polls, V{0x396B});
            if (!m.caught) {
                EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), k.vs <= 0x8000 ? 0 : f16(ENEMY_OBJ_HALF_HEIGHT));
                EXPECT_EQ(f8(CAUGHT), 0);
                EXPECT_EQ(kt_host_numbers(), V{0});
                continue;
            }
            EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), height(m.r));
            EXPECT_EQ(f8(CAUGHT), 1);
            ASSERT_EQ(kt_host_numbers(), (V{0, 41}));
            KtRegs q = kt_host_calls_of(41)[0].regs;
            EXPECT_EQ(q.w[RX], (uint16_t)(k.px + d));
            EXPECT_EQ(q.w[RDX], (uint16_t)(OY - height(m.r)));
            EXPECT_EQ(q.w[RDI], (uint16_t)d);
        }
    }
}

// The two entries on the same player: the column and service 41's CX one
// apart.
TEST_F(KtEnemy8Surface, TheTwoEntriesShiftTheProbe) {
    uint16_t seen[2], cx[2];
    for (int e = 0; e < 2; e++) {
        fresh();
        put({{HW, 4}});
        player_moving(OX, OY, 0x8002);
        call_polled(e == 0 ? enemy8_38d7 : enemy8_38df);
        seen[e] = f16(ENEMY_OBJ_HALF_HEIGHT);
        cx[e] = kt_host_calls_of(41)[0].regs.w[RX];
    }
    EXPECT_EQ(seen[0], height(4 + 1 + 2));
    EXPECT_EQ(seen[1], height(4 - 1 + 2));
    EXPECT_EQ(cx[0], OX + 1);
    EXPECT_EQ(cx[1], OX - 1);
}

// A half width of 7 or more gives columns from 16 on: service 35 with CX =
// r, DI = the shift, DX = the predicted y and BX = y + 6, and the table read
// at the CX it leaves.
TEST_F(KtEnemy8Surface, WideSurfaceAsksServiceThirtyFive) {
    struct Case {
        uint16_t w, px;
        int d;
        bool asks;
    } cases[] = {{7, OX + 6, 1, true}, {7, OX + 6, -1, false}, {7, OX + 8, -1, true}, {20, OX, 1, true}, {6, OX + 6, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + " " + std::to_string(k.px) + " " + std::to_string(k.d));
        fresh();
        put({{HW, k.w}});
        player_moving(k.px, OY - 4, 0x8003);
        host.enemy[35] = [](CpuState* c) { c->cx = 9; };
        call_polled(k.d == 1 ? enemy8_38d7 : enemy8_38df);
        uint16_t r = (uint16_t)(k.px + k.d + k.w - OX + 2);
        ASSERT_EQ(kt_host_numbers(), k.asks ? (V{0, 35, 41}) : (V{0, 41}));
        EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), height(k.asks ? 9 : r));
        if (!k.asks) continue;
        KtRegs q = kt_host_calls_of(35)[0].regs;
        EXPECT_EQ(q.w[RX], r);
        EXPECT_EQ(q.w[RDI], (uint16_t)k.d);
        EXPECT_EQ(q.w[RDX], OY - 4 + 3);
        EXPECT_EQ(q.w[RBX], OY + 6);
        EXPECT_EQ(kt_host_calls_of(41)[0].regs.w[RX], (uint16_t)(k.px + k.d));
    }
}

// The inner entries: 392Dh on the flags as found (carry: the end), 392Fh
// with BX = y and the point in CX/DX.
TEST_F(KtEnemy8Surface, InnerEntries) {
    for (bool carry : {true, false}) {
        fresh();
        put({{HW, 3}, {HH, 20}});
        enter(OY, OX, OY, 1);
        cpu->flags = (uint16_t)(0x0002 | (carry ? RT_CF : 0));
        EXPECT_TRUE(run_as_found(enemy8_392d));
        EXPECT_EQ(f8(CAUGHT), carry ? 0 : 1) << carry;
        EXPECT_EQ(kt_host_numbers(), carry ? V{} : V{41});
    }
    fresh();
    put({{HW, 3}});
    enter(OY, OX - 1, OY + 6, 0xFFFF);
    EXPECT_TRUE(run_as_found(enemy8_392f));
    EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), height(3 - 1 + 2));
    EXPECT_EQ(kt_host_calls_of(41)[0].regs.w[RDI], 0xFFFF);
}

using KtEnemy8GroundDiff = KtEnemy8Diff;

std::function<void(CpuState*)> bouncer(uint16_t frame, uint16_t y, uint16_t last, uint8_t solid) {
    return [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj16(c, ENEMY_OBJ_X, 300);
        obj16(c, ENEMY_OBJ_Y, y);
        obj16(c, ENEMY8_OBJ_BOUNCE_Y, last);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 2);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_IN_USE, 1);
        answer(c, 6, solid);
    };
}

std::function<void(CpuState*)> surface(uint16_t px, uint16_t py, uint16_t vs, uint16_t w) {
    return [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_X, 300);
        obj16(c, ENEMY_OBJ_Y, 150);
        obj16(c, ENEMY_OBJ_HALF_WIDTH, w);
        obj16(c, ENEMY_OBJ_HALF_HEIGHT, 0x77);
        obj8(c, ENEMY_OBJ_ALWAYS_RUN, 9);
        kt_host_set_player(c, px, py);
        kt_host_set_word(c, PLAYER_BX, vs);
        answer(c, 35, 11);
    };
}

TEST_F(KtEnemy8GroundDiff, AgainstTheListing) {
    host.enemy[35] = [](CpuState* c) { c->cx = kt_host_byte(c, ANSWER_DL + 35); };
    std::vector<KtDiffCase> drop;
    struct B {
        uint16_t frame, y, last;
        uint8_t solid;
    } bs[] = {{8, 150, 0, 1},   {9, 150, 0, 1},   {24, 150, 0, 1},  {25, 150, 0, 1}, {25, 181, 100, 1},
              {25, 181, 100, 0}, {30, 340, 0, 1}, {30, 339, 0, 0},  {16, 340, 0, 0}, {30, 50, 0, 1}};
    for (const B& b : bs)
        drop.push_back({"frame " + std::to_string(b.frame) + " y " + std::to_string(b.y) + " last " +
                            std::to_string(b.last) + " solid " + std::to_string(b.solid),
                        regs(200, 100, bouncer(b.frame, b.y, b.last, b.solid))});
    stage(0x385F, enemy8_385f, drop);
    std::vector<KtDiffCase> prof;
    struct S {
        uint16_t px, py, vs, w;
    } ss[] = {{300, 150, 0x8000, 5}, {300, 150, 0x8001, 5}, {294, 150, 0x8002, 5}, {306, 130, 0x8001, 5},
              {308, 150, 0x8001, 5}, {300, 156, 0x8001, 5}, {300, 157, 0x8001, 5}, {306, 150, 0x8001, 7},
              {300, 140, 0x8005, 12}, {292, 150, 0x8001, 7}};
    for (const S& s : ss)
        prof.push_back({"player " + std::to_string(s.px) + "," + std::to_string(s.py) + " vs " + std::to_string(s.vs) +
                            " w " + std::to_string(s.w),
                        regs(200, 100, surface(s.px, s.py, s.vs, s.w))});
    stage(0x38D7, enemy8_38d7, prof);
    stage(0x38DF, enemy8_38df, prof);
    // The inner entries with their registers and flags.
    std::vector<KtDiffCase> inner;
    for (uint16_t fl : {0x0002, 0x0003, 0x0883, 0x0042})
        for (uint16_t dx : {130, 150, 156, 157})
            inner.push_back({"flags " + std::to_string(fl) + " dx " + std::to_string(dx),
                             regs(200, 100, [=](CpuState* c) {
                                 surface(300, 150, 0x8001, 5)(c);
                                 c->flags = fl, c->bx = 150, c->cx = 301, c->dx = dx, c->di = 1;
                             })});
    stage(0x392D, enemy8_392d, inner);
    stage(0x392F, enemy8_392f, inner);
}

}  // namespace

}  // namespace enemy8_ground_test
