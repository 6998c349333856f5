// The player drawing and the map layers in the English build against their
// instructions rebuilt at their offsets and run by the interpreter: the
// trail's images by shield time, the empty entry skipped while the colour
// still advances, the phase-0 flash, the hurt pose, the shot record made or
// refused at the 8000h edges and freed, the swing sprite with its hit box
// and inner entries, the rope's line and its bounds, the shot sprites, the
// player sprite with the blink, the death frames, the stage-cleared sprite
// and the silhouette, the special mode, the pose rules and their inner
// entries; the view-offset clamp, the main, back and front layers, the
// service-7 map, the redraw service and the locked doors. Both runs must
// agree in registers, memory, instruction counts and polling points; the
// results are checked against a model of the description, the driver calls
// as the fake driver saw them.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_drawing_listing.h"
#include "tests/translated/ja/jo/jo_weapons_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_drawing_diff_test {

namespace {

// Fixture that assembles the listings in SetUp and, for each case, runs one entry through the
// interpreter and through its translated function. The tests set variables inside the callback
// given to run(), read them back with var8 and var16 afterwards, and take the driver calls from
// translated_puts(). The later fixtures derive from this one and add their tables after its SetUp.
struct EnJoTrailDiff : JoWeaponsTest {
    // The constructor sets the module because googletest constructs the fixture before it calls
    // SetUp, so the base SetUp already finds the English program chosen.
    EnJoTrailDiff() { program = &en_jo_module; }
    // Machine code of the listings, one buffer for each block that run() lays into the image.
    // googletest builds a new fixture for each test, so these are assembled again for each.
    KtBytes trail, shots, weapon, drawing, player_drawing, pose, layers, redraw;
    void SetUp() override {
        JoWeaponsTest::SetUp();
        driver();
        std::string error;
        // A failed ASSERT leaves this SetUp at once and googletest then skips the test body, so no
        // case runs with a missing listing. A derived SetUp still goes on to fill its tables.
        ASSERT_TRUE(kt_nasm(en_jo_trail_listing(data_seg()), &trail, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_shot_record_listing(), &shots, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_weapon_listing(), &weapon, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_shot_drawing_listing(), &drawing, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_draw_player_listing(), &player_drawing, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_pose_listing(), &pose, &error)) << error;
        // This listing takes the map segment as a number, just as the trail and redraw listings
        // take the data segment. The values must belong to the load segment L that run() uses, or
        // the assembled code would address other memory than the translated function.
        ASSERT_TRUE(kt_nasm(en_jo_layers_listing((uint16_t)(L + JO_SEG_MAP)), &layers, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_redraw_listing(data_seg()), &redraw, &error)) << error;
        // Eight colours, 1 to 8, are enough for the trail: the phase goes up to 4 and an image
        // adds at most 3, so the highest index is 7. The offset 282Dh is also a code entry tested
        // further down; the two lie in different segments.
        for (int i = 0; i < 8; i++) set8((uint16_t)(0x282D + i), (uint8_t)(1 + i));
    }
    // The program as it stands in memory, with the listings at their offsets.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more,
                  std::vector<uint16_t> pushed = {}) {
        // The listings go into a copy, so the fixture's image stays as it was loaded. The copy's
        // contents are then taken from live memory, because the tables written by the SetUp
        // methods exist there and not in the loaded file.
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        // Each offset must be the one its listing was written for, since near calls and jumps
        // between the blocks are relative. An entry such as 23F8h or 2613h then falls inside the
        // block placed before it.
        kt_image_put(now, 0x2397, trail);
        kt_image_put(now, 0x4211, shots);
        kt_image_put(now, 0x24CE, weapon);
        kt_image_put(now, 0x3E27, drawing);
        kt_image_put(now, 0x2210, player_drawing);
        kt_image_put(now, 0x27A0, pose);
        kt_image_put(now, 0x5486, layers);
        kt_image_put(now, 0x65FD, redraw);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        // Words already on the stack at the entry. Routines entered at their start need none; an
        // inner entry needs what the skipped beginning would have saved, or its final pops would
        // take the wrong words.
        s.pushed = pushed;
        // Pairs the offsets 0E6Ch and 2785h, which are called from the blocks, with the functions
        // that stand for them.
        s.callees = {{0x0E6C, jo_grp_call}, {0x2785, jo_sync_player_position}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA)};
        // The call log must be empty here, because translated_puts() splits it in the middle and
        // takes the halves for the two runs of this one case. Calls left from an earlier case
        // would shift that middle.
        kt_jo_calls.clear();
        // The setup first gives the registers known marks and the segments and stack their usual
        // values, and calls `more` last. A test can therefore replace a mark or a segment, as the
        // redraw test does with DS.
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        // Equal state alone would not show that the routine finished, so the interpreted run must
        // also have ended by returning.
        EXPECT_EQ(r.listing.end, "return") << name;
        return r.translation;
    }
    // The puts of the translated run (the second half of what the fake
    // driver saw; the first half is the interpreted run's, the same).
    std::vector<Put> translated_puts() {
        // Call this after a run() and before the next one, which clears the log. Should the two
        // halves differ, the test fails here, before any comparison with a model.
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
    // One trail entry as it lies in memory: six bytes, x at +0, y at +2 and the sprite word at +4.
    // In the sprite word the high nibble is the colour, the next nibble is kept when an image is
    // coloured, and the low byte is the sprite number.
    uint16_t x, y, bx;
};

// The timer is counted down before it is used, so each case starts one above the value in its
// name. Starting at 100 leaves 99, and 99 / 25 gives three images; starting at 101 leaves 100 and
// gives four. The cases stand on both sides of each multiple of 25.
TEST_F(EnJoTrailDiff, TrailImagesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t timer;  // before the frame's count down
        uint8_t phase;   // before the frame's step
        // Counted after the shift, so 6 is the highest useful value: entry 7 is overwritten with
        // the player's position.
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
    // The camera and world values differ on both axes, so a swapped x and y or a missed
    // subtraction changes the expected sprites.
    const uint16_t cam_x = 3, cam_y = 4, world_x = 24, world_y = 147;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry before[8];
        for (int i = 0; i < 8; i++) before[i] = {(uint16_t)(10 + i), (uint16_t)(50 + i), (uint16_t)(0x3200 + i)};
        // The shift moves each entry down by one, so the entry to be found empty at c.empty is
        // cleared one place higher. Its sprite word stays nonzero, which shows that x and y alone
        // decide whether an entry is skipped.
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
        // The newest entry takes the world position but keeps its old sprite word, which therefore
        // stands in entries 6 and 7 until the player drawing stores the new one through the
        // routine at 24B4h.
        after[7] = {world_x, world_y, before[7].bx};
        // The count stops at 0. Without the test an idle timer would wrap to FFFFh and give four
        // images.
        uint16_t timer = c.timer ? (uint16_t)(c.timer - 1) : 0;
        // The phase runs 0 to 4 and then starts again. It moves on even when the shield is off, as
        // the case with timer 0 and phase 2 shows.
        uint8_t phase = c.phase >= 4 ? 0 : (uint8_t)(c.phase + 1);
        // Above 100 the number is held at 4, the most the eight entries can give at every second
        // one. The division covers the rest: 75 gives 3, 74 gives 2, 24 gives none.
        int n = timer == 0 ? 0 : timer > 100 ? 4 : timer / 25;
        std::vector<Put> expect;
        for (int i = 0; i < n; i++) {
            // The start moves up as images drop out, so the oldest go first: four images use
            // entries 0, 2, 4 and 6, three use 2, 4 and 6, and one uses 6. Entry 7, the player's
            // present place, is not drawn.
            const Entry& e = after[2 * (4 - n) + 2 * i];
            // The loop index still advances over an empty entry, so the images after it keep the
            // colours they would have had.
            if (e.x == 0 && e.y == 0) continue;
            uint8_t colour = var8((uint16_t)(0x282D + phase + i));
            // Replaces the top nibble with the colour. In the first case the phase becomes 2;
            // image 1 is entry 2 after the shift, x 13, y 53, sprite 3203h, and its colour is 4,
            // giving 4203h at x 10, y 49.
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
        // The flash sets the top nibble of BH, so 0227h comes back as F227h. The caller draws with
        // this BX, while the trail keeps the plain word.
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
        // Offset 46 is 6 * 7 + 4, the sprite word of entry 7. It must be free of the flash nibble
        // in all four cases, or later afterimages would inherit the flash.
        EXPECT_EQ(var16(JO_PLAYER_TRAIL + 46), 0x0227);
    }
    // The hurt pose: FFh ends, then begins again while lives remain and the
    // hurt byte is set; only the flags change.
    struct Pose {
        // The two steps work in order: FFh first becomes 0, then FFh is set again if there are
        // lives and a hurt byte. With no lives, FFh ends as 0 even though the hurt byte is set,
        // and pose 5 stays 5.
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
        // The marks are 1111h times the index plus one. The order in w is AX, BX, CX, DX, SI, DI,
        // BP, which is not the processor's own register numbering, so index 1 is BX and index 4 is
        // SI.
        for (int w = 0; w < 7; w++) EXPECT_EQ(t.regs.w[w], 0x1111 * (w + 1)) << w;
    }
}

