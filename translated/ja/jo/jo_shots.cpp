// The player's shots: the nine shot records with their creation and
// freeing, the per-frame shot pass through the weapon's routine, the shot
// drawing, the spiral and homing shots, the step along a direction, and the
// direction of a displacement.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo_objects.h"

enum : uint16_t { VECTOR_TABLE = 0x1E10, SHOT_SIZE = 0x20, CIRCLE_TABLE = 0x2837 };

// Fields of a shot record.
enum : uint16_t {
    SHOT_LIVE = 0, SHOT_DIR = 1, SHOT_DAMAGE = 2, SHOT_HIT = 3, SHOT_XSPEED = 4, SHOT_YSPEED = 5,
    SHOT_SPARE = 6, SHOT_SLOT = 7, SHOT_SLOT2 = 8, SHOT_STATE = 9, SHOT_COUNTER = 10, SHOT_STEP_X = 12,
    SHOT_STEP_Y = 14, SHOT_HALF_WIDTH = 16, SHOT_HEIGHT = 18, SHOT_X = 20, SHOT_X_FRAC = 22, SHOT_Y = 24,
    SHOT_Y_FRAC = 26, SHOT_TURN = 28, SHOT_TARGET = 30,
};
enum { HOMING_ORBIT = 0, HOMING_CHASE = 1, HOMING_RETURN = 2 };

static inline uint16_t camera_x(CpuState* cpu) { return jo_var16(cpu, JO_CAMERA); }
static inline uint16_t camera_y(CpuState* cpu) { return jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)); }

// jo_4211: the shot of slot AL from the registers, unless x or y lies above
// 8000h; all registers kept.
void jo_4211(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP DI,8000h; JA .end
    cpu->cycles += 5;
    jo_save_all(cpu);
    jo_cmp16(cpu, cpu->di, 0x8000);
    if (!rt_ja(cpu)) {
        // CMP BP,8000h; JA .end
        cpu->cycles += 2;
        jo_cmp16(cpu, cpu->bp, 0x8000);
        if (!rt_ja(cpu)) {
            // PUSH AX; XOR AH,AH; SHL AX,5; ADD AX,733Dh; MOV SI,AX; POP AX;
            // the fields from AH, CL, DL, DH, AL, AL; XOR AX,AX; the zeroed
            // fields; MOV AL,BL / BH into the size words; DI, BP; MOV AX,8000h
            // into both fractions; MOV byte [SI],1
            cpu->cycles += 28;
            jo_push16(cpu, cpu->ax);
            uint16_t s = (uint16_t)(JO_SHOT_TABLE + SHOT_SIZE * rt_al(cpu));
            cpu->si = s;
            cpu->ax = jo_pop16(cpu);
            jo_put8(cpu, (uint16_t)(s + SHOT_DIR), rt_ah(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_DAMAGE), rt_cl(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_XSPEED), rt_dl(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_YSPEED), rt_dh(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_SLOT), rt_al(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_SLOT2), rt_al(cpu));
            cpu->ax = jo_logic16(cpu, 0);
            jo_put8(cpu, (uint16_t)(s + SHOT_SPARE), 0);
            jo_put8(cpu, (uint16_t)(s + SHOT_STATE), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_COUNTER), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_STEP_X), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_STEP_Y), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_HALF_WIDTH), rt_bl(cpu));
            jo_put16(cpu, (uint16_t)(s + SHOT_HEIGHT), rt_bh(cpu));
            jo_put16(cpu, (uint16_t)(s + SHOT_X), cpu->di);
            jo_put16(cpu, (uint16_t)(s + SHOT_Y), cpu->bp);
            jo_put16(cpu, (uint16_t)(s + SHOT_X_FRAC), 0x8000);
            jo_put16(cpu, (uint16_t)(s + SHOT_Y_FRAC), 0x8000);
            jo_put8(cpu, (uint16_t)(s + SHOT_LIVE), 1);
        }
    }
    // .end: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_4277: the shot of slot AL freed; SI = its record.
void jo_4277(CpuState* cpu) {
    // PUSH AX; XOR AH,AH; SHL AX,5; ADD AX,733Dh; MOV SI,AX;
    // MOV byte [SI],0; POP AX; RET
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ax);
    cpu->si = jo_add16(cpu, (uint16_t)(rt_al(cpu) * SHOT_SIZE), JO_SHOT_TABLE);
    jo_put8(cpu, cpu->si, 0);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// The first part of a positive component: SHR AX,1; SHR AX,1; MOV DH,0;
// MOV DL,[SI+speed]; MUL DX; then ADD [SI+frac],AX; ADC [SI+step],DX.
static void raise_by_component(CpuState* cpu, uint16_t speed, uint16_t step, uint16_t frac) {
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    rt_set_dh(cpu, 0);
    rt_set_dl(cpu, jo_obj8(cpu, speed));
    rt_mul16(cpu, cpu->dx);
    jo_obj_put16(cpu, frac, jo_add16(cpu, jo_obj16(cpu, frac), cpu->ax));
    jo_obj_put16(cpu, step, jo_adc16(cpu, jo_obj16(cpu, step), cpu->dx));
}

// NEG AX; SHR AX,1; SHR AX,1; MOV DH,0: a negative component made positive.
static void negative_component(CpuState* cpu) {
    cpu->ax = rt_flags_neg16(cpu, cpu->ax);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    rt_set_dh(cpu, 0);
}

