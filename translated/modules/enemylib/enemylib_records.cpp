// Object records: the slot of a record, a parent's record, taking a free
// record (first free, or the eighth free), filling it from the type's
// descriptor, re-typing and freeing it, and the far spawn entry.
#include "translated/modules/enemylib/enemylib.h"

static inline uint16_t cs16(CpuState* cpu, uint16_t off) { return enemylib_read16(cpu, cpu->cs, off); }
static inline uint8_t cs8(CpuState* cpu, uint16_t off) { return enemylib_read8(cpu, cpu->cs, off); }
static inline void rec8(CpuState* cpu, uint16_t field, uint8_t v) {
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}
static inline void rec16(CpuState* cpu, uint16_t field, uint16_t v) {
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->si + field), v);
}

// enemylib_slot_index:
//   0373 MOV AX,SI   0375 SUB AX,CS:[000Eh]   037A MOV CL,80h   037C DIV CL
//   037E MOV AH,AL   0380 RET
static void slot_index(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0373: break;
        case 0x0375: goto at_0375;
        case 0x037E: goto at_037e;
        default: goto at_0380;
    }
    cpu->cycles += 1;
    cpu->ax = cpu->si;
at_0375:
    cpu->cycles += 3;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, cs16(cpu, ENEMY_HOST_BX));
    rt_set_lo(&cpu->cx, 0x80);
    rt_div8(cpu, 0x80);
at_037e:
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
at_0380:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0373(CpuState* cpu) { slot_index(cpu, 0x0373); }
void enemylib_0375(CpuState* cpu) { slot_index(cpu, 0x0375); }
void enemylib_037e(CpuState* cpu) { slot_index(cpu, 0x037E); }
void enemylib_0380(CpuState* cpu) { slot_index(cpu, 0x0380); }

// enemylib_parent_record:
//   0381 PUSH AX   0382 MOV AL,[SI+22]; MOV AH,80h; MUL AH; ADD AX,CS:[000Eh];
//   MOV DI,AX; POP AX; RET
// A +22 of FFh (no parent) gives no record of the table; callers have a parent.
static void parent_record(CpuState* cpu, uint16_t at) {
    if (at == 0x0381) {
        cpu->cycles += 1;
        enemylib_push16(cpu, cpu->ax);
    }
    cpu->cycles += 7;
    rt_set_lo(&cpu->ax, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->si + ENEMY_OBJ_PARENT)));
    rt_set_hi(&cpu->ax, 0x80);
    rt_mul8(cpu, 0x80);
    cpu->ax = enemylib_add16(cpu, cpu->ax, cs16(cpu, ENEMY_HOST_BX));
    cpu->di = cpu->ax;
    cpu->ax = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

void enemylib_0381(CpuState* cpu) { parent_record(cpu, 0x0381); }
void enemylib_0382(CpuState* cpu) { parent_record(cpu, 0x0382); }

