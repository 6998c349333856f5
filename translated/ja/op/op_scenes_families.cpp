// The opening's scene families: six stills (a picture fades in, the next
// pictures load, it fades out at a cue time), four frame animations
// (rectangles of a picture buffer copied in turn to one place) and two page
// alternations (both pages shown in turn within each frame).
#include "translated/ja/op/op_scene_steps.h"

// ---------------------------------------------------------------------------
// Stills.

void op_19c8(CpuState* cpu) {
    // Shadows the header's constant, which OP_FAIL_TEST picks up by name: a test that jumps to the
    // exit here counts 1 + (2 - 1) = 2 instructions, one that falls through counts 1.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x19DE);
    OP_CLEAR(0x19E3);
    OP_KEPT_TO_VRAM(OP_KEPT4, OP_P1, 0x19EE);
    OP_SKIP_TEST(0x19F7);
    OP_FLIP(0x19FF);
    // The hook runs this fade while the files below load: 16 levels at 4 retraces each, about 64
    // retraces. OP_P1 must stay untouched meanwhile, as the fade state holds its address and the
    // fade-out uses it again; the loads are given OP_P2 and OP_P3.
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_FILE_TO_BUFFER(0x383B, OP_BUFFER1, OP_P2, 0x1A3C);
    OP_FILE_TO_BUFFER(0x3845, OP_BUFFER2, OP_P3, 0x1A4D);
    // op_1ba8 decodes from the segment in OP_KEPT1 and op_1dde from the one in OP_KEPT2. A failed
    // load leaves the scene before the word is written, so the old segment stays there.
    OP_LOAD(0x384F, OP_KEPT1, 0x1A57);
    OP_LOAD(0x385A, OP_KEPT2, 0x1A64);
    OP_SKIP_TEST(0x1A6E);
    OP_WAIT_FADE(0x1A75, 0x1A7E);
    // op_set_ticks clears OP_TICKS only; the cue reads OP_RETRACES, which no scene here resets.
    // The cues therefore lie on one time line: 0F80h here, 1400h in op_1ba8, 1600h in op_1dde,
    // 1E80h in op_20b4. If loading ran past the cue, the first compare ends the loop.
    OP_CUE(0x0F80, 0x1A83, 0x1A8D);
    OP_FADE_OUT(OP_P1, 0x1A9A);
    OP_SKIP_TEST(0x1A9D);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_1dde(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x1DF4);
    OP_CLEAR_BOTH(0x1DF9);
    OP_KEPT_TO_VRAM(OP_KEPT2, OP_P1, 0x1E04);
    OP_SKIP_TEST(0x1E0D);
    OP_FLIP(0x1E15);
    op_bg_fade_in(cpu, OP_P1, 4);
    // The flip has taken this page off display, so the next picture is decoded unseen while the
    // first one fades in.
    OP_FILE_TO_VRAM(0x3864, OP_P2, 0x1E4E);
    OP_FILE_TO_BUFFER(0x386E, OP_BUFFER1, OP_P3, 0x1E5F);
    OP_FILE_TO_BUFFER(0x3878, OP_BUFFER2, OP_P4, 0x1E70);
    OP_LOAD(0x3882, OP_KEPT1, 0x1E7A);
    OP_SKIP_TEST(0x1E84);
    OP_WAIT_FADE(0x1E8B, 0x1E94);
    OP_CUE(0x1600, 0x1E99, 0x1EA3);
    OP_FADE_OUT(OP_P1, 0x1EB0);
    OP_SKIP_TEST(0x1EB3);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    // Unlike op_exit_x1, this exit does not write the hook words, so the fade hook set above is
    // still in place after the return.
    op_exit_x2(cpu);
}

