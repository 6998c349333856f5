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
            uint16_t s = (uint16_t)(JO_SHOT_TABLE + SHOT_SIZE * jo_al(cpu));
            cpu->si = s;
            cpu->ax = jo_pop16(cpu);
            jo_put8(cpu, (uint16_t)(s + SHOT_DIR), jo_ah(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_DAMAGE), jo_cl(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_XSPEED), jo_dl(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_YSPEED), jo_dh(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_SLOT), jo_al(cpu));
            jo_put8(cpu, (uint16_t)(s + SHOT_SLOT2), jo_al(cpu));
            cpu->ax = jo_logic16(cpu, 0);
            jo_put8(cpu, (uint16_t)(s + SHOT_SPARE), 0);
            jo_put8(cpu, (uint16_t)(s + SHOT_STATE), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_COUNTER), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_STEP_X), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_STEP_Y), 0);
            jo_put16(cpu, (uint16_t)(s + SHOT_HALF_WIDTH), jo_bl(cpu));
            jo_put16(cpu, (uint16_t)(s + SHOT_HEIGHT), jo_bh(cpu));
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
    cpu->si = jo_add16(cpu, (uint16_t)(jo_al(cpu) * SHOT_SIZE), JO_SHOT_TABLE);
    jo_put8(cpu, cpu->si, 0);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// One component of the step: the vector word v (8000h counts as positive)
// / 4 times the speed factor, into the 32-bit accumulator {step, fraction}.
static void step_component(CpuState* cpu, uint16_t v, uint16_t speed, uint16_t step, uint16_t frac) {
    cpu->cycles += 7;
    int negative = v > 0x8000;
    cpu->ax = rt_shr16(cpu, negative ? (uint16_t)-v : v, 2);
    rt_mul16(cpu, jo_obj8(cpu, speed));
    uint32_t acc = (uint32_t)jo_obj16(cpu, step) << 16 | jo_obj16(cpu, frac);
    uint32_t p = (uint32_t)cpu->dx << 16 | cpu->ax;
    acc = negative ? acc - p : acc + p;
    jo_obj_put16(cpu, frac, (uint16_t)acc);
    jo_obj_put16(cpu, step, (uint16_t)(acc >> 16));
}

