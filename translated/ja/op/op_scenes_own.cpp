// The opening's scenes that follow no family: the long first scene with its
// flashes (128Ch), the palette-cycled scroll (1788h), the window and insert
// (1ACCh), the three cued pictures (1ED6h), the PCM flash (21B6h), the XOR
// picture and interlaced wipe (261Ah), the text-layer wipes (2D42h) and the
// last scene drawn in while the display scrolls (352Ch).
#include "translated/ja/op/op_scene_steps.h"

// A flash a, b, d: picture a of the segment list over the background, b
// ticks held, then d ticks of the background.
#define OP_FLASH(a, b, d, ret)          \
    do {                                \
        cpu->ax = (a);                  \
        cpu->bx = (b);                  \
        cpu->dx = (d);                  \
        OP_STEP_CALL(op_1669, ret, 4);  \
    } while (0)

// Once the auto-scroll has ended, to `label`: a JZ there (jumps = 1), or a
// JNZ over a near JMP to it (jumps = 2).
#define OP_SCROLL_ENDED_GOTO(label, jumps)   \
    do {                                     \
        if (op_scroll_ended(cpu)) {          \
            cpu->cycles += (jumps) - 1;      \
            goto label;                      \
        }                                    \
    } while (0)

void op_128c(CpuState* cpu) {
    // Every skip and failure test a JNC over a near JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    OP_PALETTE(OP_PALETTE_START, 0x129C);
    OP_MODE(0x129F);
    OP_CLEAR_BOTH(0x12A4);
    OP_SCROLL(0xFFCE, 0x12AA);
    OP_LETTERBOX(0x12AD);
    OP_FILE_TO_BUFFER(0x37B0, OP_BUFFER1, OP_P1, 0x12BA);
    OP_SKIP_TEST(0x12C2);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x12DF);
    OP_FLIP(0x12E2);
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x12F9);
    OP_POP_DS();
    cpu->cycles += 2;
    rt_cli(cpu);
    op_set_ticks(cpu, 0);
    op_bg_fade_in_state(cpu, OP_P1, 4);
    rt_sti(cpu);
    // The files of the name list, their segments into the segment list.
    cpu->cycles += 3;
    rt_cld(cpu);
    cpu->si = OP_NAME_LIST;
    cpu->di = OP_SEGMENT_LIST;
    for (;;) {
        cpu->cycles += 3;
        op_lodsw(cpu);
        op_logic16(cpu, cpu->ax);
        if (rt_jz(cpu)) break;
        // MOV DX,AX; CALL 07CFh
        cpu->dx = cpu->ax;
        OP_STEP_CALL(op_07cf, 0x1341, 2);
        OP_FAIL_TEST();
        cpu->cycles += 2;
        op_stosw(cpu);
        op_poll(cpu, 0x1347);
    }
    OP_SKIP_TEST(0x134C);
    OP_STEP_CALL(op_1727, 0x1354, 1);
    // From the fifth entry on, the pictures decoded over the copy in buffer
    // 2, each palette into P2; their blocks stay allocated.
    cpu->cycles += 2;
    rt_cld(cpu);
    cpu->si = 0x1777;
    for (;;) {
        cpu->cycles += 3;
        op_lodsw(cpu);
        op_logic16(cpu, cpu->ax);
        if (rt_jz(cpu)) break;
        cpu->cycles += 8;
        op_push16(cpu, cpu->si);
        op_push16(cpu, cpu->ds);
        cpu->ds = cpu->ax;
        rt_set_al(cpu, 1);
        cpu->di = OP_P2;
        cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER2);
        rt_far_call_ptr(cpu, cpu->cs, OP_DECODER_OFF, 0x1370);
        cpu->cycles += 2;
        cpu->ds = op_pop16(cpu);
        cpu->si = op_pop16(cpu);
        OP_FAIL_TEST();
        op_poll(cpu, 0x1377);
    }
    OP_SKIP_TEST(0x137C);
    OP_LOAD(0x380E, OP_KEPT1, 0x1387);
    OP_LOAD(0x3818, OP_KEPT2, 0x1395);
    OP_LOAD(0x3825, OP_KEPT3, 0x13A3);
    OP_LOAD(0x3831, OP_KEPT4, 0x13B1);
    OP_SKIP_TEST(0x13BC);
    OP_WAIT_FADE(0x13C4, 0x13CE);
    op_auto_scroll(cpu, 100, 1, 20);
    for (;;) {
        OP_FLASH(0, 10, 10, 0x1403);
        OP_WAIT(2, 0x141D);
        OP_FLASH(1, 30, 15, 0x142D);
        OP_SCROLL_ENDED_GOTO(flashes_done, 2);
        OP_WAIT(5, 0x1451);
        OP_SKIP_TEST(0x1458);
        OP_FLASH(1, 16, 10, 0x1469);
        OP_WAIT(10, 0x1483);
        OP_FLASH(4, 20, 12, 0x1493);
        OP_SCROLL_ENDED_GOTO(flashes_done, 2);
        OP_WAIT(60, 0x14B7);
        OP_SKIP_TEST(0x14BE);
        OP_FLASH(0, 13, 11, 0x14CF);
        OP_WAIT(20, 0x14E9);
        OP_FLASH(2, 26, 17, 0x14F9);
        OP_SCROLL_ENDED_GOTO(flashes_done, 2);
        OP_WAIT(100, 0x151D);
        OP_SKIP_TEST(0x1524);
        OP_FLASH(3, 23, 11, 0x1535);
        OP_SCROLL_ENDED_GOTO(flashes_done, 1);
        OP_WAIT(90, 0x1556);
        OP_SKIP_TEST(0x155D);
        OP_FLASH(1, 20, 13, 0x156E);
        OP_WAIT(40, 0x1588);
        OP_SKIP_TEST(0x158F);
        // JMP back to the first flash
        cpu->cycles += 1;
        op_poll(cpu, 0x1594);
    }