// enemylib_spawn_object (0392h) and enemylib_spawn_object_reserve (03D0h),
// which ends in the other's code:
//   0392 PUSH BX; PUSH SI; PUSH AX; PUSH CX; PUSH DX
//   0397 MOV DI,CS:[0010h]; MOV DS,DI; MOV DI,CS:[000Eh]; PUSH CX; MOV CX,24
//   03A7 CMP BYTE [DI+2],0; JNZ 03C0h
//   03AD POP CX; MOV SI,DI; CALL 0404h
//   03B3 MOV [SI+10],BH   03B6 MOV [SI+15],BL; MOV WORD [SI+62],FFFFh; JMP 03CAh
//   03C0 ADD DI,128; LOOP 03A7h
//   03C6 MOV DI,FFFFh; POP CX
//   03CA POP DX; POP CX; POP AX; POP SI; POP BX   03CF RET
//   03D0 PUSH BX; PUSH SI; PUSH AX; PUSH CX   03D4 PUSH DX; MOV DI,CS:[0010h]
//   03DA MOV DS,DI; MOV DI,CS:[000Eh]; PUSH CX; MOV CX,24; PUSH AX
//   03E6 XOR AX,AX
//   03E8 CMP BYTE [DI+2],1   03EC JZ 03F4h   03EE INC AX   03EF CMP AX,8
//   03F2 JZ 0401h
//   03F4 ADD DI,128   03F8 LOOP 03E8h
//   03FA MOV DI,FFFFh; POP AX; POP CX   03FF JMP 03CAh
//   0401 POP AX   0402 JMP 03ADh
static void spawn_object(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0392: break;
        case 0x03A7: goto at_03a7;
        case 0x03B6: goto at_03b6;
        case 0x03CF: goto at_03cf;
        case 0x03D0: goto at_03d0;
        case 0x03D4: goto at_03d4;
        case 0x03DA: goto at_03da;
        case 0x03E6: goto at_03e6;
        case 0x03E8: goto at_03e8;
        case 0x03EC: goto at_03ec;
        case 0x03EE: goto at_03ee;
        case 0x03EF: goto at_03ef;
        case 0x03F2: goto at_03f2;
        case 0x03F8: goto at_03f8;
        case 0x03FA: goto at_03fa;
        case 0x03FF: goto at_03ff;
        case 0x0401: goto at_0401;
        default: goto at_0402;
    }
    cpu->cycles += 10;
    enemylib_push16(cpu, cpu->bx);
    enemylib_push16(cpu, cpu->si);
    enemylib_push16(cpu, cpu->ax);
    enemylib_push16(cpu, cpu->cx);
    enemylib_push16(cpu, cpu->dx);
    cpu->di = cs16(cpu, ENEMY_HOST_DS);
    cpu->ds = cpu->di;
    cpu->di = cs16(cpu, ENEMY_HOST_BX);
    enemylib_push16(cpu, cpu->cx);
    cpu->cx = 24;
at_03a7:
    // CMP BYTE [DI+2],0; JNZ 03C0h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_IN_USE)), 0);
    if (rt_jne(cpu)) goto at_03c0;
at_03ad:
    // POP CX; MOV SI,DI; CALL 0404h
    cpu->cycles += 3;
    cpu->cx = enemylib_pop16(cpu);
    cpu->si = cpu->di;
    RT_NEAR_CALL(cpu, enemylib_init_object, 0x03B3);
    // MOV [SI+10],BH
    cpu->cycles += 1;
    rec8(cpu, ENEMY_OBJ_DIRECTION, rt_hi(cpu->bx));
at_03b6:
    // MOV [SI+15],BL; MOV WORD [SI+62],FFFFh; JMP 03CAh
    cpu->cycles += 3;
    rec8(cpu, ENEMY_OBJ_CARRIED, rt_lo(cpu->bx));
    rec16(cpu, ENEMY_OBJ_SPAWN_ID, 0xFFFF);
    goto at_03ca;
at_03c0:
    // ADD DI,128; LOOP 03A7h
    cpu->cycles += 2;
    cpu->di = enemylib_add16(cpu, cpu->di, 128);
    enemylib_poll(cpu, 0x03C4);
    if (--cpu->cx) goto at_03a7;
    // MOV DI,FFFFh; POP CX
    cpu->cycles += 2;
    cpu->di = 0xFFFF;
    cpu->cx = enemylib_pop16(cpu);
at_03ca:
    // POP DX; POP CX; POP AX; POP SI; POP BX
    cpu->cycles += 5;
    cpu->dx = enemylib_pop16(cpu);
    cpu->cx = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
    cpu->si = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
at_03cf:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return;

at_03d0:
    // PUSH BX; PUSH SI; PUSH AX; PUSH CX
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->bx);
    enemylib_push16(cpu, cpu->si);
    enemylib_push16(cpu, cpu->ax);
    enemylib_push16(cpu, cpu->cx);
at_03d4:
    // PUSH DX; MOV DI,CS:[0010h]
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->dx);
    cpu->di = cs16(cpu, ENEMY_HOST_DS);
at_03da:
    // MOV DS,DI; MOV DI,CS:[000Eh]; PUSH CX; MOV CX,24; PUSH AX
    cpu->cycles += 5;
    cpu->ds = cpu->di;
    cpu->di = cs16(cpu, ENEMY_HOST_BX);
    enemylib_push16(cpu, cpu->cx);
    cpu->cx = 24;
    enemylib_push16(cpu, cpu->ax);
at_03e6:
    // XOR AX,AX
    cpu->cycles += 1;
    cpu->ax = enemylib_logic16(cpu, 0);
