// The stage's shooters, builder, attached part, replacing spawners and stage
// end against their descriptions: the records they spawn (which record of
// the table, type, parent, place, direction, carried kind), the services,
// and the spawner's own record; a model of the attached part's 400-frame
// cycle run beside it frame by frame.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_stage_spawners_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, MODE = ENEMY_OBJ_MODE, SCR = ENEMY_OBJ_SCRATCH,
};
const int FRAME = W(ENEMY_OBJ_FRAME);
enum : uint16_t { OX = KtEnemyStage::OX, OY = KtEnemyStage::OY };

using Spawned = KtStageRecord;

class KtEnemySpawnersStage : public KtEnemy1Stage {
  protected:
    void SetUp() override {
        KtEnemyStage::SetUp();
        // Every type these routines spawn, each with its own class byte.
        for (int n : {23, 48, 49, 50, 51, 52, 53, 54, 55, 56, 75}) {
            KtEnemyType t = kt_distinct_type();
            t.cls = (uint8_t)n;
            kt_enemy_type(im, n, t);
        }
        place();
        fresh();
    }
    // Which record a spawn takes, as the table stands: the first of the
    // first 24 whose byte +2 is 0, or (reserving) the eighth whose byte +2 is
    // not 1; -1 for none.
    int first_free() {
        for (int s = 0; s < 24; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 0) return s;
        return -1;
    }
    int eighth_free() {
        int n = 0;
        for (int s = 0; s < 24; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1 && ++n == 8) return s;
        return -1;
    }
    Spawned at(int slot) { return kt_stage_record(cpu, slot); }
    // The records in use now that were not before (by slot), each checked
    // for the spawn's other marks: in use, class from its type, no spawn id.
    std::vector<Spawned> spawned_since(const std::vector<bool>& before) {
        std::vector<Spawned> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            if (before[s] || kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1) continue;
            out.push_back(at(s));
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_CLASS), kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE));
            EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_SPAWN_ID), 0xFFFF);
        }
        return out;
    }
    std::vector<bool> in_use() {
        std::vector<bool> u(KT_HOST_RECORDS);
        for (int s = 0; s < KT_HOST_RECORDS; s++) u[s] = kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1;
        return u;
    }
    // The effect numbers (BX of service 12), in order.
    V effects() {
        V out;
        for (const KtHostCall& c : kt_host_calls_of(12)) out.push_back(c.regs.w[1]);
        return out;
    }
};

TEST_F(KtEnemySpawnersStage, Shooters) {
    struct Case {
        const char* what;
        TranslatedFn fn;
        uint16_t last;
        uint8_t step, in_view;
        int busy;  // records 0..busy-1 in use besides the object (0: none)
        bool fires;
        V effects;
    } cases[] = {
        {"3a67 step 2 in view", enemy1_3a67, 0x3A9B, 2, 1, 0, true, V{0x19}},
        {"3a67 step 2 out of view", enemy1_3a67, 0x3A9B, 2, 0, 0, true, V{}},
        {"3a67 step 1", enemy1_3a67, 0x3A9B, 1, 1, 0, false, V{}},
        {"3a67 step 2, no eighth record", enemy1_3a67, 0x3A9B, 2, 1, 18, true, V{0x19}},
        {"4068 step 8", enemy1_4068, 0x4093, 8, 1, 0, true, V{}},
        {"4068 step 2", enemy1_4068, 0x4093, 2, 1, 0, false, V{}},
        {"4068 one eighth record", enemy1_4068, 0x4093, 8, 1, 16, true, V{}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        put({{STEP, k.step}, {ENEMY_OBJ_IN_VIEW, k.in_view}, {DIR, 70}});
        use_slots(0, k.busy - 1);
        set8(ENEMY_OBJ_IN_USE, 1);
        // The records the model expects, taken one after the other.
        std::vector<Spawned> want;
        std::vector<bool> before = in_use();
        if (k.fires) {
            bool twin = k.fn == enemy1_4068;
            for (int i = 0; i < (twin ? 2 : 1); i++) {
                int s = eighth_free();
                if (s < 0) break;
                if (twin)
                    want.push_back({s, 50, 0xFF, OX - 2, OY - 16, (uint8_t)(i ? 160 : 192), 0xFF});
                else
                    want.push_back({s, 75, 0xFF, OX, OY - 9, 70, 0xFF});
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);  // for the model's next pick
            }
            for (const Spawned& w : want) kt_host_set_rec8(cpu, w.slot, ENEMY_OBJ_IN_USE, 0);
        }
        V polls = call_polled(k.fn);
        EXPECT_EQ(spawned_since(before), want);
        expect({{STEP, k.step}, {MODE, 0}}, k.effects.empty() ? V{} : V{12}, (uint16_t)(k.last - 2), polls);
        EXPECT_EQ(effects(), k.effects);
    }
    // The step held for three frames fires three times.
    fresh();
    put({{STEP, 2}});
    for (int i = 0; i < 3; i++) far(enemy1_3a67);
    int shots = 0;
    for (int s = 0; s < KT_HOST_RECORDS; s++) shots += kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 75;
    EXPECT_EQ(shots, 3);
}

