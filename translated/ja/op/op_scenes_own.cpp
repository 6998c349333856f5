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

#define OP_SCROLL_ENDED_GOTO(label)         \
    do {                                    \
        if (op_scroll_ended(cpu)) goto label; \
    } while (0)

void op_128c(CpuState* cpu) {
    op_scene_start(cpu);
    OP_PALETTE(OP_PALETTE_START, 0x1298);
    OP_MODE(0x129B);
    OP_CLEAR_BOTH(0x12A0);
    OP_SCROLL(0xFFCE, 0x12A6);
    OP_LETTERBOX(0x12A9);
    OP_FILE_TO_BUFFER(0x37B0, OP_BUFFER1, OP_P1, 0x12B9);
    OP_SKIP_TEST(0x12BF);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x12DD);
    OP_FLIP(0x12E0);
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x12FD);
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
        OP_STEP_CALL(op_07cf, 0x1342, 2);
        OP_FAIL_TEST();
        cpu->cycles += 2;
        op_stosw(cpu);
        op_poll(cpu, 0x1347);
    }
    OP_SKIP_TEST(0x134C);
    OP_STEP_CALL(op_1727, 0x1352, 1);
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
    OP_SKIP_TEST(0x137E);
    OP_LOAD(0x380E, OP_KEPT1, 0x1389);
    OP_LOAD(0x3818, OP_KEPT2, 0x1397);
    OP_LOAD(0x3825, OP_KEPT3, 0x13A5);
    OP_LOAD(0x3831, OP_KEPT4, 0x13B3);
    OP_SKIP_TEST(0x13BE);
    OP_WAIT_FADE(0x13C3, 0x13CC);
    op_auto_scroll(cpu, 100, 1, 20);
    for (;;) {
        OP_FLASH(0, 10, 10, 0x13FC);
        OP_WAIT(2, 0x1410);
        OP_FLASH(1, 30, 15, 0x1424);
        OP_SCROLL_ENDED_GOTO(flashes_done);
        OP_WAIT(5, 0x1440);
        OP_SKIP_TEST(0x144A);
        OP_FLASH(1, 16, 10, 0x145A);
        OP_WAIT(10, 0x146E);
        OP_FLASH(4, 20, 12, 0x1482);
        OP_SCROLL_ENDED_GOTO(flashes_done);
        OP_WAIT(60, 0x149E);
        OP_SKIP_TEST(0x14A8);
        OP_FLASH(0, 13, 11, 0x14B8);
        OP_WAIT(20, 0x14CC);
        OP_FLASH(2, 26, 17, 0x14E0);
        OP_SCROLL_ENDED_GOTO(flashes_done);
        OP_WAIT(100, 0x14FC);
        OP_SKIP_TEST(0x1506);
        OP_FLASH(3, 23, 11, 0x1516);
        OP_SCROLL_ENDED_GOTO(flashes_done);
        OP_WAIT(90, 0x1532);
        OP_SKIP_TEST(0x153C);
        OP_FLASH(1, 20, 13, 0x154C);
        OP_WAIT(40, 0x1560);
        OP_SKIP_TEST(0x156B);
        // JMP back to the first flash
        cpu->cycles += 1;
        op_poll(cpu, 0x1594);
    }
flashes_done:
    OP_WAIT(30, 0x15AE);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER2, 0, 0, 80, 400, 0x0000, 0x15C9);
    OP_POP_DS();
    OP_FLIP(0x15CD);
    OP_WAIT(40, 0x15E5);
    // Up to level +16, which the palette routine clamps to white.
    cpu->si = OP_P1;
    cpu->bx = 0x1000;
    rt_set_lo(&cpu->dx, 0x01);
    OP_STEP_CALL(op_0d33, 0x15F5, 4);
    OP_SKIP_TEST(0x15F8);
    OP_WAIT(60, 0x1614);
    OP_FADE_OUT(OP_PALETTE_ALT, 0x1622);
    OP_SKIP_TEST(0x1625);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x4(cpu, 0x1663);
}

