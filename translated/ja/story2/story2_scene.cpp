// The scene code of "STORY2.COM": the service-9 handlers, the restart of the
// timed cycle, the switch to the second mode, the closing, the start of the
// scripted sequence, the start routine, the per-frame states (timed cycle,
// scripted sequence, the two steps after the closing), the fifteen-pass
// routine, the animation step with its one-slot animation and the scene with
// texts. Every service goes through the overlay's storylib_call_host
// (storylib_service: AX = n, near call).
#include "translated/ja/story2/story2.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story2_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return story2_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story2_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { story2_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story2_write16(cpu, cpu->cs, off, v); }
// MOV AX,CS; MOV DS,AX
inline void ds_cs(CpuState* cpu) { cpu->ax = cpu->ds = cpu->cs; }
// MOV AX,n; CALL call_host: a block of its own.
inline int plain_service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    cpu->cycles += 2;
    return service(cpu, n, return_ip);
}
// PUSHA; PUSH DS; PUSH ES and the reverse.
inline void save_all(CpuState* cpu) {
    rt_pusha(cpu);
    story2_push16(cpu, cpu->ds);
    story2_push16(cpu, cpu->es);
}
inline void restore_all(CpuState* cpu) {
    cpu->es = story2_pop16(cpu);
    cpu->ds = story2_pop16(cpu);
    rt_popa(cpu);
}
// CALL save_host_regs; CALL dispatch_camera_events; CALL 0C01h: the start
// of the start routine and of every per-frame state (nonzero when a call
// came back elsewhere).
int frame_head(CpuState* cpu, uint16_t at) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, story2_0560, (uint16_t)(at + 3))) return 1;
    cpu->cycles += 1;
    if (rt_near_call(cpu, story2_05cd, (uint16_t)(at + 6))) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, story2_0c01, (uint16_t)(at + 9));
}
// CALL save_host_regs; CALL reset_host_record: the start of the handlers
// that disarm their trigger.
int disarm_head(CpuState* cpu, uint16_t at) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, story2_0560, (uint16_t)(at + 3))) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, story2_057f, (uint16_t)(at + 6));
}

// A service-9 handler: CALL save_host_regs; MOV DX,d; MOV CX,FFFFh; MOV AX,9;
// CALL call_host; RETF.
void service_9_handler(CpuState* cpu, uint16_t at, uint16_t dx) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0560, (uint16_t)(at + 3));
    cpu->cycles += 4;
    cpu->dx = dx;
    cpu->cx = 0xFFFF;
    if (service(cpu, 9, (uint16_t)(at + 0x0F))) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// Where a routine with inner entries starts.
enum Start { FROM_START, AT_1, AT_2 };

// 0802h, the restart of the timed cycle; AT_1 = 0808h (its tail).
void restart_cycle(CpuState* cpu, Start start) {
    if (start == FROM_START && disarm_head(cpu, 0x0802)) return;
    // MOV word [CS:3486h],0; MOV word [CS:3488h],0; RETF
    cpu->cycles += 3;
    set_cs_word(cpu, STORY2_CYCLE_STEP, 0);
    set_cs_word(cpu, STORY2_CYCLE_INDEX, 0);
    rt_retf(cpu, 0);
}

// 08A5h, the closing; AT_1 = 0908h (its end, with the caller's DX), AT_2 =
// 0920h (the service-16 call).
void closing(CpuState* cpu, Start start) {
    switch (start) {
    case AT_1: goto at_0908;
    case AT_2: goto at_0920;
    default: break;
    }
    if (disarm_head(cpu, 0x08A5)) return;
    // MOV word [CS:0],0B11h; MOV AX,0Fh; CALL call_host
    cpu->cycles += 3;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0B11);
    if (service(cpu, 0x0F, 0x08B8)) return;
    static const StoryClosingBoxes boxes = {
        {{STORY2_CLOSE_14_BX_1, 3, STORY2_CLOSE_14_DX_1},
         {STORY2_CLOSE_14_BX_2, 4, STORY2_CLOSE_14_DX_2},
         {STORY2_CLOSE_14_BX_3, 5, STORY2_CLOSE_14_DX_3}},
        STORY2_CLOSE_17_DX,
        {0x08CB, 0x08DA, 0x08E9, 0x08EF, 0x08FE, 0x0906}};
    if (storylib_closing_boxes(cpu, &story2_lib, &boxes)) return;
    // XOR DX,DX
    cpu->cycles += 1;
    cpu->dx = rt_flags_szp16(cpu, 0);