// SUB [SI+frac],AX; JAE; DEC word [SI+step]; then SUB [SI+step],DX: DX:AX
// off the accumulator, the borrow taken by a decrement. The count of the
// block with the SUB is the caller's.
static void lower_by_product(CpuState* cpu, uint16_t step, uint16_t frac) {
    jo_obj_put16(cpu, frac, jo_sub16(cpu, jo_obj16(cpu, frac), cpu->ax));
    if (rt_jb(cpu)) {
        // DEC word [SI+step]
        cpu->cycles += 1;
        jo_obj_put16(cpu, step, jo_dec16(cpu, jo_obj16(cpu, step)));
    }
    // SUB [SI+step],DX
    cpu->cycles += 1;
    jo_obj_put16(cpu, step, jo_sub16(cpu, jo_obj16(cpu, step), cpu->dx));
}

// jo_direction_step: one step of the shot at DS:SI along its direction in
// 16.16 fixed point (the vector words of CS:1E10h, 8000h counting as
// positive, a quarter of each times the speed factor). AX, DX, BP changed.
void jo_4199(CpuState* cpu) {
    // MOV AH,0; MOV AL,[SI+1]; SHL AX,1; SHL AX,1; MOV BP,AX;
    // ADD BP,1E10h; MOV AX,CS:[BP]; CMP AX,8000h; JA .xneg
    cpu->cycles += 9;
    rt_set_ah(cpu, 0);
    rt_set_al(cpu, jo_obj8(cpu, SHOT_DIR));
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = jo_add16(cpu, cpu->ax, VECTOR_TABLE);
    cpu->ax = jo_cs16(cpu, cpu->bp);
    jo_cmp16(cpu, cpu->ax, 0x8000);
    if (!rt_ja(cpu)) {
        // SHR AX,1; SHR AX,1; MOV DH,0; MOV DL,[SI+4]; MUL DX;
        // ADD [SI+16h],AX; ADC [SI+0Ch],DX; JMP .y
        cpu->cycles += 8;
        raise_by_component(cpu, SHOT_XSPEED, SHOT_STEP_X, SHOT_X_FRAC);
    } else {
        // .xneg: NEG AX; SHR AX,1; SHR AX,1; MOV DH,0; MOV DL,[SI+4];
        // MUL DX; SUB [SI+16h],AX; JAE .xdone
        cpu->cycles += 8;
        negative_component(cpu);
        rt_set_dl(cpu, jo_obj8(cpu, SHOT_XSPEED));
        rt_mul16(cpu, cpu->dx);
        lower_by_product(cpu, SHOT_STEP_X, SHOT_X_FRAC);
    }
    // .y: MOV AX,CS:[BP+2]; CMP AX,8000h; JA .yneg
    cpu->cycles += 3;
    cpu->ax = jo_cs16(cpu, (uint16_t)(cpu->bp + 2));
    jo_cmp16(cpu, cpu->ax, 0x8000);
    if (rt_ja(cpu)) {
        // .yneg: NEG AX; SHR AX,1; SHR AX,1; MOV DH,0; NOP; on into 4200h
        cpu->cycles += 5;
        negative_component(cpu);
        RT_TAIL(cpu, jo_4200);
    }
    // SHR AX,1; SHR AX,1; MOV DH,0; MOV DL,[SI+5]; MUL DX;
    // ADD [SI+1Ah],AX; ADC [SI+0Eh],DX; RET
    cpu->cycles += 8;
    raise_by_component(cpu, SHOT_YSPEED, SHOT_STEP_Y, SHOT_Y_FRAC);
    rt_ret(cpu, 0);
}

