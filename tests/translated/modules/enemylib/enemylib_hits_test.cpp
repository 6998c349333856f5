// The burst, the death sweep, the offset path, the wall walk and the two hit
// tests of the enemy library against its listing: the stated code hashes of
// 147Bh-17ECh at each overlay's values, then every routine and each of its
// entries run by the interpreter from the listing and by the translation
// from the same image and the same fake main program, over the cases that
// decide their paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_polls.h"
#include "translated/modules/enemylib/enemylib.h"
#include "translated/programs/programs.h"

namespace enemylib_hits_test {

namespace {

struct Stated {
    uint16_t off;
    uint64_t hash;  // of 8 bytes
};

// The code hashes the overlays' entry tables state for this stretch (en/ENEMY4
// states ENEMY4's).
const std::vector<Stated> stated_enemy2 = {
    {0x147B, 0x07ccfb5e24c6e651ull}, {0x152D, 0xebacfb847e3671aaull}, {0x1593, 0x4908a8ef03f8cdacull},
    {0x163D, 0x8ea28edeb490263full}, {0x1687, 0x963dbe3fd32b34b2ull}, {0x1700, 0x4c621fc48e2aca9bull},
    {0x1741, 0xa11cc8e53817223cull},
};
const std::vector<Stated> stated_enemy3 = {
    {0x147B, 0x07ccfb5e24c6e651ull}, {0x152D, 0xebacfb847e3671aaull}, {0x1573, 0xe74afdd8a9c2c566ull},
    {0x1593, 0x4908a8ef03f8cdacull}, {0x15B8, 0xf51498c55610b8c5ull}, {0x163D, 0x8ea28edeb490263full},
    {0x1687, 0x963dbe3fd32b34b2ull}, {0x1700, 0x4c621fc48e2aca9bull}, {0x1741, 0xa11cc8e53817223cull},
    {0x1772, 0x31a650c21c16e060ull},
};
const std::vector<Stated> stated_enemy4 = {
    {0x147B, 0x07ccfb5e24c6e651ull}, {0x152D, 0xebacfb847e3671aaull}, {0x1593, 0x4908a8ef03f8cdacull},
    {0x15B8, 0xf51498c55610b8c5ull}, {0x163D, 0x8ea28edeb490263full}, {0x1687, 0x963dbe3fd32b34b2ull},
    {0x1700, 0x4c621fc48e2aca9bull}, {0x1741, 0xa11cc8e53817223cull},
};
const std::vector<Stated> stated_enemy5 = {
    {0x147B, 0x07ccfb5e24c6e651ull}, {0x152D, 0xebacfb847e3671aaull}, {0x1571, 0xfdcb18a8f1dd876dull},
    {0x1574, 0x3190e7a9f6a4e69dull}, {0x1593, 0x4908a8ef03f8cdacull}, {0x15B8, 0xf51498c55610b8c5ull},
    {0x163D, 0x8ea28edeb490263full}, {0x1687, 0x963dbe3fd32b34b2ull}, {0x1688, 0x2165143588a625ceull},
    {0x1700, 0x4c621fc48e2aca9bull}, {0x1741, 0xa11cc8e53817223cull}, {0x1774, 0x9a906f6f6edff374ull},
};

const EnemyLibLayout* layout_named(const char* name) {
    const EnemyLibLayout* layout = kt_enemy_layout(name);
    return layout ? layout : kt_enemy_layout(0);
}

TEST(EnemyLibHitsListing, ReproducesTheStatedHashesOfItsStretch) {
    struct Table {
        const char* overlay;
        const std::vector<Stated>* rows;
    } tables[] = {{"ENEMY2.COM", &stated_enemy2},
                  {"ENEMY3.COM", &stated_enemy3},
                  {"ENEMY4.COM", &stated_enemy4},
                  {"en/ENEMY4.COM", &stated_enemy4},
                  {"ENEMY5.COM", &stated_enemy5}};
    for (const Table& t : tables) {
        const KtEnemyLibrary& lib = kt_enemy_library(layout_named(t.overlay));
        for (const Stated& r : *t.rows) {
            for (int k = 0; k < 8; k++) EXPECT_TRUE(lib.held[r.off + k]) << t.overlay << " " << std::hex << r.off;
            EXPECT_EQ(kt_enemy_code_hash(lib.bytes, r.off, 8), r.hash) << t.overlay << " " << std::hex << r.off;
        }
    }
    // Bytes known of this stretch: the JA of 1700h and the loads
    // behind it; the table base through CS and the count of 1741h.
    const KtEnemyLibrary& lib = kt_enemy_library(layout_named("ENEMY1.COM"));
    EXPECT_EQ(KtBytes(lib.bytes.begin() + 0x1700, lib.bytes.begin() + 0x1708),
              (KtBytes{0x77, 0x38, 0x8B, 0x44, 0x2E, 0x8B, 0xD8, 0x2B}));
    EXPECT_EQ(KtBytes(lib.bytes.begin() + 0x1741, lib.bytes.begin() + 0x1749),
              (KtBytes{0x2E, 0x8B, 0x2E, 0x0E, 0x00, 0xB9, 0x19, 0x00}));
    // The back edge of the record loop is a near JMP to 1749h, and the RET
    // behind it ends the library's code before 17EDh.
    EXPECT_EQ(KtBytes(lib.bytes.begin() + 0x17E9, lib.bytes.begin() + 0x17ED), (KtBytes{0xE9, 0x5D, 0xFF, 0xC3}));
    // The record's fields through DS:BP carry the DS prefix.
    EXPECT_EQ(lib.bytes[0x1777], 0x3E);
}

// Answers of the fake main program, in its data, which both runs of a case
// start from.
enum : uint16_t {
    PLAYER_BX = 0x9400,  // BX of service 0
    DL_18 = 0x9402,      // DL of service 18
    AH_23 = 0x9403,      // AH that service 23 leaves
    DRAWS = 0x9404,      // service 23's DL, one byte per call in turn
    DRAWN = 0x9420,      // how many calls were answered
    OBJ = 3,             // the object's slot
    TYPES = 0x1A00,      // the test's type descriptors in the image
};
// Words of KtRegs, in CpuState order.
enum { REG_CX = 2, REG_DX = 3 };

struct EnemyLibHits : KtProgramTest {
    KtHost host;