at_0908:
    // MOV CX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 3;
    cpu->cx = 0xFFFF;
    if (service(cpu, 9, 0x0911)) return;
    // MOV DL,18h; MOV DI,40h; MOV BL,2Fh; MOV BH,0; MOV CX,1BCh; MOV AX,10h
    cpu->cycles += 6;
    rt_set_lo(&cpu->dx, 0x18);
    cpu->di = 0x40;
    cpu->bx = 0x2F;
    cpu->cx = 0x01BC;
    cpu->ax = 0x10;
at_0920:
    // CALL call_host
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0544, 0x0923);
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x092B)) return;
    // MOV BX,170h; MOV CX,0Ch; MOV DX,70h; XOR DI,DI; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = 0x0170;
    cpu->cx = 0x0C;
    cpu->dx = 0x70;
    cpu->di = rt_flags_szp16(cpu, 0);
    if (service(cpu, 0x1B, 0x093C)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// 0C01h, the animation step; AT_1 = 0C08h (its first call), AT_2 = 0C0Fh
// (POP DS; POPA; RET).
void animation_step(CpuState* cpu, Start start) {
    switch (start) {
    case AT_1: goto at_0c08;
    case AT_2: goto at_0c0f;
    default: break;
    }
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX
    cpu->cycles += 5;
    save_all(cpu);
    ds_cs(cpu);
at_0c08:
    // CALL call_service_44
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0682, 0x0C0B);
    // CALL 0C12h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0c12, 0x0C0E);
    // POP ES
    cpu->cycles += 1;
    cpu->es = story2_pop16(cpu);
at_0c0f:
    // POP DS; POPA; RET
    cpu->cycles += 3;
    cpu->ds = story2_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

}  // namespace

void story2_0742(CpuState* cpu) { service_9_handler(cpu, 0x0742, 0x00C0); }
void story2_0752(CpuState* cpu) { service_9_handler(cpu, 0x0752, 0x00A0); }
void story2_0762(CpuState* cpu) { service_9_handler(cpu, 0x0762, 0x0080); }
void story2_0772(CpuState* cpu) { service_9_handler(cpu, 0x0772, 0x0070); }
void story2_0782(CpuState* cpu) { service_9_handler(cpu, 0x0782, 0x0060); }
void story2_0792(CpuState* cpu) { service_9_handler(cpu, 0x0792, 0x0050); }
void story2_07a2(CpuState* cpu) { service_9_handler(cpu, 0x07A2, 0x0040); }
void story2_07b2(CpuState* cpu) { service_9_handler(cpu, 0x07B2, 0x0030); }
void story2_07f2(CpuState* cpu) { service_9_handler(cpu, 0x07F2, 0xFFFF); }

void story2_0802(CpuState* cpu) { restart_cycle(cpu, FROM_START); }
void story2_0808(CpuState* cpu) { restart_cycle(cpu, AT_1); }