// The caller packs the whole record into registers: AL number, AH direction, BH height, BL half
// width, CL damage, DL and DH the two speeds, DI and BP the place. The place is compared without
// sign, so 8000h is still accepted, while 8001h and FFFFh, a place just left of or above zero, are
// refused.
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
            // The record is filled with EEh first, so a byte that still reads EEh afterwards was
            // not written. This tells a refused shot from one made with zeros.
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
            // The routine leaves this byte and the turn byte alone, so a reused record keeps the
            // old values until something else sets them.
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
            // With each byte set to 1, the checks on +0 and +1 show that freeing clears the live
            // byte and leaves its neighbour; the rest of the record is not wiped. Records 0 and 8
            // are the first and last of the nine.
            fill_shot(n, 0x01);
            // AH holds 77h to show that the record number is taken from AL alone.
            c->ax = (uint16_t)(0x7700 | n);
        });
        EXPECT_EQ(var8(shot_at(n)), 0);
        EXPECT_EQ(var8((uint16_t)(shot_at(n) + 1)), 1);
        // Unlike the routine that makes a record, this one changes SI, so a caller must not expect
        // its own SI back.
        EXPECT_EQ(t.regs.w[4], shot_at(n));
        EXPECT_EQ(t.regs.w[0], 0x7700 | n);
    }
}

}  // namespace

namespace {

// The weapon drawing: weapon table t (0 level, 1 crouching, 2 upward) entry
// e (0-9) holds x 10t + e, y -e and sprite 0300h + 10h t + e.
struct EnJoWeaponDiff : EnJoTrailDiff {
    // Ten entries of six bytes fill 3Ch bytes, so the three tables follow each other without a
    // gap: 2702h + 3Ch is 273Eh and that + 3Ch is 277Ah. An eleventh entry would overwrite the
    // start of the next table.
    static constexpr uint16_t tables[3] = {0x2702, 0x273E, 0x277A};
    void SetUp() override {
        EnJoTrailDiff::SetUp();
        // The values differ for each table and entry, so a wrong table or index shows in the x,
        // the y and the sprite number. The high byte 03h is there to be replaced: the drawing uses
        // its own slot number.
        for (int t = 0; t < 3; t++)
            for (int e = 0; e < 10; e++) {
                set16((uint16_t)(tables[t] + 6 * e), (uint16_t)(10 * t + e));
                set16((uint16_t)(tables[t] + 6 * e + 2), (uint16_t)-e);
                set16((uint16_t)(tables[t] + 6 * e + 4), (uint16_t)(0x0300 + 0x10 * t + e));
            }
    }
    // The player at view (20, 100), view offset (1, 2), world (wx, wy),
    // camera (3, 4), 3 lives, not on the rope; then `more`.
    void player(uint16_t wx, uint16_t wy) {
        set({B(JO_HEALTH, 3), B(JO_PLAYER_HOOKED, 0), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 100),
             W(JO_VIEW_OFFSET, 1), W(JO_VIEW_OFFSET + 2, 2), W(JO_PLAYER_X, wx), W(JO_PLAYER_Y, wy), W(JO_CAMERA, 3),
             W(JO_CAMERA + 2, 4)});
    }
    // The hit box the description gives for a swing stage, or none.
    struct Box {
        // False when the stage has no box or when the shot routine refuses the place; the other
        // members then have no meaning for the checks.
        bool made;
        uint16_t x, y, size;  // size: height << 8 | half width
    };
    // Model of the hit box. A level or crouching swing has one in stages 3 to 6, an upward swing
    // in stages 4 to 6; 0 and FFh fall outside both ranges. For stage 3 facing right at (40, 100)
    // the box is at x 47, y 70 with height 8 and half width 8.
    static Box box(uint8_t stage, uint8_t up, uint8_t crouch, uint16_t facing, uint16_t wx, uint16_t wy) {
        if (stage < (up == 1 ? 4 : 3) || stage > 6) return {false, 0, 0, 0};
        Box b;
        if (up == 1) {
            b = {true, wx, (uint16_t)(wy - 0x2E), 0x3201};
        } else {
            b.x = (uint16_t)(facing == 1 ? wx + 7 : wx - 7);
            b.y = (uint16_t)(wy - 0x1E + (crouch == 1 ? 0x10 : 0));
            // Near the left edge the half width shrinks to x, so that x minus half width does not
            // go below 0. World x 12 facing left gives box x 5 and size 0805h; FFFAh facing right
            // wraps to x 1 and gives 0801h.
            b.size = (int16_t)(b.x - 8) < 0 ? (uint16_t)(0x0800 | (b.x & 0xFF)) : 0x0808;
        }
        // The box is stored as shot record 0 and falls under the same limits as other shots. World
        // y 10h gives 10h - 1Eh = FFF2h, which is above 8000h, so no box is made.
        b.made = b.x <= 0x8000 && b.y <= 0x8000;
        return b;
    }
};
// Before C++17 a static constexpr array that is indexed at run time needs this definition outside
// the class, or the link can fail. From C++17 on it is redundant but still allowed.
constexpr uint16_t EnJoWeaponDiff::tables[3];

// Each case starts with a live record 0, as if the box of the previous frame were still there, and
// checks both results of the routine: the sprite sent to the driver and the new state of that
// record.
TEST_F(EnJoWeaponDiff, SwingAndItsHitBoxAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t stage, up, crouch;
        uint16_t facing, wx, wy;
    } cases[] = {
        {"stage 1 right", 1, 0, 0, 1, 40, 100},      {"stage 3 right: box", 3, 0, 0, 1, 40, 100},
        {"stage 6 left: box", 6, 0, 0, 0xFFFF, 40, 100}, {"stage 7 left: entry 4", 7, 0, 0, 0xFFFF, 40, 100},
        {"crouching stage 4", 4, 0, 1, 1, 40, 100},  {"crouch byte 2: table, no lower box", 4, 0, 2, 1, 40, 100},
        {"upward stage 3: no box", 3, 1, 0, 1, 40, 100}, {"upward stage 4", 4, 1, 0, 0xFFFF, 40, 100},
        {"upward stage 6", 6, 1, 1, 1, 40, 100},     {"box x below 8: its width", 5, 0, 0, 0xFFFF, 12, 100},
        {"box x 1", 3, 0, 0, 1, 0xFFFA, 100},        {"box x above 8000h: none", 4, 0, 0, 1, 0x7FFD, 100},
        {"box y above 8000h: none", 4, 0, 0, 1, 40, 0x10},
        {"stage 0: nothing", 0, 0, 0, 1, 40, 100},   {"stage FFh: nothing", 0xFF, 0, 0, 1, 40, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x24CE, jo_draw_weapon, c.name, [&](CpuState*) {
            player(c.wx, c.wy);
            set({B(JO_PLAYER_ATTACK, c.stage), B(JO_PLAYER_ATTACK_UP, c.up), B(JO_PLAYER_CROUCH, c.crouch),
                 W(JO_PLAYER_FACING, c.facing)});
            fill_shot(0, 0xEE);
            set8(shot_at(0), 1);
        });
        std::vector<Put> expect;
        if (c.stage != 0 && c.stage != 0xFF) {
            // Any nonzero crouch byte picks the crouching table, but the box is lowered at exactly
            // 1, so byte 2 gives the low sprite with the high box. An upward swing comes before
            // both.
            int t = c.up == 1 ? 2 : c.crouch != 0 ? 1 : 0;
            // Stages above 5 share the fifth entry, and the entries for facing right follow the
            // five for facing left. Stage 7 facing left is entry 4; stage 3 facing right is entry
            // 2 + 5 = 7.
            int e = (c.stage > 5 ? 5 : c.stage) - 1 + (c.facing == 1 ? 5 : 0);
            uint16_t bx = (uint16_t)(0x0300 + 0x10 * t + e + (c.up == 1 ? 0x0C : 0));
            // Only the low byte of the table's sprite word is used; the high byte becomes 01h.
            // Stage 3 facing right reads 0307h and draws 0107h at x 19 + 7 = 26, y 98 - 7 = 91.
            bx = (uint16_t)(0x0100 | (bx & 0xFF));
            // A level or crouching swing to the left lies six sprites further on. Stage 6 facing
            // left reads 0304h and draws 010Ah. Upward swings have their own step of 0Ch instead,
            // whichever way the player faces.
            if (c.up != 1 && c.facing != 1) bx = (uint16_t)(bx + 6);
            expect.push_back(sprite(4, bx, (uint16_t)(20 - 1 + 10 * t + e), (uint16_t)(100 - 2 - e)));
        }
        EXPECT_EQ(translated_puts(), expect);
        Box b = box(c.stage, c.up, c.crouch, c.facing, c.wx, c.wy);
        JoShot s = shot(0);
        // Record 0 is freed before a new box is tried, so a stage without a box ends the old one.
        // The x still reading EEEEh shows that nothing else was written.
        if (!b.made) {
            EXPECT_EQ(s.live, 0);
            EXPECT_EQ(s.x, 0xEEEE);
        } else {
            EXPECT_EQ(s.live, 1);
            EXPECT_EQ(s.dir, 0);
            EXPECT_EQ(s.damage, 3);
            EXPECT_EQ(s.x, b.x);
            EXPECT_EQ(s.y, b.y);
            EXPECT_EQ(s.half_width, b.size & 0xFF);
            EXPECT_EQ(s.height, b.size >> 8);
        }
    }
    // No lives: record 0 freed, nothing drawn.
    run(0x24CE, jo_draw_weapon, "no lives", [&](CpuState*) {
        player(40, 100);
        set({B(JO_HEALTH, 0), B(JO_PLAYER_ATTACK, 4)});
        set8(shot_at(0), 1);
    });
    EXPECT_EQ(translated_puts(), std::vector<Put>{});
    // The old box must go when the lives run out too, or it would stay live with no swing behind
    // it.
    EXPECT_EQ(var8(shot_at(0)), 0);
}

