// The stage-clear path, the frame body, the frame's drawing and the three
// screen updates of the English build against their instructions rebuilt at
// their offsets and run by the interpreter, over the placed program with its
// fake driver, story and stage overlays; every routine they call runs
// natively in both runs. Both runs must agree in registers, memory,
// instruction counts and polling points.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_main_listing.h"
#include "tests/translated/en/jo/en_jo_system_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_frame_diff_test {

namespace {

struct EnJoFrameDiff : JoFlowTest {
    EnJoFrameDiff() { program = &en_jo_module; }
    KtBytes listing;
    void SetUp() override {
        JoFlowTest::SetUp();
        put_effect_files();
        ASSERT_TRUE(call(jo_install_vsync));
        set16(JO_FRAME_VSYNCS, 0);
        set8(JO_SOUND_FLAG, 0);
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_frame_listing(data_seg(), S), &listing, &error)) << error;
    }
    void TearDown() override {
        call(jo_remove_vsync);
        JoFlowTest::TearDown();
    }
    // The program as it now stands in memory, the listing at its offsets.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x0197, listing);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x4446, jo_4446}, {0x44EC, jo_44ec}, {0x0E6C, jo_0e6c}, {0x62B6, jo_62b6},
                     {0x1680, jo_1680}, {0x55D3, jo_55d3}, {0x54C9, jo_54c9}, {0x6BA6, jo_6ba6},
                     {0x5688, jo_5688}, {0x45BE, jo_45be}, {0x2210, jo_2210}, {0x4601, jo_4601},
                     {0x5571, jo_5571}, {0x571A, jo_571a}, {0x15A0, jo_15a0}, {0x089D, jo_089d},
                     {0x49A7, jo_49a7}, {0x4687, jo_4687}, {0x268D, jo_268d}};
        s.native_segments = {S, (uint16_t)(L + JO_SEG_DRIVER_AREA), (uint16_t)(L + JO_SEG_ENEMY_AREA)};
        return s;
    }
    KtDiffCase at_home(const char* name, std::function<void(CpuState*)> more = {}) {
        return {name, [=](CpuState* c) {
                    c->ds = c->es = data_seg();
                    c->ss = (uint16_t)(L + JO_SEG_STACK);
                    c->sp = JO_STACK_TOP;
                    c->flags |= RT_IF;
                    if (more) more(c);
                }};
    }
};

