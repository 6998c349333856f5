// The launcher's routines. Each block starts by adding its instruction count;
// the comments list the instructions of the block.
#include "runtime/core/log.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/boot/boot.h"

// The code at 0272h: CALL 0303h, then HLT at 0275h. boot_026f runs into it
// with the EXEC failure message; boot_main jumps to it with its own message
// in DX. It has no entry of its own.
static void boot_at_0272(CpuState* cpu) {
    cpu->cycles += 1;  // CALL 0303h
    RT_NEAR_CALL(cpu, boot_0303, 0x0275);
    // HLT; JMP 0275h. HLT ends the process, so the jump back (a polling
    // point at 0276h) never runs.
    cpu->cycles += 2;
    rt_hlt();
}

void boot_0100(CpuState* cpu) {
    cpu->cycles += 1;  // JMP 01A6h
    RT_TAIL(cpu, boot_01a6);
}

void boot_01a6(CpuState* cpu) {
    // CLI; MOV SP,0100h; STI; MOV DX,0316h; MOV AX,2524h; INT 21h;
    // IN AL,31h; TEST AL,80h; JNZ 01D3h
    cpu->cycles += 9;
    rt_cli(cpu);
    cpu->sp = 0x0100;
    rt_sti(cpu);
    cpu->dx = 0x0316;
    cpu->ax = 0x2524;
    dos_int(cpu, 0x21);  // INT 24h -> boot_critical_error
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x31));
    rt_flags_szp8(cpu, rt_lo(cpu->ax) & 0x80);
    if (cpu->flags & RT_ZF) {
        // MOV AX,CS; MOV DS,AX; MOV DX,0813h; MOV AH,09h; INT 21h
        cpu->cycles += 5;
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        cpu->dx = BOOT_MSG_BAD_MACHINE;
        rt_set_hi(&cpu->ax, 0x09);
        dos_int(cpu, 0x21);
        // The machine is refused: JMP 01C4h to itself for ever (the bytes
        // after it, up to 01D3h, are not reached).
        for (;;) {
            cpu->cycles += 1;
            rt_poll(cpu, 0x01C4);
        }
    }

    // MOV DX,0278h; MOV AX,2505h; INT 21h; MOV DX,0278h; MOV AX,2506h;
    // INT 21h; MOV AH,4Ah; MOV BX,FFFFh; INT 21h; MOV DX,0713h;
    // CMP BX,8480h; JB 0272h
    cpu->cycles += 12;
    cpu->dx = 0x0278;
    cpu->ax = 0x2505;
    dos_int(cpu, 0x21);  // INT 05h -> IRET
    cpu->dx = 0x0278;
    cpu->ax = 0x2506;
    dos_int(cpu, 0x21);  // INT 06h -> IRET
    rt_set_hi(&cpu->ax, 0x4A);
    cpu->bx = 0xFFFF;
    dos_int(cpu, 0x21);  // fails; BX = the most the block can grow to
    cpu->dx = BOOT_MSG_NO_MEMORY;
    rt_flags_cmp16(cpu, cpu->bx, 0x8480);
    if (cpu->flags & RT_CF) {
        boot_at_0272(cpu);
        return;
    }

    // MOV BX,08EAh; SHR BX,1 (four times); MOV AH,4Ah; INT 21h;
    // MOV DX,0188h; JB 0272h
    cpu->cycles += 9;
    cpu->bx = 0x08EA;
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    rt_set_hi(&cpu->ax, 0x4A);
    dos_int(cpu, 0x21);  // the block shrinks to 8Eh paragraphs
    cpu->dx = BOOT_MSG_RESIZE_FAILED;
    if (cpu->flags & RT_CF) {
        boot_at_0272(cpu);
        return;
    }

    // PUSH ES; XOR AX,AX; MOV ES,AX; OR BYTE ES:[0500h],20h;
    // MOV ES:[0180h],AX; MOV ES:[0182h],AX; MOV ES:[0184h],AX;
    // MOV ES:[0186h],AX; POP ES; CALL 0319h
    cpu->cycles += 10;
    rt_push16(cpu, cpu->es);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->es = cpu->ax;
    rt_write8(cpu, cpu->es, 0x0500, rt_flags_szp8(cpu, rt_read8(cpu, cpu->es, 0x0500) | 0x20));
    rt_write16(cpu, cpu->es, 0x0180, cpu->ax);  // INT 60h
    rt_write16(cpu, cpu->es, 0x0182, cpu->ax);
    rt_write16(cpu, cpu->es, 0x0184, cpu->ax);  // INT 61h
    rt_write16(cpu, cpu->es, 0x0186, cpu->ax);
    cpu->es = rt_pop16(cpu);
    RT_NEAR_CALL(cpu, boot_0319, 0x0226);
    // MOV AH,09h; MOV DX,07F9h; INT 21h; CALL 02E5h
    cpu->cycles += 4;
    rt_set_hi(&cpu->ax, 0x09);
    cpu->dx = BOOT_MSG_LOADED;
    dos_int(cpu, 0x21);
    RT_NEAR_CALL(cpu, boot_02e5, 0x0230);
    // MOV DX,06CFh; MOV SI,0167h; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_LOGO;
    cpu->si = BOOT_TAIL_PLAIN;
    RT_NEAR_CALL(cpu, boot_0292, 0x0239);
    // MOV AH,4Dh; INT 21h; CALL 02E5h
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);  // the logo's return code, not used
    RT_NEAR_CALL(cpu, boot_02e5, 0x0240);
    // MOV DX,070Ch; MOV SI,0167h; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_OPENING;
    cpu->si = BOOT_TAIL_PLAIN;
    RT_NEAR_CALL(cpu, boot_0292, 0x0249);
    // MOV AH,4Dh; INT 21h; MOV BX,0328h; SHR BX,1 (four times);
    // MOV AH,4Ah; INT 21h; MOV DX,0188h; JB 0272h
    cpu->cycles += 11;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);  // the opening's return code, not used
    cpu->bx = 0x0328;
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    cpu->bx = rt_shr16(cpu, cpu->bx, 1);
    rt_set_hi(&cpu->ax, 0x4A);
    dos_int(cpu, 0x21);  // the block shrinks to 32h paragraphs
    cpu->dx = BOOT_MSG_RESIZE_FAILED;
    if (cpu->flags & RT_CF) {
        boot_at_0272(cpu);
        return;
    }