    void SetUp() override {
        KtProgramTest::SetUp();
        kt_host_install(cpu, &host);
        host.enemy[0] = [](CpuState* c) {
            c->cx = kt_host_word(c, KT_HOST_PLAYER_X);
            c->dx = kt_host_word(c, KT_HOST_PLAYER_Y);
            c->bx = kt_host_word(c, PLAYER_BX);
        };
        host.enemy[18] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, DL_18)); };
        host.enemy[23] = [](CpuState* c) {
            uint8_t n = kt_host_byte(c, DRAWN);
            kt_host_set_byte(c, DRAWN, (uint8_t)(n + 1));
            rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(DRAWS + n % 28)));
            rt_set_hi(&c->ax, kt_host_byte(c, AH_23));
        };
    }
    void TearDown() override {
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }

    // Overlay `name` with the library, types 0-23 and a few directions.
    KtEnemyImage image(const char* name) {
        KtEnemyImage im = kt_enemy_image(name, 0x47);
        kt_enemy_header(im, 0x0100, 0, 0, 0, 0);
        kt_enemy_put_library(im);
        im.next = TYPES;
        for (int t = 0; t < 24; t++) {
            KtEnemyType d{};
            d.cls = (uint8_t)(t + 1), d.strength = (uint8_t)(0x10 + t), d.gravity = 1, d.map_collision = 1;
            d.half_width = 8, d.half_height = 16, d.speed_x = 2, d.speed_y = 3;
            d.anim_set = (uint8_t)(0x40 + t), d.tick = (uint16_t)(0x2800 + t);
            kt_enemy_type(im, t, d);
        }
        for (int d = 0; d < 256; d += 16) kt_enemy_direction(im, d, (int16_t)(0x4000 - 0x100 * d), (int16_t)(0x180 * d));
        return im;
    }

    KtDiffRoutine routine(const char* name, uint16_t entry, TranslatedFn fn, bool far_call,
                          const std::vector<uint16_t>& pushed = {}) {
        KtDiffRoutine s = kt_diff_routine(kt_stage_module(name), image(name).image, entry, fn);
        s.seg = host.overlay;
        s.sp = 0xFF00;
        s.far_call = far_call;
        s.native_segments = {host.load};
        s.pushed = pushed;
        return s;
    }

    // The main program's far call as it leaves the registers and the saved
    // ones (camera 200, 100), a cleared table, the object in use at (100,
    // 200) with half sizes 8 and 16, service 23's draws; then `more`.
    std::function<void(CpuState*)> given(std::function<void(CpuState*)> more, std::vector<uint8_t> draws = {}) {
        return [this, more, draws](CpuState* c) {
            uint16_t o = host.overlay;
            const uint16_t saved[] = {KT_HOST_ENEMY_DISPATCH, host.load, KT_HOST_OBJECT_TABLE, host.data, 200, 100};
            for (int k = 0; k < 6; k++) kt_poke16(*c, kt_lin(o, (uint16_t)(ENEMY_HOST_REGS + 2 * k)), saved[k]);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER), KT_HOST_ENEMY_DISPATCH);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER_SEG), host.load);
            kt_host_set_camera(c, 200, 100);
            kt_host_clear_records(c);
            for (uint16_t k = 0; k < 0x22; k++) kt_host_set_byte(c, (uint16_t)(PLAYER_BX + k), 0);
            kt_host_set_word(c, PLAYER_BX, 0x8000);
            for (size_t k = 0; k < draws.size(); k++) kt_host_set_byte(c, (uint16_t)(DRAWS + k), draws[k]);
            kt_host_set_rec8(c, OBJ, ENEMY_OBJ_IN_USE, 1);
            kt_host_set_rec16(c, OBJ, ENEMY_OBJ_X, 100);
            kt_host_set_rec16(c, OBJ, ENEMY_OBJ_Y, 200);
            kt_host_set_rec16(c, OBJ, ENEMY_OBJ_HALF_WIDTH, 8);
            kt_host_set_rec16(c, OBJ, ENEMY_OBJ_HALF_HEIGHT, 16);
            kt_host_set_player(c, 500, 500);
            c->ds = host.data, c->si = kt_host_record(OBJ);
            c->es = host.load, c->di = KT_HOST_ENEMY_DISPATCH;
            c->bx = KT_HOST_OBJECT_TABLE, c->cx = 200, c->dx = 100;
            c->ax = 0x2468, c->bp = 0x3579, c->flags = 0x0A93;
            if (more) more(c);
        };
    }

    // Both runs agree in everything, each service is called alike, and
    // the listing's run passed the polling points `polls` (key, visits).
    KtDiffResult agree(const KtDiffRoutine& s, const std::string& name, std::function<void(CpuState*)> setup,
                       const std::vector<std::pair<uint16_t, size_t>>& polls = {}) {
        host.calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, setup});
        EXPECT_EQ(r.difference, "") << s.module->name << " " << std::hex << s.entry << "h: " << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        size_t n = host.calls.size() / 2;
        EXPECT_EQ(host.calls.size(), 2 * n) << name;
        for (size_t k = 0; k < n && 2 * n == host.calls.size(); k++) {
            EXPECT_EQ(host.calls[k].number, host.calls[n + k].number) << name << " call " << k;
            EXPECT_EQ(kt_changed(host.calls[k].regs, host.calls[n + k].regs), "") << name << " call " << k;
            EXPECT_EQ(host.calls[k].return_ip, host.calls[n + k].return_ip) << name << " call " << k;
        }
        for (const auto& p : polls) {
            size_t seen = 0;
            for (const KtPoll& q : r.listing.polls) seen += (q.key & 0xFFFF) == p.first;
            EXPECT_EQ(seen, p.second) << name << " polling point " << std::hex << p.first;
        }
        calls = std::vector<KtHostCall>(host.calls.begin(), host.calls.begin() + n);
        return r;
    }
    std::vector<KtHostCall> calls;  // the listing run's service calls of the last case
    std::vector<uint16_t> numbers() const {
        std::vector<uint16_t> v;
        for (const KtHostCall& c : calls) v.push_back(c.number);
        return v;
    }
};

