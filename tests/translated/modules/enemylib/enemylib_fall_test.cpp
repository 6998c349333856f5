// The fall nudge, the walk reaction, the serial death, the timed fall, the
// bob and the hit count against the listing: every start and inner entry
// run differentially over the cases that decide their branches, and each
// behaviour far-called at every overlay's values with its end key visited
// once.
#include <stdio.h>

#include "tests/translated/modules/enemylib/enemylib_diff.h"

namespace enemylib_fall_test {

namespace {

// Answers of services 49 (CX) and 20 (AX) in the host's data; DL of both
// services 49 and 37 and of 54 come from ANSWER_DL + n.
enum : uint16_t {
    ANSWER_49_CX = 0x9500,
    ANSWER_20_AX = 0x9502,
};

struct EnemyLibFall : EnemyLibRoutines {
    void SetUp() override {
        EnemyLibRoutines::SetUp();
        host.enemy[49] = [](CpuState* c) {
            rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + 49));
            c->cx = kt_host_word(c, ANSWER_49_CX);
        };
        host.enemy[20] = [](CpuState* c) { c->ax = kt_host_word(c, ANSWER_20_AX); };
        for (int n : {37, 54}) host.enemy[n] = [n](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + n)); };
        // Every service notes the return offset of the near call of the host
        // link (the word above the far return to 002Dh).
        for (KtHostService& service : host.enemy) {
            KtHostService inner = service;
            service = [this, inner](CpuState* c) {
                const KtRegs& at = host.calls.back().regs;
                near_returns.push_back(kt_peek16(*c, kt_lin(at.w[11], (uint16_t)(at.w[7] + 4))));
                if (inner) inner(c);
            };
        }
    }
    std::vector<uint16_t> near_returns;

    // Overlay `name`'s image with the hit count's tables: half height 10 + c
    // and service 43's word 4300h + c for counter c.
    KtEnemyImage fall_image(int i) {
        KtEnemyImage im = lib_image(i);
        for (int c = 0; c < 8; c++) {
            kt_enemy_word(im, (uint16_t)(0x130C + 2 * c), (uint16_t)(10 + c));
            kt_enemy_word(im, (uint16_t)(0x131C + 2 * c), (uint16_t)(0x4300 + c));
        }
        return im;
    }
    // The routine at `off` of overlay `name` run differentially over `cases`,
    // with `pushed` the words the code before an inner entry pushed.
    void runs(const char* name, uint16_t off, TranslatedFn fn, const std::vector<KtDiffCase>& cases,
              std::vector<uint16_t> pushed = {}) {
        int i = index_of(name);
        KtDiffRoutine s = diff(fall_image(i), i, off, fn, true);
        s.pushed = pushed;
        s.callees = {{0x1687, enemylib_hit_player}};
        SCOPED_TRACE(std::string(name) + " " + std::to_string(off));
        for (const KtDiffCase& c : cases) {
            near_returns.clear();
            expect(s, {c});
            size_t n = near_returns.size() / 2;
            EXPECT_EQ(std::vector<uint16_t>(near_returns.begin(), near_returns.begin() + n),
                      std::vector<uint16_t>(near_returns.begin() + n, near_returns.end()))
                << c.name << ": the host link's return offsets";
        }
    }
};

// Player, service 49's answer, strength.
std::function<void(CpuState*)> player_at(uint16_t px, uint16_t py, std::function<void(CpuState*)> more = nullptr) {
    return moving(0x40, [=](CpuState* c) {
        kt_host_set_player(c, px, py);
        kt_host_set_word(c, PLAYER_BX, 0x8000);
        if (more) more(c);
    });
}
std::function<void(CpuState*)> s49(uint8_t dl, uint16_t cx) {
    return [=](CpuState* c) {
        answer(c, 49, dl);
        kt_host_set_word(c, ANSWER_49_CX, cx);
    };
}
std::function<void(CpuState*)> both(std::function<void(CpuState*)> a, std::function<void(CpuState*)> b) {
    return [=](CpuState* c) {
        a(c);
        b(c);
    };
}
std::string hex(unsigned v) {
    char s[8];
    snprintf(s, sizeof s, "%04Xh", v);
    return s;
}

