// Defeat, outcomes and end behaviours against models written from their
// descriptions: which classes reach the outcome, the outcome word of the
// image's table, the 17 outcome actions and their later entries, the end
// behaviours with the new type rebuilt from its descriptor, the motion kept
// across the change, the turn back and the type changes' own entries.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_defeat_test {

namespace {

using V = std::vector<uint16_t>;

enum { SLOT = 5, DYING = 9, PARENT = 3 };
enum : uint16_t { X0 = 0x0140, Y0 = 0x0090 };

// KtRegs words in CpuState order.
enum { AX, BX, CX, DX };

class KtEnemyDefeat : public KtEnemy1Test {
  protected:
    uint16_t rec = kt_host_record(SLOT);

    // Type n's descriptor: distinct bytes, class and half width telling the
    // types apart, gravity off.
    static KtEnemyType type_of(int n) {
        KtEnemyType t = kt_distinct_type();
        t.cls = (uint8_t)(0x40 + n);
        t.half_width = (uint16_t)(0x100 + n);
        t.gravity = 0;
        return t;
    }
    void SetUp() override {
        KtEnemyTest::SetUp();
        obj = SLOT;
        for (int n : {2, (int)DYING, 17, 18, 19, 20, 21, 23}) kt_enemy_type(im, n, type_of(n));
        kt_enemy_value(im, DYING, 0x0777);
        kt_enemy_outcome(im, DYING, 0x0C67);
        kt_enemy_outcome(im, 2, 0x0B5D);
        place();
        dying();
    }
    // The record of slot 5: a type-9 object in use carrying nothing, with a
    // parent, in motion and marked in fields that a rebuild clears.
    void dying(uint8_t cls = 1) {
        kt_host_clear_records(cpu);
        for (int f = 0; f < ENEMY_OBJ_BYTES; f++) set8(f, (uint8_t)(0x60 + f));
        set8(ENEMY_OBJ_IN_USE, 1);
        set8(ENEMY_OBJ_CLASS, cls);
        set8(ENEMY_OBJ_TYPE, DYING);
        set8(ENEMY_OBJ_CARRIED, 0xFF);
        set8(ENEMY_OBJ_PARENT, PARENT);
        set16(ENEMY_OBJ_X, X0);
        set16(ENEMY_OBJ_Y, Y0);
        set16(ENEMY_OBJ_SPAWN_ID, 0x8004);
        host.calls.clear();
    }
    // The record rebuilt in place as type n: its descriptor's values, a fresh
    // frame counter, no spawn id, carrying nothing, the parent kept.
    void expect_rebuilt(int n) {
        SCOPED_TRACE(n);
        KtEnemyType t = type_of(n);
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), n);
        EXPECT_EQ(f8(ENEMY_OBJ_CLASS), t.cls);
        EXPECT_EQ(f8(ENEMY_OBJ_STRENGTH), t.strength);
        EXPECT_EQ(f16(ENEMY_OBJ_HALF_WIDTH), t.half_width);
        EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), t.gravity);
        EXPECT_EQ(f8(ENEMY_OBJ_SPEED_X), t.speed_x);
        EXPECT_EQ(f16(ENEMY_OBJ_X), X0);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), Y0);
        EXPECT_EQ(f8(ENEMY_OBJ_PARENT), PARENT);
        EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
        EXPECT_EQ(f16(ENEMY_OBJ_SPAWN_ID), 0xFFFF);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 0);
    }
};

TEST_F(KtEnemyDefeat, OutcomeOnlyForClassOne) {
    struct Case {
        uint8_t cls, type;
        V services;
    } cases[] = {
        {1, DYING, V{1, 12}}, {1, 2, V{3, 12}}, {0, DYING, V{}}, {2, DYING, V{}}, {0x81, DYING, V{}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << (int)k.cls << " type " << (int)k.type);
        dying(k.cls);
        set8(ENEMY_OBJ_TYPE, k.type);
        far(enemylib_defeat);
        EXPECT_EQ(kt_host_numbers(), k.services);
        if (!k.services.empty()) {
            // BX = the type's word of the table, passed on to the first service.
            EXPECT_EQ(host.calls[0].regs.w[BX], ENEMY_OUTCOME_TABLE + 2 * k.type);
            EXPECT_EQ(host.calls[0].return_ip, 0x002D);
        }
        expect_rebuilt(17);
    }
}