void op_1788(CpuState* cpu) {
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x17A0);
    OP_MODE(0x17A3);
    OP_CLEAR_BOTH(0x17A8);
    OP_SCROLL(0xFFCE, 0x17AE);
    OP_LETTERBOX(0x17B1);
    OP_PUSH_DS();
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT1);
    cpu->di = OP_P1;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x17C2, 1);
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0x0FA0, 0x17DE);
    OP_FLIP(0x17E1);
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0x0FA0, 0x17FD);
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT2);
    cpu->di = OP_P2;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x180E, 1);
    OP_FAIL_TEST();
    cpu->cycles += 3;
    cpu->ds = op_read16(cpu, cpu->cs, OP_KEPT3);
    cpu->di = OP_P5;
    cpu->bx = op_read16(cpu, cpu->cs, OP_BUFFER1);
    OP_STEP_CALL(op_0b44, 0x1821, 1);
    OP_POP_DS();
    OP_FAIL_TEST();
    OP_SKIP_TEST(0x1828);
    OP_FADE_IN(OP_P1, 0x1837);
    OP_SKIP_TEST(0x183A);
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
    OP_WAIT(180, 0x18CC);
    OP_SKIP_TEST(0x18D7);
    OP_FADE_OUT(OP_P1, 0x18E6);
    OP_SKIP_TEST(0x18E9);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x5(cpu, 0x1903, 0x1906);
}

void op_1acc(CpuState* cpu) {
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x1AE4);
    OP_CLEAR_BOTH(0x1AE9);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 20, 100, 40, 200, 0xFFFF, 0x1B07);
    OP_FLIP(0x1B0A);
    OP_BLIT(OP_BUFFER1, 20, 100, 40, 200, 0xFFFF, 0x1B27);
    OP_POP_DS();
    OP_FADE_IN(OP_P2, 0x1B36);
    OP_WAIT(180, 0x1B51);
    OP_SKIP_TEST(0x1B5C);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 6, 53, 0x3CC4, 0x1B7B);
    OP_POP_DS();
    OP_FLIP(0x1B7F);
    OP_CUE(0x1200, 0x1B84, 0x1B8D);
    OP_FADE_OUT(OP_P2, 0x1B9C);
    OP_SKIP_TEST(0x1B9F);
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
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x21CE);
    OP_SCROLL_RESET(0x21D1);
    OP_SCROLL(0xFFCE, 0x21D7);
    OP_LETTERBOX(0x21DA);
    OP_FLIP(0x21DD);
    op_bg_fade_in(cpu, OP_P2, 4);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 0, 80, 400, 0x0000, 0x2227);
    OP_POP_DS();
    OP_WAIT_FADE(0x222D, 0x2236);
    OP_WAIT(90, 0x2253);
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
    RT_NEAR_CALL(cpu, op_1072, 0x226D);
    cpu->cycles += 2;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    OP_WAIT(90, 0x228A);
    OP_FLIP(0x228F);
    OP_PALETTE(OP_P3, 0x2297);
    OP_WAIT(20, 0x22B2);
    OP_SKIP_TEST(0x22B7);
    OP_FLIP(0x22BE);
    OP_PALETTE(OP_P2, 0x22C6);
    OP_WAIT(180, 0x22E1);
    OP_SKIP_TEST(0x22E6);
    OP_FADE_OUT(OP_P2, 0x22F5);
    OP_SKIP_TEST(0x22F8);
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
    } wipes[3] = {{0x01E0, 19, 15, 0x2E34}, {0x021C, 10, 25, 0x2E6B}, {0x07BC, 10, 25, 0x2EA2}};
    static const uint16_t gap_poll[2] = {0x2E53, 0x2E8A};
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x2D5A);
    OP_FLIP(0x2D5D);
    op_bg_fade_in(cpu, OP_P2, 4);
    OP_CLEAR(0x2D9A);
    OP_STEP_CALL(op_11dd, 0x2D9D, 1);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 50, 80, 300, 0xFFFF, 0x2DBB);
    OP_SKIP_TEST(0x2DBE);
    OP_POP_DS();
    OP_WAIT_FADE(0x2DC6, 0x2DCF);
    OP_CUE(0x1450, 0x2DD4, 0x2DDD);
    OP_FADE_OUT(OP_P2, 0x2DEC);
    OP_SKIP_TEST(0x2DEF);
    cpu->cycles += 4;
    cpu->di = 0x01E0;
    cpu->cx = 40;
    cpu->ax = 0x7621;
    cpu->bx = 19;
    RT_NEAR_CALL(cpu, op_119c, 0x2E06);
    OP_FLIP(0x2E09);
    OP_PALETTE(OP_P3, 0x2E11);
    for (int i = 0; i < 3; i++) {
        if (i > 0) OP_WAIT(120, gap_poll[i - 1]);
        cpu->cycles += 4;
        cpu->di = wipes[i].di;
        cpu->bx = wipes[i].rows;
        cpu->cx = wipes[i].cells;
        cpu->dx = 6;
        RT_NEAR_CALL(cpu, op_2ee1, wipes[i].ret);
        OP_FAIL_TEST();
    }
    OP_CUE(0x1760, 0x2EA8, 0x2EB1);
    OP_FADE_OUT(OP_P3, 0x2EC0);
    OP_SKIP_TEST(0x2EC3);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x6(cpu, 0x2ED0, 0x2ED5, 0x2ED8);
}