using V = std::vector<uint16_t>;
void field8(CpuState* c, int slot, int field, uint8_t v) { kt_host_set_rec8(c, slot, field, v); }
void field16(CpuState* c, int slot, int field, uint16_t v) { kt_host_set_rec16(c, slot, field, v); }
// Slots from..24 (not the object) in use or free.
void slots_in_use(CpuState* c, int from, int to) {
    for (int s = from; s <= to; s++)
        if (s != OBJ) field8(c, s, ENEMY_OBJ_IN_USE, 1);
}

TEST_F(EnemyLibHits, TheBurst) {
    // Draws: the base 10, then per piece a jitter (DH 10) and a type (DH 3).
    const std::vector<uint8_t> draws = {10, 0, 0, 9, 1, 5, 2, 2, 1, 1, 0, 3};
    auto frame = [](uint16_t f) { return [f](CpuState* c) { field16(c, OBJ, ENEMY_OBJ_FRAME, f); }; };
    KtDiffRoutine s = routine("ENEMY1.COM", 0x147B, enemylib_147b, true);
    agree(s, "frame 1 with room", given(frame(1), draws), {{0x14D8, 4}, {0x14DA, 1}});
    EXPECT_EQ(numbers(), (V{23, 23, 23, 23, 23, 23, 23, 23, 23}));
    agree(s, "frame 2", given(frame(2), draws), {{0x14D8, 0}, {0x14DA, 1}});
    EXPECT_EQ(numbers(), V{});
    // Ten records of the first 24 free: three pieces leave seven, the fourth
    // reservation fails and the object itself becomes type 18-20 (its own
    // draw follows).
    KtDiffResult r = agree(s, "ten records free", given([frame](CpuState* c) {
                               frame(1)(c);
                               slots_in_use(c, 0, 13);
                           }, draws),
                           {{0x14D8, 3}, {0x14DA, 1}});
    (void)r;
    // The pieces as the steps give them, in the listing's run: types 18 + the
    // draw, directions base + 64k + jitter - 5, speeds 6 and 18, nothing
    // carried, no parent, at the object's place.
    CpuState* c = cpu;
    int made = 0;
    for (int slot = 0; slot < 25; slot++) {
        if (slot == OBJ || kt_host_rec8(c, slot, ENEMY_OBJ_IN_USE) != 1 || kt_host_rec8(c, slot, ENEMY_OBJ_SPEED_X) != 6) continue;
        EXPECT_EQ(kt_host_rec8(c, slot, ENEMY_OBJ_TYPE), 18 + draws[2 + 2 * made]) << slot;
        EXPECT_EQ(kt_host_rec8(c, slot, ENEMY_OBJ_DIRECTION), (uint8_t)(10 + 64 * made + draws[1 + 2 * made] - 5)) << slot;
        EXPECT_EQ(kt_host_rec8(c, slot, ENEMY_OBJ_SPEED_Y), 18);
        EXPECT_EQ(kt_host_rec8(c, slot, ENEMY_OBJ_CARRIED), 0xFF);
        EXPECT_EQ(kt_host_rec8(c, slot, ENEMY_OBJ_PARENT), 0xFF);
        EXPECT_EQ(kt_host_rec16(c, slot, ENEMY_OBJ_X), 100);
        EXPECT_EQ(kt_host_rec16(c, slot, ENEMY_OBJ_Y), 200);
        made++;
    }
    EXPECT_EQ(made, 3);
    EXPECT_GE(kt_host_rec8(c, OBJ, ENEMY_OBJ_TYPE), 18);
    EXPECT_LE(kt_host_rec8(c, OBJ, ENEMY_OBJ_TYPE), 20);

    // 14B3h (ENEMY7's entry): DL = 2 just drawn, BH the jittered direction,
    // a y on top of the stack and below it the pass's BX and CX: one type-20
    // piece at that y, then the loop goes on with BX and CX from the stack
    // (CX 1: the last pass).
    for (uint16_t left : {1, 2}) {
        KtDiffRoutine in = routine("ENEMY7.COM", 0x14B3, enemylib_14b3, true, {left, 0x30FF, 0x0123});
        agree(in, "count " + std::to_string(left), given([](CpuState* c) {
                  rt_set_lo(&c->dx, 2);
                  c->cx = 0x0456, c->bx = 0x33FF;
              }, draws),
              {{0x14D8, left}, {0x14DA, 1}});
        int type20 = 0;
        for (int slot = 0; slot < 25; slot++)
            if (slot != OBJ && kt_host_rec8(cpu, slot, ENEMY_OBJ_TYPE) == 20 && kt_host_rec16(cpu, slot, ENEMY_OBJ_Y) == 0x0123 &&
                kt_host_rec16(cpu, slot, ENEMY_OBJ_X) == 0x0456 && kt_host_rec8(cpu, slot, ENEMY_OBJ_DIRECTION) == 0x33)
                type20++;
        EXPECT_EQ(type20, 1) << left;
    }
}

