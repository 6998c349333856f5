// The board interrupt: the handler on its own stack, the timer-B path (the
// music step), the timer-A path (fade, effects, stop keys), the far hooks,
// the bar counter, the timer B reload and the fade step.
#include "translated/ja/pmdb2/pmdb2.h"

void pmdb2_wait_ready(CpuState* cpu, uint16_t poll_at);
void pmdb2_delay(CpuState* cpu, uint16_t poll_at);

static void board_exit(CpuState* cpu);

void pmdb2_28dc(CpuState* cpu) {
    // CLI; PUSH AX; PUSH DX; MOV CS:[315Eh],SS; MOV CS:[3160h],SP; MOV AX,CS;
    // MOV SS,AX; MOV SP,3B54h; PUSH CX; PUSH DS; MOV DS,AX
    cpu->cycles += 11;
    rt_cli(cpu);
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->dx);
    pmdb2_write16(cpu, cpu->cs, PMD_SAVED_SS, cpu->ss);
    pmdb2_write16(cpu, cpu->cs, PMD_SAVED_SP, cpu->sp);
    cpu->ax = cpu->cs;
    cpu->ss = cpu->ax;
    cpu->sp = PMD_IRQ_STACK_TOP;
    pmdb2_push16(cpu, cpu->cx);
    pmdb2_push16(cpu, cpu->ds);
    cpu->ds = cpu->ax;
    // The board's line masked: MOV DX,[315Ah]; IN AL,DX; OR AL,[315Ch]; OUT DX,AL
    cpu->cycles += 4;
    cpu->dx = pmdb2_var16(cpu, PMD_MASK_PORT);
    uint8_t mask = (uint8_t)(pc98_in8(cpu, cpu->dx) | pmdb2_var8(cpu, PMD_MASK_BIT));
    rt_set_al(cpu, mask);
    pmdb2_logic8(cpu, mask);
    pc98_out8(cpu, cpu->dx, mask);
    RT_TAIL(cpu, pmdb2_2900);
}

void pmdb2_2900(CpuState* cpu) {
    // End of interrupt. MOV DX,[3157h]; MOV AL,20h; OUT DX,AL; OR DX,DX; JZ
    cpu->cycles += 5;
    cpu->dx = pmdb2_var16(cpu, PMD_EOI_PORT);
    rt_set_al(cpu, 0x20);
    pc98_out8(cpu, cpu->dx, 0x20);
    pmdb2_logic16(cpu, cpu->dx);
    if (rt_jnz(cpu)) {
        // A slave line: the master too, unless another slave line is in
        // service. MOV AL,0Bh; OUT 08h,AL; IN AL,08h; OR AL,AL; JNZ
        cpu->cycles += 5;
        rt_set_al(cpu, 0x0B);
        pc98_out8(cpu, 0x08, 0x0B);
        rt_set_al(cpu, pc98_in8(cpu, 0x08));
        pmdb2_logic8(cpu, rt_al(cpu));
        if (rt_jz(cpu)) {
            // MOV AL,20h; OUT 00h,AL
            cpu->cycles += 2;
            rt_set_al(cpu, 0x20);
            pc98_out8(cpu, 0x00, 0x20);
        }
    }
    // Register 27h addressed. MOV DX,[318Ch]; then the status wait (the chip
    // never reports busy here: one read)
    cpu->cycles += 1;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_wait_ready(cpu, 0x2928);
    // MOV AL,27h; OUT DX,AL; MOV CX,[31EAh]; LOOP $
    cpu->cycles += 3;
    rt_set_al(cpu, 0x27);
    pc98_out8(cpu, cpu->dx, 0x27);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, 0x2931);
    // MOV AH,[314Ah]; ROR AH,1; ROR AH,1; OR AH,3Fh; IN AL,DX; XCHG AH,AL
    cpu->cycles += 6;
    rt_set_ah(cpu, pmdb2_var8(cpu, PMD_CH3_MODE));
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
    rt_set_ah(cpu, (uint8_t)(rt_ah(cpu) | 0x3F));
    pmdb2_logic8(cpu, rt_ah(cpu));
    rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
    cpu->ax = (uint16_t)((cpu->ax >> 8) | (cpu->ax << 8));
    RT_TAIL(cpu, pmdb2_2941);
}

