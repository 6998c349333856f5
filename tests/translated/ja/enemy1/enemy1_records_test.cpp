// Object records: taking a record (first free, eighth free), filling it from
// a descriptor, re-typing, freeing, the far spawn entry, slot and parent,
// each routine from its start and from every later entry against a model of
// the record the whole routine builds.
#include <functional>

#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_records_test {

namespace {

class KtEnemyRecords : public KtEnemy1Test {
  protected:
    uint16_t descriptor = 0;  // offset of type 5's descriptor
    KtEnemyType type = kt_distinct_type();

    void SetUp() override {
        KtEnemyTest::SetUp();
        descriptor = im.next;
        kt_enemy_type(im, 5, type);
        KtEnemyType other = type;
        other.anim_set = 0xFF;
        other.cls = 0x31;
        kt_enemy_type(im, 6, other);
        place();
    }
    // Fills a record with a byte that no field of the model takes.
    void garbage(int slot) {
        for (int i = 0; i < ENEMY_OBJ_BYTES; i++) kt_host_set_rec8(cpu, slot, i, 0xEE);
    }
    KtBytes record(int slot) {
        KtBytes b;
        for (int i = 0; i < ENEMY_OBJ_BYTES; i++) b.push_back(kt_host_rec8(cpu, slot, i));
        return b;
    }
};

// The record that the init routine builds for type t of `ty` at (x, y) with
// parent p (a model written from the descriptor's field list).
KtBytes model_record(const KtEnemyType& ty, uint8_t t, uint8_t p, uint16_t x, uint16_t y, uint16_t cs) {
    KtBytes r(ENEMY_OBJ_BYTES, 0);
    auto w16 = [&](int f, uint16_t v) {
        r[f] = (uint8_t)v;
        r[f + 1] = (uint8_t)(v >> 8);
    };
    r[ENEMY_OBJ_IN_VIEW] = 1;
    r[ENEMY_OBJ_CLASS] = ty.cls;
    r[ENEMY_OBJ_IN_USE] = 1;
    r[ENEMY_OBJ_STRENGTH] = ty.strength;
    r[ENEMY_OBJ_GRAVITY] = ty.gravity;
    r[ENEMY_OBJ_MAP_COLLISION] = ty.map_collision;
    r[ENEMY_OBJ_FLAGS] = ty.flags;
    r[ENEMY_OBJ_CONTACT] = ty.contact;
    r[ENEMY_OBJ_TYPE] = t;
    r[ENEMY_OBJ_GROUP] = ty.group;
    r[ENEMY_OBJ_MODE] = ty.anim_set == 0xFF ? 0 : ty.anim_set;
    r[ENEMY_OBJ_OFF_SCREEN] = ty.off_screen;
    r[ENEMY_OBJ_SPEED_X] = ty.speed_x;
    r[ENEMY_OBJ_SPEED_Y] = ty.speed_y;
    r[ENEMY_OBJ_PARENT] = p;
    r[ENEMY_OBJ_BEHAVIOUR_24] = ty.behaviour_24;
    r[ENEMY_OBJ_ALWAYS_RUN] = ty.always_run;
    r[ENEMY_OBJ_ANIM_SET] = ty.anim_set;
    r[ENEMY_OBJ_BEHAVIOUR_30] = ty.behaviour_30;
    w16(ENEMY_OBJ_HALF_WIDTH, ty.half_width);
    w16(ENEMY_OBJ_HALF_HEIGHT, ty.half_height);
    w16(ENEMY_OBJ_X, x);
    w16(ENEMY_OBJ_X_FRACTION, 0x8000);
    w16(ENEMY_OBJ_Y, y);
    w16(ENEMY_OBJ_Y_FRACTION, 0x8000);
    w16(ENEMY_OBJ_AUX_SEG, cs);
    w16(ENEMY_OBJ_AUX_OFF, ty.aux);
    w16(ENEMY_OBJ_EXIT_SEG, cs);
    w16(ENEMY_OBJ_EXIT_OFF, ty.exit);
    w16(ENEMY_OBJ_TICK_SEG, cs);
    w16(ENEMY_OBJ_TICK_OFF, ty.tick);
    w16(ENEMY_OBJ_SPAWN_ID, 0xFFFF);
    return r;
}

TEST_F(KtEnemyRecords, InitCopiesEveryFieldFromItsSource) {
    garbage(7);
    cpu->si = kt_host_record(7);
    cpu->ax = 0x0305, cpu->cx = 0x1234, cpu->dx = 0x5678, cpu->di = 0x0D0D, cpu->bx = 0x0B0B;
    uint16_t es = cpu->es;
    ASSERT_TRUE(call(enemylib_init_object));
    EXPECT_EQ(record(7), model_record(type, 5, 3, 0x1234, 0x5678, host.overlay));
    EXPECT_EQ(cpu->ax, type.tick) << "AX = descriptor word 22";
    EXPECT_EQ(cpu->bp, descriptor);
    EXPECT_EQ(cpu->cx, 0x1234);
    EXPECT_EQ(cpu->dx, 0x5678);
    EXPECT_EQ(cpu->di, 0x0D0D);
    EXPECT_EQ(cpu->es, es);
    EXPECT_EQ(cpu->bx, 0x0B0B);
    // Animation set FFh: +26 FFh and mode 0.
    cpu->ax = 0xFF06;
    ASSERT_TRUE(call(enemylib_init_object));
    EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_ANIM_SET), 0xFF);
    EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_MODE), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_CLASS), 0x31);
    EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_PARENT), 0xFF);
}

