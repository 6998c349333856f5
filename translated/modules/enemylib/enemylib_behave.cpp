// Behaviour entries: the routines that the main program far-calls once per
// frame for one object, as a handler or through the overlay's behaviour
// table. Each saves the main program's registers first and ends at the
// polling point of its jump back to the lone RETF at 1090h (the end of a
// serial object returns by its own RETF).
#include "translated/modules/enemylib/enemylib.h"

namespace {

// CALL to a near routine, returning to `ret`.
#define CALL(fn, ret)                   \
    do {                                \
        cpu->cycles += 1;               \
        RT_NEAR_CALL(cpu, (fn), (ret)); \
    } while (0)
#define HOST(n, ret)                   \
    do {                               \
        cpu->cycles += 2;              \
        ENEMYLIB_HOST((n), (ret));     \
    } while (0)
#define EFFECT(n, ret) \
    if (enemylib_effect(cpu, (n), (ret))) return

// The end: the polling point of the JMP at `jump` and the jump to 1090h.
#define FAR_RETURN(jump)                      \
    do {                                      \
        enemylib_far_return_jump(cpu, (jump)); \
        return;                                \
    } while (0)

// CMP DL,1: service 54's answer (1 = skip this frame's movement).
bool skip_frame(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 1);
    return rt_je(cpu);
}

// Library data read by the entries.
enum : uint16_t {
    HIT_COUNT_HEIGHTS = 0x130C,  // 8 words: +40 by counter
    HIT_COUNT_WORDS = 0x131C,    // 8 words: DX of service 43 by counter
    DEATH_SWEEP_SOUND = 0x1592,  // byte: 1 = DX 9C04h for service 15, else CE04h
    PATH_ANCHORED = 0x1638,      // byte: not 0 = the path follows the camera
    PATH_START_X = 0x1639,       // words: start position, x = FFFFh none
    PATH_START_Y = 0x163B,
};

}  // namespace

// enemylib_behave_fall_move (1091h): unless service 54 says skip, rebound,
// fall, step along the direction and mark; ends with a short JMP to 1090h.
//   1091 CALL 0032h   1094 MOV AX,54; CALL 0016h   109A CMP DL,1; JZ 10ABh
//   109F CALL 0081h; CALL 0051h; CALL 0652h; CALL 122Ah   10AB JMP 1090h
void enemylib_1091(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1094);
    HOST(54, 0x109A);
    if (!skip_frame(cpu)) {
        CALL(enemylib_fall_rebound, 0x10A2);
        CALL(enemylib_fall_step, 0x10A5);
        CALL(enemylib_step_direction, 0x10A8);
        CALL(enemylib_mark_descending, 0x10AB);
    }
    FAR_RETURN(0x10AB);
}

// enemylib_behave_fall_nudge (10ADh; 10E9h the player test at the ADD with
// AX = y and CX, DX the player's place, 1100h its x test with AX = x + 7):
// the landing effect from a fall speed of 4-128, the fall, a push of one
// pixel away from a player close by when service 49 answers DL = 0 (the side
// by the CX the service returns), and mode and animation set from the
// strength.
//   10AD CALL 0032h   10B0 MOV AL,[SI+21]; PUSH AX; CALL 0070h
//   10B7 POP AX; CMP BYTE [SI+21],0; JNZ 10DDh; CMP AL,4; JB; CMP AL,80h; JA
//   10C6 MOV DL,9; MOV AX,33; CALL 0016h   10CE effect 12h   10DD CALL 0051h
//   10E0 MOV AX,0; CALL 0016h   10E6 MOV AX,[SI+46]
//   10E9 ADD AX,2Fh; CMP DX,AX; JA 1129h   10F0 MOV AX,[SI+46]; SUB AX,1Fh;
//   CMP DX,AX; JB 1129h   10FA MOV AX,[SI+42]; ADD AX,7   1100 CMP CX,AX; JA
//   1104 MOV AX,[SI+42]; SUB AX,7; CMP CX,AX; JB   110E MOV AX,31h; CALL 0016h
//   1114 CMP DL,0; JNZ 1129h; CMP [SI+42],CX; JB; MOV AX,1; JMP; MOV AX,FFFFh;
//   MOV [SI+34],AX   1129 the level: MOV AL,0..3 by CMP BYTE [SI+3],7/4/1; JA
//   1143 MOV AH,AL; CALL 074Ah   1148 JMP 1090h
static void fall_nudge(CpuState* cpu, uint16_t at) {
    if (at == 0x10E9) goto at_10e9;
    if (at == 0x1100) goto at_1100;
    CALL(enemylib_save_host_regs, 0x10B0);
    // MOV AL,[SI+21]; PUSH AX; CALL 0070h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
    enemylib_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, enemylib_fall_stop, 0x10B7);
    // POP AX; CMP BYTE [SI+21],0; JNZ 10DDh
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
    if (rt_jne(cpu)) goto fall;
    // CMP AL,4; JB 10DDh
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 4);
    if (rt_jb(cpu)) goto fall;
    // CMP AL,80h; JA 10DDh
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
    if (rt_ja(cpu)) goto fall;
    // MOV DL,9; MOV AX,33; CALL 0016h; effect 12h
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 9);
    HOST(33, 0x10CE);
    EFFECT(0x12, 0x10DB);
