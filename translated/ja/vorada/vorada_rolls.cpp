// The two routines of the closing scene that a script calls by their
// offsets: the text roll (two texts rolled up the text plane over a dimmed
// picture, the second once 5120 syncs have passed) and the plane roll (the
// hidden page's picture rolled up the screen as eight monochrome strips).
// Both count syncs with the vsync counter, which runs only while the scene's
// vsync hook is installed.
#include "translated/ja/vorada/vorada.h"

enum : uint16_t {
    PAGE_BYTES = 32000,
    ROLL_LINE_AT = 31940,  // line 399, byte column 20, from the scroll origin
};

// vorada_text_roll from `at` (03CAh start, 03E8h, 03FFh, 0402h-0405h).
static void text_roll_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x03CA:
        // PUSHA; PUSH DS; PUSH ES; PUSH CS; POP DS; PUSH CS; POP ES; MOV DL,FFh;
        // MOV SI,3062h; MOV BX,F800h; CALL 44A1h
        cpu->cycles += 11;
        vorada_save_all(cpu);
        vorada_push16(cpu, cpu->cs);
        cpu->ds = vorada_pop16(cpu);
        vorada_push16(cpu, cpu->cs);
        cpu->es = vorada_pop16(cpu);
        rt_set_lo(&cpu->dx, 0xFF);
        cpu->si = VORADA_PALETTE;
        cpu->bx = 0xF800;
        RT_NEAR_CALL(cpu, vorada_44a1, 0x03DC);
        // CALL 31DBh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_31db, 0x03DF);
        // MOV SI,2D52h; CALL 459Fh
        cpu->cycles += 2;
        cpu->si = VORADA_TEXT_ROLL_FIRST;
        RT_NEAR_CALL(cpu, vorada_459f, 0x03E5);
        // JMP NEAR 03E8h
        cpu->cycles += 1;
        [[fallthrough]];
    case 0x03E8:
        for (;;) {
            // CMP word CS:[315Ah],1400h; JB 03E8h
            cpu->cycles += 2;
            vorada_cmp16(cpu, vorada_read16(cpu, cpu->cs, VORADA_VSYNC_COUNT), 0x1400);
            int below = rt_jb(cpu);
            vorada_poll(cpu, 0x03EF);
            if (!below) break;
        }
        // MOV SI,2FF9h; CALL 459Fh
        cpu->cycles += 2;
        cpu->si = VORADA_TEXT_ROLL_SECOND;
        RT_NEAR_CALL(cpu, vorada_459f, 0x03F7);
        // MOV DL,FFh; MOV SI,3062h; MOV BX,F1F8h
        cpu->cycles += 3;
        rt_set_lo(&cpu->dx, 0xFF);
        cpu->si = VORADA_PALETTE;
        cpu->bx = 0xF1F8;
        [[fallthrough]];
    case 0x03FF:
        // CALL 44A1h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_44a1, 0x0402);
        [[fallthrough]];
    case 0x0402:
        cpu->cycles += 1;
        cpu->es = vorada_pop16(cpu);
        [[fallthrough]];
    case 0x0403:
        cpu->cycles += 1;
        cpu->ds = vorada_pop16(cpu);
        [[fallthrough]];
    case 0x0404:
        cpu->cycles += 1;
        rt_popa(cpu);
        [[fallthrough]];
    default:
        cpu->cycles += 1;
        rt_ret(cpu, 0);
    }
}

void vorada_03ca(CpuState* cpu) { text_roll_from(cpu, 0x03CA); }
void vorada_03e8(CpuState* cpu) { text_roll_from(cpu, 0x03E8); }
void vorada_03ff(CpuState* cpu) { text_roll_from(cpu, 0x03FF); }
void vorada_0402(CpuState* cpu) { text_roll_from(cpu, 0x0402); }
void vorada_0403(CpuState* cpu) { text_roll_from(cpu, 0x0403); }
void vorada_0404(CpuState* cpu) { text_roll_from(cpu, 0x0404); }
void vorada_0405(CpuState* cpu) { text_roll_from(cpu, 0x0405); }