TEST_F(KtEnemySpawnersStage, BuilderSpawnsTwoChildren) {
    struct Case {
        const char* what;
        int free_left;  // free records among the first 24 (-1: all but the builder's)
        int made;       // children made
    } cases[] = {{"room for both", -1, 2}, {"room for one", 1, 1}, {"no room", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        put({{MODE, 2}, {FRAME, 5}});
        if (k.free_left >= 0) {
            use_slots(0, 23);
            use_slots(20, 19 + k.free_left, 0);
        }
        std::vector<bool> before = in_use();
        std::vector<Spawned> want;
        const Spawned parts[2] = {{0, 49, SLOT, OX - 4, OY - 20, 0, 0xFF}, {0, 48, SLOT, OX - 11, OY, 0, 0xFF}};
        for (int i = 0; i < 2; i++) {
            int s = first_free();
            if (s < 0) continue;
            Spawned p = parts[i];
            p.slot = s;
            want.push_back(p);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
        }
        for (const Spawned& w : want) kt_host_set_rec8(cpu, w.slot, ENEMY_OBJ_IN_USE, 0);
        V polls = call_polled(enemy1_3f7d);
        std::vector<Spawned> got = spawned_since(before);
        EXPECT_EQ(got.size(), (size_t)k.made);
        EXPECT_EQ(got, want);
        expect({{MODE, 3}, {FRAME, 0}}, V{}, 0x3FB2, polls);
    }
}

// The attached part against a model of its cycle, frame by frame through
// the main program's calls: the place on its parent, the position index, the
// firing phase from frame 321 of 400, the shots and their types.
TEST_F(KtEnemySpawnersStage, AttachedPartCycle) {
    const int16_t off[4][2] = {{-6, -1}, {-2, -4}, {2, -7}, {6, -10}};
    for (int n = 0; n < 4; n++) {
        kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n), (uint16_t)off[n][0]);
        kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n + 2), (uint16_t)off[n][1]);
    }
    place();
    fresh();
    enum { PARENT = 5 };
    kt_host_set_rec8(cpu, PARENT, ENEMY_OBJ_IN_USE, 1);
    kt_host_set_rec16(cpu, PARENT, ENEMY_OBJ_X, 300);
    kt_host_set_rec16(cpu, PARENT, ENEMY_OBJ_Y, 150);
    kt_host_set_rec8(cpu, PARENT, ENEMY_OBJ_DIRECTION, 200);
    set8(ENEMY_OBJ_PARENT, PARENT);
    int cycle = 0, pos = 0, toggle = 0, sel = 0;  // the model
    std::vector<int> first_phase;                  // frames whose index moved out from 0
    std::vector<uint8_t> types;
    for (int frame = 1; frame <= 800; frame++) {
        SCOPED_TRACE(frame);
        // The parent's displacement of this frame, added after the part's call.
        int16_t pdx = (int16_t)(frame % 3 - 1), pdy = (int16_t)(frame % 5 - 2);
        kt_host_set_rec16(cpu, PARENT, ENEMY_OBJ_DX, (uint16_t)pdx);
        kt_host_set_rec16(cpu, PARENT, ENEMY_OBJ_DY, (uint16_t)pdy);
        host.calls.clear();
        std::vector<bool> before = in_use();
        int next = eighth_free();
        far(enemy1_40a4);
        uint16_t x = (uint16_t)(300 - pdx + off[pos][0]), y = (uint16_t)(150 - pdy + off[pos][1]);
        EXPECT_EQ(f16(ENEMY_OBJ_X), x);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), y);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_BRANCH), pos);
        if (++cycle >= 400) cycle = 0;
        std::vector<Spawned> want;
        if (cycle <= 320) {
            if (pos > 0) pos--;
        } else if (pos != 3) {
            if (pos == 0) first_phase.push_back(frame);
            pos++;
        } else if (++toggle > 1) {
            toggle = 0;
            if (++sel > 4) sel = 0;
            want.push_back({next, (uint8_t)(51 + sel), SLOT, (uint16_t)(x + 1), y, 0, 0xFF});
        }
        std::vector<Spawned> got = spawned_since(before);
        ASSERT_EQ(got, want);
        EXPECT_EQ(effects(), want.empty() ? V{} : V{0x14});
        for (const Spawned& s : got) {
            types.push_back(s.type);
            kt_host_set_rec8(cpu, s.slot, ENEMY_OBJ_IN_USE, 0);
        }
        EXPECT_EQ(f16(ENEMY1_OBJ_CYCLE), cycle);
        EXPECT_EQ(f8(ENEMY1_OBJ_POSITION), pos);
    }
    EXPECT_EQ(first_phase, (std::vector<int>{321, 721}));
    ASSERT_GE(types.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(types.begin(), types.begin() + 6),
              (std::vector<uint8_t>{52, 53, 54, 55, 51, 52}));
}