// jo_4200: AX times DX with DL = the y speed (DH as the caller left it)
// off the y accumulator.
void jo_4200(CpuState* cpu) {
    // MOV DL,[SI+5]; MUL DX; SUB [SI+1Ah],AX; JAE .done
    cpu->cycles += 4;
    rt_set_dl(cpu, jo_obj8(cpu, SHOT_YSPEED));
    rt_mul16(cpu, cpu->dx);
    lower_by_product(cpu, SHOT_STEP_Y, SHOT_Y_FRAC);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV word [SI+0Ch],0; MOV word [SI+0Eh],0: this frame's step cleared.
static void clear_step(CpuState* cpu) {
    jo_obj_put16(cpu, SHOT_STEP_X, 0);
    jo_obj_put16(cpu, SHOT_STEP_Y, 0);
}

// MOV AX,[SI+0Ch]; ADD [SI+14h],AX; MOV AX,[SI+0Eh]; ADD [SI+18h],AX
// three times: the shot moved by the step (the y step three times).
static void move_by_step(CpuState* cpu) {
    cpu->ax = jo_obj16(cpu, SHOT_STEP_X);
    jo_obj_put16(cpu, SHOT_X, jo_add16(cpu, jo_obj16(cpu, SHOT_X), cpu->ax));
    cpu->ax = jo_obj16(cpu, SHOT_STEP_Y);
    for (int i = 0; i < 3; i++) jo_obj_put16(cpu, SHOT_Y, jo_add16(cpu, jo_obj16(cpu, SHOT_Y), cpu->ax));
}

// MOV AX,word; SHL AX,1; SHL AX,1; MOV CX,AX; MOV AX,[SI+14h]; SHL AX,1;
// SHL AX,1; SUB CX,AX: CX = 4 * word - 4 * the shot's x.
static void x_difference(CpuState* cpu, uint16_t word) {
    cpu->ax = rt_shl16(cpu, word, 1);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->cx = cpu->ax;
    cpu->ax = rt_shl16(cpu, jo_obj16(cpu, SHOT_X), 1);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->cx = jo_sub16(cpu, cpu->cx, cpu->ax);
}

// jo_3f21 and jo_3f84: the shot keeps its place.
void jo_3f21(CpuState* cpu) {
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void jo_3f84(CpuState* cpu) {
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_shot_stop: the shot ends.
void jo_3f80(CpuState* cpu) {
    // MOV byte [SI],0; RET
    cpu->cycles += 2;
    jo_obj_put8(cpu, SHOT_LIVE, 0);
    rt_ret(cpu, 0);
}

// jo_shot_spiral: two steps out from 10 lines above the player, turning by
// 10 and growing by 5 a frame; it ends when the y factor passes 255.
void jo_3f22(CpuState* cpu) {
    // MOV AX,[2A15h]; MOV [SI+14h],AX; MOV AX,[2A17h]; SUB AX,0Ah;
    // MOV [SI+18h],AX; the step cleared; CALL jo_direction_step
    cpu->cycles += 8;
    jo_obj_put16(cpu, SHOT_X, jo_var16(cpu, JO_PLAYER_X));
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 10);
    jo_obj_put16(cpu, SHOT_Y, cpu->ax);
    clear_step(cpu);
    RT_NEAR_CALL(cpu, jo_4199, 0x3F3E);
    // the move by the step; the step cleared; CALL jo_direction_step
    cpu->cycles += 9;
    move_by_step(cpu);
    clear_step(cpu);
    RT_NEAR_CALL(cpu, jo_4199, 0x3F5D);
    // the move by the step; INC word [SI+0Ah]; ADD byte [SI+1],0Ah;
    // ADD byte [SI+4],5; ADC byte [SI+5],5; JNC 3F84h (the carry of the
    // first addition goes into the second; read before as two separate
    // additions); else on into jo_shot_stop
    cpu->cycles += 11;
    move_by_step(cpu);
    jo_obj_put16(cpu, SHOT_COUNTER, jo_inc16(cpu, jo_obj16(cpu, SHOT_COUNTER)));
    jo_obj_put8(cpu, SHOT_DIR, jo_add8(cpu, jo_obj8(cpu, SHOT_DIR), 10));
    jo_obj_put8(cpu, SHOT_XSPEED, jo_add8(cpu, jo_obj8(cpu, SHOT_XSPEED), 5));
    jo_obj_put8(cpu, SHOT_YSPEED, jo_adc8(cpu, jo_obj8(cpu, SHOT_YSPEED), (uint8_t)5));
    if (rt_jb(cpu)) RT_TAIL(cpu, jo_shot_stop);
    RT_TAIL(cpu, jo_3f84);
}

// From 4000h: DX = the y difference to the return point once the shot's y
// is taken off; the turn sense by which side of the shot's direction the
// point lies.
static void homing_at_4000(CpuState* cpu) {
    // SUB DX,[SI+18h]; CALL jo_direction
    cpu->cycles += 2;
    cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, SHOT_Y));
    RT_NEAR_CALL(cpu, jo_direction, 0x4006);
    // MOV DL,0; MOV AH,[SI+1]; SUB AH,80h; CMP AL,AH; JB .sense
    cpu->cycles += 5;
    rt_set_dl(cpu, 0);
    rt_set_ah(cpu, jo_sub8(cpu, jo_obj8(cpu, SHOT_DIR), 0x80));
    jo_cmp8(cpu, rt_al(cpu), rt_ah(cpu));
    if (!rt_jb(cpu)) {
        // CMP AL,[SI+1]; JA .sense
        cpu->cycles += 2;
        jo_cmp8(cpu, rt_al(cpu), jo_obj8(cpu, SHOT_DIR));
        if (!rt_ja(cpu)) {
            // MOV DL,1
            cpu->cycles += 1;
            rt_set_dl(cpu, 1);
        }
    }
    // .sense: MOV [SI+1Ch],DL; RET
    cpu->cycles += 2;
    jo_obj_put8(cpu, SHOT_TURN, rt_dl(cpu));
    rt_ret(cpu, 0);
}

// State 1: flying at the target DI.
static void homing_chase(CpuState* cpu) {
    // MOV DI,[SI+1Eh]; CX = 4 * its x - 4 * the shot's x;
    // MOV DX,[DI+2Eh]; SUB DX,[SI+18h]; CMP byte [DI+2],0; JZ .lost
    cpu->cycles += 13;
    cpu->di = jo_obj16(cpu, SHOT_TARGET);
    x_difference(cpu, jo_rec16(cpu, cpu->di, JO_OBJ_X));
    cpu->dx = jo_sub16(cpu, jo_rec16(cpu, cpu->di, JO_OBJ_Y), jo_obj16(cpu, SHOT_Y));
    jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_ACTIVE), 0);
    if (rt_je(cpu)) goto lost;
    // CMP byte [DI+3],0; JZ .lost
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_HIT_POINTS), 0);
    if (rt_je(cpu)) goto lost;
    // CMP byte [DI+3],FFh; JZ .lost
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_HIT_POINTS), 0xFF);
    if (rt_je(cpu)) goto lost;
    // CMP byte [DI+8],1; JNZ .lost
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_SHOT_TARGET), 1);
    if (!rt_je(cpu)) goto lost;
    // CMP byte [SI+3],1; JNZ .aim
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_obj8(cpu, SHOT_HIT), 1);
    if (!rt_je(cpu)) {
        // .aim: CALL jo_direction
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_direction, 0x4021);
        // MOV [SI+1],AL; the step cleared; CALL jo_direction_step
        cpu->cycles += 4;
        jo_obj_put8(cpu, SHOT_DIR, rt_al(cpu));
        clear_step(cpu);
        RT_NEAR_CALL(cpu, jo_4199, 0x4031);
        // the move by the step; RET
        cpu->cycles += 7;
        move_by_step(cpu);
        rt_ret(cpu, 0);
        return;
    }