flashes_done:
    OP_WAIT(30, 0x15B1);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 0, 0, 80, 400, 0x0000, 0x15CD);
    OP_POP_DS();
    OP_FLIP(0x15D1);
    OP_WAIT(40, 0x15EB);
    // Up to level +16, which the palette routine clamps to white.
    cpu->si = OP_P1;
    cpu->bx = 0x1000;
    rt_set_lo(&cpu->dx, 0x01);
    OP_STEP_CALL(op_0d33, 0x15FA, 4);
    OP_SKIP_TEST(0x15FD);
    OP_WAIT(60, 0x161C);
    OP_FADE_OUT(OP_PALETTE_ALT, 0x162B);
    OP_SKIP_TEST(0x162E);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x4(cpu, 0x1660);
}

void op_1788(CpuState* cpu) {
    // Skip and failure tests a JNC over a JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x179E);
    OP_MODE(0x17A1);
    OP_CLEAR_BOTH(0x17A6);
    OP_SCROLL(0xFFCE, 0x17AC);
    OP_LETTERBOX(0x17AF);
    OP_PUSH_DS();
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT1);
    cpu->di = OP_P1;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x17BF, 1);
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0x0FA0, 0x17D6);
    OP_FLIP(0x17D9);
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0x0FA0, 0x17F0);
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT2);
    cpu->di = OP_P2;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x1800, 1);
    OP_FAIL_TEST();
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT3);
    cpu->di = OP_P5;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x1815, 1);
    OP_POP_DS();
    OP_FAIL_TEST();
    OP_SKIP_TEST(0x181E);
    OP_FADE_IN(OP_P1, 0x182E);
    OP_SKIP_TEST(0x1831);
    {
        // Hook 190Fh: one line every 12 retraces, 50 times, with the palette
        // cycle of the script at 19B2h on P4, a copy of P1.
        uint16_t cs = cpu->cs;
        cpu->cycles += 16;
        rt_cli(cpu);
        op_write16(cpu, cs, OP_HOOK_SEG, cs);
        op_write16(cpu, cs, OP_HOOK_OFF, OP_HOOK_CYCLE);
        op_write8(cpu, cs, OP_SCROLL_RUN, 1);
        op_write8(cpu, cs, OP_SCROLL_COUNT, 1);
        op_write8(cpu, cs, OP_CYCLE_COUNT, 1);
        op_write16(cpu, cs, OP_SCROLL_STEPS, 50);
        op_write8(cpu, cs, OP_SCROLL_RATE, 12);
        op_write8(cpu, cs, OP_CYCLE_PHASE, 0);
        op_write16(cpu, cs, OP_SCROLL_LINES, 1);
        op_write16(cpu, cs, OP_CYCLE_SCRIPT, 0x19B2);
        cpu->si = OP_P1;
        cpu->di = OP_P4;
        cpu->cx = 24;
        rt_rep_movsw(cpu);
        rt_sti(cpu);
    }
    OP_WAIT_SCROLL(0x187B, 0x1885);
    // MOV CX,16 from 1887h, after the JNZ at 1885h; the stated LOOP at 18B1h
    // follows the blend step's call at once, which puts the wait's JNZ at
    // 18A4h.
    cpu->cycles += 1;
    cpu->cx = 16;
    do {
        OP_WAIT(1, 0x18A4);
        cpu->si = OP_P4;
        cpu->di = OP_P1;
        OP_STEP_CALL(op_0d64, 0x18B1, 3);
        // LOOP 188Ah
        cpu->cycles += 1;
        op_poll(cpu, 0x18B1);
    } while (--cpu->cx != 0);
    OP_WAIT(180, 0x18CD);
    OP_SKIP_TEST(0x18D4);
    OP_FADE_OUT(OP_P1, 0x18E3);
    OP_SKIP_TEST(0x18E6);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x5(cpu, 0x1902, 0x1905);
}