// The type is not checked against the table: a word without a translated
// routine runs in the interpreter (here: MOV BYTE CS:[1F10h],77h; RET).
TEST_F(KtEnemyDefeat, OutcomeWithoutTranslationIsInterpreted) {
    kt_enemy_outcome(im, DYING, 0x1F00);
    kt_image_put(im.image, 0x1F00, {0x2E, 0xC6, 0x06, 0x10, 0x1F, 0x77, 0xC3});
    place();
    dying();
    far(enemylib_defeat);
    EXPECT_EQ(image8(0x1F10), 0x77);
    EXPECT_TRUE(host.calls.empty());
    expect_rebuilt(17);
}

// The outcome actions as described: first service, the registers set for it
// (DX whole, or DL with DH as found) and the effect number.
struct Action {
    uint16_t off;
    TranslatedFn fn;
    uint16_t service;
    bool whole_dx;
    uint16_t value;
    uint16_t effect;
};
const Action actions[] = {
    {0x0ADC, enemylib_0adc, 4, true, 0x0001, 0x20},  {0x0AF6, enemylib_0af6, 4, true, 0x0101, 0x20},
    {0x0B10, enemylib_0b10, 4, true, 0x0201, 0x20},  {0x0B2A, enemylib_0b2a, 4, true, 0x0301, 0x20},
    {0x0B44, enemylib_0b44, 1, true, 10, 0x13},      {0x0B5D, enemylib_0b5d, 3, false, 6, 0x2B},
    {0x0B75, enemylib_0b75, 2, false, 1, 0x2D},      {0x0B8D, enemylib_0b8d, 21, false, 1, 0x13},
    {0x0BA5, enemylib_0ba5, 21, false, 2, 0x13},     {0x0BBD, enemylib_0bbd, 21, false, 3, 0x13},
    {0x0BD5, enemylib_0bd5, 21, false, 4, 0x13},     {0x0BED, enemylib_0bed, 22, false, 1, 0x20},
    {0x0C05, enemylib_0c05, 22, false, 10, 0x20},    {0x0C1D, enemylib_0c1d, 29, true, 1600, 0x13},
    {0x0C36, enemylib_0c36, 22, false, 50, 0x13},    {0x0C4E, enemylib_0c4e, 29, true, 8000, 0x13},
    {0x0C67, enemylib_0c67, 1, true, 500, 0x13},
};

TEST_F(KtEnemyDefeat, OutcomeActions) {
    // The first service leaves its own DX; the effect disturbs BX and DX.
    host.enemy[1] = host.enemy[2] = host.enemy[3] = host.enemy[4] = host.enemy[21] = host.enemy[22] =
        host.enemy[29] = [](CpuState* c) { c->dx = 0x5A3C; };
    host.enemy[12] = [](CpuState* c) { c->bx = 0xEEEE, c->dx = 0xEEEE; };
    for (const Action& a : actions) {
        SCOPED_TRACE(::testing::Message() << std::hex << a.off);
        host.calls.clear();
        cpu->si = rec;
        cpu->bx = 0x0AB4;
        cpu->dx = 0xAB77;
        ASSERT_TRUE(call(a.fn));
        ASSERT_EQ(kt_host_numbers(), (V{a.service, 12}));
        const KtHostCall& first = host.calls[0];
        EXPECT_EQ(first.regs.w[DX], a.whole_dx ? a.value : (0xAB00 | a.value));
        EXPECT_EQ(first.regs.w[BX], 0x0AB4) << "BX passed on";
        const KtHostCall& effect = host.calls[1];
        EXPECT_EQ(effect.regs.w[BX], a.effect);
        EXPECT_EQ(effect.regs.w[DX], 0x003C) << "DH = 0, DL as the first service left it";
        EXPECT_EQ(cpu->bx, 0x0AB4);
        EXPECT_EQ(cpu->dx, 0x5A3C);
        EXPECT_EQ(cpu->si, rec);
        EXPECT_EQ(cpu->sp, host.stack_top);
    }
}

