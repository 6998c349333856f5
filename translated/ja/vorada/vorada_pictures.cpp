// Pictures and cels. The script's MAG pictures are read whole by the main
// program into the picture buffer, one after another from the paragraph the
// scene entry gave, and drawn by its story service 58 at the position their
// header gives; cels are small four-plane bitmaps of the cel bank put over a
// picture relative to its origin, stepped by up to four channels, one script
// item per frame.
#include "translated/ja/vorada/vorada.h"

// A new position for the picture at DS:DX: x1 = BX, y1 = CX, its size kept
// (x2 and y2 moved with them); FFFFh in either leaves the picture as it is.
// All registers kept.
void vorada_3497(CpuState* cpu) {
    // CMP BX,FFFFh; JE 34C9h
    cpu->cycles += 2;
    vorada_cmp16(cpu, cpu->bx, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP CX,FFFFh; JE 34C9h
        cpu->cycles += 2;
        vorada_cmp16(cpu, cpu->cx, 0xFFFF);
    }
    if (rt_je(cpu)) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSHA; PUSH DS; CLD; PUSH BX; MOV BX,DX; CALL 33E5h
    cpu->cycles += 6;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->ds);
    rt_cld(cpu);
    vorada_push16(cpu, cpu->bx);
    cpu->bx = cpu->dx;
    RT_NEAR_CALL(cpu, vorada_33e5, 0x34AA);
    // MOV SI,BX; POP BX; MOV AX,[SI+8]; SUB AX,[SI+4]; MOV [SI+4],BX;
    // ADD AX,BX; MOV [SI+8],AX; MOV AX,[SI+10]; SUB AX,[SI+6]; MOV [SI+6],CX;
    // ADD AX,CX; MOV [SI+10],AX; POP DS; POPA; RET
    cpu->cycles += 15;
    cpu->si = cpu->bx;
    cpu->bx = vorada_pop16(cpu);
    for (int axis = 0; axis < 2; axis++) {
        uint16_t first = (uint16_t)(cpu->si + 4 + 2 * axis), last = (uint16_t)(first + 4);
        uint16_t to = axis ? cpu->cx : cpu->bx;
        cpu->ax = vorada_sub16(cpu, vorada_read16(cpu, cpu->ds, last), vorada_read16(cpu, cpu->ds, first));
        vorada_write16(cpu, cpu->ds, first, to);
        cpu->ax = vorada_add16(cpu, cpu->ax, to);
        vorada_write16(cpu, cpu->ds, last, cpu->ax);
    }
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// The picture file named at DS:DX read by host service 59 to the next free
// paragraph, which comes back in AX; the free paragraph moves past the file
// and the picture is placed at BX, CX (FFFFh: as the file has it). Other
// registers kept.
//
// The service returns the length as the main program's loader counts it:
// AX = the bytes in the last 32 KB piece, DX = the number of whole pieces.
// The paragraphs are DX x 800h + (AX + 15) / 16, counted without losing a
// carry: a file of 65521 bytes or more fits in its paragraphs, so the next
// picture loaded does not overwrite its end. (Counting only bit 0 of DX, as
// bit 15 of a 16-bit byte count, would give the same for every file below
// 65521 bytes and too few paragraphs above.)
void vorada_3804(CpuState* cpu) {
    // PUSH BX; PUSH CX; PUSH DX; PUSH SI; PUSH DI; PUSH DS; PUSH ES; PUSH BX;
    // PUSH CX; MOV ES,CS:[3858h]; MOV AX,59; XOR BX,BX; MOV CX,FFFFh;
    // CALL 000Eh
    cpu->cycles += 14;
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->cx);
    vorada_push16(cpu, cpu->dx);
    vorada_push16(cpu, cpu->si);
    vorada_push16(cpu, cpu->di);
    vorada_push16(cpu, cpu->ds);
    vorada_push16(cpu, cpu->es);
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->cx);
    cpu->es = vorada_read16(cpu, cpu->cs, VORADA_PICTURE_FREE);
    cpu->ax = VORADA_SERVICE_READ_FILE;
    cpu->bx = vorada_logic16(cpu, 0);
    cpu->cx = 0xFFFF;
    RT_NEAR_CALL(cpu, vorada_000e, 0x381D);
    // ADD AX,15; RCR AX,1; SHR AX,3; MOV CL,11; SHL DX,CL; ADD AX,DX:
    // AX = paragraphs
    cpu->cycles += 6;
    cpu->ax = vorada_add16(cpu, cpu->ax, 15);
    cpu->ax = rt_rcr16(cpu, cpu->ax, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 3);
    rt_set_cl(cpu, 11);
    cpu->dx = rt_shl16(cpu, cpu->dx, rt_lo(cpu->cx));
    cpu->ax = vorada_add16(cpu, cpu->ax, cpu->dx);
    // POP CX; POP BX; MOV DX,CS:[3858h]; ADD CS:[3858h],AX; MOV DS,DX;
    // XOR DX,DX; CALL 3497h
    cpu->cycles += 7;
    cpu->cx = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    cpu->dx = vorada_read16(cpu, cpu->cs, VORADA_PICTURE_FREE);
    vorada_write16(cpu, cpu->cs, VORADA_PICTURE_FREE,
                   vorada_add16(cpu, vorada_read16(cpu, cpu->cs, VORADA_PICTURE_FREE), cpu->ax));
    cpu->ds = cpu->dx;
    cpu->dx = vorada_logic16(cpu, 0);
    RT_NEAR_CALL(cpu, vorada_3497, 0x383E);
    // MOV AX,DS; POP ES; POP DS; POP DI; POP SI; POP DX; POP CX; POP BX; RET
    cpu->cycles += 9;
    cpu->ax = cpu->ds;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    cpu->di = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// MOV AH,0; MOV BX,AX; SHL BX,1; MOV DS,CS:[BX+4390h]; XOR DX,DX: DS:DX =
