// The fixture of the enemy-object tests: the main program placed, a fake
// stage overlay at L + 6A5Ah (header words, a behaviour table of four groups
// of four modes, a picture table, exit and contact handlers, all entries of
// the fake that note their registers), the fake graphics driver, and helpers
// for records and the overlay's data.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo_objects.h"

enum : uint16_t {
    KT_OBJ_PICTURES = 0x0400,    // picture table: a word per type
    KT_OBJ_BEHAVIOURS = 0x0300,  // behaviour table: a word per group
    KT_OBJ_MODES = 0x0340,       // group g's words at 0340h + 10h * g
    KT_OBJ_DATA = 0x0500,        // free for the tests' patterns
};
// The fake's entries by role.
static inline uint16_t kt_obj_init() { return kt_jo_enemy(0); }
static inline uint16_t kt_obj_spawn() { return kt_jo_enemy(1); }
static inline uint16_t kt_obj_tick() { return kt_jo_enemy(2); }
static inline uint16_t kt_obj_behaviour(int group, int mode) { return kt_jo_enemy(4 + 4 * group + mode); }
static inline uint16_t kt_obj_exit() { return kt_jo_enemy(20); }
static inline uint16_t kt_obj_contact() { return kt_jo_enemy(21); }

struct JoObjectsBase : KtJoTest {
    uint16_t E = 0;  // the overlay's segment

    void SetUp() override {
        KtJoTest::SetUp();
        place();
        E = (uint16_t)(L + JO_SEG_ENEMY_AREA);
        KtBytes overlay(0x800, 0);
        auto put16 = [&](uint16_t off, uint16_t v) {
            overlay[off] = (uint8_t)v;
            overlay[off + 1] = (uint8_t)(v >> 8);
        };
        put16(0, KT_OBJ_PICTURES);
        put16(2, KT_OBJ_BEHAVIOURS);
        put16(4, kt_obj_init());
        put16(6, kt_obj_spawn());
        put16(8, kt_obj_tick());
        const char* tag = "kt stage overlay";
        for (int i = 0; tag[i]; i++) overlay[0x16 + i % 10] = (uint8_t)tag[i];
        for (int g = 0; g < 4; g++) {
            put16((uint16_t)(KT_OBJ_BEHAVIOURS + 2 * g), (uint16_t)(KT_OBJ_MODES + 0x10 * g));
            for (int m = 0; m < 4; m++) put16((uint16_t)(KT_OBJ_MODES + 0x10 * g + 2 * m), kt_obj_behaviour(g, m));
        }
        kt_jo_place_enemy(cpu, overlay);
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        kt_jo_add_fakes();
    }

    static uint16_t rec(int n) { return jo_object_at((unsigned)n); }
    uint8_t f8(int n, uint16_t field) { return var8((uint16_t)(rec(n) + field)); }
    uint16_t f16(int n, uint16_t field) { return var16((uint16_t)(rec(n) + field)); }
    void s8(int n, uint16_t field, uint8_t v) { set8((uint16_t)(rec(n) + field), v); }
    void s16(int n, uint16_t field, uint16_t v) { set16((uint16_t)(rec(n) + field), v); }
    void eput16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(E, off), v); }
    void eput8(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(E, off), v); }

    // A live record as the overlay's creation leaves it: in view, active,
    // no parent, no picture set, no tint, no spawn id, the fake's handlers,
    // at (x, y).
    void live(int n, uint16_t x, uint16_t y) {
        for (uint16_t i = 0; i < JO_OBJ_SIZE; i++) s8(n, i, 0);
        s8(n, JO_OBJ_IN_VIEW, 1);
        s8(n, JO_OBJ_ACTIVE, 1);
        s8(n, JO_OBJ_PARENT, JO_OBJ_NONE);
        s8(n, JO_OBJ_PICTURE_SET, 0xFF);
        s8(n, JO_OBJ_TINT, JO_OBJ_TINT_NONE);
        s8(n, JO_OBJ_CULL_MODE, 0xFF);
        s16(n, JO_OBJ_SPAWN_ID, JO_OBJ_SPAWN_NONE);
        s16(n, JO_OBJ_X, x);
        s16(n, JO_OBJ_Y, y);
        s16(n, JO_OBJ_EXIT_SEG, E);
        s16(n, JO_OBJ_EXIT_OFF, kt_obj_exit());
        s16(n, JO_OBJ_CONTACT_SEG, E);
        s16(n, JO_OBJ_CONTACT_OFF, kt_obj_contact());
    }
    void set_camera(uint16_t x, uint16_t y) {
        set16(JO_CAMERA, x);
        set16(JO_CAMERA + 2, y);
    }
    // The calls that reached one offset.
    std::vector<KtJoCall> calls_at(uint16_t off) {
        std::vector<KtJoCall> v;
        for (const KtJoCall& c : kt_jo_calls)
            if (c.off == off) v.push_back(c);
        return v;
    }
    // The host register set, as every call into the overlay gets it.
    void expect_host_regs(const KtJoCall& c) {
        EXPECT_EQ(c.regs.ax, L);
        EXPECT_EQ(c.regs.bx, JO_OBJECT_TABLE);
        EXPECT_EQ(c.regs.cx, var16(JO_CAMERA));
        EXPECT_EQ(c.regs.dx, var16(JO_CAMERA + 2));
        EXPECT_EQ(c.regs.es, L);
        EXPECT_EQ(c.regs.di, JO_ENEMY_SERVICE_DISPATCH);
        EXPECT_EQ(c.regs.ds, data_seg());
        EXPECT_EQ(c.regs.cs, E);
    }
};