// The column test: only with the parent's direction below 128 and its mode
// 3; bits 5 and up of x + 8 and the player's x.
TEST_F(KtEnemySpawnersStage, AttachedPartColumnTest) {
    place();
    enum { PARENT = 5 };
    struct Case {
        const char* what;
        uint8_t parent_dir, parent_mode;
        uint16_t px;
        bool asks, fires;
    } cases[] = {
        {"same column", 64, 3, 0x120, true, true},
        {"column end", 64, 3, 0x13F, true, true},
        {"column before", 64, 3, 0x11F, true, false},
        {"direction 127", 127, 3, 0x120, true, true},
        {"direction 128", 128, 3, 0x120, false, false},
        {"mode 2", 64, 2, 0x120, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, 0);
        kt_host_set_rec8(cpu, PARENT, ENEMY_OBJ_IN_USE, 1);
        // The part's x at position 0: 0118h, so x + 8 = 0120h.
        kt_host_set_rec16(cpu, PARENT, ENEMY_OBJ_X, 0x118);
        kt_host_set_rec8(cpu, PARENT, ENEMY_OBJ_DIRECTION, k.parent_dir);
        kt_host_set_rec8(cpu, PARENT, ENEMY_OBJ_MODE, k.parent_mode);
        set8(ENEMY_OBJ_PARENT, PARENT);
        set16(ENEMY1_OBJ_CYCLE, 9);
        V polls = call_polled(enemy1_40a4);
        expect({{ENEMY1_OBJ_POSITION, k.fires ? 1 : 0}, {W(ENEMY1_OBJ_CYCLE), 10}}, k.asks ? V{0} : V{}, 0x4164,
               polls);
    }
}

