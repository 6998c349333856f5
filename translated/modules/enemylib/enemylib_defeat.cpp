// Defeat, outcomes and end behaviours: the type changes of a beaten or
// leaving object (types 17, 18-20, 21 and 23, each rebuilt from the new
// type's descriptor in place), the far-called end behaviours that drop what
// the object carries and turn it into another type or let it vanish, the
// turn back, and the defeat with the outcome action that the type's word of
// the outcome table names.
#include "runtime/core/log.h"
#include "translated/modules/enemylib/enemylib.h"

int enemylib_effect_call(CpuState* cpu, uint16_t n, uint16_t ret) {
    // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,n; CALL 0016h
    cpu->cycles += 6;
    enemylib_push16(cpu, cpu->bx);
    enemylib_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    cpu->bx = n;
    return rt_near_call(cpu, enemylib_call_host, ret);
}

int enemylib_effect(CpuState* cpu, uint16_t n, uint16_t ret) {
    if (enemylib_effect_call(cpu, n, ret)) return 1;
    // POP DX; POP BX
    cpu->cycles += 2;
    cpu->dx = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
    return 0;
}

namespace {

// The end of every enemylib_become_* routine: CALL 0740h (returning to
// `ret`); MOV BYTE [SI+15],FFh; RET.
void become_end(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_change_type, ret);
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_CARRIED, 0xFF);
    rt_ret(cpu, 0);
}

// enemylib_become_type21 (082Dh), _type23 (083Ah, 083Dh with AH as found)
// and _type17 (0847h): MOV AH,[SI+22]; MOV AL,type; then the common end.
void become(CpuState* cpu, uint8_t type, uint16_t change_return, bool load_parent) {
    if (load_parent) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_PARENT));
    }
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, type);
    become_end(cpu, change_return);
}

// enemylib_become_type18_20 (0814h), entries 0817h (the service with DH as
// found) and 0820h (type 18 + AL as found):
//   0814 PUSH DX   0815 MOV DH,3   0817 MOV AX,23   081A CALL 0016h
//   081D MOV AL,DL   081F POP DX   0820 MOV AH,[SI+22]   0823 ADD AL,18
//   0825 CALL 0740h   0828 MOV BYTE [SI+15],FFh   082C RET
void become_type18_20(CpuState* cpu, uint16_t at) {
    if (at == 0x0820) goto at_0820;
    if (at == 0x0814) {
        cpu->cycles += 2;
        enemylib_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, 3);
    }
    // MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    ENEMYLIB_HOST(23, 0x081D);
    // MOV AL,DL; POP DX
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, rt_lo(cpu->dx));
    cpu->dx = enemylib_pop16(cpu);
at_0820:
    // MOV AH,[SI+22]; ADD AL,18
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemylib_add8(cpu, rt_lo(cpu->ax), 18));
    rt_set_hi(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_PARENT));
    become_end(cpu, 0x0828);
}

// CALL 0032h; CALL 07A1h: the start of every end behaviour, the calls
// returning to start + 3 and start + 6. Nonzero: return at once.
int end_start(CpuState* cpu, uint16_t start) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, enemylib_drop_carried, (uint16_t)(start + 6));
}

// CALL to a near routine that ends a block, returning to `ret`.
#define CALL(fn, ret)                   \
    do {                                \
        cpu->cycles += 1;               \
        RT_NEAR_CALL(cpu, (fn), (ret)); \
    } while (0)

// POP DX; POP BX; RETF: the tails 09E8h and 0A01h.
void restore_far_return(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->dx = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
    rt_retf(cpu, 0);
}

