// The scene's text script: the interpreter of its byte code, the character
// step that draws and paces one text character, and the block copy of its
// command 01h. After every item, and in every frame a command waits, the skip
// test runs; a skip leaves the whole scene through the exit.
#include "translated/ja/vorada/vorada.h"

namespace {

enum : uint16_t {
    HOOKED = 0x311C,       // byte: 1 while the overlay's vsync handler is on
    DELAY_SINGLE = 0x409E, // frames after a single-byte character
    DELAY_DOUBLE = 0x40A0, // after an ordinary double-byte character
    DELAY_SHORT = 0x40A2,  // after 8140h, 8141h, 8143h, 8145h, 8149h
    DELAY_LONG = 0x40A4,   // after 8142h, 8144h
};

// Where one frame loop calls and polls.
struct FramesAt {
    uint16_t skip_return;  // of the skip test's call
    uint16_t exit_jump;    // polling key of the jump to the exit
    uint16_t frame_return; // of the frame wait's call, and the LOOP's key
};

// JCXZ (the end); CX times: the skip test, on a skip the exit, else one frame.
// Nonzero: the routine returns at once (a call came back elsewhere, or the
// exit is the next to run).
int frames(CpuState* cpu, const FramesAt* at) {
    // JCXZ (the end)
    cpu->cycles += 1;
    if (cpu->cx == 0) return 0;
    for (;;) {
        // CALL 31C0h
        cpu->cycles += 1;
        if (rt_near_call(cpu, vorada_31c0, at->skip_return)) return 1;
        // JNC (the frame)
        cpu->cycles += 1;
        if (rt_jc(cpu)) {
            // JMP 3014h
            cpu->cycles += 1;
            vorada_poll(cpu, at->exit_jump);
            rt_tail_next = vorada_3014;
            return 1;
        }
        // CALL 4501h
        cpu->cycles += 1;
        if (rt_near_call(cpu, vorada_4501, at->frame_return)) return 1;
        // LOOP
        cpu->cycles += 1;
        vorada_poll(cpu, at->frame_return);
        if (--cpu->cx == 0) return 0;
    }
}

const FramesAt char_frames = {0x408F, 0x4091, 0x4097};
const FramesAt block_frames = {0x39D7, 0x39D9, 0x39DF};
const FramesAt wait_frames = {0x40F1, 0x40F3, 0x40F9};

}  // namespace