TEST_F(EnJoFrameDiff, ScreenUpdatesAndTheFrameBodyAgreeWithTheirInstructions) {
    set({B(JO_BACK_LAYER, 1), B(JO_FRONT_LAYER, 1), B(JO_STAGE, 2), B(JO_HUD_FRAME_REQUEST, 0)});
    kt_jo_answer(kt_jo_grp(0, 2), [](CpuState* cpu) {
        rt_set_al(cpu, 0xA5);
        rt_retf(cpu, 0);
    });
    const struct {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
    } cases[] = {
        {"the drawing", 0x0253, jo_draw_frame},
        {"the screen update", 0x0276, jo_screen_update},
        {"its copy", 0x0286, jo_screen_update_alt},
        {"with the text record", 0x0296, jo_screen_update_text},
        {"the frame body", 0x023B, jo_player_frame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffResult r = kt_diff_case(cpu, routine(c.entry, c.fn), at_home(c.name, [](CpuState* cp) {
                                          rt_write8(cp, (uint16_t)(cp->load_seg + JO_SEG_DATA), 0x2A8F, 0);
                                      }));
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        if (c.entry != 0x0253) {
            EXPECT_EQ(var8(0x2A8F), 0xA5);  // AL of service 2
        }
    }
}

TEST_F(EnJoFrameDiff, StageClearPathAgreesWithItsInstructions) {
    set({B(JO_STAGE, 2), W(JO_CAMERA, 0x0120), W(JO_CAMERA + 2, 0x0030), B(JO_STAGE_CLEARED, 1), B(JO_HEALTH, 6),
         B(JO_SPECIAL_ENERGY, 0), W(JO_GAUGE, 0), B(JO_CLEAR_STEP, 7), W(JO_PLAYER_HURT_TIMER, 9),
         B(JO_HUD_FRAME_REQUEST, 0)});
    set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 2), 0xFFFF);
    // Picture slot 0, loaded again at the end.
    put_name(0x9C7E, "KTSLOT0");
    put_name(0x9C89, "KTSLOT0T");
    put_game_file("KTSLOT0", kt_pattern(0x100, 44));
    put_game_file("KTSLOT0T", kt_pattern(0x20, 45));
    // What the story entries find: the pose step, the redraw request and
    // the guard timer, with their far return.
    struct Seen {
        uint8_t step, request;
        uint16_t timer, ret;
    };
    static std::vector<Seen> seen;
    seen.clear();
    for (uint16_t entry : {KT_JO_STORY_CLEAR, KT_JO_STORY_FINISH})
        kt_jo_answer(entry, [](CpuState* cpu) {
            uint16_t d = (uint16_t)(rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2)) + JO_SEG_DATA);
            seen.push_back(Seen{jo_read8(cpu, d, JO_CLEAR_STEP), jo_read8(cpu, d, JO_HUD_FRAME_REQUEST),
                                jo_read16(cpu, d, JO_PLAYER_HURT_TIMER), rt_read16(cpu, cpu->ss, cpu->sp)});
            rt_retf(cpu, 0);
        });
    KtDiffRoutine s = routine(0x0197, jo_stage_clear);
    s.stop_key = 0x0238;  // the jump to the stage start
    s.stop_count = 1;
    KtDiffResult r = kt_diff_case(cpu, s, at_home("a cleared stage"));
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "stop");
    // Each run: the clear entry under pose step 0 and timer 0 (far return
    // 01D1h), the finish entry under FFh and the request (0210h).
    ASSERT_EQ(seen.size(), 4u);
    for (int run = 0; run < 2; run++) {
        EXPECT_EQ(seen[2 * run].step, 0);
        EXPECT_EQ(seen[2 * run].timer, 0);
        EXPECT_EQ(seen[2 * run].ret, 0x01D1);
        EXPECT_EQ(seen[2 * run + 1].step, 0xFF);
        EXPECT_EQ(seen[2 * run + 1].request, 1);
        EXPECT_EQ(seen[2 * run + 1].ret, 0x0210);
    }
    EXPECT_EQ(var8(JO_STAGE), 3);  // advanced
    EXPECT_EQ(var8(JO_CLEAR_STEP), 0);
    EXPECT_EQ(r.translation.regs.w[0], 0);       // AX, BX, DX of the slot load
    EXPECT_EQ(r.translation.regs.w[1], 0x9C89);
    EXPECT_EQ(r.translation.regs.w[3], 0x9C7E);
}

// The clock as DOS would answer it, the same in both runs.
void fixed_clock(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x2C) {
        cpu->cx = 0x0A1E;
        cpu->dx = 0x2D00;
        return;
    }
    if (rt_hi(cpu->ax) == 0x2A) {
        cpu->cx = 1994;
        cpu->dx = 0x0C10;
        return;
    }
    kt_int_pass(cpu, 0x21);
}

TEST_F(EnJoFrameDiff, SetUpAgreesWithItsInstructions) {
    KtBytes setup;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_setup_listing(), &setup, &error)) << error;
    kt_int_hook(cpu, 0x21, fixed_clock);
    call(jo_remove_vsync);
    KtDiffRoutine s = routine(0x0E10, jo_system_init);
    kt_image_put(s.image, 0x0E10, setup);
    s.callees = {{0x15BB, jo_install_vsync}, {0x0E8C, jo_seed_random}, {0x0E6C, jo_grp_call}};
    kt_jo_recorder_reset();
    sheet_widths();
    // Services 12, 22, 0 and 10 note themselves with the gate's return
    // offset on the stack.
    static std::vector<std::pair<int, uint16_t>> got;
    got.clear();
    for (int n : {12, 22, 0, 10})
        kt_jo_answer(kt_jo_grp(0, n), [n](CpuState* c) {
            // The first word on the stack inside the set-up.
            uint16_t ret = 0;
            for (uint16_t i = 0; i < 24 && !ret; i += 2) {
                uint16_t w = rt_read16(c, c->ss, (uint16_t)(c->sp + i));
                if (w >= 0x0E10 && w < 0x0E5B) ret = w;
            }
            got.push_back({n, ret});
            rt_retf(c, 0);
        });
    KtDiffResult r = kt_diff_case(cpu, s, at_home("the set-up", [](CpuState* c) {
                                      rt_write8(c, 0, 0x0500, 0x41);
                                      c->bx = 0x2222;
                                  }));
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(kt_peek8(*cpu, 0x0500), 0x61);  // bit 5 set, the others kept
    EXPECT_EQ(r.translation.regs.w[1], 0x2222);
    // Each run's services in order.
    const std::vector<std::pair<int, uint16_t>> one = {{12, 0x0E3E}, {22, 0x0E48}, {0, 0x0E4E}, {10, 0x0E57}};
    std::vector<std::pair<int, uint16_t>> want = one;
    want.insert(want.end(), one.begin(), one.end());
    EXPECT_EQ(got, want);
    call(jo_install_vsync);
}

