// The host link: the call of a host service through the dispatcher that the
// main program's registers name, and the saving of those registers.
#include "translated/modules/enemylib/enemylib.h"

// enemylib_call_host (0016h-002Dh), from the instruction at `at`:
//   0016 PUSH AX              0017 MOV AX,CS:[000Ch]   001B MOV CS:[0030h],AX
//   001F MOV AX,CS:[000Ah]    0023 MOV CS:[002Eh],AX   0027 POP AX
//   0028 CALL FAR CS:[002Eh]  002D RET
static void call_host(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0016: break;
        case 0x0017: goto at_0017;
        case 0x001B: goto at_001b;
        case 0x001F: goto at_001f;
        case 0x0023: goto at_0023;
        case 0x0027: goto at_0027;
        case 0x0028: goto at_0028;
        default: goto at_002d;
    }
    // PUSH AX
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->ax);
at_0017:
    // MOV AX,CS:[000Ch]
    cpu->cycles += 1;
    cpu->ax = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_ES);
at_001b:
    // MOV CS:[0030h],AX
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_POINTER_SEG, cpu->ax);
at_001f:
    // MOV AX,CS:[000Ah]
    cpu->cycles += 1;
    cpu->ax = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DI);
at_0023:
    // MOV CS:[002Eh],AX
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_POINTER, cpu->ax);
at_0027:
    // POP AX
    cpu->cycles += 1;
    cpu->ax = enemylib_pop16(cpu);
at_0028:
    // CALL FAR CS:[002Eh]
    cpu->cycles += 1;
    rt_far_call_ptr(cpu, cpu->cs, ENEMY_HOST_POINTER, 0x002D);
at_002d:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0016(CpuState* cpu) { call_host(cpu, 0x0016); }
void enemylib_0017(CpuState* cpu) { call_host(cpu, 0x0017); }
void enemylib_001b(CpuState* cpu) { call_host(cpu, 0x001B); }
void enemylib_001f(CpuState* cpu) { call_host(cpu, 0x001F); }
void enemylib_0023(CpuState* cpu) { call_host(cpu, 0x0023); }
void enemylib_0027(CpuState* cpu) { call_host(cpu, 0x0027); }
void enemylib_0028(CpuState* cpu) { call_host(cpu, 0x0028); }
void enemylib_002d(CpuState* cpu) { call_host(cpu, 0x002D); }

// enemylib_save_host_regs (0032h-0050h), with enemylib_set_camera from 0046h:
//   0032 MOV CS:[000Ah],DI   0037 MOV CS:[000Ch],ES   003C MOV CS:[000Eh],BX
//   0041 MOV CS:[0010h],DS   0046 MOV CS:[0012h],CX   004B MOV CS:[0014h],DX
//   0050 RET
// No register and no flag changes.
static void save_host_regs(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0032: break;
        case 0x0037: goto at_0037;
        case 0x003C: goto at_003c;
        case 0x0046: goto at_0046;
        default: goto at_0050;
    }
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_DI, cpu->di);
at_0037:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_ES, cpu->es);
at_003c:
    cpu->cycles += 2;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_BX, cpu->bx);
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_DS, cpu->ds);
at_0046:
    cpu->cycles += 2;
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_CX, cpu->cx);
    enemylib_write16(cpu, cpu->cs, ENEMY_HOST_DX, cpu->dx);
at_0050:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void enemylib_0032(CpuState* cpu) { save_host_regs(cpu, 0x0032); }
void enemylib_0037(CpuState* cpu) { save_host_regs(cpu, 0x0037); }
void enemylib_003c(CpuState* cpu) { save_host_regs(cpu, 0x003C); }
void enemylib_0046(CpuState* cpu) { save_host_regs(cpu, 0x0046); }
void enemylib_0050(CpuState* cpu) { save_host_regs(cpu, 0x0050); }
