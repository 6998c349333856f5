// The first stage's routines that create objects: two shooters, a builder
// of two attached parts, the attached part riding on its parent and firing
// in bursts, five spawners that replace themselves, and the stage end.
// Far-called by the main program with DS:SI = the record; all but the stage
// end finish with the JMP in their last three bytes back to a lone RETF of
// the library, the stage end with its own RETF.
#include "translated/ja/enemy1/enemy1.h"

namespace {

// INC BYTE [SI+field]
void inc8(CpuState* cpu, uint16_t field) {
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, field, enemylib_inc8(cpu, enemylib_obj8(cpu, field)));
}
// CX = x + d: SUB CX,-d below 0, ADD CX,d above (none for 0); the same
// for DX.
uint16_t offset_by(CpuState* cpu, uint16_t v, int16_t d) {
    if (d < 0) return enemylib_sub16(cpu, v, (uint16_t)-d);
    if (d > 0) return enemylib_add16(cpu, v, (uint16_t)d);
    return v;
}
// MOV CX,[SI+42]; SUB CX,-dx; MOV DX,[SI+46]; SUB DX,-dy: the spawn point
// relative to the spawner (each subtraction left out where it is 0).
void spawn_point(CpuState* cpu, int16_t dx, int16_t dy) {
    cpu->cycles += 2 + (dx != 0) + (dy != 0);
    cpu->cx = offset_by(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), dx);
    cpu->dx = offset_by(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), dy);
}
// MOV BH,dir; MOV BL,FFh: the direction and nothing carried.
void spawn_direction(CpuState* cpu, uint8_t dir) {
    cpu->cycles += 2;
    cpu->bx = (uint16_t)(dir << 8 | 0xFF);
}

// enemy1_40a4, from the addition of the y offset (40D0h) with AX = the
// parent's y less its displacement, BP = the offset entry, DI = the parent.
//   40D0 ADD AX,CS:[BP+2]; MOV [SI+46],AX; INC WORD [SI+68];
//   CMP WORD [SI+68],400; JNZ on; MOV WORD [SI+68],0;
//   on: CMP WORD [SI+68],320; JA fire; CMP BYTE [DI+10],128; JAE calm;
//   CMP BYTE [DI+17],3; JNZ calm; MOV AX,0; CALL 0016h; MOV AX,[SI+42];
//   ADD AX,8; AND AX,FFE0h; AND CX,FFE0h; CMP AX,CX; JZ fire;
//   calm: CMP BYTE [SI+66],0; JZ end; DEC BYTE [SI+66]; JMP end;
//   fire: CMP BYTE [SI+66],3; JZ shot; INC BYTE [SI+66]; JMP end;
//   shot: INC BYTE [SI+64]; CMP BYTE [SI+64],1; JBE end;
//   MOV BYTE [SI+64],0; CALL 0373h; INC BYTE [SI+65]; CMP BYTE [SI+65],4;
//   JBE type; MOV BYTE [SI+65],0; type: MOV AL,33h; 4144 ...
void part_shot_from(CpuState* cpu);
void part_from_y(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_read16(cpu, cpu->cs, (uint16_t)(cpu->bp + 2)));
    enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    enemylib_set_obj16(cpu, ENEMY1_OBJ_CYCLE, enemylib_inc16(cpu, enemylib_obj16(cpu, ENEMY1_OBJ_CYCLE)));
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY1_OBJ_CYCLE), 400);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, ENEMY1_OBJ_CYCLE, 0);
    }
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY1_OBJ_CYCLE), 320);
    if (rt_ja(cpu)) goto fire;
    {
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_DIRECTION)), 128);
        if (rt_jae(cpu)) goto calm;
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_MODE)), 3);
        if (!rt_je(cpu)) goto calm;
        if (enemy1_host(cpu, 0, 0x40FF)) return;
        // The player in the same 32-pixel column as x + 8.
        cpu->cycles += 6;
        cpu->ax = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), 8);
        cpu->ax = enemylib_logic16(cpu, cpu->ax & 0xFFE0);
        cpu->cx = enemylib_logic16(cpu, cpu->cx & 0xFFE0);
        rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
        if (rt_je(cpu)) goto fire;
    }
calm:
    enemy1_cmp8(cpu, ENEMY1_OBJ_POSITION, 0);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY1_OBJ_POSITION, enemylib_dec8(cpu, enemylib_obj8(cpu, ENEMY1_OBJ_POSITION)));
    }
    goto end;
fire:
    enemy1_cmp8(cpu, ENEMY1_OBJ_POSITION, 3);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        inc8(cpu, ENEMY1_OBJ_POSITION);
        cpu->cycles += 1;
        goto end;
    }
    inc8(cpu, ENEMY1_OBJ_COUNT);
    enemy1_cmp8(cpu, ENEMY1_OBJ_COUNT, 1);
    cpu->cycles += 1;
    if (rt_jbe(cpu)) goto end;
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY1_OBJ_COUNT, 0);
    if (enemy1_call(cpu, enemylib_slot_index, 0x4135)) return;
    inc8(cpu, ENEMY1_OBJ_SHOT);
    enemy1_cmp8(cpu, ENEMY1_OBJ_SHOT, 4);
    cpu->cycles += 1;
    if (!rt_jbe(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY1_OBJ_SHOT, 0);
    }
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, 0x33);
    part_shot_from(cpu);
    return;