// The plane roll from 040Dh (behind its first flip) or from 0475h (the
// final key wait) to its end.
static void plane_roll_at_040d(CpuState* cpu, uint16_t at) {
    if (at == 0x0475) goto key_wait;
    // MOV CL,0; CALL 3A76h
    cpu->cycles += 2;
    rt_set_cl(cpu, 0);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x0412);
    // The shown page cleared to colour 0 through the GRCG:
    // MOV AX,A800h; MOV ES,AX; MOV DI,0; MOV CX,4000h; MOV AL,80h; OUT 7Ch,AL;
    // REP STOSW; MOV AL,0; OUT 7Ch,AL; CALL 33C6h
    cpu->cycles += 10;
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->di = 0;
    cpu->cx = 0x4000;
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_rep_stosw(cpu);
    rt_set_al(cpu, 0x00);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    RT_NEAR_CALL(cpu, vorada_33c6, 0x042A);
    // PUSH CS; POP DS; PUSH CS; POP ES; MOV BL,0; MOV SI,3062h; CALL 446Dh
    cpu->cycles += 7;
    vorada_push16(cpu, cpu->cs);
    cpu->ds = vorada_pop16(cpu);
    vorada_push16(cpu, cpu->cs);
    cpu->es = vorada_pop16(cpu);
    rt_set_lo(&cpu->bx, 0);
    cpu->si = VORADA_PALETTE;
    RT_NEAR_CALL(cpu, vorada_446d, 0x0436);
    // CALL 327Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_327d, 0x0439);
    // MOV word [0514h],3200; MOV word [0518h],A800h; MOV word [0516h],0;
    // MOV word [051Ah],400; MOV byte [0513h],1
    cpu->cycles += 5;
    vorada_write16(cpu, cpu->ds, VORADA_ROLL_LINES, 3200);
    vorada_write16(cpu, cpu->ds, VORADA_ROLL_PLANE, VORADA_PLANE_0);
    vorada_write16(cpu, cpu->ds, VORADA_ROLL_SOURCE, 0);
    vorada_write16(cpu, cpu->ds, VORADA_ROLL_HALF_LINES, 400);
    vorada_write8_01(cpu, cpu->ds, VORADA_ROLL_LEFT_HALF);
    for (;;) {
        // MOV word [315Ah],0; CALL 0489h
        cpu->cycles += 2;
        vorada_write16(cpu, cpu->ds, VORADA_VSYNC_COUNT, 0);
        RT_NEAR_CALL(cpu, vorada_0489, 0x045F);
        // CALL 04D6h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_04d6, 0x0462);
        for (;;) {
            // CMP word CS:[315Ah],3; JB (the compare)
            cpu->cycles += 2;
            vorada_cmp16(cpu, vorada_read16(cpu, cpu->cs, VORADA_VSYNC_COUNT), 3);
            int below = rt_jb(cpu);
            vorada_poll(cpu, 0x0468);
            if (!below) break;
        }
        // DEC word [0514h]; JNZ (the line)
        cpu->cycles += 2;
        uint16_t left = vorada_dec16(cpu, vorada_read16(cpu, cpu->ds, VORADA_ROLL_LINES));
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_LINES, left);
        vorada_poll(cpu, 0x046E);
        if (left == 0) break;
    }
    // MOV byte [31DAh],1
    cpu->cycles += 1;
    vorada_write8_01(cpu, cpu->ds, VORADA_SKIP_ENABLED);
key_wait:
    for (;;) {
        // CALL 31C0h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_31c0, 0x0478);
        // JNC 0475h
        cpu->cycles += 1;
        int skip = rt_jc(cpu);
        vorada_poll(cpu, 0x0478);
        if (skip) break;
    }
    // MOV BL,F1h; MOV SI,3062h; CALL 446Dh
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 0xF1);
    cpu->si = VORADA_PALETTE;
    RT_NEAR_CALL(cpu, vorada_446d, 0x0482);
    // CALL 3231h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3231, 0x0485);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// vorada_plane_roll from `at` (0406h start, 0407h, 0408h, 040Ah).
static void plane_roll_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0406:
        cpu->cycles += 1;
        rt_pusha(cpu);
        [[fallthrough]];
    case 0x0407:
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->ds);
        [[fallthrough]];
    case 0x0408:
        // PUSH ES; CLD
        cpu->cycles += 2;
        vorada_push16(cpu, cpu->es);
        rt_cld(cpu);
        [[fallthrough]];
    default:
        // CALL 33C6h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_33c6, 0x040D);
        plane_roll_at_040d(cpu, 0x040D);
    }
}

void vorada_0406(CpuState* cpu) { plane_roll_from(cpu, 0x0406); }
void vorada_0407(CpuState* cpu) { plane_roll_from(cpu, 0x0407); }
void vorada_0408(CpuState* cpu) { plane_roll_from(cpu, 0x0408); }
void vorada_040a(CpuState* cpu) { plane_roll_from(cpu, 0x040A); }
void vorada_0475(CpuState* cpu) { plane_roll_at_040d(cpu, 0x0475); }