void story2_0817(CpuState* cpu) {
    if (disarm_head(cpu, 0x0817)) return;
    // MOV word [CS:0],09E0h; MOV DL,1; MOV [CS:0A0h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09E0);
    rt_set_lo(&cpu->dx, 1);
    set_cs_byte(cpu, STORY2_MODE, 1);
    if (service(cpu, 0x27, 0x0831)) return;
    // MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 9, 0x083D)) return;
    if (plain_service(cpu, 0x20, 0x0843)) return;
    // MOV AX,CS; MOV DS,AX; then services 28, 29, 30: MOV DX,d; MOV AX,n; CALL call_host
    cpu->cycles += 2;
    ds_cs(cpu);
    static const uint16_t calls[3][3] = {
        {0x1C, STORY2_SECOND_28_DX, 0x0850}, {0x1D, STORY2_SECOND_29_DX, 0x0859}, {0x1E, STORY2_SECOND_30_DX, 0x0862}};
    for (int i = 0; i < 3; i++) {
        cpu->cycles += 3;
        cpu->dx = calls[i][1];
        if (service(cpu, calls[i][0], calls[i][2])) return;
    }
    // MOV SI,070Ah; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY2_SECOND_0_DATA;
    RT_NEAR_CALL(cpu, story2_0622, 0x0868);
    // MOV CX,4; MOV DX,50h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x50;
    if (service(cpu, 4, 0x0874)) return;
    // XOR CX,CX; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x087E)) return;
    if (plain_service(cpu, 7, 0x0884)) return;
    // MOV DL,1; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2B, 0x088C)) return;
    if (plain_service(cpu, 0x0F, 0x0892)) return;
    if (plain_service(cpu, 0x28, 0x0898)) return;
    if (plain_service(cpu, 0x21, 0x089E)) return;
    if (plain_service(cpu, 0x1F, 0x08A4)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story2_08a5(CpuState* cpu) { closing(cpu, FROM_START); }
void story2_0908(CpuState* cpu) { closing(cpu, AT_1); }
void story2_at_0920(CpuState* cpu) { closing(cpu, AT_2); }

void story2_093d(CpuState* cpu) {
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_05ac, 0x0940);
    // MOV word [CS:0],0A7Fh; MOV byte [CS:348Bh],0; MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 6;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0A7F);
    set_cs_byte(cpu, STORY2_SCRIPT_INDEX, 0);
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 9, 0x0959)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story2_095a(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0560, 0x095D);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_05cd, 0x0960);
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x0969)) return;
    // XOR DL,DL; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (service(cpu, 0x2B, 0x0971)) return;
    // XOR DL,DL; MOV [CS:0A0h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY2_MODE, 0);
    if (service(cpu, 0x27, 0x097E)) return;
    // CALL 0C01h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0c01, 0x0981);
    static const StoryStartServices start = {
        STORY2_SERVICE_13_DATA, STORY2_START_24_DX, STORY2_START_17_DX, STORY2_SERVICE_0_DATA,
        {0x0991, 0x09A3, 0x09AC, 0x09B4, 0x09BA}};
    if (storylib_start_services(cpu, &story2_lib, story2_0622, &start)) return;
    // MOV word [CS:0],09EAh; MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09EA);
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x09CD)) return;
    // XOR CX,CX; MOV DX,0C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0xC0;
    if (service(cpu, 2, 0x09D8)) return;
    // MOV word [CS:3486h],FFF6h (ten frames before the first step); RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY2_CYCLE_STEP, 0xFFF6);
    rt_retf(cpu, 0);
}

