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

// MOV DH,0; MOV DL,[SI+speed]; MUL DX: DX:AX = AX (the magnitude) x speed.
void scaled(CpuState* cpu, uint16_t speed_field) {
    cpu->cycles += 3;
    cpu->dx = enemylib_obj8(cpu, speed_field);
    rt_mul16(cpu, cpu->dx);
}

// The end of a step added: ADD [low],AX; JNC; INC DX; ADD [high],DX.
void add_step(CpuState* cpu, uint16_t low, uint16_t high) {
    cpu->cycles += 2;
    enemylib_set_obj16(cpu, low, enemylib_add16(cpu, enemylib_obj16(cpu, low), cpu->ax));
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        cpu->dx = enemylib_inc16(cpu, cpu->dx);
    }
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, high, enemylib_add16(cpu, enemylib_obj16(cpu, high), cpu->dx));
}

// One axis of the direction step from the table word at CS:BP+word: w at
// most 8000h adds (w >> 2) x speed, a larger one takes ((10000h - w) >> 2)
// x speed off, a borrow of the low word taken from the high word first.
// `at_borrow`: from 06C1h, the JNC after the subtraction of the low word.
void step_axis(CpuState* cpu, uint16_t word, uint16_t speed, uint16_t low, uint16_t high, bool at_borrow = false) {
    if (at_borrow) goto borrow;
    // MOV AX,CS:[BP+word]; CMP AX,8000h; JA the negative case
    cpu->cycles += 3;
    cpu->ax = enemylib_read16(cpu, cpu->cs, (uint16_t)(cpu->bp + word));
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    if (!rt_ja(cpu)) {
        // SHR AX,2; the product; the addition; JMP on
        cpu->cycles += 1;
        cpu->ax = rt_shr16(cpu, cpu->ax, 2);
        scaled(cpu, speed);
        add_step(cpu, low, high);
        cpu->cycles += 1;
        return;
    }
    // NEG AX; SHR AX,2; the product; SUB [low],AX
    cpu->cycles += 3;
    cpu->ax = rt_flags_neg16(cpu, cpu->ax);
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    scaled(cpu, speed);
    enemylib_set_obj16(cpu, low, enemylib_sub16(cpu, enemylib_obj16(cpu, low), cpu->ax));
borrow:
    // JNC; DEC WORD [high]; SUB [high],DX
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, high, enemylib_dec16(cpu, enemylib_obj16(cpu, high)));
    }
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, high, enemylib_sub16(cpu, enemylib_obj16(cpu, high), cpu->dx));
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
// 129-255 take off 2000h x speed (the step of a table word of 8000h); 05B8h
// is the leftward half from its product, AX and DH given.
static void step_x(CpuState* cpu, uint16_t at) {
    if (at == 0x05B8) goto at_05b8;
    // CMP BYTE [SI+10],0; JZ the RET
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0);
    if (rt_je(cpu)) goto done;
    // CMP BYTE [SI+10],80h; JZ the RET; JA the leftward half
    cpu->cycles += 3;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x80);
    if (rt_je(cpu)) {
        cpu->cycles -= 1;
        goto done;
    }
    if (rt_ja(cpu)) {
        // MOV AX,2000h; MOV DH,0
        cpu->cycles += 2;
        cpu->ax = 0x2000;
        rt_set_hi(&cpu->dx, 0);
        goto at_05b8;
    }
    // MOV AX,2000h; the product; ADD [SI+44],AX; ADC [SI+34],DX; JMP the RET
    cpu->cycles += 1;
    cpu->ax = 0x2000;
    scaled(cpu, ENEMY_OBJ_SPEED_X);
    cpu->cycles += 3;
    enemylib_set_obj16(cpu, ENEMY_OBJ_X_FRACTION, enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X_FRACTION), cpu->ax));
    enemylib_set_obj16(cpu, ENEMY_OBJ_DX, enemylib_adc16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DX), cpu->dx));
    goto done;
at_05b8:
    // MOV DL,[SI+19]; MUL DX; SUB [SI+44],AX; JNC; INC DX; SUB [SI+34],DX
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X));
    rt_mul16(cpu, cpu->dx);
    cpu->cycles += 2;
    enemylib_set_obj16(cpu, ENEMY_OBJ_X_FRACTION, enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X_FRACTION), cpu->ax));
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        cpu->dx = enemylib_inc16(cpu, cpu->dx);
    }
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, ENEMY_OBJ_DX, enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DX), cpu->dx));
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_058a(CpuState* cpu) { step_x(cpu, 0x058A); }
void enemylib_05b8(CpuState* cpu) { step_x(cpu, 0x05B8); }