TEST_F(EnemyLibHits, TheDeathSweep) {
    auto dying = [](uint16_t frame, uint8_t sound) {
        return [=](CpuState* c) {
            field16(c, OBJ, ENEMY_OBJ_FRAME, frame);
            field8(c, OBJ, ENEMY_OBJ_SCRATCH, 5);
            field8(c, OBJ, ENEMY_OBJ_CLASS, 0x02);
            field8(c, OBJ, ENEMY_OBJ_TYPE, 4);
            field8(c, OBJ, ENEMY_OBJ_CARRIED, 0xFF);
            kt_poke8(*c, kt_lin(c->cs, 0x1592), sound);
            c->dx = 0x4242;
        };
    };
    KtDiffRoutine s = routine("ENEMY1.COM", 0x152D, enemylib_152d, true);
    for (uint8_t sound : {0, 1, 2}) {
        for (uint16_t frame : {15, 16, 17}) {
            agree(s, "frame " + std::to_string(frame) + " byte 1592h " + std::to_string(sound), given(dying(frame, sound)),
                  {{0x158F, 1}});
            std::vector<KtHostCall> fifteen;
            for (const KtHostCall& k : calls)
                if (k.number == 15) fifteen.push_back(k);
            ASSERT_EQ(fifteen.size(), frame >= 16 ? 1u : 0u);
            if (frame >= 16) {
                EXPECT_EQ(fifteen[0].regs.w[REG_DX], sound == 1 ? 0x9C04 : 0xCE04) << "DX of service 15";
            }
        }
    }
    // 1571h on the compare's flags; 1573h and 1574h (DX pushed).
    for (bool zf : {false, true}) {
        KtDiffRoutine in = routine("ENEMY5.COM", 0x1571, enemylib_1571, true);
        agree(in, zf ? "ZF set" : "ZF clear", given([zf, dying](CpuState* c) {
                  dying(16, 0)(c);
                  c->flags = zf ? 0x0A93 | RT_ZF : 0x0A93 & ~RT_ZF;
              }));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].regs.w[REG_DX], zf ? 0x9C04 : 0xCE04);
    }
    agree(routine("ENEMY3.COM", 0x1573, enemylib_1573, true), "the CE04h branch", given(dying(3, 1)));
    agree(routine("ENEMY5.COM", 0x1574, enemylib_1574, true, {0x5151}), "DX pushed", given(dying(3, 1)));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].regs.w[REG_DX], 0xCE04);
}