fall:
    CALL(enemylib_fall_step, 0x10E0);
    HOST(0, 0x10E6);
    // MOV AX,[SI+46]
    cpu->cycles += 1;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_Y);
at_10e9:
    // ADD AX,2Fh; CMP DX,AX; JA 1129h
    cpu->cycles += 3;
    cpu->ax = enemylib_add16(cpu, cpu->ax, 0x2F);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_ja(cpu)) goto level;
    // MOV AX,[SI+46]; SUB AX,1Fh; CMP DX,AX; JB 1129h
    cpu->cycles += 4;
    cpu->ax = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), 0x1F);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_jb(cpu)) goto level;
    // MOV AX,[SI+42]; ADD AX,7
    cpu->cycles += 2;
    cpu->ax = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), 7);
at_1100:
    // CMP CX,AX; JA 1129h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    if (rt_ja(cpu)) goto level;
    // MOV AX,[SI+42]; SUB AX,7; CMP CX,AX; JB 1129h
    cpu->cycles += 4;
    cpu->ax = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), 7);
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    if (rt_jb(cpu)) goto level;
    HOST(49, 0x1114);
    // CMP DL,0; JNZ 1129h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 0);
    if (rt_jne(cpu)) goto level;
    // CMP [SI+42],CX; JB the left push (the CX that service 49 returned)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (rt_jb(cpu)) {
        // MOV AX,FFFFh
        cpu->cycles += 1;
        cpu->ax = 0xFFFF;
    } else {
        // MOV AX,1; JMP
        cpu->cycles += 2;
        cpu->ax = 1;
    }
    // MOV [SI+34],AX
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, ENEMY_OBJ_DX, cpu->ax);
level:
    {
        // MOV AL,n; CMP BYTE [SI+3],limit; JA 1143h, for n = 0, 1, 2 and
        // the limits 7, 4, 1; then MOV AL,3
        static const uint8_t limits[3] = {7, 4, 1};
        uint8_t n = 0;
        for (; n < 3; n++) {
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, n);
            enemylib_cmp_obj8(cpu, ENEMY_OBJ_STRENGTH, limits[n]);
            if (rt_ja(cpu)) break;
        }
        if (n == 3) {
            cpu->cycles += 1;
            rt_set_lo(&cpu->ax, 3);
        }
    }
    // MOV AH,AL; CALL 074Ah
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x1148);
    FAR_RETURN(0x1148);
}
void enemylib_10ad(CpuState* cpu) { fall_nudge(cpu, 0x10AD); }
void enemylib_10e9(CpuState* cpu) { fall_nudge(cpu, 0x10E9); }
void enemylib_1100(CpuState* cpu) { fall_nudge(cpu, 0x1100); }

// enemylib_behave_walk_react (114Bh; 1172h the JA after the distance test,
// 11BBh the CALL of the effect with AX, BX, DH set and BX, DX pushed): fall
// and step, the direction rounded to a quarter; triggers once per life when
// the player is level and at most 30 pixels away (facing right service 20,
// left service 37 must agree; facing down no service), or at once for
// direction 0.
//   114B CALL 0032h; CALL 0081h; CALL 0051h; CALL 0652h; CALL 122Ah
//   115A MOV AL,[SI+10]; AND AL,C0h; MOV [SI+10],AL; JZ 1199h
//   1164 MOV AX,64; CALL 06CAh   116A CMP AX,FFFFh; JZ 11C0h; CMP AX,30
//   1172 JA 11C0h   1174 CMP BYTE [SI+10],C0h; JZ 118Eh; CMP BYTE [SI+10],40h;
//   JZ 1182h; JMP 1199h   1182 MOV AX,20; CALL 0016h   1188 OR AX,AX; JZ 11C0h;
//   JMP 1199h   118E MOV AX,37; CALL 0016h   1194 CMP DL,0; JZ 11C0h
//   1199 CMP BYTE [SI+64],1; JZ 11C0h; MOV AX,0001h; CALL 074Ah
//   11A5 MOV BYTE [SI+64],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1; PUSH BX;
//   PUSH DX; MOV DH,0; MOV AX,12; MOV BX,29h   11BB CALL 0016h
//   11BE POP DX; POP BX   11C0 JMP 1090h
static void walk_react(CpuState* cpu, uint16_t at) {
    if (at == 0x1172) goto at_1172;
    if (at == 0x11BB) goto at_11bb;
    CALL(enemylib_save_host_regs, 0x114E);
    CALL(enemylib_fall_rebound, 0x1151);
    CALL(enemylib_fall_step, 0x1154);
    CALL(enemylib_step_direction, 0x1157);
    CALL(enemylib_mark_descending, 0x115A);
    // MOV AL,[SI+10]; AND AL,C0h; MOV [SI+10],AL; JZ 1199h
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION) & 0xC0));
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    if (rt_je(cpu)) goto react;
    // MOV AX,64; CALL 06CAh
    cpu->cycles += 2;
    cpu->ax = 64;
    RT_NEAR_CALL(cpu, enemylib_player_in_band, 0x116A);
    // CMP AX,FFFFh; JZ 11C0h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) goto done;
    // CMP AX,30
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, 30);
at_1172:
    // JA 11C0h
    cpu->cycles += 1;
    if (rt_ja(cpu)) goto done;
    // CMP BYTE [SI+10],C0h; JZ 118Eh
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0xC0);
    if (rt_je(cpu)) goto left;
    // CMP BYTE [SI+10],40h; JZ 1182h
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x40);
    if (rt_jne(cpu)) {
        // JMP 1199h: facing down asks nothing
        cpu->cycles += 1;
        goto react;
    }
    HOST(20, 0x1188);
    // OR AX,AX; JZ 11C0h; JMP 1199h
    cpu->cycles += 2;
    enemylib_logic16(cpu, cpu->ax);
    if (rt_je(cpu)) goto done;
    cpu->cycles += 1;
    goto react;