// AX, BX, CX, DX, SI, DI and BP of a routine that keeps them.
const uint16_t marked_registers[7] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};
void mark_registers(CpuState* c) {
    uint16_t* r[7] = {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp};
    for (int i = 0; i < 7; i++) *r[i] = marked_registers[i];
}

TEST_F(EnJoFrameDiff, GateAgreesWithItsInstructions) {
    KtBytes gate;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_gate_listing((uint16_t)(L + JO_SEG_DRIVER_AREA)), &gate, &error)) << error;
    // What service n finds: BP, DS, SI, AX and its far return offset; it
    // answers with AX, BP and CX of its own.
    struct Seen {
        uint16_t bp, ds, si, ax, ret;
    };
    static std::vector<Seen> seen;
    for (int n : {0, 12, 32}) {
        SCOPED_TRACE(n);
        seen.clear();
        kt_jo_answer(kt_jo_grp(0, n), [](CpuState* c) {
            seen.push_back(Seen{c->bp, c->ds, c->si, c->ax, rt_read16(c, c->ss, c->sp)});
            c->ax = 0xA5A5;
            c->bp = 0x5A5A;
            c->cx = 0x0C0C;
            rt_retf(c, 0);
        });
        KtDiffRoutine s = routine(0x0E6C, jo_grp_call);
        kt_image_put(s.image, 0x0E6C, gate);
        KtDiffResult r = kt_diff_case(cpu, s, at_home("the gate", [n](CpuState* c) {
                                          c->ax = (uint16_t)n;
                                          c->bp = 0x7777;
                                          c->ds = 0x4321;
                                          c->si = 0x1357;
                                      }));
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        ASSERT_EQ(seen.size(), 2u);  // once in each run
        for (const Seen& v : seen) {
            EXPECT_EQ(v.bp, 2 * n);
            EXPECT_EQ(v.ds, 0x4321);  // the caller's
            EXPECT_EQ(v.si, 0x1357);
            EXPECT_EQ(v.ax, kt_jo_grp(0, n));  // its own offset
            EXPECT_EQ(v.ret, 0x0E8A);
        }
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[6], 0x7777);  // BP the caller's again
        EXPECT_EQ(t.w[0], 0xA5A5);  // AX and CX as the service left them
        EXPECT_EQ(t.w[2], 0x0C0C);
        EXPECT_EQ(cs16(JO_FAR_TARGET), kt_jo_grp(0, n));
        EXPECT_EQ(cs16(JO_FAR_TARGET + 2), (uint16_t)(L + JO_SEG_DRIVER_AREA));
    }
}

TEST_F(EnJoFrameDiff, SeedingAgreesWithItsInstructions) {
    KtBytes seed;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_seed_random_listing(), &seed, &error)) << error;
    kt_int_hook(cpu, 0x21, fixed_clock);
    KtDiffRoutine s = routine(0x0E8C, jo_seed_random);
    kt_image_put(s.image, 0x0E8C, seed);
    KtDiffResult r = kt_diff_case(cpu, s, at_home("the seeding", [](CpuState* c) {
                                      mark_registers(c);
                                      c->es = 0x4321;
                                  }));
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    const KtRegs& t = r.translation.regs;
    const uint16_t* kept = marked_registers;
    for (int i = 0; i < 7; i++) EXPECT_EQ(t.w[i], kept[i]) << i;
    EXPECT_EQ(cpu->es, 0x4321);
    EXPECT_EQ(cpu->ds, data_seg());
    // Each half: year 1994, day 10h, month 0Ch, minute 1Eh, hour 0Ah,
    // hundredths 00h, second 2Dh.
    const uint8_t half[8] = {0xCA, 0x07, 0x10, 0x0C, 0x1E, 0x0A, 0x00, 0x2D};
    for (int i = 0; i < 16; i++) EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, (uint16_t)(JO_RANDOM_STATE + i))), half[i % 8]) << i;
}