TEST_F(EnJoWeaponDiff, HitBoxInnerEntriesAgreeWithTheirInstructions) {
    // Entered after the saves, with the flags of the compare they follow:
    // 260Dh makes the upward box on CF and returns without; 2613h returns on
    // CF and goes on with the test against 7 without.
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t al;
        bool cf, made;
        uint16_t x, size;
    } cases[] = {
        {"260Dh with CF: upward box", 0x260D, jo_260d, 5, true, true, 40, 0x3201},
        {"260Dh without CF: none", 0x260D, jo_260d, 5, false, false, 0, 0},
        {"2613h with CF: none", 0x2613, jo_2613, 5, true, false, 0, 0},
        {"2613h without CF: level box", 0x2613, jo_2613, 5, false, true, 47, 0x0808},
        {"2613h without CF, stage 7: none", 0x2613, jo_2613, 7, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the stack the entry expects to unwind: AX, CX, DX, BX, SP, BP, SI
        // and DI in the order PUSHA stores them, then two segment words. They match the register
        // marks, and the saved SP value does not matter because POPA skips it.
        KtDiffRun t = run(c.entry, c.fn, c.name,
                          [&](CpuState* cp) {
                              player(40, 100);
                              set({B(JO_PLAYER_CROUCH, 0), W(JO_PLAYER_FACING, 1)});
                              fill_shot(0, 0xEE);
                              // AX is given the stage here, so finding 1111h in it at the end
                              // proves that it was restored from the stack.
                              cp->ax = c.al;
                              if (c.cf) cp->flags |= RT_CF;
                          },
                          {0x1111, 0x3333, 0x4444, 0x2222, 0xFFFC, 0x7777, 0x5555, 0x6666, data_seg(), data_seg()});
        JoShot s = shot(0);
        // These entries lie behind the step that frees record 0, so without a box the record keeps
        // its EEh instead of becoming 0 as in the full routine.
        EXPECT_EQ(s.live, c.made ? 1 : 0xEE);
        if (c.made) {
            EXPECT_EQ(s.x, c.x);
            EXPECT_EQ(s.half_width, c.size & 0xFF);
            EXPECT_EQ(s.height, c.size >> 8);
        }
        EXPECT_EQ(t.regs.w[0], 0x1111);  // the saved registers back
        EXPECT_EQ(t.regs.w[4], 0x5555);
    }
}

TEST_F(EnJoWeaponDiff, RopeAgreesWithItsInstructions) {
    // Anchor (ax, ay), angle a; the line from the anchor's end of the rope
    // to the hand, two pixels wide, unless a coordinate has bit 15 set.
    struct Case {
        const char* name;
        uint16_t ax, ay, wx, wy;
        uint8_t angle;
        bool drawn;
    } cases[] = {
        {"hanging right of the anchor", 30, 40, 34, 120, 0x60, true},
        {"straight down", 30, 40, 30, 120, 0x80, true},
        {"swung left", 30, 40, 26, 110, 0xA0, true},
        {"hand above the screen", 30, 40, 30, 0x20, 0x80, false},
        {"anchor left of the screen", 1, 40, 30, 120, 0xC0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The swing stage is set to 4 on purpose: off the rope it would draw a weapon and make a
        // box. Two line calls and a freed record 0 show that the rope takes precedence.
        run(0x24CE, jo_draw_weapon, c.name, [&](CpuState*) {
            player(c.wx, c.wy);
            set({B(JO_PLAYER_HOOKED, 1), W(JO_SWING_PIVOT_X, c.ax), W(JO_SWING_PIVOT_Y, c.ay), B(JO_SWING_ANGLE, c.angle),
                 B(JO_PLAYER_ATTACK, 4)});
        });
        // Map x counts bytes and the line is given in eighths of a byte, hence the shift by 3
        // after the camera is taken off. The angle then moves the line's end away from the anchor.
        // With the anchor at x 1 the base is (1 - 3) * 8 = -16, which leads to the case that is
        // not drawn.
        int16_t cx = (int16_t)(((c.ax - 3) << 3) + hi(vx(c.angle), 7));
        int16_t dx = (int16_t)(c.ay - 4 - 4 + hi(vy(c.angle), 5));
        // The hand is 2Ch lines above the player's y. At (34, 120) it is at 31 * 8 = 248 and 120 -
        // 4 - 44 = 72; at y 20h it would be at -16, which has bit 15 set, and neither line is
        // drawn.
        uint16_t si = (uint16_t)((c.wx - 3) << 3), di = (uint16_t)(c.wy - 4 - 0x2C);
        std::vector<Put> p = translated_puts();
        ASSERT_EQ(p.size(), c.drawn ? 2u : 0u);
        for (size_t i = 0; i < p.size(); i++) {
            EXPECT_EQ(p[i].service, 19);
            EXPECT_EQ(p[i].bx & 0xFF, 0x0B);
            // The second line is the first moved right by one at both ends, which gives the rope
            // its width.
            EXPECT_EQ(p[i].cx, (uint16_t)(cx + i));
            EXPECT_EQ(p[i].dx, (uint16_t)dx);
            EXPECT_EQ(p[i].si, (uint16_t)(si + i));
            EXPECT_EQ(p[i].di, di);
        }
        EXPECT_EQ(var8(shot_at(0)), 0);  // record 0 freed, no box on the rope
    }
    // The inner entry keeps the CX it is entered with.
    run(0x2590, jo_2590, "from CX", [&](CpuState* cp) {
        player(34, 120);
        set({W(JO_SWING_PIVOT_Y, 40), B(JO_SWING_ANGLE, 0x80)});
        cp->cx = 0x0100;
    });
    std::vector<Put> p = translated_puts();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].cx, (uint16_t)(0x0100 + hi(vx(0x80), 7)));
}

}  // namespace

namespace {

TEST_F(EnJoWeaponDiff, ShotDrawingAgreesWithItsInstructions) {
    // Weapon 4's step rows (28B7h) x 1 + i, y 2 + i, sprite 0540h + i; its
    // direction rows (28CFh) x 20 + i, y 30 + i, sprite 0560h + i, chosen
    // through 28FFh (direction nibble n to row 7 - n / 2).
    for (int i = 0; i < 4; i++) {
        // The tables of this test lie end to end: four rows of six bytes from 28B7h reach 28CFh,
        // eight more reach 28FFh. The row counts must stay as they are, or one loop would
        // overwrite what another has set.
        set16((uint16_t)(0x28B7 + 6 * i), (uint16_t)(1 + i));
        set16((uint16_t)(0x28B7 + 6 * i + 2), (uint16_t)(2 + i));
        set16((uint16_t)(0x28B7 + 6 * i + 4), (uint16_t)(0x0540 + i));
    }
    for (int i = 0; i < 8; i++) {
        set16((uint16_t)(0x28CF + 6 * i), (uint16_t)(20 + i));
        set16((uint16_t)(0x28CF + 6 * i + 2), (uint16_t)(30 + i));
        set16((uint16_t)(0x28CF + 6 * i + 4), (uint16_t)(0x0560 + i));
    }
    for (int n = 0; n < 16; n++) set8((uint16_t)(0x28FF + n), (uint8_t)(7 - n / 2));
    // The part of a shot record that the drawing reads. The rows go to records 1 to 8, since
    // record 0 belongs to the swing's hit box.
    struct Rec {
        uint8_t live, dir, slot, state;
        uint16_t counter, x, y;
    };
    // Record n + 1: live or not, direction, slot byte, +9, counter, place.
    const Rec recs[8] = {
        {1, 0x40, 1, 0, 0, 40, 60},    {0, 0x40, 2, 0, 0, 41, 61}, {1, 0xC0, 3, 0, 3, 42, 62},
        {1, 0x90, 4, 1, 5, 43, 63},    {1, 0x10, 5, 1, 6, 44, 64}, {2, 0x40, 6, 0, 0, 45, 65},
        {1, 0xF0, 7, 0, 6, 46, 66},    {1, 0x00, 8, 1, 7, 47, 67},
    };
    // Weapon 4 takes its sprites from the tables; 2 stands for the other path, one fixed sprite
    // that flickers. The same records serve both.
    for (uint8_t weapon : {4, 2}) {
        SCOPED_TRACE(weapon);
        run(0x3E27, jo_draw_shots, "shots", [&](CpuState*) {
            player(40, 100);
            set({B(JO_PLAYER_ATTACK, 0), B(JO_SPECIAL_WEAPON, weapon)});
            for (int n = 0; n < 8; n++) {
                const Rec& r = recs[n];
                uint16_t at = shot_at(n + 1);
                set8(at, r.live);
                set8((uint16_t)(at + 1), r.dir);
                set8((uint16_t)(at + 7), r.slot);
                set8((uint16_t)(at + 9), r.state);
                set16((uint16_t)(at + 10), r.counter);
                set16((uint16_t)(at + 20), r.x);
                set16((uint16_t)(at + 24), r.y);
            }
        });
        std::vector<Put> expect;
        for (const Rec& r : recs) {
            // Compared with exactly 1: the record whose live byte is 2 must not be drawn either.
            if (r.live != 1) continue;
            uint16_t bx, cx = r.x, dx = r.y;
            if (weapon == 4) {
                // State 1 picks a row by direction, otherwise the counter changes the row every
                // second count. Direction 90h is nibble 9, row 7 - 4 = 3, sprite 0163h. In the
                // third record counter 3 gives row 1, sprite 0141h, and direction bit 7 adds 4, so
                // 0145h is drawn at x 42 + 2 - 4 = 40, y 62 + 3 - 6 = 59.
                uint16_t row = r.state == 1 ? (uint16_t)(0x28CF + 6 * (7 - (r.dir >> 4) / 2))
                                            : (uint16_t)(0x28B7 + 6 * ((r.counter >> 1) & 3));
                bx = (uint16_t)(0x0100 | (var16((uint16_t)(row + 4)) & 0xFF));
                if (r.state != 1 && (r.dir & 0x80)) bx = (uint16_t)(bx + 4);
                cx = (uint16_t)(cx + var16(row));
                dx = (uint16_t)(dx + var16((uint16_t)(row + 2)));
            } else {
                // The top nibble is set when slot plus counter is even, so a shot flickers as its
                // counter moves and neighbouring slots flicker in turn. Slot 1 at counter 0 draws
                // 0233h, slot 3 at counter 3 draws F233h.
                bx = (uint16_t)(0x0233 | (((r.slot + r.counter) & 1) == 0 ? 0xF000 : 0));
            }
            expect.push_back(sprite(5, bx, (uint16_t)(cx - 3 - 1), (uint16_t)(dx - 4 - 2)));
        }
        EXPECT_EQ(translated_puts(), expect);
    }
}

}  // namespace

