// The input word: joystick (through the music driver, with the sound flag)
// and the program's keys (key groups of the keyboard BIOS), its demo record
// and playback, the wait for all inputs released and the key-buffer flush.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    JO_INPUT_MASK = 0xC33F,
    JO_DEMO_LAST_POS = 0x1F3E,  // the recorder keeps jo_demo_pos at most here
};

// jo_read_input: AX = jo_input; BX = the word read from joystick and keys;
// CX = the passes that differed (CH) and those left (CL).
void jo_1bdb(CpuState* cpu) {
    // XOR BX,BX; CMP byte [2A92h],0; JZ 1BEDh (the CMP sets the flags)
    cpu->cycles += 3;
    cpu->bx = 0;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SOUND_FLAG), 0);
    if (!rt_je(cpu)) {
        // PUSH BX; MOV AH,16h; INT 60h; POP BX; CALL jo_joystick_bits
        cpu->cycles += 3;
        jo_push16(cpu, cpu->bx);
        rt_set_ah(cpu, 0x16);
        dos_int(cpu, 0x60);
        cpu->cycles += 2;
        cpu->bx = jo_pop16(cpu);
        RT_NEAR_CALL(cpu, jo_joystick_bits, 0x1BED);
    }
    // MOV CX,000Ah; NOP (the byte up to the pass at 1BF1h)
    cpu->cycles += 2;
    cpu->cx = 0x000A;
    for (;;) {
        // CALL jo_read_keys
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_keys, 0x1BF4);
        // AND BX,C33Fh; CMP BX,[2A90h]; JZ 1C04h
        cpu->cycles += 3;
        cpu->bx = (uint16_t)(cpu->bx & JO_INPUT_MASK);
        rt_flags_cmp16(cpu, cpu->bx, jo_var16(cpu, JO_INPUT));
        if (rt_je(cpu)) break;
        // INC CH; DEC CL; JNZ 1BF1h
        cpu->cycles += 3;
        rt_set_ch(cpu, rt_flags_inc8(cpu, rt_ch(cpu)));
        rt_set_cl(cpu, rt_flags_dec8(cpu, rt_cl(cpu)));
        jo_poll(cpu, 0x1C02);
        if (rt_je(cpu)) break;
    }
    // CMP CH,0Ah; JZ 1C0Dh
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_ch(cpu), 10);
    if (!rt_je(cpu)) {
        // MOV BX,[2A90h]: a read equal to the stored word keeps it
        cpu->cycles += 1;
        cpu->bx = jo_var16(cpu, JO_INPUT);
    }
    // MOV AX,BX; MOV [2A90h],AX; CMP byte [2A88h],1; JNZ 1C1Ch
    cpu->cycles += 4;
    cpu->ax = cpu->bx;
    jo_put16(cpu, JO_INPUT, cpu->ax);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_INPUT_MODE), 1);
    if (rt_je(cpu)) {
        // CALL jo_demo_record
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_demo_record, 0x1C1C);
    }
    // CMP byte [2A88h],2; JNZ 1C26h
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_INPUT_MODE), 2);
    if (rt_je(cpu)) {
        // CALL jo_demo_play
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_demo_play, 0x1C26);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_joystick_bits: for each clear bit 0-5 of AL (tested in the order 1, 0,
// 2, 3, 4, 5) the same bit set in BX; AH = 0.
void jo_1dc8(CpuState* cpu) {
    static const uint8_t order[6] = {0x02, 0x01, 0x04, 0x08, 0x10, 0x20};
    // MOV AH,0
    cpu->cycles += 1;
    rt_set_ah(cpu, 0);
    for (int i = 0; i < 6; i++) {
        // TEST AL,bit; JNZ (the next bit)
        cpu->cycles += 2;
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & order[i]));
        if (!rt_je(cpu)) continue;
        // OR BX,bit
        cpu->cycles += 1;
        cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx | order[i]));
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_read_keys: the held keys of the table ORed into BX; AX changed.
struct KeyBit {
    uint8_t group, bit;
    uint16_t mask;
};
// Group by group in the order read: keypad 8 and 4; keypad 2 and 6; Z and
// X; NFER; XFER and SPACE; KANA and CAPS; ESC; f-1 to f-5; f-10; RETURN.
static const uint8_t key_groups[10] = {0x08, 0x09, 0x05, 0x0A, 0x06, 0x0E, 0x00, 0x0C, 0x0D, 0x03};
static const KeyBit key_bits[] = {
    {0x08, 0x08, 0x0001}, {0x08, 0x40, 0x0004}, {0x09, 0x08, 0x0002}, {0x09, 0x01, 0x0008},
    {0x05, 0x02, 0x0010}, {0x05, 0x04, 0x0020}, {0x0A, 0x02, 0x0010}, {0x06, 0x20, 0x0010},
    {0x06, 0x10, 0x0020}, {0x0E, 0x04, 0x0040}, {0x0E, 0x02, 0x0080}, {0x00, 0x01, 0x0100},
    {0x0C, 0x04, 0x0200}, {0x0C, 0x08, 0x0400}, {0x0C, 0x10, 0x0800}, {0x0C, 0x20, 0x1000},
    {0x0C, 0x40, 0x2000}, {0x0D, 0x08, 0x4000}, {0x03, 0x10, 0x8000},
};