// The init routine entered at each later entry, with the registers and stack
// the code before it leaves and the record as far as that code has built it
// (the rest garbage): the record must come out as the whole routine builds it.
TEST_F(KtEnemyRecords, InitFromEveryLaterEntry) {
    const int slot = 9;
    const uint16_t rec = kt_host_record(slot);
    const uint16_t x = 0x0321, y = 0x0654;
    KtBytes whole = model_record(type, 5, 2, x, y, host.overlay);
    // Fields (offset, width) in the order the routine writes them after the clearing.
    struct Store {
        uint16_t entry;  // the first entry at or after which this store runs
        int field, width;
    };
    const Store stores[] = {
        {0x0417, ENEMY_OBJ_TYPE, 1},           {0x0417, ENEMY_OBJ_PARENT, 1},
        {0x041F, ENEMY_OBJ_X, 2},              {0x041F, ENEMY_OBJ_Y, 2},
        {0x0436, ENEMY_OBJ_CLASS, 1},          {0x0436, ENEMY_OBJ_STRENGTH, 1},
        {0x0440, ENEMY_OBJ_GRAVITY, 1},        {0x0440, ENEMY_OBJ_MAP_COLLISION, 1},
        {0x0452, ENEMY_OBJ_FLAGS, 1},          {0x0452, ENEMY_OBJ_CONTACT, 1},
        {0x0452, ENEMY_OBJ_GROUP, 1},          {0x0452, ENEMY_OBJ_OFF_SCREEN, 1},
        {0x0452, ENEMY_OBJ_BEHAVIOUR_24, 1},   {0x0475, ENEMY_OBJ_ALWAYS_RUN, 1},
        {0x0475, ENEMY_OBJ_BEHAVIOUR_30, 1},   {0x047F, ENEMY_OBJ_HALF_WIDTH, 2},
        {0x048A, ENEMY_OBJ_HALF_HEIGHT, 2},    {0x048A, ENEMY_OBJ_SPEED_X, 1},
        {0x048A, ENEMY_OBJ_SPEED_Y, 1},        {0x04A6, ENEMY_OBJ_MODE, 1},
        {0x049F, ENEMY_OBJ_ANIM_SET, 1},       {0x04A6, ENEMY_OBJ_AUX_SEG, 2},
        {0x04B2, ENEMY_OBJ_EXIT_SEG, 2},       {0x04B2, ENEMY_OBJ_TICK_SEG, 2},
        {0x04B8, ENEMY_OBJ_AUX_OFF, 2},        {0x04B8, ENEMY_OBJ_EXIT_OFF, 2},
        {0x04C6, ENEMY_OBJ_TICK_OFF, 2},       {0x04C6, ENEMY_OBJ_STATE, 1},
        {0x04C6, ENEMY_OBJ_IN_VIEW, 1},        {0x04C6, ENEMY_OBJ_FALL_SPEED, 1},
        {0x04C6, ENEMY_OBJ_IN_USE, 1},         {0x04C6, ENEMY_OBJ_BLOCKED, 1},
        {0x04C6, ENEMY_OBJ_ON_GROUND, 1},      {0x04C6, ENEMY_OBJ_ANIM_BRANCH, 1},
        {0x04C6, ENEMY_OBJ_ANIM_STEP, 1},      {0x04C6, ENEMY_OBJ_ANIM_COUNT, 1},
        {0x04C6, ENEMY_OBJ_CARRIED, 1},        {0x04C6, ENEMY_OBJ_FRAME, 2},
        {0x04C6, ENEMY_OBJ_DX, 2},             {0x04C6, ENEMY_OBJ_DY, 2},
        {0x0503, ENEMY_OBJ_X_FRACTION, 2},     {0x0508, ENEMY_OBJ_Y_FRACTION, 2},
        {0x050D, ENEMY_OBJ_SPAWN_ID, 2},
    };
    const uint8_t* d = nullptr;
    KtBytes dbytes = kt_enemy_type_bytes(type);
    d = dbytes.data();
    // Registers and stack as the code before each entry leaves them. Before
    // 0416h the routine's pushes are on the stack: CX, DI, ES, AX (AX on top).
    struct Row {
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> setup;
    };
    auto pushed = [=](CpuState* c, int count) {
        const uint16_t words[4] = {x, 0x0D0D, c->ds, 0x0205};  // CX, DI, ES (= DS), AX
        for (int i = 0; i < count; i++) rt_push16(c, words[i]);
    };
    auto common = [=](CpuState* c) {
        c->si = rec;
        c->cx = x, c->dx = y, c->di = 0x0D0D, c->ax = 0x0205;
    };
    auto at_desc = [=](CpuState* c) {
        common(c);
        c->bp = descriptor;
    };
    const Row rows[] = {
        {0x0405, enemylib_0405, [=](CpuState* c) { common(c); pushed(c, 1); }},
        {0x040A, enemylib_040a, [=](CpuState* c) { common(c); pushed(c, 4); c->cx = c->ds; }},
        {0x040C, enemylib_040c, [=](CpuState* c) { common(c); pushed(c, 4); c->es = c->ds; }},
        {0x040F, enemylib_040f, [=](CpuState* c) { common(c); pushed(c, 4); c->es = c->ds; c->cx = 64; }},
        {0x0413, enemylib_0413,
         [=](CpuState* c) { common(c); pushed(c, 4); c->es = c->ds; c->cx = 64; c->di = rec; c->ax = 0; }},
        {0x0416, enemylib_0416, [=](CpuState* c) { common(c); pushed(c, 3); c->es = 0x7777; }},
        {0x0417, enemylib_0417, [=](CpuState* c) { common(c); pushed(c, 2); c->di = 0x7777; }},
        {0x041F, enemylib_041f, common},
        {0x0429, enemylib_0429, [=](CpuState* c) { common(c); c->ax = 10; }},
        {0x042E, enemylib_042e,
         [=](CpuState* c) { common(c); c->ax = 10; c->bp = (uint16_t)(im.layout->type_table + 10); }},
        {0x0432, enemylib_0432, at_desc},
        {0x0436, enemylib_0436, [=](CpuState* c) { at_desc(c); c->ax = d[0]; }},
        {0x0440, enemylib_0440, at_desc},
        {0x044E, enemylib_044e, at_desc},
        {0x0452, enemylib_0452, [=](CpuState* c) { at_desc(c); c->ax = d[4]; }},
        {0x0475, enemylib_0475, [=](CpuState* c) { at_desc(c); c->ax = d[15]; }},
        {0x047F, enemylib_047f, at_desc},
        {0x048A, enemylib_048a, [=](CpuState* c) { at_desc(c); c->ax = type.half_height; }},
        {0x049F, enemylib_049f, at_desc},
        {0x04A6, enemylib_04a6, [=](CpuState* c) { at_desc(c); c->ax = type.anim_set; }},
        {0x04B2, enemylib_04b2, [=](CpuState* c) { at_desc(c); c->ax = c->cs; }},
        {0x04B8, enemylib_04b8, at_desc},
        {0x04C6, enemylib_04c6, at_desc},
        {0x0503, enemylib_0503, at_desc},
        {0x0508, enemylib_0508, at_desc},
        {0x050D, enemylib_050d, at_desc},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.entry);
        place();
        garbage(slot);
        // What the code before the entry has built: the clearing (from 0416h
        // on) and the stores before it.
        if (row.entry >= 0x0416)
            for (int i = 0; i < ENEMY_OBJ_BYTES; i++) kt_host_set_rec8(cpu, slot, i, 0);
        for (const Store& s : stores)
            if (s.entry < row.entry && row.entry >= 0x0416)
                for (int b = 0; b < s.width; b++) kt_host_set_rec8(cpu, slot, s.field + b, whole[s.field + b]);
        push_return();
        row.setup(cpu);
        ASSERT_TRUE(run_as_found(row.fn)) << "return";
        EXPECT_EQ(record(slot), whole);
        EXPECT_EQ(cpu->sp, host.stack_top) << "the pushes popped";
    }
}

