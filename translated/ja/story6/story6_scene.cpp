// The scene code of "STORY6.COM": the five sequence handlers, the closing,
// the start routine, the sequence main entry and its step, the per-frame
// effect and the scene with seven texts. Every service goes through the
// overlay's storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story6/story6.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story6_lib, n, return_ip);
}
inline int services(CpuState* cpu, const uint16_t (*calls)[2], int n) {
    return storylib_services(cpu, &story6_lib, calls, n);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story6_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { rt_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story6_write16(cpu, cpu->cs, off, v); }

// A trigger handler that starts sequence k (the five are one body of 23h
// bytes each, at 071Ch + 23h k, with counter byte 1CCEh + k).
void start_sequence(CpuState* cpu, int k) {
    uint16_t at = (uint16_t)(0x071C + 0x23 * k);
    // CALL save_host_regs; CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_052e, (uint16_t)(at + 3));
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_054d, (uint16_t)(at + 6));
    // MOV byte [CS:counter],1; MOV word [CS:0],097Ah; PUSH BX; PUSH DX;
    // XOR DH,DH; MOV BX,1Eh; MOV AX,16h; CALL call_host (CX and DL as passed)
    cpu->cycles += 8;
    set_cs_byte(cpu, (uint16_t)(STORY6_SEQUENCES + k), 1);
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x097A);
    story6_push16(cpu, cpu->bx);
    story6_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    cpu->bx = 0x1E;
    if (service(cpu, 0x16, (uint16_t)(at + 0x20))) return;
    // POP DX; POP BX; RETF
    cpu->cycles += 3;
    cpu->dx = story6_pop16(cpu);
    cpu->bx = story6_pop16(cpu);
    rt_retf(cpu, 0);
}

}  // namespace

void story6_071c(CpuState* cpu) { start_sequence(cpu, 0); }
void story6_073f(CpuState* cpu) { start_sequence(cpu, 1); }
void story6_0762(CpuState* cpu) { start_sequence(cpu, 2); }
void story6_0785(CpuState* cpu) { start_sequence(cpu, 3); }
void story6_07a8(CpuState* cpu) { start_sequence(cpu, 4); }