void story2_09ea(CpuState* cpu) {
    if (frame_head(cpu, 0x09EA)) return;
    // MOV SI,0F73h; MOV AX,[CS:3488h]; SHL AX,1; ADD SI,AX; MOV AX,[CS:SI]; CMP AX,FFFFh; JNE s
    cpu->cycles += 7;
    cpu->ax = rt_shl16(cpu, cs_word(cpu, STORY2_CYCLE_INDEX), 1);
    cpu->si = rt_flags_add16(cpu, STORY2_DURATIONS, cpu->ax);
    cpu->ax = cs_word(cpu, cpu->si);
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (!rt_jne(cpu)) {
        // MOV word [CS:3486h],0; MOV word [CS:3488h],0
        cpu->cycles += 2;
        set_cs_word(cpu, STORY2_CYCLE_STEP, 0);
        set_cs_word(cpu, STORY2_CYCLE_INDEX, 0);
    }
    // s: CMP word [CS:3486h],8000h; JA delay
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY2_CYCLE_STEP), 0x8000);
    if (rt_ja(cpu)) goto delay;
    // CMP word [CS:3486h],3; JE three
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY2_CYCLE_STEP), 3);
    if (rt_je(cpu)) goto three;
    // JB first
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto first;
    // CMP [CS:3486h],AX; JB delay
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY2_CYCLE_STEP), cpu->ax);
    if (rt_jb(cpu)) goto delay;
    // INC word [CS:3488h]; MOV word [CS:3486h],0; MOV AX,CS; MOV DS,AX; MOV SI,0F87h; MOV AX,23h; CALL call_host
    cpu->cycles += 7;
    set_cs_word(cpu, STORY2_CYCLE_INDEX, rt_flags_inc16(cpu, cs_word(cpu, STORY2_CYCLE_INDEX)));
    set_cs_word(cpu, STORY2_CYCLE_STEP, 0);
    ds_cs(cpu);
    cpu->si = STORY2_CYCLE_35_SI;
    if (service(cpu, 0x23, 0x0A47)) return;
    // PUSH BX; PUSH DX; XOR DH,DH; MOV BX,25h; MOV AX,16h; CALL call_host
    cpu->cycles += 6;
    story2_push16(cpu, cpu->bx);
    story2_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    cpu->bx = 0x25;
    if (service(cpu, 0x16, 0x0A54)) return;
    // POP DX; POP BX; JMP delay
    cpu->cycles += 3;
    cpu->dx = story2_pop16(cpu);
    cpu->bx = story2_pop16(cpu);
    goto delay;
three:
    // MOV AX,24h; CALL call_host; JMP delay
    if (plain_service(cpu, 0x24, 0x0A5E)) return;
    cpu->cycles += 1;
    goto delay;
first:
    // MOV AX,CS; MOV DS,AX; MOV AL,[CS:3486h]; MOV AH,3; MUL AH; MOV SI,0FB7h; ADD SI,AX; MOV DL,0Eh; MOV AX,22h; CALL call_host
    cpu->cycles += 10;
    ds_cs(cpu);
    cpu->ax = (uint16_t)(0x0300 | cs_byte(cpu, STORY2_CYCLE_STEP));
    rt_mul8(cpu, 3);
    cpu->si = rt_flags_add16(cpu, STORY2_CYCLE_34_SI, cpu->ax);
    rt_set_lo(&cpu->dx, 0x0E);
    if (service(cpu, 0x22, 0x0A79)) return;
delay:
    // INC word [CS:3486h]; RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY2_CYCLE_STEP, rt_flags_inc16(cpu, cs_word(cpu, STORY2_CYCLE_STEP)));
    rt_retf(cpu, 0);
}