lost:
    // .lost (the target gone or hit): MOV byte [SI+2],0; MOV byte [SI+4],11h;
    // MOV byte [SI+5],14h; MOV byte [SI+9],2; MOV word [SI+0Ah],0;
    // CX = 4 * player x - 4 * the shot's x; MOV DX,[2A17h]; SUB DX,3Ch;
    // on into 4000h
    cpu->cycles += 15;
    jo_obj_put8(cpu, SHOT_DAMAGE, 0);
    jo_obj_put8(cpu, SHOT_XSPEED, 0x11);
    jo_obj_put8(cpu, SHOT_YSPEED, 0x14);
    jo_obj_put8(cpu, SHOT_STATE, HOMING_RETURN);
    jo_obj_put16(cpu, SHOT_COUNTER, 0);
    x_difference(cpu, jo_var16(cpu, JO_PLAYER_X));
    cpu->dx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x3C);
    homing_at_4000(cpu);
}

// State 2: coming back to 60 lines above the player, circling again once
// within -8..7 of it both ways.
static void homing_return(CpuState* cpu) {
    // MOV CX,[2A15h]; SHL CX,1; SHL CX,1; MOV AX,[SI+14h]; SHL AX,1;
    // SHL AX,1; SUB CX,AX; MOV DX,[2A17h]; SUB DX,3Ch; SUB DX,[SI+18h];
    // MOV AX,CX; ADD AX,8; MOV BX,DX; ADD BX,8; OR AX,BX; CMP AX,0Fh; JA .far
    cpu->cycles += 17;
    cpu->cx = rt_shl16(cpu, jo_var16(cpu, JO_PLAYER_X), 1);
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    cpu->ax = rt_shl16(cpu, jo_obj16(cpu, SHOT_X), 1);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->cx = jo_sub16(cpu, cpu->cx, cpu->ax);
    cpu->dx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x3C);
    cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, SHOT_Y));
    cpu->ax = jo_add16(cpu, cpu->cx, 8);
    cpu->bx = jo_add16(cpu, cpu->dx, 8);
    cpu->ax = jo_logic16(cpu, (uint16_t)(cpu->ax | cpu->bx));
    jo_cmp16(cpu, cpu->ax, 0x0F);
    if (!rt_ja(cpu)) {
        // MOV byte [SI+9],0; MOV word [SI+0Ah],0: circling from the next frame
        cpu->cycles += 2;
        jo_obj_put8(cpu, SHOT_STATE, HOMING_ORBIT);
        jo_obj_put16(cpu, SHOT_COUNTER, 0);
    }
    // .far: CALL jo_direction
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_direction, 0x407C);
    // MOV BL,AL; ADD BL,8; AND BL,F0h; MOV BH,[SI+1]; ADD BH,8;
    // AND BH,F0h; CMP BL,BH; JZ .straight
    cpu->cycles += 8;
    rt_set_bl(cpu, rt_al(cpu));
    rt_set_bl(cpu, jo_add8(cpu, rt_bl(cpu), 8));
    rt_set_bl(cpu, jo_logic8(cpu, (uint8_t)(rt_bl(cpu) & 0xF0)));
    rt_set_bh(cpu, jo_obj8(cpu, SHOT_DIR));
    rt_set_bh(cpu, jo_add8(cpu, rt_bh(cpu), 8));
    rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) & 0xF0)));
    jo_cmp8(cpu, rt_bl(cpu), rt_bh(cpu));
    if (rt_je(cpu)) goto straight;
    // CMP word [SI+0Ah],0Ah; JA .straight
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_obj16(cpu, SHOT_COUNTER), 0x0A);
    if (rt_ja(cpu)) goto straight;
    // CMP byte [SI+1Ch],0; JZ .plus
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_obj8(cpu, SHOT_TURN), 0);
    if (!rt_je(cpu)) {
        // SUB byte [SI+1],10h; JMP .step
        cpu->cycles += 2;
        jo_obj_put8(cpu, SHOT_DIR, jo_sub8(cpu, jo_obj8(cpu, SHOT_DIR), 0x10));
    } else {
        // .plus: ADD byte [SI+1],10h; JMP .step
        cpu->cycles += 2;
        jo_obj_put8(cpu, SHOT_DIR, jo_add8(cpu, jo_obj8(cpu, SHOT_DIR), 0x10));
    }
    goto step;
straight:
    // .straight: MOV [SI+1],AL
    cpu->cycles += 1;
    jo_obj_put8(cpu, SHOT_DIR, rt_al(cpu));
step:
    // .step: the step cleared; CALL jo_direction_step
    cpu->cycles += 3;
    clear_step(cpu);
    RT_NEAR_CALL(cpu, jo_4199, 0x40B9);
    // the move by the step; INC word [SI+0Ah]; RET
    cpu->cycles += 8;
    move_by_step(cpu);
    jo_obj_put16(cpu, SHOT_COUNTER, jo_inc16(cpu, jo_obj16(cpu, SHOT_COUNTER)));
    rt_ret(cpu, 0);
}