loop_0261:
    cpu->cycles += 1;  // CALL 02E5h
    RT_NEAR_CALL(cpu, boot_02e5, 0x0264);
    // MOV DX,0160h; MOV SI,0167h; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_MAIN;
    cpu->si = BOOT_TAIL_PLAIN;
    RT_NEAR_CALL(cpu, boot_0292, 0x026D);
    cpu->cycles += 1;  // JMP 0261h
    rt_poll(cpu, 0x026D);
    goto loop_0261;
}

void boot_026f(CpuState* cpu) {
    cpu->cycles += 1;  // MOV DX,0169h
    cpu->dx = BOOT_MSG_EXEC_FAILED;
    boot_at_0272(cpu);
}

void boot_0278(CpuState* cpu) {
    cpu->cycles += 1;  // IRET
    rt_iret(cpu);
}

void boot_0292(CpuState* cpu) {
    // MOV AX,CS; MOV DS,AX; MOV ES,AX; MOV BX,0108h; MOV DI,0080h;
    // MOV [BX+2],DI; MOV [BX+4],AX; MOV AH,0; INC DI; CLD
    cpu->cycles += 10;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->bx = BOOT_EXEC_BLOCK;
    cpu->di = BOOT_TAIL_BUFFER;
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 2), cpu->di);  // tail at CS:0080h
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 4), cpu->ax);
    rt_set_hi(&cpu->ax, 0);  // the tail length
    cpu->di = rt_flags_inc16(cpu, cpu->di);
    rt_cld(cpu);

loop_02a8:
    // LODSB; OR AL,AL; JZ 02B6h
    cpu->cycles += 3;
    rt_lodsb(cpu);
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (cpu->flags & RT_ZF) goto end_02b6;
    // STOSB; CMP AL,0Dh; JZ 02B9h
    cpu->cycles += 3;
    rt_stosb(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x0D);
    if (cpu->flags & RT_ZF) goto done_02b9;
    // INC AH; JMP 02A8h
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, rt_flags_inc8(cpu, rt_hi(cpu->ax)));
    rt_poll(cpu, 0x02B4);
    goto loop_02a8;

end_02b6:
    // MOV AL,0Dh; STOSB: an end of 00h is stored as 0Dh
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, 0x0D);
    rt_stosb(cpu);

done_02b9:
    // XOR AL,AL; STOSB; MOV [0080h],AH; MOV WORD [BX+6],0116h;
    // MOV [BX+8],CS; MOV WORD [BX+0Ah],013Bh; MOV [BX+0Ch],CS;
    // MOV AX,[002Ch]; MOV [BX],AX; MOV AX,4B00h; INT 21h; MOV AX,CS;
    // MOV DS,AX; MOV ES,AX; JB 02E3h
    cpu->cycles += 15;
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    rt_stosb(cpu);
    rt_write8(cpu, cpu->ds, BOOT_TAIL_BUFFER, rt_hi(cpu->ax));
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x06), BOOT_FCB1);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x08), cpu->cs);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x0A), BOOT_FCB2);
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x0C), cpu->cs);
    cpu->ax = rt_read16(cpu, cpu->ds, BOOT_ENV_SEGMENT);
    rt_write16(cpu, cpu->ds, cpu->bx, cpu->ax);
    cpu->ax = 0x4B00;
    dos_int(cpu, 0x21);  // EXEC DS:DX with the block at ES:BX
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    if (!(cpu->flags & RT_CF)) {
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 1;  // JMP 026Fh
    rt_poll(cpu, 0x02E3);
    RT_TAIL(cpu, boot_026f);
}