// enemylib_face_player (05ECh): service 0 gives the player at CX, DX; AX =
// the object's x; below: direction 64 (then the jump at 05FFh to the RET),
// above: 192 (the store at 0601h), equal: kept.
static void face_player(CpuState* cpu, uint16_t at) {
    if (at == 0x05FF) goto at_05ff;
    if (at == 0x0601) goto at_0601;
    // MOV AX,0; CALL 0016h
    cpu->cycles += 2;
    HOST(0, 0x05F2);
    // MOV AX,[SI+42]; CMP AX,CX; JZ the RET
    cpu->cycles += 3;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_X);
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_je(cpu)) goto done;
    // JA 0601h
    cpu->cycles += 1;
    if (rt_ja(cpu)) goto at_0601;
    // MOV BYTE [SI+10],64
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 64);
at_05ff:
    // JMP the RET
    cpu->cycles += 1;
    goto done;
at_0601:
    // MOV BYTE [SI+10],192
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 192);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_05ec(CpuState* cpu) { face_player(cpu, 0x05EC); }
void enemylib_05ff(CpuState* cpu) { face_player(cpu, 0x05FF); }
void enemylib_0601(CpuState* cpu) { face_player(cpu, 0x0601); }

// enemylib_chase_player (0607h): DL = the turn step; service 28 gives the
// direction to the player; the direction turns by the step towards it (a
// difference of 0 counts as not negative: an object on course turns away)
// and the object steps. 0615h takes CL and DL given, 0618h AL as well.
static void chase_player(CpuState* cpu, uint16_t at) {
    if (at == 0x0615) goto at_0615;
    if (at == 0x0618) goto at_0618;
    // PUSH DX; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,28; CALL 0016h
    cpu->cycles += 5;
    enemylib_push16(cpu, cpu->dx);
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    HOST(28, 0x0614);
    // POP CX
    cpu->cycles += 1;
    cpu->cx = enemylib_pop16(cpu);
at_0615:
    // MOV AL,[SI+10]
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
at_0618:
    // SUB AL,DL; CMP AL,80h; JB the turn down
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_sub8(cpu, rt_lo(cpu->ax), rt_lo(cpu->dx)));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
    if (rt_jb(cpu)) {
        // SUB [SI+10],CL
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->cx)));
    } else {
        // ADD [SI+10],CL; JMP the step
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->cx)));
    }
    // CALL 0652h; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_step_direction, 0x0629);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0607(CpuState* cpu) { chase_player(cpu, 0x0607); }
void enemylib_0615(CpuState* cpu) { chase_player(cpu, 0x0615); }
void enemylib_0618(CpuState* cpu) { chase_player(cpu, 0x0618); }

// enemylib_aim_at_player (062Ah): service 28 from the object's position
// gives the direction to the player in DL.
void enemylib_062a(CpuState* cpu) {
    // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,28; CALL 0016h
    cpu->cycles += 4;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    HOST(28, 0x0636);
    // MOV [SI+10],DL; RET
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
    rt_ret(cpu, 0);
}

