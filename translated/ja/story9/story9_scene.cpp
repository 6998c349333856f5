// The scene code of "STORY9.COM": the start routine with its inner entries,
// the per-frame animations, the trigger handlers, the routine that only
// saves the host's registers and the closing. Every service goes through
// the overlay's storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story9/story9.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story9_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story9_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { story9_write8(cpu, cpu->cs, off, v); }

// MOV AX,n; CALL call_host for each number in turn (at: the first MOV)
inline int services(CpuState* cpu, const uint16_t* n, int count, uint16_t at) {
    return storylib_services_in_turn(cpu, &story9_lib, n, count, at);
}

// CALL save_host_regs; CALL reset_host_record (s: the routine's start)
int save_and_disarm(CpuState* cpu, uint16_t s) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, story9_0524, (uint16_t)(s + 3))) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, story9_0543, (uint16_t)(s + 6));
}

// MOV DL,n; MOV [CS:64h],DL; MOV AX,27h; CALL call_host, then MOV CX,FFFFh;
// MOV DX,FFFFh; MOV AX,9; CALL call_host (at: the MOV DL)
int service_39_and_9(CpuState* cpu, uint8_t n, uint16_t at) {
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, n);
    set_cs_byte(cpu, STORY9_LIST_BYTE, n);
    if (service(cpu, 0x27, (uint16_t)(at + 0x0D))) return 1;
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    return service(cpu, 9, (uint16_t)(at + 0x19));
}

// MOV DL,0; MOV AX,2Bh; CALL call_host; MOV BL,0; MOV AX,0Ah; CALL call_host (at: the MOV DL)
int services_43_10(CpuState* cpu, uint16_t at) {
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, (uint16_t)(at + 8))) return 1;
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 0);
    return service(cpu, 0x0A, (uint16_t)(at + 0x10));
}

// MOV SI,si; CALL service_0_local_ds (at: the MOV)
int service_0(CpuState* cpu, uint16_t si, uint16_t at) {
    cpu->cycles += 2;
    cpu->si = si;
    return rt_near_call(cpu, story9_05e6, (uint16_t)(at + 6));
}

}  // namespace