// jo_4199: one step of the shot at DS:SI along its direction.
void jo_4199(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->bp = (uint16_t)(VECTOR_TABLE + 4 * jo_obj8(cpu, SHOT_DIR));
    step_component(cpu, jo_cs16(cpu, cpu->bp), SHOT_XSPEED, SHOT_STEP_X, SHOT_X_FRAC);
    step_component(cpu, jo_cs16(cpu, (uint16_t)(cpu->bp + 2)), SHOT_YSPEED, SHOT_STEP_Y, SHOT_Y_FRAC);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_4200: AX times (DH, y speed) off the y accumulator.
void jo_4200(CpuState* cpu) {
    cpu->cycles += 6;
    jo_set_dl(cpu, jo_obj8(cpu, SHOT_YSPEED));
    rt_mul16(cpu, cpu->dx);
    uint32_t acc = (uint32_t)jo_obj16(cpu, SHOT_STEP_Y) << 16 | jo_obj16(cpu, SHOT_Y_FRAC);
    acc -= (uint32_t)cpu->dx << 16 | cpu->ax;
    jo_obj_put16(cpu, SHOT_Y_FRAC, (uint16_t)acc);
    jo_obj_put16(cpu, SHOT_STEP_Y, (uint16_t)(acc >> 16));
    rt_ret(cpu, 0);
}

// The step of this frame cleared, one step, and the position moved by it
// (the y step three times). Nonzero when the call returned elsewhere.
static int step_and_move(CpuState* cpu, uint16_t return_ip) {
    cpu->cycles += 2;
    jo_obj_put16(cpu, SHOT_STEP_X, 0);
    jo_obj_put16(cpu, SHOT_STEP_Y, 0);
    if (rt_near_call(cpu, jo_4199, return_ip)) return 1;
    cpu->cycles += 8;
    cpu->ax = jo_obj16(cpu, SHOT_STEP_X);
    jo_obj_put16(cpu, SHOT_X, jo_add16(cpu, jo_obj16(cpu, SHOT_X), cpu->ax));
    cpu->ax = jo_obj16(cpu, SHOT_STEP_Y);
    for (int i = 0; i < 3; i++) jo_obj_put16(cpu, SHOT_Y, jo_add16(cpu, jo_obj16(cpu, SHOT_Y), cpu->ax));
    return 0;
}

// jo_3f21 and jo_3f84: the shot keeps its place.
void jo_3f21(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void jo_3f84(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_shot_stop: the shot ends.
void jo_3f80(CpuState* cpu) {
    cpu->cycles += 2;
    jo_obj_put8(cpu, SHOT_LIVE, 0);
    rt_ret(cpu, 0);
}

// jo_shot_spiral: two steps out from 10 lines above the player, turning by
// 10 and growing by 5 a frame (the y factor with the x factor's carry); it
// ends when the y factor passes 255.
void jo_3f22(CpuState* cpu) {
    cpu->cycles += 5;
    jo_obj_put16(cpu, SHOT_X, jo_var16(cpu, JO_PLAYER_X));
    jo_obj_put16(cpu, SHOT_Y, jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 10));
    if (step_and_move(cpu, 0x3F3E)) return;
    if (step_and_move(cpu, 0x3F5D)) return;
    cpu->cycles += 5;
    jo_obj_put16(cpu, SHOT_COUNTER, (uint16_t)(jo_obj16(cpu, SHOT_COUNTER) + 1));
    jo_obj_put8(cpu, SHOT_DIR, jo_add8(cpu, jo_obj8(cpu, SHOT_DIR), 10));
    // ADD byte [SI+4],5; ADC byte [SI+5],5 (the carry of the first goes
    // into the second; read before as two separate additions); JC: the
    // shot ends
    jo_obj_put8(cpu, SHOT_XSPEED, jo_add8(cpu, jo_obj8(cpu, SHOT_XSPEED), 5));
    jo_obj_put8(cpu, SHOT_YSPEED, rt_flags_adc8(cpu, jo_obj8(cpu, SHOT_YSPEED), 5));
    if (rt_jb(cpu)) RT_TAIL(cpu, jo_shot_stop);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 4 * player x - 4 * shot x and player y - 60 into CX and DX (DX before
// the shot's y is taken off).
static void to_return_point(CpuState* cpu) {
    cpu->cycles += 8;
    cpu->cx = (uint16_t)(4 * jo_var16(cpu, JO_PLAYER_X) - 4 * jo_obj16(cpu, SHOT_X));
    cpu->dx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 60);
}

// The homing shot from the subtraction of its y in the path for a lost
// target: the turn sense towards the return point.
static void homing_at_4000(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, SHOT_Y));
    RT_NEAR_CALL(cpu, jo_direction, 0x4006);
    // MOV DL,0; MOV AH,[SI+1]; SUB AH,80h; CMP AL,AH; JB; CMP AL,[SI+1];
    // JA; MOV DL,1; MOV [SI+28],DL; RET
    cpu->cycles += 8;
    jo_set_dl(cpu, 0);
    uint8_t dir = jo_obj8(cpu, SHOT_DIR);
    jo_set_ah(cpu, jo_sub8(cpu, dir, 0x80));
    if (jo_cmp8(cpu, jo_al(cpu), jo_ah(cpu)), !rt_jb(cpu)) {
        if (jo_cmp8(cpu, jo_al(cpu), dir), rt_jbe(cpu)) jo_set_dl(cpu, 1);
    }
    jo_obj_put8(cpu, SHOT_TURN, jo_dl(cpu));
    rt_ret(cpu, 0);
}

// Whether the object at rec may be locked on to: live, shootable, its hit
// points neither FFh, a class of 7Ch and inside the camera window.
static int lock_on_target(CpuState* cpu, uint16_t rec) {
    cpu->cycles += 12;
    if (jo_rec8(cpu, rec, JO_OBJ_ACTIVE) != 1 || jo_rec8(cpu, rec, JO_OBJ_HIT_POINTS) == 0xFF ||
        !(jo_rec8(cpu, rec, JO_OBJ_CLASS) & 0x7C) || jo_rec8(cpu, rec, JO_OBJ_SHOT_TARGET) != 1)
        return 0;
    uint16_t y = jo_rec16(cpu, rec, JO_OBJ_Y), x = jo_rec16(cpu, rec, JO_OBJ_X);
    return y >= camera_y(cpu) && y <= (uint16_t)(camera_y(cpu) + 200) && x >= camera_x(cpu) &&
           x <= (uint16_t)(camera_x(cpu) + 80);
}

// jo_3f85: the homing shot: orbits above the player, locks on in the first
// frame of an attack, chases the target and comes back.
void jo_3f85(CpuState* cpu) {
    cpu->cycles += 2;
    uint8_t state = jo_obj8(cpu, SHOT_STATE);
    if (state == HOMING_CHASE) {
        cpu->cycles += 10;
        cpu->di = jo_obj16(cpu, SHOT_TARGET);
        cpu->cx = (uint16_t)(4 * jo_rec16(cpu, cpu->di, JO_OBJ_X) - 4 * jo_obj16(cpu, SHOT_X));
        cpu->dx = (uint16_t)(jo_rec16(cpu, cpu->di, JO_OBJ_Y) - jo_obj16(cpu, SHOT_Y));
        uint8_t hp = jo_rec8(cpu, cpu->di, JO_OBJ_HIT_POINTS);
        if (jo_rec8(cpu, cpu->di, JO_OBJ_ACTIVE) != 0 && hp != 0 && hp != 0xFF &&
            jo_rec8(cpu, cpu->di, JO_OBJ_SHOT_TARGET) == 1 && jo_obj8(cpu, SHOT_HIT) != 1) {
            RT_NEAR_CALL(cpu, jo_direction, 0x4021);
            cpu->cycles += 1;
            jo_obj_put8(cpu, SHOT_DIR, jo_al(cpu));
            if (step_and_move(cpu, 0x4031)) return;
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // Target gone or hit: back to the player, harmless.
        cpu->cycles += 5;
        jo_obj_put8(cpu, SHOT_DAMAGE, 0);
        jo_obj_put8(cpu, SHOT_XSPEED, 17);
        jo_obj_put8(cpu, SHOT_YSPEED, 20);
        jo_obj_put8(cpu, SHOT_STATE, HOMING_RETURN);
        jo_obj_put16(cpu, SHOT_COUNTER, 0);
        to_return_point(cpu);
        homing_at_4000(cpu);
        return;
    }
    if (state == HOMING_RETURN) {
        to_return_point(cpu);
        cpu->cycles += 6;
        cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, SHOT_Y));
        if (((uint16_t)(cpu->dx + 8) | (uint16_t)(cpu->cx + 8)) <= 15) {
            // Back at its place above the player.
            cpu->cycles += 2;
            jo_obj_put8(cpu, SHOT_STATE, HOMING_ORBIT);
            jo_obj_put16(cpu, SHOT_COUNTER, 0);
        }
        RT_NEAR_CALL(cpu, jo_direction, 0x407C);
        // Straight at the point once in its sector or after 11 frames,
        // else a turn of 16.
        cpu->cycles += 10;
        uint8_t dir = jo_obj8(cpu, SHOT_DIR), to = jo_al(cpu);
        if (((uint8_t)(to + 8) & 0xF0) != ((uint8_t)(dir + 8) & 0xF0) && jo_obj16(cpu, SHOT_COUNTER) <= 10)
            to = jo_obj8(cpu, SHOT_TURN) ? (uint8_t)(dir - 16) : (uint8_t)(dir + 16);
        jo_obj_put8(cpu, SHOT_DIR, to);
        if (step_and_move(cpu, 0x40B9)) return;
        cpu->cycles += 2;
        jo_obj_put16(cpu, SHOT_COUNTER, (uint16_t)(jo_obj16(cpu, SHOT_COUNTER) + 1));
        rt_ret(cpu, 0);
        return;
    }
    // Orbiting. In the first frame of an attack the first object in the
    // camera window is locked on to, for one unit of energy.
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_PLAYER_ATTACK) == 1) {
        cpu->cycles += 2;
        cpu->di = JO_OBJECT_TABLE;
        cpu->cx = JO_OBJ_COUNT;
        do {
            if (lock_on_target(cpu, cpu->di)) {
                cpu->cycles += 3;
                jo_push16(cpu, cpu->cx);
                jo_set_al(cpu, 1);
                RT_NEAR_CALL(cpu, jo_spend_energy, 0x40F8);
                cpu->cx = jo_pop16(cpu);
                cpu->cycles += 1;
                if (rt_jb(cpu)) break;
                cpu->cycles += 6;
                jo_obj_put16(cpu, SHOT_TARGET, cpu->di);
                jo_obj_put8(cpu, SHOT_STATE, HOMING_CHASE);
                jo_obj_put16(cpu, SHOT_COUNTER, 0);
                jo_obj_put8(cpu, SHOT_XSPEED, 35);
                jo_obj_put8(cpu, SHOT_YSPEED, 40);
                jo_obj_put8(cpu, SHOT_DAMAGE, 5);
                break;
            }
            cpu->cycles += 2;
            cpu->di = jo_add16(cpu, cpu->di, JO_OBJ_SIZE);
            jo_poll(cpu, 0x4129);
        } while (--cpu->cx);
    }
    {
        // The place on the circle, halfway between the oldest trail entry
        // and the player, 60 lines up; the direction by the way he moved.
        cpu->cycles += 8;
        uint16_t i = jo_obj16(cpu, SHOT_COUNTER);
        cpu->bx = (uint16_t)(CIRCLE_TABLE + 4 * i);
        jo_obj_put16(cpu, SHOT_COUNTER, (uint16_t)((i + 1) & 0x1F));
        cpu->cx = jo_var16(cpu, cpu->bx);
        cpu->dx = jo_var16(cpu, (uint16_t)(cpu->bx + 2));
        cpu->cycles += 6;
        uint16_t tx = jo_var16(cpu, JO_PLAYER_TRAIL), ty = jo_var16(cpu, (uint16_t)(JO_PLAYER_TRAIL + 2));
        cpu->ax = rt_sar16(cpu, (uint16_t)(jo_var16(cpu, JO_PLAYER_X) - tx), 1);
        if (cpu->ax != 0) jo_obj_put8(cpu, SHOT_DIR, (cpu->ax & 0x8000) ? 0xC0 : 0x40);
        cpu->cycles += 8;
        jo_obj_put16(cpu, SHOT_X, (uint16_t)(cpu->ax + cpu->cx + tx));
        cpu->ax = rt_sar16(cpu, (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - ty), 1);
        jo_obj_put16(cpu, SHOT_Y, (uint16_t)(cpu->ax + ty + cpu->dx - 60));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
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
            jo_set_bl(cpu, jo_var8(cpu, (uint16_t)(cpu->bx + 0x28FF)));
            jo_set_al(cpu, 6);
            rt_mul8(cpu, jo_bl(cpu));
            cpu->di = jo_add16(cpu, cpu->ax, 0x28CF);
        } else {
            // .step: MOV AX,[SI+0Ah]; SHR AX,1; AND AX,3; MOV BL,6; MUL BL;
            // MOV DI,AX; ADD DI,28B7h
            cpu->cycles += 7;
            cpu->ax = (uint16_t)((jo_obj16(cpu, SHOT_COUNTER) >> 1) & 3);
            jo_set_bl(cpu, 6);
            rt_mul8(cpu, 6);
            cpu->di = jo_add16(cpu, cpu->ax, 0x28B7);
        }
        // .row: MOV BX,[DI+4]; MOV BH,1; MOV CX,[SI+14h]; ADD CX,[DI];
        // MOV DX,[SI+18h]; ADD DX,[DI+2]; CMP byte [SI+9],1; JZ .place
        cpu->cycles += 8;
        cpu->bx = jo_var16(cpu, (uint16_t)(cpu->di + 4));
        jo_set_bh(cpu, 1);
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
                jo_set_bl(cpu, jo_add8(cpu, jo_bl(cpu), 4));
            }
        }
    } else {
        // .plain: MOV BX,0233h; MOV CX,[SI+14h]; MOV DX,[SI+18h];
        // MOV AL,[SI+7]; ADD AL,[SI+0Ah]; TEST AL,1; JNZ .place
        cpu->cycles += 7;
        cpu->bx = 0x0233;
        cpu->cx = jo_obj16(cpu, SHOT_X);
        cpu->dx = jo_obj16(cpu, SHOT_Y);
        jo_set_al(cpu, (uint8_t)(jo_obj8(cpu, SHOT_SLOT) + jo_obj8(cpu, SHOT_COUNTER)));
        jo_logic8(cpu, (uint8_t)(jo_al(cpu) & 1));
        if (rt_je(cpu)) {
            // OR BH,F0h
            cpu->cycles += 1;
            jo_set_bh(cpu, jo_logic8(cpu, (uint8_t)(jo_bh(cpu) | 0xF0)));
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
    // MOV ES,AX; CALL jo_direction_worker; POP ES; POP DS; RET
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    cpu->bx = cpu->cx;
    cpu->cx = cpu->dx;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, jo_direction_worker, 0x6D4F);
    cpu->cycles += 3;
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// A quotient that does not fit 16 bits (|dy| at least 2048 times |dx|)
// would be a divide error: the direction is then the vertical one, where
// the angle tends, and the first such vector of a run is logged.
static int steep_logged;

// jo_direction_worker: BX = dx, CX = dy, DS = the code segment.
void jo_6d52(CpuState* cpu) {
    cpu->cycles += 2;
    if (cpu->bx == 0) {
        cpu->cycles += 2;
        if (cpu->cx == 0) {
            jo_set_al(cpu, 0);
            rt_stc(cpu);
        } else {
            jo_set_al(cpu, (cpu->cx & 0x8000) ? 0x00 : 0x80);
            rt_clc(cpu);
        }
        rt_ret(cpu, 0);
        return;
    }
    // The quadrant constant (mask, base) by the signs; both made positive.
    cpu->cycles += 6;
    int dx0 = (int16_t)cpu->bx, dy0 = (int16_t)cpu->cx;
    uint16_t constant;
    int dy_negative = (cpu->cx & 0x8000) != 0;
    if (!(cpu->bx & 0x8000)) {
        constant = dy_negative ? 0x3F00 : 0x0040;
    } else {
        constant = dy_negative ? 0x00C0 : 0x3F80;
        cpu->bx = (uint16_t)-cpu->bx;
    }
    if (dy_negative) cpu->cx = (uint16_t)-cpu->cx;
    if (cpu->cx & 0x8000) {
        // dy was -32768: both scaled down by 32.
        cpu->cycles += 4;
        cpu->bx = rt_shr16(cpu, cpu->bx, 5);
        cpu->cx = rt_shr16(cpu, cpu->cx, 5);
        if (cpu->bx == 0) {
            jo_set_al(cpu, (uint8_t)constant);
            rt_clc(cpu);
            rt_ret(cpu, 0);
            return;
        }
    }
    // PUSH the constant; DX:AX = dy * 32; DIV BX
    cpu->cycles += 14;
    jo_push16(cpu, constant);
    uint32_t n = (uint32_t)cpu->cx << 5;
    if (n / cpu->bx > 0xFFFF) {
        if (!steep_logged) {
            steep_logged = 1;
            rt_log("JO.EXE: direction of (%d, %d): |dy| too large for |dx|, taken as vertical", dx0, dy0);
        }
        cpu->ax = jo_pop16(cpu);
        jo_set_al(cpu, dy_negative ? 0x00 : 0x80);
        rt_clc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    cpu->dx = (uint16_t)(n >> 16);
    cpu->ax = (uint16_t)n;
    rt_div16(cpu, cpu->bx);
    // The first threshold at or above the quotient.
    cpu->cycles += 3;
    cpu->bx = JO_DIRECTION_THRESHOLDS;
    cpu->cx = 0x40;
    jo_set_dl(cpu, 0);
    do {
        cpu->cycles += 4;
        jo_cmp16(cpu, jo_var16(cpu, cpu->bx), cpu->ax);
        if (!rt_jb(cpu)) break;
        cpu->bx = jo_add16(cpu, cpu->bx, 2);
        jo_set_dl(cpu, jo_inc8(cpu, jo_dl(cpu)));
        jo_poll(cpu, 0x6DD8);
    } while (--cpu->cx);
    // POP AX; XOR DL,AH; ADD AL,DL; CLC; RET
    cpu->cycles += 5;
    cpu->ax = jo_pop16(cpu);
    jo_set_dl(cpu, (uint8_t)(jo_dl(cpu) ^ jo_ah(cpu)));
    jo_set_al(cpu, jo_add8(cpu, jo_al(cpu), jo_dl(cpu)));
    rt_clc(cpu);
    rt_ret(cpu, 0);
}