// The later entries of the outcome actions, each started with what the code
// before it leaves: registers as set, BX and DX pushed where the pushes lie
// before the entry.
TEST_F(KtEnemyDefeat, OutcomeLaterEntries) {
    struct Row {
        uint16_t off;
        TranslatedFn fn;
        bool pushed;         // BX 2222h and DX 3344h on the stack
        uint16_t ax, bx, dx;  // registers at the entry
        V services;
        uint16_t effect_bx, effect_dx;  // at service 12
        uint16_t bx_after, dx_after;
    } rows[] = {
        {0x0AE8, enemylib_0ae8, true, 4, 9, 0x5566, V{12}, 0x20, 0x0066, 0x2222, 0x3344},
        {0x0B00, enemylib_0b00, false, 4, 0x2222, 0x3344, V{12}, 0x20, 0x0044, 0x2222, 0x3344},
        {0x0B6F, enemylib_0b6f, true, 7, 9, 0x5566, V{7}, 0, 0, 0x2222, 0x3344},     // the call as found
        {0x0B72, enemylib_0b72, true, 7, 9, 0x5566, V{}, 0, 0, 0x2222, 0x3344},      // pops and RET
        {0x0B74, enemylib_0b74, false, 7, 9, 0x5566, V{}, 0, 0, 9, 0x5566},          // RET
        {0x0B84, enemylib_0b84, true, 7, 0x99, 0x0566, V{12}, 0x99, 0x0566, 0x2222, 0x3344},  // BX, DH found
        {0x0B87, enemylib_0b87, true, 12, 0x99, 0x0566, V{12}, 0x99, 0x0566, 0x2222, 0x3344},
        {0x0C04, enemylib_0c04, false, 7, 9, 0x5566, V{}, 0, 0, 9, 0x5566},
        {0x0C17, enemylib_0c17, true, 12, 0x98, 0x0102, V{12}, 0x98, 0x0102, 0x2222, 0x3344},
        {0x0C40, enemylib_0c40, true, 4, 9, 0x5566, V{12}, 0x13, 0x0066, 0x2222, 0x3344},
        {0x0C54, enemylib_0c54, false, 9, 0x2222, 0x3344, V{9, 12}, 0x13, 0x0044, 0x2222, 0x3344},
        {0x0C75, enemylib_0c75, true, 4, 0x77, 0x5566, V{12}, 0x77, 0x0066, 0x2222, 0x3344},  // BX found
        {0x0C80, enemylib_0c80, false, 7, 9, 0x5566, V{}, 0, 0, 9, 0x5566},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << r.off);
        host.calls.clear();
        cpu->si = rec;
        push_return();
        if (r.pushed) rt_push16(cpu, 0x2222), rt_push16(cpu, 0x3344);
        cpu->ax = r.ax, cpu->bx = r.bx, cpu->dx = r.dx;
        ASSERT_TRUE(run_as_found(r.fn));
        EXPECT_EQ(cpu->sp, host.stack_top);
        ASSERT_EQ(kt_host_numbers(), r.services);
        for (const KtHostCall& c : host.calls) {
            if (c.number != 12) continue;
            EXPECT_EQ(c.regs.w[BX], r.effect_bx);
            EXPECT_EQ(c.regs.w[DX], r.effect_dx);
        }
        EXPECT_EQ(cpu->bx, r.bx_after);
        EXPECT_EQ(cpu->dx, r.dx_after);
    }
}

// The ends: the services in order, the effect number, the type afterwards.
TEST_F(KtEnemyDefeat, EndBehaviours) {
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 1); };  // type 19
    struct Case {
        TranslatedFn fn;
        V services;
        uint16_t effect;  // BX of service 12
        int type;         // the type afterwards
    } cases[] = {
        {enemylib_die_type18_20, V{1, 23, 12}, 0x1B, 19},
        {enemylib_die_type21, V{1, 12}, 0x2C, 21},
        {enemylib_die_type17_effect, V{1, 12}, 0x1B, 17},
        {enemylib_die_type17, V{1, 5}, 0, 17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        dying();
        far(k.fn);
        EXPECT_EQ(kt_host_numbers(), k.services);
        EXPECT_EQ(kt_host_calls_of(1)[0].regs.w[DX], 0x0777) << "the dying type's word";
        if (k.effect) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], k.effect);
        }
        if (k.fn == enemylib_die_type18_20) {
            EXPECT_EQ(rt_hi(kt_host_calls_of(23)[0].regs.w[DX]), 3);
        }
        expect_rebuilt(k.type);
    }

    // Vanishing: the type stays, mode 0 with animation set 2, stopped.
    dying();
    set8(ENEMY_OBJ_MODE, 3);
    set16(ENEMY_OBJ_FRAME, 40);
    far(enemylib_die_vanish);
    EXPECT_EQ(kt_host_numbers(), (V{1, 12}));
    EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x1C);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), DYING);
    EXPECT_EQ(f8(ENEMY_OBJ_MODE), 0);
    EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), 2);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(f8(ENEMY_OBJ_FLAGS) | f8(ENEMY_OBJ_CONTACT) | f8(ENEMY_OBJ_STATE), 0);
    EXPECT_EQ(f8(ENEMY_OBJ_STRENGTH), 0xFF);
    EXPECT_EQ(f8(ENEMY_OBJ_BEHAVIOUR_24), 0x60 + ENEMY_OBJ_BEHAVIOUR_24);
    EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), 1);
}