left:
    HOST(37, 0x1194);
    // CMP DL,0; JZ 11C0h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 0);
    if (rt_je(cpu)) goto done;
react:
    // CMP BYTE [SI+64],1; JZ 11C0h
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    if (rt_je(cpu)) goto done;
    // MOV AX,0001h; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = 0x0001;
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x11A5);
    // MOV BYTE [SI+64],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1; the effect's
    // pushes and registers
    cpu->cycles += 3;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    if (enemylib_effect_call(cpu, 0x29, 0x11BE)) return;
    goto pops;
at_11bb:
    // CALL 0016h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x11BE);
pops:
    // POP DX; POP BX
    cpu->cycles += 2;
    cpu->dx = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
done:
    FAR_RETURN(0x11C0);
}
void enemylib_114b(CpuState* cpu) { walk_react(cpu, 0x114B); }
void enemylib_1172(CpuState* cpu) { walk_react(cpu, 0x1172); }
void enemylib_11bb(CpuState* cpu) { walk_react(cpu, 0x11BB); }

// enemylib_die_serial (11C3h): the end of an object of the serial list: its
// serial number released through service 51 (any spawn id from 8000h on,
// FFFFh too), the carried item dropped, mode 4 with animation set 4,
// stopped, effect 1Bh; its own RETF.
//   11C3 CALL 0032h   11C6 MOV BYTE [SI+25],0; MOV DX,[SI+62]; CMP DX,8000h;
//   JB 11DDh; SUB DX,8000h; MOV AX,51; CALL 0016h   11DD CALL 07A1h
//   11E0 MOV AL,4; MOV AH,4; CALL 074Ah   11E7 CALL 08E7h   11EA effect 1Bh
//   11F9 RETF
void enemylib_11c3(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x11C6);
    // MOV BYTE [SI+25],0; MOV DX,[SI+62]; CMP DX,8000h; JB 11DDh
    cpu->cycles += 4;
    enemylib_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 0);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_SPAWN_ID);
    rt_flags_cmp16(cpu, cpu->dx, 0x8000);
    if (!rt_jb(cpu)) {
        // SUB DX,8000h; MOV AX,51; CALL 0016h
        cpu->cycles += 1;
        cpu->dx = enemylib_sub16(cpu, cpu->dx, 0x8000);
        HOST(51, 0x11DD);
    }
    CALL(enemylib_drop_carried, 0x11E0);
    // MOV AL,4; MOV AH,4; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = 0x0404;
    CALL(enemylib_set_mode, 0x11E7);
    CALL(enemylib_stop_object, 0x11EA);
    EFFECT(0x1B, 0x11F7);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemylib_behave_fall_timed (11FAh; 1200h the call of service 54 with AX as
// found, 1203h the test of its answer, 1206h the JZ on its flags, 1217h the
// toggle): the fall unless service 54 says skip; from frame 80 bit 7 of the
// class toggles every frame, also on skipped frames, and from 120 the record
// is freed; the mark on every frame.
//   11FA CALL 0032h   11FD MOV AX,54   1200 CALL 0016h   1203 CMP DL,1
//   1206 JZ 1211h   1208 CALL 0081h; CALL 0051h; CALL 0652h
//   1211 CMP WORD [SI+32],80; JB 1224h   1217 XOR BYTE [SI+1],80h;
//   CMP WORD [SI+32],120; JB 1224h; CALL 0581h   1224 CALL 122Ah   1227 JMP 1090h
static void fall_timed(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x1200: goto at_1200;
    case 0x1203: goto at_1203;
    case 0x1206: goto at_1206;
    case 0x1217: goto at_1217;
    }
    CALL(enemylib_save_host_regs, 0x11FD);
    cpu->cycles += 1;
    cpu->ax = 54;
at_1200:
    CALL(enemylib_call_host, 0x1203);
at_1203:
    // CMP DL,1
    cpu->cycles += 1;
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 1);
at_1206:
    // JZ 1211h
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        CALL(enemylib_fall_rebound, 0x120B);
        CALL(enemylib_fall_step, 0x120E);
        CALL(enemylib_step_direction, 0x1211);
    }
    // CMP WORD [SI+32],80; JB 1224h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 80);
    if (rt_jb(cpu)) goto mark;
