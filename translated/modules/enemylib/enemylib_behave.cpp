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

// enemylib_behave_fall_nudge (10ADh): the landing effect from a fall speed
// of 4-128, the fall, a push of one pixel away from a player close by (when
// service 49 allows it), and mode and animation set from the strength.
void enemylib_10ad(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x10B0);
    // MOV AL,[SI+21]; CALL 0070h
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
    RT_NEAR_CALL(cpu, enemylib_fall_stop, 0x10B6);
    // CMP BYTE [SI+21],0; JNZ; CMP AL,4; JB; CMP AL,80h; JA
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_lo(cpu->ax), 4);
        if (!rt_jb(cpu)) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
            if (!rt_ja(cpu)) {
                // MOV DL,9; MOV AX,33; CALL 0016h; effect 12h
                cpu->cycles += 1;
                rt_set_lo(&cpu->dx, 9);
                HOST(33, 0x10CC);
                EFFECT(0x12, 0x10D9);
            }
        }
    }
    CALL(enemylib_fall_step, 0x10DE);
    HOST(0, 0x10E4);
    {
        // The push zone: y − 31 ≤ DX ≤ y + 47 and x − 7 ≤ CX ≤ x + 7.
        static const struct {
            uint16_t field;
            int16_t delta;
            bool upper;
            bool on_cx;
        } bounds[4] = {{ENEMY_OBJ_Y, 47, true, false},
                       {ENEMY_OBJ_Y, -31, false, false},
                       {ENEMY_OBJ_X, 7, true, true},
                       {ENEMY_OBJ_X, -7, false, true}};
        for (const auto& b : bounds) {
            // MOV AX,[SI+f]; ADD/SUB AX,n; CMP DX/CX,AX; JA/JB past
            cpu->cycles += 4;
            cpu->ax = b.delta > 0 ? enemylib_add16(cpu, enemylib_obj16(cpu, b.field), (uint16_t)b.delta)
                                  : enemylib_sub16(cpu, enemylib_obj16(cpu, b.field), (uint16_t)-b.delta);
            rt_flags_cmp16(cpu, b.on_cx ? cpu->cx : cpu->dx, cpu->ax);
            if (b.upper ? rt_ja(cpu) : rt_jb(cpu)) goto level;
        }
    }
    // PUSH CX; MOV AX,49; CALL 0016h
    cpu->cycles += 3;
    enemylib_push16(cpu, cpu->cx);
    cpu->ax = 49;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x1113);
    // POP CX; CMP DL,0; JNZ level
    cpu->cycles += 3;
    cpu->cx = enemylib_pop16(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 0);
    if (rt_jne(cpu)) goto level;
    // MOV WORD [SI+34],1; CMP [SI+42],CX; JAE level; MOV WORD [SI+34],FFFFh
    cpu->cycles += 3;
    enemylib_set_obj16(cpu, ENEMY_OBJ_DX, 1);
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, ENEMY_OBJ_DX, 0xFFFF);
    }
level:
    {
        // MOV AL,[SI+3]; then CMP AL,7; JA 0; CMP AL,5; JAE 1; CMP AL,2; JAE 2; 3
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_STRENGTH));
        uint8_t level = 3;
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_lo(cpu->ax), 7);
        if (rt_ja(cpu)) {
            level = 0;
        } else {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, rt_lo(cpu->ax), 5);
            if (rt_jae(cpu)) {
                level = 1;
            } else {
                cpu->cycles += 2;
                rt_flags_cmp8(cpu, rt_lo(cpu->ax), 2);
                level = rt_jae(cpu) ? 2 : 3;
            }
        }
        // MOV AL,level; MOV AH,AL; CALL 074Ah
        cpu->cycles += 3;
        cpu->ax = (uint16_t)(level << 8 | level);
        RT_NEAR_CALL(cpu, enemylib_set_mode, 0x1148);
    }
    FAR_RETURN(0x1148);
}

