// The eighth stage's circling foe and its follower. The foe is one object in
// three modes (circling, firing, the recoil to its home point); every mode
// blinks by its strength, rewrites the marker record in the image and goes
// to the recoil when its strength changed. The follower moves along that
// record from its start towards the marked point. The far-called routines
// end with the JMP to the lone RETF at 0A6Ch; the marker and the strength
// watch are near routines that only the modes call.
#include "translated/ja/enemy8/enemy8.h"

namespace {

// The marker record's fields (image offsets, read and written through CS).
enum : uint16_t {
    MARK_STEPS = ENEMY8_MARK_RECORD,         // byte: steps the follower made
    MARK_TARGET_X = ENEMY8_MARK_RECORD + 1,  // words
    MARK_TARGET_Y = ENEMY8_MARK_RECORD + 3,
    MARK_AT_X = ENEMY8_MARK_RECORD + 5,
    MARK_AT_Y = ENEMY8_MARK_RECORD + 7,
};

uint16_t mark16(CpuState* cpu, uint16_t off) { return enemy8_read16(cpu, cpu->cs, off); }

// CALL 0032h; CALL 08A0h; CALL 3D9Dh from `start`: the registers saved, the
// blink, the marker. Nonzero: return at once.
int mode_start(CpuState* cpu, uint16_t start) {
    if (enemy8_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    if (enemy8_call(cpu, enemylib_blink_by_strength, (uint16_t)(start + 6))) return 1;
    return enemy8_call(cpu, enemy8_set_mark, (uint16_t)(start + 9));
}

// CALL 3D81h returning at `jump`, then the JMP 0A6Ch there.
void watch_and_end(CpuState* cpu, uint16_t jump) {
    if (enemy8_call(cpu, enemy8_strength_watch, jump)) return;
    enemy8_far_return_jump_to(cpu, jump, enemylib_far_return);
}

}  // namespace

// enemy8_3ca0: turns by 8 and moves along its direction; a draw below 16
// (service 23) of 0 goes to mode 1/1.
void enemy8_3ca0(CpuState* cpu) {
    if (mode_start(cpu, 0x3CA0)) return;
    // ADD BYTE [SI+10],8; CALL 0652h
    cpu->cycles += 1;
    enemy8_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy8_add8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_DIRECTION), 8));
    if (enemy8_call(cpu, enemylib_step_direction, 0x3CB0)) return;
    // MOV DH,16; MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 16);
    cpu->ax = 23;
    if (enemy8_call(cpu, enemylib_call_host, 0x3CB8)) return;
    // OR DL,DL; JNZ 3CC3h
    cpu->cycles += 2;
    enemy8_logic8(cpu, rt_lo(cpu->dx));
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0101, 0x3CC3)) return;
    }
    watch_and_end(cpu, 0x3CC6);
}

// enemy8_3cc9: on frames 10, 15 and 20 a type-75 shot (flags FFh, nothing
// carried) 30 below it heading left (192) and effect 1Ch, also when no
// record was free; from pattern 22 mode 0/0. Two NOPs after the end jump
// fill the room to 3D1Ch.
void enemy8_3cc9(CpuState* cpu) {
    if (mode_start(cpu, 0x3CC9)) return;
    // MOV AX,[SI+32]; CMP AX,10; JZ 3CE4h
    cpu->cycles += 3;
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy8_sub16(cpu, cpu->ax, 10);
    bool fire = rt_je(cpu) != 0;
    if (!fire) {
        // CMP AX,15; JZ 3CE4h
        cpu->cycles += 2;
        enemy8_sub16(cpu, cpu->ax, 15);
        fire = rt_je(cpu) != 0;
    }
    if (!fire) {
        // CMP AX,20; JNZ 3D07h
        cpu->cycles += 2;
        enemy8_sub16(cpu, cpu->ax, 20);
        fire = rt_je(cpu) != 0;
    }
    if (fire) {
        // MOV AH,FFh; MOV AL,4Bh; MOV CX,[SI+42]; MOV DX,[SI+46]; ADD DX,30;
        // MOV BH,C0h; MOV BL,FFh; CALL 0392h
        cpu->cycles += 7;
        cpu->ax = 0xFF4B;
        cpu->cx = enemy8_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), 30);
        cpu->bx = 0xC0FF;
        if (enemy8_call(cpu, enemylib_spawn_object, 0x3CF8)) return;
        if (enemylib_effect(cpu, 0x1C, 0x3D05)) return;
    }
    // CMP BYTE [SI+12],22; JB 3D14h
    cpu->cycles += 2;
    enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 22);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0000, 0x3D14)) return;
    }
    watch_and_end(cpu, 0x3D17);
}