at_1217:
    // XOR BYTE [SI+1],80h; CMP WORD [SI+32],120; JB 1224h
    cpu->cycles += 3;
    enemylib_set_obj8(cpu, ENEMY_OBJ_CLASS, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_CLASS) ^ 0x80));
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 120);
    if (!rt_jb(cpu)) CALL(enemylib_free_object, 0x1224);
mark:
    CALL(enemylib_mark_descending, 0x1227);
    FAR_RETURN(0x1227);
}
void enemylib_11fa(CpuState* cpu) { fall_timed(cpu, 0x11FA); }
void enemylib_1200(CpuState* cpu) { fall_timed(cpu, 0x1200); }
void enemylib_1203(CpuState* cpu) { fall_timed(cpu, 0x1203); }
void enemylib_1206(CpuState* cpu) { fall_timed(cpu, 0x1206); }
void enemylib_1217(CpuState* cpu) { fall_timed(cpu, 0x1217); }

// enemylib_behave_hold_strength (123Eh): strength 200, +23 cleared; while
// bit 7 of the flag byte is set, service 25 with the position.
void enemylib_123e(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1241);
    // MOV BYTE [SI+3],C8h; MOV BYTE [SI+23],0; MOV AL,[SI+8]; TEST AL,80h; JZ the end
    cpu->cycles += 5;
    enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 200);
    enemylib_set_obj8(cpu, ENEMY_OBJ_STATE, 0);
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FLAGS));
    enemylib_logic8(cpu, rt_lo(cpu->ax) & 0x80);
    if (!rt_je(cpu)) {
        // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,25; CALL 0016h
        cpu->cycles += 2;
        cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
        HOST(25, 0x125C);
    }
    FAR_RETURN(0x125C);
}

// enemylib_behave_bob (125Fh with the limit 7; 127Fh and 1286h load 11 and
// 15 and jump back into its code): +36 = 4 while the animation step is at
// most the limit, beyond it FFFEh on even steps and 0 on odd ones.
//   125F CALL 0032h; MOV DL,7   1264 MOV AX,4; CMP [SI+12],DL; JA 126Eh;
//   JMP 1279h   126E MOV AX,FFFEh; TEST BYTE [SI+12],1; JZ 1279h; XOR AX,AX
//   1279 MOV [SI+36],AX   127C JMP 1090h
//   127F CALL 0032h; MOV DL,11; JMP 1264h   1286 CALL 0032h; MOV DL,15; JMP 1264h
static void bob(CpuState* cpu, uint16_t entry, uint8_t limit) {
    CALL(enemylib_save_host_regs, (uint16_t)(entry + 3));
    if (entry == 0x125F) {
        cpu->cycles += 1;
        rt_set_lo(&cpu->dx, limit);
    } else {
        cpu->cycles += 2;
        rt_set_lo(&cpu->dx, limit);
        enemylib_poll(cpu, (uint16_t)(entry + 5));
    }
    // MOV AX,4; CMP [SI+12],DL; JA 126Eh
    cpu->cycles += 3;
    cpu->ax = 4;
    rt_flags_cmp8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP), rt_lo(cpu->dx));
    if (!rt_ja(cpu)) {
        // JMP 1279h
        cpu->cycles += 1;
    } else {
        // MOV AX,FFFEh; TEST BYTE [SI+12],1; JZ 1279h; XOR AX,AX
        cpu->cycles += 3;
        cpu->ax = 0xFFFE;
        enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP) & 1);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->ax = enemylib_logic16(cpu, 0);
        }
    }
    cpu->cycles += 1;
    enemylib_set_obj16(cpu, ENEMY_OBJ_DY, cpu->ax);
    FAR_RETURN(0x127C);
}
void enemylib_125f(CpuState* cpu) { bob(cpu, 0x125F, 7); }
void enemylib_127f(CpuState* cpu) { bob(cpu, 0x127F, 11); }
void enemylib_1286(CpuState* cpu) { bob(cpu, 0x1286, 15); }

