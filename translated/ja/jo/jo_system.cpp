// System set-up and exit, the random generator in the code segment, and the
// copy of the sample data into extended memory with the fetch of single
// samples back (a story service of the visual-scene overlay).
#include "translated/ja/jo/jo.h"

// jo_system_init: the start-up string, the vertical-sync handler (and with
// it the sound flag), the random seed, the displays, the BIOS byte 0500h
// and the graphics driver's set-up; all registers, DS and ES kept.
void jo_0e10(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV DX,A2D7h; MOV AH,09h; INT 21h;
    // CALL jo_install_vsync
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->dx = JO_TEXT_SETUP;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_install_vsync, 0x0E1D);
    // CALL jo_seed_random
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_seed_random, 0x0E20);
    // MOV AH,12h; INT 18h; MOV AH,0Ch; INT 18h; MOV AH,40h; INT 18h: cursor
    // off, text and graphics displays on
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x12);
    dos_int(cpu, 0x18);
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x0C);
    dos_int(cpu, 0x18);
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x40);
    dos_int(cpu, 0x18);
    // PUSH ES; XOR AX,AX; MOV ES,AX; OR byte ES:[0500h],20h; POP ES;
    // MOV AX,12; CALL jo_grp_call
    cpu->cycles += 7;
    jo_push16(cpu, cpu->es);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->es = cpu->ax;
    jo_write8(cpu, cpu->es, 0x0500, rt_flags_szp8(cpu, (uint8_t)(jo_read8(cpu, cpu->es, 0x0500) | 0x20)));
    cpu->es = jo_pop16(cpu);
    cpu->ax = 12;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x0E3E);
    // MOV AH,1Ch; INT 18h; MOV AX,22; CALL jo_grp_call
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x1C);
    dos_int(cpu, 0x18);
    cpu->cycles += 2;
    cpu->ax = 22;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x0E48);
    // MOV AX,0; CALL jo_grp_call
    cpu->cycles += 2;
    cpu->ax = 0;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x0E4E);
    // MOV SI,855Fh; MOV AX,10; CALL jo_grp_call
    cpu->cycles += 3;
    cpu->si = JO_BASE_PALETTE;
    cpu->ax = 10;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x0E57);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_quit: the music stopped, the vertical-sync handler removed, the
// program ended with exit code 0.
void jo_0e5b(CpuState* cpu) {
    // MOV AX,L+06E7h; MOV DS,AX; CALL jo_music_stop
    cpu->cycles += 3;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_music_stop, 0x0E63);
    // CALL jo_remove_vsync
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_remove_vsync, 0x0E66);
    // MOV AX,4C00h; INT 21h. The next run of the program sets its own base
    // frame: this one is dropped before the run ends.
    cpu->cycles += 2;
    cpu->ax = 0x4C00;
    jo_drop_base();
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x0E6B);
}