// enemy8_3d1c: on frame 1 its step is a quarter (arithmetic shift) of the
// way from the point just marked to the marker's start, kept in +68/+70;
// on every frame the step is added to the position itself; from frame 3 it
// stands at its home point (camera x + 50, camera y + 77) facing 96 in mode
// 0/0. One NOP after the end jump fills the room to 3D81h.
void enemy8_3d1c(CpuState* cpu) {
    if (mode_start(cpu, 0x3D1C)) return;
    // CMP WORD [SI+32],1; JNZ 3D49h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,CS:[3E45h]; SUB AX,CS:[3E41h]; SAR AX,2; MOV [SI+68],AX;
        // MOV AX,CS:[3E47h]; SUB AX,CS:[3E43h]; SAR AX,2; MOV [SI+70],AX
        cpu->cycles += 8;
        cpu->ax = enemy8_sub16(cpu, mark16(cpu, MARK_AT_X), mark16(cpu, MARK_TARGET_X));
        cpu->ax = rt_sar16(cpu, cpu->ax, 2);
        enemy8_set_obj16(cpu, ENEMY8_OBJ_STEP_X, cpu->ax);
        cpu->ax = enemy8_sub16(cpu, mark16(cpu, MARK_AT_Y), mark16(cpu, MARK_TARGET_Y));
        cpu->ax = rt_sar16(cpu, cpu->ax, 2);
        enemy8_set_obj16(cpu, ENEMY8_OBJ_STEP_Y, cpu->ax);
    }
    // MOV AX,[SI+68]; ADD [SI+42],AX; MOV AX,[SI+70]; ADD [SI+46],AX;
    // CMP WORD [SI+32],3; JB 3D7Ah
    cpu->cycles += 6;
    cpu->ax = enemy8_obj16(cpu, ENEMY8_OBJ_STEP_X);
    enemy8_set_obj16(cpu, ENEMY_OBJ_X, enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_X), cpu->ax));
    cpu->ax = enemy8_obj16(cpu, ENEMY8_OBJ_STEP_Y);
    enemy8_set_obj16(cpu, ENEMY_OBJ_Y, enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    enemy8_cmp_frame(cpu, 3);
    if (!rt_jb(cpu)) {
        // MOV AX,CS:[12h]; ADD AX,50; MOV [SI+42],AX; MOV AX,CS:[14h];
        // ADD AX,77; MOV [SI+46],AX; MOV BYTE [SI+10],96
        cpu->cycles += 7;
        cpu->ax = enemy8_add16(cpu, enemy8_read16(cpu, cpu->cs, ENEMY_HOST_CX), 50);
        enemy8_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
        cpu->ax = enemy8_add16(cpu, enemy8_read16(cpu, cpu->cs, ENEMY_HOST_DX), 77);
        enemy8_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy8_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 96);
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0000, 0x3D7A)) return;
    }
    watch_and_end(cpu, 0x3D7D);
}

// enemy8_3d81 (near): mode 2/2 when the strength +3 differs from the one
// last seen (+64), unless that is 0 (the first call, or a strength of 0
// seen); then +64 = +3.
void enemy8_3d81(CpuState* cpu) {
    // CMP BYTE [SI+64],0; JZ 3D96h
    cpu->cycles += 2;
    enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY8_OBJ_SEEN_STRENGTH), 0);
    if (!rt_je(cpu)) {
        // MOV AL,[SI+64]; CMP AL,[SI+3]; JZ 3D96h
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemy8_obj8(cpu, ENEMY8_OBJ_SEEN_STRENGTH));
        enemy8_sub8(cpu, rt_lo(cpu->ax), enemy8_obj8(cpu, ENEMY_OBJ_STRENGTH));
        if (!rt_je(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah
            if (enemy8_set_mode(cpu, 0x0202, 0x3D96)) return;
        }
    }
    // MOV AL,[SI+3]; MOV [SI+64],AL; RET
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemy8_obj8(cpu, ENEMY_OBJ_STRENGTH));
    enemy8_set_obj8(cpu, ENEMY8_OBJ_SEEN_STRENGTH, rt_lo(cpu->ax));
    rt_ret(cpu, 0);
}

