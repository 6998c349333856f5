// Movement and object primitives: the gravity step, landing and rebound;
// stepping along one of the 256 directions with sub-pixel precision and the
// pure horizontal step; facing and aiming at the player and the test whether
// the player is level with the object; the mode switch; dropping the carried
// item; marking a descending object; the facing offset of an x.
//
// All take the record in DS:SI, keep SI and return with RET. The movement
// accumulators are the 32-bit pairs (+34 : +44) for x and (+36 : +48) for y:
// the high word takes this frame's whole pixels, the low word keeps the
// fraction from frame to frame.
#include "translated/modules/enemylib/enemylib.h"

namespace {

// The 32-bit step DX:AX added to (+low word) and (high word +) with the
// carry of the first addition, or taken off with its borrow.
void add_step(CpuState* cpu, uint16_t low, uint16_t high) {
    enemylib_set_obj16(cpu, low, enemylib_add16(cpu, enemylib_obj16(cpu, low), cpu->ax));
    enemylib_set_obj16(cpu, high, enemylib_adc16(cpu, enemylib_obj16(cpu, high), cpu->dx));
}
void sub_step(CpuState* cpu, uint16_t low, uint16_t high) {
    enemylib_set_obj16(cpu, low, enemylib_sub16(cpu, enemylib_obj16(cpu, low), cpu->ax));
    enemylib_set_obj16(cpu, high, enemylib_sbb16(cpu, enemylib_obj16(cpu, high), cpu->dx));
}

// AL = speed byte, AH = 0, then DX:AX = AX (the magnitude) x speed.
void scaled(CpuState* cpu, uint16_t magnitude, uint16_t speed_field) {
    cpu->dx = enemylib_obj8(cpu, speed_field);
    cpu->ax = magnitude;
    rt_mul16(cpu, cpu->dx);
}

// One axis of the direction step: w = the table word at CS:BP+word, s = the
// speed byte. w at most 8000h: + (w >> 2) x s; above: − ((10000h − w) >> 2) x s.
void step_axis(CpuState* cpu, uint16_t word, uint16_t speed, uint16_t low, uint16_t high) {
    // MOV AX,CS:[BP+word]; CMP AX,8000h; JA to the subtraction
    cpu->cycles += 3;
    cpu->ax = enemylib_read16(cpu, cpu->cs, (uint16_t)(cpu->bp + word));
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    if (rt_ja(cpu)) {
        // NEG AX; SHR AX,1 twice; the speed times it; SUB low; SBB high
        cpu->cycles += 8;
        cpu->ax = rt_flags_neg16(cpu, cpu->ax);
        cpu->ax = rt_shr16(cpu, cpu->ax, 1);
        cpu->ax = rt_shr16(cpu, cpu->ax, 1);
        scaled(cpu, cpu->ax, speed);
        sub_step(cpu, low, high);
        return;
    }
    // SHR AX,1 twice; the speed times it; ADD low; ADC high; JMP on
    cpu->cycles += 8;
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    scaled(cpu, cpu->ax, speed);
    add_step(cpu, low, high);
}

#define HOST(n, ret) ENEMYLIB_HOST(n, ret)

// enemylib_fall_step (0051h), entries 0055h (the first test's jump on the
// caller's ZF), 0057h (the second test), 005Fh (the sign extension) and
// 0062h (from CBW with the caller's AL); its RET at 006Fh.
void fall_step(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0051: break;
        case 0x0055: cpu->cycles += 1; goto at_0055;
        case 0x0057: goto at_0057;
        case 0x005F: goto at_005f;
        case 0x0062: goto at_0062;
        default: goto at_006f;
    }
    // CMP BYTE [SI+4],1; JNZ 006Fh
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
at_0055:
    if (rt_jne(cpu)) goto at_006f;
at_0057:
    // CMP BYTE [SI+6],1; JZ 006Fh
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_BLOCKED, 1);
    if (rt_je(cpu)) goto at_006f;
    // XOR AH,AH
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0);
    enemylib_logic8(cpu, 0);
at_005f:
    // MOV AL,[SI+21]
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
at_0062:
    // CBW; CMP AX,12; JZ 006Ch (an equality: above 12 it grows on)
    cpu->cycles += 3;
    rt_cbw(cpu);
    rt_flags_cmp16(cpu, cpu->ax, 12);
    if (!rt_je(cpu)) {
        // INC BYTE [SI+21]; INC AX
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemylib_inc8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        cpu->ax = enemylib_inc16(cpu, cpu->ax);
    }
    // ADD [SI+36],AX
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, ENEMY_OBJ_DY, enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DY), cpu->ax));
at_006f:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_fall_stop (0070h), entry 007Ah at the second test's jump (the
// caller's ZF decides); its RET at 0080h.
void fall_stop(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0070: break;
        case 0x007A: goto at_007a;
        default: goto at_0080;
    }
    // CMP BYTE [SI+4],1; JNZ 0080h
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    if (rt_jne(cpu)) goto at_0080;
    // CMP BYTE [SI+7],1
    cpu->cycles += 1;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
