// What the host-service tests share: the placed program with a fake stage
// overlay, the fake graphics driver in the driver area and the fake story
// overlay in the story area; a service called the way the overlays call it
// (a far call of one of the two dispatchers from the overlay's code segment,
// with the service table word of the synthetic image naming the routine);
// a stand-in, answered by the recorder while the routine has no
// translation, for the story dispatcher; a model of the direction of a
// displacement.
#pragma once
#include <string.h>

#include <gtest/gtest.h>

#include "tests/translated/ja/jo/jo_player_fixture.h"
#include "translated/ja/jo/jo_objects.h"

enum KtOverlay { KT_STAGE, KT_STORY, KT_VISUAL };

// The service number the tests call through (the routine under test is put
// into its table word): 0, so that the doubled AX equals the one passed.
enum { KT_SERVICE = 0 };

// The direction of (dx, dy) on the 256-step circle from the 64 thresholds at
// CS:6DE2h of the image, as the direction routine's description has it;
// carry set only for (0, 0).
static inline uint8_t kt_direction_model(CpuState* cpu, uint16_t L, int16_t dx, int16_t dy, bool* carry) {
    *carry = false;
    if (dx == 0) {
        if (dy == 0) *carry = true;
        return dy > 0 ? 0x80 : 0x00;
    }
    uint8_t base, mask;
    if (dx > 0) {
        base = dy >= 0 ? 0x40 : 0x00;
        mask = dy >= 0 ? 0x00 : 0x3F;
    } else {
        base = dy >= 0 ? 0x80 : 0xC0;
        mask = dy >= 0 ? 0x3F : 0x00;
    }
    uint32_t ax = dx < 0 ? (uint32_t)(-(int32_t)dx) : (uint32_t)dx;
    uint32_t ay = dy < 0 ? (uint32_t)(-(int32_t)dy) : (uint32_t)dy;
    if (dy == -32768) {
        ax >>= 5;
        ay >>= 5;
        if (ax == 0) return base;
    }
    uint32_t q = (ay << 5) / ax;
    unsigned i = 0;
    while (i < 64 && kt_peek16(*cpu, kt_lin(L, (uint16_t)(JO_DIRECTION_THRESHOLDS + 2 * i))) < q) i++;
    return (uint8_t)(base + (i ^ mask));
}

struct JoServicesTest : JoPlayerTest {
    uint16_t load_seg() const { return L; }
    uint16_t E = 0;  // the stage overlay's segment (and the visual overlay's)
    uint16_t S = 0;  // the story overlay's segment

    void SetUp() override {
        JoPlayerTest::SetUp();
        E = (uint16_t)(L + JO_SEG_ENEMY_AREA);
        S = (uint16_t)(L + JO_SEG_STORY_AREA);
        kt_jo_place_enemy(cpu, kt_jo_enemy_file());
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        kt_poke_bytes(*cpu, kt_lin(S, 0), kt_jo_story_file(1));
        kt_jo_story_data = data_seg();
        kt_jo_add_fakes();
        stand_ins();
    }

    // The recorder's answers for the routines without translation that the
    // services reach (after a recorder reset, again).
    void stand_ins() {
        // The story dispatcher: push BP; BP = 6360h + 2n; the near call
        // through its word (return 6408h); pop BP; far return.
        kt_jo_answer(0x63FC, [](CpuState* c) {
            jo_push16(c, c->bp);
            c->ax = (uint16_t)(c->ax << 1);
            c->bp = (uint16_t)(JO_STORY_SERVICE_TABLE + c->ax);
            if (rt_near_call_indirect(c, rt_read16(c, c->cs, c->bp), 0x6408)) return;
            c->bp = jo_pop16(c);
            rt_retf(c, 0);
        });
    }

    // The synthetic image's two service tables and the stand-in, as the
    // builder writes them, into the placed program (the stand-in answered).
    void put_service_tables() {
        kt_jo_answer_stand_ins();
        KtImage with = image;
        kt_jo_put_service_tables(with);
        const struct {
            uint16_t from, to;
        } ranges[] = {{JO_ENEMY_SERVICE_TABLE, JO_ENEMY_SERVICE_TABLE + 2 * KT_JO_ENEMY_SERVICES},
                      {JO_STORY_SERVICE_TABLE, JO_STORY_SERVICE_TABLE + 2 * KT_JO_STORY_SERVICES},
                      {KT_JO_STAND_IN_DL0, KT_JO_STAND_IN_DL0 + 3}};
        for (const auto& r : ranges)
            memcpy(cpu->mem + (size_t)L * 16 + r.from, with.file.data() + r.from, (size_t)(r.to - r.from));
    }

    // The segment the overlay runs in.
    uint16_t overlay_seg(KtOverlay o) const { return o == KT_STORY ? S : E; }

    // The routine at `off` under service KT_SERVICE of the overlay's table.
    void name_service(KtOverlay o, uint16_t off) {
        set_cs16((uint16_t)((o == KT_STAGE ? JO_ENEMY_SERVICE_TABLE : JO_STORY_SERVICE_TABLE) + 2 * KT_SERVICE),
                 off);
    }

    // The overlay's far call of its dispatcher with AX = KT_SERVICE and the
    // other registers as they stand (CS = the overlay's segment): true when
    // it came back to the overlay.
    bool serve(KtOverlay o, uint16_t off) {
        name_service(o, off);
        cpu->cs = overlay_seg(o);
        cpu->ax = KT_SERVICE;
        uint16_t sp = cpu->sp;
        rt_far_call_checked(cpu, L, o == KT_STAGE ? JO_ENEMY_SERVICE_DISPATCH : 0x63FC, 0x0ABC);
        return cpu->cs == overlay_seg(o) && cpu->sp == sp;
    }

    // The calls that reached one offset.
    std::vector<KtJoCall> calls_at(uint16_t off) {
        std::vector<KtJoCall> v;
        for (const KtJoCall& c : kt_jo_calls)
            if (c.off == off) v.push_back(c);
        return v;
    }

    // Bytes in the data segment.
    void fill(uint16_t off, size_t n, uint8_t v) {
        for (size_t i = 0; i < n; i++) set8((uint16_t)(off + i), v);
    }
};