void story2_0a7f(CpuState* cpu) {
    if (frame_head(cpu, 0x0A7F)) return;
    if (plain_service(cpu, 0x24, 0x0A8E)) return;
    // MOV SI,347Ch; MOV AX,[CS:348Ch]; CMP AX,FFFFh; JE steps
    cpu->cycles += 4;
    cpu->si = STORY2_POSITIONS;
    cpu->ax = cs_word(cpu, STORY2_POSITION_INDEX);
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // SHL AX,2; ADD SI,AX; INC word [CS:348Ch]; MOV CX,[CS:SI]; MOV DX,[CS:SI+2]; CMP CX,8000h; JNE call
        cpu->cycles += 7;
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        set_cs_word(cpu, STORY2_POSITION_INDEX, rt_flags_inc16(cpu, cs_word(cpu, STORY2_POSITION_INDEX)));
        cpu->cx = cs_word(cpu, cpu->si);
        cpu->dx = cs_word(cpu, (uint16_t)(cpu->si + 2));
        rt_flags_cmp16(cpu, cpu->cx, 0x8000);
        if (!rt_jne(cpu)) {
            // MOV word [CS:348Ch],0; MOV SI,347Ch; MOV CX,[CS:SI]; MOV DX,[CS:SI+2]
            cpu->cycles += 4;
            set_cs_word(cpu, STORY2_POSITION_INDEX, 0);
            cpu->si = STORY2_POSITIONS;
            cpu->cx = cs_word(cpu, cpu->si);
            cpu->dx = cs_word(cpu, (uint16_t)(cpu->si + 2));
        }
        // call: PUSH BX; PUSH DX; XOR DH,DH; MOV BX,16h; MOV AX,16h; CALL call_host
        cpu->cycles += 6;
        story2_push16(cpu, cpu->bx);
        story2_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
        cpu->bx = 0x16;
        if (service(cpu, 0x16, 0x0ACF)) return;
        // POP DX; POP BX; MOV AX,2Dh; CALL call_host
        cpu->cycles += 4;
        cpu->dx = story2_pop16(cpu);
        cpu->bx = story2_pop16(cpu);
        if (service(cpu, 0x2D, 0x0AD7)) return;
    }
    // steps: MOV SI,33BCh; MOV AX,CS; MOV DS,AX; MOV AL,[CS:348Bh]; MOV AH,0; SHR AX,1; SHL AX,1;
    // ADD SI,AX; MOV SI,[CS:SI]; CMP SI,FFFFh; JNE more
    cpu->cycles += 11;
    ds_cs(cpu);
    cpu->ax = rt_shr16(cpu, cs_byte(cpu, STORY2_SCRIPT_INDEX), 1);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = rt_flags_add16(cpu, STORY2_SCRIPT, cpu->ax);
    cpu->si = cs_word(cpu, cpu->si);
    rt_flags_cmp16(cpu, cpu->si, 0xFFFF);
    if (!rt_jne(cpu)) {
        // MOV word [CS:0],09EAh; XOR CX,CX; XOR DX,DX; MOV AX,2Dh; CALL call_host
        cpu->cycles += 5;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09EA);
        cpu->cx = 0;
        cpu->dx = rt_flags_szp16(cpu, 0);
        if (service(cpu, 0x2D, 0x0B03)) return;
        // JMP out; out: RETF
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // more: MOV AX,2Ah; CALL call_host
    if (plain_service(cpu, 0x2A, 0x0B0B)) return;
    // INC byte [CS:348Bh]; out: RETF
    cpu->cycles += 2;
    set_cs_byte(cpu, STORY2_SCRIPT_INDEX, rt_flags_inc8(cpu, cs_byte(cpu, STORY2_SCRIPT_INDEX)));
    rt_retf(cpu, 0);
}