// State 0: circling. On the first frame of an attack the first object in
// the camera window that may be shot is taken as the target, for one magic
// point; the place on the circle, halfway between the first afterimage and
// the player, 60 lines up, the direction by the way he moved.
static void homing_circle(CpuState* cpu) {
    // CMP byte [25FBh],1; JNZ .circle
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 1);
    if (!rt_je(cpu)) goto circle;
    // MOV DI,745Dh; MOV CX,25
    cpu->cycles += 2;
    cpu->di = JO_OBJECT_TABLE;
    cpu->cx = JO_OBJ_COUNT;
    for (;;) {
        // .next: CMP byte [DI+2],1; JNZ .skip
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_ACTIVE), 1);
        if (!rt_je(cpu)) goto skip;
        // CMP byte [DI+3],FFh; JZ .skip
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_HIT_POINTS), 0xFF);
        if (rt_je(cpu)) goto skip;
        // MOV AL,[DI+1]; AND AL,7Ch; JZ .skip
        cpu->cycles += 3;
        rt_set_al(cpu, jo_logic8(cpu, (uint8_t)(jo_rec8(cpu, cpu->di, JO_OBJ_CLASS) & 0x7C)));
        if (rt_je(cpu)) goto skip;
        // CMP byte [DI+8],1; JNZ .skip
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_SHOT_TARGET), 1);
        if (!rt_je(cpu)) goto skip;
        // MOV AX,[DI+2Eh]; MOV BX,[29F9h]; CMP AX,BX; JB .skip
        cpu->cycles += 4;
        cpu->ax = jo_rec16(cpu, cpu->di, JO_OBJ_Y);
        cpu->bx = camera_y(cpu);
        jo_cmp16(cpu, cpu->ax, cpu->bx);
        if (rt_jb(cpu)) goto skip;
        // ADD BX,C8h; CMP AX,BX; JA .skip
        cpu->cycles += 3;
        cpu->bx = jo_add16(cpu, cpu->bx, 0xC8);
        jo_cmp16(cpu, cpu->ax, cpu->bx);
        if (rt_ja(cpu)) goto skip;
        // MOV AX,[DI+2Ah]; MOV BX,[29F7h]; CMP AX,BX; JB .skip
        cpu->cycles += 4;
        cpu->ax = jo_rec16(cpu, cpu->di, JO_OBJ_X);
        cpu->bx = camera_x(cpu);
        jo_cmp16(cpu, cpu->ax, cpu->bx);
        if (rt_jb(cpu)) goto skip;
        // ADD BX,50h; CMP AX,BX; JA .skip
        cpu->cycles += 3;
        cpu->bx = jo_add16(cpu, cpu->bx, 0x50);
        jo_cmp16(cpu, cpu->ax, cpu->bx);
        if (rt_ja(cpu)) goto skip;
        // MOV AL,1; CALL jo_spend_energy
        cpu->cycles += 2;
        rt_set_al(cpu, 1);
        RT_NEAR_CALL(cpu, jo_spend_energy, 0x411F);
        // JC .done (no magic point: no target)
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto done;
        // JMP .take
        cpu->cycles += 1;
        // .take: MOV [SI+1Eh],DI; MOV byte [SI+9],1; MOV word [SI+0Ah],0;
        // MOV byte [SI+4],23h; MOV byte [SI+5],28h; MOV byte [SI+2],5
        cpu->cycles += 6;
        jo_obj_put16(cpu, SHOT_TARGET, cpu->di);
        jo_obj_put8(cpu, SHOT_STATE, HOMING_CHASE);
        jo_obj_put16(cpu, SHOT_COUNTER, 0);
        jo_obj_put8(cpu, SHOT_XSPEED, 0x23);
        jo_obj_put8(cpu, SHOT_YSPEED, 0x28);
        jo_obj_put8(cpu, SHOT_DAMAGE, 5);
        goto circle;
    skip:
        // .skip: ADD DI,80h; LOOP .next
        cpu->cycles += 2;
        cpu->di = jo_add16(cpu, cpu->di, JO_OBJ_SIZE);
        jo_poll(cpu, 0x4129);
        if (--cpu->cx == 0) break;
    }
done:
    // .done: JMP .circle
    cpu->cycles += 1;