void jo_1cea(CpuState* cpu) {
    unsigned k = 0;
    for (int g = 0; g < 10; g++) {
        // MOV AH,04h; MOV AL,group; INT 18h
        cpu->cycles += 3;
        rt_set_ah(cpu, 0x04);
        rt_set_al(cpu, key_groups[g]);
        dos_int(cpu, 0x18);
        for (; k < sizeof key_bits / sizeof key_bits[0] && key_bits[k].group == key_groups[g]; k++) {
            // TEST AH,bit; JZ (the next key)
            cpu->cycles += 2;
            rt_flags_szp8(cpu, (uint8_t)(rt_ah(cpu) & key_bits[k].bit));
            if (rt_je(cpu)) continue;
            // OR BX,mask
            cpu->cycles += 1;
            cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx | key_bits[k].mask));
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The demo stream in jo_demo_buffer: a byte 01h-FEh is one frame with that
// low byte of the input word, 00h and a count c are c frames without input
// (0: 256), FFh ends the demo.

// jo_demo_record: the frame of jo_input appended to the stream; all
// registers kept. BX holds the position P, CL the open run's length Z and
// ES:DI the place P in the buffer; both go back to memory at the end. A frame
// with input that follows an open run goes behind the run's two bytes, the
// position with it, so the two stay in step; the position never passes
// 1F3Eh (the buffer holds the records and their end marks up to 1F42h).
void jo_1c27(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV ES,AX; MOV BX,[2A89h];
    // LEA DI,[BX+9C6Fh]; MOV CL,[25E2h]; MOV AX,[2A90h]; OR AX,AX; JZ (empty)
    cpu->cycles += 11;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    cpu->bx = jo_var16(cpu, JO_DEMO_POS);
    cpu->di = (uint16_t)(cpu->bx + JO_DEMO_BUFFER);
    rt_set_cl(cpu, jo_var8(cpu, JO_DEMO_RUN));
    cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_INPUT));
    if (!rt_je(cpu)) {
        // OR CL,CL; JZ (put)
        cpu->cycles += 2;
        rt_set_cl(cpu, rt_flags_szp8(cpu, rt_cl(cpu)));
        if (!rt_je(cpu)) {
            // CMP BX,1F3Eh; JAE (put)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->bx, JO_DEMO_LAST_POS);
            if (!rt_jae(cpu)) {
                // INC DI; INC DI; INC BX; INC BX; CMP BX,1F3Eh; JBE (put)
                cpu->cycles += 6;
                cpu->di = (uint16_t)(cpu->di + 2);
                cpu->bx = (uint16_t)(cpu->bx + 2);
                rt_flags_cmp16(cpu, cpu->bx, JO_DEMO_LAST_POS);
                if (!rt_jbe(cpu)) {
                    // MOV BX,1F3Eh
                    cpu->cycles += 1;
                    cpu->bx = JO_DEMO_LAST_POS;
                }
            }
        }
        // put: MOV CL,0; MOV AH,FFh; MOV ES:[DI],AX; CMP BX,1F3Eh; JZ (store)
        cpu->cycles += 5;
        rt_set_cl(cpu, 0);
        rt_set_ah(cpu, 0xFF);
        jo_write16(cpu, cpu->es, cpu->di, cpu->ax);
        rt_flags_cmp16(cpu, cpu->bx, JO_DEMO_LAST_POS);
        if (!rt_je(cpu)) {
            // INC BX; JMP (store)
            cpu->cycles += 2;
            cpu->bx = rt_flags_inc16(cpu, cpu->bx);
        }
    } else {
        // MOV byte ES:[DI],0; INC DI; INC CL; CMP CL,FEh; JNZ (open)
        cpu->cycles += 5;
        jo_write8(cpu, cpu->es, cpu->di, 0x00);
        cpu->di = (uint16_t)(cpu->di + 1);
        rt_set_cl(cpu, (uint8_t)(rt_cl(cpu) + 1));
        rt_flags_cmp8(cpu, rt_cl(cpu), 0xFE);
        if (rt_je(cpu)) {
            // A full run: FEh as its count and a new run behind it.
            // MOV word ES:[DI],00FEh; INC DI; INC DI; MOV CL,0;
            // CMP BX,1F3Dh; JAE (open)
            cpu->cycles += 6;
            jo_write16(cpu, cpu->es, cpu->di, 0x00FE);
            cpu->di = (uint16_t)(cpu->di + 2);
            rt_set_cl(cpu, 0);
            rt_flags_cmp16(cpu, cpu->bx, JO_DEMO_LAST_POS - 1);
            if (!rt_jae(cpu)) {
                // INC BX; INC BX
                cpu->cycles += 2;
                cpu->bx = rt_flags_inc16(cpu, cpu->bx);
                cpu->bx = rt_flags_inc16(cpu, cpu->bx);
            }
        }
        // open: MOV AL,CL; MOV AH,FFh; MOV ES:[DI],AX (the run's count and
        // FFh behind it)
        cpu->cycles += 3;
        cpu->ax = (uint16_t)(0xFF00 | rt_cl(cpu));
        jo_write16(cpu, cpu->es, cpu->di, cpu->ax);
    }
    // store: MOV [2A89h],BX; MOV [25E2h],CL; POP ES; POP DS; POPA; RET
    cpu->cycles += 6;
    jo_put16(cpu, JO_DEMO_POS, cpu->bx);
    jo_put8(cpu, JO_DEMO_RUN, rt_cl(cpu));
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_demo_play: jo_input replaced by the demo's frame, with the live ESC of
// AX ORed in; AX = jo_input, other registers kept. At the stream's end the
// program ends: a jump to jo_quit.
void jo_1c9a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; PUSH AX; MOV AX,L+06E7h; MOV ES,AX;
    // MOV DI,9C6Fh; ADD DI,[2A89h]; POP AX; AND AX,0100h;
    // CMP byte ES:[DI],FFh; JNZ 1CB7h
    cpu->cycles += 12;
    jo_save_all(cpu);
    jo_push16(cpu, cpu->ax);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    cpu->di = (uint16_t)(JO_DEMO_BUFFER + jo_var16(cpu, JO_DEMO_POS));
    cpu->ax = jo_pop16(cpu);
    cpu->ax = (uint16_t)(cpu->ax & 0x0100);
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, cpu->di), 0xFF);
    if (rt_je(cpu)) {
        // JMP jo_quit: the demo is over
        cpu->cycles += 1;
        jo_poll(cpu, 0x1CB4);
        RT_TAIL(cpu, jo_quit);
        return;
    }
    // MOV DH,0; MOV DL,ES:[DI]; OR DX,DX; JZ (empty)
    cpu->cycles += 4;
    rt_set_dh(cpu, 0);
    rt_set_dl(cpu, jo_read8(cpu, cpu->es, cpu->di));
    cpu->dx = rt_flags_szp16(cpu, cpu->dx);
    if (!rt_je(cpu)) {
        // OR AX,DX; MOV [2A90h],AX; INC word [2A89h]; JMP (end)
        cpu->cycles += 4;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax | cpu->dx));
        jo_put16(cpu, JO_INPUT, cpu->ax);
        jo_put16(cpu, JO_DEMO_POS, rt_flags_inc16(cpu, jo_var16(cpu, JO_DEMO_POS)));
    } else {
        // MOV [2A90h],AX; DEC byte ES:[DI+1]; JNZ (end): the count used up
        // in place
        cpu->cycles += 3;
        jo_put16(cpu, JO_INPUT, cpu->ax);
        const uint16_t count_at = (uint16_t)(cpu->di + 1);
        jo_write8(cpu, cpu->es, count_at, rt_flags_dec8(cpu, jo_read8(cpu, cpu->es, count_at)));
        if (rt_je(cpu)) {
            // ADD word [2A89h],2
            cpu->cycles += 1;
            jo_put16(cpu, JO_DEMO_POS, rt_flags_add16(cpu, jo_var16(cpu, JO_DEMO_POS), 2));
        }
    }
    // end: POP ES; POP DS; POPA; MOV AX,[2A90h]; RET
    cpu->cycles += 5;
    jo_restore_all(cpu);
    cpu->ax = jo_var16(cpu, JO_INPUT);
    rt_ret(cpu, 0);
}

