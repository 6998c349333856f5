// The stage overlay's tests: a synthetic "ENEMY1.COM" image in the fake main
// program's overlay area, the library's routines called as the overlay's
// code and the main program call them.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_host.h"
#include "translated/ja/enemy1/enemy1.h"
#include "translated/modules/modules.h"

class KtEnemyTest : public KtProgramTest {
  protected:
    KtHost host;
    KtEnemyImage im = kt_enemy_image("ENEMY1.COM");
    const ModuleDescriptor* real = &enemy1_module;  // the descriptor the twin copies
    const ModuleDescriptor* twin = nullptr;
    const ModuleDescriptor* twin_real = nullptr;
    uint8_t twin_head[32] = {0};

    void SetUp() override;
    void TearDown() override;

    // Puts the image into the overlay area with a twin of `real` and points
    // CS, module and load segment at it as a far call into it does; DS =
    // the main program's data segment, SS:SP its stack, ES:DI its enemy
    // dispatcher, BX the table; the saved host registers as the main
    // program's calls leave them, with the camera words of its data.
    void place();
    // The saved host registers written straight into the image in memory.
    void save_regs();
    // Near call of a library routine from the overlay's own code.
    bool call(TranslatedFn fn, uint16_t ret = 0xBEEF) { return kt_near_call(*cpu, fn, ret); }
    // An entry inside a routine: the return offset of the routine's caller
    // is pushed first, then what the code before the entry pushed (the
    // test's setup), then the entry runs; true when it returned to `ret`
    // (SP is the test's to check).
    void push_return(uint16_t ret = 0xBEEF) { rt_push16(cpu, ret); }
    bool run_as_found(TranslatedFn fn, uint16_t ret = 0xBEEF) {
        rt_call(cpu, fn);
        return cpu->ret_ip == ret;
    }

    uint8_t image8(uint16_t off) { return kt_peek8(*cpu, kt_lin(host.overlay, off)); }
    uint16_t image16(uint16_t off) { return kt_peek16(*cpu, kt_lin(host.overlay, off)); }
    void set_image16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(host.overlay, off), v); }
    uint16_t stack16(int i) { return kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2 * i))); }
    void camera(uint16_t x, uint16_t y) {
        kt_host_set_camera(cpu, x, y);
        set_image16(ENEMY_HOST_CX, x);
        set_image16(ENEMY_HOST_DX, y);
    }
    // Fields of the record of slot `obj`, the object under test.
    int obj = 0;
    uint8_t f8(int field) { return kt_host_rec8(cpu, obj, field); }
    uint16_t f16(int field) { return kt_host_rec16(cpu, obj, field); }
    void set8(int field, uint8_t v) { kt_host_set_rec8(cpu, obj, field, v); }
    void set16(int field, uint16_t v) { kt_host_set_rec16(cpu, obj, field, v); }
    // The main program's far call of a behaviour or handler for that record.
    void far(TranslatedFn fn) { kt_host_object_call(cpu, obj, fn); }
    // Slots marked in use (byte +2 = v).
    void use_slots(int from, int to, uint8_t v = 1) {
        for (int s = from; s <= to; s++) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, v);
    }
};

// A descriptor whose every byte differs from every other and from 00h.
KtEnemyType kt_distinct_type();