void op_1acc(CpuState* cpu) {
    // Skip and failure tests a JNC over a JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x1AE2);
    OP_CLEAR_BOTH(0x1AE7);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 20, 100, 40, 200, 0xFFFF, 0x1AFF);
    OP_FLIP(0x1B02);
    OP_BLIT(OP_BUFFER1, 20, 100, 40, 200, 0xFFFF, 0x1B19);
    OP_POP_DS();
    OP_FADE_IN(OP_P2, 0x1B25);
    OP_WAIT(180, 0x1B3F);
    OP_SKIP_TEST(0x1B46);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 6, 53, 0x3CC4, 0x1B62);
    OP_POP_DS();
    OP_FLIP(0x1B66);
    OP_CUE(0x1200, 0x1B69, 0x1B73);
    OP_FADE_OUT(OP_P2, 0x1B80);
    OP_SKIP_TEST(0x1B83);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x2(cpu);
}

void op_1ed6(CpuState* cpu) {
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x1EEE);
    OP_FLIP(0x1EF1);
    OP_FADE_IN(OP_P2, 0x1EFD);
    OP_CUE(0x1800, 0x1F02, 0x1F0B);
    OP_FADE_OUT(OP_P2, 0x1F1A);
    OP_SKIP_TEST(0x1F1D);
    OP_CLEAR_BOTH(0x1F24);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 9, 50, 62, 300, 0xFFFF, 0x1F42);
    OP_FLIP(0x1F45);
    OP_BLIT(OP_BUFFER1, 9, 50, 62, 300, 0xFFFF, 0x1F62);
    OP_POP_DS();
    OP_FADE_IN(OP_P3, 0x1F72);
    OP_CUE(0x1900, 0x1F77, 0x1F80);
    OP_SKIP_TEST(0x1F85);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 8, 25, 0x228B, 0x1FA4);
    OP_POP_DS();
    OP_FLIP(0x1FA8);
    OP_SKIP_TEST(0x1FAB);
    OP_CLEAR(0x1FB2);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 13, 82, 54, 318, 0xFFFF, 0x1FD0);
    OP_POP_DS();
    OP_CUE(0x1980, 0x1FD6, 0x1FDF);
    OP_FADE_OUT(OP_P3, 0x1FEE);
    OP_SKIP_TEST(0x1FF1);
    OP_LETTERBOX(0x1FF6);
    OP_FLIP(0x1FF9);
    OP_FADE_IN(OP_P4, 0x2005);
    OP_CUE(0x1A80, 0x200A, 0x2013);
    op_auto_scroll(cpu, 50, 1, 2);
    OP_WAIT_SCROLL(0x2063, 0x206D);
    OP_CUE(0x1C00, 0x2072, 0x207B);
    OP_FADE_OUT(OP_P4, 0x208A);
    OP_SKIP_TEST(0x208D);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x3(cpu, 0x20AD);
}

