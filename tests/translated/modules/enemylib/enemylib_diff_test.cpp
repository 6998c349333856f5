// The enemy library's translation against its listing: the listing
// assembled at an overlay's values, run by the interpreter, against the
// translated entry from the same image, registers and host answers; the
// fake main program's services native in both runs, both runs' service
// calls compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_host.h"
#include "translated/modules/enemylib/enemylib.h"
#include "translated/modules/modules.h"

namespace {

// The overlays' descriptors in the order of enemylib_layouts.
const ModuleDescriptor* const modules[ENEMYLIB_OVERLAYS] = {
    &enemy1_module, &enemy2_module,     &enemy3_module,     &enemy4_module,      &enemy5_module,
    &enemy6_module, &enemy7_module,     &enemy8_module,     &enemy9_module,      &enemy10_module,
    &en_enemy4_module, &en_enemy9_module, &en_enemy10_module,
};

// Answers in the host's data, which both runs of a case start from: DL of
// service n at ANSWER_DL + n; services 27 and 31 answer DL from their own
// byte per record number DX.
enum : uint16_t {
    ANSWER_DL = 0x9000,
    ANSWER_27 = 0x9100,
    ANSWER_31 = 0x9200,
    // The object under test and a second record.
    OBJ = 3,
    // The test's types' descriptors in the image.
    TYPES = 0x1A00,
};

struct EnemyLibDiff : KtProgramTest {
    KtHost host;

    void SetUp() override {
        KtProgramTest::SetUp();
        kt_host_install(cpu, &host);
        for (int n : {17, 38, 44}) host.enemy[n] = [n](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + n)); };
        host.enemy[27] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(ANSWER_27 + (c->dx & 0xFF)))); };
        host.enemy[31] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(ANSWER_31 + (c->dx & 0xFF)))); };
        for (int n : {26, 30, 39, 53}) host.enemy[n] = [](CpuState*) {};
    }
    void TearDown() override {
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }

    // An image of overlay i with the library and types 0-9 (type t's
    // descriptor distinct per type).
    KtEnemyImage image(int i) {
        KtEnemyImage im = kt_enemy_image(enemylib_layouts[i].name, (uint8_t)i);
        kt_enemy_header(im, (uint16_t)(0x100 + i), 0, 0, 0, 0);
        kt_enemy_put_library(im);
        im.next = TYPES;
        for (int t = 0; t < 10; t++) {
            KtEnemyType d{};
            d.cls = (uint8_t)(t + 1), d.strength = (uint8_t)(0x20 + t), d.gravity = 1, d.map_collision = 1;
            d.flags = 0x15, d.contact = 0x16, d.group = (uint8_t)(0x30 + t), d.off_screen = 0x18;
            d.half_width = 0x1A19, d.half_height = 0x1C1B, d.speed_x = 0x1D, d.speed_y = 0x1E;
            d.behaviour_24 = 0x1F, d.always_run = 0x20, d.behaviour_30 = 0x21;
            d.anim_set = t == 2 ? 0xFF : (uint8_t)(0x40 + t);
            d.aux = 0x2423, d.exit = 0x2625, d.tick = (uint16_t)(0x2800 + t);
            kt_enemy_type(im, t, d);
        }
        return im;
    }

    KtDiffRoutine diff(const KtEnemyImage& im, int i, uint16_t entry, TranslatedFn fn, bool far_call = false) {
        KtDiffRoutine s = kt_diff_routine(modules[i], im.image, entry, fn);
        s.seg = host.overlay;
        s.sp = 0xFF00;
        s.far_call = far_call;
        s.native_segments = {host.load};
        return s;
    }

    // The saved host registers as a far call of the main program leaves
    // them, with the camera; DS:SI the object's record, ES:DI the
    // dispatcher, BX the table; then `more`.
    std::function<void(CpuState*)> regs(uint16_t cam_x, uint16_t cam_y, std::function<void(CpuState*)> more = nullptr) {
        return [this, cam_x, cam_y, more](CpuState* c) {
            uint16_t o = host.overlay;
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_DI), KT_HOST_ENEMY_DISPATCH);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_ES), host.load);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_BX), KT_HOST_OBJECT_TABLE);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_DS), host.data);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_CX), cam_x);
            kt_poke16(*c, kt_lin(o, ENEMY_HOST_DX), cam_y);
            kt_host_set_camera(c, cam_x, cam_y);
            for (int n = 0; n < 64; n++) kt_host_set_byte(c, (uint16_t)(ANSWER_DL + n), 0);
            for (int n = 0; n < 256; n++) {
                kt_host_set_byte(c, (uint16_t)(ANSWER_27 + n), 0);
                kt_host_set_byte(c, (uint16_t)(ANSWER_31 + n), 0);
            }
            kt_host_clear_records(c);
            c->ds = host.data;
            c->si = kt_host_record(OBJ);
            c->es = host.load;
            c->di = KT_HOST_ENEMY_DISPATCH;
            c->bx = KT_HOST_OBJECT_TABLE;
            c->ax = 0x1357;
            c->cx = cam_x;
            c->dx = cam_y;
            c->bp = 0x5555;
            c->flags = 0x0A93;
            if (more) more(c);
        };
    }
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) { return regs(200, 100, more); }

    void expect(const KtDiffRoutine& s, const std::vector<KtDiffCase>& cases) {
        for (const KtDiffCase& c : cases) {
            host.calls.clear();
            KtDiffResult r = kt_diff_case(cpu, s, c);
            EXPECT_EQ(r.difference, "") << s.module->name << " " << std::hex << s.entry << "h, input \"" << c.name << "\"";
            EXPECT_EQ(r.listing.end, "return") << c.name;
            size_t n = host.calls.size() / 2;
            ASSERT_EQ(host.calls.size(), 2 * n) << c.name;
            for (size_t k = 0; k < n; k++) {
                EXPECT_EQ(host.calls[k].number, host.calls[n + k].number) << c.name << " call " << k;
                EXPECT_EQ(kt_changed(host.calls[k].regs, host.calls[n + k].regs), "") << c.name << " call " << k;
                EXPECT_EQ(host.calls[k].return_ip, host.calls[n + k].return_ip) << c.name << " call " << k;
            }
        }
    }
};

