// The rhythm part (one tick: patterns of drum masks and lengths read from
// the part's sequence of pattern numbers), the drum-effect scan of a mask,
// the rhythm-section commands (key-on and dump, drum levels and output
// bits, total level) and the two effect commands of a song.
//
// The guards of the other part loops hold here too: a command whose table
// slot names no routine ends the part, and a part that reads 65536 command,
// end and pattern-end bytes in one tick without a drum step ends (a looping
// sequence of empty patterns). Either way the pattern pointer is left on a
// byte that ends the part again at its next read.
#include "translated/ja/pmdb2/pmdb2_part.h"

#include "runtime/core/log.h"

// Return offsets and polling keys inside the routine. Those the driver's
// description gives are marked so; the others follow the routine's layout.
enum : uint16_t {
    RHY_COUNTED_JUMP = 0x0D36,         // JMP back to the counted return
    RHY_SEQ_DISPATCH_RETURN = 0x0D6C,  // CALL 0DA8h in the sequence loop; JMP back at it
    RHY_SEQ_LOOP_JUMP = 0x0D80,        // JMP back to the sequence loop at a loop address
    RHY_ENDED_TAIL_JUMP = 0x0D89,      // JMP back to the tail of an ended part
    RHY_TO_PATTERN_JUMP = 0x0DA1,      // JMP back to the pattern loop with a new pattern
    RHY_LENGTH_TAIL_JUMP = 0x0D5F,     // given: the JMP to the tail after the length
    RHY_WRITE_VALUE_RETURN = 0x1317,   // the table entry's register write
    RHY_WRITE_DUMP_RETURN = 0x1328,    // register 10h := 84h
    RHY_WRITE_KEY_RETURN = 0x1335,     // register 10h := key bits
    RHY_WRITE_LOOP_JUMP = 0x133B,      // LOOP over the eleven table entries
    RHY_TOTAL_LEVEL_RETURN = 0x1344,   // CALL 167Ch during a fade
    RHY_SCAN_ZERO_JUMP = 0x1351,       // given: JMP back in the scan at a clear bit
    RHY_SCAN_REQUEST_RETURN = 0x135A,  // given: CALL 058Bh
    RHY_SCAN_NEXT_JUMP = 0x1369,       // given: JMP back in the scan
    RHY_SCAN_END_JUMP = 0x136F,        // given: JMP 0D55h
    RHY_EVENT_DISPATCH_RETURN = 0x139D,  // CALL 0DA8h of a command in a pattern
    RHY_EVENT_BACK_JUMP = 0x13A0,      // given: JMP back to the pattern loop
};

enum RhythmFrom { RHY_START, RHY_AT_TEST_SI, RHY_AT_RET, RHY_AT_TEST_LENGTH, RHY_AT_PATTERN_BYTE,
                  RHY_AT_SCAN, RHY_AT_PATTERN_BACK };

// The part ends on the byte its pointer is back on: the pattern pointer
// names it, so that each later read ends the part again.
static void pattern_ends(CpuState* cpu) {
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 3);
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->bx);
}

static void rhythm_from(CpuState* cpu, RhythmFrom from) {
    int reads = 0;
    switch (from) {
    case RHY_AT_TEST_SI: goto test_si;
    case RHY_AT_RET: goto ret;
    case RHY_AT_TEST_LENGTH: goto test_length;
    case RHY_AT_PATTERN_BYTE: goto pattern_byte;
    case RHY_AT_SCAN: goto scan;
    case RHY_AT_PATTERN_BACK: goto pattern_back;
    default: break;
    }
    // MOV SI,[DI]; OR SI,SI
    cpu->cycles += 2;
    cpu->si = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_POINTER));
test_si:
    // JNZ 0D31h
    cpu->cycles += 1;
    if (rt_jz(cpu)) {
    ret:
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // DEC BYTE [DI+4]
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH)));
test_length:
    // JZ over the JMP back to the counted return
    cpu->cycles += 1;
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        pmdb2_poll(cpu, RHY_COUNTED_JUMP);
        pmdb2_counted_return(cpu);
        return;
    }
    // MOV BX,[31A0h]
    cpu->cycles += 1;
    cpu->bx = pmdb2_var16(cpu, PMD_RHYTHM_POINTER);
