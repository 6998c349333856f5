// The overlay's own handler on the vsync interrupt (IRQ 2, INT 0Ah): hooked
// for a scene, it counts the retraces, calls the exchangeable far hook and
// chains to the handler it replaced, which ends the interrupt.
#include "translated/ja/vorada/vorada.h"

enum : uint16_t {
    VSYNC_HOOKED = 0x311C,    // byte: 1 while hooked
    VSYNC_MASK = 0x311D,      // byte: the master mask as it was
    VSYNC_OLD_OFF = 0x311E,   // the previous INT 0Ah handler
    VSYNC_OLD_SEG = 0x3120,
    VSYNC_HOOK_OFF = 0x315C,  // the far hook
    VSYNC_HOOK_SEG = 0x315E,
    VSYNC_HANDLER = 0x3148,
    VSYNC_NO_HOOK = 0x3160,
};

// vorada_hook_vsync: count and hook reset, the handler installed, IRQ 2
// unmasked between CLI and STI, the interrupt armed. All registers kept.
void vorada_30da(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX
    cpu->cycles += 5;
    vorada_save_all(cpu);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    // MOV byte [311Ch],1; MOV word [315Ah],0; MOV [315Eh],CS; MOV word [315Ch],3160h
    cpu->cycles += 4;
    vorada_write8(cpu, cpu->ds, VSYNC_HOOKED, 1);
    vorada_write16(cpu, cpu->ds, VORADA_VSYNC_COUNT, 0);
    vorada_write16(cpu, cpu->ds, VSYNC_HOOK_SEG, cpu->cs);
    vorada_write16(cpu, cpu->ds, VSYNC_HOOK_OFF, VSYNC_NO_HOOK);
    // MOV AX,350Ah; INT 21h; MOV [3120h],ES; MOV [311Eh],BX
    cpu->cycles += 4;
    cpu->ax = 0x350A;
    dos_int(cpu, 0x21);
    vorada_write16(cpu, cpu->ds, VSYNC_OLD_SEG, cpu->es);
    vorada_write16(cpu, cpu->ds, VSYNC_OLD_OFF, cpu->bx);
    // MOV DX,3148h; MOV AX,250Ah; INT 21h
    cpu->cycles += 3;
    cpu->dx = VSYNC_HANDLER;
    cpu->ax = 0x250A;
    dos_int(cpu, 0x21);
    // CLI; IN AL,02h; MOV [311Dh],AL; AND AL,FBh; OUT 02h,AL; STI; OUT 64h,AL
    cpu->cycles += 7;
    rt_cli(cpu);
    rt_set_al(cpu, pc98_in8(cpu, 0x02));
    vorada_write8(cpu, cpu->ds, VSYNC_MASK, rt_al(cpu));
    rt_set_al(cpu, vorada_logic8(cpu, (uint8_t)(rt_al(cpu) & 0xFB)));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    rt_sti(cpu);
    pc98_out8(cpu, 0x64, rt_al(cpu));
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// vorada_unhook_vsync: while hooked, the previous vector and the mask put
// back. All registers kept.
void vorada_3122(CpuState* cpu) {
    // CMP byte CS:[311Ch],0; JNZ (the removal); RET
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->cs, VSYNC_HOOKED), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSHA; PUSH DS; PUSH ES; LDS DX,CS:[311Eh]; MOV AX,250Ah; INT 21h
    cpu->cycles += 6;
    vorada_save_all(cpu);
    cpu->dx = vorada_read16(cpu, cpu->cs, VSYNC_OLD_OFF);
    cpu->ds = vorada_read16(cpu, cpu->cs, VSYNC_OLD_SEG);
    cpu->ax = 0x250A;
    dos_int(cpu, 0x21);
    // MOV AL,CS:[311Dh]; OUT 02h,AL; MOV byte CS:[311Ch],0
    cpu->cycles += 3;
    rt_set_al(cpu, vorada_read8(cpu, cpu->cs, VSYNC_MASK));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    vorada_write8(cpu, cpu->cs, VSYNC_HOOKED, 0);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// vorada_vsync_irq: the count, the far hook (returning at 3152h), the
// interrupt re-armed, then on to the previous handler. No register saved.
void vorada_3148(CpuState* cpu) {
    // INC word CS:[315Ah]; CALL FAR CS:[315Ch]
    cpu->cycles += 2;
    vorada_write16(cpu, cpu->cs, VORADA_VSYNC_COUNT,
                   vorada_inc16(cpu, vorada_read16(cpu, cpu->cs, VORADA_VSYNC_COUNT)));
    rt_far_call_ptr(cpu, cpu->cs, VSYNC_HOOK_OFF, 0x3152);
    // OUT 64h,AL; JMP FAR CS:[311Eh]
    cpu->cycles += 2;
    pc98_out8(cpu, 0x64, rt_al(cpu));
    rt_far_jump(cpu, vorada_read16(cpu, cpu->cs, VSYNC_OLD_SEG), vorada_read16(cpu, cpu->cs, VSYNC_OLD_OFF));
}

// vorada_3160: the hook that does nothing.
void vorada_3160(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