void op_21b6(CpuState* cpu) {
    // Skip and failure tests a JNC over a JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x21CC);
    OP_SCROLL_RESET(0x21CF);
    OP_SCROLL(0xFFCE, 0x21D5);
    OP_LETTERBOX(0x21D8);
    OP_FLIP(0x21DB);
    op_bg_fade_in(cpu, OP_P2, 4);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x2223);
    OP_POP_DS();
    OP_WAIT_FADE(0x2227, 0x2231);
    OP_WAIT(90, 0x224D);
    // The PCM sample at CS:4B40h through the PCM driver (only with a board).
    cpu->cycles += 9;
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->dx = 0x4B40;
    rt_set_al(cpu, 0x71);
    cpu->cx = 0x1F01;
    rt_set_lo(&cpu->bx, 0);
    RT_NEAR_CALL(cpu, op_1072, 0x2264);
    cpu->cycles += 2;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    OP_WAIT(90, 0x2280);
    OP_FLIP(0x2287);
    OP_PALETTE(OP_P3, 0x228F);
    OP_WAIT(20, 0x22A9);
    OP_SKIP_TEST(0x22B0);
    OP_FLIP(0x22B7);
    OP_PALETTE(OP_P2, 0x22BF);
    OP_WAIT(180, 0x22D9);
    OP_SKIP_TEST(0x22E0);
    OP_FADE_OUT(OP_P2, 0x22EF);
    OP_SKIP_TEST(0x22F2);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_261a(CpuState* cpu) {
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2632);
    OP_MODE(0x2635);
    OP_CLEAR_BOTH(0x263A);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0xFFFF, 0x2659);
    OP_FLIP(0x265C);
    OP_SKIP_TEST(0x265F);
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0xFFFF, 0x267E);
    OP_POP_DS();
    OP_SKIP_TEST(0x2682);
    op_bg_fade_in(cpu, OP_P2, 8);
    OP_KEPT_TO_BUFFER(OP_KEPT1, OP_BUFFER2, OP_P2, 0x26CC);
    OP_SKIP_TEST(0x26D4);
    OP_STEP_CALL(op_28e1, 0x26D9, 1);
    OP_FILE_TO_BUFFER(0x38BF, OP_BUFFER1, OP_P4, 0x26E9);
    OP_WAIT_FADE(0x26F1, 0x26FA);
    OP_CUE(0x0510, 0x26FF, 0x2708);
    OP_STEP_CALL(op_2845, 0x270F, 1);
    OP_FAIL_TEST();
    OP_CLEAR(0x2717);
    OP_FILE_TO_VRAM(0x38B4, OP_P4, 0x2722);
    OP_FILE_TO_BUFFER(0x38CA, OP_BUFFER2, OP_P3, 0x2732);
    OP_LOAD(0x38D5, OP_KEPT1, 0x273D);
    OP_LOAD(0x38E0, OP_KEPT2, 0x274B);
    OP_SKIP_TEST(0x2756);
    OP_CUE(0x0780, 0x275B, 0x2764);
    // The brightening of P2: sixteen passes, each raising by one unit (up to
    // 15) every entry whose bit in 6000h (from bit 15 down) is clear.
    cpu->cycles += 3;
    cpu->si = OP_P2;
    cpu->bx = 0;
    cpu->cx = 16;
    do {
        cpu->cycles += 4;
        op_push16(cpu, cpu->cx);
        cpu->di = cpu->si;
        cpu->cx = 16;
        cpu->dx = 0x6000;
        do {
            // SHL DX,1; JNC rise
            cpu->cycles += 2;
            cpu->dx = rt_shl16(cpu, cpu->dx, 1);
            if (rt_jc(cpu)) {
                // ADD DI,3; JMP to the LOOP at 27A6h
                cpu->cycles += 2;
                cpu->di = op_add16(cpu, cpu->di, 3);
            } else {
                // rise: PUSH CX; MOV CX,3
                cpu->cycles += 2;
                op_push16(cpu, cpu->cx);
                cpu->cx = 3;
                do {
                    // MOV AL,[DI]; INC AL; CMP AL,0Fh; JBE store
                    cpu->cycles += 4;
                    rt_set_al(cpu, op_inc8(cpu, op_read8(cpu, cpu->ds, cpu->di)));
                    op_sub8(cpu, rt_al(cpu), 0x0F);
                    if (rt_ja(cpu)) {
                        // MOV AL,0Fh
                        cpu->cycles += 1;
                        rt_set_al(cpu, 0x0F);
                    }
                    // store: STOSB; LOOP
                    cpu->cycles += 2;
                    op_stosb(cpu);
                    op_poll(cpu, 0x27A3);
                } while (--cpu->cx != 0);
                // POP CX
                cpu->cycles += 1;
                cpu->cx = op_pop16(cpu);
            }
            // LOOP
            cpu->cycles += 1;
            op_poll(cpu, 0x27A6);
        } while (--cpu->cx != 0);
        OP_SKIP_TEST(0x27AB);
        OP_WAIT(6, 0x27C6);
        OP_STEP_CALL(op_0f53, 0x27C9, 1);
        OP_PALETTE(OP_P2, 0x27D1);
        cpu->cycles += 3;
        rt_set_hi(&cpu->bx, op_inc8(cpu, rt_hi(cpu->bx)));
        cpu->cx = op_pop16(cpu);
        op_poll(cpu, 0x27D6);
    } while (--cpu->cx != 0);
    OP_WAIT(60, 0x27F3);
    OP_FADE_OUT(OP_P2, 0x2802);
    OP_SKIP_TEST(0x2805);
    OP_CAPTION(1, 0x2814);
    OP_HOLD(0x012C, 0x281F);
    OP_STEP_CALL(op_378e, 0x2825, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x1(cpu);
}