// ---------------------------------------------------------------------------
// vorada_draw_char from `at` (3FFEh start, 4000h after the pushes of AX and
// CX, 406Eh the ordinary double-byte tail with the three pushes made). AL = a
// text byte, DI = the pen: a lead byte is held; a single-byte character or a
// pair with the held lead byte is drawn on both pages, the pen advanced, the
// character's frames waited. AX, CX, SI kept (BX, DX too); DS = CS after a
// drawn character.
static void draw_char_from(CpuState* cpu, uint16_t at) {
    if (at == 0x406E) goto tail_406e;
    if (at == 0x3FFE) {
        // PUSH AX; PUSH CX
        cpu->cycles += 2;
        vorada_push16(cpu, cpu->ax);
        vorada_push16(cpu, cpu->cx);
    }
    {
        // PUSH SI; MOV AH,CS:[409Dh]; OR AH,AH (the English build: MOV
        // AH,82h); JNZ (the pair)
        cpu->cycles += 3;
        vorada_push16(cpu, cpu->si);
        rt_set_ah(cpu, vorada_read8(cpu, cpu->cs, VORADA_PENDING_LEAD));
        int single_path;
        if (int (*english_code)(CpuState*) = vorada_build(cpu)->char_lead) {
            single_path = english_code(cpu);
        } else {
            cpu->cycles += 1;
            single_path = vorada_logic8(cpu, rt_hi(cpu->ax)) == 0;
        }
        if (single_path) {
            // CMP AL,80h; JB; CMP AL,A0h; JB; CMP AL,E0h; JB (the codes of
            // one byte below 80h and A0h-DFh; the others lead a pair)
            uint8_t al = rt_al(cpu);
            bool single;
            if (al < 0x80) {
                cpu->cycles += 2;
                vorada_cmp8(cpu, al, 0x80);
                single = true;
            } else if (al < 0xA0) {
                cpu->cycles += 4;
                vorada_cmp8(cpu, al, 0xA0);
                single = false;
            } else {
                cpu->cycles += 6;
                vorada_cmp8(cpu, al, 0xE0);
                single = al < 0xE0;
            }
            if (!single) {
                // MOV CS:[409Dh],AL; XOR CX,CX; JMP (the wait)
                cpu->cycles += 3;
                vorada_write8(cpu, cpu->cs, VORADA_PENDING_LEAD, al);
                cpu->cx = vorada_logic16(cpu, 0);
                goto wait;
            }
            // CALL 3AA9h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_3aa9, 0x4021);
            // CALL 3E48h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_3e48, 0x4024);
            // ADD DI,2; MOV CX,CS:[409Eh]; JMP (the wait)
            cpu->cycles += 3;
            cpu->di = vorada_add16(cpu, cpu->di, 2);
            cpu->cx = vorada_read16(cpu, cpu->cs, DELAY_SINGLE);
            goto wait;
        }
        // MOV byte CS:[409Dh],0; CALL 3AA9h (AX = lead:trail)
        cpu->cycles += 2;
        vorada_write8_00(cpu, cpu->cs, VORADA_PENDING_LEAD);
        RT_NEAR_CALL(cpu, vorada_3aa9, 0x4037);
        // CALL 3EFEh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_3efe, 0x403A);
        // ADD DI,4 (English: 2); then CMP AX,code; JE for the five short
        // and the two long pauses in this order (Japanese 8141h, 8143h,
        // 8145h, 8149h, 8140h, 8142h, 8144h; English 822Ch, 823Fh, 822Eh
        // first)
        const VoradaBuild* build = vorada_build(cpu);
        cpu->cycles += 1;
        cpu->di = vorada_add16(cpu, cpu->di, build->cell_step);
        for (int i = 0; i < 7; i++) {
            uint16_t code = i < 5 ? build->short_pauses[i] : build->long_pauses[i - 5];
            cpu->cycles += 2;
            vorada_cmp16(cpu, cpu->ax, code);
            if (cpu->ax == code) {
                // MOV CX,CS:[40A2h] or [40A4h]; JMP (the wait)
                cpu->cycles += 2;
                cpu->cx = vorada_read16(cpu, cpu->cs, i < 5 ? DELAY_SHORT : DELAY_LONG);
                goto wait;
            }
        }
    }
tail_406e:
    // CMP byte CS:[3FFDh],0; JNE (the delay)
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->cs, VORADA_PCM_FLAG), 0);
    if (rt_je(cpu)) {
        // PUSH BX; PUSH DX; MOV DH,0; MOV BX,0013h; MOV AX,22; CALL 000Eh
        // (the host's sound of a character)
        cpu->cycles += 6;
        vorada_push16(cpu, cpu->bx);
        vorada_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, 0);
        cpu->bx = 0x0013;
        cpu->ax = 22;
        RT_NEAR_CALL(cpu, vorada_000e, 0x4083);
        // POP DX; POP BX
        cpu->cycles += 2;
        cpu->dx = vorada_pop16(cpu);
        cpu->bx = vorada_pop16(cpu);
    }
    // MOV CX,CS:[40A0h]
    cpu->cycles += 1;
    cpu->cx = vorada_read16(cpu, cpu->cs, DELAY_DOUBLE);
wait:
    if (frames(cpu, &char_frames)) return;
    // POP SI; POP CX; POP AX; RET
    cpu->cycles += 4;
    cpu->si = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->ax = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

void vorada_3ffe(CpuState* cpu) { draw_char_from(cpu, 0x3FFE); }
void vorada_4000(CpuState* cpu) { draw_char_from(cpu, 0x4000); }
void vorada_406e(CpuState* cpu) { draw_char_from(cpu, 0x406E); }

