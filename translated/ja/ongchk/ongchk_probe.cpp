// The board check's routines. Each block starts by adding its instruction
// count; the comments list the instructions of the block.
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/ongchk/ongchk.h"

void ongchk_0100(CpuState* cpu) {
    cpu->cycles += 1;  // CALL 0113h
    RT_NEAR_CALL(cpu, ongchk_0113, 0x0103);
    cpu->cycles += 1;  // JB 010Eh
    if (!(cpu->flags & RT_CF)) {
        // MOV AL,[01C2h]; INC AL; MOV AH,4Ch; INT 21h: exit with the result + 1
        cpu->cycles += 4;
        rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->ds, ONGCHK_DETECTED));
        rt_set_lo(&cpu->ax, rt_flags_inc8(cpu, rt_lo(cpu->ax)));
        rt_set_hi(&cpu->ax, 0x4C);
        dos_int(cpu, 0x21);
    }
    // MOV AX,4C00h; INT 21h: no board, exit code 0
    cpu->cycles += 2;
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
    // The exit service does not come back; the bytes after it are 0113h.
    RT_TAIL(cpu, ongchk_0113);
}

void ongchk_0113(CpuState* cpu) {
    // MOV BYTE [01C1h],0; MOV AX,FD80h; MOV ES,AX; CMP WORD ES:[0002h],2A27h;
    // JNZ 012Eh
    cpu->cycles += 5;
    rt_write8(cpu, cpu->ds, ONGCHK_A460_FOUND, 0);
    cpu->ax = 0xFD80;
    cpu->es = cpu->ax;
    rt_flags_cmp16(cpu, rt_read16(cpu, cpu->es, 0x0002), 0x2A27);
    if (!(cpu->flags & RT_ZF)) goto a460_012e;
    // CMP BYTE ES:[0004h],06h; JB 013Eh: a machine whose BIOS says it has
    // no A460h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->es, 0x0004), 0x06);
    if (cpu->flags & RT_CF) goto probe_013e;

a460_012e:
    // MOV DX,A460h; IN AL,DX; CMP AL,FFh; JZ 013Eh
    cpu->cycles += 4;
    cpu->dx = 0xA460;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (cpu->flags & RT_ZF) goto probe_013e;
    // AND AL,FCh; OUT DX,AL; MOV BYTE [01C1h],1
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_lo(cpu->ax) & 0xFC));
    pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
    rt_write8(cpu, cpu->ds, ONGCHK_A460_FOUND, 1);

probe_013e:
    // MOV BYTE [01C2h],1; CALL 0189h
    cpu->cycles += 2;
    rt_write8(cpu, cpu->ds, ONGCHK_DETECTED, 1);
    RT_NEAR_CALL(cpu, ongchk_0189, 0x0146);
    cpu->cycles += 1;  // JNB 0162h
    if (!(cpu->flags & RT_CF)) goto found_0162;
    // CMP BYTE [01C1h],1; JNZ 0164h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, ONGCHK_A460_FOUND), 1);
    if (!(cpu->flags & RT_ZF)) goto scan_0164;
    // MOV DX,A460h; IN AL,DX; AND AL,FCh; OR AL,01h; OUT DX,AL; CALL 0189h:
    // enable the OPNA and probe again
    cpu->cycles += 6;
    cpu->dx = 0xA460;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_lo(cpu->ax) & 0xFC));
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_lo(cpu->ax) | 0x01));
    pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
    RT_NEAR_CALL(cpu, ongchk_0189, 0x015B);
    cpu->cycles += 1;  // JB 0164h
    if (cpu->flags & RT_CF) goto scan_0164;
    // MOV BYTE [01C2h],2
    cpu->cycles += 1;
    rt_write8(cpu, cpu->ds, ONGCHK_DETECTED, 2);

found_0162:
    // CLC; RET
    cpu->cycles += 2;
    rt_clc(cpu);
    rt_ret(cpu, 0);
    return;

scan_0164:
    // MOV BYTE [01C2h],0; MOV CX,4; MOV DX,0088h
    cpu->cycles += 3;
    rt_write8(cpu, cpu->ds, ONGCHK_DETECTED, 0);
    cpu->cx = 4;
    cpu->dx = 0x0088;

loop_016f:
    // IN AL,DX; MOV AH,AL; INC DX; INC DX; IN AL,DX; DEC DX; DEC DX;
    // AND AL,AH; CMP AL,FFh; JNZ 0183h: any board answers at B or B + 2
    cpu->cycles += 10;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    cpu->dx = rt_flags_dec16(cpu, cpu->dx);
    cpu->dx = rt_flags_dec16(cpu, cpu->dx);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_lo(cpu->ax) & rt_hi(cpu->ax)));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (!(cpu->flags & RT_ZF)) {
        // CLC; RET
        cpu->cycles += 2;
        rt_clc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // INC DH; LOOP 016Fh
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, rt_flags_inc8(cpu, rt_hi(cpu->dx)));
    rt_poll(cpu, 0x017F);
    if (--cpu->cx) goto loop_016f;
    // STC; RET: nothing answers
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

void ongchk_0189(CpuState* cpu) {
    // MOV DX,0088h; MOV CX,4
    cpu->cycles += 2;
    cpu->dx = 0x0088;
    cpu->cx = 4;

loop_018f:
    // ADD DX,4; IN AL,DX; MOV AH,AL; INC DX; INC DX; IN AL,DX; AND AL,AH;
    // SUB DX,6; CMP AL,FFh; JZ 01B9h: the extended ports B + 4 and B + 6
    cpu->cycles += 10;
    cpu->dx = rt_flags_add16(cpu, cpu->dx, 4);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_lo(cpu->ax) & rt_hi(cpu->ax)));
    cpu->dx = rt_flags_sub16(cpu, cpu->dx, 6);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
    if (cpu->flags & RT_ZF) goto next_01b9;
    // MOV AL,FFh; OUT DX,AL; INC DX; INC DX; PUSH CX; MOV CX,0100h: select
    // register FFh, then wait
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, 0xFF);
    pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    rt_push16(cpu, cpu->cx);
    cpu->cx = 0x0100;
    do {
        cpu->cycles += 1;  // LOOP 01ACh
        rt_poll(cpu, 0x01AC);
    } while (--cpu->cx);
    // POP CX; IN AL,DX; SUB DX,2; CMP AL,01h; JNZ 01B9h: an OPNA's
    // register FFh reads 01h
    cpu->cycles += 5;
    cpu->cx = rt_pop16(cpu);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    cpu->dx = rt_flags_sub16(cpu, cpu->dx, 2);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x01);
    if (!(cpu->flags & RT_ZF)) goto next_01b9;
    // CLC; RET: found at DX
    cpu->cycles += 2;
    rt_clc(cpu);
    rt_ret(cpu, 0);
    return;

next_01b9:
    // INC DH; LOOP 018Fh
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, rt_flags_inc8(cpu, rt_hi(cpu->dx)));
    rt_poll(cpu, 0x01BB);
    if (--cpu->cx) goto loop_018f;
    // STC; RET
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}