// enemy8_3d9d (near): the marker record: step count 0, the target 18 above
// the object, the start at (58, 59).
void enemy8_3d9d(CpuState* cpu) {
    // MOV BYTE CS:[3E40h],0; MOV AX,[SI+42]; MOV CS:[3E41h],AX;
    // MOV AX,[SI+46]; SUB AX,18; MOV CS:[3E43h],AX; MOV WORD CS:[3E45h],58;
    // MOV WORD CS:[3E47h],59; RET
    cpu->cycles += 9;
    enemy8_write8(cpu, cpu->cs, MARK_STEPS, 0);
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_X);
    enemy8_write16(cpu, cpu->cs, MARK_TARGET_X, cpu->ax);
    cpu->ax = enemy8_sub16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), 18);
    enemy8_write16(cpu, cpu->cs, MARK_TARGET_Y, cpu->ax);
    enemy8_write16(cpu, cpu->cs, MARK_AT_X, 58);
    enemy8_write16(cpu, cpu->cs, MARK_AT_Y, 59);
    rt_ret(cpu, 0);
}

// enemy8_3dd5: placed at the marker's current point (fractions 0), then a
// step towards its target: the differences shifted right arithmetically by
// 4 while fewer than 2 steps were made, by 3 up to 6, by 1 after that (a
// negative difference closes to 0, a positive one below the divisor stops
// short); the new point kept as the current one, the step count raised (a
// byte).
void enemy8_3dd5(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3DD8)) return;
    // MOV AX,CS:[3E45h]; MOV [SI+42],AX; MOV AX,CS:[3E47h]; MOV [SI+46],AX;
    // MOV WORD [SI+44],0; MOV WORD [SI+48],0; MOV CX,CS:[3E41h];
    // SUB CX,CS:[3E45h]; MOV DX,CS:[3E43h]; SUB DX,CS:[3E47h];
    // MOV AL,CS:[3E40h]; CMP AL,2; JB 3E18h (CMP overwrites SUB's flags)
    cpu->cycles += 13;
    cpu->ax = mark16(cpu, MARK_AT_X);
    enemy8_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = mark16(cpu, MARK_AT_Y);
    enemy8_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    enemy8_set_obj16(cpu, ENEMY_OBJ_X_FRACTION, 0);
    enemy8_set_obj16(cpu, ENEMY_OBJ_Y_FRACTION, 0);
    cpu->cx = (uint16_t)(mark16(cpu, MARK_TARGET_X) - mark16(cpu, MARK_AT_X));
    cpu->dx = (uint16_t)(mark16(cpu, MARK_TARGET_Y) - mark16(cpu, MARK_AT_Y));
    rt_set_lo(&cpu->ax, enemy8_read8(cpu, cpu->cs, MARK_STEPS));
    enemy8_sub8(cpu, rt_lo(cpu->ax), 2);
    uint8_t shift;
    if (rt_jb(cpu)) {
        // SAR CX,4; SAR DX,4; JMP 3E24h
        cpu->cycles += 3;
        shift = 4;
    } else {
        // CMP AL,6; JA 3E20h
        cpu->cycles += 2;
        enemy8_sub8(cpu, rt_lo(cpu->ax), 6);
        // SAR CX,1; SAR DX,1, or SAR CX,3; SAR DX,3; JMP 3E24h
        bool half = rt_ja(cpu) != 0;
        cpu->cycles += half ? 2 : 3;
        shift = half ? 1 : 3;
    }
    cpu->cx = rt_sar16(cpu, cpu->cx, shift);
    cpu->dx = rt_sar16(cpu, cpu->dx, shift);
    // ADD [SI+42],CX; ADD [SI+46],DX; MOV AX,[SI+42]; MOV CS:[3E45h],AX;
    // MOV AX,[SI+46]; MOV CS:[3E47h],AX; INC BYTE CS:[3E40h]
    cpu->cycles += 7;
    enemy8_set_obj16(cpu, ENEMY_OBJ_X, enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_X), cpu->cx));
    enemy8_set_obj16(cpu, ENEMY_OBJ_Y, enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), cpu->dx));
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_X);
    enemy8_write16(cpu, cpu->cs, MARK_AT_X, cpu->ax);
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    enemy8_write16(cpu, cpu->cs, MARK_AT_Y, cpu->ax);
    enemy8_write8(cpu, cpu->cs, MARK_STEPS, enemy8_inc8(cpu, enemy8_read8(cpu, cpu->cs, MARK_STEPS)));
    enemy8_far_return_jump_to(cpu, 0x3E3D, enemylib_far_return);
}