// ---------------------------------------------------------------------------
// vorada_copy_block: SI = a 01h command byte in DS; its rectangle (source,
// destination, bytes, lines) copied within each plane of the drawing page,
// the pages flipped, the same on the other page; then the command's frames.
// SI + 11 after; the other registers as on entry.
void vorada_397d(CpuState* cpu) {
    static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};
    static const uint16_t returns[2][4] = {{0x39A0, 0x39A6, 0x39AC, 0x39B2}, {0x39BB, 0x39C1, 0x39C7, 0x39CD}};
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; PUSH BP; PUSH DI; PUSH ES; PUSH SI
    // MOV BX,SI; MOV SI,[BX+1]; MOV DI,[BX+3]; MOV DX,[BX+7]; MOV BX,[BX+5]
    // MOV BP,80; SUB BP,BX; CLD; PUSH DS
    cpu->cycles += 17;
    const uint16_t saved[8] = {cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->bp, cpu->di, cpu->es, cpu->si};
    for (uint16_t w : saved) vorada_push16(cpu, w);
    cpu->bx = cpu->si;
    cpu->si = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 1));
    cpu->di = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 3));
    cpu->dx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 7));
    cpu->bx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 5));
    cpu->bp = vorada_sub16(cpu, 80, cpu->bx);
    rt_cld(cpu);
    vorada_push16(cpu, cpu->ds);
    for (int page = 0; page < 2; page++) {
        if (page == 1) {
            // CALL 33C6h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_33c6, 0x39B5);
        }
        for (int p = 0; p < 4; p++) {
            // MOV AX,plane; CALL 39ECh
            cpu->cycles += 2;
            cpu->ax = planes[p];
            RT_NEAR_CALL(cpu, vorada_39ec, returns[page][p]);
        }
    }
    // POP DS; POP SI; MOV CX,[SI+9]
    cpu->cycles += 3;
    cpu->ds = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    cpu->cx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 9));
    if (frames(cpu, &block_frames)) return;
    // ADD SI,11; POP ES; POP DI; POP BP; POP DX; POP CX; POP BX; POP AX; RET
    cpu->cycles += 9;
    cpu->si = vorada_add16(cpu, cpu->si, 11);
    cpu->es = vorada_pop16(cpu);
    cpu->di = vorada_pop16(cpu);
    cpu->bp = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    cpu->ax = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The interpreter, vorada_run_text.