// The object at (300, 150) by moving(): its push zone is x 293-307, y
// 119-197.
TEST_F(EnemyLibFall, FallNudgeFromItsThreeEntries) {
    std::vector<KtDiffCase> cases;
    // Landings: speeds 3, 4, 128 and 129 with the ground under it, 4 without.
    for (uint8_t speed : {3, 4, 128, 129})
        cases.push_back({"landing from " + std::to_string(speed), regs(player_at(0, 0, [=](CpuState* c) {
                             obj8(c, ENEMY_OBJ_GRAVITY, 1);
                             obj8(c, ENEMY_OBJ_ON_GROUND, 1);
                             obj8(c, ENEMY_OBJ_FALL_SPEED, speed);
                             c->dx = 0x5566;
                         }))});
    cases.push_back({"falling at 4, no ground", regs(player_at(0, 0, [](CpuState* c) {
                         obj8(c, ENEMY_OBJ_GRAVITY, 1);
                         obj8(c, ENEMY_OBJ_FALL_SPEED, 4);
                     }))});
    // Strengths and their levels 3, 3, 2, 2, 1, 1, 0, 0.
    for (uint8_t st : {0, 1, 2, 4, 5, 7, 8, 0xFF})
        cases.push_back({"strength " + std::to_string(st),
                         regs(player_at(0, 0, [=](CpuState* c) { obj8(c, ENEMY_OBJ_STRENGTH, st); }))});
    // The bounds and one unit beyond each (the other coordinate inside).
    const struct {
        uint16_t px, py;
    } bounds[] = {{293, 150}, {292, 150}, {307, 150}, {308, 150}, {300, 119}, {300, 118}, {300, 197}, {300, 198}};
    for (const auto& b : bounds)
        cases.push_back({"player at " + std::to_string(b.px) + "," + std::to_string(b.py),
                         regs(player_at(b.px, b.py, s49(0, b.px)))});
    // Service 49: DL 0 with its CX below, equal to and above x; DL 1.
    for (uint16_t cx : {299, 300, 301, 0})
        cases.push_back({"service 49 CX " + std::to_string(cx), regs(player_at(301, 150, s49(0, cx)))});
    cases.push_back({"service 49 DL 1", regs(player_at(301, 150, s49(1, 400)))});
    // y below 31: y − 31 wraps and no player passes.
    cases.push_back({"y 20", regs(player_at(300, 20, both(s49(0, 0), [](CpuState* c) { obj16(c, ENEMY_OBJ_Y, 20); })))});
    runs("ENEMY1.COM", 0x10AD, enemylib_10ad, cases);

    // 10E9h: AX = y as the code before left it, CX and DX the player's
    // place; AX = FFE0h wraps to 000Fh, below the player's y 20.
    auto at = [](uint16_t ax, uint16_t cx, uint16_t dx, std::function<void(CpuState*)> more = nullptr) {
        return player_at(0, 0, [=](CpuState* c) {
            c->ax = ax, c->cx = cx, c->dx = dx;
            if (more) more(c);
        });
    };
    std::vector<KtDiffCase> e10e9 = {
        {"AX FFE0h", regs(at(0xFFE0, 300, 20, s49(0, 299)))},
        {"AX FFE0h, DX 15", regs(at(0xFFE0, 300, 15, s49(0, 301)))},
        {"AX = y, inside", regs(at(150, 300, 150, s49(0, 301)))},
        {"AX = y, below", regs(at(150, 300, 198, s49(0, 301)))},
        {"AX = y, beside", regs(at(150, 308, 150, s49(0, 301)))},
    };
    runs("ENEMY3.COM", 0x10E9, enemylib_10e9, e10e9);
    runs("ENEMY4.COM", 0x10E9, enemylib_10e9, e10e9);
    // 1100h: AX = x + 7 compared with CX.
    std::vector<KtDiffCase> e1100 = {
        {"CX at x + 7", regs(at(307, 307, 150, s49(0, 310)))},
        {"CX beyond", regs(at(307, 308, 150, s49(0, 310)))},
        {"CX at x − 7", regs(at(307, 293, 150, s49(0, 290)))},
        {"CX below x − 7", regs(at(307, 292, 150, s49(0, 290)))},
        {"AX as found 0", regs(at(0, 1, 150, s49(0, 290)))},
        {"DL 1", regs(at(307, 300, 150, s49(1, 290)))},
    };
    runs("ENEMY3.COM", 0x1100, enemylib_1100, e1100);
    runs("ENEMY4.COM", 0x1100, enemylib_1100, e1100);
}