TEST_F(EnJoFrameDiff, DriverWrappersAgreeWithTheirInstructions) {
    KtBytes gate;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_gate_listing((uint16_t)(L + JO_SEG_DRIVER_AREA)), &gate, &error)) << error;
    const TranslatedFn fns[] = {jo_6a5e, jo_6a73, jo_6a88, jo_6a9d, jo_6b0b, jo_6af1,
                                jo_6afe, jo_6b20, jo_6b81, jo_6d00, jo_6d0d, jo_6b8e};
    // What the service finds: its registers and the wrapper's return offset
    // further up the stack; it answers with every
    // register changed.
    struct Seen {
        uint16_t ax, bx, cx, dx, si, di, bp, ds, es, ret;
    };
    static std::vector<Seen> seen;
    for (size_t i = 0; i < sizeof fns / sizeof fns[0]; i++) {
        const EnJoWrapper& w = en_jo_wrappers[i];
        SCOPED_TRACE(w.at);
        KtBytes bytes;
        ASSERT_TRUE(kt_nasm(en_jo_wrapper_listing(w, data_seg()), &bytes, &error)) << error;
        seen.clear();
        kt_jo_answer(kt_jo_grp(0, w.service), [](CpuState* c) {
            // The first word on the stack inside the wrappers.
            uint16_t ret = 0;
            for (uint16_t k = 0; k < 24 && !ret; k += 2) {
                uint16_t v = rt_read16(c, c->ss, (uint16_t)(c->sp + k));
                if (v >= 0x6A5E && v < 0x6D1A) ret = v;
            }
            seen.push_back(Seen{c->ax, c->bx, c->cx, c->dx, c->si, c->di, c->bp, c->ds, c->es, ret});
            c->ax = c->bx = c->cx = c->dx = c->si = c->di = c->bp = 0xDEAD;
            c->ds = c->es = 0xBEEF;
            rt_retf(c, 0);
        });
        KtDiffRoutine s = routine(w.at, fns[i]);
        kt_image_put(s.image, 0x0E6C, gate);
        kt_image_put(s.image, w.at, bytes);
        s.callees = {};
        KtDiffResult r = kt_diff_case(cpu, s, at_home("the wrapper", [](CpuState* c) {
                                          mark_registers(c);
                                          c->ds = 0x4321;
                                          c->es = 0x8765;
                                      }));
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        const uint16_t* kept = marked_registers;
        for (int k = 0; k < 7; k++) EXPECT_EQ(t.w[k], kept[k]) << k;
        EXPECT_EQ(t.w[9], 0x4321);
        EXPECT_EQ(t.w[10], 0x8765);
        ASSERT_EQ(seen.size(), 2u);
        for (const Seen& v : seen) {
            EXPECT_EQ(v.ax, kt_jo_grp(0, w.service));
            EXPECT_EQ(v.bp, 2 * w.service);
            EXPECT_EQ(v.bx, 0x2222);
            EXPECT_EQ(v.cx, 0x3333);
            EXPECT_EQ(v.dx, 0x4444);
            EXPECT_EQ(v.es, 0x8765);
            EXPECT_EQ(v.ds, w.loads ? data_seg() : 0x4321);
            EXPECT_EQ(v.si, w.loads == 1 ? 0x858F : w.loads == 2 ? 0x2AF1 : 0x5555);
            EXPECT_EQ(v.di, w.loads == 2 ? 0x2A99 : 0x6666);
            EXPECT_EQ(v.ret, w.ret);
        }
    }
}

}  // namespace

}  // namespace en_jo_frame_diff_test