pattern:
    // MOV AL,[BX]; INC BX; MOV [31A0h],BX
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->bx);
pattern_byte:
    // CMP AL,0FFh; JZ sequence
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_jz(cpu)) {
        if (++reads >= PMD_READ_BOUND) goto bound;
        goto sequence;
    }
    // TEST AL,80h; JZ rest
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_al(cpu) & 0x80);
    if (rt_jz(cpu)) {
        // A rest: MOV WORD [31D0h],0
        cpu->cycles += 1;
        pmdb2_put16(cpu, PMD_DRUM_MASK, 0);
        goto length;
    }
    // JMP event; TEST AL,40h; JZ mask
    cpu->cycles += 3;
    pmdb2_logic8(cpu, rt_al(cpu) & 0x40);
    if (rt_jnz(cpu)) {
        if (++reads >= PMD_READ_BOUND) goto bound;
        // A command in the pattern, its operands read from the pattern:
        // XCHG BX,SI; PUSH BX; CALL 0DA8h; POP BX; XCHG BX,SI
        cpu->cycles += 3;
        {
            uint16_t t = cpu->bx;
            cpu->bx = cpu->si;
            cpu->si = t;
        }
        pmdb2_push16(cpu, cpu->bx);
        if (pmdb2_loop_dispatch(cpu, pmd_rhythm_dispatch, RHY_EVENT_DISPATCH_RETURN)) return;
        cpu->cycles += 2;
        cpu->bx = pmdb2_pop16(cpu);
        {
            uint16_t t = cpu->bx;
            cpu->bx = cpu->si;
            cpu->si = t;
        }
        if (pmdb2_dispatch_ended) {
            // The dispatcher left the pattern pointer back on the command.
            pattern_ends(cpu);
            goto tail;
        }
    pattern_back:
        // JMP pattern
        cpu->cycles += 1;
        pmdb2_poll(cpu, RHY_EVENT_BACK_JUMP);
        goto pattern;
    }
    // A drum mask: MOV AH,AL; MOV AL,[BX]; INC BX; MOV [31A0h],BX;
    // CMP BYTE [DI+3Bh],0; JZ
    cpu->cycles += 6;
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->bx);
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jnz(cpu)) {
        // XOR AX,AX
        cpu->cycles += 1;
        cpu->ax = 0;
    }
    // AND AX,3FFFh; MOV [31D0h],AX; JZ no effects
    cpu->cycles += 3;
    cpu->ax = pmdb2_logic16(cpu, (uint16_t)(cpu->ax & 0x3FFF));
    pmdb2_put16(cpu, PMD_DRUM_MASK, cpu->ax);
    if (rt_jz(cpu)) goto after_mask;
    // CMP BYTE [31D9h],0; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_RHYTHM_SECTION), 0);
    if (rt_jnz(cpu)) {
        // PUSH AX; MOV BX,3164h; MOV CX,11
        cpu->cycles += 3;
        pmdb2_push16(cpu, cpu->ax);
        cpu->bx = PMD_RHYTHM_TABLE;
        cpu->cx = 11;
    write_loop:
        // ROR AX,1; JNC skip
        cpu->cycles += 2;
        cpu->ax = rt_ror16(cpu, cpu->ax, 1);
        if (rt_jc(cpu)) {
            // MOV DH,[BX]; MOV DL,[BX+1]; ADD BX,2; CALL 2107h
            cpu->cycles += 4;
            rt_set_dh(cpu, pmdb2_var8(cpu, cpu->bx));
            rt_set_dl(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 1)));
            cpu->bx = pmdb2_add16(cpu, cpu->bx, 2);
            RT_NEAR_CALL(cpu, pmd_write_opna, RHY_WRITE_VALUE_RETURN);
            // MOV DH,10h; MOV DL,[BX]; AND DL,[31A2h]; JNS
            cpu->cycles += 4;
            rt_set_dh(cpu, 0x10);
            rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, cpu->bx) &
                                                          pmdb2_var8(cpu, PMD_RHYTHM_KEY_MASK))));
            if (rt_js(cpu)) {
                // MOV DL,84h; CALL 2107h; MOV DL,08h; AND DL,[31A2h]
                cpu->cycles += 2;
                rt_set_dl(cpu, 0x84);
                RT_NEAR_CALL(cpu, pmd_write_opna, RHY_WRITE_DUMP_RETURN);
                cpu->cycles += 2;
                rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(0x08 & pmdb2_var8(cpu, PMD_RHYTHM_KEY_MASK))));
            }
            // OR DL,DL; JZ; CALL 2107h
            cpu->cycles += 2;
            pmdb2_logic8(cpu, rt_dl(cpu));
            if (rt_jnz(cpu)) {
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, pmd_write_opna, RHY_WRITE_KEY_RETURN);
            }
            // INC BX
            cpu->cycles += 1;
            cpu->bx = pmdb2_inc16(cpu, cpu->bx);
        } else {
            // ADD BX,3
            cpu->cycles += 1;
            cpu->bx = pmdb2_add16(cpu, cpu->bx, 3);
        }
        // LOOP write_loop
        cpu->cycles += 1;
        pmdb2_poll(cpu, RHY_WRITE_LOOP_JUMP);
        if (--cpu->cx) goto write_loop;
        // POP AX
        cpu->cycles += 1;
        cpu->ax = pmdb2_pop16(cpu);
    }
    // MOV BX,AX; CMP BYTE [31AFh],0; JZ 1345h
    cpu->cycles += 3;
    cpu->bx = cpu->ax;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FADE_LEVEL), 0);
    if (rt_jnz(cpu)) {
        // During a fade no effect starts: CMP BYTE [31D9h],0; JZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_RHYTHM_SECTION), 0);
        if (rt_jnz(cpu)) {
            // MOV DL,[31CFh]; CALL 167Ch
            cpu->cycles += 2;
            rt_set_dl(cpu, pmdb2_var8(cpu, PMD_RHYTHM_TOTAL));
            RT_NEAR_CALL(cpu, pmd_write_rhythm_total_level, RHY_TOTAL_LEVEL_RETURN);
        }
        goto after_mask;
    }