void op_20b4(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x20CA);
    OP_CLEAR(0x20CF);
    OP_KEPT_TO_VRAM(OP_KEPT1, OP_P1, 0x20DA);
    OP_SKIP_TEST(0x20E3);
    OP_FLIP(0x20EB);
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_FILE_TO_BUFFER(0x37B0, OP_BUFFER1, OP_P2, 0x2128);
    OP_PUSH_DS();
    // Copies the whole screen, 80 bytes by 400 lines, to the hidden page. It has to come before
    // the loop below, which decodes over buffer 1. DS is restored after it because LODSW reads the
    // name list through DS.
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x2144);
    OP_POP_DS();
    // The four pictures of the name list from its fifth entry, decoded again
    // into buffer 1; a picture that fails is passed over.
    cpu->cycles += 4;
    // SI, DI and BX are set once for all passes, so the loop relies on op_0b25 keeping them and
    // DS. Each picture lands on the one before, and no key is tested until OP_WAIT_FADE.
    cpu->si = 0x1767;
    cpu->di = OP_P3;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    rt_cld(cpu);
    for (;;) {
        cpu->cycles += 3;
        op_lodsw(cpu);
        op_logic16(cpu, cpu->ax);
        if (rt_jz(cpu)) break;
        cpu->dx = cpu->ax;
        OP_STEP_CALL(op_0b25, 0x215A, 2);
        // JMP back, the call's return.
        cpu->cycles += 1;
        op_poll(cpu, 0x215A);
    }
    OP_WAIT_FADE(0x215F, 0x2168);
    OP_CUE(0x1E80, 0x216D, 0x2177);
    OP_FADE_OUT(OP_P1, 0x2184);
    OP_SKIP_TEST(0x2187);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_2374(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x238A);
    OP_MODE(0x238D);
    OP_CLEAR_BOTH(0x2392);
    OP_FILE_TO_VRAM(0x388C, OP_P1, 0x239B);
    OP_SKIP_TEST(0x23A3);
    OP_FLIP(0x23AB);
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_FILE_TO_BUFFER(0x3896, OP_BUFFER2, OP_P3, 0x23E8);
    OP_FILE_TO_BUFFER(0x38A0, OP_BUFFER1, OP_P2, 0x23F9);
    OP_LOAD(0x38AA, OP_KEPT1, 0x2403);
    OP_SKIP_TEST(0x240D);
    OP_WAIT_FADE(0x2414, 0x241D);
    // 0140h is far below op_20b4's 1E80h, so the retrace counter has to be restarted before this
    // scene; otherwise the picture would fade out as soon as the loads and the fade-in were done.
    OP_CUE(0x0140, 0x2422, 0x242C);
    OP_FADE_OUT(OP_P1, 0x2439);
    OP_SKIP_TEST(0x243C);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_2c5a(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2C70);
    // Nothing is drawn before this flip: the hidden page and OP_P1 must already hold the picture.
    // op_2b34 ends by decoding one in just that way.
    OP_FLIP(0x2C73);
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_FILE_TO_VRAM(0x38EA, OP_P2, 0x2CAC);
    OP_FILE_TO_BUFFER(0x38F4, OP_BUFFER1, OP_P3, 0x2CBD);
    OP_FILE_TO_BUFFER(0x38FE, OP_BUFFER2, OP_P4, 0x2CCE);
    OP_WAIT_FADE(0x2CD5, 0x2CDE);
    OP_CUE(0x1100, 0x2CE3, 0x2CED);
    OP_FADE_OUT(OP_P1, 0x2CFA);
    OP_SKIP_TEST(0x2CFD);
    OP_CAPTION(4, 0x2D0C);
    // OP_CAPTION zeroes the tick counter before it draws, so the 12Ch = 300 ticks include the
    // caption's own loading and fade-in.
    OP_HOLD(0x012C, 0x2D17);
    OP_STEP_CALL(op_378e, 0x2D1D, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x2(cpu);
}