circle:
    // .circle: MOV BX,[SI+0Ah]; SHL BX,1; SHL BX,1; ADD BX,2837h;
    // INC word [SI+0Ah]; AND word [SI+0Ah],1Fh; MOV CX,[BX]; MOV DX,[BX+2];
    // MOV AX,[2A15h]; SUB AX,[260Dh]; SAR AX,1; JZ .place
    cpu->cycles += 12;
    cpu->bx = rt_shl16(cpu, jo_obj16(cpu, SHOT_COUNTER), 1);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bx = jo_add16(cpu, cpu->bx, CIRCLE_TABLE);
    jo_obj_put16(cpu, SHOT_COUNTER, jo_inc16(cpu, jo_obj16(cpu, SHOT_COUNTER)));
    jo_obj_put16(cpu, SHOT_COUNTER, jo_logic16(cpu, (uint16_t)(jo_obj16(cpu, SHOT_COUNTER) & 0x1F)));
    cpu->cx = jo_var16(cpu, cpu->bx);
    cpu->dx = jo_var16(cpu, (uint16_t)(cpu->bx + 2));
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), jo_var16(cpu, JO_PLAYER_TRAIL));
    cpu->ax = rt_sar16(cpu, cpu->ax, 1);
    if (!rt_je(cpu)) {
        // MOV byte [SI+1],40h; JNS .place
        cpu->cycles += 2;
        jo_obj_put8(cpu, SHOT_DIR, 0x40);
        if (!rt_jns(cpu)) {
            // MOV byte [SI+1],C0h
            cpu->cycles += 1;
            jo_obj_put8(cpu, SHOT_DIR, 0xC0);
        }
    }
    // .place: ADD AX,CX; ADD AX,[260Dh]; MOV [SI+14h],AX; MOV AX,[2A17h];
    // SUB AX,[260Fh]; SAR AX,1; ADD AX,[260Fh]; ADD AX,DX; SUB AX,3Ch;
    // MOV [SI+18h],AX; RET
    cpu->cycles += 11;
    cpu->ax = jo_add16(cpu, cpu->ax, cpu->cx);
    cpu->ax = jo_add16(cpu, cpu->ax, jo_var16(cpu, JO_PLAYER_TRAIL));
    jo_obj_put16(cpu, SHOT_X, cpu->ax);
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), jo_var16(cpu, (uint16_t)(JO_PLAYER_TRAIL + 2)));
    cpu->ax = rt_sar16(cpu, cpu->ax, 1);
    cpu->ax = jo_add16(cpu, cpu->ax, jo_var16(cpu, (uint16_t)(JO_PLAYER_TRAIL + 2)));
    cpu->ax = jo_add16(cpu, cpu->ax, cpu->dx);
    cpu->ax = jo_sub16(cpu, cpu->ax, 0x3C);
    jo_obj_put16(cpu, SHOT_Y, cpu->ax);
    rt_ret(cpu, 0);
}

// jo_3f85: the circling shot by its state: circling above the player,
// flying at a target taken on the first frame of an attack, coming back.
void jo_3f85(CpuState* cpu) {
    // CMP byte [SI+9],0; JNZ .not0
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_obj8(cpu, SHOT_STATE), HOMING_ORBIT);
    if (rt_je(cpu)) {
        // JMP .state0
        cpu->cycles += 1;
        homing_circle(cpu);
        return;
    }
    // .not0: CMP byte [SI+9],1; JZ .chase
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_obj8(cpu, SHOT_STATE), HOMING_CHASE);
    if (rt_je(cpu)) {
        homing_chase(cpu);
        return;
    }
    // JMP .state2
    cpu->cycles += 1;
    homing_return(cpu);
}

// jo_4000: CX, DX = the vector to the return point, before the shot's y is
// taken off DX.
void jo_4000(CpuState* cpu) { homing_at_4000(cpu); }