void boot_02e5(CpuState* cpu) {
    // PUSH CS; POP ES; MOV DI,0116h; CALL 02F0h
    cpu->cycles += 4;
    rt_push16(cpu, cpu->cs);
    cpu->es = rt_pop16(cpu);
    cpu->di = BOOT_FCB1;
    RT_NEAR_CALL(cpu, boot_02f0, 0x02ED);
    // MOV DI,013Bh, then on into 02F0h for the second FCB
    cpu->cycles += 1;
    cpu->di = BOOT_FCB2;
    RT_TAIL(cpu, boot_02f0);
}

void boot_02f0(CpuState* cpu) {
    // CLD; XOR AL,AL; MOV CX,20h; REP STOSB; MOV AL,20h; SUB DI,1Fh;
    // MOV CX,0Bh; REP STOSB; RET
    cpu->cycles += 9;
    rt_cld(cpu);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    cpu->cx = 0x20;
    rt_rep_stosb(cpu);  // the FCB's first 32 bytes to 00h
    rt_set_lo(&cpu->ax, 0x20);
    cpu->di = rt_flags_sub16(cpu, cpu->di, 0x1F);
    cpu->cx = 0x0B;
    rt_rep_stosb(cpu);  // its name field to spaces
    rt_ret(cpu, 0);
}

void boot_0303(CpuState* cpu) {
    // PUSH CS; POP DS; MOV SI,DX; CLD
    cpu->cycles += 4;
    rt_push16(cpu, cpu->cs);
    cpu->ds = rt_pop16(cpu);
    cpu->si = cpu->dx;
    rt_cld(cpu);

loop_0308:
    // LODSB; OR AL,AL; JZ 0315h
    cpu->cycles += 3;
    rt_lodsb(cpu);
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (cpu->flags & RT_ZF) {
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
        return;
    }
    // MOV DL,AL; MOV AH,06h; INT 21h; JMP 0308h
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    rt_set_hi(&cpu->ax, 0x06);
    dos_int(cpu, 0x21);
    rt_poll(cpu, 0x0313);
    goto loop_0308;
}

void boot_0316(CpuState* cpu) {
    // MOV AL,3; IRET: the critical error fails the call, without a prompt
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, 3);
    rt_iret(cpu);
}

void boot_0319(CpuState* cpu) {
    // CLI; CALL 02E5h
    cpu->cycles += 2;
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, boot_02e5, 0x031D);
    // MOV DX,06DCh; MOV SI,0167h; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_ONGCHK;
    cpu->si = BOOT_TAIL_PLAIN;
    RT_NEAR_CALL(cpu, boot_0292, 0x0326);
    // MOV AH,4Dh; INT 21h; PUSH AX; CALL 02E5h
    cpu->cycles += 4;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);
    rt_push16(cpu, cpu->ax);  // AL: the board check's exit code
    RT_NEAR_CALL(cpu, boot_02e5, 0x032E);
    // MOV DX,06F9h; MOV SI,06CCh; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_PDR;
    cpu->si = BOOT_TAIL_PDR;
    RT_NEAR_CALL(cpu, boot_0292, 0x0337);
    // MOV AH,4Dh; INT 21h; CALL 02E5h
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);
    RT_NEAR_CALL(cpu, boot_02e5, 0x033E);
    // MOV DX,0701h; MOV SI,06C8h; CALL 0292h
    cpu->cycles += 3;
    cpu->dx = BOOT_NAME_PPSDRV;
    cpu->si = BOOT_TAIL_PPSDRV;
    RT_NEAR_CALL(cpu, boot_0292, 0x0347);
    // MOV AH,4Dh; INT 21h; CALL 02E5h
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);
    RT_NEAR_CALL(cpu, boot_02e5, 0x034E);
    // MOV DX,06EFh; POP AX; CMP AL,2; JB 0364h
    cpu->cycles += 4;
    cpu->dx = BOOT_NAME_PMDB2;
    cpu->ax = rt_pop16(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 2);
    if (cpu->flags & RT_CF) goto old_board_0364;

    // CMP AL,3; JZ 035Fh
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 3);
    if (cpu->flags & RT_ZF) {
        // MOV SI,06AEh; JMP 036Dh
        cpu->cycles += 2;
        cpu->si = BOOT_TAIL_PMD_SECOND;
        goto run_036d;
    }
    // MOV SI,0693h; JMP 036Dh
    cpu->cycles += 2;
    cpu->si = BOOT_TAIL_PMD_FIRST;
    goto run_036d;

old_board_0364:
    cpu->cycles += 1;  // CALL 02E5h
    RT_NEAR_CALL(cpu, boot_02e5, 0x0367);
    // MOV DX,06E7h; MOV SI,0682h
    cpu->cycles += 2;
    cpu->dx = BOOT_NAME_OLD_MUSIC;
    cpu->si = BOOT_TAIL_OLD_MUSIC;

run_036d:
    cpu->cycles += 1;  // CALL 0292h
    RT_NEAR_CALL(cpu, boot_0292, 0x0370);
    // MOV AH,4Dh; INT 21h; RET
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, 0x4D);
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}
