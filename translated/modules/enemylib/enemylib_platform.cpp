// Platforms and hit boxes: the player standing on the object at DS:SI is set
// onto its top edge through the main program, then every object that rides
// on platforms and stands on it is moved with it; the hit box of an object
// from its animation step, through one of four tables of the library.
//
// Box of the object: x ± hw horizontally (hw = +38), top edge y − hh (hh =
// +40). Every comparison is unsigned 16-bit, nothing is clamped.
#include "translated/modules/enemylib/enemylib.h"

namespace {

// The four hit-box tables: 14 entries of (half width, half height, +27, +28).
enum : uint16_t {
    HITBOX_TABLE_0 = 0x1375,
    HITBOX_TABLE_1 = 0x13AD,
    HITBOX_TABLE_2 = 0x13E5,
    HITBOX_TABLE_3 = 0x141D,
};

uint16_t x_of(CpuState* cpu) { return enemylib_obj16(cpu, ENEMY_OBJ_X); }
uint16_t y_of(CpuState* cpu) { return enemylib_obj16(cpu, ENEMY_OBJ_Y); }
uint16_t hw_of(CpuState* cpu) { return enemylib_obj16(cpu, ENEMY_OBJ_HALF_WIDTH); }
uint16_t hh_of(CpuState* cpu) { return enemylib_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT); }

// MOV AX,[SI+42]; SUB AX,[SI+38]; SUB AX,2; CMP CX,AX; JB out;
// MOV AX,[SI+42]; ADD AX,[SI+38]; ADD AX,2; CMP CX,AX; JA out
// True when CX lies within x − hw − 2 .. x + hw + 2.
bool player_x_within(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, x_of(cpu), hw_of(cpu)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    if (rt_jb(cpu)) return false;
    cpu->cycles += 5;
    cpu->ax = enemylib_add16(cpu, enemylib_add16(cpu, x_of(cpu), hw_of(cpu)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    return !rt_ja(cpu);
}

// MOV AX,[SI+46]; SUB AX,[SI+40]; SUB AX,top; CMP DX,AX; JB out;
// MOV AX,[SI+46]; SUB AX,bottom; CMP DX,AX; JA out
// True when DX lies within y − hh − top .. y − bottom.
bool player_y_within(CpuState* cpu, uint16_t top, uint16_t bottom) {
    cpu->cycles += 5;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, y_of(cpu), hh_of(cpu)), top);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_jb(cpu)) return false;
    cpu->cycles += 4;
    cpu->ax = enemylib_sub16(cpu, y_of(cpu), bottom);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    return !rt_ja(cpu);
}

// ADD CX,[SI+34]; MOV DX,[SI+46]; SUB DX,[SI+40]; ADD DX,[SI+36]; DEC DX;
// MOV AX,19; CALL 0016h: the player one pixel above the top edge after this
// frame's displacement. Nonzero: return at once.
int stand_player(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 7;
    cpu->cx = enemylib_add16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemylib_sub16(cpu, y_of(cpu), hh_of(cpu));
    cpu->dx = enemylib_add16(cpu, cpu->dx, enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemylib_dec16(cpu, cpu->dx);
    cpu->ax = 19;
    return rt_near_call(cpu, enemylib_call_host, ret);
}

}  // namespace

// enemylib_hit_player (1687h): AX = 1 when the player stands on the object
// (and was set onto it), else 0; then enemylib_hit_objects. DI kept.
//   1687 PUSH DI; XOR DI,DI; MOV AX,0; CALL 0016h
//   1690 CMP WORD [SI+36],0; JZ 16E5h
//   1696 CMP BX,7FFFh; JB 1731h; the x band; the y band (5, 6); the stand
//   (service 19 returning to 16E0h); MOV DI,1; JMP 1731h
//   16E5 the x band; the y band (1, 4); the stand (returning to 1722h);
//   MOV AX,52; CALL 0016h; MOV AX,55; CALL 0016h; MOV DI,1
//   1731 PUSH DI; CALL 1741h; POP AX; POP DI; RET
void enemylib_1687(CpuState* cpu) {
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->di);
    cpu->di = enemylib_logic16(cpu, 0);
    ENEMYLIB_HOST(0, 0x1690);
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DY), 0);
    if (!rt_je(cpu)) {
        // Moving: a player rising at 2 or more never lands.
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->bx, 0x7FFF);
        if (rt_jb(cpu) || !player_x_within(cpu) || !player_y_within(cpu, 5, 6)) goto riders;
        if (stand_player(cpu, 0x16E0)) return;
        cpu->cycles += 2;
        cpu->di = 1;
        goto riders;
    }
    if (!player_x_within(cpu) || !player_y_within(cpu, 1, 4)) goto riders;
    if (stand_player(cpu, 0x1722)) return;
    cpu->cycles += 2;
    ENEMYLIB_HOST(52, 0x1728);
    cpu->cycles += 2;
    ENEMYLIB_HOST(55, 0x172E);
    cpu->cycles += 1;
    cpu->di = 1;
riders:
    // PUSH DI; CALL 1741h
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->di);
    RT_NEAR_CALL(cpu, enemylib_hit_objects, 0x1735);
    // POP AX; POP DI; RET
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    cpu->di = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

// enemylib_hit_objects (1741h): every record in use with gravity and map
// collision whose point (+42, +46) stands on the object's top band rides:
// moved this frame to one pixel above the top edge after the object's own
// vertical step, the object's slot as its parent, not falling, on ground.
//   1741 MOV BP,CS:[000Eh]; MOV CX,25
//   1749 PUSH CX; the three flags at [BP+2], [BP+4], [BP+5]; the x band
//   x ± (hw + [BP+38]); the y band from y − hh − 3 (moving) or − 1 (at rest)
//   to y − 4; [BP+36] = y − hh + [SI+36] − 1 − [BP+46]; CALL 0373h (17ADh);
//   MOV [BP+22],AH; MOV BYTE [BP+21],0; MOV BYTE [BP+7],1
//   17B8 ADD BP,128; POP CX; LOOP 1749h   17BF RET
void enemylib_1741(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->bp = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_BX);
    cpu->cx = 25;