at_03e8:
    // CMP BYTE [DI+2],1
    cpu->cycles += 1;
    rt_flags_cmp8(cpu, enemylib_read8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_IN_USE)), 1);
at_03ec:
    // JZ 03F4h
    cpu->cycles += 1;
    if (rt_je(cpu)) goto at_03f4;
at_03ee:
    // INC AX
    cpu->cycles += 1;
    cpu->ax = enemylib_inc16(cpu, cpu->ax);
at_03ef:
    // CMP AX,8
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, 8);
at_03f2:
    // JZ 0401h
    cpu->cycles += 1;
    if (rt_je(cpu)) goto at_0401;
at_03f4:
    // ADD DI,128
    cpu->cycles += 1;
    cpu->di = enemylib_add16(cpu, cpu->di, 128);
at_03f8:
    // LOOP 03E8h
    cpu->cycles += 1;
    enemylib_poll(cpu, 0x03F8);
    if (--cpu->cx) goto at_03e8;
at_03fa:
    // MOV DI,FFFFh; POP AX; POP CX
    cpu->cycles += 3;
    cpu->di = 0xFFFF;
    cpu->ax = enemylib_pop16(cpu);
    cpu->cx = enemylib_pop16(cpu);
at_03ff:
    // JMP 03CAh
    cpu->cycles += 1;
    enemylib_poll(cpu, 0x03FF);
    goto at_03ca;
at_0401:
    // POP AX
    cpu->cycles += 1;
    cpu->ax = enemylib_pop16(cpu);
at_0402:
    // JMP 03ADh
    cpu->cycles += 1;
    enemylib_poll(cpu, 0x0402);
    goto at_03ad;
}

void enemylib_0392(CpuState* cpu) { spawn_object(cpu, 0x0392); }
void enemylib_03a7(CpuState* cpu) { spawn_object(cpu, 0x03A7); }
void enemylib_03b6(CpuState* cpu) { spawn_object(cpu, 0x03B6); }
void enemylib_03cf(CpuState* cpu) { spawn_object(cpu, 0x03CF); }
void enemylib_03d0(CpuState* cpu) { spawn_object(cpu, 0x03D0); }
void enemylib_03d4(CpuState* cpu) { spawn_object(cpu, 0x03D4); }
void enemylib_03da(CpuState* cpu) { spawn_object(cpu, 0x03DA); }
void enemylib_03e6(CpuState* cpu) { spawn_object(cpu, 0x03E6); }
void enemylib_03e8(CpuState* cpu) { spawn_object(cpu, 0x03E8); }
void enemylib_03ec(CpuState* cpu) { spawn_object(cpu, 0x03EC); }
void enemylib_03ee(CpuState* cpu) { spawn_object(cpu, 0x03EE); }
void enemylib_03ef(CpuState* cpu) { spawn_object(cpu, 0x03EF); }
void enemylib_03f2(CpuState* cpu) { spawn_object(cpu, 0x03F2); }
void enemylib_03f8(CpuState* cpu) { spawn_object(cpu, 0x03F8); }
void enemylib_03fa(CpuState* cpu) { spawn_object(cpu, 0x03FA); }
void enemylib_03ff(CpuState* cpu) { spawn_object(cpu, 0x03FF); }
void enemylib_0401(CpuState* cpu) { spawn_object(cpu, 0x0401); }
void enemylib_0402(CpuState* cpu) { spawn_object(cpu, 0x0402); }