// picture AL of the picture table (5 instructions; AH left 0).
static void picture_of_number(CpuState* cpu) {
    rt_set_ah(cpu, 0);
    cpu->bx = cpu->ax;
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->ds = vorada_read16(cpu, cpu->cs, (uint16_t)(VORADA_PICTURE_TABLE + cpu->bx));
    cpu->dx = vorada_logic16(cpu, 0);
}

// Picture AL on both pages (service 58 once per page, with the frame in
// colours 0 inside and 15 outside when AH = 1); ES:DI reach the service as
// the caller set them. The page shown before is shown again at the end. All
// registers kept.
void vorada_385a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV CS:[389Dh],AH; picture AL; CALL 33FBh
    cpu->cycles += 10;
    vorada_save_all(cpu);
    vorada_write8(cpu, cpu->cs, VORADA_FRAME_FLAG, rt_hi(cpu->ax));
    picture_of_number(cpu);
    RT_NEAR_CALL(cpu, vorada_33fb, 0x3872);
    // CALL 387Ch
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_387c, 0x3875);
    // CALL 387Ch
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_387c, 0x3878);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// One page of it: the picture at DS:DX drawn by service 58 on the drawing
// page, the frame when byte 389Dh is 1, then a flip.
void vorada_387c(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV CX,0F00h; MOV AX,58; CALL 000Eh
    cpu->cycles += 6;
    vorada_save_all(cpu);
    cpu->cx = 0x0F00;
    cpu->ax = VORADA_SERVICE_DRAW_MAG;
    RT_NEAR_CALL(cpu, vorada_000e, 0x3888);
    // POP ES; POP DS; POPA; CMP byte CS:[389Dh],1; JNE 3899h
    cpu->cycles += 5;
    cpu->es = vorada_pop16(cpu);
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->cs, VORADA_FRAME_FLAG), 1);
    if (rt_je(cpu)) {
        // MOV AX,0F00h; CALL 34CDh
        cpu->cycles += 2;
        cpu->ax = 0x0F00;
        RT_NEAR_CALL(cpu, vorada_34cd, 0x3899);
    }
    // CALL 33C6h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_33c6, 0x389C);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Picture AL on the drawing page only: no frame, no flip. All registers kept.