// enemylib_behave_hit_count (128Dh): a platform that counts in +64 (0-7) the
// frames the player stands on it exactly (y − hh − 1) and drops the count by
// 4 (not below 0) when not; mode 0 with the count as animation set, the half
// height and service 43's word from the library's tables by the count; then
// the player and riders carried.
//   128D CALL 0032h   1290 MOV AX,0; CALL 0016h
//   1296 MOV AX,[SI+42]; MOV BX,AX; SUB AX,[SI+38]; SUB AX,2; CMP CX,AX; JB 12DBh
//   12A5 ADD BX,[SI+38]; ADD BX,2; CMP CX,BX; JA 12DBh
//   12AF MOV AX,[SI+46]; SUB AX,[SI+40]; DEC AX; CMP DX,AX; JNZ 12DBh
//   12BA CMP BYTE [SI+64],6; JA 12C3h; INC BYTE [SI+64]
//   12C3 XOR AH,AH; MOV AL,[SI+64]; SHL AX,1; MOV BX,AX; ADD BX,131Ch;
//   MOV DX,CS:[BX]; MOV AX,43; CALL 0016h   12D9 JMP 12EBh
//   12DB CMP BYTE [SI+64],0; JZ 12EBh; SUB BYTE [SI+64],4; JNB 12EBh;
//   MOV BYTE [SI+64],0   12EB MOV AH,0; MOV AL,[SI+64]; CALL 074Ah
//   12F3 XOR AH,AH; MOV AL,[SI+64]; SHL AX,1; MOV BX,AX; ADD BX,130Ch;
//   MOV AX,CS:[BX]; MOV [SI+40],AX; CALL 1687h   1309 JMP 1090h
namespace {
// XOR AH,AH; MOV AL,[SI+64]; SHL AX,1; MOV BX,AX; ADD BX,table: BX = the
// table's word of the count (the flags of the ADD).
void count_word_at(CpuState* cpu, uint16_t table) {
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH) << 1);
    cpu->bx = enemylib_add16(cpu, cpu->ax, table);
}
}  // namespace
void enemylib_128d(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1290);
    HOST(0, 0x1296);
    // MOV AX,[SI+42]; MOV BX,AX; SUB AX,[SI+38]; SUB AX,2; CMP CX,AX; JB 12DBh
    cpu->cycles += 6;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->bx = cpu->ax;
    cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, cpu->ax, enemylib_obj16(cpu, ENEMY_OBJ_HALF_WIDTH)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
    if (rt_jb(cpu)) goto not_standing;
    // ADD BX,[SI+38]; ADD BX,2; CMP CX,BX; JA 12DBh
    cpu->cycles += 4;
    cpu->bx = enemylib_add16(cpu, enemylib_add16(cpu, cpu->bx, enemylib_obj16(cpu, ENEMY_OBJ_HALF_WIDTH)), 2);
    rt_flags_cmp16(cpu, cpu->cx, cpu->bx);
    if (rt_ja(cpu)) goto not_standing;
    // MOV AX,[SI+46]; SUB AX,[SI+40]; DEC AX; CMP DX,AX; JNZ 12DBh
    cpu->cycles += 5;
    cpu->ax = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT));
    cpu->ax = enemylib_dec16(cpu, cpu->ax);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_jne(cpu)) goto not_standing;
    // CMP BYTE [SI+64],6; JA 12C3h; INC BYTE [SI+64]
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 6);
    if (!rt_ja(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, enemylib_inc8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH)));
    }
    // the word of 131Ch; MOV DX,CS:[BX]; MOV AX,43; CALL 0016h
    count_word_at(cpu, HIT_COUNT_WORDS);
    cpu->cycles += 1;
    cpu->dx = enemylib_read16(cpu, cpu->cs, cpu->bx);
    HOST(43, 0x12D9);
    // JMP 12EBh
    cpu->cycles += 1;
    goto mode;
not_standing:
    // CMP BYTE [SI+64],0; JZ 12EBh; SUB BYTE [SI+64],4; JNB 12EBh; MOV BYTE [SI+64],0
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 0);
    if (rt_je(cpu)) goto mode;
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH), 4));
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0);
    }
mode:
    // MOV AH,0; MOV AL,[SI+64]; CALL 074Ah
    cpu->cycles += 3;
    cpu->ax = enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH);
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x12F3);
    // the word of 130Ch; MOV AX,CS:[BX]; MOV [SI+40],AX; CALL 1687h
    count_word_at(cpu, HIT_COUNT_HEIGHTS);
    cpu->cycles += 3;
    cpu->ax = enemylib_read16(cpu, cpu->cs, cpu->bx);
    enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    RT_NEAR_CALL(cpu, enemylib_hit_player, 0x1309);
    FAR_RETURN(0x1309);
}

// enemylib_behave_flag_by_pattern (1455h): contact and always-run flags
// cleared, set again from animation step 11 on unless +64 was 1; +64 cleared.
//   1455 CALL 0032h; MOV BYTE [SI+9],0; MOV BYTE [SI+25],0; CMP BYTE [SI+64],1;
//   JZ 1474h; CMP BYTE [SI+12],11; JB 1474h; MOV BYTE [SI+9],1; MOV BYTE [SI+25],1
//   1474 MOV BYTE [SI+64],0   1478 JMP 1090h
void enemylib_1455(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1458);
    cpu->cycles += 4;
    enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 0);
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        enemylib_cmp_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 11);
        if (!rt_jb(cpu)) {
            cpu->cycles += 2;
            enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
            enemylib_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 1);
        }
    }
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0);
    FAR_RETURN(0x1478);
}