scan:
    // SHL BX,1; SHL BX,1; MOV AL,0Eh
    cpu->cycles += 3;
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    rt_set_al(cpu, 0x0E);
scan_next:
    // DEC AL; SHL BX,1; JC over the JMP back
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
    {
        uint8_t bit_number = rt_al(cpu);
        cpu->bx = rt_shl16(cpu, cpu->bx, 1);
        if (!rt_jc(cpu)) {
            // A mask of 0 has no set bit: the scan ends after its 14 bits.
            if (bit_number == 0) goto scan_end;
            cpu->cycles += 1;
            pmdb2_poll(cpu, RHY_SCAN_ZERO_JUMP);
            goto scan_next;
        }
    }
    // PUSH DI; PUSH SI; PUSH BX; PUSH AX; CALL 058Bh
    cpu->cycles += 5;
    pmdb2_push16(cpu, cpu->di);
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, pmd_effect_request, RHY_SCAN_REQUEST_RETURN);
    // POP AX; POP BX; POP SI; POP DI; CMP BYTE [3149h],0; JZ scan_end
    cpu->cycles += 6;
    cpu->ax = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->di = pmdb2_pop16(cpu);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0);
    if (rt_jnz(cpu)) {
        // OR BX,BX; JZ scan_end; JMP scan_next
        cpu->cycles += 2;
        pmdb2_logic16(cpu, cpu->bx);
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            pmdb2_poll(cpu, RHY_SCAN_NEXT_JUMP);
            goto scan_next;
        }
    }
scan_end:
    // MOV BX,[31A0h]; JMP 0D55h
    cpu->cycles += 2;
    cpu->bx = pmdb2_var16(cpu, PMD_RHYTHM_POINTER);
    pmdb2_poll(cpu, RHY_SCAN_END_JUMP);
    goto length;
after_mask:
    // MOV BX,[31A0h]
    cpu->cycles += 1;
    cpu->bx = pmdb2_var16(cpu, PMD_RHYTHM_POINTER);