end:
    enemylib_far_return_jump(cpu, 0x4164);
}

// enemy1_40a4 from the type of the shot (4144h), AL = 33h and AH = its own
// slot as found: ADD AL,[SI+65]; MOV CX,[SI+42]; INC CX; MOV DX,[SI+46];
// MOV BH,0; MOV BL,FFh; CALL 03D0h; effect 14h; JMP
void part_shot_from(CpuState* cpu) {
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, enemylib_add8(cpu, rt_lo(cpu->ax), enemylib_obj8(cpu, ENEMY1_OBJ_SHOT)));
    cpu->cx = enemylib_inc16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X));
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    spawn_direction(cpu, 0);
    if (enemy1_call(cpu, enemylib_spawn_object_reserve, 0x4155)) return;
    if (enemylib_effect(cpu, 0x14, 0x4162)) return;
    enemylib_far_return_jump(cpu, 0x4164);
}

// The replacing spawners: on the fourth call the spawner frees its own
// record and a type-56 object takes the eighth free one at x + d, camera
// y + 176; effect 15h follows whether or not a record was found.
//   INC BYTE [SI+64]; CMP BYTE [SI+64],4; JNZ end; MOV AH,FFh; MOV AL,38h;
//   MOV CX,[SI+42]; SUB CX,-d (ADD CX,d); MOV DX,CS:[0014h]; ADD DX,00B0h;
//   MOV BH,0; MOV BL,FFh; CALL 0581h; CALL 03D0h; PUSH BX; PUSH DX;
//   MOV DH,0; MOV AX,12; MOV BX,15h; CALL 0016h; POP DX; POP BX; end: JMP
// `last` is the routine's last byte: the calls' return offsets count back
// from it.
void replacer(CpuState* cpu, uint16_t start, uint16_t last, int16_t d) {
    if (enemy1_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return;
    inc8(cpu, ENEMY1_OBJ_COUNT);
    enemy1_cmp8(cpu, ENEMY1_OBJ_COUNT, 4);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        cpu->cycles += 3 + (d != 0);
        cpu->ax = 0xFF38;
        cpu->cx = offset_by(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), d);
        cpu->cycles += 2;
        cpu->dx = enemylib_add16(cpu, enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX), 0x00B0);
        spawn_direction(cpu, 0);
        if (enemy1_call(cpu, enemylib_free_object, (uint16_t)(last - 20))) return;
        if (enemy1_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(last - 17))) return;
        if (enemylib_effect(cpu, 0x15, (uint16_t)(last - 4))) return;
    }
    enemylib_far_return_jump(cpu, (uint16_t)(last - 2));
}

}  // namespace

// enemy1_3a67 (shooter): at animation step 2 a type-75 object at x, y - 9
// in its own direction; effect 19h when the shooter is in view.
//   CMP BYTE [SI+12],2; JNZ end; MOV AH,FFh; MOV AL,4Bh; MOV CX,[SI+42];
//   MOV DX,[SI+46]; SUB DX,9; MOV BH,[SI+10]; MOV BL,FFh; CALL 03D0h;
//   CMP BYTE [SI],1; JNZ end; the effect; end: JMP
void enemy1_3a67(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3A6A)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 2);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        cpu->ax = 0xFF4B;
        spawn_point(cpu, 0, -9);
        spawn_direction(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (enemy1_call(cpu, enemylib_spawn_object_reserve, 0x3A85)) return;
        enemy1_cmp8(cpu, ENEMY_OBJ_IN_VIEW, 1);
        cpu->cycles += 1;
        if (rt_je(cpu)) {
            if (enemylib_effect(cpu, 0x19, 0x3A97)) return;
        }
    }
    enemylib_far_return_jump(cpu, 0x3A99);
}

// enemy1_4068 (twin shooter): at animation step 8 two type-50 objects at
// x - 2, y - 16, in directions 192 and 160.
//   CMP BYTE [SI+12],8; JNZ end; MOV AH,FFh; MOV CX,[SI+42]; SUB CX,2;
//   MOV DX,[SI+46]; SUB DX,16; MOV AL,32h; MOV BH,C0h; MOV BL,FFh;
//   CALL 03D0h; MOV AL,32h; MOV BH,A0h; MOV BL,FFh; CALL 03D0h; end: JMP
void enemy1_4068(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x406B)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 8);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->ax, 0xFF);
        spawn_point(cpu, -2, -16);
        static const struct {
            uint8_t dir;
            uint16_t ret;
        } shots[2] = {{0xC0, 0x4088}, {0xA0, 0x4091}};
        for (const auto& s : shots) {
            cpu->cycles += 1;
            rt_set_lo(&cpu->ax, 0x32);
            spawn_direction(cpu, s.dir);
            if (enemy1_call(cpu, enemylib_spawn_object_reserve, s.ret)) return;
        }
    }
    enemylib_far_return_jump(cpu, 0x4091);
}