namespace {

#define CALL_OR_LEAVE(fn, ret)                        \
    do {                                              \
        if (rt_near_call(cpu, (fn), (ret))) return 1; \
    } while (0)

// MOV DX,SI; INC SI; then LODSB; OR AL,AL; JNZ (key) until the 00h: a string
// operand, whose first byte is never tested; DX = its start.
void skip_string(CpuState* cpu, uint16_t key) {
    cpu->cycles += 2;
    cpu->dx = cpu->si;
    cpu->si = vorada_inc16(cpu, cpu->si);
    do {
        cpu->cycles += 3;
        vorada_lodsb(cpu);
        vorada_logic8(cpu, rt_al(cpu));
        vorada_poll(cpu, key);
    } while (!rt_jz(cpu));
}

// LODSW; MOV BX,AX; LODSW; MOV CX,AX; LODSW: x, y and the palette of the
// picture commands.
void picture_operands(CpuState* cpu) {
    cpu->cycles += 5;
    vorada_lodsw(cpu);
    cpu->bx = cpu->ax;
    vorada_lodsw(cpu);
    cpu->cx = cpu->ax;
    vorada_lodsw(cpu);
}

// PUSH DX; PUSH DS; LDS DX,ES:[30CEh] (the picture buffer); CALL 33FBh;
// POP DS; POP DX: the picture origin from the picture just drawn.
int set_origin(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 4;
    vorada_push16(cpu, cpu->dx);
    vorada_push16(cpu, cpu->ds);
    cpu->dx = vorada_read16(cpu, cpu->es, VORADA_PICTURE_BUF_OFF);
    cpu->ds = vorada_read16(cpu, cpu->es, VORADA_PICTURE_BUF_SEG);
    CALL_OR_LEAVE(vorada_33fb, ret);
    cpu->cycles += 2;
    cpu->ds = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    return 0;
}

// LODSB; MOV BL,AL; XOR BH,BH; SHL BX,1: BX = 2n for picture slot n.
void slot_operand(CpuState* cpu) {
    cpu->cycles += 4;
    vorada_lodsb(cpu);
    rt_set_lo(&cpu->bx, rt_al(cpu));
    rt_set_hi(&cpu->bx, vorada_logic8(cpu, 0));
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
}

// Command 07h: the picture read by the host into the picture buffer, placed,
// drawn by the host on the drawing page, the pages flipped and its rectangle
// copied from the shown page; the origin set from it.
int picture_shown(CpuState* cpu) {
    skip_string(cpu, 0x412C);
    picture_operands(cpu);
    // PUSH SI; PUSH DI; PUSH DS; PUSH AX; PUSH BX; PUSH CX; MOV CX,FFFFh;
    // LES BX,CS:[30CEh]; PUSH BX; PUSH ES; MOV AX,59; CALL 000Eh
    cpu->cycles += 12;
    vorada_push16(cpu, cpu->si);
    vorada_push16(cpu, cpu->di);
    vorada_push16(cpu, cpu->ds);
    vorada_push16(cpu, cpu->ax);
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->cx);
    cpu->cx = 0xFFFF;
    cpu->bx = vorada_read16(cpu, cpu->cs, VORADA_PICTURE_BUF_OFF);
    cpu->es = vorada_read16(cpu, cpu->cs, VORADA_PICTURE_BUF_SEG);
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->es);
    cpu->ax = VORADA_SERVICE_READ_FILE;
    CALL_OR_LEAVE(vorada_000e, 0x414B);
    // POP DS; POP DX; POP CX; POP BX; CALL 3497h
    cpu->cycles += 5;
    cpu->ds = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    CALL_OR_LEAVE(vorada_3497, 0x4152);
    // MOV AX,CS; MOV ES,AX; POP DI; MOV CX,0F00h; MOV AX,58; NOP (the one
    // byte the steps leave before the call); CALL 000Eh
    cpu->cycles += 7;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->di = vorada_pop16(cpu);
    cpu->cx = 0x0F00;
    cpu->ax = VORADA_SERVICE_DRAW_MAG;
    CALL_OR_LEAVE(vorada_000e, 0x4161);
    // CALL 33C6h
    cpu->cycles += 1;
    CALL_OR_LEAVE(vorada_33c6, 0x4164);
    // CALL 38BEh (AX, BX, CX, DX: the rectangle service 58 drew)
    cpu->cycles += 1;
    CALL_OR_LEAVE(vorada_38be, 0x4167);
    if (set_origin(cpu, 0x4171)) return 1;
    // POP DS; POP DI; POP SI
    cpu->cycles += 3;
    cpu->ds = vorada_pop16(cpu);
    cpu->di = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    return 0;
}

// Command 08h: the picture read and placed, framed, drawn by the host on one
// page, the pages flipped, framed and drawn again on the other.
int picture_framed(CpuState* cpu) {
    skip_string(cpu, 0x4183);
    picture_operands(cpu);
    // PUSH SI; PUSH DI; PUSH DS; PUSH ES; PUSH AX; PUSH BX; PUSH CX;
    // MOV CX,FFFFh; LES BX,ES:[30CEh]; PUSH BX; PUSH ES; MOV AX,59; CALL 000Eh
    cpu->cycles += 13;
    vorada_push16(cpu, cpu->si);
    vorada_push16(cpu, cpu->di);
    vorada_push16(cpu, cpu->ds);
    vorada_push16(cpu, cpu->es);
    vorada_push16(cpu, cpu->ax);
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->cx);
    cpu->cx = 0xFFFF;
    cpu->bx = vorada_read16(cpu, cpu->es, VORADA_PICTURE_BUF_OFF);
    cpu->es = vorada_read16(cpu, cpu->es, VORADA_PICTURE_BUF_SEG);
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->es);
    cpu->ax = VORADA_SERVICE_READ_FILE;
    CALL_OR_LEAVE(vorada_000e, 0x41A3);
    // POP DS; POP DX; POP CX; POP BX; CALL 3497h
    cpu->cycles += 5;
    cpu->ds = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    CALL_OR_LEAVE(vorada_3497, 0x41AA);
    // MOV AX,0F00h; CALL 34CDh
    cpu->cycles += 2;
    cpu->ax = 0x0F00;
    CALL_OR_LEAVE(vorada_34cd, 0x41B0);
    // MOV AX,CS; MOV ES,AX; POP DI; MOV CX,0F00h; PUSHA; PUSH DS; PUSH ES;
    // MOV AX,58; NOP (as in 07h); CALL 000Eh
    cpu->cycles += 10;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->di = vorada_pop16(cpu);
    cpu->cx = 0x0F00;
    vorada_save_all(cpu);
    cpu->ax = VORADA_SERVICE_DRAW_MAG;
    CALL_OR_LEAVE(vorada_000e, 0x41C2);
    // POP ES; POP DS; POPA; CALL 33C6h
    cpu->cycles += 4;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    CALL_OR_LEAVE(vorada_33c6, 0x41C8);
    // MOV AX,0F00h; CALL 34CDh
    cpu->cycles += 2;
    cpu->ax = 0x0F00;
    CALL_OR_LEAVE(vorada_34cd, 0x41CE);
    // MOV AX,58; CALL 000Eh
    cpu->cycles += 2;
    cpu->ax = VORADA_SERVICE_DRAW_MAG;
    CALL_OR_LEAVE(vorada_000e, 0x41D4);
    if (set_origin(cpu, 0x41DE)) return 1;
    // POP ES; POP DS; POP DI; POP SI
    cpu->cycles += 4;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    cpu->di = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    return 0;
}