void story6_07cb(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_052e, 0x07CE);
    // MOV AX,26h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x26, 0x07D4)) return;
    // MOV [CS:6Eh],DL; CMP byte [CS:6Eh],1; JNE go
    cpu->cycles += 3;
    set_cs_byte(cpu, STORY6_STORY_VALUE, rt_lo(cpu->dx));
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY6_STORY_VALUE), 1);
    if (!rt_jne(cpu)) {
        // JMP out; out: RETF
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // go: CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_054d, 0x07E7);
    // MOV DL,1; MOV [CS:6Eh],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, 1);
    set_cs_byte(cpu, STORY6_STORY_VALUE, 1);
    if (service(cpu, 0x27, 0x07F4)) return;
    // MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 9, 0x0800)) return;
    // MOV DL,7; MOV AX,13h; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 7);
    if (service(cpu, 0x13, 0x0808)) return;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x080E)) return;
    // MOV AX,CS; MOV DS,AX; MOV DX,0D16h; MOV AX,1Dh; CALL call_host
    cpu->cycles += 5;
    cpu->ds = cpu->cs;
    cpu->dx = STORY6_CLOSE_29_DX;
    if (service(cpu, 0x1D, 0x081B)) return;
    // Three times MOV BX; MOV CX; MOV DX; MOV AX,0Eh; CALL call_host
    static const uint16_t pictures[3][4] = {{STORY6_CLOSE_14_BX1, 3, STORY6_CLOSE_14_DX1, 0x082A},
                                            {STORY6_CLOSE_14_BX2, 4, STORY6_CLOSE_14_DX2, 0x0839},
                                            {STORY6_CLOSE_14_BX3, 5, STORY6_CLOSE_14_DX3, 0x0848}};
    for (const auto& p : pictures) {
        cpu->cycles += 5;
        cpu->bx = p[0];
        cpu->cx = p[1];
        cpu->dx = p[2];
        if (service(cpu, 0x0E, p[3])) return;
    }
    // MOV SI,06FCh; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY6_SERVICE_0_CLOSE;
    RT_NEAR_CALL(cpu, story6_05f0, 0x084E);
    // MOV CX,28h; MOV DX,50h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x28;
    cpu->dx = 0x50;
    if (service(cpu, 4, 0x085A)) return;
    // MOV CX,28h; MOV DX,0C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x28;
    cpu->dx = 0xC0;
    if (service(cpu, 2, 0x0866)) return;
    // Services 7, 15, 40, 33 and 21
    static const uint16_t five[5][2] = {{7, 0x086C}, {0x0F, 0x0872}, {0x28, 0x0878}, {0x21, 0x087E}, {0x15, 0x0884}};
    if (services(cpu, five, 5)) return;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,0DA5h; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story6_push16(cpu, cpu->ds);
    story6_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    cpu->dx = STORY6_CLOSE_17_DX;
    if (service(cpu, 0x11, 0x0893)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story6_pop16(cpu);
    cpu->ds = story6_pop16(cpu);
    if (service(cpu, 0x12, 0x089B)) return;
    // MOV AX,1; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 1, 0x08A1)) return;
    // MOV [CS:6Ah],CX; MOV [CS:6Ch],DX; MOV DL,18h; MOV BX,2Fh; MOV CX,[CS:6Ah];
    // ADD CX,46h; MOV DI,[CS:6Ch]; ADD DI,0DCh; MOV AX,10h; CALL call_host
    cpu->cycles += 10;
    set_cs_word(cpu, STORY6_HOST_CX, cpu->cx);
    set_cs_word(cpu, STORY6_HOST_DX, cpu->dx);
    rt_set_lo(&cpu->dx, 0x18);
    cpu->bx = 0x2F;
    cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY6_HOST_CX), 0x46);
    cpu->di = rt_flags_add16(cpu, cs_word(cpu, STORY6_HOST_DX), 0xDC);
    if (service(cpu, 0x10, 0x08C8)) return;
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x08D0)) return;
    // MOV DI,0C0h; MOV BX,28h; MOV CX,28h; MOV DX,50h; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->di = 0xC0;
    cpu->bx = 0x28;
    cpu->cx = 0x28;
    cpu->dx = 0x50;
    if (service(cpu, 0x1B, 0x08E2)) return;
    // MOV AX,1Fh; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x1F, 0x08E8)) return;
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story6_08e9(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_052e, 0x08EC);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_059b, 0x08EF);
    // MOV BL,1; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 1);
    if (service(cpu, 0x0A, 0x08F7)) return;
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x0900)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x0908)) return;
    // XOR DL,DL; MOV [CS:6Eh],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY6_STORY_VALUE, 0);
    if (service(cpu, 0x27, 0x0915)) return;
    // CALL 0A0Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_0a0d, 0x0918);
    // Services 13, 24, 17, 18 and 0 with the overlay's data
    static const StoryStartServices tail = {
        STORY6_SERVICE_13_DATA, STORY6_START_24_DX, STORY6_START_17_DX,
        STORY6_SERVICE_0_START, {0x0928, 0x093A, 0x0943, 0x094B, 0x0951}};
    if (storylib_start_services(cpu, &story6_lib, story6_05f0, &tail)) return;
    // MOV word [CS:0],0970h; MOV CX,8; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0970);
    cpu->cx = 8;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0964)) return;
    // XOR CX,CX; MOV DX,0300h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x0300;
    if (service(cpu, 2, 0x096F)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story6_097a(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_052e, 0x097D);
    // Five steps: MOV BP,counter; MOV DI,d; MOV SI,s; CALL 09DDh
    static const uint16_t steps[STORY6_SEQUENCE_COUNT][3] = {
        {0x0008, 0x0088, 0x0989}, {0x0008, 0x009E, 0x0995}, {0x0022, 0x00AC, 0x09A1},
        {0x0022, 0x00AF, 0x09AD}, {0x0022, 0x00B2, 0x09B9},
    };
    for (int k = 0; k < STORY6_SEQUENCE_COUNT; k++) {
        cpu->cycles += 4;
        cpu->bp = (uint16_t)(STORY6_SEQUENCES + k);
        cpu->di = steps[k][1];
        cpu->si = steps[k][0];
        RT_NEAR_CALL(cpu, story6_09dd, steps[k][2]);
    }
    // MOV AL,[CS:1CCEh]; OR AL,[CS:1CCFh] ... [CS:1CD2h]; OR AL,AL; JNZ out
    cpu->cycles += 7;
    uint8_t al = cs_byte(cpu, STORY6_SEQUENCES);
    for (int k = 1; k < STORY6_SEQUENCE_COUNT; k++) al |= cs_byte(cpu, (uint16_t)(STORY6_SEQUENCES + k));
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, al));
    if (!rt_jnz(cpu)) {
        // MOV word [CS:0],0970h: all five are over
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0970);
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story6_09dd(CpuState* cpu) {
    // XOR AH,AH; MOV AL,[CS:BP]; OR AL,AL; JNZ go
    cpu->cycles += 4;
    cpu->ax = cs_byte(cpu, cpu->bp);
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (!rt_jnz(cpu)) {
        // RET: idle
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // go: MOV DX,AX; ADD DX,7; DEC SI; ADD SI,AX; MOV BX,0103h; MOV CX,43h;
    // MOV AX,0Ch; CALL call_host (DI as the caller set it)
    cpu->cycles += 8;
    cpu->dx = (uint16_t)(cpu->ax + 7);
    cpu->si = rt_flags_add16(cpu, (uint16_t)(cpu->si - 1), cpu->ax);
    cpu->bx = 0x0103;
    cpu->cx = 0x43;
    if (service(cpu, 0x0C, 0x09FC)) return;
    // INC byte [CS:BP]; CMP byte [CS:BP],7; JBE r
    cpu->cycles += 3;
    uint8_t n = rt_flags_inc8(cpu, cs_byte(cpu, cpu->bp));
    set_cs_byte(cpu, cpu->bp, n);
    rt_flags_cmp8(cpu, n, 7);
    if (!rt_jbe(cpu)) {
        // MOV byte [CS:BP],0: the sequence is over
        cpu->cycles += 1;
        set_cs_byte(cpu, cpu->bp, 0);
    }
    // r: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story6_0a0d(CpuState* cpu) {
    // MOV AX,CS; MOV DS,AX; CALL 0A24h
    cpu->cycles += 3;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, story6_0a24, 0x0A14);
    // MOV BL,[1CCDh]; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, rt_read8(cpu, cpu->ds, STORY6_FLAG_10));
    if (service(cpu, 0x0A, 0x0A1E)) return;
    // XOR byte [1CCDh],1; RET
    cpu->cycles += 2;
    rt_write8(cpu, cpu->ds, STORY6_FLAG_10, rt_flags_szp8(cpu, rt_read8(cpu, cpu->ds, STORY6_FLAG_10) ^ 1));
    rt_ret(cpu, 0);
}