// enemylib_init_object (0404h-0512h): DS:SI = the record, AL = type, AH = +22,
// CX = x, DX = y.
//   0404 PUSH CX   0405 PUSH DI; PUSH ES; PUSH AX; MOV CX,DS   040A MOV ES,CX
//   040C MOV CX,64   040F MOV DI,SI; XOR AX,AX   0413 REP STOSW
//   0415 POP AX   0416 POP ES   0417 POP DI; POP CX; MOV [SI+14],AL; MOV [SI+22],AH
//   041F MOV [SI+42],CX; MOV [SI+46],DX; MOV AH,0; ADD AX,AX
//   0429 MOV BP,type_table   042C ADD BP,AX   042E MOV BP,CS:[BP]
//   0432 descriptor bytes and words to the record, each through AL or AX
//   (0436 the +1 store, 0440 byte 2, 044E byte 4, 0452 the +8 store, 0475 the
//   +25 store, 047F word 8, 048A the +40 store)
//   049B MOV BYTE [SI+17],0   049F MOV AL,CS:[BP+17]; MOV [SI+26],AL
//   04A6 CMP AL,FFh; JZ 04ADh; MOV [SI+17],AL
//   04AD MOV AX,CS; MOV [SI+50],AX   04B2 MOV [SI+54],AX; MOV [SI+58],AX
//   04B8 MOV AX,CS:[BP+18]; MOV [SI+52],AX; MOV AX,CS:[BP+20]; MOV [SI+56],AX
//   04C6 MOV AX,CS:[BP+22]; MOV [SI+60],AX; then the constant stores
//   (0503 the +44 store, 0508 the +48 store, 050D the spawn id)   0512 RET
static void init_object(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0404: break;
        case 0x0405: goto at_0405;
        case 0x040A: goto at_040a;
        case 0x040C: goto at_040c;
        case 0x040F: goto at_040f;
        case 0x0413: goto at_0413;
        case 0x0416: goto at_0416;
        case 0x0417: goto at_0417;
        case 0x041F: goto at_041f;
        case 0x0429: goto at_0429;
        case 0x042E: goto at_042e;
        case 0x0432: goto at_0432;
        case 0x0436: goto at_0436;
        case 0x0440: goto at_0440;
        case 0x044E: goto at_044e;
        case 0x0452: goto at_0452;
        case 0x0475: goto at_0475;
        case 0x047F: goto at_047f;
        case 0x048A: goto at_048a;
        case 0x049F: goto at_049f;
        case 0x04A6: goto at_04a6;
        case 0x04B2: goto at_04b2;
        case 0x04B8: goto at_04b8;
        case 0x04C6: goto at_04c6;
        case 0x0503: goto at_0503;
        case 0x0508: goto at_0508;
        case 0x050D: goto at_050d;
        default: goto at_0512;
    }
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->cx);
at_0405:
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->di);
    enemylib_push16(cpu, cpu->es);
    enemylib_push16(cpu, cpu->ax);
    cpu->cx = cpu->ds;
at_040a:
    cpu->cycles += 1;
    cpu->es = cpu->cx;
at_040c:
    cpu->cycles += 1;
    cpu->cx = 64;
at_040f:
    // MOV DI,SI; XOR AX,AX
    cpu->cycles += 2;
    cpu->di = cpu->si;
    cpu->ax = enemylib_logic16(cpu, 0);
at_0413:
    // REP STOSW (upwards from SI with DF clear, as the game leaves it)
    cpu->cycles += 1;
    rt_rep_stosw(cpu);
    cpu->cycles += 1;
    cpu->ax = enemylib_pop16(cpu);
at_0416:
    cpu->cycles += 1;
    cpu->es = enemylib_pop16(cpu);
at_0417:
    cpu->cycles += 4;
    cpu->di = enemylib_pop16(cpu);
    cpu->cx = enemylib_pop16(cpu);
    rec8(cpu, ENEMY_OBJ_TYPE, rt_lo(cpu->ax));
    rec8(cpu, ENEMY_OBJ_PARENT, rt_hi(cpu->ax));
at_041f:
    // MOV [SI+42],CX; MOV [SI+46],DX; MOV AH,0; ADD AX,AX
    cpu->cycles += 4;
    rec16(cpu, ENEMY_OBJ_X, cpu->cx);
    rec16(cpu, ENEMY_OBJ_Y, cpu->dx);
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = enemylib_add16(cpu, cpu->ax, cpu->ax);
at_0429:
    // MOV BP,type_table; ADD BP,AX
    cpu->cycles += 2;
    cpu->bp = enemylib_layout(cpu)->type_table;
    cpu->bp = enemylib_add16(cpu, cpu->bp, cpu->ax);
at_042e:
    // MOV BP,CS:[BP]
    cpu->cycles += 1;
    cpu->bp = cs16(cpu, cpu->bp);
