#include "tests/translated/ja/enemy1/enemy1_rig.h"

#include <string.h>

void KtEnemyTest::SetUp() {
    KtProgramTest::SetUp();
    kt_host_install(cpu, &host);
}

void KtEnemyTest::TearDown() {
    kt_host_uninstall(cpu);
    KtProgramTest::TearDown();
}

void KtEnemyTest::save_regs() {
    set_image16(ENEMY_HOST_DI, KT_HOST_ENEMY_DISPATCH);
    set_image16(ENEMY_HOST_ES, host.load);
    set_image16(ENEMY_HOST_BX, KT_HOST_OBJECT_TABLE);
    set_image16(ENEMY_HOST_DS, host.data);
    set_image16(ENEMY_HOST_CX, kt_host_word(cpu, KT_HOST_CAMERA_X));
    set_image16(ENEMY_HOST_DX, kt_host_word(cpu, KT_HOST_CAMERA_Y));
}

void KtEnemyTest::place() {
    // A new twin only when the signed bytes or the descriptor changed.
    if (!twin || twin_real != real || memcmp(twin_head, im.image.file.data(), 32) != 0) {
        kt_host_put_overlay(cpu, im.image, real);
        twin = host.overlay_module;
        twin_real = real;
        memcpy(twin_head, im.image.file.data(), 32);
    } else {
        // The same twin still needs its bytes copied again, because tables past the first 32 may
        // have changed.
        kt_poke_bytes(*cpu, kt_lin(host.overlay, 0), im.image.file);
        host.overlay_module = twin;
    }
    cpu->cs = host.overlay;
    cpu->module = host.overlay_module;
    cpu->load_seg = host.overlay;
    cpu->ds = host.data;
    cpu->ss = host.stack_seg;
    cpu->sp = host.stack_top;
    cpu->es = host.load;
    cpu->di = KT_HOST_ENEMY_DISPATCH;
    cpu->bx = KT_HOST_OBJECT_TABLE;
    cpu->flags = 0x0202;
    save_regs();
}

// Bytes run from 0x11 to 0x28 without a repeat, low byte first in words (0x1A19 is 0x19, then
// 0x1A), so a field read from the wrong offset shows up.
KtEnemyType kt_distinct_type() {
    KtEnemyType t;
    t.cls = 0x11, t.strength = 0x12, t.gravity = 0x13, t.map_collision = 0x14, t.flags = 0x15;
    t.contact = 0x16, t.group = 0x17, t.off_screen = 0x18, t.half_width = 0x1A19;
    t.half_height = 0x1C1B, t.speed_x = 0x1D, t.speed_y = 0x1E, t.behaviour_24 = 0x1F;
    t.always_run = 0x20, t.behaviour_30 = 0x21, t.anim_set = 0x22, t.aux = 0x2423;
    t.exit = 0x2625, t.tick = 0x2827;
    return t;
}