// PUSH DI; PUSH ES; MOV AX,CS; MOV ES,AX; both timer paths; the pops.
static void both_paths(CpuState* cpu) {
    cpu->cycles += 5;
    pmdb2_push16(cpu, cpu->di);
    pmdb2_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, pmd_tempo_tick, 0x2967);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_music_tick, 0x296A);
    // POP ES; POP DI; POP SI; POP BX; JMP 2980h
    cpu->cycles += 5;
    cpu->es = pmdb2_pop16(cpu);
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    board_exit(cpu);
}

void pmdb2_295e(CpuState* cpu) { both_paths(cpu); }

void pmdb2_2941(CpuState* cpu) {
    // Register 27h := both timers loaded and enabled, flags reset, with the
    // channel-3 mode bits. MOV DX,[318Eh]; OUT DX,AL; AND AH,3; JZ
    cpu->cycles += 4;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_DATA1);
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    rt_set_ah(cpu, rt_ah(cpu) & 3);
    pmdb2_logic8(cpu, rt_ah(cpu));
    if (rt_jz(cpu)) {
        board_exit(cpu);
        return;
    }
    // CMP BYTE [31B9h],1; JZ; STI
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEEP_CLI), 1);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_sti(cpu);
    }
    // DEC AH; JZ (timer A)
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_dec8(cpu, rt_ah(cpu)));
    if (rt_jz(cpu)) {
        // CLD; PUSH BX; PUSH SI; PUSH DI; PUSH ES; MOV AX,CS; MOV ES,AX; CALL 2A10h
        cpu->cycles += 8;
        rt_cld(cpu);
        pmdb2_push16(cpu, cpu->bx);
        pmdb2_push16(cpu, cpu->si);
        pmdb2_push16(cpu, cpu->di);
        pmdb2_push16(cpu, cpu->es);
        cpu->ax = cpu->cs;
        cpu->es = cpu->ax;
        RT_NEAR_CALL(cpu, pmd_music_tick, 0x29C1);
        // POP ES; POP DI; POP SI; POP BX; JMP 2980h
        cpu->cycles += 5;
        cpu->es = pmdb2_pop16(cpu);
        cpu->di = pmdb2_pop16(cpu);
        cpu->si = pmdb2_pop16(cpu);
        cpu->bx = pmdb2_pop16(cpu);
        pmdb2_poll(cpu, 0x29C5);
        board_exit(cpu);
        return;
    }
    // DEC AH; JZ (timer B)
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_dec8(cpu, rt_ah(cpu)));
    if (rt_jnz(cpu)) {
        // Both. CLD; PUSH BX; PUSH SI
        cpu->cycles += 3;
        rt_cld(cpu);
        pmdb2_push16(cpu, cpu->bx);
        pmdb2_push16(cpu, cpu->si);
        both_paths(cpu);
        return;
    }
    // CLD; PUSH BX; PUSH SI; PUSH DI; PUSH ES; MOV AX,CS; MOV ES,AX; CALL 29C7h
    cpu->cycles += 8;
    rt_cld(cpu);
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->di);
    pmdb2_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, pmd_tempo_tick, 0x297C);
    // POP ES; POP DI; POP SI; POP BX
    cpu->cycles += 4;
    cpu->es = pmdb2_pop16(cpu);
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    board_exit(cpu);
}

