// The sixth stage's surface clingers: objects that walk along the map and
// turn back where it ends beside them (left or right, one body) or above
// them, or where their movement is blocked. Every 64 frames they switch to
// mode 1 and still step. Far-called once per object and frame; each ends
// with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

// AND WORD [SI+32],3Fh; JNZ: the counter masked in place; ZF when 0.
static void enemy6_mask_frame(CpuState* cpu) {
    cpu->cycles += 2;
    enemy6_set_obj16(cpu, ENEMY_OBJ_FRAME, enemy6_logic16(cpu, (uint16_t)(enemy6_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F)));
}

// The end of a clinger: after the probe (`probed`) OR AL,AL; JNZ to the
// step; the turn (ADD BYTE [SI+10],80h) when the point is empty or the
// probe was not asked; CALL 0652h returning to `stepped`, the JMP there.
static void enemy6_clinger_end(CpuState* cpu, bool probed, uint16_t stepped) {
    bool turn = true;
    if (probed) {
        cpu->cycles += 2;
        enemy6_logic8(cpu, rt_lo(cpu->ax));
        turn = rt_je(cpu) != 0;
    }
    if (turn) {
        cpu->cycles += 1;
        enemy6_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemy6_add8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    }
    if (enemy6_call(cpu, enemylib_step_direction, stepped)) return;
    enemy6_far_return_jump(cpu, stepped);
}

// One side clinger: its first offset (the return offsets and the end jump
// lie at the same distances in both) and the side of its probe point.
struct Enemy6SideClinger {
    uint16_t at;
    bool right;
};
static const Enemy6SideClinger enemy6_side_left = {0x37C7, false};
static const Enemy6SideClinger enemy6_side_right = {0x3831, true};

// The counter masked to 0-63 and mode 1/1 at 0 (`at_mode`: entered at that
// call with the AX found, nothing saved); on the ground or blocked it turns
// unasked; else it asks service 6 about the point 12 above (x + dx, y + dy)
// moved out by the half width + 1 to its side, and turns when that is empty.
static void enemy6_side_clinger(CpuState* cpu, const Enemy6SideClinger* k, bool at_mode) {
    uint16_t at = k->at;
    if (!at_mode) {
        if (enemy6_call(cpu, enemylib_save_host_regs, (uint16_t)(at + 3))) return;
        enemy6_mask_frame(cpu);
        if (!rt_je(cpu)) goto probe;
        // MOV AH,1; MOV AL,1
        cpu->cycles += 2;
        cpu->ax = 0x0101;
    }
    // CALL 074Ah
    if (enemy6_call(cpu, enemylib_set_mode, (uint16_t)(at + 16))) return;
probe:
    // CMP BYTE [SI+7],1; JZ; CMP BYTE [SI+6],1; JZ
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    }
    if (rt_je(cpu)) {
        enemy6_clinger_end(cpu, false, (uint16_t)(at + 62));
        return;
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV AL,[SI+38]; XOR AH,AH; INC AX; SUB CX,AX (left) or ADD CX,AX
    // (right); CALL 3904h
    cpu->cycles += 8;
    cpu->cx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_X), enemy6_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), enemy6_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = (uint16_t)(enemy6_obj8(cpu, ENEMY_OBJ_HALF_WIDTH) + 1);  // ADD/SUB overwrite XOR's and INC's flags
    cpu->cx = k->right ? enemy6_add16(cpu, cpu->cx, cpu->ax) : enemy6_sub16(cpu, cpu->cx, cpu->ax);
    if (enemy6_call(cpu, enemy6_3904, (uint16_t)(at + 51))) return;
    enemy6_clinger_end(cpu, true, (uint16_t)(at + 62));
}

// enemy6_37c7: the probe point beyond its left side.
void enemy6_37c7(CpuState* cpu) { enemy6_side_clinger(cpu, &enemy6_side_left, false); }
// enemy6_3831: beyond its right side.
void enemy6_3831(CpuState* cpu) { enemy6_side_clinger(cpu, &enemy6_side_right, false); }
// enemy6_383e: 3831h from its mode change, with the mode and image in AX.
void enemy6_383e(CpuState* cpu) { enemy6_side_clinger(cpu, &enemy6_side_right, true); }

// enemy6_389b: as the side clingers, the probe point (half height + 5)
// above (x + dx, y + dy) asked directly, and only a block turning it unasked.
void enemy6_389b(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x389E)) return;
    enemy6_mask_frame(cpu);
    if (rt_je(cpu) && enemy6_set_mode(cpu, 0x0101, 0x38AB)) return;
    // CMP BYTE [SI+6],1; JZ 38D1h
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        enemy6_clinger_end(cpu, false, 0x38D8);
        return;
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV AL,[SI+40]; XOR AH,AH; ADD AX,5; SUB DX,AX; MOV AX,6; CALL 0016h
    cpu->cycles += 9;
    cpu->cx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_X), enemy6_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), enemy6_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = (uint16_t)(enemy6_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT) + 5);  // SUB overwrites XOR's and ADD's flags
    cpu->dx = enemy6_sub16(cpu, cpu->dx, cpu->ax);
    cpu->ax = 6;
    if (enemy6_call(cpu, enemylib_call_host, 0x38CD)) return;
    enemy6_clinger_end(cpu, true, 0x38D8);
}