namespace {

// The player drawing: the pose offsets n, -n; the rope's x adjustments
// -1 .. -3 (facing left, 290Fh) and 4 .. 6 (2915h); the push rows (27BCh
// facing right, 27ECh left) sprite 60h + i, x 2 + i, y 3 + i; stage-clear
// poses 100 + step.
struct EnJoDrawPlayerDiff : EnJoWeaponDiff {
    void SetUp() override {
        EnJoWeaponDiff::SetUp();
        for (int n = 0; n < 0x50; n++) {
            set16((uint16_t)(JO_POSE_OFFSETS + 4 * n), (uint16_t)n);
            set16((uint16_t)(JO_POSE_OFFSETS + 4 * n + 2), (uint16_t)-n);
        }
        for (int i = 0; i < 3; i++) {
            // Signed bytes two apart, one for each of the three rope poses 24h to 26h. The
            // left-facing set ends where the right-facing one starts, at 290Fh + 6 = 2915h.
            set8((uint16_t)(0x290F + 2 * i), (uint8_t)(-1 - i));
            set8((uint16_t)(0x2915 + 2 * i), (uint8_t)(4 + i));
        }
        for (uint16_t t : {0x27BC, 0x27EC})
            for (int i = 0; i < 8; i++) {
                // In these rows the sprite comes first and x and y follow, unlike the weapon and
                // shot tables, where the sprite is last. Eight rows fill 30h bytes, so the left
                // table starts right behind the right one.
                set16((uint16_t)(t + 6 * i), (uint16_t)(0x60 + i + (t == 0x27EC ? 8 : 0)));
                set16((uint16_t)(t + 6 * i + 2), (uint16_t)(2 + i));
                set16((uint16_t)(t + 6 * i + 4), (uint16_t)(3 + i));
            }
        // Seventeen poses for steps 0 to 16. They end just before the trail colours at 282Dh, so a
        // step above 16 would read a colour as a pose.
        for (int i = 0; i < 17; i++) set8((uint16_t)(0x281C + i), (uint8_t)(100 + i));
        // Ladder poses, one for two climb frames; the six bytes end where the push rows begin.
        for (int i = 0; i < 6; i++) set8((uint16_t)(0x27B6 + i), (uint8_t)(50 + i));
    }
    // Standing at rest facing right with 6 lives, no timers, no shots.
    void at_rest() {
        // Sets the whole state the drawing depends on, so a case has to name just its differences
        // and nothing carries over from the case before. Apply the differences after this call.
        player(40, 150);
        set({B(JO_HEALTH, 6), B(JO_STAGE_CLEARED, 0), B(JO_CLEAR_STEP, 0), B(JO_PLAYER_ATTACK, 0),
             B(JO_PLAYER_ATTACK_UP, 0), B(JO_PLAYER_CROUCH, 0), B(JO_PLAYER_AIRBORNE, 0), B(JO_PLAYER_HOOKED, 0),
             B(JO_CLIMB_HOLD, 0), B(JO_CLIMB_FRAME, 0xFF), B(JO_PLAYER_SKID, 0), B(JO_PLAYER_CREEP, 0),
             B(JO_PUSH_HOLD, 0), B(JO_PUSH_COUNT, 0), B(JO_PLAYER_HURT, 0), W(JO_PLAYER_FACING, 1),
             W(JO_PLAYER_SPEED_X, 0x8000), W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_NO_DIRECTION, 1),
             B(JO_WALK_SAMPLE_FLAG, 0), W(JO_PLAYER_MOVE_X, 0), W(JO_CONVEYOR_PUSH, 0), B(JO_REDRAW_ONLY, 0),
             B(JO_PLAYER_POSE, 0), B(JO_PLAYER_DEATH_STEP, 0), B(JO_PLAYER_WALKING, 0), W(JO_PLAYER_HURT_TIMER, 0),
             W(JO_AFTERIMAGE_TIMER, 0), B(JO_AFTERIMAGE_PHASE, 1), B(JO_SPECIAL_WEAPON, 0)});
        for (int n = 0; n < 9; n++) set8(shot_at(n), 0);
    }
    // The player sprite the description gives for the state after the run
    // (the pose as the pose routine left it).
    Put model() {
        // Call this after the run: it reads the pose, phase and timers as the routine left them.
        // In the walking case the pose goes from 3 to 4, 0Ch makes it 10h, the offsets give x 19 +
        // 16 = 35 and y 98 - 16 = 82, and facing right adds 27h, so the sprite is 0037h.
        uint8_t pose = var8(JO_PLAYER_POSE), attack = var8(JO_PLAYER_ATTACK), cleared = var8(JO_STAGE_CLEARED);
        uint8_t hooked = var8(JO_PLAYER_HOOKED), lives = var8(JO_HEALTH), push = var8(JO_PUSH_HOLD);
        uint16_t facing = var16(JO_PLAYER_FACING);
        uint16_t cx = 20 - 1, dx = 100 - 2;
        uint8_t bl = pose, bh = 0;
        bool swinging = attack != 0 && attack != 0xFF;
        // FFh is a marker and not a table index; the hurt pose is drawn as pose 1Fh, and the
        // offsets below are looked up with that number.
        if (pose == 0xFF) {
            bl = 0x1F;
        } else if (!swinging && hooked != 1 && cleared != 1 && lives != 0 && var8(JO_CLIMB_HOLD) == 0 &&
                   var8(JO_PLAYER_AIRBORNE) == 0 && var8(JO_PLAYER_CROUCH) == 0 && var8(JO_PLAYER_SKID) == 0 &&
                   push == 0 && var8(JO_PLAYER_WALKING) != 0 && var16(JO_PLAYER_MOVE_X) != 0) {
            bl = (uint8_t)(bl + 0x0C);
        }
        if (cleared != 1) {
            // The offsets are looked up with the adjusted pose, after the walking step of 0Ch. The
            // extra x on the rope goes by the pose itself, where 24h is the first of three.
            cx = (uint16_t)(cx + var16((uint16_t)(JO_POSE_OFFSETS + 4 * bl)));
            dx = (uint16_t)(dx + var16((uint16_t)(JO_POSE_OFFSETS + 4 * bl + 2)));
            if (hooked)
                cx = (uint16_t)(cx + (int8_t)var8((uint16_t)((facing == 0xFFFF ? 0x290F : 0x2915) +
                                                             2 * (uint8_t)(pose - 0x24))));
        }
        if (push) {
            uint16_t e = (uint16_t)((facing == 1 ? 0x27BC : 0x27EC) + 6 * (var8(JO_PUSH_COUNT) >> 1));
            bl = var8(e);
            // Facing is 1 or FFFFh, and multiplying by FFFFh in 16 bits subtracts, so one sign
            // convention serves both tables. Pushing left at count 2 uses row 1: pose 22h gives x
            // 19 + 34 = 53, less 3 is 50, and the sprite becomes 69h.
            cx = (uint16_t)(cx + var16((uint16_t)(e + 2)) * facing);
            dx = (uint16_t)(dx + var16((uint16_t)(e + 4)));
        }
        int service = 4;
        if (var8(JO_PLAYER_ATTACK_UP) == 1) {
            bl = (uint8_t)(bl + 0x27);
        } else if (cleared == 1) {
            cx = (uint16_t)(cx + 2);
            dx = (uint16_t)(dx + 0x2F);
            service = 5;
        } else if ((!swinging && var8(JO_CLIMB_HOLD) != 0) || facing == 1) {
            bl = (uint8_t)(bl + 0x27);
        }
        // This colour goes on before the sprite word is stored and so is kept in the trail, while
        // the shield's flash below is added after the store and affects this frame's sprite alone.
        // The two steps must not change places.
        if (service == 4 && lives == 0 && var16(JO_PLAYER_HURT_TIMER) == 20) bh |= 0xF0;
        uint16_t stored = (uint16_t)(bh << 8 | bl);
        EXPECT_EQ(var16(JO_PLAYER_TRAIL + 46), stored);
        if (var16(JO_AFTERIMAGE_TIMER) != 0 && var8(JO_AFTERIMAGE_PHASE) == 0) bh |= 0xF0;
        return sprite(service, (uint16_t)(bh << 8 | bl), cx, dx);
    }
};