// jo_update_shots: each live shot with a slot runs the routine of the
// current weapon (CS:3F17h); every record's hit flag is cleared.
void jo_3ee9(CpuState* cpu) {
    // MOV SI,733Dh; MOV CX,9
    cpu->cycles += 2;
    cpu->si = JO_SHOT_TABLE;
    cpu->cx = 9;
    do {
        // next: PUSH CX; PUSH SI; CMP byte [SI],1; JNZ (clear)
        cpu->cycles += 4;
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->si);
        rt_flags_cmp8(cpu, jo_obj8(cpu, SHOT_LIVE), 1);
        if (rt_je(cpu)) {
            // CMP byte [SI+7],0; JZ (clear)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_obj8(cpu, SHOT_SLOT), 0);
            if (!rt_je(cpu)) {
                // MOV BL,[29EEh]; XOR BH,BH; SHL BX,1; CALL CS:[BX+3F17h]
                cpu->cycles += 4;
                cpu->bx = rt_shl16(cpu, jo_var8(cpu, JO_SPECIAL_WEAPON), 1);
                RT_NEAR_CALL_INDIRECT(cpu, jo_cs16(cpu, (uint16_t)(JO_SHOT_KIND_TABLE + cpu->bx)), 0x3F09);
            }
        }
        // clear: MOV byte [SI+3],0; POP SI; POP CX; ADD SI,20h; LOOP (next)
        cpu->cycles += 5;
        jo_obj_put8(cpu, SHOT_HIT, 0);
        cpu->si = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->si = jo_add16(cpu, cpu->si, SHOT_SIZE);
        jo_poll(cpu, 0x3F12);
    } while (--cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_shots: the swing or the rope, then the live shots 1-8: weapon 4's
// sprites in slot 1, any other weapon's sprite 33h of slot 2 flashing white
// on every other count. AX-DI changed.
void jo_3e27(CpuState* cpu) {
    // CALL jo_draw_weapon
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_weapon, 0x3E2A);
    // MOV SI,735Dh; MOV CX,8
    cpu->cycles += 2;
    cpu->si = (uint16_t)(JO_SHOT_TABLE + SHOT_SIZE);
    cpu->cx = 8;
next:
    // .next: PUSH CX; PUSH SI; CMP byte [SI],1; JZ .live
    cpu->cycles += 4;
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->si);
    jo_cmp8(cpu, jo_obj8(cpu, SHOT_LIVE), 1);
    if (!rt_je(cpu)) {
        // JMP .skip
        cpu->cycles += 1;
        goto skip;
    }
    // .live: CMP byte [29EEh],4; JNZ .plain
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_SPECIAL_WEAPON), 4);
    if (rt_je(cpu)) {
        // CMP byte [SI+9],1; JNZ .step
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_obj8(cpu, SHOT_STATE), 1);
        if (rt_je(cpu)) {
            // MOV BL,[SI+1]; SHR BL,4; XOR BH,BH; MOV BL,[BX+28FFh]; MOV AL,6;
            // MUL BL; MOV DI,AX; ADD DI,28CFh; JMP .row
            cpu->cycles += 9;
            cpu->bx = (uint16_t)(jo_obj8(cpu, SHOT_DIR) >> 4);
            rt_set_bl(cpu, jo_var8(cpu, (uint16_t)(cpu->bx + 0x28FF)));
            rt_set_al(cpu, 6);
            rt_mul8(cpu, rt_bl(cpu));
            cpu->di = jo_add16(cpu, cpu->ax, 0x28CF);
        } else {
            // .step: MOV AX,[SI+0Ah]; SHR AX,1; AND AX,3; MOV BL,6; MUL BL;
            // MOV DI,AX; ADD DI,28B7h
            cpu->cycles += 7;
            cpu->ax = (uint16_t)((jo_obj16(cpu, SHOT_COUNTER) >> 1) & 3);
            rt_set_bl(cpu, 6);
            rt_mul8(cpu, 6);
            cpu->di = jo_add16(cpu, cpu->ax, 0x28B7);
        }
        // .row: MOV BX,[DI+4]; MOV BH,1; MOV CX,[SI+14h]; ADD CX,[DI];
        // MOV DX,[SI+18h]; ADD DX,[DI+2]; CMP byte [SI+9],1; JZ .place
        cpu->cycles += 8;
        cpu->bx = jo_var16(cpu, (uint16_t)(cpu->di + 4));
        rt_set_bh(cpu, 1);
        cpu->cx = (uint16_t)(jo_obj16(cpu, SHOT_X) + jo_var16(cpu, cpu->di));
        cpu->dx = (uint16_t)(jo_obj16(cpu, SHOT_Y) + jo_var16(cpu, (uint16_t)(cpu->di + 2)));
        jo_cmp8(cpu, jo_obj8(cpu, SHOT_STATE), 1);
        if (!rt_je(cpu)) {
            // TEST byte [SI+1],80h; JZ .place
            cpu->cycles += 2;
            jo_logic8(cpu, (uint8_t)(jo_obj8(cpu, SHOT_DIR) & 0x80));
            if (!rt_je(cpu)) {
                // ADD BL,4; JMP .place
                cpu->cycles += 2;
                rt_set_bl(cpu, jo_add8(cpu, rt_bl(cpu), 4));
            }
        }
    } else {
        // .plain: MOV BX,0233h; MOV CX,[SI+14h]; MOV DX,[SI+18h];
        // MOV AL,[SI+7]; ADD AL,[SI+0Ah]; TEST AL,1; JNZ .place
        cpu->cycles += 7;
        cpu->bx = 0x0233;
        cpu->cx = jo_obj16(cpu, SHOT_X);
        cpu->dx = jo_obj16(cpu, SHOT_Y);
        rt_set_al(cpu, (uint8_t)(jo_obj8(cpu, SHOT_SLOT) + jo_obj8(cpu, SHOT_COUNTER)));
        jo_logic8(cpu, (uint8_t)(rt_al(cpu) & 1));
        if (rt_je(cpu)) {
            // OR BH,F0h
            cpu->cycles += 1;
            rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | 0xF0)));
        }
    }
    // .place: SUB CX,[29F7h]; SUB CX,[29FBh]; SUB DX,[29F9h]; SUB DX,[29FDh];
    // MOV SI,2AF1h; MOV DI,2A99h; MOV AX,5; CALL jo_grp_call
    cpu->cycles += 8;
    cpu->cx = (uint16_t)(cpu->cx - camera_x(cpu) - jo_var16(cpu, JO_VIEW_OFFSET));
    cpu->dx = (uint16_t)(cpu->dx - camera_y(cpu));
    cpu->dx = jo_sub16(cpu, cpu->dx, jo_var16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2)));
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->ax = 5;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x3EC4);
skip:
    // .skip: POP SI; POP CX; ADD SI,20h; DEC CX; JZ .end
    cpu->cycles += 5;
    cpu->si = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->si = jo_add16(cpu, cpu->si, SHOT_SIZE);
    cpu->cx = jo_dec16(cpu, cpu->cx);
    if (!rt_je(cpu)) {
        // JMP .next
        cpu->cycles += 1;
        jo_poll(cpu, 0x3ECC);
        goto next;
    }
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Direction of a displacement.

// jo_direction: AL = the direction 0-255 (0 up, 40h right) of (CX, DX);
// carry set only for (0, 0).
void jo_6d40(CpuState* cpu) {
    // PUSH DS; PUSH ES; MOV BX,CX; MOV CX,DX; MOV AX,CS; MOV DS,AX;
    // MOV ES,AX; CALL jo_direction_worker
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    cpu->bx = cpu->cx;
    cpu->cx = cpu->dx;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, jo_direction_worker, 0x6D4F);
    // POP ES; POP DS; RET
    cpu->cycles += 3;
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// A quotient that does not fit 16 bits (|dy| at least 2048 times |dx|)
// would be a divide error: the search then ends as it does when no
// threshold reaches the quotient (step 64, every pass of the loop made),
// and the first such vector of a run is logged.