void op_2d42(CpuState* cpu) {
    // The three text-layer openings: offset, rows and double-width cells.
    static const struct {
        uint16_t di, rows, cells, ret;
    } wipes[3] = {{0x01E0, 19, 15, 0x2E0F}, {0x021C, 10, 25, 0x2E41}, {0x07BC, 10, 25, 0x2E72}};
    static const uint16_t gap_poll[2] = {0x2E2E, 0x2E5F};
    // Skip and failure tests a JNC over a JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2D58);
    OP_FLIP(0x2D5B);
    op_bg_fade_in(cpu, OP_P2, 4);
    OP_CLEAR(0x2D90);
    OP_STEP_CALL(op_11dd, 0x2D93, 1);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0xFFFF, 0x2DAB);
    OP_SKIP_TEST(0x2DAE);
    OP_POP_DS();
    OP_WAIT_FADE(0x2DB7, 0x2DC1);
    OP_CUE(0x1450, 0x2DC6, 0x2DD1);
    OP_FADE_OUT(OP_P2, 0x2DDE);
    OP_SKIP_TEST(0x2DE1);
    // Four MOVs and the CALL.
    cpu->cycles += 5;
    cpu->di = 0x01E0;
    cpu->cx = 40;
    cpu->ax = 0x7621;
    cpu->bx = 19;
    RT_NEAR_CALL(cpu, op_119c, 0x2DF5);
    OP_FLIP(0x2DF8);
    OP_PALETTE(OP_P3, 0x2E00);
    for (int i = 0; i < 3; i++) {
        if (i > 0) OP_WAIT(120, gap_poll[i - 1]);
        // Four MOVs and the CALL.
        cpu->cycles += 5;
        cpu->di = wipes[i].di;
        cpu->bx = wipes[i].rows;
        cpu->cx = wipes[i].cells;
        cpu->dx = 6;
        RT_NEAR_CALL(cpu, op_2ee1, wipes[i].ret);
        OP_FAIL_TEST();
    }
    OP_CUE(0x1760, 0x2E79, 0x2E83);
    OP_FADE_OUT(OP_P3, 0x2E90);
    OP_SKIP_TEST(0x2E93);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x6(cpu, 0x2EB2, 0x2EB7, 0x2EBA);
}