// The exit: back to the interrupted stack, the line unmasked, then IRET or
// the previous handler.
static void board_exit(CpuState* cpu) {
    // MOV DX,[315Ah]; CMP BYTE [31F0h],0F0h; POP DS; POP CX; MOV SS,CS:[315Eh];
    // MOV SP,CS:[3160h]; JB
    cpu->cycles += 7;
    cpu->dx = pmdb2_var16(cpu, PMD_MASK_PORT);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_TIMER_B_WRITTEN), 0xF0);
    cpu->ds = pmdb2_pop16(cpu);
    cpu->cx = pmdb2_pop16(cpu);
    cpu->ss = pmdb2_read16(cpu, cpu->cs, PMD_SAVED_SS);
    cpu->sp = pmdb2_read16(cpu, cpu->cs, PMD_SAVED_SP);
    if (rt_jnc(cpu)) {
        // CLI: a fast timer B keeps interrupts off up to the IRET.
        cpu->cycles += 1;
        rt_cli(cpu);
    }
    // PUSHF; CLI; IN AL,DX; AND AL,CS:[315Dh]; OUT DX,AL; POPF; POP DX; POP AX
    cpu->cycles += 8;
    rt_pushf(cpu);
    rt_cli(cpu);
    uint8_t mask = (uint8_t)(pc98_in8(cpu, cpu->dx) & pmdb2_read8(cpu, cpu->cs, PMD_MASK_BIT_INVERTED));
    rt_set_al(cpu, mask);
    pmdb2_logic8(cpu, mask);
    pc98_out8(cpu, cpu->dx, mask);
    rt_popf_irq(cpu);
    cpu->dx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    // CMP BYTE CS:[0110h],0; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->cs, PMD_CHAIN_FLAG), 0);
    if (rt_jnz(cpu)) {
        // IRET
        cpu->cycles += 1;
        rt_iret(cpu);
        return;
    }
    // CLI; JMP FAR CS:[010Ch]: the previous handler ends the interrupt.
    cpu->cycles += 2;
    rt_cli(cpu);
    uint16_t off = pmdb2_read16(cpu, cpu->cs, PMD_OLD_BOARD_VECTOR);
    uint16_t seg = pmdb2_read16(cpu, cpu->cs, (uint16_t)(PMD_OLD_BOARD_VECTOR + 2));
    rt_far_jump(cpu, seg, off);
}

// ---------------------------------------------------------------------------
// The timer paths.

void pmdb2_29c7(CpuState* cpu) {
    // MOV BYTE [31DAh],1; CMP BYTE [3155h],0; JZ
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_IN_TEMPO_TICK, 1);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_REQUESTS), 0);
    if (rt_jnz(cpu)) {
        // Deferred requests. TEST BYTE [3155h],1; JZ; CALL 07AFh
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_REQUESTS) & 1);
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmdb2_07af, 0x29DD);
        }
        // TEST BYTE [3155h],2; JZ; CALL 09C0h
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_REQUESTS) & 2);
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmdb2_09c0, 0x29E7);
        }
    }
    // CMP BYTE [31D6h],1; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 1);
    if (rt_jz(cpu)) {
        // CALL 09DFh; CALL 2A97h; CALL 2A82h; MOV AL,[31B3h]; MOV [3154h],AL
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_play_step, 0x29F1);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_reload_timer_b, 0x29F4);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_count_bar, 0x29F7);
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_var8(cpu, PMD_TICK_COUNT));
        pmdb2_put8(cpu, PMD_STEP_TICK, rt_al(cpu));
    }
    // MOV BYTE [31DAh],0; MOV AX,[3196h]
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_IN_TEMPO_TICK, 0);
    cpu->ax = pmdb2_var16(cpu, (uint16_t)(PMD_STEP_HOOK + 2));
    RT_TAIL(cpu, pmdb2_2a05);
}