at_007a:
    // JNZ 0080h
    cpu->cycles += 1;
    if (rt_jne(cpu)) goto at_0080;
    // MOV BYTE [SI+21],0
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
at_0080:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_fall_rebound (0081h), entries 009Fh (the negation with the
// caller's AL) and 00A6h (byte +7 cleared); its RET at 00AAh. The speed is
// lowered in memory and then loaded: below 5 AL stays the caller's.
void fall_rebound(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0081: break;
        case 0x009F: goto at_009f;
        case 0x00A6: goto at_00a6;
        default: goto at_00aa;
    }
    // CMP BYTE [SI+4],1; JNZ 00AAh
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    if (rt_jne(cpu)) goto at_00aa;
    // CMP BYTE [SI+7],1; JNZ 00AAh
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    if (rt_jne(cpu)) goto at_00aa;
    // CMP BYTE [SI+21],5; JAE 0099h
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 5);
    if (!rt_jae(cpu)) {
        // MOV BYTE [SI+21],0; JMP 00AAh
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        goto at_00aa;
    }
    // 0099 DEC BYTE [SI+21]; MOV AL,[SI+21]
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemylib_dec8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
at_009f:
    // NEG AL; SAR AL,1; MOV [SI+21],AL
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, rt_flags_neg8(cpu, rt_lo(cpu->ax)));
    rt_set_lo(&cpu->ax, (uint8_t)rt_sar8(cpu, rt_lo(cpu->ax), 1));
    enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, rt_lo(cpu->ax));
at_00a6:
    // MOV BYTE [SI+7],0
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_ON_GROUND, 0);
at_00aa:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_face_player (05ECh): service 0 gives the player at CX, DX; x
// below: direction 64, above: 192 (the store at 0601h), equal: kept.
void face_player(CpuState* cpu, uint16_t at) {
    if (at == 0x0601) goto at_0601;
    // MOV AX,0; CALL 0016h
    cpu->cycles += 2;
    HOST(0, 0x05F2);
    // CMP [SI+42],CX; JZ the RET
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (rt_je(cpu)) goto done;
    // JA 0601h
    cpu->cycles += 1;
    if (rt_ja(cpu)) goto at_0601;
    // MOV BYTE [SI+10],64; RET
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 64);
    rt_ret(cpu, 0);
    return;
at_0601:
    // MOV BYTE [SI+10],192
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 192);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_drop_carried (07A1h), entries 07B2h (the FEh pick) and 0806h
// (the doubling of the type before service 1, BX = the table from the caller).
void drop_carried(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x07A1: break;
        case 0x07B2: goto at_07b2;
        default: goto at_0806;
    }
    // MOV AL,[SI+15]; CMP AL,FFh; JZ the service 1 call
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_CARRIED));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (rt_je(cpu)) goto value;
    // CMP AL,FEh; JZ 07B2h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFE);
    if (rt_je(cpu)) goto at_07b2;
    // CMP AL,FDh; JNZ the spawn (any other kind is the type itself)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFD);
    if (rt_jne(cpu)) goto spawn;
    // MOV DH,10; MOV AX,23; CALL 0016h
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 10);
    HOST(23, 0x07C4);
    // MOV DH,0; MOV BX,DX; MOV AL,CS:[BX+0797h]; JMP the spawn
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->bx = cpu->dx;
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY_DROP_FD)));
    goto spawn;
at_07b2:
    // MOV DH,53; MOV AX,23; CALL 0016h
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 53);
    HOST(23, 0x07BA);
    // MOV DH,0; MOV BX,DX; MOV AL,CS:[BX+0762h]
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 0);
    cpu->bx = cpu->dx;
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY_DROP_FE)));
spawn:
    // MOV AH,FFh; MOV BX,80FFh; MOV CX,[SI+42]; MOV DX,[SI+46]; CALL 0392h
    cpu->cycles += 5;
    rt_set_hi(&cpu->ax, 0xFF);
    cpu->bx = 0x80FF;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    RT_NEAR_CALL(cpu, enemylib_spawn_object, 0x07E7);
    // CMP DI,FFFFh; JZ the service 1 call
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto value;
    // CMP BYTE [SI+7],1; JNZ the service 1 call
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    if (rt_jne(cpu)) goto value;
    // MOV BYTE [DI+21],F8h; MOV BYTE [DI+9],0
    cpu->cycles += 2;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_FALL_SPEED), 0xF8);
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_CONTACT), 0);
value:
    // MOV BX,value table; MOV AL,[SI+14]; MOV AH,0
    cpu->cycles += 3;
    cpu->bx = enemylib_layout(cpu)->value_table;
    cpu->ax = enemylib_obj8(cpu, ENEMY_OBJ_TYPE);