void op_352c(CpuState* cpu) {
    // Skip and failure tests a JNC over a JMP to the exit.
    const int op_exit_jumps = 2;
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x3542);
    OP_MODE(0x3545);
    OP_CLEAR_BOTH(0x354A);
    OP_FILE_TO_BUFFER(0x3956, OP_BUFFER1, OP_P1, 0x3557);
    OP_SKIP_TEST(0x355F);
    OP_FILE_TO_BUFFER(0x3962, OP_BUFFER1, OP_P1, 0x3571);
    OP_SKIP_TEST(0x3579);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 100, 80, 300, 0x1F40, 0x3596);
    OP_FLIP(0x3599);
    OP_BLIT(OP_BUFFER1, 0, 100, 80, 300, 0x1F40, 0x35B0);
    OP_POP_DS();
    OP_SCROLL(0x0032, 0x35B7);
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_WAIT(60, 0x3601);
    // Lines 100 down to 1 drawn in two at a time while the display scrolls
    // down one line per pass; the two lines 299 below are cleared.
    cpu->cycles += 4;
    cpu->si = 0x1F40;
    cpu->di = 0x1F40;
    cpu->bx = 0x7CB0;
    cpu->cx = 100;
    do {
        OP_STEP_CALL(op_36c1, 0x3614, 1);
        OP_STEP_CALL(op_3700, 0x3617, 1);
        OP_SCROLL(0xFFFF, 0x361D);
        OP_FLIP(0x3620);
        cpu->cycles += 4;
        cpu->ax = 0x50;
        cpu->si = (uint16_t)(cpu->si - 0x50);
        cpu->di = (uint16_t)(cpu->di - 0x50);
        cpu->bx = op_sub16(cpu, cpu->bx, cpu->ax);
        {
            // This one a JC to the exit.
            const int op_exit_jumps = 1;
            OP_SKIP_TEST(0x362E);
        }
        OP_WAIT(2, 0x364A);
        // LOOP
        cpu->cycles += 1;
        op_poll(cpu, 0x364E);
    } while (--cpu->cx != 0);
    OP_WAIT_FADE(0x3653, 0x365C);
    OP_CUE(0x2600, 0x3661, 0x366B);
    OP_FADE_OUT(OP_P1, 0x3678);
    OP_SKIP_TEST(0x367B);
    OP_SCROLL_RESET(0x3682);
    OP_CAPTION(7, 0x368D);
    OP_HOLD(0x01C2, 0x3698);
    OP_STEP_CALL(op_378e, 0x369E, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x2(cpu);
}
