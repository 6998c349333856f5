// The ninth stage's own flying and aimed movers, the burst end and the
// closing against their descriptions on the fake main program (every
// register a service need not keep marked after it): the record, the
// services asked with their registers, the turn steps and the texts.
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace enemy9_flyers_test {

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, FLAGS };
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, PAT = ENEMY_OBJ_ANIM_STEP,
    VIEW = ENEMY_OBJ_IN_VIEW, TURN = ENEMY9_OBJ_TURN, STR = ENEMY_OBJ_STRENGTH, CAR = ENEMY_OBJ_CARRIED,
};
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;

TEST_F(KtEnemy9Flyers, RiserStopsAt208) {
    const struct {
        const char* what;
        uint16_t frame, y;
        uint8_t in_view;
        uint16_t y_after;
        V services;
    } cases[] = {
        {"frame 19", 19, 300, 1, 300, V{}},
        {"frame 20 at 209", 20, 209, 1, 207, V{33, 12}},
        {"frame 20 at 208: silent", 20, 208, 1, 208, V{}},
        {"frame 20 at 100: silent", 20, 100, 1, 100, V{}},
        {"frame 21", 21, 300, 1, 298, V{}},
        {"frame 24 out of view", 24, 300, 0, 298, V{33}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        put({{FRAME, k.frame}, {Y, k.y}, {VIEW, k.in_view}});
        V polls = call_polled(enemy9_3483);
        expect({{Y, k.y_after}}, k.services, 0x34BB, polls);
        if (!k.services.empty()) {
            EXPECT_EQ(dl_of(33), 6);
        }
        if (k.services.size() == 2) {
            const KtRegs r = kt_host_calls_of(12)[0].regs;
            EXPECT_EQ(r.w[BX], 0x12);
            EXPECT_EQ(r.w[DX] >> 8, 0);
        }
    }
}

// The watcher: near, mode 2/2 and an aim, which the face then overwrites
// with the player's side.
TEST_F(KtEnemy9Flyers, WatcherFacesOverItsAim) {
    const struct {
        const char* what;
        uint16_t px, py;
        bool near;
        uint8_t dir;
    } cases[] = {
        {"40 right", OX + 40, OY, true, 64},      {"40 left, 150 below", OX - 40, OY + 150, true, 192},
        {"41 right", OX + 41, OY, false, 64},     {"151 below", OX - 5, OY + 151, false, 192},
        {"level: the aim stays", OX, OY, true, 0x33},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, k.py);
        host.enemy[28] = kt_host_answer_dl(0x33);
        put({{FRAME, 7}, {MODE, 5}, {DIR, 0x90}});
        V polls = call_polled(enemy9_38e5);
        EXPECT_EQ(f8(MODE), k.near ? 2 : 5);
        if (k.near) {
            EXPECT_EQ(f8(SET), 2);
        }
        uint8_t want = k.near ? k.dir : (k.px == OX ? 0x90 : k.dir);
        EXPECT_EQ(f8(DIR), want);
        EXPECT_EQ(kt_host_numbers(), (k.near ? V{0, 28, 0} : V{0, 0}));
        EXPECT_EQ(polls, V{0x3905});
    }
}