TEST_F(KtEnemyDefeat, KeepingTheMotion) {
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 2); };  // type 20
    set8(ENEMY_OBJ_FALL_SPEED, 0xF5);
    set8(ENEMY_OBJ_DIRECTION, 0x40);
    set8(ENEMY_OBJ_SPEED_X, 3);
    set8(ENEMY_OBJ_SPEED_Y, 2);
    set8(ENEMY_OBJ_GRAVITY, 1);
    // At the effect the record is the new type's still.
    KtEnemyType t = type_of(20);
    host.enemy[12] = [this, t](CpuState*) { EXPECT_EQ(f8(ENEMY_OBJ_SPEED_X), t.speed_x); };
    far(enemylib_die_type18_20_keep_motion);
    EXPECT_EQ(kt_host_numbers(), (V{1, 23, 12}));
    EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x1B);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 20);
    EXPECT_EQ(f8(ENEMY_OBJ_CLASS), t.cls);
    EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 0xF5);
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 0x40);
    EXPECT_EQ(f8(ENEMY_OBJ_SPEED_X), 3);
    EXPECT_EQ(f8(ENEMY_OBJ_SPEED_Y), 2);
    EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), 1) << "the dying object's flag, not the descriptor's 0";
    EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);

    // 0A20h: the three motion words and BX pushed, from the push of DX on.
    dying();
    host.enemy[12] = nullptr;
    set8(ENEMY_OBJ_TYPE, 20);
    rt_push16(cpu, 0x1234);  // the far return
    push_return();
    rt_push16(cpu, 0xF501);  // fall speed F5h, gravity 1
    rt_push16(cpu, 0x0040);  // direction
    rt_push16(cpu, 0x0203);  // speeds 3 and 2
    rt_push16(cpu, 0x4455);  // BX
    cpu->si = rec;
    cpu->dx = 0x6677;
    ASSERT_TRUE(run_as_found(enemylib_0a20));
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->sp, host.stack_top);
    EXPECT_EQ(kt_host_numbers(), V{12});
    EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[DX], 0x0077);
    EXPECT_EQ(cpu->bx, 0x4455);
    EXPECT_EQ(cpu->dx, 0x6677);
    EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 0xF5);
    EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), 1);
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 0x40);
    EXPECT_EQ(f8(ENEMY_OBJ_SPEED_X), 3);
    EXPECT_EQ(f8(ENEMY_OBJ_SPEED_Y), 2);
}

