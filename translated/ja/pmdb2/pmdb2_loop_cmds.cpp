// The loop commands of a part's sequence: loop start, loop end, loop exit
// and loop point. The repeat counter is a byte of the song data, inside the
// loop end's operands; offsets are relative to the song base (3186h), or to
// the FM effect data (318Ah) for the FM effect part.
//
// The offsets come from the song unchecked, so a counter could land on any
// byte of the driver's segment: a counter below the data areas (3B56h, the
// driver's own image with its tables, work area and part records) is never
// written. The loop start then skips its clear and the loop end takes the
// loop as done; logged once.
#include "translated/ja/pmdb2/pmdb2_part.h"

#include "runtime/core/log.h"

// BX := the loop base (MOV reg,[3186h]; CMP DI,3592h; JNZ; MOV reg,[318Ah]).
static uint16_t loop_base(CpuState* cpu) {
    cpu->cycles += 3;
    uint16_t base = pmdb2_var16(cpu, PMD_MUSIC_AREA);
    pmdb2_cmp16(cpu, cpu->di, PMD_FM_EFFECT_RECORD);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        base = pmdb2_var16(cpu, PMD_EFFECT_AREA);
    }
    return base;
}

// 1 when a counter at `at` may be written; else logged once.
static int counter_writable(uint16_t at) {
    if (at >= PMD_DATA_AREAS) return 1;
    if (!pmdb2_once_logs.counter) {
        pmdb2_once_logs.counter = 1;
        rt_log("PMDB2.COM: a loop counter at %04Xh would overwrite the driver itself: the loop is played once", at);
    }
    return 0;
}

void pmdb2_1405(CpuState* cpu) {
    // LODSW; MOV BX,AX; the base; ADD BX,AX; INC BX; MOV BYTE [BX],0; RET
    cpu->cycles += 2;
    pmdb2_lodsw(cpu);
    cpu->bx = cpu->ax;
    cpu->ax = loop_base(cpu);
    cpu->cycles += 4;
    cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->ax);
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    if (counter_writable(cpu->bx)) pmdb2_put8(cpu, cpu->bx, 0);
    rt_ret(cpu, 0);
}

void pmdb2_141b(CpuState* cpu) {
    // LODSB; OR AL,AL; JZ for ever
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) {
        // For ever: MOV BYTE [DI+32h],1; INC SI, on into the jump back
        cpu->cycles += 2;
        pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
        cpu->si = pmdb2_inc16(cpu, cpu->si);
    } else {
        // MOV AH,AL; INC BYTE [SI]; LODSB; CMP AL,AH; JNZ the jump back
        cpu->cycles += 5;
        rt_set_ah(cpu, rt_al(cpu));
        if (!counter_writable(cpu->si)) {
            cpu->si = (uint16_t)(cpu->si + 3);
            rt_ret(cpu, 0);
            return;
        }
        pmdb2_put8(cpu, cpu->si, pmdb2_inc8(cpu, pmdb2_var8(cpu, cpu->si)));
        pmdb2_lodsb(cpu);
        pmdb2_cmp8(cpu, rt_al(cpu), rt_ah(cpu));
        if (rt_jz(cpu)) {
            // INC SI; INC SI; RET
            cpu->cycles += 3;
            cpu->si = pmdb2_inc16(cpu, cpu->si);
            cpu->si = pmdb2_inc16(cpu, cpu->si);
            rt_ret(cpu, 0);
            return;
        }
    }
    // LODSW; INC AX; INC AX; the base; ADD AX,BX; MOV SI,AX; RET
    cpu->cycles += 3;
    pmdb2_lodsw(cpu);
    cpu->ax = pmdb2_inc16(cpu, pmdb2_inc16(cpu, cpu->ax));
    cpu->bx = loop_base(cpu);
    cpu->cycles += 3;
    cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->bx);
    cpu->si = cpu->ax;
    rt_ret(cpu, 0);
}

void pmdb2_1447(CpuState* cpu) {
    // LODSW; MOV BX,AX; the base; ADD BX,AX
    cpu->cycles += 2;
    pmdb2_lodsw(cpu);
    cpu->bx = cpu->ax;
    cpu->ax = loop_base(cpu);
    // MOV DL,[BX]; DEC DL; INC BX; CMP DL,[BX]; JNZ ret; ADD BX,3; MOV SI,BX
    cpu->cycles += 6;
    cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->ax);
    rt_set_dl(cpu, (uint8_t)(pmdb2_var8(cpu, cpu->bx) - 1));
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pmdb2_cmp8(cpu, rt_dl(cpu), pmdb2_var8(cpu, cpu->bx));
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        cpu->bx = pmdb2_add16(cpu, cpu->bx, 3);
        cpu->si = cpu->bx;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_1468(CpuState* cpu) {
    // MOV [DI+2],SI; RET
    cpu->cycles += 2;
    pmdb2_rec_put16(cpu, PMD_PART_LOOP, cpu->si);
    rt_ret(cpu, 0);
}