length:
    // (0D55h) MOV AL,[BX]; INC BX; MOV [31A0h],BX; MOV [DI+4],AL; JMP tail
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->bx);
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
    pmdb2_poll(cpu, RHY_LENGTH_TAIL_JUMP);
    goto tail;

sequence:
    // LODSB; CMP AL,80h; JZ end
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jz(cpu)) goto end_byte;
    // JB pattern number
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        // MOV AH,0; ADD AX,AX; ADD AX,[319Eh]; MOV BX,AX; MOV AX,[BX];
        // ADD AX,[3186h]; MOV [31A0h],AX; MOV BX,AX; JMP pattern
        cpu->cycles += 9;
        rt_set_ah(cpu, 0);
        cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->ax);
        cpu->ax = pmdb2_add16(cpu, cpu->ax, pmdb2_var16(cpu, PMD_RHYTHM_PATTERNS));
        cpu->bx = cpu->ax;
        cpu->ax = pmdb2_add16(cpu, pmdb2_var16(cpu, cpu->bx), pmdb2_var16(cpu, PMD_MUSIC_AREA));
        pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->ax);
        cpu->bx = cpu->ax;
        pmdb2_poll(cpu, RHY_TO_PATTERN_JUMP);
        goto pattern;
    }
    if (++reads >= PMD_READ_BOUND) goto bound_sequence;
    // CALL 0DA8h; JMP sequence
    cpu->cycles += 1;
    if (pmdb2_loop_dispatch(cpu, pmd_rhythm_dispatch, RHY_SEQ_DISPATCH_RETURN)) return;
    if (pmdb2_dispatch_ended) goto ended;
    cpu->cycles += 1;
    pmdb2_poll(cpu, RHY_SEQ_DISPATCH_RETURN);
    goto sequence;
end_byte:
    if (++reads >= PMD_READ_BOUND) goto bound_sequence;
    // DEC SI; MOV BYTE [DI+32h],3; MOV BX,[DI+2]; OR BX,BX; JZ ended
    cpu->cycles += 5;
    pmdb2_end_part_here(cpu);
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LOOP));
    if (rt_jz(cpu)) goto ended;
    // MOV SI,BX; MOV BYTE [DI+32h],1; JMP sequence
    cpu->cycles += 3;
    cpu->si = cpu->bx;
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
    pmdb2_poll(cpu, RHY_SEQ_LOOP_JUMP);
    goto sequence;
ended:
    // MOV BX,3140h; MOV [31A0h],BX; JMP tail
    cpu->cycles += 3;
    cpu->bx = PMD_EMPTY_PATTERN;
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, cpu->bx);
    pmdb2_poll(cpu, RHY_ENDED_TAIL_JUMP);
    goto tail;

bound:
    // Too many bytes without a drum step, the last one read from the
    // pattern at BX - 1: the part ends there.
    cpu->bx = (uint16_t)(cpu->bx - 1);
    pattern_ends(cpu);
    pmdb2_log_read_bound(cpu);
    goto tail;
bound_sequence:
    // The same in the sequence: SI back on its byte, the empty pattern
    // leading back to it.
    pmdb2_end_part_here(cpu);
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, PMD_EMPTY_PATTERN);
    pmdb2_log_read_bound(cpu);
tail:
    pmdb2_part_tail(cpu, 0);
}

void pmdb2_0d2a(CpuState* cpu) { rhythm_from(cpu, RHY_START); }
void pmdb2_0d2e(CpuState* cpu) { rhythm_from(cpu, RHY_AT_TEST_SI); }
void pmdb2_0d30(CpuState* cpu) { rhythm_from(cpu, RHY_AT_RET); }
void pmdb2_0d34(CpuState* cpu) { rhythm_from(cpu, RHY_AT_TEST_LENGTH); }
void pmdb2_0d44(CpuState* cpu) { rhythm_from(cpu, RHY_AT_PATTERN_BYTE); }
void pmdb2_1345(CpuState* cpu) { rhythm_from(cpu, RHY_AT_SCAN); }
void pmdb2_13a0(CpuState* cpu) { rhythm_from(cpu, RHY_AT_PATTERN_BACK); }