void op_2f14(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2F2A);
    OP_CLEAR(0x2F2F);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 0, 50, 80, 300, 0xFFFF, 0x2F47);
    OP_POP_DS();
    OP_FLIP(0x2F4B);
    OP_SKIP_TEST(0x2F4E);
    op_bg_fade_in(cpu, OP_P4, 4);
    OP_FILE_TO_BUFFER(0x3908, OP_BUFFER1, OP_P1, 0x2F90);
    OP_FILE_TO_BUFFER(0x3914, OP_BUFFER2, OP_P1, 0x2FA1);
    OP_WAIT_FADE(0x2FA8, 0x2FB1);
    OP_CUE(0x18D0, 0x2FB6, 0x2FC0);
    OP_FADE_OUT(OP_P4, 0x2FCD);
    OP_SKIP_TEST(0x2FD0);
    OP_CAPTION(5, 0x2FDF);
    OP_HOLD(0x012C, 0x2FEA);
    OP_STEP_CALL(op_378e, 0x2FF0, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

// ---------------------------------------------------------------------------
// Frame animations.

void op_1ba8(CpuState* cpu) {
    static const uint16_t frame_x[4] = {0, 16, 32, 48};
    static const uint16_t blit_ret[4] = {0x1C5A, 0x1C8A, 0x1CBD, 0x1CF0};
    // The first entry is never used: the loop calls op_0f53 only for i > 0.
    static const uint16_t sync_ret[4] = {0, 0x1C8D, 0x1CC0, 0x1CF3};
    static const uint16_t flip_ret[4] = {0x1C5D, 0x1C90, 0x1CC3, 0x1CF6};
    static const uint16_t wait_poll[4] = {0x1C76, 0x1CA9, 0x1CDC, 0x1D0F};
    static const uint16_t skip_ret[4] = {0x1C81, 0x1CB4, 0x1CE7, 0x1D1A};
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x1BC0);
    OP_CLEAR_BOTH(0x1BC5);
    OP_PUSH_DS();
    // The pushed DS stays on the stack through the test below and both blits. A jump to the exit
    // may leave it there, since op_exit_x1 reloads SP; the same holds for the jumps out of the
    // frame loop.
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT1);
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    cpu->di = OP_P3;
    OP_STEP_CALL(op_0b44, 0x1BD6, 1);
    OP_FAIL_TEST();
    // The window goes to both pages because the loop flips after each frame but redraws only the
    // frame's own rectangle.
    OP_BLIT(OP_BUFFER2, 0, 50, 80, 300, 0xFFFF, 0x1BF5);
    OP_FLIP(0x1BF8);
    OP_BLIT(OP_BUFFER2, 0, 50, 80, 300, 0xFFFF, 0x1C15);
    OP_FLIP(0x1C18);
    OP_POP_DS();
    OP_SKIP_TEST(0x1C1C);
    op_set_ticks(cpu, 0);
    op_bg_fade_in(cpu, OP_P3, 8);
    OP_PUSH_DS();
    for (;;) {
        for (int i = 0; i < 4; i++) {
            OP_BLIT(OP_BUFFER1, frame_x[i], 0, 16, 206, 0x2D20, blit_ret[i]);
            if (i > 0) OP_STEP_CALL(op_0f53, sync_ret[i], 1);
            OP_FLIP(flip_ret[i]);
            OP_WAIT(14, wait_poll[i]);
            OP_SKIP_TEST(skip_ret[i]);
        }
        // Tested once per four frames, so the fade-out can begin up to a round late. It sets
        // OP_FADE_STEP to FFh, which keeps later rounds from starting it again, and it relies on
        // the hook set by the fade-in.
        op_fade_out_at(cpu, OP_RETRACES, 0x1400, 6);
        OP_SKIP_TEST(0x1D9E);
        if (op_fade_out_done(cpu, 0x1DB2, 0x1DBD)) break;
    }
    OP_POP_DS();
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_246c(CpuState* cpu) {
    // The frames run middle, last, middle, first, and the first is held longest: 4 + 13 + 4 + 60 =
    // 81 a round, two rounds in all.
    static const uint16_t frame_x[4] = {14, 28, 14, 0};
    static const uint16_t frame_wait[4] = {4, 13, 4, 60};
    static const uint16_t blit_ret[4] = {0x2521, 0x2547, 0x256D, 0x2593};
    static const uint16_t flip_ret[4] = {0x2524, 0x254A, 0x2570, 0x2596};
    static const uint16_t wait_poll[4] = {0x2540, 0x2566, 0x258C, 0x25B2};
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2484);
    OP_MODE(0x2487);
    OP_CLEAR_BOTH(0x248C);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 8, 76, 64, 224, 0xFFFF, 0x24AB);
    OP_FLIP(0x24AE);
    OP_SKIP_TEST(0x24B1);
    OP_BLIT(OP_BUFFER2, 8, 76, 64, 224, 0xFFFF, 0x24D0);
    OP_FLIP(0x24D3);
    OP_POP_DS();
    OP_SKIP_TEST(0x24D7);
    // Both fades of this scene call op_0d33 directly and the hook words are never written, which
    // fits the exit op_exit_x2.
    OP_FADE_IN(OP_P3, 0x24E8);
    OP_PUSH_DS();
    cpu->cycles += 1;
    cpu->cx = 2;
    do {
        cpu->cycles += 1;
        // OP_BLIT loads CX with the width, so the round counter is kept on the stack.
        op_push16(cpu, cpu->cx);
        for (int i = 0; i < 4; i++) {
            OP_BLIT(OP_BUFFER2, frame_x[i], 0, 14, 64, 0x2D26, blit_ret[i]);
            OP_FLIP(flip_ret[i]);
            OP_WAIT(frame_wait[i], wait_poll[i]);
        }
        cpu->cycles += 1;
        cpu->cx = op_pop16(cpu);
        OP_SKIP_TEST(0x25CF);
        op_poll(cpu, 0x25D5);
    } while (--cpu->cx != 0);
    OP_POP_DS();
    OP_CUE(0x02B0, 0x25DC, 0x25E5);
    OP_FADE_OUT(OP_P3, 0x25F4);
    OP_SKIP_TEST(0x25F7);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x2(cpu);
}

