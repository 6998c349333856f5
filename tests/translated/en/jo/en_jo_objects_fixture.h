// The fixture of the English build's object-pass listings: the placed
// program with the fake stage overlay, each listing placed into the
// program as it stands in memory, and the shot records.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/ja/jo/jo_objects_fixture.h"
#include "translated/en/jo/en_jo.h"

// One shot record: active, damage, slot byte, box x +- half, y - height
// to y.
struct ShotRec {
    uint8_t active, damage, slot;
    uint16_t x, y, half, height;
};

struct EnJoObjectsDiff : JoObjectsBase {
    EnJoObjectsDiff() { program = &en_jo_module; }
    // The program as it now stands in memory with `bytes` at `at`.
    KtDiffRoutine routine(uint16_t at, const KtBytes& bytes, uint16_t entry, TranslatedFn fn) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, at, bytes);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.native_segments = {E, (uint16_t)(L + JO_SEG_DRIVER_AREA)};
        return s;
    }
    // The nine shot records emptied.
    void clear_shots() {
        for (int n = 0; n < 9 * 32; n++) set8((uint16_t)(JO_SHOT_TABLE + n), 0);
    }
    void put_shot(int k, const ShotRec& r) {
        uint16_t d = (uint16_t)(JO_SHOT_TABLE + 32 * k);
        set8(d, r.active);
        set8((uint16_t)(d + 2), r.damage);
        set8((uint16_t)(d + 7), r.slot);
        set16((uint16_t)(d + 0x10), r.half);
        set16((uint16_t)(d + 0x12), r.height);
        set16((uint16_t)(d + 0x14), r.x);
        set16((uint16_t)(d + 0x18), r.y);
    }
    void at_home(CpuState* c) {
        kt_jo_mark_registers(c, data_seg());
        c->ds = data_seg();
        c->ss = (uint16_t)(L + JO_SEG_STACK);
        c->sp = JO_STACK_TOP;
    }
};