// Commands 09h and 0Ah: the routine on picture slot n (DS:0000h), the pages
// flipped, the routine again; DS kept.
int on_slot(CpuState* cpu, TranslatedFn fn, const uint16_t ret[3]) {
    // PUSH DS; MOV DS,ES:[BX+4390h]; XOR DX,DX; CALL
    cpu->cycles += 4;
    vorada_push16(cpu, cpu->ds);
    cpu->ds = vorada_read16(cpu, cpu->es, (uint16_t)(VORADA_PICTURE_TABLE + cpu->bx));
    cpu->dx = vorada_logic16(cpu, 0);
    CALL_OR_LEAVE(fn, ret[0]);
    cpu->cycles += 1;
    CALL_OR_LEAVE(vorada_33c6, ret[1]);
    cpu->cycles += 1;
    CALL_OR_LEAVE(fn, ret[2]);
    // POP DS
    cpu->cycles += 1;
    cpu->ds = vorada_pop16(cpu);
    return 0;
}

// Commands 0Bh and 0Ch: the palette at DS:t faded from level BL to BH in
// steps of DL; SI kept.
int fade(CpuState* cpu, uint16_t bx, uint8_t dl, uint16_t ret) {
    // LODSW; PUSH SI; MOV SI,AX; MOV BL,..; MOV BH,..; MOV DL,..; CALL 44A1h;
    // POP SI
    cpu->cycles += 7;
    vorada_lodsw(cpu);
    vorada_push16(cpu, cpu->si);
    cpu->si = cpu->ax;
    cpu->bx = bx;
    rt_set_lo(&cpu->dx, dl);
    CALL_OR_LEAVE(vorada_44a1, ret);
    cpu->cycles += 1;
    cpu->si = vorada_pop16(cpu);
    return 0;
}