void op_3020(CpuState* cpu) {
    static const uint16_t frame_x[4] = {24, 48, 24, 0};
    static const uint16_t frame_h[4] = {173, 172, 173, 173};
    static const uint16_t blit_ret[4] = {0x30E4, 0x312B, 0x3172, 0x31B9};
    static const uint16_t flip_ret[4] = {0x30E7, 0x312E, 0x3175, 0x31BC};
    static const uint16_t skip_ret[4] = {0x30EA, 0x3131, 0x3178, 0x31BF};
    static const uint16_t wait_poll[4] = {0x310B, 0x3152, 0x3199, 0x31E0};
    op_scene_start(cpu);
    OP_PALETTE(OP_PALETTE_START, 0x3032);
    OP_MODE(0x3035);
    OP_CLEAR_BOTH(0x303A);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 9, 50, 62, 300, 0xFFFF, 0x3059);
    OP_FLIP(0x305C);
    OP_BLIT(OP_BUFFER1, 9, 50, 62, 300, 0xFFFF, 0x3079);
    OP_POP_DS();
    OP_FLIP(0x307D);
    OP_SKIP_TEST(0x3080);
    // The tick counter and the fade state change under one CLI, so no interrupt falls between
    // them. op_bg_fade_in would bring its own CLI and STI.
    cpu->cycles += 2;
    rt_cli(cpu);
    op_set_ticks(cpu, 0);
    op_bg_fade_in_state(cpu, OP_P1, 0x0A);
    rt_sti(cpu);
    OP_PUSH_DS();
    for (;;) {
        cpu->cycles += 1;
        op_push16(cpu, cpu->cx);
        for (int i = 0; i < 4; i++) {
            OP_BLIT(OP_BUFFER2, frame_x[i], 0, 24, frame_h[i], 0x0FB2, blit_ret[i]);
            OP_FLIP(flip_ret[i]);
            OP_SKIP_TEST(skip_ret[i]);
            OP_WAIT(6, wait_poll[i]);
        }
        cpu->cycles += 1;
        cpu->cx = op_pop16(cpu);
        op_fade_out_at(cpu, OP_RETRACES, 0x1D00, 8);
        OP_SKIP_TEST(0x3201);
        if (op_fade_out_done(cpu, 0x320D, 0x3218)) break;
    }
    OP_POP_DS();
    OP_WAIT(60, 0x3238);
    OP_SKIP_TEST(0x323F);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