void story2_0b11(CpuState* cpu) {
    if (frame_head(cpu, 0x0B11)) return;
    // PUSHA; PUSH DS; PUSH ES; MOV DX,6; ADD DL,[CS:348Eh]; MOV CX,7; ADD CL,[CS:348Eh]
    cpu->cycles += 7;
    save_all(cpu);
    cpu->dx = 6;
    rt_set_lo(&cpu->dx, rt_flags_add8(cpu, rt_lo(cpu->dx), cs_byte(cpu, STORY2_CLOSE_CALLS)));
    cpu->cx = 7;
    rt_set_lo(&cpu->cx, rt_flags_add8(cpu, rt_lo(cpu->cx), cs_byte(cpu, STORY2_CLOSE_CALLS)));
    do {
        // l: PUSH CX; PUSH DX; MOV SI,DX; INC SI; MOV BH,1; MOV BL,3; MOV CX,5Ch; MOV DI,5Ch; MOV AX,0Ch; CALL call_host
        cpu->cycles += 10;
        story2_push16(cpu, cpu->cx);
        story2_push16(cpu, cpu->dx);
        cpu->si = rt_flags_inc16(cpu, cpu->dx);
        cpu->bx = 0x0103;
        cpu->cx = 0x5C;
        cpu->di = 0x5C;
        if (service(cpu, 0x0C, 0x0B42)) return;
        // POP DX; DEC DX; POP CX; LOOP l
        cpu->cycles += 4;
        cpu->dx = story2_pop16(cpu);
        cpu->dx = rt_flags_dec16(cpu, cpu->dx);
        cpu->cx = story2_pop16(cpu);
        rt_poll(cpu, 0x0B45);
    } while (--cpu->cx);
    // MOV BH,1; MOV BL,3; MOV CX,5Ch; MOV DX,2; MOV SI,0; MOV DI,5Ch; MOV AX,0Ch; CALL call_host
    cpu->cycles += 8;
    cpu->bx = 0x0103;
    cpu->cx = 0x5C;
    cpu->dx = 2;
    cpu->si = 0;
    cpu->di = 0x5C;
    if (service(cpu, 0x0C, 0x0B5D)) return;
    // POP ES; POP DS; POPA; INC byte [CS:348Eh]; CMP byte [CS:348Eh],3; JNE out
    cpu->cycles += 6;
    restore_all(cpu);
    uint8_t n = rt_flags_inc8(cpu, cs_byte(cpu, STORY2_CLOSE_CALLS));
    set_cs_byte(cpu, STORY2_CLOSE_CALLS, n);
    rt_flags_cmp8(cpu, n, 3);
    if (!rt_jne(cpu)) {
        // MOV word [CS:0],0B75h
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0B75);
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story2_0b75(CpuState* cpu) {
    if (frame_head(cpu, 0x0B75)) return;
    // MOV AL,[CS:348Fh]; SHR AL,2; MOV AH,3; MUL AH; ADD AX,61h; MOV DI,AX; MOV BH,3; MOV BL,3;
    // MOV CX,57h; MOV DX,3; MOV SI,3; MOV AX,0Ch; CALL call_host
    cpu->cycles += 13;
    cpu->ax = (uint16_t)(0x0300 | (uint8_t)rt_shr8(cpu, cs_byte(cpu, STORY2_CLOSE_FRAMES), 2));
    rt_mul8(cpu, 3);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x61);
    cpu->di = cpu->ax;
    cpu->bx = 0x0303;
    cpu->cx = 0x57;
    cpu->dx = 3;
    cpu->si = 3;
    if (service(cpu, 0x0C, 0x0BA1)) return;
    // INC byte [CS:348Fh]; CMP byte [CS:348Fh],20h; JNE out
    cpu->cycles += 3;
    uint8_t n = rt_flags_inc8(cpu, cs_byte(cpu, STORY2_CLOSE_FRAMES));
    set_cs_byte(cpu, STORY2_CLOSE_FRAMES, n);
    rt_flags_cmp8(cpu, n, 0x20);
    if (!rt_jne(cpu)) {
        // MOV word [CS:0],09E0h
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09E0);
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story2_0bb6(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story2_0560, 0x0BB9);
    // CMP byte [CS:0A0h],0; JNE out
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY2_MODE), 0);
    if (rt_jne(cpu)) goto out;
    // MOV BL,5; OR AL,AL; JZ b
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 5);
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (!rt_jz(cpu)) {
        // MOV BL,0Fh
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, 0x0F);
    }
    // b: MOV CX,15; XOR AX,AX
    cpu->cycles += 2;
    cpu->cx = 15;
    cpu->ax = rt_flags_szp16(cpu, 0);
    do {
        // pass: PUSH CX; PUSH AX; MOV CX,AX; PUSH AX; MOV DH,0A7h; MOV AX,3Eh; CALL call_host
        cpu->cycles += 7;
        story2_push16(cpu, cpu->cx);
        story2_push16(cpu, cpu->ax);
        cpu->cx = cpu->ax;
        story2_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 0xA7);
        if (service(cpu, 0x3E, 0x0BDB)) return;
        // MOV AL,DL; MOV AH,0; NEG AX; AND AX,1Ch; ADD CX,AX; POP AX; XOR DH,DH; MOV DI,DX;
        // ADD DI,19h; MOV SI,CX; ADD CX,4; MOV AX,2Eh; CALL call_host
        cpu->cycles += 13;
        cpu->ax = rt_flags_neg16(cpu, rt_lo(cpu->dx));
        cpu->ax = rt_flags_szp16(cpu, cpu->ax & 0x1C);
        cpu->cx = rt_flags_add16(cpu, cpu->cx, cpu->ax);
        cpu->ax = story2_pop16(cpu);
        rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
        cpu->di = rt_flags_add16(cpu, cpu->dx, 0x19);
        cpu->si = cpu->cx;
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 4);
        if (service(cpu, 0x2E, 0x0BF9)) return;
        // POP AX; ADD AX,2Ah; POP CX; LOOP pass
        cpu->cycles += 4;
        cpu->ax = rt_flags_add16(cpu, story2_pop16(cpu), 0x2A);
        cpu->cx = story2_pop16(cpu);
        rt_poll(cpu, 0x0BFE);
    } while (--cpu->cx);