at_0432:
    // MOV AL,CS:[BP+0]
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, cs8(cpu, cpu->bp));
at_0436:
    // MOV [SI+1],AL; MOV AL,CS:[BP+1]; MOV [SI+3],AL
    cpu->cycles += 3;
    rec8(cpu, ENEMY_OBJ_CLASS, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 1)));
    rec8(cpu, ENEMY_OBJ_STRENGTH, rt_lo(cpu->ax));
at_0440:
    // bytes 2 and 3 to +4 and +5
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 2)));
    rec8(cpu, ENEMY_OBJ_GRAVITY, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 3)));
    rec8(cpu, ENEMY_OBJ_MAP_COLLISION, rt_lo(cpu->ax));
at_044e:
    // MOV AL,CS:[BP+4]
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 4)));
at_0452:
    // +8; bytes 5, 6, 7, 14 to +9, +16, +18, +24; byte 15
    cpu->cycles += 10;
    rec8(cpu, ENEMY_OBJ_FLAGS, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 5)));
    rec8(cpu, ENEMY_OBJ_CONTACT, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 6)));
    rec8(cpu, ENEMY_OBJ_GROUP, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 7)));
    rec8(cpu, ENEMY_OBJ_OFF_SCREEN, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 14)));
    rec8(cpu, ENEMY_OBJ_BEHAVIOUR_24, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 15)));
at_0475:
    // +25; byte 16 to +30
    cpu->cycles += 3;
    rec8(cpu, ENEMY_OBJ_ALWAYS_RUN, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 16)));
    rec8(cpu, ENEMY_OBJ_BEHAVIOUR_30, rt_lo(cpu->ax));
at_047f:
    // word 8 to +38; word 10
    cpu->cycles += 3;
    cpu->ax = cs16(cpu, (uint16_t)(cpu->bp + 8));
    rec16(cpu, ENEMY_OBJ_HALF_WIDTH, cpu->ax);
    cpu->ax = cs16(cpu, (uint16_t)(cpu->bp + 10));
at_048a:
    // +40; bytes 12, 13 to +19, +20; MOV BYTE [SI+17],0
    cpu->cycles += 6;
    rec16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 12)));
    rec8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 13)));
    rec8(cpu, ENEMY_OBJ_SPEED_Y, rt_lo(cpu->ax));
    rec8(cpu, ENEMY_OBJ_MODE, 0);
at_049f:
    // MOV AL,CS:[BP+17]; MOV [SI+26],AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 17)));
    rec8(cpu, ENEMY_OBJ_ANIM_SET, rt_lo(cpu->ax));
at_04a6:
    // CMP AL,FFh; JZ 04ADh
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (!rt_je(cpu)) {
        // MOV [SI+17],AL
        cpu->cycles += 1;
        rec8(cpu, ENEMY_OBJ_MODE, rt_lo(cpu->ax));
    }
    // MOV AX,CS; MOV [SI+50],AX
    cpu->cycles += 2;
    cpu->ax = cpu->cs;
    rec16(cpu, ENEMY_OBJ_AUX_SEG, cpu->ax);
at_04b2:
    cpu->cycles += 2;
    rec16(cpu, ENEMY_OBJ_EXIT_SEG, cpu->ax);
    rec16(cpu, ENEMY_OBJ_TICK_SEG, cpu->ax);
at_04b8:
    cpu->cycles += 4;
    cpu->ax = cs16(cpu, (uint16_t)(cpu->bp + 18));
    rec16(cpu, ENEMY_OBJ_AUX_OFF, cpu->ax);
    cpu->ax = cs16(cpu, (uint16_t)(cpu->bp + 20));
    rec16(cpu, ENEMY_OBJ_EXIT_OFF, cpu->ax);
at_04c6:
    // word 22 to +60; +23 = 0, +0 = 1, +21 = 0, +2 = 1, +6, +7, +11, +12, +13,
    // +15 = 0; words +32, +34, +36 = 0
    cpu->cycles += 15;
    cpu->ax = cs16(cpu, (uint16_t)(cpu->bp + 22));
    rec16(cpu, ENEMY_OBJ_TICK_OFF, cpu->ax);
    rec8(cpu, ENEMY_OBJ_STATE, 0);
    rec8(cpu, ENEMY_OBJ_IN_VIEW, 1);
    rec8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
    rec8(cpu, ENEMY_OBJ_IN_USE, 1);
    rec8(cpu, ENEMY_OBJ_BLOCKED, 0);
    rec8(cpu, ENEMY_OBJ_ON_GROUND, 0);
    rec8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    rec8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    rec8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    rec8(cpu, ENEMY_OBJ_CARRIED, 0);
    rec16(cpu, ENEMY_OBJ_FRAME, 0);
    rec16(cpu, ENEMY_OBJ_DX, 0);
    rec16(cpu, ENEMY_OBJ_DY, 0);