void op_352c(CpuState* cpu) {
    op_scene_start(cpu);
    op_set_ticks(cpu, 0);
    OP_PALETTE(OP_PALETTE_START, 0x3544);
    OP_MODE(0x3547);
    OP_CLEAR_BOTH(0x354C);
    OP_FILE_TO_BUFFER(0x3956, OP_BUFFER1, OP_P1, 0x355C);
    OP_SKIP_TEST(0x3563);
    OP_FILE_TO_BUFFER(0x3962, OP_BUFFER1, OP_P1, 0x3573);
    OP_SKIP_TEST(0x357A);
    OP_PUSH_DS();
    OP_BLIT(OP_BUFFER1, 0, 100, 80, 300, 0x1F40, 0x3598);
    OP_FLIP(0x359B);
    OP_BLIT(OP_BUFFER1, 0, 100, 80, 300, 0x1F40, 0x35B8);
    OP_POP_DS();
    OP_SCROLL(0x0032, 0x35BF);
    op_bg_fade_in(cpu, OP_P1, 4);
    OP_WAIT(60, 0x3610);
    // Lines 100 down to 1 drawn in two at a time while the display scrolls
    // down one line per pass; the two lines 299 below are cleared.
    cpu->cycles += 4;
    cpu->si = 0x1F40;
    cpu->di = 0x1F40;
    cpu->bx = 0x7CB0;
    cpu->cx = 100;
    do {
        OP_STEP_CALL(op_36c1, 0x3620, 1);
        OP_STEP_CALL(op_3700, 0x3623, 1);
        OP_SCROLL(0xFFFF, 0x3629);
        OP_FLIP(0x362C);
        cpu->cycles += 4;
        cpu->ax = 0x50;
        cpu->si = (uint16_t)(cpu->si - 0x50);
        cpu->di = (uint16_t)(cpu->di - 0x50);
        cpu->bx = op_sub16(cpu, cpu->bx, cpu->ax);
        OP_SKIP_TEST(0x3638);
        OP_WAIT(2, 0x364A);
        op_poll(cpu, 0x364E);
    } while (--cpu->cx != 0);
    OP_WAIT_FADE(0x3655, 0x365E);
    OP_CUE(0x2600, 0x3663, 0x366C);
    OP_FADE_OUT(OP_P1, 0x367B);
    OP_SKIP_TEST(0x367E);
    OP_SCROLL_RESET(0x3683);
    OP_CAPTION(7, 0x368C);
    OP_HOLD(0x01C2, 0x3697);
    OP_STEP_CALL(op_378e, 0x369D, 1);
    cpu->cycles += 1;
    rt_clc(cpu);
scene_exit:
    op_exit_x2(cpu);
}