// The inner entries of the attached part, with the registers as a caller
// leaves them.
TEST_F(KtEnemySpawnersStage, AttachedPartInnerEntries) {
    kt_enemy_word(im, ENEMY1_PART_OFFSETS + 8, 0x0011);
    kt_enemy_word(im, ENEMY1_PART_OFFSETS + 10, 0x0022);
    place();
    // 40D0h: y = AX + dy of the entry at BP; the cycle goes on from there.
    fresh();
    set16(ENEMY1_OBJ_CYCLE, 399);
    set8(ENEMY1_OBJ_POSITION, 2);
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    cpu->ax = 0x0100;
    cpu->bp = ENEMY1_PART_OFFSETS + 8;
    cpu->di = kt_host_record(7);  // a parent whose direction and mode rule out the column test
    kt_host_set_rec8(cpu, 7, ENEMY_OBJ_DIRECTION, 200);
    {
        KtPollRecorder rec;
        kt_host_far_call(cpu, host.overlay, 0x40D0, enemy1_40d0);
    }
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 0x0122);
    EXPECT_EQ(f16(ENEMY1_OBJ_CYCLE), 0);
    EXPECT_EQ(f8(ENEMY1_OBJ_POSITION), 1);
    EXPECT_EQ(kt_host_numbers(), V{});
    // 4144h: type AL + byte +65, parent AH, as found.
    fresh();
    set8(ENEMY1_OBJ_SHOT, 2);
    save_regs();
    std::vector<bool> before = in_use();
    int s = eighth_free();
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    cpu->ax = 0x0933;
    KtPollRecorder rec;
    kt_host_far_call(cpu, host.overlay, 0x4144, enemy1_4144);
    EXPECT_EQ(spawned_since(before), (std::vector<Spawned>{{s, 0x35, 9, OX + 1, OY, 0, 0xFF}}));
    EXPECT_EQ(effects(), V{0x14});
    EXPECT_EQ(kt_poll_count(0x4164), 1u);
}

TEST_F(KtEnemySpawnersStage, ReplacingSpawners) {
    struct Routine {
        TranslatedFn fn;
        uint16_t last;
        int16_t d;
    } routines[] = {{enemy1_4167, 0x41A1, -6},
                    {enemy1_41a2, 0x41DC, -3},
                    {enemy1_41dd, 0x4214, 0},
                    {enemy1_4215, 0x424F, 3},
                    {enemy1_4250, 0x428A, 6}};
    const uint16_t cam_y = 40;
    for (const Routine& r : routines) {
        SCOPED_TRACE(::testing::Message() << "d " << r.d);
        // Calls one to three count; the fourth frees the spawner and spawns.
        fresh();
        camera(0, cam_y);
        for (int call = 1; call <= 4; call++) {
            SCOPED_TRACE(call);
            host.calls.clear();
            std::vector<bool> before = in_use();
            std::vector<Spawned> want;
            if (call == 4) {
                set8(ENEMY_OBJ_IN_USE, 0);
                want.push_back({eighth_free(), 56, 0xFF, (uint16_t)(OX + r.d), cam_y + 176, 0, 0xFF});
                set8(ENEMY_OBJ_IN_USE, 1);
            }
            V polls = call_polled(r.fn);
            EXPECT_EQ(spawned_since(before), want);
            expect({{SCR, call}, {ENEMY_OBJ_IN_USE, call == 4 ? 0 : 1}}, call == 4 ? V{12} : V{},
                   (uint16_t)(r.last - 2), polls);
            EXPECT_EQ(effects(), call == 4 ? V{0x15} : V{});
        }
    }
    struct Case {
        const char* what;
        int obj_slot;
        int busy_to;  // records 0..busy_to in use besides the object (-1: none)
        uint8_t count;
        bool spawns, freed;
        int taken;  // the record taken
    } cases[] = {
        {"takes its own record", 10, -1, 3, true, false, 10},
        {"no eighth record", 3, 17, 3, true, true, -1},
        {"fifth call", 3, -1, 4, false, false, -1},
        {"count wraps", 3, -1, 0xFF, false, false, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        obj = k.obj_slot;
        fresh();
        kt_host_set_rec8(cpu, KtEnemyStage::SLOT, ENEMY_OBJ_IN_USE, 0);
        set8(ENEMY_OBJ_IN_USE, 1);
        set16(ENEMY_OBJ_X, OX);
        // The object at slot 10 with 7-9 in use: after freeing itself it is
        // the eighth free record.
        if (k.obj_slot == 10) use_slots(7, 9);
        use_slots(0, k.busy_to);
        camera(0, cam_y);
        set8(SCR, k.count);
        std::vector<bool> before = in_use();
        far(enemy1_41dd);
        if (k.taken != obj) {
            EXPECT_EQ(f8(SCR), (uint8_t)(k.count + 1));
        }
        if (k.taken >= 0) {
            EXPECT_EQ(at(k.taken), (Spawned{k.taken, 56, 0xFF, OX, cam_y + 176, 0, 0xFF}));
            EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), 1) << "its record taken again";
        } else {
            EXPECT_EQ(spawned_since(before), std::vector<Spawned>{});
            EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), k.freed ? 0 : 1);
        }
        EXPECT_EQ(effects(), k.count == 3 ? V{0x15} : V{});
    }
    obj = KtEnemyStage::SLOT;
    // 424Ch: POP BX, then the end, with the stack as found.
    fresh();
    rt_push16(cpu, 0x1234);
    push_return(0xBEEF);
    rt_push16(cpu, 0x7777);
    KtPollRecorder rec;
    ASSERT_TRUE(run_as_found(enemy1_424c, 0xBEEF));
    EXPECT_EQ(cpu->bx, 0x7777);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->sp, host.stack_top);
    EXPECT_EQ(kt_poll_count(0x424D), 1u);
}