void rec8(CpuState* c, int slot, int field, uint8_t v) { kt_host_set_rec8(c, slot, field, v); }

int index_of(const char* name) {
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
        if (std::string(enemylib_layouts[i].name) == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

}  // namespace

namespace {

// The object's gravity, blocked and ground bytes and fall speed.
std::function<void(CpuState*)> fall(uint8_t gravity, uint8_t blocked, uint8_t ground, uint8_t speed,
                                    std::function<void(CpuState*)> more = nullptr) {
    return [=](CpuState* c) {
        rec8(c, OBJ, ENEMY_OBJ_GRAVITY, gravity);
        rec8(c, OBJ, ENEMY_OBJ_BLOCKED, blocked);
        rec8(c, OBJ, ENEMY_OBJ_ON_GROUND, ground);
        rec8(c, OBJ, ENEMY_OBJ_FALL_SPEED, speed);
        kt_host_set_rec16(c, OBJ, ENEMY_OBJ_DY, 0x0100);
        if (more) more(c);
    };
}

TEST_F(EnemyLibDiff, FallsAndTheTail) {
    // ENEMY1 lists 0051h, 005Fh, 0062h, 0070h, 007Ah, 0081h, 009Fh; ENEMY5
    // 0055h and 0057h; ENEMY4 00A6h; ENEMY7 0579h.
    const int e1 = index_of("ENEMY1.COM"), e4 = index_of("ENEMY4.COM"), e5 = index_of("ENEMY5.COM"),
              e7 = index_of("ENEMY7.COM");
    KtEnemyImage im1 = image(e1), im4 = image(e4), im5 = image(e5), im7 = image(e7);
    auto al = [](uint8_t v) { return [v](CpuState* c) { rt_set_lo(&c->ax, v); }; };
    auto zf = [](bool set) { return [set](CpuState* c) { c->flags = (uint16_t)(set ? 0x0A93 | RT_ZF : 0x0A93 & ~RT_ZF); }; };
    std::vector<KtDiffCase> step;
    for (uint8_t v : {0, 11, 12, 13, 0x7F, 0xFF})
        step.push_back({"falling at " + std::to_string(v), regs(fall(1, 0, 0, v))});
    step.push_back({"no gravity", regs(fall(0, 0, 0, 3))});
    step.push_back({"blocked", regs(fall(1, 1, 0, 3))});
    expect(diff(im1, e1, 0x0051, enemylib_0051), step);
    expect(diff(im1, e1, 0x005F, enemylib_005f), {{"speed 5", regs(fall(1, 0, 0, 5))}});
    expect(diff(im1, e1, 0x0062, enemylib_0062), {{"AL 12", regs(fall(1, 0, 0, 5, al(12)))}, {"AL F0h", regs(fall(1, 0, 0, 5, al(0xF0)))}});
    expect(diff(im5, e5, 0x0055, enemylib_0055),
           {{"ZF set: on to the +6 test", regs(fall(0, 0, 0, 3, zf(true)))}, {"ZF clear: returns", regs(fall(1, 0, 0, 3, zf(false)))}});
    expect(diff(im5, e5, 0x0057, enemylib_0057),
           {{"not blocked", regs(fall(0, 0, 0, 3))}, {"blocked", regs(fall(0, 1, 0, 3))}});

    std::vector<KtDiffCase> land;
    for (uint8_t ground : {0, 1})
        for (uint8_t gravity : {0, 1})
            land.push_back({"gravity " + std::to_string(gravity) + " ground " + std::to_string(ground),
                            regs(fall(gravity, 0, ground, 7))});
    expect(diff(im1, e1, 0x0070, enemylib_0070), land);
    expect(diff(im1, e1, 0x007A, enemylib_007a), {{"ZF set", regs(fall(1, 0, 1, 7, zf(true)))}, {"ZF clear", regs(fall(1, 0, 1, 7, zf(false)))}});
    std::vector<KtDiffCase> rebound = land;
    for (uint8_t v : {0, 4, 5, 12, 0xFB, 0x80})
        rebound.push_back({"landing from " + std::to_string(v), regs(fall(1, 0, 1, v))});
    expect(diff(im1, e1, 0x0081, enemylib_0081), rebound);
    expect(diff(im1, e1, 0x009F, enemylib_009f), {{"AL 9", regs(fall(1, 0, 1, 3, al(9)))}, {"AL 80h", regs(fall(1, 0, 1, 3, al(0x80)))}});
    expect(diff(im4, e4, 0x00A6, enemylib_00a6), {{"on the ground", regs(fall(1, 0, 1, 9))}});

    auto tail = [](uint16_t di) {
        return [di](CpuState* c) {
            c->di = di;
            c->bx = 64;
            rt_set_lo(&c->ax, 0x5A);
        };
    };
    expect(diff(im7, e7, 0x0579, enemylib_0579),
           {{"no record", regs(tail(0xFFFF))}, {"a record", regs(tail(kt_host_record(5)))}});
    expect(diff(im7, e7, 0x0580, enemylib_0580), {{"the lone RET", regs()}});
}

}  // namespace
