// The ninth stage's own flying and aimed movers, the burst end and the
// closing against their descriptions on the fake main program (every
// register a service need not keep marked after it): the record, the
// services asked with their registers, the turn steps and the texts.
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, FLAGS };
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, PAT = ENEMY_OBJ_ANIM_STEP,
    VIEW = ENEMY_OBJ_IN_VIEW, TURN = ENEMY9_OBJ_TURN, STR = ENEMY_OBJ_STRENGTH, CAR = ENEMY_OBJ_CARRIED,
};
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;

class KtEnemy9Flyers : public KtEnemy9Stage {
  protected:
    void SetUp() override {
        KtEnemy9Stage::SetUp();
        for (int t : {5, 0x4F}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
        host.mark_unrelied = true;
    }
    // DL of service n's first call.
    uint8_t dl_of(uint16_t n) { return (uint8_t)kt_host_calls_of(n)[0].regs.w[DX]; }
};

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

class KtEnemy9Closing : public KtEnemy9Flyers {
  protected:
    // The main program's far call with distinct registers; service 34 sets
    // SI and DS to other values.
    CpuState enter() {
        host.enemy[34] = [](CpuState* c) { c->si = 0x1111, c->ds = 0x2222; };
        place();
        camera(300, 20);
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        cpu->ax = 0x1357;
        cpu->cx = 300;
        cpu->dx = 20;
        cpu->bp = 0x7777;
        cpu->flags = 0x0202;
        return *cpu;
    }
    // The three calls of service 34 with their rows, each made from the
    // frame whose SP is `frame` (the dispatcher's record shows it 6 lower:
    // the call of 0016h, its PUSH AX, the far call's return as recorded).
    void expect_texts(const CpuState& entry, uint16_t frame) {
        const uint16_t sp = (uint16_t)(frame - 6);
        const uint16_t rows[3][5] = {{0x413F, 0x0211, 0x0004, 0x0303, 0x0014},
                                     {0x4129, 0x010A, 0x0012, 0x0103, 0x0032},
                                     {0x4174, 0x0211, 0x0004, 0x0303, 0x0014}};
        std::vector<KtHostCall> texts = kt_host_calls_of(34);
        ASSERT_EQ(texts.size(), 3u);
        for (int k = 0; k < 3; k++) {
            SCOPED_TRACE(k);
            const KtRegs& r = texts[k].regs;
            EXPECT_EQ(r.w[AX], 0x22);
            EXPECT_EQ(r.w[SI], rows[k][0]);
            EXPECT_EQ(r.w[BX], rows[k][1]);
            EXPECT_EQ(r.w[CX], rows[k][2]);
            EXPECT_EQ(r.w[DX], rows[k][3]);
            EXPECT_EQ(r.w[DI], rows[k][4]);
            EXPECT_EQ(r.w[DS], host.overlay);  // DS = CS
            EXPECT_EQ(r.w[ES], entry.es);
            EXPECT_EQ(r.w[BP], entry.bp);
            EXPECT_EQ(r.w[SP], sp);
        }
    }
    // The end after the texts: the sweep, the drop, service 9, then the
    // state bytes, mode 4/4 and service 15 with 9C04h; DS:SI the object.
    void expect_end() {
        EXPECT_EQ(kt_host_numbers(), (V{34, 34, 34, 1, 9, 15}));
        EXPECT_EQ(kt_host_calls_of(9)[0].regs.w[DX] & 0xFF, 7);
        EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[DX], 0x9C04);
        EXPECT_EQ(kt_host_rec8(cpu, 7, STR), 0);
        EXPECT_EQ(f8(STR), 0xFF);
        EXPECT_EQ(f8(ENEMY_OBJ_FLAGS), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_MAP_COLLISION), 1);
        EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), 1);
        EXPECT_EQ(f8(MODE), 4);
        EXPECT_EQ(f8(SET), 4);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), 1);
        EXPECT_EQ(cpu->ds, host.data);
        EXPECT_EQ(cpu->si, kt_host_record(SLOT));
    }
    void ready(uint8_t carried) {
        fresh();
        put({{CAR, carried}, {TYPE_, 9}, {STR, 9}, {ENEMY_OBJ_FLAGS, 1}, {ENEMY_OBJ_CONTACT, 1}, {MODE, 5},
             {W(ENEMY_OBJ_FRAME), 33}});
        // A record the sweep resets (type above 46, class bits 0Ch).
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_TYPE, 50);
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_CLASS, 4);
        kt_host_set_rec8(cpu, 7, STR, 9);
    }
    enum { TYPE_ = ENEMY_OBJ_TYPE };
};

// The state bytes of step 6 are not set before service 9: checked there.
TEST_F(KtEnemy9Closing, ThreeTextsThenTheEnd) {
    for (uint8_t carried : {0xFF, 5}) {
        for (bool saved_first : {false, true}) {
            SCOPED_TRACE(std::to_string(carried) + (saved_first ? " at 3D0Fh" : " at 3D0Ch"));
            ready(carried);
            const CpuState entry = enter();
            if (saved_first) save_regs();
            uint8_t at_nine = 0;
            host.enemy[9] = [this, &at_nine](CpuState*) { at_nine = f8(STR); };
            KtPollRecorder rec;
            ASSERT_TRUE(kt_far_call(*cpu, host.overlay, saved_first ? enemy9_3d0f : enemy9_3d0c));
            for (const KtPoll& p : kt_polls())
                EXPECT_FALSE((p.key >> 16) == host.overlay && (uint16_t)p.key >= ENEMY9_STAGE_CODE) << std::hex << p.key;
            // Each text from the same frame: the far return, PUSHA, DS, ES.
            expect_texts(entry, (uint16_t)(entry.sp - 4 - 16 - 4));
            expect_end();
            EXPECT_EQ(at_nine, 9);
            EXPECT_EQ(cpu->sp, entry.sp);
        }
    }
}

// Entered at 3D19h as the code before it leaves the stack: the far return,
// the PUSHA frame, DS and ES pushed, DS = CS and SI = the first text.
TEST_F(KtEnemy9Closing, FromTheFirstTextsDiLoad) {
    ready(0xFF);
    const CpuState entry = enter();
    save_regs();
    rt_push16(cpu, 0x1234);  // the far return: CS, IP
    push_return();
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    uint16_t sp = cpu->sp;
    cpu->ds = host.overlay;
    cpu->si = 0x413F;
    ASSERT_TRUE(run_as_found(enemy9_3d19));
    expect_texts(entry, sp);
    expect_end();
    EXPECT_EQ(cpu->sp, entry.sp);
}

}  // namespace