void lone_retf(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// One of the 17 outcome actions: the first service with its registers, then
// the effect with BX and DX kept around it.
enum OutcomeLoad : uint8_t {
    LOAD_DX,     // MOV DX,value (3 bytes)
    LOAD_DL,     // MOV DL,value (2 bytes), DH as found
    LOAD_DH_DL,  // MOV DH,value >> 8; MOV DL,value (4 bytes)
};
enum OutcomeReg : uint8_t { SET_DH, SET_AX, SET_BX };
struct Outcome {
    uint16_t start;
    uint8_t service;
    OutcomeLoad load;
    uint16_t value;
    uint8_t effect;
    OutcomeReg order[3];  // the order of the effect's three loads
};
// Every action loads BX, then DH, then AX for its effect.
#define BDA {SET_BX, SET_DH, SET_AX}
const Outcome outcomes[17] = {
    {0x0ADC, 4, LOAD_DH_DL, 0x0001, 0x20, BDA},
    {0x0AF6, 4, LOAD_DH_DL, 0x0101, 0x20, BDA},
    {0x0B10, 4, LOAD_DH_DL, 0x0201, 0x20, BDA},
    {0x0B2A, 4, LOAD_DH_DL, 0x0301, 0x20, BDA},
    {0x0B44, 1, LOAD_DX, 10, 0x13, BDA},
    {0x0B5D, 3, LOAD_DL, 6, 0x2B, BDA},
    {0x0B75, 2, LOAD_DL, 1, 0x2D, BDA},
    {0x0B8D, 21, LOAD_DL, 1, 0x13, BDA},
    {0x0BA5, 21, LOAD_DL, 2, 0x13, BDA},
    {0x0BBD, 21, LOAD_DL, 3, 0x13, BDA},
    {0x0BD5, 21, LOAD_DL, 4, 0x13, BDA},
    {0x0BED, 22, LOAD_DL, 1, 0x20, BDA},
    {0x0C05, 22, LOAD_DL, 10, 0x20, BDA},
    {0x0C1D, 29, LOAD_DX, 1600, 0x13, BDA},
    {0x0C36, 22, LOAD_DL, 50, 0x13, BDA},
    {0x0C4E, 29, LOAD_DX, 8000, 0x13, BDA},
    {0x0C67, 1, LOAD_DX, 500, 0x13, BDA},
};
#undef BDA

// Bytes of each load of the effect's set-up.
const uint8_t reg_load_bytes[3] = {2, 3, 3};

//   start: the load(s) of the first service; MOV AX,service; CALL 0016h
//   p:     PUSH BX; PUSH DX; the three loads in the action's order; CALL 0016h
//   p+13:  POP DX; POP BX   p+15: RET
// Every instruction boundary is a point to begin at.
void outcome(CpuState* cpu, const Outcome* o, uint16_t at) {
    const uint16_t load_bytes = o->load == LOAD_DX ? 3 : o->load == LOAD_DL ? 2 : 4;
    const uint16_t service_call = (uint16_t)(o->start + load_bytes + 3);
    const uint16_t p = (uint16_t)(service_call + 3);
    uint16_t setup[4];
    setup[0] = (uint16_t)(p + 2);
    for (int i = 0; i < 3; i++) setup[i + 1] = (uint16_t)(setup[i] + reg_load_bytes[o->order[i]]);
    const uint16_t effect_call = setup[3], pops = (uint16_t)(p + 13), ret = (uint16_t)(p + 15);
    int from = 0;  // the first load of the set-up to run
    if (at == o->start) {
        // the load(s); MOV AX,service; CALL 0016h
        cpu->cycles += o->load == LOAD_DH_DL ? 4 : 3;
        if (o->load == LOAD_DX) cpu->dx = o->value;
        if (o->load == LOAD_DH_DL) rt_set_hi(&cpu->dx, (uint8_t)(o->value >> 8));
        if (o->load != LOAD_DX) rt_set_lo(&cpu->dx, (uint8_t)o->value);
        cpu->ax = o->service;
        RT_NEAR_CALL(cpu, enemylib_call_host, p);
    } else if (at == (uint16_t)(service_call - 3)) {
        // MOV AX,service; CALL 0016h
        cpu->cycles += 2;
        cpu->ax = o->service;
        RT_NEAR_CALL(cpu, enemylib_call_host, p);
    } else if (at == service_call) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, enemylib_call_host, p);
    } else if (at == pops) {
        goto at_pops;
    } else if (at == ret) {
        goto at_ret;
    } else if (at == effect_call) {
        from = 3;
        goto at_setup;
    } else if (at != p) {
        for (from = 0; from < 3 && setup[from] != at; from++) {
        }
        if (from == 3) rt_fatal("enemy library: no outcome action begins at %04Xh", at);
        goto at_setup;
    }
    // PUSH BX; PUSH DX
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->bx);
    enemylib_push16(cpu, cpu->dx);