// enemylib_behave_burst_18_20 (147Bh; 14B3h after a piece's type draw, with
// its y on top of the stack and the pass's BX and CX below it): on the first
// frame four pieces of types 18-20 around a random base direction, 64 apart
// with a jitter of -5..4, each pass keeping BX (the base) and CX on the
// stack; when no record is left the object itself becomes one and the burst
// stops.
static void burst_18_20(CpuState* cpu, bool at_14b3) {
    if (at_14b3) goto type;
    CALL(enemylib_save_host_regs, 0x147E);
    // CMP WORD [SI+32],1; JNZ 14DAh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 1);
    if (rt_jne(cpu)) goto done;
    // MOV DH,40h; MOV AX,23; CALL 0016h
    cpu->cycles += 1;
    rt_set_hi(&cpu->dx, 0x40);
    HOST(23, 0x148C);
    // MOV BH,DL; MOV BL,FFh; MOV AH,FFh; MOV CX,4
    cpu->cycles += 4;
    cpu->bx = (uint16_t)(rt_lo(cpu->dx) << 8 | 0xFF);
    rt_set_hi(&cpu->ax, 0xFF);
    cpu->cx = 4;
piece:
    // PUSH CX; PUSH BX; MOV DH,10; MOV AX,23; CALL 0016h
    cpu->cycles += 3;
    enemylib_push16(cpu, cpu->cx);
    enemylib_push16(cpu, cpu->bx);
    rt_set_hi(&cpu->dx, 10);
    HOST(23, 0x149F);
    // ADD BH,DL; SUB BH,5; MOV CX,[SI+42]; MOV DX,[SI+46]; PUSH DX; MOV DH,3;
    // MOV AX,23; CALL 0016h
    cpu->cycles += 6;
    rt_set_hi(&cpu->bx, enemylib_add8(cpu, rt_hi(cpu->bx), rt_lo(cpu->dx)));
    rt_set_hi(&cpu->bx, enemylib_sub8(cpu, rt_hi(cpu->bx), 5));
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    enemylib_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, 3);
    HOST(23, 0x14B3);
type:
    // MOV AL,DL; POP DX; ADD AL,18; MOV AH,FFh; CALL 03D0h
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, rt_lo(cpu->dx));
    cpu->dx = enemylib_pop16(cpu);
    rt_set_lo(&cpu->ax, enemylib_add8(cpu, rt_lo(cpu->ax), 18));
    rt_set_hi(&cpu->ax, 0xFF);
    RT_NEAR_CALL(cpu, enemylib_spawn_object_reserve, 0x14BD);
    // CMP DI,FFFFh; JZ 14CCh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) {
        CALL(enemylib_become_type18_20, 0x14CF);
        // POP BX; POP CX; JMP 14DAh
        cpu->cycles += 3;
        cpu->bx = enemylib_pop16(cpu);
        cpu->cx = enemylib_pop16(cpu);
        goto done;
    }
    // MOV BYTE [DI+19],6; MOV BYTE [DI+20],18; JMP 14D3h
    cpu->cycles += 3;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPEED_X), 6);
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPEED_Y), 18);
    // POP BX; ADD BH,40h; POP CX; LOOP 1495h
    cpu->cycles += 4;
    cpu->bx = enemylib_pop16(cpu);
    rt_set_hi(&cpu->bx, enemylib_add8(cpu, rt_hi(cpu->bx), 0x40));
    cpu->cx = enemylib_pop16(cpu);
    enemylib_poll(cpu, 0x14D8);
    if (--cpu->cx) goto piece;
done:
    FAR_RETURN(0x14DA);
}
void enemylib_147b(CpuState* cpu) { burst_18_20(cpu, false); }
void enemylib_14b3(CpuState* cpu) { burst_18_20(cpu, true); }

// enemylib_behave_emit_type21 (14DDh; 14EBh from the first service 23 call,
// 14FDh at a piece's PUSH BX with its count pushed, 1500h at its MOV AX,23):
// on frames 1, 9, 17, ... two pieces of type 21 in opposite directions
// around a random base. AH is set to FFh before the pieces but each service
// 23 call loads AX, so the pieces' parent slot (+22) is the AH that the
// service leaves (00h from the main program's dispatcher), as in the game.
static void emit_type21(CpuState* cpu, uint16_t at) {
    if (at == 0x14FD) goto at_14fd;
    if (at == 0x1500) goto at_1500;
    if (at == 0x14DD) {
        CALL(enemylib_save_host_regs, 0x14E0);
        // MOV AX,[SI+32]; AND AX,7; CMP AX,1; JNZ the end
        cpu->cycles += 4;
        cpu->ax = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 7);
        rt_flags_cmp16(cpu, cpu->ax, 1);
        if (rt_jne(cpu)) goto done;
    }
    // MOV DH,80h; MOV AX,23; CALL 0016h
    cpu->cycles += 1;
    rt_set_hi(&cpu->dx, 0x80);
    HOST(23, 0x14F3);
    // MOV BH,DL; MOV BL,FFh; MOV CX,2; MOV AH,FFh
    cpu->cycles += 4;
    cpu->bx = (uint16_t)(rt_lo(cpu->dx) << 8 | 0xFF);
    cpu->cx = 2;
    rt_set_hi(&cpu->ax, 0xFF);
piece:
    // PUSH CX
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->cx);
at_14fd:
    // PUSH BX; MOV DH,10
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->bx);
    rt_set_hi(&cpu->dx, 10);