// The hurt timer blinks the player: odd values skip the sprite and even ones draw it. The death
// step is advanced before its test, so starting at 10 draws frame 11 and starting at 11 draws
// nothing.
TEST_F(EnJoDrawPlayerDiff, PlayerSpriteAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        std::vector<JoVar> state;
        bool drawn;
    };
    const Case cases[] = {
        {"at rest facing right", {}, true},
        {"at rest facing left", {W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"walking", {B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_MOVE_X, 1), B(JO_NO_DIRECTION, 0), B(JO_PLAYER_POSE, 3)}, true},
        {"walking in the air", {B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_MOVE_X, 1), B(JO_PLAYER_AIRBORNE, 1)}, true},
        {"guard timer 20", {W(JO_PLAYER_HURT_TIMER, 20)}, true},
        {"guard timer 21", {W(JO_PLAYER_HURT_TIMER, 21)}, false},
        {"guard timer 19", {W(JO_PLAYER_HURT_TIMER, 19)}, false},
        {"guard timer 18", {W(JO_PLAYER_HURT_TIMER, 18)}, true},
        {"guard timer 20, no lives: silhouette", {W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 0)}, true},
        {"guard timer 20, 6 lives: none", {W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 6)}, true},
        {"death frame 11 drawn", {B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 10)}, true},
        {"death frame 12 not drawn", {B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 11)}, false},
        {"hurt pose", {B(JO_PLAYER_HURT, 1)}, true},
        {"stage cleared", {B(JO_STAGE_CLEARED, 1), B(JO_CLEAR_STEP, 3)}, true},
        {"stage cleared, pushing", {B(JO_STAGE_CLEARED, 1), B(JO_PUSH_HOLD, 1), B(JO_PUSH_COUNT, 5)}, true},
        {"on the rope facing left", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x60), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"on the rope facing right", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0xA0)}, true},
        {"pushing right", {B(JO_PUSH_HOLD, 1), B(JO_PUSH_COUNT, 5)}, true},
        {"pushing left", {B(JO_PUSH_HOLD, 1), B(JO_PUSH_COUNT, 2), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"upward swing", {B(JO_PLAYER_ATTACK, 2), B(JO_PLAYER_ATTACK_UP, 1), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"level swing left", {B(JO_PLAYER_ATTACK, 3), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"on a ladder facing left", {B(JO_CLIMB_HOLD, 1), B(JO_CLIMB_FRAME, 4), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"shield in phase 0: flash", {W(JO_AFTERIMAGE_TIMER, 10), B(JO_AFTERIMAGE_PHASE, 4)}, true},
        {"shield in phase 2", {W(JO_AFTERIMAGE_TIMER, 10), B(JO_AFTERIMAGE_PHASE, 1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x2210, jo_draw_player, c.name, [&](CpuState*) {
            at_rest();
            set(c.state);
        });
        std::vector<Put> p = translated_puts();
        // A swing draws its sprite first; nothing else draws here.
        uint8_t attack = var8(JO_PLAYER_ATTACK);
        // The shield cases start at timer 10, which is too low for any afterimage, so a swing is
        // the one other thing that can add a sprite. It is drawn first, which makes the player the
        // last entry.
        size_t others = attack != 0 && attack != 0xFF ? 1 : 0;
        ASSERT_EQ(p.size(), (c.drawn ? 1u : 0u) + (c.drawn ? others : 0u));
        if (c.drawn) {
            EXPECT_EQ(p.back(), model());
        }
    }
}

// A clear step of FFh selects this mode. The two heights stand on either side of the limit: at B3h
// the player stays where he is, at B4h he is moved to the restart view and takes the restart
// facing.
TEST_F(EnJoDrawPlayerDiff, SpecialModeAgreesWithItsInstructions) {
    // Sprite 0 of slot 0 at the world position through service 5; from view
    // y B4h on the player is back at the restart view first.
    for (uint16_t y : {0xB3, 0xB4}) {
        SCOPED_TRACE(y);
        run(0x2210, jo_draw_player, "special", [&](CpuState*) {
            at_rest();
            set({B(JO_CLEAR_STEP, 0xFF), W(JO_PLAYER_VIEW_Y, y), W(JO_RESTART_VIEW, 0x30), W(JO_RESTART_VIEW + 2, 0x50),
                 W(JO_RESTART_FACING, 0xFFFF), W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 150),
                 W(JO_PLAYER_TRAIL + 42, 17)});
        });
        bool back = y >= 0xB4;
        // The world position is rebuilt from the restart view: camera plus 4 across and camera
        // plus 2Fh down. Here x is 48 + 3 + 4 = 55 and y is 80 + 4 + 47 = 131, so the sprite is
        // drawn at (52, 127).
        uint16_t wx = back ? (uint16_t)(0x30 + 3 + 4) : 40, wy = back ? (uint16_t)(0x50 + 4 + 0x2F) : 150;
        EXPECT_EQ(translated_puts(), std::vector<Put>{sprite(5, 0, (uint16_t)(wx - 3), (uint16_t)(wy - 4))});
        EXPECT_EQ(var16(JO_PLAYER_FACING), back ? 0xFFFF : 1);
        // Offset 42 is the x of trail entry 7, which the trail step replaces with the player's x
        // each time it runs. The 17 surviving shows that this mode leaves before that step.
        EXPECT_EQ(var16(JO_PLAYER_TRAIL + 42), 17);  // the trail untouched
    }
}

}  // namespace

namespace {

// The pose rules as the description gives them, over the state before the
// call: the pose, the death and stage-clear steps after it.
struct PoseState {
    // The order of the members matters: the resting state further down is a plain list of values
    // in this order. A new member needs its value there and a variable in put_state().
    uint8_t pose, cleared, clear_step, lives, death, attack, up, crouch, airborne, climb_frame, hooked, angle;
    uint16_t facing;
    uint8_t ladder;
    uint16_t speed_x, speed_y;
    uint8_t skid, creep, push, hurt, no_direction, walk_sample, redraw;
    uint16_t move_x, conveyor;
};

// Same rule as the routine at 2397h, on a copy of the pose. The model applies it just in the push
// and standing branches, so a swing, the rope, a ladder, the air, a skid or a crouch shows its own
// pose even while the hurt byte is set.
static uint8_t hurt_check(const PoseState& s, uint8_t pose) {
    if (pose == 0xFF) pose = 0;
    if (s.lives != 0 && s.hurt != 0) pose = 0xFF;
    return pose;
}

// The branches are a ranking, and the first that applies decides: stage cleared, death, swing,
// rope, ladder, air, skid, push, crouch, then standing or walking. Moving one changes the result
// wherever two states hold at once, as in the cleared case that also has a swing.
static void pose_model(const PoseState& s, uint8_t* pose, uint8_t* clear_step, uint8_t* death) {
    *pose = s.pose;
    *clear_step = s.clear_step;
    *death = s.death;
    if (s.cleared == 1) {
        *pose = (uint8_t)(100 + s.clear_step);
        // The step stays at 16, the last pose in the table: step 5 gives pose 105 and becomes 6,
        // step 16 gives 116 and remains 16.
        if (s.clear_step < 16) ++*clear_step;
    } else if (s.lives == 0) {
        *pose = (uint8_t)(0x1F + (s.death >> 2));
        // The pose comes from the step before it is advanced, and each pose lasts four steps: step
        // 7 gives 1Fh + 1 = 20h and leaves 8. Nothing stops the count here.
        ++*death;
    } else if (s.attack != 0 && s.attack != 0xFF) {
        // Base is the first pose of the swing and g - 1 the number of poses it has; later stages
        // hold the last one. Stage 7 on a ladder frame gives 1Ch + 3 - 1 = 1Eh, and upward it
        // gives 27h + 4 - 1 = 2Ah.
        uint8_t base = 0x1C, g = 4;
        if (s.up) {
            base = 0x27;
            g = 5;
        } else if (s.crouch) {
            base = 0x14;
        } else if (s.airborne != 1 && s.climb_frame == 0xFF) {
            // The standing poses need an airborne byte other than 1 and no ladder frame. Airborne
            // byte 2 therefore still gives the standing swing, although the air branch below takes
            // any nonzero value.
            base = 0x19;
        }
        *pose = (uint8_t)(base + (s.attack < g - 1 ? s.attack : g - 1) - 1);
    } else if (s.hooked) {
        // Facing swaps the two outer poses, so the same angle leans forward for one facing and
        // back for the other. Angles 70h to 90h, both ends included, give the middle pose 25h.
        bool right = s.facing == 1;
        *pose = s.angle < 0x70 ? (right ? 0x26 : 0x24) : s.angle <= 0x90 ? 0x25 : (right ? 0x24 : 0x26);
    } else if (s.ladder) {
        *pose = (uint8_t)(50 + (s.climb_frame >> 1));
    } else if (s.airborne) {
        *pose = s.speed_x == 0x7FF1 || s.speed_x == 0x800F ? 0x0A : s.speed_y < 0x8000 ? 9 : 8;
    } else if (s.skid) {
        *pose = s.creep ? 0x18 : 0x17;
    } else if (s.push) {
        *pose = hurt_check(s, *pose);
        // The hurt pose wins over the pushing pose. When it has just ended, hurt_check() returns 0
        // and the pushing pose is set at once.
        if (*pose != 0xFF) *pose = 0x22;
    } else if (s.crouch) {
        *pose = 0x0B;
    } else {
        *pose = hurt_check(s, *pose);
        if (*pose == 0xFF) return;
        // Either condition stops the walk cycle: no horizontal speed (8000h is zero) with no
        // direction held, or no walk sample, no movement and no conveyor. Otherwise the pose steps
        // through 0 to 7; starting from 20 it goes to 0, because anything that would reach 8
        // restarts.
        if ((s.speed_x == 0x8000 && s.no_direction == 1) || (s.walk_sample != 1 && s.move_x == 0 && s.conveyor == 0))
            *pose = 0;
        else if (s.redraw != 1)
            *pose = *pose + 1 >= 8 ? 0 : (uint8_t)(*pose + 1);
    }
}

struct EnJoPoseDiff : EnJoDrawPlayerDiff {
    // Writes every member of the state, so a case does not depend on what the run before it left
    // in memory.
    void put_state(const PoseState& s) {
        set({B(JO_PLAYER_POSE, s.pose), B(JO_STAGE_CLEARED, s.cleared), B(JO_CLEAR_STEP, s.clear_step),
             B(JO_HEALTH, s.lives), B(JO_PLAYER_DEATH_STEP, s.death), B(JO_PLAYER_ATTACK, s.attack),
             B(JO_PLAYER_ATTACK_UP, s.up), B(JO_PLAYER_CROUCH, s.crouch), B(JO_PLAYER_AIRBORNE, s.airborne),
             B(JO_CLIMB_FRAME, s.climb_frame), B(JO_PLAYER_HOOKED, s.hooked), B(JO_SWING_ANGLE, s.angle),
             W(JO_PLAYER_FACING, s.facing), B(JO_CLIMB_HOLD, s.ladder), W(JO_PLAYER_SPEED_X, s.speed_x),
             W(JO_PLAYER_SPEED_Y, s.speed_y), B(JO_PLAYER_SKID, s.skid), B(JO_PLAYER_CREEP, s.creep),
             B(JO_PUSH_HOLD, s.push), B(JO_PLAYER_HURT, s.hurt), B(JO_NO_DIRECTION, s.no_direction),
             B(JO_WALK_SAMPLE_FLAG, s.walk_sample), B(JO_REDRAW_ONLY, s.redraw), W(JO_PLAYER_MOVE_X, s.move_x),
             W(JO_CONVEYOR_PUSH, s.conveyor)});
    }
};

TEST_F(EnJoPoseDiff, RulesAgreeWithTheirInstructions) {
    // Pose 3 is neither 0 nor the end of the cycle, so being reset, kept and advanced give three
    // different results.
    const PoseState rest = {3, 0, 0, 6, 0, 0, 0, 0, 0, 0xFF, 0, 0, 1, 0, 0x8000, 0x8000, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::function<void(PoseState&)> change;
    } cases[] = {
        {"at rest", [](PoseState&) {}},
        {"stage cleared, step 5", [](PoseState& s) { s.cleared = 1; s.clear_step = 5; s.attack = 3; }},
        {"stage cleared, step 16", [](PoseState& s) { s.cleared = 1; s.clear_step = 16; }},
        {"death step 0", [](PoseState& s) { s.lives = 0; }},
        {"death step 7", [](PoseState& s) { s.lives = 0; s.death = 7; }},
        {"death step 11", [](PoseState& s) { s.lives = 0; s.death = 11; }},
        {"swing 1 standing, no ladder frame", [](PoseState& s) { s.attack = 1; }},
        {"swing 7 standing on a ladder frame", [](PoseState& s) { s.attack = 7; s.climb_frame = 2; }},
        {"swing 3 in the air", [](PoseState& s) { s.attack = 3; s.airborne = 1; }},
        {"swing 4 airborne byte 2", [](PoseState& s) { s.attack = 4; s.airborne = 2; }},
        {"upward swing 3", [](PoseState& s) { s.attack = 3; s.up = 1; }},
        {"upward swing 7", [](PoseState& s) { s.attack = 7; s.up = 1; }},
        {"crouching swing 2", [](PoseState& s) { s.attack = 2; s.crouch = 1; }},
        {"crouching swing 6", [](PoseState& s) { s.attack = 6; s.crouch = 1; }},
        {"swing FFh in the air", [](PoseState& s) { s.attack = 0xFF; s.airborne = 1; }},
        {"rope 6Fh right", [](PoseState& s) { s.hooked = 1; s.angle = 0x6F; }},
        {"rope 70h right", [](PoseState& s) { s.hooked = 1; s.angle = 0x70; }},
        {"rope 90h left", [](PoseState& s) { s.hooked = 1; s.angle = 0x90; s.facing = 0xFFFF; }},
        {"rope 91h left", [](PoseState& s) { s.hooked = 1; s.angle = 0x91; s.facing = 0xFFFF; }},
        {"rope 20h left", [](PoseState& s) { s.hooked = 1; s.angle = 0x20; s.facing = 0xFFFF; }},
        {"rope C0h right", [](PoseState& s) { s.hooked = 1; s.angle = 0xC0; }},
        {"ladder frame 5", [](PoseState& s) { s.ladder = 1; s.climb_frame = 5; }},
        {"air falling", [](PoseState& s) { s.airborne = 1; }},
        {"air rising", [](PoseState& s) { s.airborne = 1; s.speed_y = 0x7FF0; }},
        {"air at 7FF1h rising", [](PoseState& s) { s.airborne = 1; s.speed_x = 0x7FF1; s.speed_y = 0x7FF0; }},
        {"air at 800Fh", [](PoseState& s) { s.airborne = 1; s.speed_x = 0x800F; }},
        {"skid", [](PoseState& s) { s.skid = 1; }},
        {"skid creeping", [](PoseState& s) { s.skid = 1; s.creep = 1; }},
        {"pushing", [](PoseState& s) { s.push = 1; }},
        {"pushing hurt", [](PoseState& s) { s.push = 1; s.hurt = 1; }},
        {"crouching", [](PoseState& s) { s.crouch = 1; }},
        {"standing hurt", [](PoseState& s) { s.hurt = 1; }},
        {"hurt pose over, walking", [](PoseState& s) { s.pose = 0xFF; s.no_direction = 0; s.move_x = 1; }},
        {"walking", [](PoseState& s) { s.no_direction = 0; s.move_x = 1; }},
        {"walk cycle wraps", [](PoseState& s) { s.pose = 7; s.no_direction = 0; s.move_x = 0xFFFF; }},
        {"walking, text box up", [](PoseState& s) { s.no_direction = 0; s.move_x = 1; s.redraw = 1; }},
        {"carried by a conveyor", [](PoseState& s) { s.no_direction = 0; s.conveyor = 1; }},
        {"still, no move", [](PoseState& s) { s.no_direction = 0; }},
        {"walk sample", [](PoseState& s) { s.no_direction = 0; s.walk_sample = 1; }},
        {"moving with no direction", [](PoseState& s) { s.speed_x = 0x8003; s.move_x = 1; }},
        {"from a high pose the cycle restarts", [](PoseState& s) { s.pose = 20; s.no_direction = 0; s.move_x = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoseState st = rest;
        c.change(st);
        KtDiffRun t = run(0x27A0, jo_choose_pose, c.name, [&](CpuState*) { put_state(st); });
        uint8_t pose, step, death;
        pose_model(st, &pose, &step, &death);
        EXPECT_EQ(var8(JO_PLAYER_POSE), pose);
        EXPECT_EQ(var8(JO_CLEAR_STEP), step);
        EXPECT_EQ(var8(JO_PLAYER_DEATH_STEP), death);
        EXPECT_EQ(t.regs.w[4], 0x5555);  // SI kept
    }
}

// An inner entry takes the decision of the skipped code from the flags or AL, so each case
// supplies these directly. 282Dh with ZF set stops the walk at pose 0, while with ZF clear pose 5
// becomes 6.
TEST_F(EnJoPoseDiff, InnerEntriesAgreeWithTheirInstructions) {
    // Each resumes with the registers and flags it is given; 2972h finds the
    // SI the routine saved on the stack.
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t pose, attack, al, redraw, climb_frame, angle, clear_step;
        bool zf, saved_si;
        uint8_t pose_after, step_after;
    } cases[] = {
        {"282Dh ZF set: 0", 0x282D, jo_282d, 5, 0, 0, 0, 0xFF, 0, 0, true, false, 0, 0},
        {"282Dh ZF clear: on", 0x282D, jo_282d, 5, 0, 0, 0, 0xFF, 0, 0, false, false, 6, 0},
        {"282Dh ZF clear, text box: kept", 0x282D, jo_282d, 5, 0, 0, 1, 0xFF, 0, 0, false, false, 5, 0},
        {"2837h ZF set: kept", 0x2837, jo_2837, 5, 0, 0, 0, 0xFF, 0, 0, true, false, 5, 0},
        {"2837h ZF clear at 7: 0", 0x2837, jo_2837, 7, 0, 0, 0, 0xFF, 0, 0, false, false, 0, 0},
        {"28B7h ZF set: no 19h", 0x28B7, jo_28b7, 0x1C, 5, 0, 0, 0xFF, 0, 0, true, false, 0x1E, 0},
        {"28B7h ZF clear, frame FFh: 19h", 0x28B7, jo_28b7, 0x1C, 2, 0, 0, 0xFF, 0, 0, false, false, 0x1A, 0},
        {"28B7h ZF clear, frame 3", 0x28B7, jo_28b7, 0x1C, 2, 0, 0, 3, 0, 0, false, false, 0x1D, 0},
        {"28CFh AL 6", 0x28CF, jo_28cf, 0x27, 0, 6, 0, 0xFF, 0, 0, false, false, 0x2A, 0},
        {"28CFh AL 2", 0x28CF, jo_28cf, 0x27, 0, 2, 0, 0xFF, 0, 0, false, false, 0x28, 0},
        {"28FFh stage 2", 0x28FF, jo_28ff, 0, 2, 0, 0, 0xFF, 0, 0, false, false, 0x15, 0},
        {"28FFh stage 5", 0x28FF, jo_28ff, 0, 5, 0, 0, 0xFF, 0, 0, false, false, 0x16, 0},
        {"290Fh AL 5", 0x290F, jo_290f, 10, 0, 5, 0, 0xFF, 0, 0, false, false, 15, 0},
        {"2958h below 70h", 0x2958, jo_2958, 0, 0, 0, 0, 0xFF, 0x20, 0, false, false, 0x26, 0},
        {"2958h at 90h", 0x2958, jo_2958, 0, 0, 0, 0, 0xFF, 0x90, 0, false, false, 0x25, 0},
        {"2958h above 90h", 0x2958, jo_2958, 0, 0, 0, 0, 0xFF, 0x91, 0, false, false, 0x24, 0},
        {"2972h step 2", 0x2972, jo_2972, 0, 0, 0, 0, 0xFF, 0, 2, false, true, 102, 3},
        {"2972h step 16", 0x2972, jo_2972, 0, 0, 0, 0, 0xFF, 0, 16, false, true, 116, 16},
        {"2988h", 0x2988, jo_2988, 9, 0, 0, 0, 0xFF, 0, 7, false, false, 9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> pushed;
        // The saved SI differs from the mark 5555h, so the final check shows whether SI came from
        // the stack or was left alone. For the other entries an extra word would be taken as the
        // return address.
        if (c.saved_si) pushed.push_back(0x4321);
        KtDiffRun t = run(c.entry, c.fn, c.name,
                          [&](CpuState* cp) {
                              set({B(JO_PLAYER_POSE, c.pose), B(JO_PLAYER_ATTACK, c.attack),
                                   B(JO_REDRAW_ONLY, c.redraw), B(JO_CLIMB_FRAME, c.climb_frame),
                                   B(JO_SWING_ANGLE, c.angle), B(JO_CLEAR_STEP, c.clear_step),
                                   B(JO_PLAYER_AIRBORNE, 0)});
                              // AH holds 11h to show that the entries use AL alone: at 290Fh it is
                              // added to the pose, 10 + 5 = 15.
                              cp->ax = (uint16_t)(0x1100 | c.al);
                              if (c.zf) cp->flags |= RT_ZF;
                          },
                          pushed);
        EXPECT_EQ(var8(JO_PLAYER_POSE), c.pose_after);
        EXPECT_EQ(var8(JO_CLEAR_STEP), c.step_after);
        EXPECT_EQ(t.regs.w[4], c.saved_si ? 0x4321 : 0x5555);  // SI
    }
}

}  // namespace

namespace {

// The map layers on a map of 40 x 30 cells (160 bytes by 480 lines).
struct EnJoLayersDiff : EnJoTrailDiff {
    // This also sets the map size, so a test that needs a larger map must write the width and
    // height after calling it.
    void view(uint16_t cx, uint16_t cy, uint16_t ox, uint16_t oy) {
        set({W(JO_MAP_WIDTH, 40), W(JO_MAP_HEIGHT, 30), W(JO_CAMERA, cx), W(JO_CAMERA + 2, cy), W(JO_VIEW_OFFSET, ox),
             W(JO_VIEW_OFFSET + 2, oy)});
    }
    // A map call as the description gives it: service, DI, BX, SI, CX, DX.
    Put map_call(int service, uint16_t di, uint16_t bx) { return Put{service, bx, 40, 30, 0, di}; }
};

// A map row has 40 * 4 = 160 bytes and the map 30 * 16 = 480 lines. Camera 72 with offset 8 ends
// at 72 + 8 + 80 = 160 and is kept; 73 would end at 161, so the offset becomes 0. Down the map,
// 280 + 8 + 192 = 480 is the last that fits.
TEST_F(EnJoLayersDiff, ViewOffsetsAgreeWithTheirInstructions) {
    // The view of 80 bytes and 192 lines must lie inside the map with its
    // offset, else the offset is dropped whole.
    struct Case {
        const char* name;
        uint16_t cx, cy, ox, oy, ox_after, oy_after;
    } cases[] = {
        {"inside", 40, 100, 8, 16, 8, 16},
        {"right edge reached", 72, 0, 8, 0, 8, 0},
        {"one byte past the right edge", 73, 0, 8, 0, 0, 0},
        {"bottom edge reached", 0, 280, 0, 8, 0, 8},
        {"one line past the bottom", 0, 281, 0, 8, 0, 0},
        {"negative offset before the map", 2, 0, 0xFFFC, 0, 0, 0},
        {"start past the map's end", 0xFFF0, 0, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x5486, jo_clamp_view_offset, c.name, [&](CpuState*) { view(c.cx, c.cy, c.ox, c.oy); });
        EXPECT_EQ(var16(JO_VIEW_OFFSET), c.ox_after);
        EXPECT_EQ(var16(JO_VIEW_OFFSET + 2), c.oy_after);
        EXPECT_EQ(t.regs.w[0], 0x1111);  // AX and DX kept
        EXPECT_EQ(t.regs.w[3], 0x4444);
    }
}

TEST_F(EnJoLayersDiff, FrontLayerAndRedrawAgreeWithTheirInstructions) {
    // The front layer only at exactly 1, with the offsets clamped first.
    for (uint8_t front : {0, 1, 2}) {
        SCOPED_TRACE(front);
        run(0x5571, jo_draw_front_layer, "front", [&](CpuState*) {
            // The x offset goes too far here and the y offset does not, so a clamped call gets x
            // 73 and y 20 + 4 = 24: each axis is judged by itself. For front bytes 0 and 2 the
            // offset stays 8, as the clamp does not run either.
            view(73, 20, 8, 4);
            set8(JO_FRONT_LAYER, front);
        });
        std::vector<Put> expect;
        if (front == 1) expect.push_back(map_call(6, 73, 24));
        EXPECT_EQ(translated_puts(), expect);
        EXPECT_EQ(var16(JO_VIEW_OFFSET), front == 1 ? 0 : 8);
    }
    // Service 7 at the view without the clamp.
    run(0x55A7, jo_55a7, "map 7", [&](CpuState*) { view(73, 20, 8, 4); });
    // The x is 73 + 8 = 81, one more than the clamp would allow, which shows that this entry uses
    // the offset as it is.
    EXPECT_EQ(translated_puts(), std::vector<Put>{map_call(7, 81, 24)});
    // The redraw service: the map through service 7, then no front layer
    // and the three bytes set.
    run(0x65FD, jo_65fd, "redraw", [&](CpuState* c) {
        view(10, 20, 0, 0);
        set({B(JO_FRONT_LAYER, 1), B(0x2A25, 0), B(0x2A26, 0), B(0x2A27, 0)});
        c->ds = 0x1234;  // it sets its own
    });
    EXPECT_EQ(translated_puts(), std::vector<Put>{map_call(7, 10, 20)});
    EXPECT_EQ(var8(JO_FRONT_LAYER), 0);
    for (uint16_t b : {0x2A25, 0x2A26, 0x2A27}) EXPECT_EQ(var8(b), 1) << b;
}

}  // namespace

namespace {

// The calls come in a fixed order: service 9, perhaps a second service 9 for the back layer,
// service 25 with the front byte in DL, then the map through service 3. The checks take the first
// from the front of the list and the last two from its end.
TEST_F(EnJoLayersDiff, MainLayerAgreesWithItsInstructions) {
    // The fake map service moves the view 2 bytes left and 3 lines down: the
    // camera follows and the player's screen x grows by 2.
    kt_jo_answer(kt_jo_grp(0, 3), [](CpuState* c) {
        // The answer changes DI and BX, where the view is passed in and handed back, and must end
        // with a far return, as the driver is entered by a far call.
        c->di = (uint16_t)(c->di - 2);
        c->bx = (uint16_t)(c->bx + 3);
        rt_retf(c, 0);
    });
    struct Case {
        const char* name;
        uint8_t back, stage, section, front;
        uint16_t camera_x;
        std::vector<uint16_t> service_9;  // DX of each service-9 call after the first
        uint16_t dx_25;
    } cases[] = {
        {"no back layer: DH of the first call", 0, 3, 1, 1, 40, {}, 0x0B01},
        {"back layer", 1, 3, 1, 1, 40, {0x0B08}, 0x0B01},
        {"stage 7 section 1, camera 40", 1, 7, 1, 0, 40, {0x0B0A}, 0x0B00},
        {"stage 7 section 1, camera E0h", 1, 7, 1, 0, 0xE0, {0x0BFF}, 0x0B00},
        {"stage 7 section 1, camera 208h", 1, 7, 1, 0, 0x208, {0x0BFF}, 0x0B00},
        {"stage 7 section 1, camera 209h", 1, 7, 1, 0, 0x209, {0x0B0A}, 0x0B00},
        {"stage 7 section 2: the stored values", 1, 7, 2, 0, 40, {}, 0x7200},
        {"front layer 2 passed on", 0, 3, 1, 2, 40, {}, 0x0B02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x54C9, jo_draw_main_layer, c.name, [&](CpuState*) {
            // Camera 209h is far beyond the 160-byte map that view() sets, so the width is raised
            // to 100h cells, 1024 bytes, right after it.
            view(c.camera_x, 20, 0, 4);
            set({W(JO_MAP_WIDTH, 0x100), B(JO_BACK_LAYER, c.back), B(JO_STAGE, c.stage), B(0x29F2, c.section),
                 B(JO_FRONT_LAYER, c.front), B(0x2A42, 0x42), B(0x2A72, 0x72), W(JO_PLAYER_VIEW_X, 30)});
        });
        std::vector<Put> p = translated_puts();
        // This has to stop the test on a mismatch, since the lines below index from both ends of
        // the list.
        ASSERT_EQ(p.size(), 3 + c.service_9.size());
        EXPECT_EQ(p[0].service, 9);
        EXPECT_EQ(p[0].dx, 0x0B00);
        for (size_t i = 0; i < c.service_9.size(); i++) {
            EXPECT_EQ(p[1 + i].service, 9);
            EXPECT_EQ(p[1 + i].dx, c.service_9[i]);
        }
        const Put& l25 = p[p.size() - 2];
        EXPECT_EQ(l25.service, 25);
        EXPECT_EQ(l25.dx, c.dx_25);
        EXPECT_EQ(p.back(), (Put{3, 24, 0x100, 30, 0, c.camera_x}));
        EXPECT_EQ(var16(JO_CAMERA), (uint16_t)(c.camera_x - 2));
        // The service was given 20 + 4 = 24 and answered 27. The view offset of 4 is taken off
        // again before the camera is stored, which leaves 23; without that the camera would drift
        // by the offset each frame.
        EXPECT_EQ(var16(JO_CAMERA + 2), 20 + 3);
        // The view moved 2 to the left, so the player moves 2 to the right on the screen, 30 to
        // 32, and keeps his place in the world.
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), 32);
    }
}

// An ordinary stage draws the back layer in two passes, each a service-9 call followed by the map
// with SI 1, where the main layer has SI 0. Stage 7 makes a single pass in section 1, with DX
// depending on the camera, and none in section 0.
TEST_F(EnJoLayersDiff, BackLayerAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t back, stage, section;
        uint16_t camera_x;
        std::vector<Put> calls;
    } cases[] = {
        {"off", 0, 3, 1, 40, {}},
        {"two passes", 1, 3, 1, 40,
         {Put{9, 0, 0, 0x0300, 0, 0}, Put{3, 0, 40, 30, 1, 0}, Put{9, 0, 0, 0x0704, 0, 0}, Put{3, 0, 40, 30, 1, 20}}},
        {"stage 7 section 1, camera 40", 1, 7, 1, 40, {Put{9, 0, 0, 0x0900, 0, 0}, Put{3, 0, 40, 30, 1, 0}}},
        {"stage 7 section 1, camera E0h", 1, 7, 1, 0xE0, {Put{9, 0, 0, 0x0B00, 0, 0}, Put{3, 0, 40, 30, 1, 0}}},
        {"stage 7 section 1, camera 209h", 1, 7, 1, 0x209, {Put{9, 0, 0, 0x0900, 0, 0}, Put{3, 0, 40, 30, 1, 0}}},
        {"stage 7 section 0", 1, 7, 0, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x55D3, jo_draw_back_layer, c.name, [&](CpuState*) {
            view(c.camera_x, 20, 0, 0);
            set({B(JO_BACK_LAYER, c.back), B(JO_STAGE, c.stage), B(0x29F2, c.section)});
        });
        std::vector<Put> p = translated_puts();
        ASSERT_EQ(p.size(), c.calls.size());
        for (size_t i = 0; i < p.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p[i].service, c.calls[i].service);
            EXPECT_EQ(p[i].dx, c.calls[i].dx);
            // For service 9 the service number and DX are compared and the other registers left
            // open; a map call must match in full.
            if (p[i].service == 3) {
                EXPECT_EQ(p[i], c.calls[i]);
            }
        }
    }
}

}  // namespace