void story9_0702(CpuState* cpu) {
    if (save_and_disarm(cpu, 0x0702)) return;
    // MOV DL,7; MOV AX,13h; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 7);
    if (service(cpu, 0x13, 0x0710)) return;
    // XOR CX,CX; MOV DX,10h; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x10;
    if (service(cpu, 9, 0x071B)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story9_073b(CpuState* cpu) {
    if (save_and_disarm(cpu, 0x073B)) return;
    if (service_39_and_9(cpu, 1, 0x0741)) return;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x0760)) return;
    if (services_43_10(cpu, 0x0760)) return;
    // MOV AX,CS; MOV DS,AX; MOV DX,0D8Eh; MOV AX,1Dh; CALL call_host
    cpu->cycles += 5;
    cpu->ds = cpu->cs;
    cpu->dx = STORY9_SCENE1_29_DX;
    if (service(cpu, 0x1D, 0x077D)) return;
    if (service_0(cpu, STORY9_SCENE1_0_DATA, 0x077D)) return;
    // XOR CX,CX; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x078E)) return;
    // XOR CX,CX; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x0798)) return;
    // MOV CX,FFFFh; MOV DX,1; MOV AX,32h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 1;
    if (service(cpu, 0x32, 0x07A4)) return;
    // services 7, 15, 40, 33, 31
    static const uint16_t n[5] = {7, 0x0F, 0x28, 0x21, 0x1F};
    if (services(cpu, n, 5, 0x07A4)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

namespace {

// 07C3h from its MOV DS,DX at 0800h on: service 29 with DS = the DX it has,
// service 0, 4, 2, 50, 7, 17 and 18 through a push, 15, 40, 33, 31.
void scene_2_tail(CpuState* cpu) {
    // MOV DS,DX; MOV DX,0D98h; MOV AX,1Dh; CALL call_host
    cpu->cycles += 4;
    cpu->ds = cpu->dx;
    cpu->dx = STORY9_SCENE2_29_DX;
    if (service(cpu, 0x1D, 0x080B)) return;
    if (service_0(cpu, STORY9_SCENE2_0_DATA, 0x080B)) return;
    // MOV CX,24h; MOV DX,0A0h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x24;
    cpu->dx = 0xA0;
    if (service(cpu, 4, 0x081D)) return;
    // XOR CX,CX; MOV DX,5C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x5C0;
    if (service(cpu, 2, 0x0828)) return;
    // MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,32h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 0x32, 0x0834)) return;
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, 0x083A)) return;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,0E2Fh; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story9_push16(cpu, cpu->ds);
    story9_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    cpu->dx = STORY9_SCENE2_17_DX;
    if (service(cpu, 0x11, 0x0849)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story9_pop16(cpu);
    cpu->ds = story9_pop16(cpu);
    if (service(cpu, 0x12, 0x0851)) return;
    // services 15, 40, 33, 31
    static const uint16_t n[4] = {0x0F, 0x28, 0x21, 0x1F};
    if (services(cpu, n, 4, 0x0851)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void story9_07c3(CpuState* cpu) {
    if (save_and_disarm(cpu, 0x07C3)) return;
    if (service_39_and_9(cpu, 2, 0x07C9)) return;
    // services 19, 32
    static const uint16_t n[2] = {0x13, 0x20};
    if (services(cpu, n, 2, 0x07E2)) return;
    if (services_43_10(cpu, 0x07EE)) return;
    // MOV DX,CS
    cpu->cycles += 1;
    cpu->dx = cpu->cs;
    scene_2_tail(cpu);
}

void story9_0800(CpuState* cpu) { scene_2_tail(cpu); }

// The nine texts of the closing: SI, DI, BX, CX, DX of each text call and
// its return point.
const Story9Build story9_japanese_build = {{
    {0x32AA, 0x14, 0x010A, 0x12, 0x0C03, 0x0A86},
    {0x32C0, 0x14, 0x0112, 2, 0x0303, 0x0AA6},
    {0x3447, 0x32, 0x0113, 0, 0x0103, 0x0AC6},
    {0x32DA, 0x14, 0x0212, 2, 0x0303, 0x0AE6},
    {0x346F, 0x32, 0x0105, 0x1C, 0x0103, 0x0B06},
    {0x331D, 0x14, 0x0311, 4, 0x0303, 0x0B26},
    {0x347B, 0x32, 0x0103, 0x20, 0x0103, 0x0B46},
    {0x33A3, 0x14, 0x0312, 2, 0x0303, 0x0B66},
    {0x342F, 0x14, 0x010B, 0x10, 0x0303, 0x0B86},
}};

void story9_086a(CpuState* cpu) {
    const StoryTextRow* rows = story9_build(cpu)->texts;
    // CMP word [CS:60h],0; JZ x
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY9_HOST_CX), 0);
    if (!rt_jz(cpu)) goto out_jump;
    // x: CMP word [CS:62h],10h; JZ go
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY9_HOST_DX), 0x10);
    if (!rt_jz(cpu)) goto out_jump;
    // go: CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0570, 0x0883);
    // 18 times MOV BX,0201h; MOV CX,13h; MOV DX,0Ch; MOV SI,0Ch; MOV DI,k; MOV AX,0Ch; CALL call_host
    for (uint16_t k = 1; k <= 18; k++) {
        cpu->cycles += 7;
        cpu->bx = 0x0201;
        cpu->cx = 0x13;
        cpu->dx = 0x0C;
        cpu->si = 0x0C;
        cpu->di = k;
        if (service(cpu, 0x0C, (uint16_t)(0x0883 + 0x16 * k))) return;
    }
    {
        // services 15, 8
        static const uint16_t n[2] = {0x0F, 8};
        if (services(cpu, n, 2, 0x0A0F)) return;
    }
    // MOV AX,CS; MOV DS,AX; three times MOV BX; MOV CX; MOV DX; MOV AX,0Eh; CALL call_host
    cpu->cycles += 2;
    cpu->ds = cpu->cs;
    for (uint16_t k = 0; k < 3; k++) {
        cpu->cycles += 5;
        cpu->bx = (uint16_t)(STORY9_CLOSE_14_BX + 0x1A * k);
        cpu->cx = (uint16_t)(3 + k);
        cpu->dx = (uint16_t)(STORY9_CLOSE_14_DX + 0x1A * k);
        if (service(cpu, 0x0E, (uint16_t)(0x0A2E + 0x0F * k))) return;
    }
    // MOV AX,15h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x15, 0x0A52)) return;
    // PUSH DS; PUSH DX; MOV DX,0E26h; MOV AX,CS; MOV DS,AX; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story9_push16(cpu, cpu->ds);
    story9_push16(cpu, cpu->dx);
    cpu->dx = STORY9_CLOSE_17_DX;
    cpu->ds = cpu->cs;
    if (service(cpu, 0x11, 0x0A61)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story9_pop16(cpu);
    cpu->ds = story9_pop16(cpu);
    if (service(cpu, 0x12, 0x0A69)) return;
    if (storylib_texts(cpu, &story9_lib, rows, STORY9_TEXTS)) return;
    // MOV DL,18h; MOV BX,402Fh; MOV CX,[CS:60h]; ADD CX,28h; MOV DI,[CS:62h]; ADD DI,50h; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    rt_set_lo(&cpu->dx, 0x18);
    cpu->bx = 0x402F;
    cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY9_HOST_CX), 0x28);
    cpu->di = rt_flags_add16(cpu, cs_word(cpu, STORY9_HOST_DX), 0x50);
    if (service(cpu, 0x10, 0x0BA5)) return;
    // MOV DL,1; MOV AX,6; CALL call_host; MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 6, 0x0BAD)) return;
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x0BB5)) return;
    // MOV BX,[CS:60h]; MOV DI,[CS:62h]; MOV CX,28h; MOV DX,80h; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY9_HOST_CX);
    cpu->di = cs_word(cpu, STORY9_HOST_DX);
    cpu->cx = 0x28;
    cpu->dx = 0x80;
    if (service(cpu, 0x1B, 0x0BCB)) return;
    goto out;