// jo_seed_random: S[0..7] and S[8..15] = year (word), day, month, minutes,
// hours, hundredths, seconds; all registers, DS and ES kept.
void jo_0e8c(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AH,2Ch; INT 21h; MOV CS:[0F19h],DX;
    // MOV CS:[0F11h],DX; MOV CS:[0F17h],CX; MOV CS:[0F0Fh],CX
    cpu->cycles += 5;
    rt_pusha(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    rt_set_ah(cpu, 0x2C);
    dos_int(cpu, 0x21);
    cpu->cycles += 4;
    jo_cs_put16(cpu, JO_RANDOM_STATE + 14, cpu->dx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 6, cpu->dx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 12, cpu->cx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 4, cpu->cx);
    // MOV AH,2Ah; INT 21h; MOV CS:[0F15h],DX; MOV CS:[0F0Dh],DX;
    // MOV CS:[0F13h],CX; MOV CS:[0F0Bh],CX; POP ES; POP DS; POPA; RET
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x2A);
    dos_int(cpu, 0x21);
    cpu->cycles += 8;
    jo_cs_put16(cpu, JO_RANDOM_STATE + 10, cpu->dx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 2, cpu->dx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 8, cpu->cx);
    jo_cs_put16(cpu, JO_RANDOM_STATE + 0, cpu->cx);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_random: DL = a number below DH (0 for DH = 0, the state left as it
// is). One step of the 16-byte additive generator: each byte from S[14]
// down to S[0] gets the byte above it and the carry added, then the state as
// a number with its low byte in S[15] counts up by one; DL = S[0] reduced
// modulo DH. Every other register and the flags are kept.
void jo_0ec3(CpuState* cpu) {
    // PUSHF; MOV DL,0; OR DH,DH; JNZ (the draw); POPF; RET: nothing to draw
    cpu->cycles += 4;
    rt_pushf(cpu);
    rt_set_dl(cpu, 0);
    rt_set_dh(cpu, rt_flags_szp8(cpu, rt_dh(cpu)));
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        rt_popf(cpu);
        jo_poll_sti(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // PUSH DS; PUSH ES; PUSH AX; PUSH CX; PUSH SI; PUSH DI; PUSH CS; POP DS;
    // PUSH CS; POP ES; MOV SI,0F1Ah; MOV DI,0F19h; MOV CX,15; STD; CLC; two
    // NOPs
    cpu->cycles += 17;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->di);
    jo_push16(cpu, cpu->cs);
    cpu->ds = jo_pop16(cpu);
    jo_push16(cpu, cpu->cs);
    cpu->es = jo_pop16(cpu);
    cpu->si = JO_RANDOM_STATE + 15;
    cpu->di = JO_RANDOM_STATE + 14;
    cpu->cx = 15;
    rt_std(cpu);
    rt_clc(cpu);
    do {
        // LODSB; ADC AL,[SI]; STOSB; LOOP (the mix): each byte plus the one
        // below it and the carry
        cpu->cycles += 4;
        jo_lodsb(cpu);
        rt_set_al(cpu, rt_flags_adc8(cpu, rt_al(cpu), jo_var8(cpu, cpu->si)));
        jo_stosb(cpu);
        jo_poll(cpu, 0x0EE7);
    } while (--cpu->cx);
    // MOV CX,16; MOV DI,0F1Bh; two NOPs
    cpu->cycles += 4;
    cpu->cx = 16;
    cpu->di = JO_RANDOM_STATE + 16;
    for (;;) {
        // DEC DI; INC byte [DI]; LOOPZ (the count): plus 1 from the lowest
        // byte up
        cpu->cycles += 3;
        cpu->di = rt_flags_dec16(cpu, cpu->di);
        jo_put8(cpu, cpu->di, rt_flags_inc8(cpu, jo_var8(cpu, cpu->di)));
        jo_poll(cpu, 0x0EF4);
        if (!--cpu->cx || !rt_je(cpu)) break;
    }
    // MOV DL,[0F0Bh]; NOP
    cpu->cycles += 2;
    rt_set_dl(cpu, jo_var8(cpu, JO_RANDOM_STATE));
    for (;;) {
        // CMP DL,DH; JB (the end)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_dl(cpu), rt_dh(cpu));
        if (rt_jb(cpu)) break;
        // SUB DL,DH; JMP (the compare)
        cpu->cycles += 2;
        rt_set_dl(cpu, rt_flags_sub8(cpu, rt_dl(cpu), rt_dh(cpu)));
        jo_poll(cpu, 0x0F01);
    }
    // POP DI; POP SI; POP CX; POP AX; POP ES; POP DS; POPF; RET
    cpu->cycles += 8;
    cpu->di = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_popf(cpu);
    jo_poll_sti(cpu);
    rt_ret(cpu, 0);
}

// jo_set_descriptor_base: the 24-bit base DL:AX into the descriptor field
// at DS:DI.
void jo_150b(CpuState* cpu) {
    // MOV [DI],AX; MOV [DI+2],DL; RET
    cpu->cycles += 3;
    jo_put16(cpu, cpu->di, cpu->ax);
    jo_put8(cpu, (uint16_t)(cpu->di + 2), rt_dl(cpu));
    rt_ret(cpu, 0);
}

// jo_load_extended: DS:BX = JoFileName of the index file, DS:DX = that of
// the data file. With sound, the index into jo_extended_index and, with at
// least 1 MB of extended memory, the data file in 4000h-byte pieces through
// the first graphics plane to 100000h on; jo_extended_ready = 1 once all of
// it has moved. A move that reports a failure ends the copy with
// jo_extended_ready left 0, so no sample is fetched from memory that never
// got its data. All registers, DS, ES and jo_file_handle kept.
void jo_1422(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; PUSH word CS:[08FAh]; MOV BP,SP;
    // MOV word CS:[08FAh],0; PUSH DS; MOV AX,L+06E7h; MOV DS,AX;
    // MOV byte [0364h],0; POP DS; CMP byte CS:[9902h],0 (the sound flag);
    // JNZ (the index)
    cpu->cycles += 13;
    jo_save_all(cpu);
    jo_push16(cpu, jo_cs16(cpu, JO_FILE_HANDLE));
    cpu->bp = cpu->sp;
    jo_cs_put16(cpu, JO_FILE_HANDLE, 0);
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_EXTENDED_READY, 0);
    cpu->ds = jo_pop16(cpu);
    rt_flags_cmp8(cpu, jo_dvar8(cpu, JO_SOUND_FLAG), 0);
    if (rt_je(cpu)) {
        // JMP NEAR (the end)
        cpu->cycles += 1;
        goto end;
    }
    // PUSH DX; PUSH DS; MOV DX,BX; six NOPs; CALL jo_save_load_request
    cpu->cycles += 10;
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->ds);
    cpu->dx = cpu->bx;
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x1457);
    // CALL jo_read_file
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_file, 0x145A);
    // JNC (the index's read); JMP NEAR (the end)
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        goto end;
    }
    // MOV CX,0140h; MOV DX,0418h; MOV AX,L+06E7h; MOV DS,AX;
    // CALL jo_read_body
    cpu->cycles += 5;
    cpu->cx = 0x0140;
    cpu->dx = JO_EXTENDED_INDEX;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_read_body, 0x146D);
    // CALL jo_close_file
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_close_file, 0x1470);
    // POP DS; POP DX; PUSH DS; XOR AX,AX; MOV DS,AX; MOV AL,[0401h]; POP DS;
    // CMP AL,8; JB (the end): at least 1 MB of extended memory
    cpu->cycles += 9;
    cpu->ds = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    jo_push16(cpu, cpu->ds);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->ds = cpu->ax;
    rt_set_al(cpu, jo_var8(cpu, 0x0401));
    cpu->ds = jo_pop16(cpu);
    rt_flags_cmp8(cpu, rt_al(cpu), 8);
    if (rt_jb(cpu)) goto end;
    // Two NOPs; CALL jo_save_load_request
    cpu->cycles += 3;
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x1484);
    // CALL jo_read_file
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_file, 0x1487);
    // JC (the end)
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    // PUSH DS; MOV AX,L+06E7h; MOV DS,AX; MOV ES,AX; MOV AH,09h;
    // MOV DX,0365h; INT 21h; MOV DL,0Ah; MOV AX,8000h; MOV DI,03FAh; two
    // NOPs; CALL jo_set_descriptor_base (the source, 0A8000h)
    cpu->cycles += 7;
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_ah(cpu, 0x09);
    cpu->dx = JO_TEXT_EXTENDED;
    dos_int(cpu, 0x21);
    cpu->cycles += 6;
    rt_set_dl(cpu, 0x0A);
    cpu->ax = 0x8000;
    cpu->di = JO_BLOCK_MOVE_TABLE + 0x12;
    RT_NEAR_CALL(cpu, jo_set_descriptor_base, 0x14A5);
    // MOV DL,10h; MOV AX,0; MOV DI,0402h; CALL jo_set_descriptor_base (the
    // destination, 100000h)
    cpu->cycles += 4;
    rt_set_dl(cpu, 0x10);
    cpu->ax = 0;
    cpu->di = JO_BLOCK_MOVE_TABLE + 0x1A;
    RT_NEAR_CALL(cpu, jo_set_descriptor_base, 0x14B0);
    for (;;) {
        // PUSH DS; MOV AX,A800h; MOV DS,AX; MOV CX,4000h; XOR DX,DX;
        // CALL jo_read_body
        cpu->cycles += 6;
        jo_push16(cpu, cpu->ds);
        cpu->ax = 0xA800;
        cpu->ds = cpu->ax;
        cpu->cx = 0x4000;
        cpu->dx = rt_flags_szp16(cpu, 0);
        RT_NEAR_CALL(cpu, jo_read_body, 0x14BE);
        // POP DS; OR AX,AX; JZ (the copy's end)
        cpu->cycles += 3;
        cpu->ds = jo_pop16(cpu);
        cpu->ax = rt_flags_szp16(cpu, cpu->ax);
        if (rt_je(cpu)) break;
        // XOR SI,SI; XOR DI,DI; MOV BX,03E8h; XCHG CX,AX; MOV AH,90h;
        // INT 1Fh (the BIOS block move of CX bytes); JC (unfinished)
        cpu->cycles += 6;
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->di = rt_flags_szp16(cpu, 0);
        cpu->bx = JO_BLOCK_MOVE_TABLE;
        {
            uint16_t t = cpu->cx;
            cpu->cx = cpu->ax;
            cpu->ax = t;
        }
        rt_set_ah(cpu, 0x90);
        dos_int(cpu, 0x1F);
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto failed;
        // CMP CH,40h; JNE (the copy's end): a piece short of 4000h was the last
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_ch(cpu), 0x40);
        if (!rt_je(cpu)) break;
        // ADD [0402h],CX; ADC byte [0404h],0; JMP (the next piece)
        cpu->cycles += 3;
        jo_put16(cpu, JO_BLOCK_MOVE_TABLE + 0x1A,
                 rt_flags_add16(cpu, jo_var16(cpu, JO_BLOCK_MOVE_TABLE + 0x1A), cpu->cx));
        jo_put8(cpu, JO_BLOCK_MOVE_TABLE + 0x1C,
                rt_flags_adc8(cpu, jo_var8(cpu, JO_BLOCK_MOVE_TABLE + 0x1C), 0));
        jo_poll(cpu, 0x14DF);
    }
    // MOV byte [0364h],1
    cpu->cycles += 1;
    jo_put8(cpu, JO_EXTENDED_READY, 1);