at_1500:
    // MOV AX,23; CALL 0016h
    HOST(23, 0x1506);
    // ADD BH,DL; SUB BH,5; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AL,21; CALL 03D0h
    cpu->cycles += 6;
    rt_set_hi(&cpu->bx, enemylib_add8(cpu, rt_hi(cpu->bx), rt_lo(cpu->dx)));
    rt_set_hi(&cpu->bx, enemylib_sub8(cpu, rt_hi(cpu->bx), 5));
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    rt_set_lo(&cpu->ax, 21);
    RT_NEAR_CALL(cpu, enemylib_spawn_object_reserve, 0x1516);
    // CMP DI,FFFFh; JZ on
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (!rt_je(cpu)) {
        // MOV BYTE [DI+19],30; MOV BYTE [DI+20],90
        cpu->cycles += 2;
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPEED_X), 30);
        enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPEED_Y), 90);
    }
    // POP BX; ADD BH,80h; POP CX; LOOP the piece
    cpu->cycles += 4;
    cpu->bx = enemylib_pop16(cpu);
    rt_set_hi(&cpu->bx, enemylib_add8(cpu, rt_hi(cpu->bx), 0x80));
    cpu->cx = enemylib_pop16(cpu);
    enemylib_poll(cpu, 0x1528);
    if (--cpu->cx) goto piece;
done:
    FAR_RETURN(0x152A);
}
void enemylib_14dd(CpuState* cpu) { emit_type21(cpu, 0x14DD); }
void enemylib_14eb(CpuState* cpu) { emit_type21(cpu, 0x14EB); }
void enemylib_14fd(CpuState* cpu) { emit_type21(cpu, 0x14FD); }
void enemylib_1500(CpuState* cpu) { emit_type21(cpu, 0x1500); }

// enemylib_behave_death_sweep (152Dh; 1571h at the JZ on the compare of the
// library byte, 1573h at the CE04h branch's PUSH DX, 1574h behind it with DX
// pushed): the animation step held at +64, contact and flags cleared, the
// records of types 63 on reset; effect 16h on even frames; from frame 16 the
// records of types 47 on reset, the carried item dropped, type 21 and
// service 15 with DX = 9C04h or CE04h (DX kept around it). Bit 7 of the
// class flips on every call, on that last one on the record just rebuilt as
// type 21 (as the game does).
static void death_sweep(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x1571: goto at_1571;
    case 0x1573: goto at_1573;
    case 0x1574: goto at_1574;
    default: break;
    }
    CALL(enemylib_save_host_regs, 0x1530);
    // MOV AL,[SI+64]; MOV [SI+12],AL; MOV BYTE [SI+13],0; [SI+9]; [SI+8]; CALL 096Bh
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH));
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->ax));
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    RT_NEAR_CALL(cpu, enemylib_sweep_reset_above62, 0x1545);
    // MOV AX,[SI+32]; AND AX,1; JNZ 155Ch; effect 16h
    cpu->cycles += 3;
    cpu->ax = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 1);
    if (rt_je(cpu)) EFFECT(0x16, 0x155A);
    // CMP WORD [SI+32],16; JB 158Bh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 16);
    if (rt_jb(cpu)) goto flip;
    CALL(enemylib_sweep_reset_above46, 0x1565);
    CALL(enemylib_drop_carried, 0x1568);
    CALL(enemylib_become_type21, 0x156B);
    // CMP BYTE CS:[1592h],1; JZ 1580h
    cpu->cycles += 1;
    rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->cs, DEATH_SWEEP_SOUND), 1);
at_1571:
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        // PUSH DX; MOV DX,9C04h; MOV AX,15; CALL 0016h; POP DX
        cpu->cycles += 2;
        enemylib_push16(cpu, cpu->dx);
        cpu->dx = 0x9C04;
        HOST(15, 0x158A);
        cpu->cycles += 1;
        cpu->dx = enemylib_pop16(cpu);
        goto flip;
    }
at_1573:
    // PUSH DX
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->dx);
at_1574:
    // MOV DX,CE04h; MOV AX,15; CALL 0016h; POP DX; JMP 158Bh
    cpu->cycles += 1;
    cpu->dx = 0xCE04;
    HOST(15, 0x157D);
    cpu->cycles += 2;
    cpu->dx = enemylib_pop16(cpu);
flip:
    // XOR BYTE [SI+1],80h
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_CLASS, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_CLASS) ^ 0x80));
    FAR_RETURN(0x158F);
}
void enemylib_152d(CpuState* cpu) { death_sweep(cpu, 0x152D); }
void enemylib_1571(CpuState* cpu) { death_sweep(cpu, 0x1571); }
void enemylib_1573(CpuState* cpu) { death_sweep(cpu, 0x1573); }
void enemylib_1574(CpuState* cpu) { death_sweep(cpu, 0x1574); }

// The sinking of the path: from frame 40 to 95 the word at `field` grows
// by 2 (two INCs) and the contact flag is set. `before` instructions of the
// block ahead of it; `jump` a JMP over the other copy at the end.
//   MOV AX,[SI+32]; CMP AX,40; JB on; CMP AX,96; JAE on;
//   INC WORD [SI+field]; INC WORD [SI+field]; MOV BYTE [SI+9],1
static void path_sink(CpuState* cpu, uint16_t field, int before, bool jump) {
    cpu->cycles += 3 + before;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_FRAME);
    rt_flags_cmp16(cpu, cpu->ax, 40);
    if (rt_jb(cpu)) return;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 96);
    if (!rt_jb(cpu)) return;
    cpu->cycles += jump ? 4 : 3;
    enemylib_set_obj16(cpu, field, enemylib_inc16(cpu, enemylib_obj16(cpu, field)));
    enemylib_set_obj16(cpu, field, enemylib_inc16(cpu, enemylib_obj16(cpu, field)));
    enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
}