out_jump:
    // JMP out
    cpu->cycles += 1;
out:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

namespace {

// Where the start routine begins.
enum Story9Start { START_TOP, START_AT_0C00, START_AT_0C08, START_AT_0C0F, START_AT_0C3F };

void start_from(CpuState* cpu, Story9Start from) {
    switch (from) {
    case START_AT_0C00: goto at_0c00;
    case START_AT_0C08: goto at_0c08;
    case START_AT_0C0F: goto at_0c0f;
    case START_AT_0C3F: goto at_0c3f;
    default: break;
    }
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0524, 0x0BCF);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0591, 0x0BD2);
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x0BDB)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x0BE3)) return;
    // XOR DL,DL; MOV [CS:64h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY9_LIST_BYTE, 0);
    if (service(cpu, 0x27, 0x0BF0)) return;
    // CALL 0C55h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0c55, 0x0BF3);
    // PUSHA; PUSH DS; PUSH ES; MOV SI,0CFDh; MOV AX,CS; MOV DS,AX; MOV AX,0Dh; CALL call_host
    cpu->cycles += 8;
    rt_pusha(cpu);
    story9_push16(cpu, cpu->ds);
    story9_push16(cpu, cpu->es);
    cpu->si = STORY9_START_13_DATA;
    cpu->ds = cpu->cs;
    cpu->ax = 0x0D;
    goto call_0c00;
at_0c00:
    // CALL call_host (the service of AX)
    cpu->cycles += 1;
call_0c00:
    RT_NEAR_CALL(cpu, story9_0508, 0x0C03);
    // POP ES; POP DS; POPA; PUSH DS; PUSH DX
    cpu->cycles += 5;
    cpu->es = story9_pop16(cpu);
    cpu->ds = story9_pop16(cpu);
    rt_popa(cpu);
    story9_push16(cpu, cpu->ds);
    story9_push16(cpu, cpu->dx);
at_0c08:
    // MOV DX,CS; MOV DS,DX; MOV DX,0E4Bh
    cpu->cycles += 3;
    cpu->ds = cpu->cs;
    cpu->dx = STORY9_START_24_DX;