// jo_wait_release: until jo_read_input answers 0, then the key buffer
// emptied. AX = BX = 0, CX changed.
void jo_1bd0(CpuState* cpu) {
    do {
        // CALL jo_read_input
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_input, 0x1BD3);
        // OR AX,AX; JNZ 1BD0h
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, cpu->ax);
        jo_poll(cpu, 0x1BD5);
    } while (!rt_je(cpu));
    // CALL jo_flush_keys
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_flush_keys, 0x1BDA);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_flush_keys: every key taken out of the BIOS key buffer; all registers
// kept.
void jo_1df5(CpuState* cpu) {
    // PUSH AX; PUSH BX
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    for (;;) {
        // MOV AH,01h; INT 18h; OR BH,BH; JZ (the end). Each INT is counted
        // before it and the rest after: a handler of the vector that is
        // guest code sees only the instructions run before it.
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x01);
        dos_int(cpu, 0x18);
        cpu->cycles += 2;
        rt_set_bh(cpu, rt_flags_szp8(cpu, rt_bh(cpu)));
        if (rt_je(cpu)) break;
        // MOV AH,00h; INT 18h; JMP 1DF7h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x00);
        dos_int(cpu, 0x18);
        cpu->cycles += 1;
        jo_poll(cpu, 0x1E03);
    }
    // POP BX; POP AX; RET
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