TEST_F(EnemyLibHits, TheOffsetPath) {
    auto path = [](uint16_t frame, uint16_t start_x, uint8_t anchored) {
        return [=](CpuState* c) {
            field16(c, OBJ, ENEMY_OBJ_FRAME, frame);
            field16(c, OBJ, ENEMY_OBJ_PATH_X, 7);
            field16(c, OBJ, ENEMY_OBJ_PATH_Y, 9);
            kt_poke16(*c, kt_lin(c->cs, 0x1639), start_x);
            kt_poke16(*c, kt_lin(c->cs, 0x163B), 0x0321);
            kt_poke8(*c, kt_lin(c->cs, 0x1638), anchored);
            // the camera at (100, 200), as the main program passes it and
            // as saved
            c->cx = 100, c->dx = 200;
            kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_CX), 100);
            kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_DX), 200);
        };
    };
    KtDiffRoutine s = routine("ENEMY1.COM", 0x1593, enemylib_1593, true);
    agree(s, "origin FFFFh", given(path(1, 0xFFFF, 0)), {{0x1635, 1}});
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_X), 140);
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_Y), 230);
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_PATH_X), 40);
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_PATH_Y), 30);
    agree(s, "origin given", given(path(1, 0x0222, 0)));
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_X), 0x0222);
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_Y), 0x0321);
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_PATH_X), 7);
    for (uint8_t anchored : {0, 1})
        for (uint16_t frame : {32, 39, 40, 95, 96}) {
            agree(s, "frame " + std::to_string(frame) + " anchored " + std::to_string(anchored),
                  given(path(frame, 0xFFFF, anchored)));
            bool sinks = frame >= 40 && frame < 96;
            uint16_t y = anchored ? (uint16_t)(200 + 9) : 200;
            EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_Y), sinks && !anchored ? y + 2 : y) << frame;
            EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_PATH_Y), sinks && anchored ? 11 : 9) << frame;
            EXPECT_EQ(numbers(), frame % 32 ? V{} : V{12}) << frame;
        }
    // 15B8h: DX as found plus the camera y.
    agree(routine("ENEMY3.COM", 0x15B8, enemylib_15b8, true), "DX given", given([&](CpuState* c) {
              path(2, 0xFFFF, 0)(c);
              c->dx = 0x0777;
          }));
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_Y), 0x0777 + 200);
}

TEST_F(EnemyLibHits, TheWallWalk) {
    auto walker = [](uint8_t dir, uint8_t scratch, uint8_t blocked, uint8_t ground, uint8_t dl18) {
        return [=](CpuState* c) {
            field8(c, OBJ, ENEMY_OBJ_DIRECTION, dir);
            field8(c, OBJ, ENEMY_OBJ_SCRATCH, scratch);
            field8(c, OBJ, ENEMY_OBJ_BLOCKED, blocked);
            field8(c, OBJ, ENEMY_OBJ_ON_GROUND, ground);
            field8(c, OBJ, ENEMY_OBJ_SPEED_X, 3);
            field8(c, OBJ, ENEMY_OBJ_SPEED_Y, 3);
            kt_host_set_byte(c, DL_18, dl18);
        };
    };
    KtDiffRoutine s = routine("ENEMY1.COM", 0x163D, enemylib_163d, true);
    struct Case {
        const char* name;
        uint8_t dir, scratch, blocked, ground, dl18;
        V services;
    } cases[] = {
        {"going on (bit 4)", 0x40, 0, 0, 0, 0x10, {18, 0}},  {"turning (no bit 4)", 0x40, 0, 0, 0, 0xEF, {18, 0}},
        {"on the ground", 0x40, 0, 0, 1, 0x10, {0}},       {"blocked", 0xC0, 0, 1, 0, 0x10, {0}},
        {"vertical at rest", 0x80, 1, 0, 0, 0x10, {0}},    {"vertical, +64 clear", 0x00, 0, 0, 0, 0x10, {18, 0}},
    };
    for (const Case& k : cases) {
        agree(s, k.name, given(walker(k.dir, k.scratch, k.blocked, k.ground, k.dl18)), {{0x1684, 1}, {0x17E9, 24}});
        EXPECT_EQ(numbers(), k.services) << k.name;
        EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_SCRATCH), 0) << k.name;
    }
}