void story6_0a24(CpuState* cpu) {
    // INC byte [CS:1CCCh]; AND byte [CS:1CCCh],3; MOV BL,[CS:1CCCh]; MOV DL,0FFh; MOV CX,1Eh
    cpu->cycles += 5;
    set_cs_byte(cpu, STORY6_EFFECT_PHASE, rt_flags_inc8(cpu, cs_byte(cpu, STORY6_EFFECT_PHASE)));
    set_cs_byte(cpu, STORY6_EFFECT_PHASE, rt_flags_szp8(cpu, cs_byte(cpu, STORY6_EFFECT_PHASE) & 3));
    rt_set_lo(&cpu->bx, cs_byte(cpu, STORY6_EFFECT_PHASE));
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->cx = 0x1E;
    do {
        // PUSH CX; PUSH DX; MOV BH,5; MOV AX,36h; CALL call_host (DH as on entry)
        cpu->cycles += 5;
        story6_push16(cpu, cpu->cx);
        story6_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->bx, 5);
        if (service(cpu, 0x36, 0x0A43)) return;
        // POP DX; DEC DL; ADD BL,4; POP CX; LOOP
        cpu->cycles += 5;
        cpu->dx = story6_pop16(cpu);
        rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
        rt_set_lo(&cpu->bx, rt_flags_add8(cpu, rt_lo(cpu->bx), 4));
        cpu->cx = story6_pop16(cpu);
        rt_poll(cpu, 0x0A4A);
    } while (--cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The texts: SI, DI, BX, CX, DX of each call of the text service.
const Story6Build story6_japanese_build = {{
    {STORY6_TEXT_1, 0x32, 0x0104, 0x1E, 0x0103, 0x0ACC}, {STORY6_TEXT_2, 0x14, 0x0213, 0x00, 0x0305, 0x0AEC},
    {STORY6_TEXT_3, 0x32, 0x020C, 0x0E, 0x0103, 0x0B0C}, {STORY6_TEXT_4, 0x14, 0x0111, 0x04, 0x0303, 0x0B2C},
    {STORY6_TEXT_5, 0x32, 0x0101, 0x24, 0x0103, 0x0B4C}, {STORY6_TEXT_6, 0x14, 0x0212, 0x02, 0x0303, 0x0B6C},
    {STORY6_TEXT_7, 0x32, 0x0312, 0x02, 0x0103, 0x0B8C},
}};

void story6_0a4d(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story6_052e, 0x0A50);
    // MOV DL,1; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2F, 0x0A58)) return;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x0A5E)) return;
    // MOV CX,2Ah; MOV DX,90h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x2A;
    cpu->dx = 0x90;
    if (service(cpu, 2, 0x0A6A)) return;
    // MOV CX,10h; MOV DX,70h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x10;
    cpu->dx = 0x70;
    if (service(cpu, 4, 0x0A76)) return;
    // Services 7, 33 and 31
    static const uint16_t three[3][2] = {{7, 0x0A7C}, {0x21, 0x0A82}, {0x1F, 0x0A88}};
    if (services(cpu, three, 3)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,0D8Fh; MOV CX,0; MOV DX,0D83h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ds = cpu->cs;
    cpu->bx = STORY6_SCENE_14_BX;
    cpu->cx = 0;
    cpu->dx = STORY6_SCENE_14_DX;
    if (service(cpu, 0x0E, 0x0A9B)) return;
    // MOV word [CS:2],0BA5h
    cpu->cycles += 1;
    set_cs_word(cpu, STORY_EVENT_ENTRY, 0x0BA5);
    if (storylib_wait_frames(cpu, &story6_lib, 0x78, 0x0AAC, 0x0AAD)) return;
    if (storylib_texts(cpu, &story6_lib, story6_build(cpu)->texts, STORY6_TEXTS)) return;
    if (storylib_wait_frames(cpu, &story6_lib, 0x14, 0x0B99, 0x0B9A)) return;
    // XOR DL,DL; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (service(cpu, 0x2F, 0x0BA4)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
