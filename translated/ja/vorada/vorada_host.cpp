// The host link: the far pointers that the scene entry hands over, and the
// stub through which every routine of the overlay calls the main program's
// story services.
#include "translated/ja/vorada/vorada.h"

// vorada_call_host from `at` (000Eh start, 000Fh, 0013h, 0017h, 0020h).
// AX = the service number; every register reaches the host as it stands,
// and the host's results come back as it leaves them.
static void call_host_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x000E:
        // PUSH AX
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->ax);
        [[fallthrough]];
    case 0x000F:
        // MOV AX,CS:[30CCh]
        cpu->cycles += 1;
        cpu->ax = vorada_read16(cpu, cpu->cs, VORADA_SERVICE_SEG);
        [[fallthrough]];
    case 0x0013:
        // MOV CS:[30C8h],AX
        cpu->cycles += 1;
        vorada_write16(cpu, cpu->cs, VORADA_CALL_SEG, cpu->ax);
        [[fallthrough]];
    case 0x0017:
        // MOV AX,CS:[30CAh]; MOV CS:[30C6h],AX; POP AX
        cpu->cycles += 3;
        cpu->ax = vorada_read16(cpu, cpu->cs, VORADA_SERVICE_OFF);
        vorada_write16(cpu, cpu->cs, VORADA_CALL_OFF, cpu->ax);
        cpu->ax = vorada_pop16(cpu);
        [[fallthrough]];
    default:
        // CALL FAR CS:[30C6h]
        cpu->cycles += 1;
        rt_far_call_ptr(cpu, cpu->cs, VORADA_CALL_OFF, VORADA_CALL_HOST_RETURN);
        // (0025h) RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
    }
}

void vorada_000e(CpuState* cpu) { call_host_from(cpu, 0x000E); }
void vorada_000f(CpuState* cpu) { call_host_from(cpu, 0x000F); }
void vorada_0013(CpuState* cpu) { call_host_from(cpu, 0x0013); }
void vorada_0017(CpuState* cpu) { call_host_from(cpu, 0x0017); }
void vorada_0020(CpuState* cpu) { call_host_from(cpu, 0x0020); }
// RET: where the host's far return lands.
void vorada_0025(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// vorada_set_host from `at`: SI and DS become the host service entry; ES:DI
// is rounded up to its first whole paragraph ES' (DI keeps the remainder),
// which gives the picture buffer (ES':0) and the cel buffer (ES'+1000h:0);
// BX is the host buffer's segment. AX and BX are kept.
static void set_host_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0026:
        // PUSH AX; MOV CS:[30CAh],SI
        cpu->cycles += 2;
        vorada_push16(cpu, cpu->ax);
        vorada_write16(cpu, cpu->cs, VORADA_SERVICE_OFF, cpu->si);
        [[fallthrough]];
    case 0x002C:
        // MOV CS:[30CCh],DS
        cpu->cycles += 1;
        vorada_write16(cpu, cpu->cs, VORADA_SERVICE_SEG, cpu->ds);
        [[fallthrough]];
    case 0x0031:
        // ADD DI,0Fh
        cpu->cycles += 1;
        cpu->di = vorada_add16(cpu, cpu->di, 0x000F);
        [[fallthrough]];
    case 0x0034:
        // PUSH AX; PUSH BX; MOV AX,DI; SHR AX,4
        cpu->cycles += 4;
        vorada_push16(cpu, cpu->ax);
        vorada_push16(cpu, cpu->bx);
        cpu->ax = cpu->di;
        cpu->ax = rt_shr16(cpu, cpu->ax, 4);
        [[fallthrough]];
    case 0x003B:
        // MOV BX,ES; ADD AX,BX
        cpu->cycles += 2;
        cpu->bx = cpu->es;
        cpu->ax = vorada_add16(cpu, cpu->ax, cpu->bx);
        [[fallthrough]];
    case 0x003F:
        // AND DI,0Fh; MOV ES,AX; POP BX; POP AX
        cpu->cycles += 4;
        cpu->di = vorada_logic16(cpu, (uint16_t)(cpu->di & 0x000F));
        cpu->es = cpu->ax;
        cpu->bx = vorada_pop16(cpu);
        cpu->ax = vorada_pop16(cpu);
        [[fallthrough]];
    case 0x0046:
        // MOV word CS:[30CEh],0; MOV CS:[30D0h],ES; MOV CS:[30D4h],BX;
        // MOV word CS:[30D2h],0; MOV AX,ES; ADD AX,1000h; MOV CS:[30D8h],AX
        cpu->cycles += 7;
        vorada_write16(cpu, cpu->cs, VORADA_PICTURE_BUF_OFF, 0);
        vorada_write16(cpu, cpu->cs, VORADA_PICTURE_BUF_SEG, cpu->es);
        vorada_write16(cpu, cpu->cs, VORADA_HOST_BUF_SEG, cpu->bx);
        vorada_write16(cpu, cpu->cs, VORADA_HOST_BUF_OFF, 0);
        cpu->ax = cpu->es;
        cpu->ax = vorada_add16(cpu, cpu->ax, 0x1000);
        vorada_write16(cpu, cpu->cs, VORADA_CEL_BUF_SEG, cpu->ax);
        [[fallthrough]];
    default:
        // MOV word CS:[30D6h],0; POP AX; RET
        cpu->cycles += 3;
        vorada_write16(cpu, cpu->cs, VORADA_CEL_BUF_OFF, 0);
        cpu->ax = vorada_pop16(cpu);
        rt_ret(cpu, 0);
    }
}

void vorada_0026(CpuState* cpu) { set_host_from(cpu, 0x0026); }
void vorada_002c(CpuState* cpu) { set_host_from(cpu, 0x002C); }
void vorada_0031(CpuState* cpu) { set_host_from(cpu, 0x0031); }
void vorada_0034(CpuState* cpu) { set_host_from(cpu, 0x0034); }
void vorada_003b(CpuState* cpu) { set_host_from(cpu, 0x003B); }
void vorada_003f(CpuState* cpu) { set_host_from(cpu, 0x003F); }
void vorada_0046(CpuState* cpu) { set_host_from(cpu, 0x0046); }
void vorada_0067(CpuState* cpu) { set_host_from(cpu, 0x0067); }