// The player at (px, py), service 0's BX, the object's vertical step.
std::function<void(CpuState*)> player(uint16_t px, uint16_t py, uint16_t bx = 0x8000, uint16_t dy = 0) {
    return [=](CpuState* c) {
        kt_host_set_player(c, px, py);
        kt_host_set_word(c, PLAYER_BX, bx);
        field16(c, OBJ, ENEMY_OBJ_DY, dy);
        field16(c, OBJ, ENEMY_OBJ_DX, 3);
        c->di = 0x0D1D;
    };
}

TEST_F(EnemyLibHits, TheHitPlayer) {
    KtDiffRoutine s = routine("ENEMY1.COM", 0x1687, enemylib_1687, false);
    struct Case {
        uint16_t px, py, bx, dy;
        bool contact;
    } cases[] = {
        // At rest: x 90-110, y 183-196.
        {90, 183, 0x8000, 0, true},   {110, 196, 0x8000, 0, true},  {89, 190, 0x8000, 0, false},
        {111, 190, 0x8000, 0, false}, {100, 182, 0x8000, 0, false}, {100, 197, 0x8000, 0, false},
        // Moving: y 179-194, only while BX is 7FFFh or more.
        {100, 179, 0x7FFF, 2, true},  {100, 194, 0xFFFF, 2, true},  {100, 178, 0x8000, 2, false},
        {100, 195, 0x8000, 2, false}, {100, 185, 0x7FFE, 2, false}, {90, 185, 0x8000, 2, true},
        {89, 185, 0x8000, 2, false},
    };
    for (const Case& k : cases) {
        std::string name = std::to_string(k.px) + "," + std::to_string(k.py) + " BX " + std::to_string(k.bx) + " dy " +
                           std::to_string(k.dy);
        agree(s, name, given(player(k.px, k.py, k.bx, k.dy)), {{0x17E9, 24}});
        EXPECT_EQ(cpu->ax, k.contact ? 1 : 0) << name;
        EXPECT_EQ(cpu->di, 0x0D1D) << name;
        V want = {0};
        if (k.contact) want = k.dy ? V{0, 19} : V{0, 19, 52, 55};
        EXPECT_EQ(numbers(), want) << name;
        if (k.contact) {
            EXPECT_EQ(calls[1].regs.w[REG_CX], k.px + 3) << "CX of service 19: the player's x carried";
            EXPECT_EQ(calls[1].regs.w[REG_DX], 200 - 16 + k.dy - 1) << "DX of service 19";
        }
    }
    // Near x 0 the left bound wraps: no contact.
    agree(s, "x 5", given([&](CpuState* c) {
              player(5, 190)(c);
              field16(c, OBJ, ENEMY_OBJ_X, 5);
          }));
    EXPECT_EQ(cpu->ax, 0);
    // 1688h: the caller's DI already pushed.
    agree(routine("ENEMY5.COM", 0x1688, enemylib_1688, false, {0x0D1D}), "DI pushed", given(player(100, 190)));
    EXPECT_EQ(cpu->ax, 1);
    EXPECT_EQ(numbers(), (V{0, 19, 52, 55}));
    // 1700h: on the flags of CMP CX,BX; CF and ZF clear go to the end with
    // AX = the DI found, CF set goes on to the y band.
    auto at_1700 = [](uint16_t flags) {
        return [=](CpuState* c) {
            player(100, 190)(c);
            c->cx = 100, c->dx = 190, c->bx = 110, c->di = 0;  // service 0's answer, the right bound
            c->flags = flags;
        };
    };
    KtDiffRoutine in = routine("ENEMY2.COM", 0x1700, enemylib_1700, false, {0x0D1D});
    agree(in, "CF ZF clear", given([&](CpuState* c) {
              at_1700(0x0A92 & ~(RT_CF | RT_ZF))(c);
              c->di = 0x4444;
          }));
    EXPECT_EQ(cpu->ax, 0x4444);
    agree(in, "CF set", given(at_1700(0x0A92 | RT_CF)));
    EXPECT_EQ(cpu->ax, 1);
}