// enemylib_aim_at_point (063Ah): CX, DX = the target; service 32 from the
// object to it (BX, DI) gives the direction; BX and DI kept, CX and DX as
// the service left them. 0640h: BX and DI pushed and holding the target.
static void aim_at_point(CpuState* cpu, uint16_t at) {
    if (at == 0x063A) {
        // PUSH BX; PUSH DI; MOV BX,CX; MOV DI,DX
        cpu->cycles += 4;
        enemylib_push16(cpu, cpu->bx);
        enemylib_push16(cpu, cpu->di);
        cpu->bx = cpu->cx;
        cpu->di = cpu->dx;
    }
    // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,32; CALL 0016h
    cpu->cycles += 4;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    HOST(32, 0x064C);
    // MOV [SI+10],DL; POP DI; POP BX; RET
    cpu->cycles += 4;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
    cpu->di = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

void enemylib_063a(CpuState* cpu) { aim_at_point(cpu, 0x063A); }
void enemylib_0640(CpuState* cpu) { aim_at_point(cpu, 0x0640); }

// enemylib_step_direction (0652h): BP = the direction's table entry (left
// there), then the x and the y step; 065Fh takes BP given (any word pair of
// the overlay as the step), 06C1h the end of a negative dy (CF = the borrow
// of +48, DX the product's high word).
static void step_direction(CpuState* cpu, uint16_t at) {
    if (at == 0x06C1) {
        step_axis(cpu, 2, ENEMY_OBJ_SPEED_Y, ENEMY_OBJ_Y_FRACTION, ENEMY_OBJ_DY, true);
        goto done;
    }
    if (at == 0x0652) {
        // XOR AH,AH; MOV AL,[SI+10]; SHL AX,2; ADD AX,0C90h; MOV BP,AX
        cpu->cycles += 5;
        cpu->ax = enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION);
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        cpu->ax = enemylib_add16(cpu, cpu->ax, ENEMY_DIRECTION_TABLE);
        cpu->bp = cpu->ax;
    }
    step_axis(cpu, 0, ENEMY_OBJ_SPEED_X, ENEMY_OBJ_X_FRACTION, ENEMY_OBJ_DX);
    step_axis(cpu, 2, ENEMY_OBJ_SPEED_Y, ENEMY_OBJ_Y_FRACTION, ENEMY_OBJ_DY);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0652(CpuState* cpu) { step_direction(cpu, 0x0652); }
void enemylib_065f(CpuState* cpu) { step_direction(cpu, 0x065F); }
void enemylib_06c1(CpuState* cpu) { step_direction(cpu, 0x06C1); }

// The band tests, AX = the half height h: CX = y + h the upper bound, BX =
// y - h (0 when negative) the lower. A player whose y lies in [BX, CX]:
// AX = |x - player x| (BX = the object's x); outside AX = FFFFh.
// enemylib_player_in_band_ahead (06FCh) also wants the player on the side
// the object faces (0-128 right, 129-255 left); 0709h takes the bounds
// given, 0732h the subtraction with AX, BX, CX given, 0734h its JNS.
static void band(CpuState* cpu, uint16_t start, uint16_t at) {
    const bool ahead = start == 0x06FC;
    if (at == 0x0709) goto at_0709;
    if (at == 0x0732) goto at_0732;
    if (at == 0x0734) goto at_0734;
    // MOV CX,[SI+46]; MOV BX,CX; ADD CX,AX; SUB BX,AX; JNS on
    cpu->cycles += 5;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = cpu->cx;
    cpu->cx = enemylib_add16(cpu, cpu->cx, cpu->ax);
    cpu->bx = enemylib_sub16(cpu, cpu->bx, cpu->ax);
    if (rt_js(cpu)) {
        // XOR BX,BX
        cpu->cycles += 1;
        cpu->bx = enemylib_logic16(cpu, 0);
    }
at_0709:
    // PUSH CX; PUSH BX; MOV AX,0; CALL 0016h
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->cx);
    enemylib_push16(cpu, cpu->bx);
    HOST(0, (uint16_t)(start + 0x15));
    // POP BX; POP AX; CMP AX,DX; JB out
    cpu->cycles += 4;
    cpu->bx = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_jb(cpu)) goto out;
    // CMP BX,DX; JA out
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->bx, cpu->dx);
    if (rt_ja(cpu)) goto out;
    if (ahead) {
        // CMP BYTE [SI+10],80h; JA facing left
        cpu->cycles += 2;
        enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x80);
        if (rt_ja(cpu)) {
            // CMP CX,[SI+42]; JA out
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_X));
            if (rt_ja(cpu)) goto out;
        } else {
            // CMP CX,[SI+42]; JB out; JMP the distance
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_X));
            if (rt_jb(cpu)) goto out;
            cpu->cycles += 1;
        }
    }
    // MOV BX,[SI+42]; MOV AX,BX
    cpu->cycles += 2;
    cpu->bx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->ax = cpu->bx;
at_0732:
    // SUB AX,CX
    cpu->cycles += 1;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, cpu->cx);
at_0734:
    // JNS the RET
    cpu->cycles += 1;
    if (rt_js(cpu)) {
        // SUB CX,BX; MOV AX,CX; JMP the RET
        cpu->cycles += 3;
        cpu->cx = enemylib_sub16(cpu, cpu->cx, cpu->bx);
        cpu->ax = cpu->cx;
    }
    goto done;
out:
    // MOV AX,FFFFh
    cpu->cycles += 1;
    cpu->ax = 0xFFFF;
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_06ca(CpuState* cpu) { band(cpu, 0x06CA, 0x06CA); }
void enemylib_06fc(CpuState* cpu) { band(cpu, 0x06FC, 0x06FC); }
void enemylib_0709(CpuState* cpu) { band(cpu, 0x06FC, 0x0709); }
void enemylib_0732(CpuState* cpu) { band(cpu, 0x06FC, 0x0732); }
void enemylib_0734(CpuState* cpu) { band(cpu, 0x06FC, 0x0734); }