TEST_F(KtEnemyDefeat, ReverseStep) {
    // Direction 128: two pixels down at speed 16; C0h: one pixel left.
    kt_enemy_direction(im, 128, 0, (int16_t)0x8000);
    kt_enemy_direction(im, 0xC0, (int16_t)0xC000, 0);
    place();
    struct Case {
        TranslatedFn fn;
        uint8_t direction, want;
        uint16_t x, y, dx, dy;
        uint8_t scratch;
    } cases[] = {
        {enemylib_reverse_step, 0x00, 0x80, X0, Y0 + 2, 0, 2, 1},  // moved at once as well
        {enemylib_reverse_step, 0x40, 0xC0, X0, Y0, 0xFFFF, 0, 0x55},
        {enemylib_0a44, 0x00, 0x80, X0, Y0 + 2, 0, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << (int)k.direction);
        dying();
        set8(ENEMY_OBJ_DIRECTION, k.direction);
        set8(ENEMY_OBJ_SPEED_X, 16);
        set8(ENEMY_OBJ_SPEED_Y, 16);
        set8(ENEMY_OBJ_SCRATCH, 0x55);
        set16(ENEMY_OBJ_DX, 0), set16(ENEMY_OBJ_DY, 0);
        set16(ENEMY_OBJ_X_FRACTION, 0x8000), set16(ENEMY_OBJ_Y_FRACTION, 0x8000);
        set_image16(ENEMY_HOST_CX, 0x7E57);
        kt_host_set_camera(cpu, 11, 22);
        far(k.fn);
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), k.want);
        EXPECT_EQ(f16(ENEMY_OBJ_X), k.x);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), k.y);
        EXPECT_EQ(f16(ENEMY_OBJ_DX), k.dx);
        EXPECT_EQ(f16(ENEMY_OBJ_DY), k.dy);
        EXPECT_EQ(f8(ENEMY_OBJ_SCRATCH), k.scratch);
        EXPECT_EQ(image16(ENEMY_HOST_CX), k.fn == enemylib_0a44 ? 0x7E57 : 11) << "registers saved";
        EXPECT_TRUE(host.calls.empty());
    }
}

// The type changes' own entries, the tails that pop BX and DX, the lone RETF.
TEST_F(KtEnemyDefeat, TypeChangeEntriesAndTails) {
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)(rt_hi(c->dx) == 7 ? 0 : 2)); };
    // 0820h with AL = 2: type 20 without a host call.
    cpu->si = rec;
    cpu->ax = 0x0002;
    ASSERT_TRUE(call(enemylib_0820));
    EXPECT_TRUE(host.calls.empty());
    expect_rebuilt(20);
    // 0817h: DH as found, the DX pushed before it popped.
    dying();
    cpu->si = rec;
    push_return();
    rt_push16(cpu, 0x1357);
    cpu->dx = 0x0700;
    ASSERT_TRUE(run_as_found(enemylib_0817));
    EXPECT_EQ(kt_host_numbers(), V{23});
    EXPECT_EQ(rt_hi(kt_host_calls_of(23)[0].regs.w[DX]), 7);
    EXPECT_EQ(cpu->sp, host.stack_top) << "the pushed DX popped";
    EXPECT_EQ(cpu->dx, Y0) << "the change leaves the position in CX, DX";
    expect_rebuilt(18);
    // 0814h: DH = 3.
    dying();
    cpu->si = rec;
    cpu->dx = 0x0700;
    ASSERT_TRUE(call(enemylib_become_type18_20));
    EXPECT_EQ(rt_hi(kt_host_calls_of(23)[0].regs.w[DX]), 3);
    EXPECT_EQ(cpu->sp, host.stack_top);
    expect_rebuilt(20);
    for (TranslatedFn fn : {enemylib_become_type21, enemylib_become_type23, enemylib_become_type17}) {
        dying();
        cpu->si = rec;
        ASSERT_TRUE(call(fn));
        EXPECT_TRUE(host.calls.empty());
        expect_rebuilt(fn == enemylib_become_type21 ? 21 : fn == enemylib_become_type23 ? 23 : 17);
    }
    // 083Dh: AH as found is the parent slot.
    dying();
    cpu->si = rec;
    cpu->ax = 0x0B00;
    ASSERT_TRUE(call(enemylib_083d));
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
    EXPECT_EQ(f8(ENEMY_OBJ_PARENT), 0x0B);

    // POP DX; POP BX; RETF, and the lone far returns.
    for (TranslatedFn fn : {enemylib_restore_far_return, enemylib_0a01, enemylib_09b8, enemylib_far_return}) {
        bool pops = fn == enemylib_restore_far_return || fn == enemylib_0a01;
        rt_push16(cpu, 0x1234);
        push_return();
        if (pops) rt_push16(cpu, 0x2468), rt_push16(cpu, 0x1357);
        cpu->bx = 1, cpu->dx = 2;
        ASSERT_TRUE(run_as_found(fn));
        EXPECT_EQ(cpu->ret_cs, 0x1234);
        EXPECT_EQ(cpu->sp, host.stack_top);
        EXPECT_EQ(cpu->bx, pops ? 0x2468 : 1);
        EXPECT_EQ(cpu->dx, pops ? 0x1357 : 2);
    }
}

}  // namespace

}  // namespace enemy1_defeat_test