TEST_F(EnemyLibHits, TheHitObjects) {
    // Riders of half width 4 around the object (x 100, y 200, hw 8, hh 16).
    struct Rider {
        uint16_t x, y;
        uint8_t flags;  // bits: in use, gravity, map collision
    };
    auto riders = [](std::vector<Rider> rs, uint16_t dy) {
        return [=](CpuState* c) {
            field16(c, OBJ, ENEMY_OBJ_DY, dy);
            field16(c, OBJ, ENEMY_OBJ_DX, 1);
            for (size_t k = 0; k < rs.size(); k++) {
                int slot = k < 3 ? (int)k : (int)k + 1;
                field8(c, slot, ENEMY_OBJ_IN_USE, rs[k].flags & 1);
                field8(c, slot, ENEMY_OBJ_GRAVITY, rs[k].flags >> 1 & 1);
                field8(c, slot, ENEMY_OBJ_MAP_COLLISION, rs[k].flags >> 2 & 1);
                field16(c, slot, ENEMY_OBJ_X, rs[k].x);
                field16(c, slot, ENEMY_OBJ_Y, rs[k].y);
                field16(c, slot, ENEMY_OBJ_HALF_WIDTH, 4);
                field16(c, slot, ENEMY_OBJ_DY, 0x5555);
                field8(c, slot, ENEMY_OBJ_FALL_SPEED, 7);
                field8(c, slot, ENEMY_OBJ_PARENT, 0xEE);
            }
        };
    };
    const std::vector<Rider> edges = {{88, 183, 7}, {87, 190, 7},  {112, 196, 7}, {113, 190, 7}, {100, 182, 7},
                                      {100, 197, 7}, {100, 181, 7}, {100, 190, 3}, {100, 190, 5}, {100, 190, 6}};
    KtDiffRoutine s = routine("ENEMY1.COM", 0x1741, enemylib_1741, false);
    for (uint16_t dy : {0, 2}) {
        agree(s, "dy " + std::to_string(dy), given(riders(edges, dy)), {{0x17E9, 24}});
        // Who rides: 88,183 and 112,196 always, 100,182 and 100,181 only
        // while moving; none without all three flags.
        const bool rides[] = {true, false, true, false, dy != 0, false, dy != 0, false, false, false};
        for (size_t k = 0; k < edges.size(); k++) {
            int slot = k < 3 ? (int)k : (int)k + 1;
            if (rides[k]) {
                EXPECT_EQ(kt_host_rec16(cpu, slot, ENEMY_OBJ_DY), (uint16_t)(200 - 16 + dy - 1 - edges[k].y)) << k;
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_PARENT), OBJ) << k;
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_FALL_SPEED), 0) << k;
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_ON_GROUND), 1) << k;
            } else {
                EXPECT_EQ(kt_host_rec16(cpu, slot, ENEMY_OBJ_DY), 0x5555) << k << " dy " << dy;
            }
        }
        EXPECT_EQ(cpu->cx, 0);
    }
    // The object itself takes part like any record: near y 0 its band's
    // lower end y − 4 wraps, and at y 2 with half height 0 it rides on
    // itself.
    agree(s, "itself", given([](CpuState* c) {
              field8(c, OBJ, ENEMY_OBJ_GRAVITY, 1);
              field8(c, OBJ, ENEMY_OBJ_MAP_COLLISION, 1);
              field16(c, OBJ, ENEMY_OBJ_Y, 2);
              field16(c, OBJ, ENEMY_OBJ_HALF_HEIGHT, 0);
          }));
    EXPECT_EQ(kt_host_rec16(cpu, OBJ, ENEMY_OBJ_DY), 0xFFFF);
    EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_PARENT), OBJ);
    EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_ON_GROUND), 1);
    // 1772h (ENEMY3) with AX = x, CX and DX the rider's, the count pushed;
    // 1774h (ENEMY5) with BX = AX as well.
    auto loaded = [&](CpuState* c) {
        riders(edges, 0)(c);
        c->bp = kt_host_record(0);
        c->cx = 88, c->dx = 183, c->ax = 100;
    };
    for (uint16_t left : {1, 2}) {
        agree(routine("ENEMY3.COM", 0x1772, enemylib_1772, false, {left}), "1772h count " + std::to_string(left),
              given(loaded), {{0x17E9, left - 1u}});
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_PARENT), OBJ);
    }
    agree(routine("ENEMY5.COM", 0x1774, enemylib_1774, false, {3}), "1774h", given([&](CpuState* c) {
              loaded(c);
              c->bx = 100;
          }),
          {{0x17E9, 2}});
}