TEST_F(EnemyLibFall, WalkReactionFromItsThreeEntries) {
    // The object at (300, 150); the player level at 30 or 31 pixels on
    // either side, or 65 below; services 20 (AX) and 37 (DL) answer.
    auto walker = [](uint8_t d, uint16_t px, uint16_t py, uint16_t ax20, uint8_t dl37, uint8_t latch = 0) {
        return moving(d, [=](CpuState* c) {
            kt_host_set_player(c, px, py);
            kt_host_set_word(c, ANSWER_20_AX, ax20);
            answer(c, 37, dl37);
            obj8(c, ENEMY_OBJ_SCRATCH, latch);
            obj8(c, ENEMY_OBJ_MODE, 3);
            obj16(c, ENEMY_OBJ_FRAME, 9);
            c->bx = 0x4B4B, c->dx = 0x6677;
        });
    };
    std::vector<KtDiffCase> cases;
    for (uint8_t d : {0, 1, 37, 63, 64, 100, 127, 128, 150, 191, 192, 255})
        for (uint16_t px : {330, 270})
            cases.push_back({"direction " + std::to_string(d) + " player x " + std::to_string(px),
                             regs(walker(d, px, 150, 1, 1))});
    cases.insert(cases.end(), {
        {"31 right", regs(walker(64, 331, 150, 1, 1))},
        {"31 left", regs(walker(192, 269, 150, 1, 1))},
        {"31 right facing down", regs(walker(128, 331, 150, 1, 1))},
        {"65 below", regs(walker(128, 300, 215, 1, 1))},
        {"service 20 AX 0", regs(walker(64, 320, 150, 0, 1))},
        {"service 20 AX 100h", regs(walker(64, 320, 150, 0x100, 0))},
        {"service 37 DL 0", regs(walker(192, 280, 150, 1, 0))},
        {"once per object", regs(walker(128, 300, 150, 1, 1, 1))},
        {"direction 0 once per object", regs(walker(0, 900, 900, 1, 1, 1))},
    });
    runs("ENEMY1.COM", 0x114B, enemylib_114b, cases);

    // 1172h: the JA on the flags as found.
    auto flags = [walker](uint8_t d, uint16_t f) {
        return both(walker(d, 330, 150, 1, 1), [f](CpuState* c) { c->flags = f; });
    };
    runs("ENEMY1.COM", 0x1172, enemylib_1172,
         {{"above", regs(flags(128, 0x0002))},
          {"CF set", regs(flags(128, 0x0003))},
          {"ZF set", regs(flags(64, 0x0042))},
          {"ZF set facing left", regs(flags(192, 0x0042))},
          {"ZF set, latched", regs(both(flags(128, 0x0042), [](CpuState* c) { obj8(c, ENEMY_OBJ_SCRATCH, 1); }))}});
    // 11BBh: the effect's call with AX, BX, DH set and BX, DX pushed.
    auto effect = [walker](uint16_t ax) {
        return both(walker(64, 0, 0, 0, 0), [ax](CpuState* c) { c->ax = ax, c->bx = 0x29, c->dx = 0x0055; });
    };
    for (const char* name : {"en/ENEMY10.COM", "ENEMY8.COM"})
        runs(name, 0x11BB, enemylib_11bb, {{"effect 29h", regs(effect(12))}, {"service 7", regs(effect(7))}},
             {0xB0B0, 0xD0D0});
}

TEST_F(EnemyLibFall, SerialDeath) {
    auto dying = [](uint16_t id, uint8_t carried) {
        return moving(0x40, [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_SPAWN_ID, id);
            obj8(c, ENEMY_OBJ_CARRIED, carried);
            obj8(c, ENEMY_OBJ_TYPE, 3);
            obj8(c, ENEMY_OBJ_ALWAYS_RUN, 1);
            c->bx = 0x4B4B, c->dx = 0x6677;
        });
    };
    std::vector<KtDiffCase> cases;
    for (uint16_t id : {0x8005, 0xFFFF, 0x0003, 0x8000, 0x7FFF})
        cases.push_back({"spawn id " + hex(id), regs(dying(id, 0xFF))});
    cases.push_back({"spawn id 8005h carrying 7", regs(dying(0x8005, 7))});
    runs("ENEMY1.COM", 0x11C3, enemylib_11c3, cases);
}

