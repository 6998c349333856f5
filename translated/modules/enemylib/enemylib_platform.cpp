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

// A word of the other record at DS:BP.
uint16_t other16(CpuState* cpu, uint16_t field) { return enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + field)); }

// MOV AX,[SI+42]; MOV BX,AX; SUB AX,[SI+38]; SUB AX,2; CMP CX,AX: the left
// bound of the player's x in AX, x in BX; the flags of the compare.
void player_left(CpuState* cpu) {
    cpu->ax = x_of(cpu);
    cpu->bx = cpu->ax;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, cpu->ax, hw_of(cpu)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
}
// ADD BX,[SI+38]; ADD BX,2; CMP CX,BX: the right bound in BX.
void player_right(CpuState* cpu) {
    cpu->bx = enemylib_add16(cpu, enemylib_add16(cpu, cpu->bx, hw_of(cpu)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->bx);
}
// MOV AX,[SI+46]; MOV BX,AX; SUB AX,[SI+40]; SUB AX,top; CMP DX,AX: the
// upper bound of the player's y in AX, y in BX.
void player_top(CpuState* cpu, uint16_t top) {
    cpu->ax = y_of(cpu);
    cpu->bx = cpu->ax;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, cpu->ax, hh_of(cpu)), top);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
}
// SUB BX,bottom; CMP DX,BX: the lower bound in BX.
void player_bottom(CpuState* cpu, uint16_t bottom) {
    cpu->bx = enemylib_sub16(cpu, cpu->bx, bottom);
    rt_flags_cmp16(cpu, cpu->dx, cpu->bx);
}

// MOV DX,[SI+46]; SUB DX,[SI+40]; ADD DX,[SI+36]; DEC DX; ADD CX,[SI+34];
// MOV AX,19; CALL 0016h: the player one pixel above the top edge after this
// frame's displacement, carried by the horizontal one. Nonzero: return at
// once.
int stand_player(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 7;
    cpu->dx = enemylib_sub16(cpu, y_of(cpu), hh_of(cpu));
    cpu->dx = enemylib_add16(cpu, cpu->dx, enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemylib_dec16(cpu, cpu->dx);
    cpu->cx = enemylib_add16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->ax = 19;
    return rt_near_call(cpu, enemylib_call_host, ret);
}

}  // namespace

// enemylib_hit_player (1687h; 1688h behind the PUSH DI, 1700h at the JA on
// the compare of the player's x with the right bound at rest): AX = 1 when
// the player stands on the object (and was set onto it), else the DI found
// at 173Ah (0 from the start); then enemylib_hit_objects. DI kept; the
// bounds are left in BX.
//   1687 PUSH DI   1688 XOR DI,DI; MOV AX,0; CALL 0016h
//   1690 CMP WORD [SI+36],0; JZ 16E9h
//   1696 CMP BX,7FFFh; JAE 169Fh; JMP 173Ah   169F the left bound; JAE 16B1h;
//   JMP 173Ah   16B1 the right bound; JA 173Ah   16BB the top (5); JB 173Ah
//   16CA the bottom (6); JA 173Ah   16D1 the stand (16E4h); MOV DI,1; JMP 173Ah
//   16E9 the left bound; JB 173Ah; the right bound   1700 JA 173Ah
//   1702 the top (1); JB 173Ah   1711 the bottom (4); JA 173Ah
//   1718 the stand (172Bh); MOV AX,52; CALL 0016h; MOV AX,55; CALL 0016h; MOV DI,1
//   173A PUSH DI; CALL 1741h   173E POP AX; POP DI; RET
static void hit_player(CpuState* cpu, uint16_t at) {
    if (at == 0x1700) goto at_1700;
    if (at == 0x1687) {
        cpu->cycles += 1;
        enemylib_push16(cpu, cpu->di);
    }
    cpu->cycles += 3;
    cpu->di = enemylib_logic16(cpu, 0);
    ENEMYLIB_HOST(0, 0x1690);
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DY), 0);
    if (!rt_je(cpu)) {
        // Moving: a player rising at 2 or more never lands.
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->bx, 0x7FFF);
        if (rt_jb(cpu)) {
            cpu->cycles += 1;
            goto riders;
        }
        cpu->cycles += 6;
        player_left(cpu);
        if (rt_jb(cpu)) {
            cpu->cycles += 1;
            goto riders;
        }
        cpu->cycles += 4;
        player_right(cpu);
        if (rt_ja(cpu)) goto riders;
        cpu->cycles += 6;
        player_top(cpu, 5);
        if (rt_jb(cpu)) goto riders;
        cpu->cycles += 3;
        player_bottom(cpu, 6);
        if (rt_ja(cpu)) goto riders;
        if (stand_player(cpu, 0x16E4)) return;
        cpu->cycles += 2;
        cpu->di = 1;
        goto riders;
    }
    cpu->cycles += 6;
    player_left(cpu);
    if (rt_jb(cpu)) goto riders;
    cpu->cycles += 3;
    player_right(cpu);