// ---------------------------------------------------------------------------
// Rhythm-section commands. Drum d (from bits 7-5 of an operand) is register
// 17h + d with its shadow at 31C8h + d.

static uint8_t operand(CpuState* cpu) {
    pmdb2_lodsb(cpu);
    return rt_al(cpu);
}

void pmdb2_15a3(CpuState* cpu) {
    // MOV DH,10h; LODSB; AND AL,[31A2h]; JNZ; RET
    cpu->cycles += 4;
    rt_set_dh(cpu, 0x10);
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(operand(cpu) & pmdb2_var8(cpu, PMD_RHYTHM_KEY_MASK))));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV DL,AL; CMP BYTE [31AFh],0; JZ
    cpu->cycles += 3;
    rt_set_dl(cpu, rt_al(cpu));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FADE_LEVEL), 0);
    if (rt_jnz(cpu)) {
        // PUSH DX; MOV DL,[31CFh]; CALL 167Ch; POP DX
        cpu->cycles += 3;
        pmdb2_push16(cpu, cpu->dx);
        rt_set_dl(cpu, pmdb2_var8(cpu, PMD_RHYTHM_TOTAL));
        RT_NEAR_CALL(cpu, pmd_write_rhythm_total_level, 0x15BD);
        cpu->cycles += 1;
        cpu->dx = pmdb2_pop16(cpu);
    }
    // OR DL,DL; JS dump
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_dl(cpu));
    if (!rt_js(cpu)) {
        // PUSH DX; MOV AL,DL; MOV BX,31C9h; MOV DH,18h; MOV CX,6
        cpu->cycles += 5;
        pmdb2_push16(cpu, cpu->dx);
        rt_set_al(cpu, rt_dl(cpu));
        cpu->bx = PMD_RHYTHM_LEVELS + 1;
        rt_set_dh(cpu, 0x18);
        cpu->cx = 6;
    level_loop:
        // ROR AL,1; JNC
        cpu->cycles += 2;
        rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
        if (rt_jc(cpu)) {
            // MOV DL,[BX]; CALL 2107h
            cpu->cycles += 2;
            rt_set_dl(cpu, pmdb2_var8(cpu, cpu->bx));
            RT_NEAR_CALL(cpu, pmd_write_opna, 0x15D6);
        }
        // INC BX; INC DH; LOOP level_loop
        cpu->cycles += 3;
        cpu->bx = pmdb2_inc16(cpu, cpu->bx);
        rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
        pmdb2_poll(cpu, 0x15D9);
        if (--cpu->cx) goto level_loop;
        // POP DX
        cpu->cycles += 1;
        cpu->dx = pmdb2_pop16(cpu);
    }
    // CALL 2107h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x15DF);
    // OR DL,DL; JNS key-on
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_dl(cpu));
    if (rt_js(cpu)) {
        // NOT DL; AND [31C8h],DL; JMP over the key-on's OR
        cpu->cycles += 3;
        rt_set_dl(cpu, (uint8_t)~rt_dl(cpu));
        pmdb2_put8(cpu, PMD_RHYTHM_LEVELS,
                   pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_RHYTHM_LEVELS) & rt_dl(cpu))));
    } else {
        // OR [31C8h],DL
        cpu->cycles += 1;
        pmdb2_put8(cpu, PMD_RHYTHM_LEVELS,
                   pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_RHYTHM_LEVELS) | rt_dl(cpu))));
    }
    // CMP BYTE [SI],0EBh; JNZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->si), 0xEB);
    if (rt_jz(cpu)) {
        // MOV CX,[31ECh]; LOOP $ (a count of 0 makes 65536 passes)
        cpu->cycles += 1;
        cpu->cx = pmdb2_var16(cpu, PMD_DELAY_TICKS);
        do {
            cpu->cycles += 1;
            pmdb2_poll(cpu, 0x15F8);
        } while (--cpu->cx);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 1603h: drum d from bits 7-5 of AL; DL := DL OR (shadow AND CL), written.
static void drum_write(CpuState* cpu) {
    // ROL AL,1 (three times); MOV AH,0; AND AL,7; MOV BX,AX; ADD BX,31C8h;
    // MOV DH,AL; ADD DH,17h; MOV AL,[BX]; AND AL,CL; OR DL,AL; MOV [BX],DL; CALL 2107h
    cpu->cycles += 14;
    for (int i = 0; i < 3; i++) rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    rt_set_ah(cpu, 0);
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 7)));
    cpu->bx = (uint16_t)(PMD_RHYTHM_LEVELS + rt_al(cpu));
    rt_set_dh(cpu, (uint8_t)(0x17 + rt_al(cpu)));
    rt_set_al(cpu, (uint8_t)(pmdb2_var8(cpu, cpu->bx) & rt_lo(cpu->cx)));
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | rt_al(cpu))));
    pmdb2_put8(cpu, cpu->bx, rt_dl(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x1624);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_15fb(CpuState* cpu) {
    // LODSB; MOV CL,0C0h; MOV DL,AL; AND DL,1Fh
    cpu->cycles += 4;
    operand(cpu);
    rt_set_lo(&cpu->cx, 0xC0);
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x1F)));
    drum_write(cpu);
}