at_0806:
    // ADD AX,AX; ADD BX,AX; MOV DX,CS:[BX]; MOV AX,1; CALL 0016h
    cpu->cycles += 5;
    cpu->ax = enemylib_add16(cpu, cpu->ax, cpu->ax);
    cpu->bx = enemylib_add16(cpu, cpu->bx, cpu->ax);
    cpu->dx = enemylib_read16(cpu, cpu->cs, cpu->bx);
    HOST(1, 0x0813);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

}  // namespace

void enemylib_0051(CpuState* cpu) { fall_step(cpu, 0x0051); }
void enemylib_0055(CpuState* cpu) { fall_step(cpu, 0x0055); }
void enemylib_0057(CpuState* cpu) { fall_step(cpu, 0x0057); }
void enemylib_005f(CpuState* cpu) { fall_step(cpu, 0x005F); }
void enemylib_0062(CpuState* cpu) { fall_step(cpu, 0x0062); }
void enemylib_006f(CpuState* cpu) { fall_step(cpu, 0x006F); }
void enemylib_0070(CpuState* cpu) { fall_stop(cpu, 0x0070); }
void enemylib_007a(CpuState* cpu) { fall_stop(cpu, 0x007A); }
void enemylib_0080(CpuState* cpu) { fall_stop(cpu, 0x0080); }
void enemylib_0081(CpuState* cpu) { fall_rebound(cpu, 0x0081); }
void enemylib_009f(CpuState* cpu) { fall_rebound(cpu, 0x009F); }
void enemylib_00a6(CpuState* cpu) { fall_rebound(cpu, 0x00A6); }
void enemylib_00aa(CpuState* cpu) { fall_rebound(cpu, 0x00AA); }

// The tail at 0579h: CMP DI,FFFFh; JZ 0580h; MOV [BX+DI],AL; and the lone
// RET at 0580h.
static void store_if_record(CpuState* cpu, uint16_t at) {
    if (at == 0x0580) goto at_0580;
    // CMP DI,FFFFh; JZ 0580h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto at_0580;
    // MOV [BX+DI],AL
    cpu->cycles += 1;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bx + cpu->di), rt_lo(cpu->ax));
at_0580:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0579(CpuState* cpu) { store_if_record(cpu, 0x0579); }
void enemylib_0580(CpuState* cpu) { store_if_record(cpu, 0x0580); }

// enemylib_step_x (058Ah): directions 0 and 128 do not move; 1-127 add and
// 129-255 take off 2000h x speed (the step of a table word of 8000h).
void enemylib_058a(CpuState* cpu) {
    // MOV AL,[SI+10]; OR AL,AL; JZ the RET
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemylib_logic8(cpu, rt_lo(cpu->ax));
    if (rt_je(cpu)) goto done;
    // CMP AL,80h; JZ the RET
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
    if (rt_je(cpu)) goto done;
    // the speed times 2000h in DX:AX; CMP BYTE [SI+10],80h; JA the subtraction
    cpu->cycles += 6;
    scaled(cpu, 0x2000, ENEMY_OBJ_SPEED_X);
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x80);
    if (rt_ja(cpu)) {
        // SUB [SI+44],AX; SBB [SI+34],DX
        cpu->cycles += 2;
        sub_step(cpu, ENEMY_OBJ_X_FRACTION, ENEMY_OBJ_DX);
        goto done;
    }
    // ADD [SI+44],AX; ADC [SI+34],DX
    cpu->cycles += 2;
    add_step(cpu, ENEMY_OBJ_X_FRACTION, ENEMY_OBJ_DX);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_05ec(CpuState* cpu) { face_player(cpu, 0x05EC); }
void enemylib_0601(CpuState* cpu) { face_player(cpu, 0x0601); }

// enemylib_aim_at_player (062Ah): service 28 from the object's position
// gives the direction to the player in DL.
void enemylib_062a(CpuState* cpu) {
    // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,28; CALL 0016h
    cpu->cycles += 4;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    HOST(28, 0x0639);
    // MOV [SI+10],DL; RET
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
    rt_ret(cpu, 0);
}