// The step hook: called far, with CS:2A0Fh pushed, when AX OR word 3194h is
// not 0 (there is no other check).
void pmdb2_2a05(CpuState* cpu) {
    // OR AX,[3194h]; JZ
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(cpu->ax | pmdb2_var16(cpu, PMD_STEP_HOOK));
    pmdb2_logic16(cpu, cpu->ax);
    if (rt_jnz(cpu)) {
        // CALL FAR [3194h]
        cpu->cycles += 1;
        rt_far_call_ptr(cpu, cpu->ds, PMD_STEP_HOOK, PMD_STEP_HOOK_RETURN);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_2a10(CpuState* cpu) {
    // MOV BYTE [31DBh],1; INC BYTE [31B3h]; TEST BYTE [31B3h],7; JNZ
    cpu->cycles += 4;
    pmdb2_put8(cpu, PMD_IN_MUSIC_TICK, 1);
    pmdb2_put8(cpu, PMD_TICK_COUNT, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_TICK_COUNT)));
    pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_TICK_COUNT) & 7);
    if (rt_jz(cpu)) {
        // CALL 1FDDh: the fade at every eighth tick
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_fade_step, 0x2A23);
    }
    // CMP BYTE [073Ah],0; JZ; TEST BYTE [073Bh],80h; JNZ; CALL 0637h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_FLAGS) & 0x80);
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmdb2_0637, 0x2A34);
        }
    }
    // CMP BYTE [31B8h],0; JZ; CALL 0751h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_fm_effect_step, 0x2A3E);
    }
    // The stop keys. CMP BYTE [31A4h],0; JZ; CMP BYTE [31D6h],0; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEY_CHECKS), 0);
    if (rt_jz(cpu)) goto keys_done;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 0);
    if (rt_jz(cpu)) goto keys_done;
    {
        // PUSH ES; XOR AX,AX; MOV ES,AX; MOV AL,ES:[0538h]; MOV AH,ES:[052Ah];
        // POP ES; AND AL,[31DFh]; CMP AL,[31DFh]; JNZ
        cpu->cycles += 9;
        pmdb2_push16(cpu, cpu->es);
        cpu->ax = 0;
        pmdb2_logic16(cpu, 0);
        cpu->es = 0;
        rt_set_al(cpu, pmdb2_read8(cpu, cpu->es, 0x0538));
        rt_set_ah(cpu, pmdb2_read8(cpu, cpu->es, 0x052A));
        cpu->es = pmdb2_pop16(cpu);
        uint8_t keys = pmdb2_var8(cpu, PMD_STOP_KEYS);
        rt_set_al(cpu, rt_al(cpu) & keys);
        pmdb2_cmp8(cpu, rt_al(cpu), keys);
        if (rt_jnz(cpu)) goto keys_done;
        // TEST AH,1; JZ; OR BYTE [3155h],2
        cpu->cycles += 2;
        pmdb2_logic8(cpu, rt_ah(cpu) & 1);
        if (rt_jz(cpu)) goto keys_done;
        cpu->cycles += 1;
        uint8_t r = (uint8_t)(pmdb2_var8(cpu, PMD_REQUESTS) | 2);
        pmdb2_put8(cpu, PMD_REQUESTS, r);
        pmdb2_logic8(cpu, r);
    }