// A few frames of the death sweep and the burst at each overlay's values,
// the translation far-called by the fake main program frame by frame, against
// what the steps give: effect 16h on even frames, on frame 16 type 21 and
// service 15 with the DX the library byte chooses, bit 7 of the class
// flipped every frame; four pieces of the overlay's own types 18-20; the
// emitter's two pieces of type 21 on frames 1 and 9.
TEST_F(EnemyLibHits, DeathSweepBurstAndEmitFramesAtEveryOverlay) {
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        const char* name = kt_stage_overlays[i]->name;
        SCOPED_TRACE(name);
        KtEnemyImage im = image(name);
        const uint8_t sound = (uint8_t)(i % 2);
        im.image.file[0x1592] = sound;
        kt_host_put_overlay(cpu, im.image, kt_stage_module(name));
        kt_host_set_camera(cpu, 200, 100);
        given(nullptr)(cpu);
        field8(cpu, OBJ, ENEMY_OBJ_CLASS, 0x02);
        field8(cpu, OBJ, ENEMY_OBJ_TYPE, 4);
        field8(cpu, OBJ, ENEMY_OBJ_CARRIED, 0xFF);
        field8(cpu, OBJ, ENEMY_OBJ_SCRATCH, 5);
        for (uint16_t frame = 1; frame <= 16; frame++) {
            host.calls.clear();
            kt_host_object_routine(cpu, OBJ, enemylib_behave_death_sweep);
            std::vector<KtHostCall> effects = kt_host_calls_of(12), closing = kt_host_calls_of(15);
            ASSERT_EQ(effects.size(), frame % 2 ? 0u : 1u) << frame;
            if (!effects.empty()) {
                EXPECT_EQ(effects[0].regs.w[1], 0x16) << "BX of the effect, frame " << frame;
            }
            ASSERT_EQ(closing.size(), frame == 16 ? 1u : 0u) << frame;
            if (frame < 16) {
                EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_CLASS), frame % 2 ? 0x82 : 0x02) << frame;
                EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_ANIM_STEP), 5) << frame;
            }
        }
        EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[REG_DX], sound == 1 ? 0x9C04 : 0xCE04);
        EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_TYPE), 21);
        EXPECT_EQ(kt_host_rec8(cpu, OBJ, ENEMY_OBJ_CLASS), 22 ^ 0x80) << "type 21's class, bit 7 flipped";

        given(nullptr, {(uint8_t)(8 * i), 3, 0, 7, 1, 0, 2, 9, 1})(cpu);
        host.calls.clear();
        kt_host_object_routine(cpu, OBJ, enemylib_behave_burst_18_20);
        const uint8_t jitter[] = {3, 7, 0, 9}, type[] = {0, 1, 2, 1};
        int k = 0;
        for (int slot = 0; slot < 25; slot++) {
            if (slot == OBJ || kt_host_rec8(cpu, slot, ENEMY_OBJ_IN_USE) != 1) continue;
            ASSERT_LT(k, 4);
            EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_TYPE), 18 + type[k]) << slot;
            EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_CLASS), 19 + type[k]) << "the overlay's own descriptor";
            EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_DIRECTION), (uint8_t)(8 * i + 64 * k + jitter[k] - 5)) << slot;
            EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_SPEED_X), 6);
            EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_SPEED_Y), 18);
            k++;
        }
        EXPECT_EQ(k, 4);

        // The emitter over frames 1-9: service 23 draws the base b and one
        // jitter j a piece; frames 1 and 9 each make two pieces of type 21
        // at the object's place, directions b + j - 5 and b + 128 + j - 5,
        // speeds 30 and 90; the frames between make none.
        const uint8_t b1 = (uint8_t)(9 * i), b9 = (uint8_t)(127 - 5 * i);
        given(nullptr, {b1, 2, 9, b9, 0, 10})(cpu);
        const uint8_t dirs[] = {(uint8_t)(b1 + 2 - 5), (uint8_t)(b1 + 128 + 9 - 5), (uint8_t)(b9 + 0 - 5),
                                (uint8_t)(b9 + 128 + 10 - 5)};
        size_t made = 0;
        for (uint16_t frame = 1; frame <= 9; frame++) {
            kt_host_object_routine(cpu, OBJ, enemylib_behave_emit_type21);
            std::vector<int> pieces;
            for (int slot = 0; slot < 25; slot++)
                if (slot != OBJ && kt_host_rec8(cpu, slot, ENEMY_OBJ_IN_USE) == 1) pieces.push_back(slot);
            ASSERT_EQ(pieces.size(), frame < 9 ? 2u : 4u) << "frame " << frame;
            for (; made < pieces.size(); made++) {
                const int slot = pieces[made];
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_TYPE), 21) << slot;
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_DIRECTION), dirs[made]) << "piece " << made;
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_SPEED_X), 30);
                EXPECT_EQ(kt_host_rec8(cpu, slot, ENEMY_OBJ_SPEED_Y), 90);
                EXPECT_EQ(kt_host_rec16(cpu, slot, ENEMY_OBJ_X), 100);
                EXPECT_EQ(kt_host_rec16(cpu, slot, ENEMY_OBJ_Y), 200);
            }
        }
    }
}

}  // namespace

}  // namespace enemylib_hits_test