namespace {

// A cell is 4 bytes by 16 lines, so camera (40, 80) is cell (10, 5). Doors count as visible from
// one column left and two rows above that cell to column 30 and row 17, so that one partly off the
// screen is still drawn.
TEST_F(EnJoLayersDiff, DoorsAgreeWithTheirInstructions) {
    // Camera at cell (10, 5) with view offset (1, 2); doors at the margins
    // of the cells drawn, inside and outside them, closed and open; the list
    // ends at FFFFh.
    struct Door {
        uint16_t x, y;
        uint8_t active, kind;
        bool drawn;
    } doors[] = {
        {9, 3, 1, 0, true},    // one column left, two rows above: drawn
        {8, 5, 1, 1, false},   // two columns left
        {10, 2, 1, 2, false},  // three rows above
        {30, 17, 1, 3, true},  // the far margins
        {31, 10, 1, 0, false}, {11, 18, 1, 0, false},  // one past them
        {12, 6, 0, 0, false},  // open
        {14, 8, 1, 2, true},
    };
    const int n = sizeof doors / sizeof doors[0];
    run(0x5688, jo_draw_doors, "doors", [&](CpuState*) {
        // The size set by view() is too small for this test's purpose, so the next two lines
        // replace it.
        view(40, 80, 1, 2);
        set16(JO_MAP_WIDTH, 0x100);
        set16(JO_MAP_HEIGHT, 0x100);
        for (int i = 0; i < n; i++) {
            // A door takes six bytes: x and y in cells, then the active byte and the kind. The end
            // mark is an x of FFFFh, written at index n, so it moves with the number of doors
            // above.
            uint16_t at = (uint16_t)(JO_DOOR_LIST + 6 * i);
            set16(at, doors[i].x);
            set16((uint16_t)(at + 2), doors[i].y);
            set8((uint16_t)(at + 4), doors[i].active);
            set8((uint16_t)(at + 5), doors[i].kind);
        }
        set16((uint16_t)(JO_DOOR_LIST + 6 * n), 0xFFFF);
        set8((uint16_t)(JO_DOOR_LIST + 6 * n + 4), 1);  // behind the end: never read as a door
        set16((uint16_t)(JO_DOOR_LIST + 6 * (n + 1)), 15);
        set16((uint16_t)(JO_DOOR_LIST + 6 * (n + 1) + 2), 7);
        set8((uint16_t)(JO_DOOR_LIST + 6 * (n + 1) + 4), 1);
    });
    std::vector<Put> expect;
    for (const Door& d : doors) {
        if (!d.drawn) continue;
        // The last + 1 moves the two frame sprites right by one byte, and the middle sprite takes
        // it off again. Door (14, 8) gives x 56 - 40 = 16 and y 128 - 82 = 46; door (9, 3) gives
        // -4 and -34, which are passed on as wrapped 16-bit values.
        uint16_t sx = (uint16_t)(4 * d.x - 40 - 1 + 1), sy = (uint16_t)(16 * d.y - 80 - 2);
        expect.push_back(sprite(4, 0x0213, sx, sy));
        expect.push_back(sprite(4, 0x0213, sx, (uint16_t)(sy + 0x20)));
        // The middle sprite depends on the kind, 0214h to 0217h, and is drawn after the two frame
        // sprites; the order is part of the comparison.
        expect.push_back(sprite(4, (uint16_t)(0x0214 + d.kind), (uint16_t)(sx - 1), (uint16_t)(sy + 0x10)));
    }
    EXPECT_EQ(translated_puts(), expect);
}

}  // namespace

}  // namespace en_jo_drawing_diff_test