TEST_F(KtEnemySpawnersStage, StageEnd) {
    struct Case {
        const char* what;
        int busy;  // records 0..busy-1 in use besides the object
        bool spawns;
    } cases[] = {{"free record", 0, true}, {"table full", 24, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        put({{ENEMY_OBJ_TYPE, 60}, {ENEMY_OBJ_CLASS, 8}, {W(ENEMY_OBJ_Y), 0x0234}, {MODE, 2}});
        use_slots(0, k.busy - 1);
        // Slot 5 is swept (type 47, class 04h), 6 (type 46) and 7 (class 81h) are not.
        const struct {
            int slot;
            uint8_t type, cls;
            bool swept;
        } others[] = {{5, 47, 0x04, true}, {6, 46, 0x0C, false}, {7, 90, 0x81, false}};
        for (auto& o : others) {
            kt_host_set_rec8(cpu, o.slot, ENEMY_OBJ_IN_USE, 1);
            kt_host_set_rec8(cpu, o.slot, ENEMY_OBJ_TYPE, o.type);
            kt_host_set_rec8(cpu, o.slot, ENEMY_OBJ_CLASS, o.cls);
            kt_host_set_rec8(cpu, o.slot, ENEMY_OBJ_GROUP, 3);
        }
        std::vector<bool> before = in_use();
        int s = first_free();
        V polls = call_polled(enemy1_428e);
        expect({{ENEMY_OBJ_GROUP, 19}, {MODE, 0}}, V{47, 9}, 0, polls);
        for (auto& o : others) EXPECT_EQ(kt_host_rec8(cpu, o.slot, ENEMY_OBJ_GROUP), o.swept ? 19 : 3);
        std::vector<Spawned> want;
        if (k.spawns) want.push_back({s, 23, 0xFF, OX, 0x0234, 0, 0xFF});
        EXPECT_EQ(spawned_since(before), want);
        auto end = kt_host_calls_of(9);
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].regs.w[3], 0x0207);  // DL = 7, DH the high byte of its y
    }
}

}  // namespace

}  // namespace enemy1_stage_spawners_test
