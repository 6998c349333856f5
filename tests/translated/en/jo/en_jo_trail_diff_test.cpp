// The pose check, the trail with its images and the shot record's creation
// and freeing in the English build against their instructions rebuilt at
// their offsets and run by the interpreter: the shield times that draw
// four, three, two, one or no image, the empty entry skipped while the
// colour still advances, the phase wrap, the white flash of phase 0, the
// hurt pose's rules, a record made or refused at the 8000h edges and a
// record freed. Both runs must agree in registers, memory, instruction
// counts and polling points; the results are checked against a model of
// the description.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_trail_listing.h"
#include "tests/translated/ja/jo/jo_weapons_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace {

struct EnJoTrailDiff : JoWeaponsTest {
    EnJoTrailDiff() { program = &en_jo_module; }
    KtBytes trail, shots;
    void SetUp() override {
        JoWeaponsTest::SetUp();
        driver();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_trail_listing(data_seg()), &trail, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_shot_record_listing(), &shots, &error)) << error;
        for (int i = 0; i < 8; i++) set8((uint16_t)(0x282D + i), (uint8_t)(1 + i));
    }
    // The program as it stands in memory, with the listings at their offsets.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x2397, trail);
        kt_image_put(now, 0x4211, shots);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA)};
        kt_jo_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        return r.translation;
    }
    // The puts of the translated run (the second half of what the fake
    // driver saw; the first half is the interpreted run's, the same).
    std::vector<Put> translated_puts() {
        std::vector<Put> all = puts();
        EXPECT_EQ(all.size() % 2, 0u);
        std::vector<Put> first(all.begin(), all.begin() + (long)(all.size() / 2));
        std::vector<Put> second(all.begin() + (long)(all.size() / 2), all.end());
        EXPECT_EQ(first, second);
        return second;
    }
};

// Entry i of the trail before the frame: x 10 + i, y 50 + i, sprite 3200h + i.
struct Entry {
    uint16_t x, y, bx;
};

TEST_F(EnJoTrailDiff, TrailImagesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t timer;  // before the frame's count down
        uint8_t phase;   // before the frame's step
        int empty;       // entry (after the shift) at (0, 0), or -1
    } cases[] = {
        {"shield 150: four images", 151, 1, -1},  {"shield 101", 102, 0, -1},
        {"shield 100: four images", 101, 4, -1},  {"shield 99: three", 100, 2, -1},
        {"shield 75: three", 76, 3, -1},          {"shield 74: two", 75, 0, -1},
        {"shield 50: two", 51, 1, -1},            {"shield 49: one", 50, 2, -1},
        {"shield 25: one", 26, 3, -1},            {"shield 24: none", 25, 1, -1},
        {"shield 1: none", 2, 0, -1},             {"shield 0 after the count", 1, 0, -1},
        {"no shield", 0, 2, -1},                  {"an empty entry skipped", 151, 1, 2},
        {"the empty first of one", 50, 1, 6},
    };
    const uint16_t cam_x = 3, cam_y = 4, world_x = 24, world_y = 147;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry before[8];
        for (int i = 0; i < 8; i++) before[i] = {(uint16_t)(10 + i), (uint16_t)(50 + i), (uint16_t)(0x3200 + i)};
        if (c.empty >= 0) before[c.empty + 1] = {0, 0, 0x3300};
        run(0x23F8, jo_draw_afterimages, c.name, [&](CpuState*) {
            for (int i = 0; i < 8; i++) {
                set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i), before[i].x);
                set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 2), before[i].y);
                set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 4), before[i].bx);
            }
            set16(JO_AFTERIMAGE_TIMER, c.timer);
            set8(JO_AFTERIMAGE_PHASE, c.phase);
            set16(JO_CAMERA, cam_x);
            set16(JO_CAMERA + 2, cam_y);
            set16(JO_PLAYER_X, world_x);
            set16(JO_PLAYER_Y, world_y);
        });
        // The model: the shift, the newest position, then n images from
        // entry 2 (4 - n) on, every second one, coloured from phase + i.
        Entry after[8];
        for (int i = 0; i < 7; i++) after[i] = before[i + 1];
        after[7] = {world_x, world_y, before[7].bx};
        uint16_t timer = c.timer ? (uint16_t)(c.timer - 1) : 0;
        uint8_t phase = c.phase >= 4 ? 0 : (uint8_t)(c.phase + 1);
        int n = timer == 0 ? 0 : timer > 100 ? 4 : timer / 25;
        std::vector<Put> expect;
        for (int i = 0; i < n; i++) {
            const Entry& e = after[2 * (4 - n) + 2 * i];
            if (e.x == 0 && e.y == 0) continue;
            uint8_t colour = var8((uint16_t)(0x282D + phase + i));
            uint16_t bx = (uint16_t)((((e.bx >> 8) & 0x0F) | (uint8_t)(colour << 4)) << 8 | (e.bx & 0xFF));
            expect.push_back(sprite(5, bx, (uint16_t)(e.x - cam_x), (uint16_t)(e.y - cam_y)));
        }
        EXPECT_EQ(translated_puts(), expect);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i)), after[i].x) << i;
            EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 2)), after[i].y) << i;
            EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 4)), after[i].bx) << i;
        }
        EXPECT_EQ(var16(JO_AFTERIMAGE_TIMER), timer);
        EXPECT_EQ(var8(JO_AFTERIMAGE_PHASE), phase);
    }
}