// enemylib_behave_walk_react (114Bh; 1172h the JA after the distance test):
// fall and step, the direction rounded to a quarter; triggers once per life
// when the player is level and at most 30 pixels away (facing left service
// 37, right service 20 must agree; facing down no service), or at once for
// direction 0.
static void walk_react(CpuState* cpu, bool at_1172) {
    if (at_1172) {
        cpu->cycles += 1;
        if (rt_ja(cpu)) goto done;
        goto facing;
    }
    CALL(enemylib_save_host_regs, 0x114E);
    CALL(enemylib_fall_rebound, 0x1151);
    CALL(enemylib_fall_step, 0x1154);
    CALL(enemylib_step_direction, 0x1157);
    CALL(enemylib_mark_descending, 0x115A);
    // MOV AL,[SI+10]; AND AL,C0h; MOV [SI+10],AL; JZ trigger
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION) & 0xC0));
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    if (rt_je(cpu)) goto trigger;
    // MOV AX,64; CALL 06CAh
    cpu->cycles += 2;
    cpu->ax = 64;
    RT_NEAR_CALL(cpu, enemylib_player_in_band, 0x116A);
    // CMP AX,FFFFh; JZ done
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) goto done;
    // CMP AX,30; JA done
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 30);
    if (rt_ja(cpu)) goto done;
facing:
    // MOV AL,[SI+10]; CMP AL,C0h; JNZ the right test
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xC0);
    if (rt_je(cpu)) {
        // MOV AX,37; CALL 0016h; CMP DL,0; JZ done; JMP trigger
        HOST(37, 0x1181);
        cpu->cycles += 3;
        rt_flags_cmp8(cpu, rt_lo(cpu->dx), 0);
        if (rt_je(cpu)) goto done;
        goto trigger;
    }
    // CMP AL,40h; JNZ trigger (direction 128 asks nothing)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x40);
    if (rt_jne(cpu)) goto trigger;
    // MOV AX,20; CALL 0016h; OR AX,AX; JZ done
    HOST(20, 0x1192);
    cpu->cycles += 2;
    enemylib_logic16(cpu, cpu->ax);
    if (rt_je(cpu)) goto done;
trigger:
    // CMP BYTE [SI+64],1; JZ done
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    if (rt_je(cpu)) goto done;
    // MOV AX,0001h; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = 0x0001;
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x11A2);
    // MOV BYTE [SI+64],1; MOV BYTE [SI+8],1; MOV BYTE [SI+4],1; effect 29h
    cpu->cycles += 3;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    EFFECT(0x29, 0x11B9);
done:
    FAR_RETURN(0x11BB);
}
void enemylib_114b(CpuState* cpu) { walk_react(cpu, false); }
void enemylib_1172(CpuState* cpu) { walk_react(cpu, true); }