void pmdb2_1658(CpuState* cpu) {
    // LODSB; MOV CL,1Fh; MOV AH,AL; AND AH,3; ROR AH,1; ROR AH,1; MOV DL,AH; JMP 1603h
    cpu->cycles += 8;
    operand(cpu);
    rt_set_lo(&cpu->cx, 0x1F);
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 3));
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
    rt_set_dl(cpu, rt_ah(cpu));
    pmdb2_poll(cpu, 0x1666);
    drum_write(cpu);
}

// The first operand is the whole drum index; one above 7 would reach past
// the shadows (into the part table and the records), so such a command
// consumes both operands and writes nothing.
void pmdb2_1625(CpuState* cpu) {
    // LODSB; MOV AH,0
    cpu->cycles += 2;
    operand(cpu);
    rt_set_ah(cpu, 0);
    if (rt_al(cpu) > 7) {
        if (!pmdb2_once_logs.rhythm) {
            pmdb2_once_logs.rhythm = 1;
            rt_log("PMDB2.COM: rhythm level change for drum %u, past the six drums: ignored", rt_al(cpu));
        }
        cpu->si = (uint16_t)(cpu->si + 1);
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV DH,AL; ADD DH,17h; MOV BX,31C8h; ADD BX,AX; MOV DL,[BX]; AND DL,1Fh;
    // LODSB; ADD AL,DL; CMP AL,20h; JB
    cpu->cycles += 10;
    rt_set_dh(cpu, (uint8_t)(rt_al(cpu) + 0x17));
    cpu->bx = pmdb2_add16(cpu, PMD_RHYTHM_LEVELS, cpu->ax);
    rt_set_dl(cpu, (uint8_t)(pmdb2_var8(cpu, cpu->bx) & 0x1F));
    operand(cpu);
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_dl(cpu)));
    pmdb2_cmp8(cpu, rt_al(cpu), 0x20);
    if (rt_jnc(cpu)) {
        // TEST AL,80h; MOV AL,0 or 1Fh
        cpu->cycles += 3;
        pmdb2_logic8(cpu, rt_al(cpu) & 0x80);
        rt_set_al(cpu, rt_jnz(cpu) ? 0x00 : 0x1F);
    }
    // MOV DL,[BX]; AND DL,0E0h; OR DL,AL; MOV [BX],DL; JMP 2107h
    cpu->cycles += 5;
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)((pmdb2_var8(cpu, cpu->bx) & 0xE0) | rt_al(cpu))));
    pmdb2_put8(cpu, cpu->bx, rt_dl(cpu));
    RT_TAIL(cpu, pmd_write_opna);
}

// MOV AL,[var]; OR AL,AL; JZ over; then DL := DL x (256 - AL) / 256
// (NEG AL; MUL DL; MOV DL,AH).
static void scale(CpuState* cpu, uint16_t var) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_var8(cpu, var)));
    if (rt_jz(cpu)) return;
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_sub8(cpu, 0, rt_al(cpu)));  // NEG AL
    rt_mul8(cpu, rt_dl(cpu));
    rt_set_dl(cpu, rt_ah(cpu));
}