out:
    // RETF (0C00h)
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story2_0c01(CpuState* cpu) { animation_step(cpu, FROM_START); }
void story2_0c08(CpuState* cpu) { animation_step(cpu, AT_1); }
void story2_0c0f(CpuState* cpu) { animation_step(cpu, AT_2); }

void story2_0c12(CpuState* cpu) {
    // CMP byte [CS:0A0h],1; JE go
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY2_MODE), 1);
    if (!rt_je(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    {
        // go: INC byte [CS:348Ah]; AND byte [CS:348Ah],7; MOV AL,[CS:348Ah]; XOR AH,AH;
        // SHR AX,1; SHL AX,1; MOV SI,1EC0h; ADD SI,AX; MOV SI,[CS:SI]; MOV DL,0F6h; MOV AX,25h; CALL call_host
        cpu->cycles += 12;
        uint8_t k = rt_flags_inc8(cpu, cs_byte(cpu, STORY2_SLOT_COUNTER));
        k = rt_flags_szp8(cpu, k & 7);
        set_cs_byte(cpu, STORY2_SLOT_COUNTER, k);
        rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
        cpu->ax = rt_shr16(cpu, k, 1);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->si = rt_flags_add16(cpu, STORY2_SLOT_CELLS, cpu->ax);
        cpu->si = cs_word(cpu, cpu->si);
        rt_set_lo(&cpu->dx, 0xF6);
        if (service(cpu, 0x25, 0x0C41)) return;
    }
out:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The scene's texts: SI, DI, BX, CX, DX and the return point of each call.
const Story2Build story2_japanese_build = {{
    {STORY2_TEXT_1, 0x14, 0x0210, 6, 0x0305, 0x0CC0},
    {STORY2_TEXT_2, 0x32, 0x0211, 4, 0x0103, 0x0CE0},
    {STORY2_TEXT_3, 0x14, 0x0310, 6, 0x0303, 0x0D00},
    {STORY2_TEXT_4, 0x32, 0x0212, 2, 0x0103, 0x0D20},
}};

void story2_text_scene(CpuState* cpu, StorySceneStart start) {
    const StorySceneLayout scene = {
        &story2_lib, 0x0C42, STORY2_SCENE_14_BX, STORY2_SCENE_14_DX, 0x0D39, 0x10, 0x90, 0x0190,
        story2_build(cpu)->texts, STORYSCENE_TEXTS,
    };
    storylib_text_scene(cpu, &scene, start);
}

void story2_0c42(CpuState* cpu) { story2_text_scene(cpu, STORYSCENE_FROM_START); }
