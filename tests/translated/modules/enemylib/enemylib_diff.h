// The enemy library's differential runs: the fixtures that run the listing
// (assembled at an overlay's values, in the interpreter) against the
// translated entry from the same image, registers and host answers, with the
// fake main program's services native in both runs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_polls.h"
#include "translated/modules/enemylib/enemylib.h"
#include "translated/programs/programs.h"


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
// Words of KtRegs, in CpuState order.
enum { REG_BP = 6, REG_FLAGS = 12 };

// The services' answers from the host's data: DL of 17, 38 and 44 at
// ANSWER_DL + n, of 27 and 31 per record number DX; 26, 30, 39 and 53
// change nothing.
inline void enemy_lib_answers(KtHost& host) {
    for (int n : {17, 38, 44}) host.enemy[n] = [n](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + n)); };
    host.enemy[27] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(ANSWER_27 + (c->dx & 0xFF)))); };
    host.enemy[31] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(ANSWER_31 + (c->dx & 0xFF)))); };
    for (int n : {26, 30, 39, 53}) host.enemy[n] = [](CpuState*) {};
}

// The saved host registers in the overlay's image as a far call of the
// main program leaves them, with the camera words, and the far pointer of
// the host call as an earlier call left it.
inline void enemy_lib_saved_regs(CpuState* c, const KtHost& host, uint16_t cam_x, uint16_t cam_y) {
    const uint16_t o = host.overlay;
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DI), KT_HOST_ENEMY_DISPATCH);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_ES), host.load);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_BX), KT_HOST_OBJECT_TABLE);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DS), host.data);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_CX), cam_x);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_DX), cam_y);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER), KT_HOST_ENEMY_DISPATCH);
    kt_poke16(*c, kt_lin(o, ENEMY_HOST_POINTER_SEG), host.load);
}

struct EnemyLibDiff : KtProgramTest {
    KtHost host;

    void SetUp() override {
        KtProgramTest::SetUp();
        kt_host_install(cpu, &host);
        enemy_lib_answers(host);
    }
    void TearDown() override {
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }

    // An image of overlay i with the library and types 0-9 (type t's
    // descriptor distinct per type).
    KtEnemyImage image(int i) {
        KtEnemyImage im = kt_enemy_image(kt_stage_overlays[i]->name, (uint8_t)i);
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
        KtDiffRoutine s = kt_diff_routine(kt_stage_module(kt_stage_overlays[i]->name), im.image, entry, fn);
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
            enemy_lib_saved_regs(c, host, cam_x, cam_y);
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
                EXPECT_EQ(kt_changed(host.calls[k].regs, host.calls[n + k].regs), "")
                    << c.name << " call " << k << " service " << host.calls[k].number << " flags "
                    << std::hex << host.calls[k].regs.w[REG_FLAGS] << "/" << host.calls[n + k].regs.w[REG_FLAGS];
                EXPECT_EQ(host.calls[k].return_ip, host.calls[n + k].return_ip) << c.name << " call " << k;
            }
        }
    }
};

inline void rec8(CpuState* c, int slot, int field, uint8_t v) { kt_host_set_rec8(c, slot, field, v); }

inline int index_of(const char* name) {
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++)
        if (std::string(kt_stage_overlays[i]->name) == name) return i;
    ADD_FAILURE() << name;
    return 0;
}


// The routines of 0581h-0C8Fh. Services 0 (the player at CX, DX), 6 (AL),
// 23, 28 and 32 (DL) answer from the host's data; the others change nothing.
enum : uint16_t {
    PLAYER_BX = 0x9400,  // BX of service 0's answer
    DROP_VALUES = 0x1E00,
    DECOY_VALUES = 0x1F00,
};

inline void answer(CpuState* c, int service, uint8_t v) { kt_host_set_byte(c, (uint16_t)(ANSWER_DL + service), v); }