loop:
    {
        // PUSH CX; CMP BYTE [BP+2],1; JNZ next (and +4, +5)
        cpu->cycles += 1;
        enemylib_push16(cpu, cpu->cx);
        static const uint8_t flags[3] = {ENEMY_OBJ_IN_USE, ENEMY_OBJ_GRAVITY, ENEMY_OBJ_MAP_COLLISION};
        for (uint8_t f : flags) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->bp + f)), 1);
            if (rt_jne(cpu)) goto next;
        }
        // The x band of the rider's point, widened by its own half width.
        cpu->cycles += 5;
        cpu->ax = enemylib_sub16(cpu, x_of(cpu), hw_of(cpu));
        cpu->ax = enemylib_sub16(cpu, cpu->ax, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_HALF_WIDTH)));
        rt_flags_cmp16(cpu, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_X)), cpu->ax);
        if (rt_jb(cpu)) goto next;
        cpu->cycles += 5;
        cpu->ax = enemylib_add16(cpu, x_of(cpu), hw_of(cpu));
        cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_HALF_WIDTH)));
        rt_flags_cmp16(cpu, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_X)), cpu->ax);
        if (rt_ja(cpu)) goto next;
        // MOV AX,[SI+46]; SUB AX,[SI+40]; SUB AX,3; CMP WORD [SI+36],0; JNZ on
        cpu->cycles += 5;
        cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, y_of(cpu), hh_of(cpu)), 3);
        rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DY), 0);
        if (rt_je(cpu)) {
            // ADD AX,2
            cpu->cycles += 1;
            cpu->ax = enemylib_add16(cpu, cpu->ax, 2);
        }
        // CMP [BP+46],AX; JB next; MOV AX,[SI+46]; SUB AX,4; CMP [BP+46],AX; JA next
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_Y)), cpu->ax);
        if (rt_jb(cpu)) goto next;
        cpu->cycles += 4;
        cpu->ax = enemylib_sub16(cpu, y_of(cpu), 4);
        rt_flags_cmp16(cpu, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_Y)), cpu->ax);
        if (rt_ja(cpu)) goto next;
        // MOV AX,[SI+46]; SUB AX,[SI+40]; ADD AX,[SI+36]; DEC AX; SUB AX,[BP+46];
        // MOV [BP+36],AX; CALL 0373h
        cpu->cycles += 7;
        cpu->ax = enemylib_sub16(cpu, y_of(cpu), hh_of(cpu));
        cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_obj16(cpu, ENEMY_OBJ_DY));
        cpu->ax = enemylib_dec16(cpu, cpu->ax);
        cpu->ax = enemylib_sub16(cpu, cpu->ax, enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_Y)));
        enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_DY), cpu->ax);
        RT_NEAR_CALL(cpu, enemylib_slot_index, 0x17AD);
        // MOV [BP+22],AH; MOV BYTE [BP+21],0; MOV BYTE [BP+7],1
        cpu->cycles += 3;
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_PARENT), rt_hi(cpu->ax));
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_FALL_SPEED), 0);
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_ON_GROUND), 1);
    }
next:
    // ADD BP,128; POP CX; LOOP 1749h
    cpu->cycles += 3;
    cpu->bp = enemylib_add16(cpu, cpu->bp, 128);
    cpu->cx = enemylib_pop16(cpu);
    enemylib_poll(cpu, 0x17BD);
    if (--cpu->cx) goto loop;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_hitbox_from_pattern (132Ch, 1334h, 133Ch, 1344h): CALL 0032h;
// MOV BP,table; JMP 134Ah (the last falls through), then
//   134A XOR AH,AH; MOV AL,[SI+12]; SHL AX,2; ADD BP,AX
//   MOV AL,CS:[BP]; CBW; MOV [SI+38],AX; MOV AL,CS:[BP+1]; CBW; MOV [SI+40],AX
//   MOV AL,CS:[BP+2]; MOV [SI+27],AL; MOV AL,CS:[BP+3]; MOV [SI+28],AL
//   1372 JMP 1090h
static void hitbox_from_pattern(CpuState* cpu, uint16_t entry, uint16_t table) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_save_host_regs, (uint16_t)(entry + 3));
    cpu->cycles += table == HITBOX_TABLE_3 ? 1 : 2;
    cpu->bp = table;
    cpu->cycles += 14;
    cpu->ax = enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->bp = enemylib_add16(cpu, cpu->bp, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, cpu->bp));
    rt_cbw(cpu);
    enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->bp + 1)));
    rt_cbw(cpu);
    enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->bp + 2)));
    enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_X, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->cs, (uint16_t)(cpu->bp + 3)));
    enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_Y, rt_lo(cpu->ax));
    enemylib_far_return_jump(cpu, 0x1372);
}

void enemylib_132c(CpuState* cpu) { hitbox_from_pattern(cpu, 0x132C, HITBOX_TABLE_0); }
void enemylib_1334(CpuState* cpu) { hitbox_from_pattern(cpu, 0x1334, HITBOX_TABLE_1); }
void enemylib_133c(CpuState* cpu) { hitbox_from_pattern(cpu, 0x133C, HITBOX_TABLE_2); }
void enemylib_1344(CpuState* cpu) { hitbox_from_pattern(cpu, 0x1344, HITBOX_TABLE_3); }
