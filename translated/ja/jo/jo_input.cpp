// The input word: joystick (through the music driver, with the sound flag)
// and the program's keys (key groups of the keyboard BIOS), its demo record
// and playback, the wait for all inputs released and the key-buffer flush.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    JO_INPUT_MASK = 0xC33F,
    JO_DEMO_LAST_POS = 0x1F3E,  // the recorder keeps jo_demo_pos at most here
};

// jo_read_input: AX = jo_input; BX = the word read from joystick and keys;
// CX changed.
void jo_1bdb(CpuState* cpu) {
    // MOV BX,0; CMP byte [2A92h],0; JZ (the keys)
    cpu->cycles += 3;
    cpu->bx = 0;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SOUND_FLAG), 0);
    if (!rt_je(cpu)) {
        // PUSH BX; MOV AH,16h; INT 60h; POP BX; CALL jo_joystick_bits
        cpu->cycles += 5;
        jo_push16(cpu, cpu->bx);
        jo_set_ah(cpu, 0x16);
        dos_int(cpu, 0x60);
        cpu->bx = jo_pop16(cpu);
        RT_NEAR_CALL(cpu, jo_joystick_bits, 0x1BEE);
    }
    // MOV CX,000Ah: ten reads left, none made
    cpu->cycles += 1;
    cpu->cx = 0x000A;
    for (;;) {
        // CALL jo_read_keys; AND BX,C33Fh; CMP BX,[2A90h]; JZ (the end)
        cpu->cycles += 4;
        RT_NEAR_CALL(cpu, jo_read_keys, 0x1BF4);
        cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx & JO_INPUT_MASK));
        rt_flags_cmp16(cpu, cpu->bx, jo_var16(cpu, JO_INPUT));
        if (rt_je(cpu)) break;
        // INC CH; DEC CL; JNZ 1BF1h
        cpu->cycles += 3;
        jo_set_ch(cpu, rt_flags_inc8(cpu, jo_ch(cpu)));
        jo_set_cl(cpu, rt_flags_dec8(cpu, jo_cl(cpu)));
        jo_poll(cpu, 0x1C02);
        if (rt_je(cpu)) break;
    }
    // CMP CH,10; JZ (the store)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_ch(cpu), 10);
    if (!rt_je(cpu)) {
        // MOV BX,[2A90h]: a read equal to the stored word keeps it
        cpu->cycles += 1;
        cpu->bx = jo_var16(cpu, JO_INPUT);
    }
    // MOV AX,BX; MOV [2A90h],AX; CMP byte [2A88h],1; JNZ (the playback test)
    cpu->cycles += 4;
    cpu->ax = cpu->bx;
    jo_put16(cpu, JO_INPUT, cpu->ax);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_INPUT_MODE), 1);
    if (rt_je(cpu)) {
        // CALL jo_demo_record
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_demo_record, 0x1C1C);
    }
    // CMP byte [2A88h],2; JNZ (the end)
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
    jo_set_ah(cpu, 0);
    for (int i = 0; i < 6; i++) {
        // TEST AL,bit; JNZ (the next bit)
        cpu->cycles += 2;
        rt_flags_szp8(cpu, (uint8_t)(jo_al(cpu) & order[i]));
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
        jo_set_ah(cpu, 0x04);
        jo_set_al(cpu, key_groups[g]);
        dos_int(cpu, 0x18);
        for (; k < sizeof key_bits / sizeof key_bits[0] && key_bits[k].group == key_groups[g]; k++) {
            // TEST AH,bit; JZ (the next key)
            cpu->cycles += 2;
            rt_flags_szp8(cpu, (uint8_t)(jo_ah(cpu) & key_bits[k].bit));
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
static void demo_put(CpuState* cpu, uint16_t pos, uint8_t v) {
    jo_write8(cpu, cpu->es, (uint16_t)(JO_DEMO_BUFFER + pos), v);
}

// jo_demo_record: the frame of jo_input appended to the stream; all
// registers kept. A frame with input that follows an open run of empty
// frames goes right behind the run's count byte. The position stays at most
// 1F3Eh, so no record reaches past the buffer's last byte (1F40h).
void jo_1c27(CpuState* cpu) {
    // PUSHA; PUSH ES; PUSH DS; POP ES; MOV AX,[2A90h]; MOV DI,[2A89h];
    // OR AX,AX; JZ (an empty frame)
    cpu->cycles += 8;
    rt_pusha(cpu);
    jo_push16(cpu, cpu->es);
    cpu->es = cpu->ds;
    cpu->ax = jo_var16(cpu, JO_INPUT);
    cpu->di = jo_var16(cpu, JO_DEMO_POS);
    cpu->ax = rt_flags_szp16(cpu, cpu->ax);
    if (!rt_je(cpu)) {
        // The frame's record, behind a run that is open.
        cpu->cycles += 4;
        if (jo_var8(cpu, JO_DEMO_RUN) != 0 && cpu->di <= JO_DEMO_LAST_POS - 1)
            cpu->di = (uint16_t)(cpu->di + 2);
        jo_put8(cpu, JO_DEMO_RUN, 0);
        // The low byte and FFh behind it; the position on the FFh.
        cpu->cycles += 4;
        demo_put(cpu, cpu->di, jo_al(cpu));
        demo_put(cpu, (uint16_t)(cpu->di + 1), 0xFF);
        cpu->di = cpu->di < JO_DEMO_LAST_POS ? (uint16_t)(cpu->di + 1) : (uint16_t)JO_DEMO_LAST_POS;
        jo_put16(cpu, JO_DEMO_POS, cpu->di);
    } else {
        // 00h at the run's place; one more empty frame in the run.
        cpu->cycles += 2;
        demo_put(cpu, cpu->di, 0x00);
        jo_put8(cpu, JO_DEMO_RUN, rt_flags_inc8(cpu, jo_var8(cpu, JO_DEMO_RUN)));
        if (jo_var8(cpu, JO_DEMO_RUN) == 0xFE) {
            // A full run: FEh as its count, and a new run behind it.
            cpu->cycles += 4;
            demo_put(cpu, (uint16_t)(cpu->di + 1), 0xFE);
            demo_put(cpu, (uint16_t)(cpu->di + 2), 0x00);
            jo_put8(cpu, JO_DEMO_RUN, 0);
            if (cpu->di < JO_DEMO_LAST_POS - 1) {
                cpu->di = (uint16_t)(cpu->di + 2);
                jo_put16(cpu, JO_DEMO_POS, cpu->di);
            }
        }
        // The run's count and FFh behind it.
        cpu->cycles += 2;
        demo_put(cpu, (uint16_t)(cpu->di + 1), jo_var8(cpu, JO_DEMO_RUN));
        demo_put(cpu, (uint16_t)(cpu->di + 2), 0xFF);
    }
    // POP ES; POPA; RET
    cpu->cycles += 3;
    cpu->es = jo_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// jo_demo_play: jo_input replaced by the demo's frame, with the live ESC of
// AX ORed in; AX = jo_input, other registers kept. At the stream's end the
// program ends through jo_quit.
void jo_1c9a(CpuState* cpu) {
    // AND AX,0100h; PUSH SI; PUSH BX; MOV SI,[2A89h]; MOV BL,[SI+9C6Fh];
    // CMP BL,FFh; JNZ (the frame)
    cpu->cycles += 6;
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x0100));
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bx);
    cpu->si = jo_var16(cpu, JO_DEMO_POS);
    jo_set_bl(cpu, jo_var8(cpu, (uint16_t)(JO_DEMO_BUFFER + cpu->si)));
    rt_flags_cmp8(cpu, jo_bl(cpu), 0xFF);
    if (rt_je(cpu)) {
        // CALL jo_quit: the demo is over
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_quit, 0x1CB5);
    }
    // OR BL,BL; JZ (an empty frame)
    cpu->cycles += 2;
    jo_set_bl(cpu, rt_flags_szp8(cpu, jo_bl(cpu)));
    if (!rt_je(cpu)) {
        // MOV BH,0; OR AX,BX; INC word [2A89h]
        cpu->cycles += 3;
        jo_set_bh(cpu, 0);
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax | cpu->bx));
        jo_put16(cpu, JO_DEMO_POS, rt_flags_inc16(cpu, jo_var16(cpu, JO_DEMO_POS)));
    } else {
        // DEC byte [SI+9C70h]; JNZ (the store)
        cpu->cycles += 2;
        uint16_t count_at = (uint16_t)(JO_DEMO_BUFFER + 1 + cpu->si);
        jo_put8(cpu, count_at, rt_flags_dec8(cpu, jo_var8(cpu, count_at)));
        if (rt_je(cpu)) {
            // ADD word [2A89h],2
            cpu->cycles += 1;
            jo_put16(cpu, JO_DEMO_POS, rt_flags_add16(cpu, jo_var16(cpu, JO_DEMO_POS), 2));
        }
    }
    // MOV [2A90h],AX; POP BX; POP SI; RET
    cpu->cycles += 4;
    jo_put16(cpu, JO_INPUT, cpu->ax);
    cpu->bx = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_wait_release: until jo_read_input answers 0, then the key buffer
// emptied. AX = BX = 0, CX changed.
void jo_1bd0(CpuState* cpu) {
    do {
        // CALL jo_read_input; OR AX,AX; JNZ 1BD0h
        cpu->cycles += 3;
        RT_NEAR_CALL(cpu, jo_read_input, 0x1BD3);
        cpu->ax = rt_flags_szp16(cpu, cpu->ax);
        jo_poll(cpu, 0x1BD5);
    } while (!rt_je(cpu));
    // CALL jo_flush_keys; RET
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, jo_flush_keys, 0x1BDA);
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
        // MOV AH,01h; INT 18h; OR BH,BH; JZ (the end)
        cpu->cycles += 4;
        jo_set_ah(cpu, 0x01);
        dos_int(cpu, 0x18);
        jo_set_bh(cpu, rt_flags_szp8(cpu, jo_bh(cpu)));
        if (rt_je(cpu)) break;
        // MOV AH,00h; INT 18h; JMP 1DF7h
        cpu->cycles += 3;
        jo_set_ah(cpu, 0x00);
        dos_int(cpu, 0x18);
        jo_poll(cpu, 0x1E03);
    }
    // POP BX; POP AX; RET
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