failed:
    // POP DS
    cpu->cycles += 1;
    cpu->ds = jo_pop16(cpu);
end:
    // PUSH DS; MOV AX,L+06E7h; MOV DS,AX; MOV AH,09h; MOV DX,03E5h; INT 21h;
    // POP DS; CMP word CS:[08FAh],0; JE (the stack reset)
    cpu->cycles += 6;
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_set_ah(cpu, 0x09);
    cpu->dx = JO_TEXT_EXTENDED_DONE;
    dos_int(cpu, 0x21);
    cpu->cycles += 3;
    cpu->ds = jo_pop16(cpu);
    rt_flags_cmp16(cpu, jo_cs16(cpu, JO_FILE_HANDLE), 0);
    if (!rt_je(cpu)) {
        // CALL jo_close_file
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_close_file, 0x1500);
    }
    // MOV SP,BP; POP AX; MOV CS:[08FAh],AX; POP ES; POP DS; POPA; RET
    cpu->cycles += 7;
    cpu->sp = cpu->bp;
    cpu->ax = jo_pop16(cpu);
    jo_cs_put16(cpu, JO_FILE_HANDLE, cpu->ax);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// SHL AX,1; RCL DX,1 four times: DX:AX = 16 * AX (DX 0 before).
static void times16(CpuState* cpu) {
    for (int i = 0; i < 4; i++) {
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->dx = rt_rcl16(cpu, cpu->dx, 1);
    }
}