at_setup:
    // the loads of DH = 0, AX = 12 and BX = the effect; CALL 0016h
    cpu->cycles += (uint64_t)(3 - from + 1);
    for (int i = from; i < 3; i++) {
        if (o->order[i] == SET_DH) rt_set_hi(&cpu->dx, 0);
        if (o->order[i] == SET_AX) cpu->ax = 12;
        if (o->order[i] == SET_BX) cpu->bx = o->effect;
    }
    RT_NEAR_CALL(cpu, enemylib_call_host, pops);
at_pops:
    // POP DX; POP BX
    cpu->cycles += 2;
    cpu->dx = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
at_ret:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The outcome action that holds `at`.
void outcome_at(CpuState* cpu, uint16_t at) {
    int i = 16;
    while (i > 0 && outcomes[i].start > at) i--;
    outcome(cpu, &outcomes[i], at);
}

}  // namespace

void enemylib_0814(CpuState* cpu) { become_type18_20(cpu, 0x0814); }
void enemylib_0817(CpuState* cpu) { become_type18_20(cpu, 0x0817); }
void enemylib_0820(CpuState* cpu) { become_type18_20(cpu, 0x0820); }
// 082D MOV AH,[SI+22]; MOV AL,21; CALL 0740h; MOV BYTE [SI+15],FFh; RET
void enemylib_082d(CpuState* cpu) { become(cpu, 21, 0x0835, true); }
void enemylib_083a(CpuState* cpu) { become(cpu, 23, 0x0842, true); }
void enemylib_083d(CpuState* cpu) { become(cpu, 23, 0x0842, false); }
void enemylib_0847(CpuState* cpu) { become(cpu, 17, 0x084F, true); }

// enemylib_die_vanish (0999h): the object keeps its type; mode 0 with
// animation set 2, stopped, effect 1Ch; its own RETF at 09B8h.
void enemylib_0999(CpuState* cpu) {
    if (end_start(cpu, 0x0999)) return;
    // MOV AL,2; XOR AH,AH; CALL 074Ah (the flags of the XOR reach service 12)
    cpu->cycles += 3;
    cpu->ax = 0x0002;
    enemylib_logic8(cpu, 0);
    RT_NEAR_CALL(cpu, enemylib_set_mode, 0x09A6);
    CALL(enemylib_stop_object, 0x09A9);
    if (enemylib_effect(cpu, 0x1C, 0x09B6)) return;
    lone_retf(cpu);
}

// The RETF of enemylib_die_vanish.
void enemylib_09b8(CpuState* cpu) { lone_retf(cpu); }

// The three ends that turn the object into another type: CALL 0814h, 082Dh
// or 0847h (returning to start + 9), the effect, then POP DX; POP BX; RETF
// (at start + 16h: the tail 09E8h or 0A01h, RETF 09D1h).
static void die_as(CpuState* cpu, uint16_t start, TranslatedFn become, uint16_t effect) {
    if (end_start(cpu, start)) return;
    CALL(become, (uint16_t)(start + 9));
    if (enemylib_effect_call(cpu, effect, (uint16_t)(start + 0x16))) return;
    restore_far_return(cpu);
}
// enemylib_die_type18_20 (09B9h): types 18-20, effect 1Bh.
void enemylib_09b9(CpuState* cpu) { die_as(cpu, 0x09B9, enemylib_become_type18_20, 0x1B); }
// enemylib_die_type21 (09D2h): type 21, effect 2Ch; its tail at 09E8h is
// entered by other overlays' stage code with BX and DX pushed.
void enemylib_09d2(CpuState* cpu) { die_as(cpu, 0x09D2, enemylib_become_type21, 0x2C); }
void enemylib_09e8(CpuState* cpu) { restore_far_return(cpu); }
// enemylib_die_type17_effect (09EBh): type 17, effect 1Bh; its tail at 0A01h.
void enemylib_09eb(CpuState* cpu) { die_as(cpu, 0x09EB, enemylib_become_type17, 0x1B); }
void enemylib_0a01(CpuState* cpu) { restore_far_return(cpu); }

