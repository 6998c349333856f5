// The vertical-sync interrupt: the handler on INT 0Ah that counts the
// display's vertical syncs in a word of the code segment, its installation
// (with the check for the sound drivers) and removal, and the waits and
// counter accesses of the routines that time themselves by it.
#include "translated/ja/jo/jo.h"

// jo_wait_vsync: until the counter changes; all registers kept.
void jo_15a0(CpuState* cpu) {
    // PUSH AX; MOV AX,CS:[166Dh]
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ax);
    cpu->ax = jo_cs16(cpu, JO_VSYNC_COUNTER);
    do {
        // CMP CS:[166Dh],AX; JZ 15A5h
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_cs16(cpu, JO_VSYNC_COUNTER), cpu->ax);
        jo_poll(cpu, 0x15AA);
    } while (rt_je(cpu));
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_get_vsync_counter: AX = the counter.
void jo_15ae(CpuState* cpu) {
    // MOV AX,CS:[166Dh]; RET
    cpu->cycles += 2;
    cpu->ax = jo_cs16(cpu, JO_VSYNC_COUNTER);
    rt_ret(cpu, 0);
}

// jo_reset_vsync_counter: the counter = 0.
void jo_15b3(CpuState* cpu) {
    // MOV word CS:[166Dh],0; RET
    cpu->cycles += 2;
    jo_cs_put16(cpu, JO_VSYNC_COUNTER, 0);
    rt_ret(cpu, 0);
}

// jo_install_vsync: hooks INT 0Ah, decides jo_sound_flag, unmasks line 2 and
// arms the interrupt; all registers, DS and ES kept, interrupts enabled.
void jo_15bb(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLI; MOV AX,350Ah; INT 21h
    cpu->cycles += 6;
    rt_pusha(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    rt_cli(cpu);
    cpu->ax = 0x350A;
    dos_int(cpu, 0x21);
    // MOV CS:[1673h],BX; MOV CS:[1675h],ES; PUSH DS; PUSH CS; POP DS;
    // MOV DX,164Fh; MOV AX,250Ah; INT 21h; POP DS
    cpu->cycles += 8;
    jo_cs_put16(cpu, JO_OLD_VSYNC_VECTOR, cpu->bx);
    jo_cs_put16(cpu, JO_OLD_VSYNC_VECTOR + 2, cpu->es);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->cs);
    cpu->ds = jo_pop16(cpu);
    cpu->dx = 0x164F;
    cpu->ax = 0x250A;
    dos_int(cpu, 0x21);
    cpu->cycles += 1;
    cpu->ds = jo_pop16(cpu);
    // MOV byte CS:[1677h],0; MOV byte [2A92h],0; XOR AX,AX; MOV ES,AX;
    // MOV AX,ES:[0182h]; MOV BX,ES:[018Eh]; CMP AX,BX; JZ (the mask).
    // The music driver's and the PCM driver's vectors in one segment: no
    // drivers (unhooked vectors all lie in the BIOS stub).
    cpu->cycles += 8;
    jo_cs_put8(cpu, JO_VSYNC_UNUSED_BYTE, 0);
    jo_put8(cpu, JO_SOUND_FLAG, 0);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->es = 0;
    cpu->ax = jo_read16(cpu, 0, 0x0182);
    cpu->bx = jo_read16(cpu, 0, 0x018E);
    rt_flags_cmp16(cpu, cpu->ax, cpu->bx);
    if (!rt_je(cpu)) {
        // MOV AH,09h; INT 60h; TEST AL,80h; JNZ (the mask)
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x09);
        dos_int(cpu, 0x60);
        cpu->cycles += 2;
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x80));
        if (rt_je(cpu)) {
            // MOV byte [2A92h],1
            cpu->cycles += 1;
            jo_put8(cpu, JO_SOUND_FLAG, 1);
        }
    }
    // IN AL,02h; AND AL,FBh; OUT 02h,AL; OUT 64h,AL; STI; POP ES; POP DS;
    // POPA; RET
    cpu->cycles += 9;
    rt_set_al(cpu, pc98_in8(cpu, 0x02));
    rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0xFB)));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    pc98_out8(cpu, 0x64, rt_al(cpu));
    rt_sti(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// jo_remove_vsync: masks line 2 and puts the saved vector back, unless the
// saved vector is 0:0; all registers, DS and ES kept. The saved words stay,
// so a second call restores the vector again.
void jo_1629(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV DX,[1673h];
    // MOV DS,[1675h]; MOV AX,DS; OR AX,DX; JZ (the end)
    cpu->cycles += 10;
    rt_pusha(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->dx = jo_cs16(cpu, JO_OLD_VSYNC_VECTOR);
    cpu->ds = jo_cs16(cpu, JO_OLD_VSYNC_VECTOR + 2);
    cpu->ax = cpu->ds;
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax | cpu->dx));
    if (!rt_je(cpu)) {
        // CLI; IN AL,02h; OR AL,04h; OUT 02h,AL; MOV AX,250Ah; INT 21h; STI
        cpu->cycles += 6;
        rt_cli(cpu);
        rt_set_al(cpu, pc98_in8(cpu, 0x02));
        rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) | 0x04)));
        pc98_out8(cpu, 0x02, rt_al(cpu));
        cpu->ax = 0x250A;
        dos_int(cpu, 0x21);
        cpu->cycles += 1;
        rt_sti(cpu);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// jo_vsync_handler (INT 0Ah): one vertical sync counted, end of interrupt,
// the interrupt armed for the next frame; all registers kept.
void jo_164f(CpuState* cpu) {
    // CLI; PUSH AX; INC word CS:[166Dh]; MOV AL,22h; OUT 00h,AL; OUT 64h,AL;
    // POP AX; STI; IRET
    cpu->cycles += 9;
    rt_cli(cpu);
    jo_push16(cpu, cpu->ax);
    jo_cs_put16(cpu, JO_VSYNC_COUNTER, rt_flags_inc16(cpu, jo_cs16(cpu, JO_VSYNC_COUNTER)));
    rt_set_al(cpu, 0x22);
    pc98_out8(cpu, 0x00, rt_al(cpu));
    pc98_out8(cpu, 0x64, rt_al(cpu));
    cpu->ax = jo_pop16(cpu);
    rt_sti(cpu);
    rt_iret(cpu);
}