// The circler: its step chosen on frame 1 by its direction (8 above 80h,
// else F8h); from frame 60 the aim is kept only in the same half with
// pattern 1 (mode 2/2, no turn), else the direction comes back and turns.
TEST_F(KtEnemy9Flyers, CirclerBreaksOffOnlyInTheSameHalf) {
    const struct {
        const char* what;
        uint16_t frame;
        uint8_t dir, turn, pat, aimed;
        uint8_t dir_after, turn_after, mode;
        V services;
    } cases[] = {
        {"frame 1 at 81h", 1, 0x81, 0, 0, 0, 0x89, 8, 5, V{}},
        {"frame 1 at 80h", 1, 0x80, 0, 0, 0, 0x78, 0xF8, 5, V{}},
        {"frame 59", 59, 0x30, 8, 1, 0x20, 0x38, 8, 5, V{}},
        {"frame 60, same half, pattern 1", 60, 0x30, 8, 1, 0x20, 0x20, 8, 2, V{28}},
        {"frame 60, same half, pattern 0", 60, 0x30, 8, 0, 0x20, 0x38, 8, 5, V{28}},
        {"frame 60, other half, pattern 1", 60, 0x30, 0xF8, 1, 0xA0, 0x28, 0xF8, 5, V{28}},
        {"frame 90, same half at the top", 90, 0xF0, 8, 1, 0x80, 0x80, 8, 2, V{28}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        host.enemy[28] = kt_host_answer_dl(k.aimed);
        put({{FRAME, k.frame}, {DIR, k.dir}, {TURN, k.turn}, {PAT, k.pat}, {MODE, 5}});
        V polls = call_polled(enemy9_3908);
        expect({{DIR, k.dir_after}, {TURN, k.turn_after}, {MODE, k.mode}}, k.services, 0x3955, polls);
    }
}

// The chaser: its turn step is the low byte of a quarter of the distance
// in the band, 40h in the frame of the change to mode 1/1 (AX = 0101h),
// FFh out of the band; it turns towards service 28's direction by adding
// the step when (+10 - that) is negative as a signed byte, else
// subtracting it.
TEST_F(KtEnemy9Flyers, ChaserTurnsByTheDistance) {
    const struct {
        const char* what;
        uint16_t frame, px, py;
        uint8_t pat, dir, toward;
        uint8_t step, mode;
    } cases[] = {
        {"100 away in the band", 5, OX + 100, OY + 150, 1, 0x40, 0x60, 25, 5},
        {"1023 away: the low byte", 5, OX + 1023, OY, 0, 0x40, 0x20, 0xFF, 5},
        {"out, frame 29", 29, OX, OY + 151, 1, 0x40, 0x60, 0xFF, 5},
        {"out, frame 30, pattern 1: the mode's 0101h", 30, OX, OY + 151, 1, 0x40, 0x60, 0x40, 1},
        {"out, frame 30, pattern 0", 30, OX, OY + 151, 0, 0x40, 0x60, 0xFF, 5},
        {"equal direction: subtracted", 7, OX + 40, OY, 0, 0x60, 0x60, 10, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, k.py);
        host.enemy[28] = kt_host_answer_dl(k.toward);
        put({{FRAME, k.frame}, {PAT, k.pat}, {DIR, k.dir}, {MODE, 5}});
        V polls = call_polled(enemy9_3958);
        EXPECT_EQ(polls, V{0x3981});
        EXPECT_EQ(f8(MODE), k.mode);
        bool add = (int8_t)(uint8_t)(k.dir - k.toward) < 0;
        EXPECT_EQ(f8(DIR), (uint8_t)(add ? k.dir + k.step : k.dir - k.step));
    }
}

// The burst end: the drop (service 1 even when carrying nothing), mode 1/1,
// the burst's eight draws (direction, speed, ...) and its effect 17h, the
// object stopped; its own RETF, no polling point of its own.
TEST_F(KtEnemy9Flyers, BurstEndDropsThenBursts) {
    for (uint8_t carried : {0xFF, 5}) {
        SCOPED_TRACE(carried);
        fresh();
        put({{CAR, carried}, {MODE, 5}, {STR, 9}, {FRAME, 4}});
        V polls = call_polled(enemy9_37af);
        EXPECT_EQ(polls, (V{0x37FB, 0x37FB, 0x37FB, 0x37FB}));  // the burst's loop only
        EXPECT_EQ(kt_host_numbers(), (V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12}));
        std::vector<KtHostCall> draws = kt_host_calls_of(23);
        for (size_t k = 0; k < draws.size(); k++) EXPECT_EQ(draws[k].regs.w[DX] >> 8, k % 2 ? 8 : 64) << k;
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x17);
        EXPECT_EQ(f8(MODE), 1);
        EXPECT_EQ(f8(SET), 1);
        int pieces = 0;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1 && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 0x4F)
                pieces++;
        EXPECT_EQ(pieces, 9);
    }
}

using KtEnemy9Closing = KtEnemy9ClosingRig;

const uint16_t JA_TEXTS[3] = {0x413F, 0x4129, 0x4174};

TEST_F(KtEnemy9Closing, ThreeTextsThenTheEnd) { expect_closing(enemy9_3d0c, enemy9_3d0f, JA_TEXTS); }

// Entered at 3D19h on the frame the code before it leaves, SI the first
// text.
TEST_F(KtEnemy9Closing, FromTheFirstTextsDiLoad) { expect_from_di_load(enemy9_3d19, JA_TEXTS); }

}  // namespace

}  // namespace enemy9_flyers_test