// Four windows captured into buffer 1 (at 0, 1000h, 2000h and 3000h
// paragraphs) and shown in turn over picture 3920h.
void op_325e(CpuState* cpu) {
    static const uint16_t names[4] = {0x392A, 0x3935, 0x3940, 0x394B};
    // 1000h paragraphs are 65536 bytes, so each window has a full segment to itself.
    static const uint16_t windows[4] = {0x0000, 0x1000, 0x2000, 0x3000};
    static const uint16_t capture_ret[4] = {0x3288, 0x329A, 0x32B6, 0x32C8};
    static const uint16_t capture_skip[4] = {0x328E, 0x32A0, 0x32BC, 0x32CE};
    static const uint16_t show_ret[4] = {0x3369, 0x3388, 0x33A7, 0x33C6};
    static const uint16_t sync_ret[4] = {0x336C, 0x338B, 0x33AA, 0x33C9};
    static const uint16_t flip_ret[4] = {0x336F, 0x338E, 0x33AD, 0x33CC};
    static const uint16_t hold_poll[4] = {0x3377, 0x3396, 0x33B5, 0x33D4};
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_CAPTION(6, 0x327C);
    for (int i = 0; i < 4; i++) {
        if (i == 2) {
            // The caption stays up during the first two captures, whose time counts towards the
            // 300 ticks; if they took longer, the hold ends at once.
            OP_HOLD(0x012C, 0x32A9);
            OP_STEP_CALL(op_378e, 0x32AC, 1);
            OP_CLEAR_BOTH(0x32B0);
        }
        cpu->cycles += 2;
        cpu->dx = names[i];
        cpu->ax = windows[i];
        RT_NEAR_CALL(cpu, op_34e4, capture_ret[i]);
        OP_FAIL_TEST();
        OP_SKIP_TEST(capture_skip[i]);
    }
    OP_CLEAR(0x32D4);
    OP_FILE_TO_VRAM(0x3920, OP_P1, 0x32DF);
    cpu->cycles += 1;
    rt_set_al(cpu, op_read8(cpu, cpu->cs, OP_DRAWN_PAGE));
    OP_STEP_CALL(op_344d, 0x32EA, 1);
    OP_SKIP_TEST(0x32ED);
    {
        // Differs from op_bg_fade_in in two ways: the count starts at 4 instead of 1, and
        // OP_FADE_PALETTE is not written, so the address from an earlier fade stays in force.
        // op_3020 leaves OP_P1 there, the palette address given to picture 3920h.
        uint16_t cs = cpu->cs;
        cpu->cycles += 10;
        rt_cli(cpu);
        op_write16(cpu, cs, OP_HOOK_SEG, cs);
        op_write16(cpu, cs, OP_HOOK_OFF, OP_HOOK_FADE);
        op_write8(cpu, cs, OP_FADE_RUN, 1);
        op_write8(cpu, cs, OP_FADE_LEVEL, 0xF0);
        op_write8(cpu, cs, OP_FADE_LAST, 0);
        op_write8(cpu, cs, OP_FADE_STEP, 1);
        op_write8(cpu, cs, OP_FADE_RATE, 4);
        op_write8(cpu, cs, OP_FADE_COUNT, 4);
        rt_sti(cpu);
    }
    OP_PUSH_DS();
    // 1000h is already above 16, so the first window's hold passes at once in the first round.
    op_set_ticks(cpu, 0x1000);
    for (;;) {
        for (int i = 0; i < 4; i++) {
            // op_hold does not reset the counter. Zeroing it before the drawing makes the 16 ticks
            // cover drawing, sync and flip; for window 0 the reset at the end of the round does
            // this.
            if (i > 0) op_set_ticks(cpu, 0);
            cpu->cycles += 1;
            cpu->ax = windows[i];
            OP_STEP_CALL(op_34a7, show_ret[i], 1);
            OP_STEP_CALL(op_0f53, sync_ret[i], 1);
            OP_FLIP(flip_ret[i]);
            OP_HOLD(16, hold_poll[i]);
        }
        op_set_ticks(cpu, 0);
        op_fade_out_at(cpu, OP_RETRACES, 0x22B0, 4);
        OP_SKIP_TEST(0x3410);
        if (op_fade_out_done(cpu, 0x341B, 0x3426)) break;
    }
    OP_POP_DS();
    OP_SKIP_TEST(0x342A);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

// ---------------------------------------------------------------------------
// Page alternations: both pages shown in turn, four horizontal blankings
// each, so that two pictures of one palette mix.

// Steps 3 and 4 of the family: the fade-in at 2 retraces a step, then the
// alternation until the fade-out, begun once 120h ticks have passed and the
// fade-in has ended, has run to its end.
#define OP_ALTERNATION(palette, r0, r1, r2, r3, poll_step, poll_run)               \
    do {                                                                         \
        op_set_ticks(cpu, 0);                                                    \
        op_bg_fade_in(cpu, (palette), 2);                                        \
        for (;;) {                                                               \
            OP_STEP_CALL(op_2b10, r0, 1);                                        \
            cpu->cycles += 2;                                                    \
            rt_set_al(cpu, 0);                                                   \
            pc98_out8(cpu, 0xA4, 0);                                             \
            OP_SKIP_TEST(r1);                                                    \
            OP_STEP_CALL(op_2b10, r2, 1);                                        \
            cpu->cycles += 2;                                                    \
            rt_set_al(cpu, 1);                                                   \
            pc98_out8(cpu, 0xA4, 1);                                             \
            OP_SKIP_TEST(r3);                                                    \
            op_fade_out_at(cpu, OP_TICKS, 0x0120, 2);                            \
            if (op_fade_out_done(cpu, (poll_step), (poll_run))) break;           \
        }                                                                        \
    } while (0)

void op_29e8(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    OP_PALETTE(OP_PALETTE_START, 0x29F8);
    // Brings up the page drawn before this scene, which becomes one of the two mixed pictures.
    // Only the other page is cleared and filled from buffer 1; clearing both would lose the first
    // picture.
    OP_FLIP(0x29FB);
    OP_PUSH_DS();
    OP_CLEAR(0x2A01);
    OP_BLIT(OP_BUFFER1, 9, 50, 62, 300, 0xFFFF, 0x2A18);
    OP_POP_DS();
    OP_FLIP(0x2A1C);
    // Here the fade-out is timed by OP_TICKS, zeroed inside the macro, not by the retrace counter.
    // The loop leaves port A4h at 1, whatever page the last flip chose.
    OP_ALTERNATION(OP_P4, 0x2A55, 0x2A5C, 0x2A64, 0x2A6B, 0x2AAB, 0x2AB2);
    OP_MODE(0x2AB7);
    OP_CAPTION(2, 0x2AC2);
    OP_CLEAR(0x2ACB);
    // Prepares a hidden page while the caption is held: op_2b34 begins with a flip, clears only
    // the other page and fades with OP_P3.
    OP_KEPT_TO_VRAM(OP_KEPT1, OP_P3, 0x2AD6);
    OP_SKIP_TEST(0x2ADE);
    OP_HOLD(0x012C, 0x2AE9);
    OP_STEP_CALL(op_378e, 0x2AEF, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_2b34(CpuState* cpu) {
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    OP_PALETTE(OP_PALETTE_START, 0x2B44);
    OP_FLIP(0x2B47);
    OP_CLEAR(0x2B4C);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 9, 50, 62, 300, 0xFFFF, 0x2B64);
    OP_POP_DS();
    OP_SKIP_TEST(0x2B68);
    OP_ALTERNATION(OP_P3, 0x2BA6, 0x2BAD, 0x2BB5, 0x2BBC, 0x2BFB, 0x2C02);
    OP_MODE(0x2C07);
    OP_CAPTION(3, 0x2C12);
    // Decoded with OP_P1 behind the caption, the state op_2c5a needs when it starts with a flip
    // and a fade-in of OP_P1.
    OP_KEPT_TO_VRAM(OP_KEPT2, OP_P1, 0x2C21);
    OP_SKIP_TEST(0x2C29);
    OP_HOLD(0x012C, 0x2C34);
    OP_STEP_CALL(op_378e, 0x2C3A, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}