// enemylib_die_type18_20_keep_motion (0A04h): types 18-20 with the dying
// object's gravity flag, fall speed, direction and speeds, put back after the
// effect; 0A20h from the push of DX (BX pushed already).
//   0A0A MOV AL,[SI+4]; MOV AH,[SI+21]; PUSH AX; MOV AL,[SI+10]; PUSH AX;
//   MOV AL,[SI+19]; MOV AH,[SI+20]; PUSH AX; CALL 0814h
//   0A1F PUSH BX   0A20 PUSH DX; the effect 1Bh; POP DX; POP BX
//   0A2E POP AX; MOV [SI+19],AL; MOV [SI+20],AH; POP AX; MOV [SI+10],AL;
//   POP AX; MOV [SI+4],AL; MOV [SI+21],AH   0A40 RETF
static void keep_motion(CpuState* cpu, uint16_t at) {
    if (at == 0x0A20) {
        cpu->cycles += 1;
        enemylib_push16(cpu, cpu->dx);
        goto effect;
    }
    if (end_start(cpu, 0x0A04)) return;
    cpu->cycles += 9;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_GRAVITY));
    rt_set_hi(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_FALL_SPEED));
    enemylib_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemylib_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X));
    rt_set_hi(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_Y));
    enemylib_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, enemylib_become_type18_20, 0x0A1F);
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->bx);
    enemylib_push16(cpu, cpu->dx);
effect:
    // MOV DH,0; MOV AX,12; MOV BX,1Bh; CALL 0016h
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->ax = 12;
    cpu->bx = 0x1B;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x0A2C);
    cpu->cycles += 11;
    cpu->dx = enemylib_pop16(cpu);
    cpu->bx = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
    enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
    enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_Y, rt_hi(cpu->ax));
    cpu->ax = enemylib_pop16(cpu);
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    cpu->ax = enemylib_pop16(cpu);
    enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, rt_lo(cpu->ax));
    enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, rt_hi(cpu->ax));
    rt_retf(cpu, 0);
}
void enemylib_0a04(CpuState* cpu) { keep_motion(cpu, 0x0A04); }
void enemylib_0a20(CpuState* cpu) { keep_motion(cpu, 0x0A20); }

// enemylib_reverse_step (0A41h; 0A44h without the register save): turn by
// 128 and step; from direction 0 or 128 the new step is also added to the
// position at once and +64 = 1.
//   0A44 MOV AL,[SI+10]; AND AL,7Fh; JNZ 0A64h; ADD BYTE [SI+10],80h;
//   CALL 0652h   0A52 MOV AX,[SI+34]; ADD [SI+42],AX; MOV AX,[SI+36];
//   ADD [SI+46],AX; MOV BYTE [SI+64],1; RETF
//   0A64 ADD BYTE [SI+10],80h; CALL 0652h   0A6B RETF
static void reverse_step(CpuState* cpu, uint16_t at) {
    if (at == 0x0A41) CALL(enemylib_save_host_regs, 0x0A44);
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION) & 0x7F));
    const bool vertical = rt_je(cpu);
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    if (vertical) {
        RT_NEAR_CALL(cpu, enemylib_step_direction, 0x0A52);
        cpu->cycles += 5;
        cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_DX);
        enemylib_set_obj16(cpu, ENEMY_OBJ_X, enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->ax));
        cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_DY);
        enemylib_set_obj16(cpu, ENEMY_OBJ_Y, enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
        enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    } else {
        RT_NEAR_CALL(cpu, enemylib_step_direction, 0x0A6B);
    }
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
void enemylib_0a41(CpuState* cpu) { reverse_step(cpu, 0x0A41); }
void enemylib_0a44(CpuState* cpu) { reverse_step(cpu, 0x0A44); }

// enemylib_far_return: a lone RETF.
void enemylib_0a6c(CpuState* cpu) { lone_retf(cpu); }