TEST_F(EnemyLibFall, TimedFallFromItsFiveEntries) {
    auto timed = [](uint16_t frame, uint8_t dl54, std::function<void(CpuState*)> more = nullptr) {
        return moving(0x40, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_GRAVITY, 1);
            obj8(c, ENEMY_OBJ_ON_GROUND, 1);
            obj8(c, ENEMY_OBJ_FALL_SPEED, 9);
            obj8(c, ENEMY_OBJ_CLASS, 0x81);
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj16(c, ENEMY_OBJ_FRAME, frame);
            answer(c, 54, dl54);
            if (more) more(c);
        });
    };
    std::vector<KtDiffCase> cases;
    for (uint16_t frame : {79, 80, 119, 120, 121})
        for (uint8_t dl : {0, 1})
            cases.push_back({"frame " + std::to_string(frame) + " service 54 DL " + std::to_string(dl),
                             regs(timed(frame, dl))});
    runs("ENEMY1.COM", 0x11FA, enemylib_11fa, cases);
    // 1200h: the call with AX as found (service 54 or another); 1203h: DL as
    // found; 1206h: the JZ on the flags as found; 1217h: the toggle.
    auto ax = [](uint16_t v) { return [v](CpuState* c) { c->ax = v; }; };
    std::vector<KtDiffCase> e1200 = {
        {"AX 54, DL 1, frame 80", regs(timed(80, 1, ax(54)))},
        {"AX 54, DL 0, frame 120", regs(timed(120, 0, ax(54)))},
        {"AX 7, frame 79", regs(timed(79, 1, ax(7)))},
    };
    runs("ENEMY3.COM", 0x1200, enemylib_1200, e1200);
    runs("ENEMY1.COM", 0x1203, enemylib_1203,
         {{"DL 1, frame 80", regs(timed(80, 0, [](CpuState* c) { c->dx = 0x0001; }))},
          {"DL 0, frame 79", regs(timed(79, 1, [](CpuState* c) { c->dx = 0x0100; }))}});
    auto zf = [](bool set) { return [set](CpuState* c) { c->flags = (uint16_t)(set ? 0x0042 : 0x0002); }; };
    runs("ENEMY5.COM", 0x1206, enemylib_1206,
         {{"ZF set, frame 80", regs(timed(80, 0, zf(true)))},
          {"ZF clear, frame 80", regs(timed(80, 0, zf(false)))},
          {"ZF set, frame 120", regs(timed(120, 0, zf(true)))}});
    runs("ENEMY3.COM", 0x1217, enemylib_1217,
         {{"frame 119", regs(timed(119, 0))}, {"frame 120", regs(timed(120, 0))}, {"frame 3", regs(timed(3, 0))}});
}

TEST_F(EnemyLibFall, BobFromItsThreeStarts) {
    std::vector<KtDiffCase> cases;
    for (uint8_t step : {0, 7, 8, 9, 11, 12, 13, 15, 16, 17, 0xFE, 0xFF})
        cases.push_back({"pattern " + std::to_string(step),
                         regs(moving(0, [=](CpuState* c) { obj8(c, ENEMY_OBJ_ANIM_STEP, step); }))});
    runs("ENEMY1.COM", 0x125F, enemylib_125f, cases);
    runs("ENEMY1.COM", 0x127F, enemylib_127f, cases);
    runs("ENEMY1.COM", 0x1286, enemylib_1286, cases);
}