TEST_F(KtEnemyRecords, SpawnTakesTheFirstFreeOfSlots0To23) {
    struct Case {
        const char* name;
        int used_to;  // slots 0..used_to in use (-1: none)
        int free_2;   // a slot with +2 = 2, or -1
        uint16_t want;
    };
    const Case cases[] = {
        {"empty table", -1, -1, kt_host_record(0)},
        {"0-9 in use", 9, -1, kt_host_record(10)},
        {"0-23 in use, 24 free", 23, -1, 0xFFFF},
        {"+2 = 2 is taken as in use", 9, 10, kt_host_record(11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_host_clear_records(cpu);
        if (c.used_to >= 0) use_slots(0, c.used_to);
        if (c.free_2 >= 0) use_slots(c.free_2, c.free_2, 2);
        cpu->ds = 0x0123;  // the routine loads the table's own
        cpu->ax = 0xFF05, cpu->bx = 0x4003, cpu->cx = 100, cpu->dx = 200, cpu->si = 0x5151, cpu->bp = 0x6161;
        ASSERT_TRUE(call(enemylib_spawn_object));
        EXPECT_EQ(cpu->di, c.want);
        EXPECT_EQ(cpu->ds, host.data);
        EXPECT_EQ(cpu->ax, 0xFF05);
        EXPECT_EQ(cpu->bx, 0x4003);
        EXPECT_EQ(cpu->cx, 100);
        EXPECT_EQ(cpu->dx, 200);
        EXPECT_EQ(cpu->si, 0x5151);
        if (c.want == 0xFFFF) {
            EXPECT_EQ(cpu->bp, 0x6161) << "BP kept when nothing was taken";
            EXPECT_EQ(kt_host_rec8(cpu, 24, ENEMY_OBJ_IN_USE), 0) << "slot 24 never taken";
            continue;
        }
        int slot = (c.want - KT_HOST_OBJECT_TABLE) / ENEMY_OBJ_BYTES;
        KtBytes want = model_record(type, 5, 0xFF, 100, 200, host.overlay);
        want[ENEMY_OBJ_DIRECTION] = 0x40;
        want[ENEMY_OBJ_CARRIED] = 0x03;
        EXPECT_EQ(record(slot), want);
        EXPECT_EQ(cpu->bp, descriptor) << "BP at the new type's descriptor";
    }
}

TEST_F(KtEnemyRecords, ReserveTakesTheEighthFreeRecord) {
    struct Case {
        const char* name;
        std::vector<int> free;  // slots left free (the others in use)
        int two;                // a free slot marked +2 = 2 instead of 0, or -1
        int want;               // slot taken, -1 none
    };
    const Case cases[] = {
        {"seven free", {1, 3, 5, 7, 9, 11, 13}, -1, -1},
        {"eight free: the eighth", {1, 3, 5, 7, 9, 11, 13, 15}, -1, 15},
        {"nine free: still the eighth", {0, 2, 4, 6, 8, 10, 12, 14, 16}, -1, 14},
        {"+2 = 2 counts as free", {1, 3, 5, 7, 9, 11, 13, 15}, 3, 15},
        {"slot 24 does not count", {17, 18, 19, 20, 21, 22, 23, 24}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_host_clear_records(cpu);
        use_slots(0, 24);
        for (int s : c.free) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, s == c.two ? 2 : 0);
        cpu->ax = 0xFF05, cpu->bx = 0x4003, cpu->cx = 100, cpu->dx = 200, cpu->si = 0x5151;
        ASSERT_TRUE(call(enemylib_spawn_object_reserve));
        EXPECT_EQ(cpu->di, c.want < 0 ? 0xFFFF : kt_host_record(c.want));
        EXPECT_EQ(cpu->ax, 0xFF05);
        EXPECT_EQ(cpu->cx, 100);
        EXPECT_EQ(cpu->si, 0x5151);
        if (c.want >= 0) {
            EXPECT_EQ(kt_host_rec8(cpu, c.want, ENEMY_OBJ_TYPE), 5);
        }
    }
}

// The later entries of the two spawn routines, each with the stack and
// registers the code before it leaves; the result is that of the whole routine.
TEST_F(KtEnemyRecords, SpawnFromEveryLaterEntry) {
    const uint16_t ax = 0xFF05, bx = 0x4003, cx = 100, dx = 200, si = 0x5151;
    const uint16_t table = KT_HOST_OBJECT_TABLE;
    auto callers = [=](CpuState* c) {
        c->ax = ax, c->bx = bx, c->cx = cx, c->dx = dx, c->si = si;
        // step 1's pushes, and the pushed x
        for (uint16_t w : {bx, si, ax, cx, dx}) rt_push16(c, w);
    };
    struct Row {
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> setup;
        int want;  // slot taken, -1 none
    };
    // Slots 0-3 in use, 4-15 free, 16-24 in use: spawn takes 4, reserve 11.
    const Row rows[] = {
        {0x03A7, enemylib_03a7, [=](CpuState* c) { callers(c); rt_push16(c, cx); c->di = table; c->cx = 24; }, 4},
        {0x03B6, enemylib_03b6,
         [=](CpuState* c) {
             callers(c);
             c->si = kt_host_record(4);
             c->di = kt_host_record(4);
             kt_host_set_rec8(c, 4, ENEMY_OBJ_DIRECTION, 0x40);
         },
         4},
        {0x03CF, enemylib_03cf, [=](CpuState* c) { c->di = 0xFFFF; }, -2},
        {0x03D4, enemylib_03d4,
         [=](CpuState* c) {
             c->ax = ax, c->bx = bx, c->cx = cx, c->dx = dx, c->si = si;
             for (uint16_t w : {bx, si, ax, cx}) rt_push16(c, w);
         },
         11},
        {0x03DA, enemylib_03da, [=](CpuState* c) { callers(c); c->di = c->ds; c->ds = 0x0123; }, 11},
        {0x03E6, enemylib_03e6,
         [=](CpuState* c) { callers(c); rt_push16(c, cx); rt_push16(c, ax); c->di = table; c->cx = 24; }, 11},
        {0x03E8, enemylib_03e8,
         [=](CpuState* c) { callers(c); rt_push16(c, cx); rt_push16(c, ax); c->di = table; c->cx = 24; c->ax = 0; },
         11},
        // At the skip of a free record (ZF clear) with the count at 7: this one is the eighth.
        {0x03EC, enemylib_03ec,
         [=](CpuState* c) {
             callers(c); rt_push16(c, cx); rt_push16(c, ax);
             c->di = kt_host_record(11), c->cx = 24 - 11, c->ax = 7, c->flags &= (uint16_t)~RT_ZF;
         },
         11},
        {0x03EE, enemylib_03ee,
         [=](CpuState* c) {
             callers(c); rt_push16(c, cx); rt_push16(c, ax);
             c->di = kt_host_record(11), c->cx = 24 - 11, c->ax = 7;
         },
         11},
        {0x03EF, enemylib_03ef,
         [=](CpuState* c) {
             callers(c); rt_push16(c, cx); rt_push16(c, ax);
             c->di = kt_host_record(11), c->cx = 24 - 11, c->ax = 8;
         },
         11},
        {0x03F2, enemylib_03f2,
         [=](CpuState* c) {
             callers(c); rt_push16(c, cx); rt_push16(c, ax);
             c->di = kt_host_record(11), c->cx = 24 - 11, c->ax = 8, c->flags |= RT_ZF;
         },
         11},
        // At the back edge after slot 10 with the count at 7: slot 11 next.
        {0x03F8, enemylib_03f8,
         [=](CpuState* c) {
             callers(c); rt_push16(c, cx); rt_push16(c, ax);
             c->di = kt_host_record(11), c->cx = 24 - 10, c->ax = 7;
         },
         11},
        {0x03FA, enemylib_03fa, [=](CpuState* c) { callers(c); rt_push16(c, cx); rt_push16(c, ax); }, -1},
        {0x03FF, enemylib_03ff, [=](CpuState* c) { callers(c); c->di = 0xFFFF; }, -1},
        {0x0401, enemylib_0401,
         [=](CpuState* c) { callers(c); rt_push16(c, cx); rt_push16(c, ax); c->di = kt_host_record(11); c->ax = 8; },
         11},
        {0x0402, enemylib_0402, [=](CpuState* c) { callers(c); rt_push16(c, cx); c->di = kt_host_record(11); }, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.entry);
        place();
        kt_host_clear_records(cpu);
        use_slots(0, 3);
        use_slots(16, 24);
        push_return();
        row.setup(cpu);
        ASSERT_TRUE(run_as_found(row.fn));
        EXPECT_EQ(cpu->sp, host.stack_top) << "every push popped";
        if (row.want == -2) {
            EXPECT_EQ(cpu->di, 0xFFFF);
            continue;
        }
        EXPECT_EQ(cpu->di, row.want < 0 ? 0xFFFF : kt_host_record(row.want));
        EXPECT_EQ(cpu->ax, ax);
        EXPECT_EQ(cpu->bx, bx);
        EXPECT_EQ(cpu->cx, cx);
        EXPECT_EQ(cpu->dx, dx);
        EXPECT_EQ(cpu->si, si);
        EXPECT_EQ(cpu->ds, host.data);
        if (row.want < 0) continue;
        KtBytes want = model_record(type, 5, 0xFF, cx, dx, host.overlay);
        want[ENEMY_OBJ_DIRECTION] = 0x40;
        want[ENEMY_OBJ_CARRIED] = 0x03;
        if (row.entry == 0x03B6) {
            // Entered after the init: only +15 and the spawn id are written.
            EXPECT_EQ(kt_host_rec8(cpu, 4, ENEMY_OBJ_CARRIED), 0x03);
            EXPECT_EQ(kt_host_rec16(cpu, 4, ENEMY_OBJ_SPAWN_ID), 0xFFFF);
            continue;
        }
        KtBytes got;
        for (int i = 0; i < ENEMY_OBJ_BYTES; i++) got.push_back(kt_host_rec8(cpu, row.want, i));
        EXPECT_EQ(got, want);
    }
}

TEST_F(KtEnemyRecords, ChangeTypeKeepsOnlyThePlaceAndParent) {
    cpu->si = kt_host_record(2);
    cpu->ax = 0x0705, cpu->cx = 0x0111, cpu->dx = 0x0222;
    ASSERT_TRUE(call(enemylib_init_object));
    kt_host_set_rec16(cpu, 2, ENEMY_OBJ_FRAME, 77);
    kt_host_set_rec16(cpu, 2, ENEMY_OBJ_SPAWN_ID, 0x8004);
    kt_host_set_rec8(cpu, 2, ENEMY_OBJ_CARRIED, 0xFE);
    kt_host_set_rec16(cpu, 2, ENEMY_OBJ_X_FRACTION, 0x1234);
    kt_host_set_rec16(cpu, 2, ENEMY_OBJ_X, 0x0333);
    kt_host_set_rec8(cpu, 2, 100, 0x55);  // behaviour scratch
    cpu->ax = 0x0706, cpu->cx = 0, cpu->dx = 0;
    ASSERT_TRUE(call(enemylib_change_type));
    KtEnemyType six = type;
    six.anim_set = 0xFF;
    six.cls = 0x31;
    KtBytes got;
    for (int i = 0; i < ENEMY_OBJ_BYTES; i++) got.push_back(kt_host_rec8(cpu, 2, i));
    EXPECT_EQ(got, model_record(six, 6, 7, 0x0333, 0x0222, host.overlay));
    EXPECT_EQ(cpu->cx, 0x0333);
    EXPECT_EQ(cpu->dx, 0x0222);
}

TEST_F(KtEnemyRecords, FreeSlotAndParent) {
    use_slots(0, 24);
    kt_host_set_rec8(cpu, 6, ENEMY_OBJ_TYPE, 9);
    cpu->si = kt_host_record(6);
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(enemylib_free_object));
    EXPECT_EQ(kt_host_rec8(cpu, 6, ENEMY_OBJ_IN_USE), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 6, ENEMY_OBJ_TYPE), 9);
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ret_ip");

    for (int slot : {0, 1, 24}) {
        cpu->si = kt_host_record(slot);
        cpu->cx = 0x1234;
        ASSERT_TRUE(call(enemylib_slot_index));
        EXPECT_EQ(cpu->ax, (uint16_t)(slot * 0x101)) << slot;
        EXPECT_EQ(cpu->cx, 0x1280);
        cpu->ax = kt_host_record(slot);  // as MOV AX,SI leaves it
        cpu->si = 0x4444;
        ASSERT_TRUE(call(enemylib_0375)) << "from the subtraction";
        EXPECT_EQ(cpu->ax, (uint16_t)(slot * 0x101));
    }
    cpu->ax = 0x0717;
    ASSERT_TRUE(call(enemylib_037e));
    EXPECT_EQ(cpu->ax, 0x1717);
    // The lone returns that other overlays enter.
    for (TranslatedFn ret : {enemylib_0380, enemylib_03cf, enemylib_0512}) {
        cpu->ax = 0x0717;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(ret));
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "");
    }

    for (int parent : {0, 5, 24}) {
        kt_host_set_rec8(cpu, 3, ENEMY_OBJ_PARENT, (uint8_t)parent);
        cpu->si = kt_host_record(3);
        cpu->ax = 0xABCD;
        ASSERT_TRUE(call(enemylib_parent_record));
        EXPECT_EQ(cpu->di, kt_host_record(parent));
        EXPECT_EQ(cpu->ax, 0xABCD);
        // 0382h: the push done, the word on the stack comes back in AX.
        push_return();
        rt_push16(cpu, 0x7654);
        cpu->di = 0;
        ASSERT_TRUE(run_as_found(enemylib_0382));
        EXPECT_EQ(cpu->ax, 0x7654);
        EXPECT_EQ(cpu->di, kt_host_record(parent));
    }
}