// jo_fetch_extended (story service 72): CX = FFFFh answers CX =
// jo_extended_ready; else entry CX of the index copied from extended memory
// to ES:DX, CX = its length (0 and CF when nothing was copied). AX, BX,
// DX, SI, DI, DS and ES kept.
void jo_1511(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH DX; PUSH SI; PUSH DI; PUSH DS; PUSH ES;
    // MOV AX,L+06E7h; MOV DS,AX; CMP CX,FFFFh; JNE (an entry)
    cpu->cycles += 11;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->di);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_flags_cmp16(cpu, cpu->cx, 0xFFFF);
    if (rt_je(cpu)) {
        // MOV CL,[0364h]; MOV CH,0; JMP SHORT (the end)
        cpu->cycles += 3;
        rt_set_cl(cpu, jo_var8(cpu, JO_EXTENDED_READY));
        rt_set_ch(cpu, 0);
        goto done;
    }
    // CMP byte [0364h],0; JNE (the copy)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_EXTENDED_READY), 0);
    if (rt_je(cpu)) {
        // STC; JMP SHORT (CX = 0)
        cpu->cycles += 2;
        rt_stc(cpu);
        goto zero;
    }
    {
        // MOV SI,CX; SHL SI,1; SHL SI,1; MOV AX,ES; MOV BX,DX; XOR DX,DX;
        // DX:AX = 16 * ES; ADD AX,BX; ADC DL,0 (the destination's linear
        // address); MOV DI,0402h; NOP; CALL jo_set_descriptor_base
        cpu->cycles += 19;
        cpu->si = rt_shl16(cpu, cpu->cx, 1);
        cpu->si = rt_shl16(cpu, cpu->si, 1);
        cpu->ax = cpu->es;
        cpu->bx = cpu->dx;
        cpu->dx = rt_flags_szp16(cpu, 0);
        times16(cpu);
        cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->bx);
        rt_set_dl(cpu, rt_flags_adc8(cpu, rt_dl(cpu), 0));
        cpu->di = JO_BLOCK_MOVE_TABLE + 0x1A;
        RT_NEAR_CALL(cpu, jo_set_descriptor_base, 0x155C);
        // XOR DX,DX; MOV AX,[SI+0418h]; DX:AX = 16 * AX; ADD DL,10h (the
        // entry in extended memory); MOV DI,03FAh; CALL
        // jo_set_descriptor_base
        cpu->cycles += 13;
        cpu->dx = rt_flags_szp16(cpu, 0);
        cpu->ax = jo_var16(cpu, (uint16_t)(cpu->si + JO_EXTENDED_INDEX));
        times16(cpu);
        rt_set_dl(cpu, rt_flags_add8(cpu, rt_dl(cpu), 0x10));
        cpu->di = JO_BLOCK_MOVE_TABLE + 0x12;
        RT_NEAR_CALL(cpu, jo_set_descriptor_base, 0x157B);
        // MOV CX,[SI+041Ah]; XOR SI,SI; XOR DI,DI; MOV BX,03E8h;
        // MOV AX,L+06E7h; MOV ES,AX; MOV AH,90h; INT 1Fh; JNC (the end)
        cpu->cycles += 8;
        cpu->cx = jo_var16(cpu, (uint16_t)(cpu->si + JO_EXTENDED_INDEX + 2));
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->di = rt_flags_szp16(cpu, 0);
        cpu->bx = JO_BLOCK_MOVE_TABLE;
        cpu->ax = jo_data_seg(cpu);
        cpu->es = cpu->ax;
        rt_set_ah(cpu, 0x90);
        dos_int(cpu, 0x1F);
        cpu->cycles += 1;
        if (!rt_jb(cpu)) goto done;
    }
zero:
    // MOV CX,0 (CF stays set)
    cpu->cycles += 1;
    cpu->cx = 0;
done:
    // POP ES; POP DS; POP DI; POP SI; POP DX; POP BX; POP AX; RET
    cpu->cycles += 8;
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    cpu->di = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