at_0503:
    cpu->cycles += 1;
    rec16(cpu, ENEMY_OBJ_X_FRACTION, 0x8000);
at_0508:
    cpu->cycles += 1;
    rec16(cpu, ENEMY_OBJ_Y_FRACTION, 0x8000);
at_050d:
    cpu->cycles += 1;
    rec16(cpu, ENEMY_OBJ_SPAWN_ID, 0xFFFF);
at_0512:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0404(CpuState* cpu) { init_object(cpu, 0x0404); }
void enemylib_0405(CpuState* cpu) { init_object(cpu, 0x0405); }
void enemylib_040a(CpuState* cpu) { init_object(cpu, 0x040A); }
void enemylib_040c(CpuState* cpu) { init_object(cpu, 0x040C); }
void enemylib_040f(CpuState* cpu) { init_object(cpu, 0x040F); }
void enemylib_0413(CpuState* cpu) { init_object(cpu, 0x0413); }
void enemylib_0416(CpuState* cpu) { init_object(cpu, 0x0416); }
void enemylib_0417(CpuState* cpu) { init_object(cpu, 0x0417); }
void enemylib_041f(CpuState* cpu) { init_object(cpu, 0x041F); }
void enemylib_0429(CpuState* cpu) { init_object(cpu, 0x0429); }
void enemylib_042e(CpuState* cpu) { init_object(cpu, 0x042E); }
void enemylib_0432(CpuState* cpu) { init_object(cpu, 0x0432); }
void enemylib_0436(CpuState* cpu) { init_object(cpu, 0x0436); }
void enemylib_0440(CpuState* cpu) { init_object(cpu, 0x0440); }
void enemylib_044e(CpuState* cpu) { init_object(cpu, 0x044E); }
void enemylib_0452(CpuState* cpu) { init_object(cpu, 0x0452); }
void enemylib_0475(CpuState* cpu) { init_object(cpu, 0x0475); }
void enemylib_047f(CpuState* cpu) { init_object(cpu, 0x047F); }
void enemylib_048a(CpuState* cpu) { init_object(cpu, 0x048A); }
void enemylib_049f(CpuState* cpu) { init_object(cpu, 0x049F); }
void enemylib_04a6(CpuState* cpu) { init_object(cpu, 0x04A6); }
void enemylib_04b2(CpuState* cpu) { init_object(cpu, 0x04B2); }
void enemylib_04b8(CpuState* cpu) { init_object(cpu, 0x04B8); }
void enemylib_04c6(CpuState* cpu) { init_object(cpu, 0x04C6); }
void enemylib_0503(CpuState* cpu) { init_object(cpu, 0x0503); }
void enemylib_0508(CpuState* cpu) { init_object(cpu, 0x0508); }
void enemylib_050d(CpuState* cpu) { init_object(cpu, 0x050D); }
void enemylib_0512(CpuState* cpu) { init_object(cpu, 0x0512); }

// enemylib_free_object: MOV BYTE [SI+2],0; RET
void enemylib_0581(CpuState* cpu) {
    cpu->cycles += 2;
    rec8(cpu, ENEMY_OBJ_IN_USE, 0);
    rt_ret(cpu, 0);
}

// enemylib_change_type: MOV CX,[SI+42]; MOV DX,[SI+46]; CALL 0404h; RET
void enemylib_0740(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->cx = enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->si + ENEMY_OBJ_X));
    cpu->dx = enemylib_read16(cpu, cpu->ds, (uint16_t)(cpu->si + ENEMY_OBJ_Y));
    RT_NEAR_CALL(cpu, enemylib_init_object, 0x0749);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_spawn_object_far: CALL 0032h; CALL 0392h; RETF
void enemylib_0c89(CpuState* cpu) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_save_host_regs, 0x0C8C);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_spawn_object, 0x0C8F);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