// The answers of the routines of 0581h-0C8Fh besides enemy_lib_answers.
inline void enemy_lib_routine_answers(KtHost& host) {
    host.enemy[0] = [](CpuState* c) {
        c->cx = kt_host_word(c, KT_HOST_PLAYER_X);
        c->dx = kt_host_word(c, KT_HOST_PLAYER_Y);
        c->bx = kt_host_word(c, PLAYER_BX);
    };
    host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, kt_host_byte(c, ANSWER_DL + 6)); };
    for (int n : {23, 28, 32}) host.enemy[n] = [n](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + n)); };
}

struct EnemyLibRoutines : EnemyLibDiff {
    void SetUp() override {
        EnemyLibDiff::SetUp();
        enemy_lib_routine_answers(host);
    }

    // Overlay i's image with a few directions, the drop tables, per-type
    // words and outcome words.
    KtEnemyImage lib_image(int i) {
        KtEnemyImage im = image(i);
        kt_enemy_direction(im, 0, 0, (int16_t)0x8001);
        kt_enemy_direction(im, 0x10, (int16_t)0x8000, (int16_t)0x8001);
        kt_enemy_direction(im, 0x20, 0x7FFF, (int16_t)0xFFFF);
        kt_enemy_direction(im, 0x40, (int16_t)0x8000, 0);
        kt_enemy_direction(im, 0x80, 0, (int16_t)0x8000);
        kt_enemy_direction(im, 0xC0, (int16_t)0x8001, 0);
        kt_enemy_direction(im, 0xF0, (int16_t)0xE000, 0x1234);
        KtBytes fe(53), fd(10);
        for (int k = 0; k < 53; k++) fe[k] = (uint8_t)(k % 10);
        for (int k = 0; k < 10; k++) fd[k] = (uint8_t)(9 - k);
        kt_enemy_drops(im, fe, fd);
        for (int t = 0; t < 10; t++) kt_enemy_value(im, t, (uint16_t)(0x0100 * (i + 1) + t));
        return im;
    }

    struct Run {
        const char* overlay;
        uint16_t off;
        TranslatedFn fn;
        bool far_call;
        std::vector<uint16_t> pushed;
        std::vector<KtDiffCase> cases;
        std::vector<KtDiffCallee> callees = {};
    };
    void run(const std::vector<Run>& runs) {
        for (const Run& r : runs) {
            int i = index_of(r.overlay);
            KtEnemyImage im = lib_image(i);
            KtDiffRoutine s = diff(im, i, r.off, r.fn, r.far_call);
            s.pushed = r.pushed;
            s.callees = r.callees;
            SCOPED_TRACE(std::string(r.overlay) + " " + std::to_string(r.off));
            expect(s, r.cases);
        }
    }
};

inline void obj8(CpuState* c, int field, uint8_t v) { kt_host_set_rec8(c, OBJ, field, v); }
inline void obj16(CpuState* c, int field, uint16_t v) { kt_host_set_rec16(c, OBJ, field, v); }
// The object's fields in order: bytes, or words marked KT_STAGE_WORD.
inline void obj_fields(CpuState* c, const KtFields& fields) {
    for (const auto& f : fields) {
        if (f.first & KT_STAGE_WORD)
            obj16(c, f.first & 0xFF, (uint16_t)f.second);
        else
            obj8(c, f.first, (uint8_t)f.second);
    }
}

// The object at (x, y) facing d with speeds 5 and 3 and fractions near
// their carries.
inline std::function<void(CpuState*)> moving(uint8_t d, std::function<void(CpuState*)> more = nullptr) {
    return [=](CpuState* c) {
        obj8(c, ENEMY_OBJ_DIRECTION, d);
        obj8(c, ENEMY_OBJ_SPEED_X, 5);
        obj8(c, ENEMY_OBJ_SPEED_Y, 3);
        obj16(c, ENEMY_OBJ_X, 300);
        obj16(c, ENEMY_OBJ_Y, 150);
        obj16(c, ENEMY_OBJ_X_FRACTION, 0xF000);
        obj16(c, ENEMY_OBJ_Y_FRACTION, 0x0800);
        obj16(c, ENEMY_OBJ_DX, 2);
        obj16(c, ENEMY_OBJ_DY, 0xFFFE);
        kt_host_set_player(c, 250, 140);
        if (more) more(c);
    };
}