TEST_F(EnJoTrailDiff, NewestSpriteAndHurtPoseAgreeWithTheirInstructions) {
    // The newest sprite: stored before the flash, which only phase 0 of a
    // running shield adds; SI kept.
    struct Flash {
        uint16_t timer;
        uint8_t phase;
        uint16_t bx_after;
    } flashes[] = {{5, 0, 0xF227}, {5, 1, 0x0227}, {0, 0, 0x0227}, {200, 4, 0x0227}};
    for (const Flash& f : flashes) {
        SCOPED_TRACE(f.timer * 10 + f.phase);
        KtDiffRun t = run(0x24B4, jo_trail_store_sprite, "newest sprite", [&](CpuState* c) {
            c->bx = 0x0227;
            set16(JO_AFTERIMAGE_TIMER, f.timer);
            set8(JO_AFTERIMAGE_PHASE, f.phase);
        });
        EXPECT_EQ(t.regs.w[1], f.bx_after);
        EXPECT_EQ(t.regs.w[4], 0x5555);  // SI
        EXPECT_EQ(var16(JO_PLAYER_TRAIL + 46), 0x0227);
    }
    // The hurt pose: FFh ends, then begins again while lives remain and the
    // hurt byte is set; only the flags change.
    struct Pose {
        uint8_t pose, lives, hurt, after;
    } poses[] = {{0xFF, 3, 0, 0}, {0xFF, 3, 1, 0xFF}, {5, 3, 1, 0xFF}, {5, 0, 1, 5}, {0xFF, 0, 1, 0}, {5, 3, 0, 5}};
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.pose * 100 + p.lives * 10 + p.hurt);
        KtDiffRun t = run(0x2397, jo_hurt_pose, "hurt pose", [&](CpuState*) {
            set8(JO_PLAYER_POSE, p.pose);
            set8(JO_HEALTH, p.lives);
            set8(JO_PLAYER_HURT, p.hurt);
        });
        EXPECT_EQ(var8(JO_PLAYER_POSE), p.after);
        for (int w = 0; w < 7; w++) EXPECT_EQ(t.regs.w[w], 0x1111 * (w + 1)) << w;
    }
}

TEST_F(EnJoTrailDiff, ShotRecordsAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t di, bp;
        bool made;
    } cases[] = {
        {"at 8000h both", 0x8000, 0x8000, true},
        {"x 8001h refused", 0x8001, 0x0040, false},
        {"y 8001h refused", 0x0040, 0x8001, false},
        {"x FFFFh refused", 0xFFFF, 0x0040, false},
        {"inside", 0x0012, 0x0034, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x4211, jo_4211, c.name, [&](CpuState* cp) {
            fill_shot(3, 0xEE);
            cp->ax = 0x4003;  // record 3, direction 40h
            cp->bx = 0x2004;  // height 20h, half width 4
            cp->cx = 0x1102;  // damage 2
            cp->dx = 0x2823;
            cp->di = c.di;
            cp->bp = c.bp;
        });
        JoShot s = shot(3);
        if (!c.made) {
            EXPECT_EQ(s.live, 0xEE);
            EXPECT_EQ(s.x, 0xEEEE);
        } else {
            EXPECT_EQ(s.live, 1);
            EXPECT_EQ(s.dir, 0x40);
            EXPECT_EQ(s.damage, 2);
            EXPECT_EQ(s.hit, 0xEE);  // not written
            EXPECT_EQ(s.xspeed, 0x23);
            EXPECT_EQ(s.yspeed, 0x28);
            EXPECT_EQ(s.spare, 0);
            EXPECT_EQ(s.slot, 3);
            EXPECT_EQ(s.slot2, 3);
            EXPECT_EQ(s.state, 0);
            EXPECT_EQ(s.counter, 0);
            EXPECT_EQ(s.step_x, 0);
            EXPECT_EQ(s.step_y, 0);
            EXPECT_EQ(s.half_width, 4);
            EXPECT_EQ(s.height, 0x20);
            EXPECT_EQ(s.x, c.di);
            EXPECT_EQ(s.x_frac, 0x8000);
            EXPECT_EQ(s.y, c.bp);
            EXPECT_EQ(s.y_frac, 0x8000);
            EXPECT_EQ(s.turn, 0xEE);
        }
        EXPECT_EQ(t.regs.w[0], 0x4003);  // every register kept
        EXPECT_EQ(t.regs.w[4], 0x5555);
    }
    // Freeing: byte +0 of record AL, SI its record, AX kept.
    for (uint8_t n : {0, 8}) {
        SCOPED_TRACE(n);
        KtDiffRun t = run(0x4277, jo_4277, "free", [&](CpuState* c) {
            fill_shot(n, 0x01);
            c->ax = (uint16_t)(0x7700 | n);
        });
        EXPECT_EQ(var8(shot_at(n)), 0);
        EXPECT_EQ(var8((uint16_t)(shot_at(n) + 1)), 1);
        EXPECT_EQ(t.regs.w[4], shot_at(n));
        EXPECT_EQ(t.regs.w[0], 0x7700 | n);
    }
}

}  // namespace