at_1700:
    cpu->cycles += 1;
    if (rt_ja(cpu)) goto riders;
    cpu->cycles += 6;
    player_top(cpu, 1);
    if (rt_jb(cpu)) goto riders;
    cpu->cycles += 3;
    player_bottom(cpu, 4);
    if (rt_ja(cpu)) goto riders;
    if (stand_player(cpu, 0x172B)) return;
    cpu->cycles += 2;
    ENEMYLIB_HOST(52, 0x1731);
    cpu->cycles += 2;
    ENEMYLIB_HOST(55, 0x1737);
    cpu->cycles += 1;
    cpu->di = 1;
riders:
    // PUSH DI; CALL 1741h
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->di);
    RT_NEAR_CALL(cpu, enemylib_hit_objects, 0x173E);
    // POP AX; POP DI; RET
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    cpu->di = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}
void enemylib_1687(CpuState* cpu) { hit_player(cpu, 0x1687); }
void enemylib_1688(CpuState* cpu) { hit_player(cpu, 0x1688); }
void enemylib_1700(CpuState* cpu) { hit_player(cpu, 0x1700); }

// enemylib_hit_objects (1741h; 1772h behind the loads of a record that can
// ride, with AX = x, CX and DX its x and y and the count pushed; 1774h one
// instruction on, BX = x too): every record in use with gravity and map
// collision (the object's own included) whose point (+42, +46) lies within
// x ± (hw + its own half width) and on the top band from y − hh − 3 (moving)
// or − 1 (at rest) to y − 4 rides: moved this frame to one pixel above the
// top edge after the object's own vertical step, the object's slot as its
// parent, not falling, on the ground. The other record is addressed DS:BP.
// The loop's back edge is the JMP at 17E9h, reached only while records
// remain. Twenty one-byte NOPs stand before the CALL 0373h, where the
// routine's instructions do not fill the distance to its stated return.
//   1741 MOV BP,CS:[000Eh]; MOV CX,25
//   1749 PUSH CX; CMP BYTE DS:[BP+2],1; JZ 1754h; JMP 17E1h (+4, +5 alike;
//   the last JMP short)   1767 MOV CX,DS:[BP+42]; MOV DX,DS:[BP+46];
//   MOV AX,[SI+42]   1772 MOV BX,AX   1774 SUB AX,[SI+38]; SUB AX,DS:[BP+38];
//   CMP CX,AX; JB 17E1h   177F ADD BX,[SI+38]; ADD BX,DS:[BP+38]; CMP BX,CX;
//   JB 17E1h   178A MOV AX,[SI+46]; SUB AX,[SI+40]; SUB AX,3;
//   CMP WORD [SI+36],0; JNZ 179Ch   1799 ADD AX,2   179C MOV BX,[SI+46];
//   CMP DX,AX; JB 17E1h   17A3 SUB BX,4; CMP DX,BX; JA 17E1h
//   17AA MOV AX,[SI+46]; SUB AX,[SI+40]; ADD AX,[SI+36]; DEC AX;
//   SUB AX,DS:[BP+46]; MOV DS:[BP+36],AX; 20 NOPs; CALL 0373h
//   17D3 MOV DS:[BP+22],AH; MOV BYTE DS:[BP+21],0; MOV BYTE DS:[BP+7],1
//   17E1 ADD BP,128; POP CX; DEC CX; JZ 17ECh   17E9 JMP 1749h   17EC RET
static void hit_objects(CpuState* cpu, uint16_t at) {
    if (at == 0x1772) goto at_1772;
    if (at == 0x1774) goto at_1774;
    cpu->cycles += 2;
    cpu->bp = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_BX);
    cpu->cx = 25;