// enemy1_3f7d (two-part builder): its own slot as the parent of a type-49
// part at x - 4, y - 20 and a type-48 part at x - 11, y; then the next mode.
//   CALL 0373h; MOV AL,31h; MOV CX,[SI+42]; SUB CX,4; MOV DX,[SI+46];
//   SUB DX,20; MOV BH,0; MOV BL,FFh; CALL 0392h; MOV AL,30h; ...;
//   CALL 0392h; INC BYTE [SI+17]; MOV WORD [SI+32],0; JMP
void enemy1_3f7d(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3F80)) return;
    if (enemy1_call(cpu, enemylib_slot_index, 0x3F83)) return;
    static const struct {
        uint8_t type;
        int16_t dx, dy;
        uint16_t ret;
    } parts[2] = {{0x31, -4, -20, 0x3F98}, {0x30, -11, 0, 0x3FAA}};
    for (const auto& p : parts) {
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, p.type);
        spawn_point(cpu, p.dx, p.dy);
        spawn_direction(cpu, 0);
        if (enemy1_call(cpu, enemylib_spawn_object, p.ret)) return;
    }
    inc8(cpu, ENEMY_OBJ_MODE);
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    enemylib_far_return_jump(cpu, 0x3FB2);
}

// enemy1_40a4 (attached part): placed on its parent at the offset of its
// position index (less the parent's displacement of this frame, which the
// main program adds after the parent's call), then the 400-frame cycle:
// moving in to position 0 while calm, out to 3 while firing, and a shot on
// every second frame at position 3.
//   CALL 08A0h; CALL 0381h; MOV AL,[SI+66]; MOV AH,0; MOV [SI+11],AL;
//   SHL AX,2; ADD AX,4094h; MOV BP,AX; MOV AX,[DI+42];
//   SUB AX,[DI+34]; ADD AX,CS:[BP]; MOV [SI+42],AX; MOV AX,[DI+46];
//   SUB AX,[DI+36]; 40D0 ...
void enemy1_40a4(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x40A7)) return;
    if (enemy1_call(cpu, enemylib_blink_by_strength, 0x40AA)) return;
    if (enemy1_call(cpu, enemylib_parent_record, 0x40AD)) return;
    cpu->cycles += 6;
    cpu->ax = enemylib_obj8(cpu, ENEMY1_OBJ_POSITION);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, rt_lo(cpu->ax));
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->ax = enemylib_add16(cpu, cpu->ax, ENEMY1_PART_OFFSETS);
    cpu->bp = cpu->ax;
    cpu->cycles += 6;
    uint16_t parent = cpu->di;
    cpu->ax = enemylib_read16(cpu, cpu->ds, (uint16_t)(parent + ENEMY_OBJ_X));
    cpu->ax = enemylib_sub16(cpu, cpu->ax, enemylib_read16(cpu, cpu->ds, (uint16_t)(parent + ENEMY_OBJ_DX)));
    cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_read16(cpu, cpu->cs, cpu->bp));
    enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = enemylib_read16(cpu, cpu->ds, (uint16_t)(parent + ENEMY_OBJ_Y));
    cpu->ax = enemylib_sub16(cpu, cpu->ax, enemylib_read16(cpu, cpu->ds, (uint16_t)(parent + ENEMY_OBJ_DY)));
    part_from_y(cpu);
}
void enemy1_40d0(CpuState* cpu) { part_from_y(cpu); }
void enemy1_4144(CpuState* cpu) { part_shot_from(cpu); }

void enemy1_4167(CpuState* cpu) { replacer(cpu, 0x4167, 0x41A1, -6); }
void enemy1_41a2(CpuState* cpu) { replacer(cpu, 0x41A2, 0x41DC, -3); }
void enemy1_41dd(CpuState* cpu) { replacer(cpu, 0x41DD, 0x4214, 0); }
void enemy1_4215(CpuState* cpu) { replacer(cpu, 0x4215, 0x424F, 3); }
// enemy1_4215 from the pop of BX after the effect: POP BX; JMP
void enemy1_424c(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->bx = enemylib_pop16(cpu);
    enemylib_far_return_jump(cpu, 0x424D);
}
void enemy1_4250(CpuState* cpu) { replacer(cpu, 0x4250, 0x428A, 6); }

// enemy1_428e (stage end): the sweep of the class objects, a type-23 object
// at its own place (any free record), service 9 with DL = 7, RETF.
//   CALL 08F8h; MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46];
//   MOV BH,0; MOV BL,FFh; CALL 0392h; MOV DL,7; MOV AX,9; CALL 0016h; RETF
void enemy1_428e(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x4291)) return;
    if (enemy1_call(cpu, enemylib_sweep_notify, 0x4294)) return;
    cpu->cycles += 2;
    cpu->ax = 0xFF17;
    spawn_point(cpu, 0, 0);
    spawn_direction(cpu, 0);
    if (enemy1_call(cpu, enemylib_spawn_object, 0x42A5)) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 7);
    if (enemy1_host(cpu, 9, 0x42AD)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