TEST_F(KtEnemyRecords, SpawnEntryAsTheMainProgramCallsIt) {
    kt_enemy_header(im, 0, 0, 0, 0x0C89, 0);
    place();
    use_slots(0, 1);
    // Straight into the function and through the registry.
    for (TranslatedFn fn : {(TranslatedFn)enemylib_spawn_object_far, (TranslatedFn) nullptr}) {
        kt_host_set_rec8(cpu, 2, ENEMY_OBJ_IN_USE, 0);
        kt_host_set_camera(cpu, 0x0050, 0x0060);
        uint16_t di = kt_host_enemy_spawn(cpu, 0x0105, 0x8003, 0x0140, 0x0150, fn);
        EXPECT_EQ(di, kt_host_record(2));
        // The host registers saved by the entry: the dispatcher, table, data, camera.
        EXPECT_EQ(image16(ENEMY_HOST_DI), KT_HOST_ENEMY_DISPATCH);
        EXPECT_EQ(image16(ENEMY_HOST_ES), host.load);
        EXPECT_EQ(image16(ENEMY_HOST_BX), KT_HOST_OBJECT_TABLE);
        EXPECT_EQ(image16(ENEMY_HOST_DS), host.data);
        // The camera words hold the spawn position: the entry saves CX and DX
        // as the main program passes them.
        EXPECT_EQ(image16(ENEMY_HOST_CX), 0x0140);
        EXPECT_EQ(image16(ENEMY_HOST_DX), 0x0150);
        EXPECT_EQ(kt_host_rec16(cpu, 2, ENEMY_OBJ_X), 0x0140);
        EXPECT_EQ(kt_host_rec16(cpu, 2, ENEMY_OBJ_Y), 0x0150);
        EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_PARENT), 0x01);
        // The entry stores BX = 745Dh (74h, 5Dh) first; the host's own after it.
        EXPECT_EQ(host.after.w[5], kt_host_record(2));
        EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_DIRECTION), 0x80);
        EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_CARRIED), 0x03);
    }
    // With the host's writes left out, the entry's own values show.
    place();
    kt_host_clear_records(cpu);
    cpu->ax = 0xFF05, cpu->cx = 1, cpu->dx = 2, cpu->bx = KT_HOST_OBJECT_TABLE;
    ASSERT_TRUE(kt_far_call(*cpu, host.overlay, enemylib_spawn_object_far));
    EXPECT_EQ(cpu->di, kt_host_record(0));
    EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_DIRECTION), 0x74);
    EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_CARRIED), 0x5D);
}

}  // namespace

}  // namespace enemy1_records_test