// enemylib_step_direction (0652h): BP = the direction's table entry (left
// there), then the x and the y step.
void enemylib_0652(CpuState* cpu) {
    // MOV AL,[SI+10]; MOV AH,0; SHL AX,2; ADD AX,0C90h; MOV BP,AX
    cpu->cycles += 5;
    cpu->ax = enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->ax = enemylib_add16(cpu, cpu->ax, ENEMY_DIRECTION_TABLE);
    cpu->bp = cpu->ax;
    step_axis(cpu, 0, ENEMY_OBJ_SPEED_X, ENEMY_OBJ_X_FRACTION, ENEMY_OBJ_DX);
    step_axis(cpu, 2, ENEMY_OBJ_SPEED_Y, ENEMY_OBJ_Y_FRACTION, ENEMY_OBJ_DY);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_player_in_band (06CAh): AX = h. The player's y within
// [y − h (0 when negative), y + h]: AX = |x − player x|; else FFFFh.
void enemylib_06ca(CpuState* cpu) {
    // MOV BX,[SI+46]; ADD BX,AX; MOV CX,[SI+46]; SUB CX,AX; JNS on
    cpu->cycles += 5;
    cpu->bx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    cpu->cx = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    if (rt_js(cpu)) {
        // XOR CX,CX
        cpu->cycles += 1;
        cpu->cx = enemylib_logic16(cpu, 0);
    }
    // PUSH CX; PUSH BX; MOV AX,0; CALL 0016h
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->cx);
    enemylib_push16(cpu, cpu->bx);
    HOST(0, 0x06E5);
    // POP BX; POP AX; CMP BX,DX; JB out
    cpu->cycles += 4;
    cpu->bx = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->bx, cpu->dx);
    if (rt_jb(cpu)) goto out;
    // CMP AX,DX; JA out
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_ja(cpu)) goto out;
    // MOV AX,[SI+42]; SUB AX,CX; JNS the RET
    cpu->cycles += 3;
    cpu->ax = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (rt_js(cpu)) {
        // SUB CX,[SI+42]; MOV AX,CX
        cpu->cycles += 2;
        cpu->cx = enemylib_sub16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_X));
        cpu->ax = cpu->cx;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return;
out:
    // MOV AX,FFFFh; RET
    cpu->cycles += 2;
    cpu->ax = 0xFFFF;
    rt_ret(cpu, 0);
}

// enemylib_set_mode (074Ah): mode AH, animation set AL, animation counters
// and frame counter cleared; 074Dh from the store of the set. No flag changes.
static void set_mode(CpuState* cpu, uint16_t at) {
    if (at == 0x074A) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_MODE, rt_hi(cpu->ax));
    }
    // MOV [SI+26],AL; MOV BYTE [SI+11],0; [SI+12]; [SI+13]; MOV WORD [SI+32],0; RET
    cpu->cycles += 6;
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_SET, rt_lo(cpu->ax));
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    rt_ret(cpu, 0);
}

void enemylib_074a(CpuState* cpu) { set_mode(cpu, 0x074A); }
void enemylib_074d(CpuState* cpu) { set_mode(cpu, 0x074D); }
void enemylib_07a1(CpuState* cpu) { drop_carried(cpu, 0x07A1); }
void enemylib_07b2(CpuState* cpu) { drop_carried(cpu, 0x07B2); }
void enemylib_0806(CpuState* cpu) { drop_carried(cpu, 0x0806); }

// enemylib_mark_descending (122Ah): a class-1 object whose fall speed is at
// most 80h (not rising) gets +9 = 1; nothing clears it here.
void enemylib_122a(CpuState* cpu) {
    // MOV AL,[SI+1]; AND AL,7Fh; CMP AL,1; JNZ the RET
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_CLASS) & 0x7F));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 1);
    if (rt_jne(cpu)) goto done;
    // CMP BYTE [SI+21],80h; JA the RET
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0x80);
    if (rt_ja(cpu)) goto done;
    // MOV BYTE [SI+9],1
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_offset_x_by_facing (17EDh): CX += DX facing right (0 included),
// −= DX facing left, kept at 128. AX kept.
void enemylib_17ed(CpuState* cpu) {
    // PUSH AX; MOV AL,[SI+10]; CMP AL,80h; JZ the end
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
    if (rt_je(cpu)) goto done;
    // JB the addition
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        // ADD CX,DX
        cpu->cycles += 1;
        cpu->cx = enemylib_add16(cpu, cpu->cx, cpu->dx);
        goto done;
    }
    // SUB CX,DX; JMP the end
    cpu->cycles += 2;
    cpu->cx = enemylib_sub16(cpu, cpu->cx, cpu->dx);
done:
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

// enemylib_face_player_first_frame (1808h): enemylib_face_player when the
// frame counter is 1.
void enemylib_1808(CpuState* cpu) {
    // CMP WORD [SI+32],1; JNZ the RET
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 1);
    if (rt_je(cpu)) {
        // CALL 05ECh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, enemylib_face_player, 0x1811);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