// vorada_plane_roll_line from `at` (0489h, 048Ah): one frame, the screen
// scrolled up a line, and the next 40 source bytes of the drawing page
// written to plane 0 of the shown page's bottom line at byte columns 20-59.
// Keeps DS and ES; the CPU is left on the shown page.
static void plane_roll_line_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0489) {
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->ds);
    }
    // PUSH ES; MOV AL,CS:[327Ch]; OUT A6h,AL; CALL 4501h
    cpu->cycles += 4;
    vorada_push16(cpu, cpu->es);
    rt_set_al(cpu, vorada_read8(cpu, cpu->cs, VORADA_DRAW_PAGE));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    RT_NEAR_CALL(cpu, vorada_4501, 0x0494);
    // MOV AX,1; CALL 32A5h
    cpu->cycles += 2;
    cpu->ax = 1;
    RT_NEAR_CALL(cpu, vorada_32a5, 0x049A);
    // MOV DS,[0518h]; MOV SI,ES:[0516h]; MOV DI,051Ch; MOV CX,20; REP MOVSW;
    // PUSH CS; POP DS; MOV AX,A800h; MOV ES,AX; MOV AL,CS:[327Bh]; OUT A6h,AL;
    // MOV SI,051Ch; MOV DI,CS:[3325h]; ADD DI,7CC4h; CMP DI,7D00h; JB (on)
    cpu->cycles += 16;
    cpu->ds = vorada_read16(cpu, cpu->ds, VORADA_ROLL_PLANE);
    cpu->si = vorada_read16(cpu, cpu->es, VORADA_ROLL_SOURCE);
    cpu->di = VORADA_ROLL_BUFFER;
    cpu->cx = 20;
    rt_rep_movsw(cpu);
    vorada_push16(cpu, cpu->cs);  // PUSH CS; POP DS: the word stays below SP
    cpu->ds = vorada_pop16(cpu);
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    rt_set_al(cpu, vorada_read8(cpu, cpu->cs, VORADA_SHOWN_PAGE));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    cpu->si = VORADA_ROLL_BUFFER;
    cpu->di = vorada_read16(cpu, cpu->cs, VORADA_TOP_OFFSET);
    cpu->di = (uint16_t)(cpu->di + ROLL_LINE_AT);
    vorada_cmp16(cpu, cpu->di, PAGE_BYTES);
    if (!rt_jb(cpu)) {
        // SUB DI,7D00h
        cpu->cycles += 1;
        cpu->di = vorada_sub16(cpu, cpu->di, PAGE_BYTES);
    }
    // MOV CX,20; REP MOVSW; POP ES; POP DS; RET
    cpu->cycles += 5;
    cpu->cx = 20;
    rt_rep_movsw(cpu);
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

void vorada_0489(CpuState* cpu) { plane_roll_line_from(cpu, 0x0489); }
void vorada_048a(CpuState* cpu) { plane_roll_line_from(cpu, 0x048A); }

// vorada_plane_roll_advance from `at` (04D6h, 0500h, 0506h, 0509h): the
// source a line further; after 400 lines the right half of the plane, then
// the next plane's left half (A800h, B000h, B800h, E000h). Changes AX.
static void plane_roll_advance_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x04D6: {
        // ADD word [0516h],80; DEC word [051Ah]; JNZ 0512h
        cpu->cycles += 3;
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_SOURCE,
                       vorada_add16(cpu, vorada_read16(cpu, cpu->ds, VORADA_ROLL_SOURCE), 80));
        uint16_t left = vorada_dec16(cpu, vorada_read16(cpu, cpu->ds, VORADA_ROLL_HALF_LINES));
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_HALF_LINES, left);
        if (rt_jne(cpu)) goto ret;
        // MOV word [051Ah],400; CMP byte [0513h],1; JNE (the next plane)
        cpu->cycles += 3;
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_HALF_LINES, 400);
        vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, VORADA_ROLL_LEFT_HALF), 0x01);
        if (rt_je(cpu)) {
            // MOV byte [0513h],0; MOV word [0516h],40; JMP 0512h
            cpu->cycles += 3;
            vorada_write8_00(cpu, cpu->ds, VORADA_ROLL_LEFT_HALF);
            vorada_write16(cpu, cpu->ds, VORADA_ROLL_SOURCE, 40);
            goto ret;
        }
        // MOV byte [0513h],1
        cpu->cycles += 1;
        vorada_write8_01(cpu, cpu->ds, VORADA_ROLL_LEFT_HALF);
    }
        [[fallthrough]];
    case 0x0500:
        cpu->cycles += 1;
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_SOURCE, 0);
        [[fallthrough]];
    case 0x0506:
        cpu->cycles += 1;
        cpu->ax = vorada_read16(cpu, cpu->ds, VORADA_ROLL_PLANE);
        [[fallthrough]];
    default:
        // ADD AX,0800h; OR AX,2000h; MOV [0518h],AX
        cpu->cycles += 3;
        cpu->ax = (uint16_t)(cpu->ax + 0x0800);
        cpu->ax = vorada_logic16(cpu, (uint16_t)(cpu->ax | 0x2000));
        vorada_write16(cpu, cpu->ds, VORADA_ROLL_PLANE, cpu->ax);
        break;
    }
ret:
    // (0512h) RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void vorada_04d6(CpuState* cpu) { plane_roll_advance_from(cpu, 0x04D6); }
void vorada_0500(CpuState* cpu) { plane_roll_advance_from(cpu, 0x0500); }
void vorada_0506(CpuState* cpu) { plane_roll_advance_from(cpu, 0x0506); }
void vorada_0509(CpuState* cpu) { plane_roll_advance_from(cpu, 0x0509); }