// jo_direction_worker: BX = dx, CX = dy, DS = the code segment. The
// quadrant's base (AH 0 or 3Fh, AL 00h/40h/80h/C0h) plus the number of
// tangent steps below (|dy| * 32) / |dx|, counted down where AH is 3Fh.
void jo_6d52(CpuState* cpu) {
    int dx0 = (int16_t)cpu->bx, dy0 = (int16_t)cpu->cx;
    // OR BX,BX; JNZ .slanted
    cpu->cycles += 2;
    cpu->bx = jo_logic16(cpu, cpu->bx);
    if (rt_je(cpu)) {
        // OR CX,CX; JNZ .vertical
        cpu->cycles += 2;
        cpu->cx = jo_logic16(cpu, cpu->cx);
        if (rt_je(cpu)) {
            // MOV AL,0; STC; RET
            cpu->cycles += 3;
            rt_set_al(cpu, 0);
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
        // .vertical: MOV AL,80h; JG .down
        cpu->cycles += 2;
        rt_set_al(cpu, 0x80);
        if (!rt_jg(cpu)) {
            // MOV AL,0
            cpu->cycles += 1;
            rt_set_al(cpu, 0);
        }
        // .down: CLC; RET
        cpu->cycles += 2;
        rt_clc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // .slanted: OR BX,BX; JS .left
    cpu->cycles += 2;
    cpu->bx = jo_logic16(cpu, cpu->bx);
    if (!rt_js(cpu)) {
        // OR CX,CX; JS .up_right
        cpu->cycles += 2;
        cpu->cx = jo_logic16(cpu, cpu->cx);
        if (!rt_js(cpu)) {
            // MOV AX,0040h; JMP .positive
            cpu->cycles += 2;
            cpu->ax = 0x0040;
        } else {
            // .up_right: NEG CX; MOV AX,3F00h; JMP .positive
            cpu->cycles += 3;
            cpu->cx = rt_flags_neg16(cpu, cpu->cx);
            cpu->ax = 0x3F00;
        }
    } else {
        // .left: NEG BX; OR CX,CX; JS .up_left
        cpu->cycles += 3;
        cpu->bx = rt_flags_neg16(cpu, cpu->bx);
        cpu->cx = jo_logic16(cpu, cpu->cx);
        if (!rt_js(cpu)) {
            // MOV AX,3F80h; JMP .positive
            cpu->cycles += 2;
            cpu->ax = 0x3F80;
        } else {
            // .up_left: NEG CX; MOV AX,00C0h
            cpu->cycles += 2;
            cpu->cx = rt_flags_neg16(cpu, cpu->cx);
            cpu->ax = 0x00C0;
        }
    }
    // .positive: OR CX,CX; JNS .divide
    cpu->cycles += 2;
    cpu->cx = jo_logic16(cpu, cpu->cx);
    if (rt_js(cpu)) {
        // dy was -32768: SHR BX,1 and SHR CX,1 five times each; OR BX,BX;
        // JNZ .divide
        cpu->cycles += 12;
        for (int i = 0; i < 5; i++) cpu->bx = rt_shr16(cpu, cpu->bx, 1);
        for (int i = 0; i < 5; i++) cpu->cx = rt_shr16(cpu, cpu->cx, 1);
        cpu->bx = jo_logic16(cpu, cpu->bx);
        if (rt_je(cpu)) {
            // CLC; RET (AL = the base's low byte)
            cpu->cycles += 2;
            rt_clc(cpu);
            rt_ret(cpu, 0);
            return;
        }
    }
    // .divide: PUSH AX; MOV DX,0; MOV AX,CX; SHL AX,1 / RCL DX,1 five
    // times; DIV BX
    cpu->cycles += 14;
    jo_push16(cpu, cpu->ax);
    cpu->dx = 0;
    cpu->ax = cpu->cx;
    for (int i = 0; i < 5; i++) {
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->dx = rt_rcl16(cpu, cpu->dx, 1);
    }
    const bool steep = (((uint32_t)cpu->dx << 16 | cpu->ax) / cpu->bx) > 0xFFFF;
    if (steep) {
        if (!jo_once_logs.steep) {
            jo_once_logs.steep = 1;
            rt_log("JO.EXE: direction of (%d, %d): |dy| too large for |dx|, past every step", dx0, dy0);
        }
    } else {
        rt_div16(cpu, cpu->bx);
    }
    // NOP; NOP; NOP; MOV BX,6DE2h; MOV CX,40h; MOV DL,0
    cpu->cycles += 6;
    cpu->bx = JO_DIRECTION_THRESHOLDS;
    cpu->cx = 0x40;
    rt_set_dl(cpu, 0);
    do {
        // .next: CMP [BX],AX; JAE .found
        cpu->cycles += 2;
        jo_cmp16(cpu, jo_var16(cpu, cpu->bx), cpu->ax);
        if (!steep && !rt_jb(cpu)) break;
        // ADD BX,2; INC DL; LOOP .next
        cpu->cycles += 3;
        cpu->bx = jo_add16(cpu, cpu->bx, 2);
        rt_set_dl(cpu, jo_inc8(cpu, rt_dl(cpu)));
        jo_poll(cpu, 0x6DD8);
    } while (--cpu->cx);
    // .found: POP AX; XOR DL,AH; ADD AL,DL; CLC; RET
    cpu->cycles += 5;
    cpu->ax = jo_pop16(cpu);
    rt_set_dl(cpu, jo_logic8(cpu, (uint8_t)(rt_dl(cpu) ^ rt_ah(cpu))));
    rt_set_al(cpu, jo_add8(cpu, rt_al(cpu), rt_dl(cpu)));
    rt_clc(cpu);
    rt_ret(cpu, 0);
}