keys_done:
    // MOV BYTE [31DBh],0; MOV AX,[319Ah]; OR AX,[3198h]; JZ
    cpu->cycles += 4;
    pmdb2_put8(cpu, PMD_IN_MUSIC_TICK, 0);
    cpu->ax = (uint16_t)(pmdb2_var16(cpu, (uint16_t)(PMD_TICK_HOOK + 2)) | pmdb2_var16(cpu, PMD_TICK_HOOK));
    pmdb2_logic16(cpu, cpu->ax);
    if (rt_jnz(cpu)) {
        // CALL FAR [3198h]
        cpu->cycles += 1;
        rt_far_call_ptr(cpu, cpu->ds, PMD_TICK_HOOK, PMD_TICK_HOOK_RETURN);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Bar counter, timer B reload, fade.

void pmdb2_2a82(CpuState* cpu) {
    // MOV BX,31B2h; INC BYTE [BX]; MOV AL,[31B1h]; CMP AL,[BX]; JNZ
    cpu->cycles += 5;
    cpu->bx = PMD_BAR_STEP;
    pmdb2_put8(cpu, cpu->bx, pmdb2_inc8(cpu, pmdb2_var8(cpu, cpu->bx)));
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_BAR_LENGTH));
    pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_var8(cpu, cpu->bx));
    if (rt_jz(cpu)) {
        // XOR AL,AL; MOV [BX],AL; INC BYTE [31B0h]
        cpu->cycles += 3;
        rt_set_al(cpu, 0);
        pmdb2_logic8(cpu, 0);
        pmdb2_put8(cpu, cpu->bx, 0);
        pmdb2_put8(cpu, PMD_BAR, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_BAR)));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_2a97(CpuState* cpu) {
    // MOV DH,26h; CMP BYTE [31A4h],0; JZ
    cpu->cycles += 3;
    rt_set_dh(cpu, 0x26);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEY_CHECKS), 0);
    if (rt_jnz(cpu)) {
        // The fast-forward keys: those of mask 31E0h and the key of code 73h.
        // PUSH DS; XOR AX,AX; MOV DS,AX; MOV AL,[0538h]; POP DS; MOV BL,[31E0h];
        // MOV CL,AL; AND CL,BL; CMP CL,BL; JZ (over a near JMP to the
        // normal value: the room up to the JMP at 2AC7h holds both tests so)
        cpu->cycles += 10;
        pmdb2_push16(cpu, cpu->ds);
        cpu->ax = 0;
        cpu->ds = 0;
        rt_set_al(cpu, pmdb2_var8(cpu, 0x0538));
        cpu->ds = pmdb2_pop16(cpu);
        rt_set_lo(&cpu->bx, pmdb2_var8(cpu, PMD_FAST_KEYS));
        rt_set_lo(&cpu->cx, (uint8_t)(rt_al(cpu) & rt_lo(cpu->bx)));
        pmdb2_cmp8(cpu, rt_lo(cpu->cx), rt_lo(cpu->bx));
        if (rt_jz(cpu)) {
            // TEST AL,8; JNZ (over a near JMP to the normal value)
            cpu->cycles += 2;
            pmdb2_logic8(cpu, rt_al(cpu) & 8);
            if (rt_jnz(cpu)) {
                // MOV DL,[31EEh]; MOV [31F0h],DL; JMP 2107h
                cpu->cycles += 3;
                rt_set_dl(cpu, pmdb2_var8(cpu, PMD_TIMER_B_FAST));
                pmdb2_put8(cpu, PMD_TIMER_B_WRITTEN, rt_dl(cpu));
                pmdb2_poll(cpu, 0x2AC7);
                RT_TAIL(cpu, pmd_write_opna);
            }
        }
        // JMP .normal
        cpu->cycles += 1;
    }
    // MOV DL,[31ADh]; MOV [31F0h],DL; JMP 2107h
    cpu->cycles += 3;
    rt_set_dl(cpu, pmdb2_var8(cpu, PMD_TIMER_B));
    pmdb2_put8(cpu, PMD_TIMER_B_WRITTEN, rt_dl(cpu));
    pmdb2_poll(cpu, 0x2AD2);
    RT_TAIL(cpu, pmd_write_opna);
}

void pmdb2_1fdd(CpuState* cpu) {
    // MOV AL,[31AEh]; OR AL,AL; JZ
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_FADE_SPEED));
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) goto done;
    // JS (fade-in)
    cpu->cycles += 1;
    if (rt_js(cpu)) {
        // ADD AL,[31AFh]; JNC
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_var8(cpu, PMD_FADE_LEVEL)));
        if (rt_jc(cpu)) {
            // MOV [31AFh],AL; RET
            cpu->cycles += 2;
            pmdb2_put8(cpu, PMD_FADE_LEVEL, rt_al(cpu));
            rt_ret(cpu, 0);
            return;
        }
        // MOV BYTE [31AFh],0; MOV BYTE [31AEh],0; RET
        cpu->cycles += 3;
        pmdb2_put8(cpu, PMD_FADE_LEVEL, 0);
        pmdb2_put8(cpu, PMD_FADE_SPEED, 0);
        rt_ret(cpu, 0);
        return;
    }
    // ADD AL,[31AFh]; JC
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_var8(cpu, PMD_FADE_LEVEL)));
    if (rt_jnc(cpu)) {
        // MOV [31AFh],AL; RET
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_FADE_LEVEL, rt_al(cpu));
        rt_ret(cpu, 0);
        return;
    }
    // The level passed FFh. MOV BYTE [31AFh],0FFh; MOV BYTE [31AEh],0;
    // CMP BYTE [31D8h],1; JNZ
    cpu->cycles += 4;
    pmdb2_put8(cpu, PMD_FADE_LEVEL, 0xFF);
    pmdb2_put8(cpu, PMD_FADE_SPEED, 0);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FADE_STOPS), 1);
    if (rt_jz(cpu)) {
        // OR BYTE [3155h],2: the stop at the next timer-B step
        cpu->cycles += 1;
        uint8_t r = (uint8_t)(pmdb2_var8(cpu, PMD_REQUESTS) | 2);
        pmdb2_put8(cpu, PMD_REQUESTS, r);
        pmdb2_logic8(cpu, r);
    }
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