// One command byte 01h-1Fh; the compare chain tests 01h, 03h, 04h ... 1Ah in
// this order. Nonzero: the interpreter returns at once.
int command(CpuState* cpu, uint8_t code) {
    // CMP AL,01h; JNE ... up to the matching compare (02h and 1Bh-1Fh match
    // none: all 25 compares)
    unsigned tests = code == 0x01 ? 1 : (code >= 0x03 && code <= 0x1A) ? code - 1u : 25u;
    cpu->cycles += 2 * tests;
    vorada_cmp8(cpu, code, code == 0x01 || (code >= 0x03 && code <= 0x1A) ? code : 0x1A);
    switch (code) {
    case 0x01:
        // DEC SI; CALL 397Dh
        cpu->cycles += 2;
        cpu->si = vorada_dec16(cpu, cpu->si);
        CALL_OR_LEAVE(vorada_397d, 0x40CA);
        break;
    case 0x03:
        // LODSB; MOV CS:[3E36h],AL
        cpu->cycles += 2;
        vorada_lodsb(cpu);
        vorada_write8(cpu, cpu->cs, VORADA_GLYPH_SHADOW, rt_al(cpu));
        break;
    case 0x04:
        // LODSW; MOV DI,AX
        cpu->cycles += 2;
        vorada_lodsw(cpu);
        cpu->di = cpu->ax;
        break;
    case 0x05:
        // LODSB; XOR AH,AH; MOV CX,AX
        cpu->cycles += 3;
        vorada_lodsb(cpu);
        rt_set_ah(cpu, vorada_logic8(cpu, 0));
        cpu->cx = cpu->ax;
        if (frames(cpu, &wait_frames)) return 1;
        break;
    case 0x06: {
        // MOV CL,CS:[3AA8h]; PUSH CX; LODSW; MOV DI,AX; LODSW; MOV CX,AX;
        // LODSW; MOV DX,AX; LODSB; CALL 43A4h
        cpu->cycles += 10;
        rt_set_cl(cpu, vorada_read8(cpu, cpu->cs, VORADA_TILE_COLOUR));
        vorada_push16(cpu, cpu->cx);
        vorada_lodsw(cpu);
        cpu->di = cpu->ax;
        vorada_lodsw(cpu);
        cpu->cx = cpu->ax;
        vorada_lodsw(cpu);
        cpu->dx = cpu->ax;
        vorada_lodsb(cpu);
        CALL_OR_LEAVE(vorada_43a4, 0x4115);
        cpu->cycles += 1;
        CALL_OR_LEAVE(vorada_33c6, 0x4118);
        cpu->cycles += 1;
        CALL_OR_LEAVE(vorada_43a4, 0x411B);
        // POP CX; CALL 3A76h
        cpu->cycles += 2;
        cpu->cx = vorada_pop16(cpu);
        CALL_OR_LEAVE(vorada_3a76, 0x411F);
        break;
    }
    case 0x07:
        if (picture_shown(cpu)) return 1;
        break;
    case 0x08:
        if (picture_framed(cpu)) return 1;
        break;
    case 0x09: {
        static const uint16_t ret[3] = {0x41FE, 0x4201, 0x4204};
        // (slot n); LODSW: AX = the frame's colours
        slot_operand(cpu);
        cpu->cycles += 1;
        vorada_lodsw(cpu);
        if (on_slot(cpu, vorada_34cd, ret)) return 1;
        break;
    }
    case 0x0A: {
        static const uint16_t ret[3] = {0x421E, 0x4221, 0x4224};
        slot_operand(cpu);
        if (on_slot(cpu, vorada_3423, ret)) return 1;
        break;
    }
    case 0x0B:
        if (fade(cpu, 0x00F1, 0x01, 0x4239)) return 1;
        break;
    case 0x0C:
        if (fade(cpu, 0xF100, 0xFF, 0x424E)) return 1;
        break;
    case 0x0D:
        // CALL 3A08h
        cpu->cycles += 1;
        CALL_OR_LEAVE(vorada_3a08, 0x4259);
        break;
    case 0x0E:
        // PUSH ES; (the name); PUSH SI; MOV CX,FFFFh; LES BX,ES:[30D6h];
        // MOV AX,59; CALL 000Eh; POP SI; POP ES
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->es);
        skip_string(cpu, 0x4267);
        cpu->cycles += 5;
        vorada_push16(cpu, cpu->si);
        cpu->cx = 0xFFFF;
        cpu->bx = vorada_read16(cpu, cpu->es, VORADA_CEL_BUF_OFF);
        cpu->es = vorada_read16(cpu, cpu->es, VORADA_CEL_BUF_SEG);
        cpu->ax = VORADA_SERVICE_READ_FILE;
        CALL_OR_LEAVE(vorada_000e, 0x4278);
        cpu->cycles += 2;
        cpu->si = vorada_pop16(cpu);
        cpu->es = vorada_pop16(cpu);
        break;
    case 0x0F:
        // LODSW; MOV BX,AX; LODSB; MOV [BX],AL; MOV byte [BX+1],0; LODSW;
        // MOV [BX+2],AX
        cpu->cycles += 7;
        vorada_lodsw(cpu);
        cpu->bx = cpu->ax;
        vorada_lodsb(cpu);
        vorada_write8(cpu, cpu->ds, cpu->bx, rt_al(cpu));
        vorada_write8_00(cpu, cpu->ds, (uint16_t)(cpu->bx + 1));
        vorada_lodsw(cpu);
        vorada_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 2), cpu->ax);
        break;
    case 0x10: {
        // (the first string, DX at it); CMP byte ES:[3FFDh],0; JNE; MOV DX,SI;
        // INC SI; LODSB; OR AL,AL; JNZ: DX at the second string when the scene
        // has no PCM
        skip_string(cpu, 0x429C);
        cpu->cycles += 2;
        vorada_cmp8(cpu, vorada_read8(cpu, cpu->es, VORADA_PCM_FLAG), 0);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->dx = cpu->si;
        }
        cpu->cycles += 1;
        cpu->si = vorada_inc16(cpu, cpu->si);
        do {
            cpu->cycles += 3;
            vorada_lodsb(cpu);
            vorada_logic8(cpu, rt_al(cpu));
            vorada_poll(cpu, 0x42AC);
        } while (!rt_jz(cpu));
        static const uint16_t services[3][2] = {{21, 0x42B4}, {17, 0x42BA}, {18, 0x42C0}};
        for (const uint16_t* s : services) {
            // MOV AX,n; CALL 000Eh
            cpu->cycles += 2;
            cpu->ax = s[0];
            CALL_OR_LEAVE(vorada_000e, s[1]);
        }
        break;
    }
    case 0x11:
        // (the name); LODSW; MOV BX,AX; LODSW; MOV CX,AX; CALL 3804h
        skip_string(cpu, 0x42CD);
        cpu->cycles += 5;
        vorada_lodsw(cpu);
        cpu->bx = cpu->ax;
        vorada_lodsw(cpu);
        cpu->cx = cpu->ax;
        CALL_OR_LEAVE(vorada_3804, 0x42D8);
        // MOV DX,AX; LODSB; XOR AH,AH; SHL AX,1; MOV BX,AX; MOV ES:[BX+4390h],DX
        cpu->cycles += 6;
        cpu->dx = cpu->ax;
        vorada_lodsb(cpu);
        rt_set_ah(cpu, vorada_logic8(cpu, 0));
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->bx = cpu->ax;
        vorada_write16(cpu, cpu->es, (uint16_t)(VORADA_PICTURE_TABLE + cpu->bx), cpu->dx);
        break;
    case 0x12:
    case 0x19: {
        // PUSH DI; PUSH ES; then 12h: MOV AX,CS; MOV ES,AX; LODSW, 19h: PUSH
        // CS; POP ES; LODSB; XOR AH,AH; then PUSH AX; LODSW; XCHG AX,DI; POP
        // AX; CALL 385Ah or 389Eh; POP ES; POP DI (12h: then JMP to 13h's
        // jump to the skip test)
        bool show = code == 0x12;
        cpu->cycles += show ? 10 : 11;
        vorada_push16(cpu, cpu->di);
        vorada_push16(cpu, cpu->es);
        if (show) {
            cpu->ax = cpu->cs;
            cpu->es = cpu->ax;
            vorada_lodsw(cpu);
        } else {
            vorada_push16(cpu, cpu->cs);
            cpu->es = vorada_pop16(cpu);
            vorada_lodsb(cpu);
            rt_set_ah(cpu, vorada_logic8(cpu, 0));
        }
        vorada_push16(cpu, cpu->ax);
        vorada_lodsw(cpu);
        cpu->di = cpu->ax;
        cpu->ax = vorada_pop16(cpu);
        CALL_OR_LEAVE(show ? vorada_385a : vorada_389e, show ? 0x42FB : 0x436E);
        cpu->cycles += show ? 3 : 2;
        cpu->es = vorada_pop16(cpu);
        cpu->di = vorada_pop16(cpu);
        break;
    }
    case 0x13:
        // LODSW; CALL AX (whatever routine of the overlay the script names)
        cpu->cycles += 2;
        vorada_lodsw(cpu);
        if (rt_near_call_indirect(cpu, cpu->ax, 0x4306)) return 1;
        break;
    case 0x14:
        // LODSB; XOR AH,AH; MOV BX,AX; MOV DH,0; MOV AX,22; CALL 000Eh
        cpu->cycles += 6;
        vorada_lodsb(cpu);
        rt_set_ah(cpu, vorada_logic8(cpu, 0));
        cpu->bx = cpu->ax;
        rt_set_hi(&cpu->dx, 0);
        cpu->ax = 22;
        CALL_OR_LEAVE(vorada_000e, 0x4319);
        break;
    case 0x15:
        // LODSB; XOR AH,AH; MOV CX,AX; LODSB; CALL 3177h
        cpu->cycles += 5;
        vorada_lodsb(cpu);
        rt_set_ah(cpu, vorada_logic8(cpu, 0));
        cpu->cx = cpu->ax;
        vorada_lodsb(cpu);
        CALL_OR_LEAVE(vorada_3177, 0x4328);
        break;
    case 0x16:
        // CALL 4501h; CALL 319Ah; JC (again): until the PCM voice has ended
        do {
            cpu->cycles += 1;
            CALL_OR_LEAVE(vorada_4501, 0x4331);
            cpu->cycles += 1;
            CALL_OR_LEAVE(vorada_319a, 0x4334);
            cpu->cycles += 1;
            vorada_poll(cpu, 0x4334);
        } while (rt_jc(cpu));
        break;
    case 0x17:
        // MOV AX,ES:[30D0h]; MOV ES:[3858h],AX
        cpu->cycles += 2;
        cpu->ax = vorada_read16(cpu, cpu->es, VORADA_PICTURE_BUF_SEG);
        vorada_write16(cpu, cpu->es, VORADA_PICTURE_FREE, cpu->ax);
        break;
    case 0x18:
        // LODSW; CMP byte ES:[311Ch],1; JNE (done); CMP ES:[315Ah],AX; JB
        // (again): while hooked, until the vsync count reaches t
        cpu->cycles += 3;
        vorada_lodsw(cpu);
        vorada_cmp8(cpu, vorada_read8(cpu, cpu->es, HOOKED), 1);
        if (rt_je(cpu)) {
            do {
                cpu->cycles += 2;
                vorada_cmp16(cpu, vorada_read16(cpu, cpu->es, VORADA_VSYNC_COUNT), cpu->ax);
                vorada_poll(cpu, 0x4358);
            } while (rt_jb(cpu));
        }
        break;
    case 0x1A:
        // CALL 33C6h
        cpu->cycles += 1;
        CALL_OR_LEAVE(vorada_33c6, 0x4379);
        break;
    default:  // 02h, 1Bh-1Fh: no command; the last JNE goes to the JMP at 437Bh
        break;
    }
    // JMP 4380h (the skip test; from 13h-1Ah a short one)
    cpu->cycles += 1;
    return 0;
}