// enemylib_drop_carried (07A1h): the carried kind +15 (FEh and FDh: service
// 23's pick from the tables at 0762h and 0797h) spawned at the object's
// place; a record taken while the object stands gets +21 = F8h and +9 = 0;
// then in every case service 1 with the type's word of the per-type table.
// Entries 07B2h (the FEh pick), 07C5h (the POP SI after a pick, AL the
// kind) and 0806h (the doubling, AX and BX given).
static void drop_carried(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x07A1: break;
        case 0x07B2: goto at_07b2;
        case 0x07C5: goto at_07c5;
        default: goto at_0806;
    }
    // MOV AL,[SI+15]; CMP AL,FFh; JZ the value
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_CARRIED));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (rt_je(cpu)) goto value;
    // CMP AL,FEh; JZ 07B2h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFE);
    if (rt_je(cpu)) goto at_07b2;
    // CMP AL,FDh; JZ the FDh pick; JMP the spawn
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFD);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        goto spawn;
    }
    // MOV DH,10; MOV AX,23; CALL 0016h
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 10);
    HOST(23, 0x07D0);
    // PUSH SI; MOV DH,0; MOV SI,DX; MOV AL,CS:[SI+0797h]; JMP 07C5h
    cpu->cycles += 5;
    enemylib_push16(cpu, cpu->si);
    rt_set_hi(&cpu->dx, 0);
    cpu->si = cpu->dx;
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->si + ENEMY_DROP_FD)));
    enemylib_poll(cpu, 0x07DA);
    goto at_07c5;
at_07b2:
    // MOV DH,53; MOV AX,23; CALL 0016h
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 53);
    HOST(23, 0x07BA);
    // PUSH SI; MOV DH,0; MOV SI,0762h; ADD SI,DX; MOV AL,CS:[SI]
    cpu->cycles += 5;
    enemylib_push16(cpu, cpu->si);
    rt_set_hi(&cpu->dx, 0);
    cpu->si = enemylib_add16(cpu, ENEMY_DROP_FE, cpu->dx);
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, cpu->si));
at_07c5:
    // POP SI; JMP the spawn
    cpu->cycles += 2;
    cpu->si = enemylib_pop16(cpu);
spawn:
    // MOV AH,FFh; MOV BL,FFh; MOV BH,80h; MOV CX,[SI+42]; MOV DX,[SI+46]; CALL 0392h
    cpu->cycles += 6;
    rt_set_hi(&cpu->ax, 0xFF);
    cpu->bx = 0x80FF;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    RT_NEAR_CALL(cpu, enemylib_spawn_object, 0x07EB);
    // CMP DI,FFFFh; JZ the value
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto value;
    // CMP BYTE [SI+7],1; JNZ the value
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    if (rt_jne(cpu)) goto value;
    // MOV BYTE [DI+21],F8h; MOV BYTE [DI+9],0
    cpu->cycles += 2;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_FALL_SPEED), 0xF8);
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_CONTACT), 0);
value:
    // MOV AH,0; MOV BX,value table; MOV AL,[SI+14]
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

void enemylib_07a1(CpuState* cpu) { drop_carried(cpu, 0x07A1); }
void enemylib_07b2(CpuState* cpu) { drop_carried(cpu, 0x07B2); }
void enemylib_07c5(CpuState* cpu) { drop_carried(cpu, 0x07C5); }
void enemylib_0806(CpuState* cpu) { drop_carried(cpu, 0x0806); }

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

// CMP WORD [SI+32],1; JNZ the RET; CALL fn (returning to ret); RET: the
// first-frame helpers.
static void on_first_frame(CpuState* cpu, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 1);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, fn, ret);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_face_player_first_frame (1808h): enemylib_face_player when the
// frame counter is 1.
void enemylib_1808(CpuState* cpu) { on_first_frame(cpu, enemylib_face_player, 0x1811); }

// enemylib_child_set_vspeed (17FFh): byte +21 of the record DS:DI = BH
// unless DI is FFFFh (the result of a spawn that found no record).
void enemylib_17ff(CpuState* cpu) {
    // CMP DI,FFFFh; JZ the RET
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (!rt_je(cpu)) {
        // MOV [DI+21],BH
        cpu->cycles += 1;
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_FALL_SPEED), rt_hi(cpu->bx));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_aim_player_first_frame (1812h): enemylib_aim_at_player when the
// frame counter is 1.
void enemylib_1812(CpuState* cpu) { on_first_frame(cpu, enemylib_aim_at_player, 0x181B); }

// enemylib_random_x_first_frame (181Ch): on frame 1 x = camera x + service
// 23's draw below 80 (CX = the new x, DH = 0).
void enemylib_181c(CpuState* cpu) {
    // CMP WORD [SI+32],1; JNZ the RET
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 1);
    if (rt_je(cpu)) {
        // MOV DH,50h; MOV AX,23; CALL 0016h
        cpu->cycles += 3;
        rt_set_hi(&cpu->dx, 80);
        HOST(23, 0x182A);
        // MOV DH,0; MOV CX,CS:[0012h]; ADD CX,DX; MOV [SI+42],CX
        cpu->cycles += 4;
        rt_set_hi(&cpu->dx, 0);
        cpu->cx = enemylib_add16(cpu, enemylib_read16(cpu, cpu->cs, ENEMY_HOST_CX), cpu->dx);
        enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