void vorada_389e(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; picture AL; CALL 33FBh
    cpu->cycles += 9;
    vorada_save_all(cpu);
    picture_of_number(cpu);
    RT_NEAR_CALL(cpu, vorada_33fb, 0x38B1);
    // MOV CX,0F00h; MOV AX,58; CALL 000Eh
    cpu->cycles += 3;
    cpu->cx = 0x0F00;
    cpu->ax = VORADA_SERVICE_DRAW_MAG;
    RT_NEAR_CALL(cpu, vorada_000e, 0x38BA);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// Cel AL of the cel bank on the drawing page, at its position relative to
// the picture origin. All registers kept, the direction flag cleared.
void vorada_43d4(CpuState* cpu) {
    static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};
    // CLD; PUSHA; PUSH DS; PUSH ES; MOV AH,0; MOV SI,AX; ADD SI,SI;
    // MOV DS,CS:[30D8h]; MOV SI,[SI]; LODSW; ADD AX,CS:[3421h]; MOV DI,AX;
    // LODSW; MOV CX,AX; LODSW; MOV BX,AX; MOV DX,80; SUB DX,CX
    cpu->cycles += 18;
    rt_cld(cpu);
    vorada_save_all(cpu);
    rt_set_ah(cpu, 0);
    cpu->si = cpu->ax;
    cpu->si = vorada_add16(cpu, cpu->si, cpu->si);
    cpu->ds = vorada_read16(cpu, cpu->cs, VORADA_CEL_BUF_SEG);
    cpu->si = vorada_read16(cpu, cpu->ds, cpu->si);
    vorada_lodsw(cpu);
    cpu->ax = vorada_add16(cpu, cpu->ax, vorada_read16(cpu, cpu->cs, VORADA_ORIGIN));
    cpu->di = cpu->ax;
    vorada_lodsw(cpu);
    cpu->cx = cpu->ax;
    vorada_lodsw(cpu);
    cpu->bx = cpu->ax;
    cpu->dx = 80;
    cpu->dx = vorada_sub16(cpu, cpu->dx, cpu->cx);
    for (int p = 0; p < 4; p++) {
        // MOV AX,plane; CALL 4414h
        cpu->cycles += 2;
        cpu->ax = planes[p];
        RT_NEAR_CALL(cpu, vorada_4414, (uint16_t)(0x43FE + 6 * p));
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// One plane of a cel: CX bytes by BX lines from DS:SI to AX:DI, DX = 80 -
// width. BX and DI kept, ES = AX, SI past the plane's bytes.
void vorada_4414(CpuState* cpu) {
    // PUSH BX; PUSH DI; MOV ES,AX
    cpu->cycles += 3;
    vorada_push16(cpu, cpu->bx);
    vorada_push16(cpu, cpu->di);
    cpu->es = cpu->ax;
    for (;;) {
        // PUSH CX
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->cx);
        // MOVSB; LOOP 4419h
        rt_movsb_loop(cpu, cpu->ds, 0x441A, 2);
        // POP CX; ADD DI,DX; DEC BX; JNZ 4418h
        cpu->cycles += 4;
        cpu->cx = vorada_pop16(cpu);
        cpu->di = vorada_add16(cpu, cpu->di, cpu->dx);
        cpu->bx = vorada_dec16(cpu, cpu->bx);
        vorada_poll(cpu, 0x4420);
        if (!rt_jnz(cpu)) break;
    }
    // POP DI; POP BX; RET
    cpu->cycles += 3;
    cpu->di = vorada_pop16(cpu);
    cpu->bx = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// The channel record at DS:SI (DS = CS): idle unless its state is 1; a
// countdown above 0 is lowered; at 0 the next script item is read: FFh and a
// word jump there (nothing drawn, the countdown stays 0), any other byte is a
// cel drawn on both pages (drawing page, flip, the page that was shown) and
// the byte after it the new countdown.
int vorada_cel_channel_step(CpuState* cpu, const VoradaCelStepAt* at) {
    // CMP byte [SI],1; JNE next
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, cpu->si), 1);
    if (!rt_je(cpu)) return 0;
    // CMP byte [SI+1],0; JE read
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, (uint16_t)(cpu->si + VORADA_CEL_COUNTDOWN)), 0);
    if (!rt_je(cpu)) {
        // DEC byte [SI+1]; JMP next
        cpu->cycles += 2;
        uint16_t c = (uint16_t)(cpu->si + VORADA_CEL_COUNTDOWN);
        vorada_write8(cpu, cpu->ds, c, vorada_dec8(cpu, vorada_read8(cpu, cpu->ds, c)));
        return 0;
    }
    // MOV BX,[SI+2]; MOV AL,[BX]; INC BX; CMP AL,FFh; JNE draw
    cpu->cycles += 5;
    cpu->bx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->si + VORADA_CEL_SCRIPT));
    rt_set_al(cpu, vorada_read8(cpu, cpu->ds, cpu->bx));
    cpu->bx = vorada_inc16(cpu, cpu->bx);
    vorada_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_je(cpu)) {
        // MOV BX,[BX]; MOV [SI+2],BX; JMP next
        cpu->cycles += 3;
        cpu->bx = vorada_read16(cpu, cpu->ds, cpu->bx);
        vorada_write16(cpu, cpu->ds, (uint16_t)(cpu->si + VORADA_CEL_SCRIPT), cpu->bx);
        return 0;
    }
    // CALL 43D4h
    cpu->cycles += 1;
    if (rt_near_call(cpu, vorada_43d4, at->put_first_return)) return 1;
    // CALL 33C6h
    cpu->cycles += 1;
    if (rt_near_call(cpu, vorada_33c6, at->flip_return)) return 1;
    // CALL 43D4h
    cpu->cycles += 1;
    if (rt_near_call(cpu, vorada_43d4, at->put_second_return)) return 1;
    // MOV AL,[BX]; INC BX; MOV [SI+1],AL; MOV [SI+2],BX
    cpu->cycles += 4;
    rt_set_al(cpu, vorada_read8(cpu, cpu->ds, cpu->bx));
    cpu->bx = vorada_inc16(cpu, cpu->bx);
    vorada_write8(cpu, cpu->ds, (uint16_t)(cpu->si + VORADA_CEL_COUNTDOWN), rt_al(cpu));
    vorada_write16(cpu, cpu->ds, (uint16_t)(cpu->si + VORADA_CEL_SCRIPT), cpu->bx);
    return 0;
}