#undef CALL_OR_LEAVE

}  // namespace

// vorada_run_text: the script at DS:SI run to its 00h (DI = the pen, CL = the
// first tile colour, ES = the overlay's segment). Every register, DS and ES
// as on entry then, ZF set; a skip leaves the scene through the exit.
void vorada_40a6(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CALL 3A76h
    cpu->cycles += 4;
    vorada_save_all(cpu);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x40AC);
    // MOV byte CS:[409Dh],0; CLD
    cpu->cycles += 2;
    vorada_write8_00(cpu, cpu->cs, VORADA_PENDING_LEAD);
    rt_cld(cpu);
    for (;;) {
        // LODSB; CMP AL,00h; JNE (the item)
        cpu->cycles += 3;
        vorada_lodsb(cpu);
        uint8_t al = rt_al(cpu);
        vorada_cmp8(cpu, al, 0x00);
        if (al == 0x00) {
            // JMP 438Bh; POP ES; POP DS; POPA; RET
            cpu->cycles += 5;
            vorada_restore_all_ret(cpu);
            return;
        }
        // CMP AL,20h; JB (the commands)
        cpu->cycles += 2;
        vorada_cmp8(cpu, al, 0x20);
        if (al >= 0x20) {
            // JMP 437Dh; CALL 3FFEh (with the flags of the compare)
            cpu->cycles += 2;
            RT_NEAR_CALL(cpu, vorada_3ffe, 0x4380);
        } else if (command(cpu, al)) {
            return;
        }
        // CALL 31C0h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_31c0, 0x4383);
        // JNC (on)
        cpu->cycles += 1;
        if (rt_jc(cpu)) {
            // JMP 3014h
            cpu->cycles += 1;
            vorada_poll(cpu, 0x4385);
            RT_TAIL(cpu, vorada_3014);
        }
        // JMP 40B3h
        cpu->cycles += 1;
        vorada_poll(cpu, 0x4388);
    }
}