// enemylib_die_serial (11C3h): the end of an object of the serial list: its
// serial number released through service 51, the carried item dropped,
// mode 4 with animation set 4, stopped, effect 1Bh; its own RETF.
void enemylib_11c3(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x11C6);
    // MOV BYTE [SI+25],0; MOV DX,[SI+62]; CMP DX,8000h; JB the drop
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
    // MOV AX,0404h; CALL 074Ah
    cpu->cycles += 1;
    cpu->ax = 0x0404;
    CALL(enemylib_set_mode, 0x11E6);
    CALL(enemylib_stop_object, 0x11E9);
    EFFECT(0x1B, 0x11F4);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemylib_behave_fall_timed (11FAh; 1200h the call of service 54 with AX as
// found, 1203h the test of its answer): the fall unless skipped; from frame
// 80 bit 7 of the class flips every frame, at 120 the record is freed; the
// mark on every frame.
//   11FA CALL 0032h; MOV AX,54   1200 CALL 0016h   1203 CMP DL,1; JZ 1224h
//   1208 CALL 0081h; CALL 0051h; CALL 0652h
//   1211 CMP WORD [SI+32],80; JB 1224h; SUB BYTE [SI+1],80h;
//   CMP WORD [SI+32],120; JB 1224h; CALL 0581h   1224 CALL 122Ah   1227 JMP 1090h
static void fall_timed(CpuState* cpu, uint16_t at) {
    if (at == 0x11FA) {
        CALL(enemylib_save_host_regs, 0x11FD);
        cpu->cycles += 1;
        cpu->ax = 54;
    }
    if (at != 0x1203) CALL(enemylib_call_host, 0x1203);
    if (!skip_frame(cpu)) {
        CALL(enemylib_fall_rebound, 0x120B);
        CALL(enemylib_fall_step, 0x120E);
        CALL(enemylib_step_direction, 0x1211);
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 80);
        if (!rt_jb(cpu)) {
            cpu->cycles += 4;
            enemylib_set_obj8(cpu, ENEMY_OBJ_CLASS, enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_CLASS), 0x80));
            rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME), 120);
            if (!rt_jb(cpu)) CALL(enemylib_free_object, 0x1224);
        }
    }
    CALL(enemylib_mark_descending, 0x1227);
    FAR_RETURN(0x1227);
}
void enemylib_11fa(CpuState* cpu) { fall_timed(cpu, 0x11FA); }
void enemylib_1200(CpuState* cpu) { fall_timed(cpu, 0x1200); }
void enemylib_1203(CpuState* cpu) { fall_timed(cpu, 0x1203); }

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
//   125F CALL 0032h; MOV DL,7   1264 CMP [SI+12],DL; JA 126Eh; MOV AX,4; JMP 1279h
//   126E MOV AX,FFFEh; TEST BYTE [SI+12],1; JZ 1279h; XOR AX,AX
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
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP), rt_lo(cpu->dx));
    if (!rt_ja(cpu)) {
        cpu->cycles += 2;
        cpu->ax = 4;
    } else {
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
void enemylib_128d(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x1290);
    HOST(0, 0x1296);
    {
        // x − hw − 2 ≤ CX ≤ x + hw + 2 and DX = y − hh − 1
        uint16_t x = enemylib_obj16(cpu, ENEMY_OBJ_X), hw = enemylib_obj16(cpu, ENEMY_OBJ_HALF_WIDTH);
        cpu->cycles += 5;
        cpu->ax = enemylib_sub16(cpu, enemylib_sub16(cpu, x, hw), 2);
        rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
        if (rt_jb(cpu)) goto not_standing;
        cpu->cycles += 5;
        cpu->ax = enemylib_add16(cpu, enemylib_add16(cpu, x, hw), 2);
        rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
        if (rt_ja(cpu)) goto not_standing;
        cpu->cycles += 5;
        cpu->ax = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT));
        cpu->ax = enemylib_dec16(cpu, cpu->ax);
        rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
        if (rt_jne(cpu)) goto not_standing;
    }
    // CMP BYTE [SI+64],6; JA on; INC BYTE [SI+64]
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_SCRATCH, 6);
    if (!rt_ja(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, enemylib_inc8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH)));
    }
    // MOV BL,[SI+64]; MOV BH,0; SHL BX,1; MOV DX,CS:[BX+131Ch]; MOV AX,43; CALL 0016h
    cpu->cycles += 4;
    cpu->bx = enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->dx = enemylib_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + HIT_COUNT_WORDS));
    HOST(43, 0x12D6);
    cpu->cycles += 1;
    goto mode;
not_standing:
    // CMP BYTE [SI+64],0; JZ mode; SUB BYTE [SI+64],4; JNB mode; MOV BYTE [SI+64],0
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
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x12F0);
    // MOV BL,[SI+64]; MOV BH,0; SHL BX,1; MOV AX,CS:[BX+130Ch]; MOV [SI+40],AX; CALL 1687h
    cpu->cycles += 6;
    cpu->bx = enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->ax = enemylib_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + HIT_COUNT_HEIGHTS));
    enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    RT_NEAR_CALL(cpu, enemylib_hit_player, 0x1302);
    FAR_RETURN(0x1302);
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