// 1678h: 31CFh := DL, then the total-level write.
static void store_total_level(CpuState* cpu) {
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_RHYTHM_TOTAL, rt_dl(cpu));
    RT_TAIL(cpu, pmd_write_rhythm_total_level);
}

void pmdb2_1668(CpuState* cpu) {
    // LODSB; MOV DL,AL; the reduction
    cpu->cycles += 2;
    operand(cpu);
    rt_set_dl(cpu, rt_al(cpu));
    scale(cpu, PMD_RHYTHM_VOLUME_DOWN);
    store_total_level(cpu);
}

void pmdb2_167c(CpuState* cpu) {
    // MOV DH,11h; the fade; JMP 2107h
    cpu->cycles += 2;
    rt_set_dh(cpu, 0x11);
    scale(cpu, PMD_FADE_LEVEL);
    RT_TAIL(cpu, pmd_write_opna);
}

void pmdb2_168e(CpuState* cpu) {
    // MOV DH,11h; LODSB; MOV DL,AL; MOV AL,[31CFh]; ADD AL,DL; CMP AL,40h; JB
    cpu->cycles += 7;
    rt_set_dh(cpu, 0x11);
    operand(cpu);
    rt_set_dl(cpu, rt_al(cpu));
    rt_set_al(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_RHYTHM_TOTAL), rt_dl(cpu)));
    pmdb2_cmp8(cpu, rt_al(cpu), 0x40);
    if (rt_jnc(cpu)) {
        // TEST AL,80h; JZ; MOV AL,0; JMP (or MOV AL,3Fh)
        cpu->cycles += 3;
        pmdb2_logic8(cpu, rt_al(cpu) & 0x80);
        if (rt_jnz(cpu)) cpu->cycles += 1;
        rt_set_al(cpu, rt_jnz(cpu) ? 0x00 : 0x3F);
    }
    // MOV DL,AL; JMP 1678h
    cpu->cycles += 2;
    rt_set_dl(cpu, rt_al(cpu));
    pmdb2_poll(cpu, 0x16A8);
    store_total_level(cpu);
}

// ---------------------------------------------------------------------------
// Effect commands.

void pmdb2_1124(CpuState* cpu) {
    // LODSB; OR AL,AL; PUSH SI; PUSH DI; JZ stop
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_logic8(cpu, operand(cpu)));
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->di);
    if (rt_jnz(cpu)) {
        // CALL 0594h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmdb2_0594, 0x112E);
    } else {
        // CALL 06AFh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_effect_stop, 0x1136);
    }
    // POP DI; POP SI; RET
    cpu->cycles += 3;
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_1139(CpuState* cpu) {
    // LODSB; OR AL,AL; MOV BH,[3141h]; MOV BL,[313Ch]; PUSH BX; PUSH SI; PUSH DI; JZ stop
    cpu->cycles += 8;
    rt_set_al(cpu, pmdb2_logic8(cpu, operand(cpu)));
    int start = rt_jnz(cpu);
    rt_set_hi(&cpu->bx, pmdb2_var8(cpu, PMD_BANK));
    rt_set_lo(&cpu->bx, pmdb2_var8(cpu, PMD_CHANNEL));
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->di);
    if (start) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_play_fm_effect, 0x114C);
    } else {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_stop_fm_effect, 0x115A);
    }
    // POP DI; POP SI; POP AX; MOV [313Ch],AL; OR AH,AH; JZ select_bank1; JMP select_bank2
    cpu->cycles += 6;
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    pmdb2_put8(cpu, PMD_CHANNEL, rt_al(cpu));
    pmdb2_logic8(cpu, rt_ah(cpu));
    if (rt_jz(cpu)) {
        pmdb2_poll(cpu, start ? 0x1156 : 0x1174);
        RT_TAIL(cpu, pmd_select_bank1);
    }
    cpu->cycles += 1;
    pmdb2_poll(cpu, start ? 0x1159 : 0x1177);
    RT_TAIL(cpu, pmd_select_bank2);
}