at_0c0f:
    // MOV AX,18h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x18, 0x0C15)) return;
    // MOV DX,0E1Ch; MOV AX,11h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = STORY9_START_17_DX;
    if (service(cpu, 0x11, 0x0C1E)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story9_pop16(cpu);
    cpu->ds = story9_pop16(cpu);
    if (service(cpu, 0x12, 0x0C26)) return;
    if (service_0(cpu, STORY9_START_0_DATA, 0x0C26)) return;
    // MOV word [CS:0],0C4Bh; MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 5;
    story9_write16(cpu, cpu->cs, STORY_MAIN_ENTRY, 0x0C4B);
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0C3F)) return;
at_0c3f:
    // XOR CX,CX; MOV DX,540h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x540;
    if (service(cpu, 2, 0x0C4A)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void story9_0bcc(CpuState* cpu) { start_from(cpu, START_TOP); }
void story9_0c00(CpuState* cpu) { start_from(cpu, START_AT_0C00); }
void story9_0c08(CpuState* cpu) { start_from(cpu, START_AT_0C08); }
void story9_0c0f(CpuState* cpu) { start_from(cpu, START_AT_0C0F); }
void story9_0c3f(CpuState* cpu) { start_from(cpu, START_AT_0C3F); }

void story9_0c55(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; CALL call_service_44
    cpu->cycles += 6;
    rt_pusha(cpu);
    story9_push16(cpu, cpu->ds);
    story9_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, story9_0646, 0x0C5F);
    // CALL 0C69h; CALL 0CA0h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0c69, 0x0C62);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0ca0, 0x0C65);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    cpu->es = story9_pop16(cpu);
    cpu->ds = story9_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

void story9_0c69(CpuState* cpu) {
    // INC byte [CS:32A8h]; AND byte [CS:32A8h],3; MOV AL,[CS:32A8h]; SHR AL,1; XOR AH,AH;
    // MOV DX,140h; MUL DX; MOV DL,F6h; MOV SI,1DA8h; ADD SI,AX; MOV CX,4
    cpu->cycles += 11;
    uint8_t f = rt_flags_inc8(cpu, cs_byte(cpu, STORY9_FOUR_FRAME));
    f = rt_flags_szp8(cpu, f & 3);
    set_cs_byte(cpu, STORY9_FOUR_FRAME, f);
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, f, 1));
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    cpu->dx = 0x140;
    rt_mul16(cpu, cpu->dx);
    rt_set_lo(&cpu->dx, 0xF6);
    cpu->si = rt_flags_add16(cpu, STORY9_FOUR_DATA, cpu->ax);
    cpu->cx = 4;
    do {
        // pass: PUSH DX; PUSH SI; MOV AX,25h; CALL call_host
        cpu->cycles += 4;
        story9_push16(cpu, cpu->dx);
        story9_push16(cpu, cpu->si);
        if (service(cpu, 0x25, 0x0C94)) return;
        // POP SI; ADD SI,280h; POP DX; SUB DL,1; LOOP pass
        cpu->cycles += 5;
        cpu->si = rt_flags_add16(cpu, story9_pop16(cpu), 0x280);
        cpu->dx = story9_pop16(cpu);
        rt_set_lo(&cpu->dx, rt_flags_sub8(cpu, rt_lo(cpu->dx), 1));
        rt_poll(cpu, 0x0C9D);
    } while (--cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story9_0ca0(CpuState* cpu) {
    // INC byte [CS:32A9h]; CMP byte [CS:32A9h],0Ch; JNE frame
    cpu->cycles += 3;
    uint8_t t = rt_flags_inc8(cpu, cs_byte(cpu, STORY9_THREE_TICK));
    set_cs_byte(cpu, STORY9_THREE_TICK, t);
    rt_flags_cmp8(cpu, t, 0x0C);
    if (!rt_jne(cpu)) {
        // MOV byte [CS:32A9h],0
        cpu->cycles += 1;
        set_cs_byte(cpu, STORY9_THREE_TICK, 0);
    }
    // frame: MOV AL,[CS:32A9h]; XOR AH,AH; SHR AX,2; SHL AX,1; PUSH AX, then for
    // each pattern (POP AX; PUSH AX before the second and third) MOV SI,table;
    // ADD SI,AX; MOV SI,[CS:SI]; MOV DL,pattern; MOV AX,25h; CALL call_host
    cpu->cycles += 5;
    cpu->ax = cs_byte(cpu, STORY9_THREE_TICK);
    rt_flags_szp8(cpu, 0);
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    story9_push16(cpu, cpu->ax);
    static const uint16_t tables[3] = {STORY9_FRAMES_F2, STORY9_FRAMES_F1, STORY9_FRAMES_F0};
    static const uint16_t returns[3] = {0x0CCF, 0x0CE1, 0x0CF3};
    for (int k = 0; k < 3; k++) {
        if (k) {
            cpu->cycles += 2;
            cpu->ax = story9_pop16(cpu);
            story9_push16(cpu, cpu->ax);
        }
        cpu->cycles += 6;
        cpu->si = rt_flags_add16(cpu, tables[k], cpu->ax);
        cpu->si = cs_word(cpu, cpu->si);
        rt_set_lo(&cpu->dx, (uint8_t)(0xF2 - k));
        if (service(cpu, 0x25, returns[k])) return;
    }
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = story9_pop16(cpu);
    rt_ret(cpu, 0);
}

void story9_0cf5(CpuState* cpu) {
    // CALL save_host_regs; RETF
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story9_0524, 0x0CF8);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