TEST_F(EnemyLibFall, HitCount) {
    // Half width 8, half height 16 at (300, 150): standing is the player at
    // y 133 with x 290-310.
    auto platform = [](uint8_t counter, uint16_t px, uint16_t py) {
        return moving(0, [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_HALF_WIDTH, 8);
            obj16(c, ENEMY_OBJ_HALF_HEIGHT, 16);
            obj16(c, ENEMY_OBJ_DY, 0);
            obj8(c, ENEMY_OBJ_SCRATCH, counter);
            obj16(c, ENEMY_OBJ_FRAME, 5);
            kt_host_set_player(c, px, py);
            kt_host_set_word(c, PLAYER_BX, 0x8000);
        });
    };
    const struct {
        const char* name;
        uint16_t px, py;
    } places[] = {{"standing", 300, 133}, {"one above", 300, 132}, {"one below", 300, 134},
                  {"at x − hw − 2", 290, 133}, {"at x + hw + 2", 310, 133}, {"beyond x − hw − 2", 289, 133},
                  {"beyond x + hw + 2", 311, 133}};
    std::vector<KtDiffCase> cases;
    for (const auto& p : places)
        for (uint8_t counter : {0, 2, 3, 6, 7})
            cases.push_back({std::string(p.name) + " counter " + std::to_string(counter),
                             regs(platform(counter, p.px, p.py))});
    cases.push_back({"counter 1 not standing", regs(platform(1, 0, 0))});
    // x − hw − 2 wrapping below 0: no player x passes.
    cases.push_back({"x 5", regs(both(platform(3, 5, 133), [](CpuState* c) { obj16(c, ENEMY_OBJ_X, 5); }))});
    runs("ENEMY1.COM", 0x128D, enemylib_128d, cases);
}

// Each behaviour of the range far-called by the main program at every
// overlay's values: its end key visited once per call (the bob's later
// starts pass their jump back first; the serial death has no polling point),
// the services it asks, the bob's displacement as its limit gives it and
// the timed fall's blink.
struct EnemyLibFallKeys : KtEnemyTest {};

TEST_F(EnemyLibFallKeys, EveryOverlayEndsAtItsKeys) {
    using V = std::vector<uint16_t>;
    // The object at rest facing 0 with nothing carried, on frame 100, spawn
    // id 8002h, animation step 12; the player out of reach.
    const struct {
        TranslatedFn fn;
        V keys;
        V services;
        uint16_t dy;   // +36 after the call
        uint8_t cls;   // +1 after the call (0 before)
    } entries[] = {
        {enemylib_10ad, {0x1148}, {0}, 0, 0},
        {enemylib_114b, {0x11C0}, {12}, 0, 0},  // direction 0 reacts at once
        {enemylib_11c3, {}, {51, 1, 12}, 0, 0},
        {enemylib_11fa, {0x1227}, {54}, 0, 0x80},
        {enemylib_125f, {0x127C}, {}, 0xFFFE, 0},
        {enemylib_127f, {0x1284, 0x127C}, {}, 0xFFFE, 0},
        {enemylib_1286, {0x128B, 0x127C}, {}, 4, 0},
        {enemylib_128d, {0x1309}, {0, 0}, 0, 0},  // its own and the hit test's service 0
    };
    host.enemy[0] = [](CpuState* c) { c->cx = 5000, c->dx = 5000, c->bx = 0; };
    obj = 3;
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        const char* name = kt_stage_overlays[i]->name;
        overlay(name, kt_stage_module(name));
        kt_enemy_put_library(im);
        place();
        for (const auto& e : entries) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(&e - entries));
            kt_host_clear_records(cpu);
            host.calls.clear();
            set8(ENEMY_OBJ_IN_USE, 1);
            set8(ENEMY_OBJ_CARRIED, 0xFF);
            set8(ENEMY_OBJ_ANIM_STEP, 12);
            set16(ENEMY_OBJ_FRAME, 100);
            set16(ENEMY_OBJ_SPAWN_ID, 0x8002);
            {
                KtPollRecorder rec;
                far(e.fn);
            }
            std::vector<uint16_t> own;
            for (const KtPoll& p : kt_polls())
                if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= 0x1090 && (uint16_t)p.key < 0x1687)
                    own.push_back((uint16_t)p.key);
            EXPECT_EQ(own, e.keys);
            EXPECT_EQ(kt_host_numbers(), e.services);
            EXPECT_EQ(f16(ENEMY_OBJ_DY), e.dy);
            EXPECT_EQ(f8(ENEMY_OBJ_CLASS), e.cls);
            if (e.fn == enemylib_11c3) {
                EXPECT_EQ(kt_host_calls_of(51)[0].regs.w[3], 2) << "DX: the serial number";
                EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[1], 0x1B) << "BX: effect 1Bh";
            }
        }
    }
}

}  // namespace

}  // namespace enemylib_fall_test