// enemylib_behave_offset_path (1593h; 15B8h at the addition of the camera y
// to DX): placed on the first frame at the start position of the library's
// words, or camera + (40, 30) with those offsets kept in +68/+70; when
// anchored, placed by the camera every frame and +70 sinks, else y sinks, by
// 2 from frame 40 to 95 with the contact flag set; effect 18h every 32
// frames.
static void offset_path(CpuState* cpu, bool at_15b8) {
    if (at_15b8) goto camera_y;
    CALL(enemylib_save_host_regs, 0x1596);
    // CMP WORD [SI+32],1; JNZ 15D0h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 1);
    if (rt_jne(cpu)) goto anchor;
    // CMP WORD CS:[1639h],FFFFh; JNZ 15C2h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, enemylib_read16(cpu, cpu->cs, PATH_START_X), 0xFFFF);
    if (rt_jne(cpu)) {
        // MOV AX,CS:[1639h]; MOV [SI+42],AX; MOV AX,CS:[163Bh]; MOV [SI+46],AX
        cpu->cycles += 4;
        cpu->ax = enemylib_read16(cpu, cpu->cs, PATH_START_X);
        enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
        cpu->ax = enemylib_read16(cpu, cpu->cs, PATH_START_Y);
        enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        goto anchor;
    }
    // MOV AX,40; MOV [SI+68],AX; ADD AX,CS:[0012h]; MOV [SI+42],AX; MOV DX,30;
    // MOV [SI+70],DX
    cpu->cycles += 6;
    cpu->ax = 40;
    enemylib_set_obj16(cpu, ENEMY_OBJ_PATH_X, cpu->ax);
    cpu->ax = enemylib_add16(cpu, cpu->ax, enemylib_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->dx = 30;
    enemylib_set_obj16(cpu, ENEMY_OBJ_PATH_Y, cpu->dx);
camera_y:
    // ADD DX,CS:[0014h]; MOV [SI+46],DX; JMP 15D0h
    cpu->cycles += 3;
    cpu->dx = enemylib_add16(cpu, cpu->dx, enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
anchor:
    // CMP BYTE CS:[1638h],0; JZ 1607h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->cs, PATH_ANCHORED), 0);
    if (!rt_je(cpu)) {
        // MOV AX,[SI+68]; ADD AX,CS:[0012h]; MOV [SI+42],AX; MOV AX,[SI+70];
        // ADD AX,CS:[0014h]; MOV [SI+46],AX; the sink of +70; JMP 161Eh
        cpu->ax = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_PATH_X), enemylib_read16(cpu, cpu->cs, ENEMY_HOST_CX));
        enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
        cpu->ax = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_PATH_Y), enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX));
        enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        path_sink(cpu, ENEMY_OBJ_PATH_Y, 6, true);
    } else {
        path_sink(cpu, ENEMY_OBJ_Y, 0, false);
    }
    // MOV AX,[SI+32]; AND AX,1Fh; JNZ 1635h; effect 18h
    cpu->cycles += 3;
    cpu->ax = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F);
    if (rt_je(cpu)) EFFECT(0x18, 0x1633);
    FAR_RETURN(0x1635);
}
void enemylib_1593(CpuState* cpu) { offset_path(cpu, false); }
void enemylib_15b8(CpuState* cpu) { offset_path(cpu, true); }

// enemylib_behave_wall_walk (163Dh): a step along the direction, turning on
// the spot where service 18 reports no bit 4 at the top of the box ahead or
// when blocked or on the ground; resting (direction 0 or 128 with +64 = 1)
// skips the step; then the player and riders carried.
//   163D CALL 0032h; MOV AL,[SI+10]; AND AL,7Fh; JNZ 164Dh; CMP BYTE [SI+64],1;
//   JZ 167Dh   164D CMP BYTE [SI+6],1; JZ 1676h; CMP BYTE [SI+7],1; JZ 1676h
//   1659 CALL 0652h; MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46];
//   ADD DX,[SI+36]; SUB DX,[SI+40]; MOV AX,18; CALL 0016h; TEST DL,10h; JNZ 167Dh
//   1676 ADD BYTE [SI+10],80h; CALL 0652h   167D MOV BYTE [SI+64],0; CALL 1687h
//   1684 JMP 1090h
void enemylib_163d(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1640);
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION) & 0x7F));
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
        if (rt_je(cpu)) goto carry;
    }
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_BLOCKED, 1);
    if (rt_je(cpu)) goto turn;
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    if (rt_je(cpu)) goto turn;
    CALL(enemylib_step_direction, 0x165C);
    cpu->cycles += 7;
    cpu->cx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemylib_sub16(cpu, cpu->dx, enemylib_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT));
    cpu->ax = 18;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x1671);
    cpu->cycles += 2;
    enemylib_logic8(cpu, rt_lo(cpu->dx) & 0x10);
    if (rt_jne(cpu)) goto carry;
turn:
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    RT_NEAR_CALL(cpu, enemylib_step_direction, 0x167D);
carry:
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0);
    RT_NEAR_CALL(cpu, enemylib_hit_player, 0x1684);
    FAR_RETURN(0x1684);
}