loop:
    // PUSH CX; the three flags at DS:[BP+2], [BP+4], [BP+5]
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->cx);
    {
        static const uint8_t flags[3] = {ENEMY_OBJ_IN_USE, ENEMY_OBJ_GRAVITY, ENEMY_OBJ_MAP_COLLISION};
        for (uint8_t f : flags) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->bp + f)), 1);
            if (rt_jne(cpu)) {
                cpu->cycles += 1;
                goto next;
            }
        }
    }
    // MOV CX,DS:[BP+42]; MOV DX,DS:[BP+46]; MOV AX,[SI+42]
    cpu->cycles += 3;
    cpu->cx = other16(cpu, ENEMY_OBJ_X);
    cpu->dx = other16(cpu, ENEMY_OBJ_Y);
    cpu->ax = x_of(cpu);
at_1772:
    // MOV BX,AX
    cpu->cycles += 1;
    cpu->bx = cpu->ax;
at_1774:
    // The x band, widened by the other's half width.
    cpu->cycles += 4;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, hw_of(cpu));
    cpu->ax = enemylib_sub16(cpu, cpu->ax, other16(cpu, ENEMY_OBJ_HALF_WIDTH));
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    if (rt_jb(cpu)) goto next;
    cpu->cycles += 4;
    cpu->bx = enemylib_add16(cpu, cpu->bx, hw_of(cpu));
    cpu->bx = enemylib_add16(cpu, cpu->bx, other16(cpu, ENEMY_OBJ_HALF_WIDTH));
    rt_flags_cmp16(cpu, cpu->bx, cpu->cx);
    if (rt_jb(cpu)) goto next;
    // The top band: from y − hh − 3, or − 1 at rest, to y − 4.
    cpu->cycles += 5;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, y_of(cpu), hh_of(cpu)), 3);
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_DY), 0);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        cpu->ax = enemylib_add16(cpu, cpu->ax, 2);
    }
    cpu->cycles += 3;
    cpu->bx = y_of(cpu);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_jb(cpu)) goto next;
    cpu->cycles += 3;
    cpu->bx = enemylib_sub16(cpu, cpu->bx, 4);
    rt_flags_cmp16(cpu, cpu->dx, cpu->bx);
    if (rt_ja(cpu)) goto next;
    // [BP+36] = y − hh + [SI+36] − 1 − [BP+46]; the NOPs; CALL 0373h
    cpu->cycles += 27;
    cpu->ax = enemylib_sub16(cpu, y_of(cpu), hh_of(cpu));
    cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = enemylib_dec16(cpu, cpu->ax);
    cpu->ax = enemylib_sub16(cpu, cpu->ax, other16(cpu, ENEMY_OBJ_Y));
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_DY), cpu->ax);
    RT_NEAR_CALL(cpu, enemylib_slot_index, 0x17D3);
    // MOV DS:[BP+22],AH; MOV BYTE DS:[BP+21],0; MOV BYTE DS:[BP+7],1
    cpu->cycles += 3;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_PARENT), rt_hi(cpu->ax));
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_FALL_SPEED), 0);
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->bp + ENEMY_OBJ_ON_GROUND), 1);
next:
    // ADD BP,128; POP CX; DEC CX; JZ 17ECh
    cpu->cycles += 4;
    cpu->bp = enemylib_add16(cpu, cpu->bp, 128);
    cpu->cx = enemylib_pop16(cpu);
    cpu->cx = enemylib_dec16(cpu, cpu->cx);
    if (!rt_je(cpu)) {
        // JMP 1749h
        cpu->cycles += 1;
        enemylib_poll(cpu, 0x17E9);
        goto loop;
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void enemylib_1741(CpuState* cpu) { hit_objects(cpu, 0x1741); }
void enemylib_1772(CpuState* cpu) { hit_objects(cpu, 0x1772); }
void enemylib_1774(CpuState* cpu) { hit_objects(cpu, 0x1774); }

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