// enemylib_die_type17 (0A75h): type 17, then service 5; RETF at 0A84h.
void enemylib_0a75(CpuState* cpu) {
    if (end_start(cpu, 0x0A75)) return;
    CALL(enemylib_become_type17, 0x0A7E);
    cpu->cycles += 2;
    ENEMYLIB_HOST(5, 0x0A84);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemylib_defeat (0A86h): class exactly 1 runs the type's outcome action,
// the word of the outcome table at 0AA2h + 2 x type (the type is not checked
// against the table's room, as in the game); then type 17.
//   0A86 CALL 0032h   0A89 CMP BYTE [SI+1],1; JNZ 0A9Eh   0A8F MOV AH,0;
//   MOV AL,[SI+14]; ADD AX,AX; MOV BX,0AA2h; ADD BX,AX; CALL CS:[BX]
//   0A9E CALL 0847h   0AA1 RETF
void enemylib_0a86(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x0A89);
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_CLASS, 1);
    if (rt_je(cpu)) {
        cpu->cycles += 6;
        rt_set_hi(&cpu->ax, 0);
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_TYPE));
        cpu->ax = enemylib_add16(cpu, cpu->ax, cpu->ax);
        cpu->bx = ENEMY_OUTCOME_TABLE;
        cpu->bx = enemylib_add16(cpu, cpu->bx, cpu->ax);
        RT_NEAR_CALL_INDIRECT(cpu, enemylib_read16(cpu, cpu->cs, cpu->bx), 0x0A9E);
    }
    CALL(enemylib_become_type17, 0x0AA1);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

#define ENEMYLIB_OUTCOME_(off, name) \
    void enemylib_##name(CpuState* cpu) { outcome_at(cpu, off); }
ENEMYLIB_OUTCOME_(0x0ADC, 0adc)
ENEMYLIB_OUTCOME_(0x0AE8, 0ae8)
ENEMYLIB_OUTCOME_(0x0AF6, 0af6)
ENEMYLIB_OUTCOME_(0x0B00, 0b00)
ENEMYLIB_OUTCOME_(0x0B10, 0b10)
ENEMYLIB_OUTCOME_(0x0B2A, 0b2a)
ENEMYLIB_OUTCOME_(0x0B44, 0b44)
ENEMYLIB_OUTCOME_(0x0B5D, 0b5d)
ENEMYLIB_OUTCOME_(0x0B6F, 0b6f)
ENEMYLIB_OUTCOME_(0x0B72, 0b72)
ENEMYLIB_OUTCOME_(0x0B74, 0b74)
ENEMYLIB_OUTCOME_(0x0B75, 0b75)
ENEMYLIB_OUTCOME_(0x0B84, 0b84)
ENEMYLIB_OUTCOME_(0x0B87, 0b87)
ENEMYLIB_OUTCOME_(0x0B8D, 0b8d)
ENEMYLIB_OUTCOME_(0x0BA5, 0ba5)
ENEMYLIB_OUTCOME_(0x0BBD, 0bbd)
ENEMYLIB_OUTCOME_(0x0BD5, 0bd5)
ENEMYLIB_OUTCOME_(0x0BED, 0bed)
ENEMYLIB_OUTCOME_(0x0C04, 0c04)
ENEMYLIB_OUTCOME_(0x0C05, 0c05)
ENEMYLIB_OUTCOME_(0x0C17, 0c17)
ENEMYLIB_OUTCOME_(0x0C1D, 0c1d)
ENEMYLIB_OUTCOME_(0x0C36, 0c36)
ENEMYLIB_OUTCOME_(0x0C40, 0c40)
ENEMYLIB_OUTCOME_(0x0C4E, 0c4e)
ENEMYLIB_OUTCOME_(0x0C54, 0c54)
ENEMYLIB_OUTCOME_(0x0C67, 0c67)
ENEMYLIB_OUTCOME_(0x0C75, 0c75)
#undef ENEMYLIB_OUTCOME_

// The far routine at 0C81h: CALL 0032h; MOV BYTE [SI+64],1; RETF.
void enemylib_0c81(CpuState* cpu) {
    CALL(enemylib_save_host_regs, 0x0C84);
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 1);
    rt_retf(cpu, 0);
}

// The lone RET after the last outcome action.
void enemylib_0c80(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_behave_none (1090h): a lone RETF, the end that the behaviour
// entries jump to.
void enemylib_1090(CpuState* cpu) { lone_retf(cpu); }
