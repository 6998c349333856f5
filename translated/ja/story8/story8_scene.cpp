// The scene code of "STORY8.COM": the start routine and the main entry with
// its 31-cell animation and alternating camera call, the trigger handlers
// (the two camera moves, the scene with the object table, the closing, the
// scene with texts) and the event routine of the object table. Every
// service goes through the overlay's storylib_call_host (storylib_service:
// AX = n, near call).
#include "translated/ja/story8/story8.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story8_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story8_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { rt_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story8_write16(cpu, cpu->cs, off, v); }

// CMP byte [CS:50h],v: the scene-state test at the head of several routines.
inline void cmp_state(CpuState* cpu, uint8_t v) { rt_flags_cmp8(cpu, cs_byte(cpu, STORY8_SCENE_STATE), v); }

// MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host, then MOV CX,cx;
// MOV DX,dx; MOV AX,2; CALL call_host with `at` the offset of the first MOV
// (the CX of service 2 loaded by XOR CX,CX where `xor_cx`).
int services_4_2(CpuState* cpu, uint16_t cx, uint16_t dx, bool xor_cx, uint16_t at) {
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, (uint16_t)(at + 0x0C))) return 1;
    cpu->cycles += 4;
    cpu->cx = xor_cx ? rt_flags_szp16(cpu, 0) : cx;
    cpu->dx = dx;
    return service(cpu, 2, (uint16_t)(at + (xor_cx ? 0x17 : 0x18)));
}

// The twins: CALL save_host_regs; CMP byte [CS:50h],1; JE out; CALL
// reset_host_record; services 32, 4 and 2 (CX = cx, DX = 540h), 7, 33, 31;
// RETF. The early exit runs 06F2h's last instruction, a RETF (0731h jumps
// back to it).
void twin(CpuState* cpu, uint16_t s, uint16_t cx) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, (uint16_t)(s + 0x03));
    // CMP byte [CS:50h],1; JE 0730h
    cpu->cycles += 2;
    cmp_state(cpu, 1);
    if (s > 0x0730) rt_poll(cpu, (uint16_t)(s + 0x09));
    if (rt_je(cpu)) goto out;
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_052f, (uint16_t)(s + 0x0E));
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, (uint16_t)(s + 0x14))) return;
    if (services_4_2(cpu, cx, 0x540, false, (uint16_t)(s + 0x14))) return;
    // services 7, 33, 31: MOV AX,n; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, (uint16_t)(s + 0x32))) return;
    cpu->cycles += 2;
    if (service(cpu, 0x21, (uint16_t)(s + 0x38))) return;
    cpu->cycles += 2;
    if (service(cpu, 0x1F, (uint16_t)(s + 0x3E))) return;
out:
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// MOV DL,state; MOV [CS:50h],DL; MOV AX,27h; CALL call_host (at: the MOV DL)
int set_state(CpuState* cpu, uint8_t state, bool xor_dl, uint16_t at) {
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, xor_dl ? rt_flags_szp8(cpu, 0) : state);
    set_cs_byte(cpu, STORY8_SCENE_STATE, rt_lo(cpu->dx));
    return service(cpu, 0x27, (uint16_t)(at + 0x0D));
}

// The plain service forms at this overlay's library.
inline int services_28_on(CpuState* cpu, const uint16_t* dx, int count, uint16_t at) {
    return storylib_services_28_on(cpu, &story8_lib, dx, count, at);
}

// MOV BX,bx; MOV CX,cx; MOV DX,dx; MOV AX,31h; CALL call_host (at: the MOV BX)
int service_49(CpuState* cpu, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t at) {
    cpu->cycles += 5;
    cpu->bx = bx;
    cpu->cx = cx;
    cpu->dx = dx;
    return service(cpu, 0x31, (uint16_t)(at + 0x0F));
}

inline int service_byte(CpuState* cpu, uint16_t* reg, uint8_t v, uint16_t n, uint16_t at) {
    return storylib_service_byte(cpu, &story8_lib, reg, v, n, at);
}

inline int service_cx_dx(CpuState* cpu, uint16_t cx, uint16_t dx, uint16_t n, uint16_t at) {
    return storylib_service_cx_dx(cpu, &story8_lib, cx, dx, n, at);
}

inline int services(CpuState* cpu, const uint16_t* n, int count, uint16_t at) {
    return storylib_services_in_turn(cpu, &story8_lib, n, count, at);
}

}  // namespace

void story8_06f2(CpuState* cpu) { twin(cpu, 0x06F2, 0x50); }
void story8_0731(CpuState* cpu) { twin(cpu, 0x0731, 0xA0); }

void story8_0770(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, 0x0773);
    // CMP byte [CS:50h],1; JNE go
    cpu->cycles += 2;
    cmp_state(cpu, 1);
    if (!rt_jne(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // go: CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_052f, 0x0781);
    if (set_state(cpu, 1, false, 0x0781)) return;
    {
        // MOV AX,20h; CALL call_host
        cpu->cycles += 2;
        if (service(cpu, 0x20, 0x0794)) return;
        // MOV AX,CS; MOV DS,AX; services 28, 29, 30
        cpu->cycles += 2;
        cpu->ds = cpu->cs;
        static const uint16_t dx[3] = {STORY8_SCENE_28_DX, STORY8_SCENE_29_DX, STORY8_SCENE_30_DX};
        if (services_28_on(cpu, dx, 3, 0x0798)) return;
    }
    // MOV SI,06F0h; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY8_SCENE_0_DATA;
    RT_NEAR_CALL(cpu, story8_05d2, 0x07B9);
    if (services_4_2(cpu, 0, 0xC0, true, 0x07B9)) return;
    if (service_49(cpu, 0, 9, 0x0B, 0x07D0)) return;
    if (service_49(cpu, 1, 0, 9, 0x07DF)) return;
    if (service_byte(cpu, &cpu->dx, 0, 0x2B, 0x07EE)) return;
    if (service_byte(cpu, &cpu->bx, 1, 0x0A, 0x07F6)) return;
    if (service_cx_dx(cpu, 0xFFFF, 0xFFFF, 9, 0x07FE)) return;
    if (service_cx_dx(cpu, 0xFFFF, 1, 0x32, 0x080A)) return;
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, 0x081C)) return;
    {
        // MOV word [CS:2],0B36h; services 15, 40, 33, 31
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_EVENT_ENTRY, 0x0B36);
        static const uint16_t n[4] = {0x0F, 0x28, 0x21, 0x1F};
        if (services(cpu, n, 4, 0x0823)) return;
    }
out:
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

namespace {

// The closing from its service 17 on (steps of 0901h): MOV DX,0EA1h;
// service 17; POP DX; POP DS; service 18; the ten spawns of service 16;
// service 27; the event entry to the lone far return; services 33 and 31.
void closing_tail(CpuState* cpu) {
    // MOV DX,0EA1h; MOV AX,11h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = STORY8_CLOSE_17_DX;
    if (service(cpu, 0x11, 0x090A)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story8_pop16(cpu);
    cpu->ds = story8_pop16(cpu);
    if (service(cpu, 0x12, 0x0912)) return;
    // MOV BX,602Fh; MOV CX,[CS:4Ch]; ADD CX,32h; MOV DL,18h; MOV DI,[CS:4Eh];
    // ADD DI,4Dh; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    cpu->bx = 0x602F;
    cpu->cx = story8_add16(cpu, cs_word(cpu, STORY8_HOST_CX), 0x32);
    rt_set_lo(&cpu->dx, 0x18);
    cpu->di = story8_add16(cpu, cs_word(cpu, STORY8_HOST_DX), 0x4D);
    if (service(cpu, 0x10, 0x092E)) return;
    // MOV BL,31h; MOV CX,[CS:4Ch]; ADD CX,3Ah; MOV DL,FFh; MOV DI,[CS:4Eh];
    // ADD DI,3Bh; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    rt_set_lo(&cpu->bx, 0x31);
    cpu->cx = story8_add16(cpu, cs_word(cpu, STORY8_HOST_CX), 0x3A);
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->di = story8_add16(cpu, cs_word(cpu, STORY8_HOST_DX), 0x3B);
    if (service(cpu, 0x10, 0x0949)) return;
    // Seven times DEC CX; MOV AX,10h; CALL call_host: BX, DL and DI as the
    // service before left them.
    for (uint16_t at = 0x0949; at < 0x097A; at = (uint16_t)(at + 7)) {
        cpu->cycles += 3;
        cpu->cx = story8_dec16(cpu, cpu->cx);
        if (service(cpu, 0x10, (uint16_t)(at + 7))) return;
    }
    // MOV BX,30h; MOV CX,[CS:4Ch]; ADD CX,50h; MOV DL,FFh; MOV DI,[CS:4Eh];
    // ADD DI,0C0h; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    cpu->bx = 0x30;
    cpu->cx = story8_add16(cpu, cs_word(cpu, STORY8_HOST_CX), 0x50);
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->di = story8_add16(cpu, cs_word(cpu, STORY8_HOST_DX), 0xC0);
    if (service(cpu, 0x10, 0x0997)) return;
    // MOV BX,[CS:4Ch]; MOV CX,4; MOV DX,70h; MOV DI,[CS:4Eh]; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY8_HOST_CX);
    cpu->cx = 4;
    cpu->dx = 0x70;
    cpu->di = cs_word(cpu, STORY8_HOST_DX);
    if (service(cpu, 0x1B, 0x09AD)) return;
    // MOV word [CS:2],0A5Eh; services 33, 31
    cpu->cycles += 1;
    set_cs_word(cpu, STORY_EVENT_ENTRY, 0x0A5E);
    static const uint16_t n[2] = {0x21, 0x1F};
    if (services(cpu, n, 2, 0x09B4)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void story8_083c(CpuState* cpu) {
    // CALL save_host_regs; CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, 0x083F);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_052f, 0x0842);
    if (set_state(cpu, 2, false, 0x0842)) return;
    {
        // services 15, 32; MOV AX,CS; MOV DS,AX; services 28, 29
        static const uint16_t n[2] = {0x0F, 0x20};
        if (services(cpu, n, 2, 0x084F)) return;
        cpu->cycles += 2;
        cpu->ds = cpu->cs;
        static const uint16_t dx[2] = {STORY8_CLOSE_28_DX, STORY8_CLOSE_29_DX};
        if (services_28_on(cpu, dx, 2, 0x085F)) return;
    }
    // services 4 and 2: XOR CX,CX; XOR DX,DX
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x087D)) return;
    cpu->cycles += 4;
    cpu->cx = 0;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x0887)) return;
    // MOV [CS:4Ch],CX; MOV [CS:4Eh],DX: the position service 2 left
    cpu->cycles += 2;
    set_cs_word(cpu, STORY8_HOST_CX, cpu->cx);
    set_cs_word(cpu, STORY8_HOST_DX, cpu->dx);
    if (service_49(cpu, 0, 0, 0x0B, 0x0891)) return;
    if (service_byte(cpu, &cpu->bx, 1, 0x0A, 0x08A0)) return;
    if (service_cx_dx(cpu, 1, 1, 0x32, 0x08A8)) return;
    if (service_byte(cpu, &cpu->dx, 1, 6, 0x08B4)) return;
    if (service_byte(cpu, &cpu->dx, 1, 0x4C, 0x08BC)) return;
    // MOV AX,CS; MOV DS,AX; three times MOV BX; MOV CX; MOV DX; MOV AX,0Eh; CALL call_host
    cpu->cycles += 2;
    cpu->ds = cpu->cs;
    for (uint16_t k = 0; k < 3; k++) {
        cpu->cycles += 5;
        cpu->bx = (uint16_t)(STORY8_CLOSE_14_BX + 0x1A * k);
        cpu->cx = (uint16_t)(3 + k);
        cpu->dx = (uint16_t)(STORY8_CLOSE_14_DX + 0x1A * k);
        if (service(cpu, 0x0E, (uint16_t)(0x08D7 + 0x0F * k))) return;
    }
    // MOV AX,15h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x15, 0x08FB)) return;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX
    cpu->cycles += 4;
    story8_push16(cpu, cpu->ds);
    story8_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    closing_tail(cpu);
}

void story8_0901(CpuState* cpu) { closing_tail(cpu); }

void story8_09c1(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events; CALL 0A94h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, 0x09C4);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_057d, 0x09C7);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0a94, 0x09CA);
    if (set_state(cpu, 0, true, 0x09CA)) return;
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x09E0)) return;
    if (service_byte(cpu, &cpu->dx, 1, 0x2B, 0x09E0)) return;
    if (service_cx_dx(cpu, 1, 0xFFFF, 0x32, 0x09E8)) return;
    if (services_4_2(cpu, 0, 0x540, true, 0x09F4)) return;
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, 0x0A11)) return;
    static const StoryStartServices start = {
        STORY8_START_13_DATA, STORY8_START_24_DX, STORY8_START_17_DX, STORY8_START_0_DATA,
        {0x0A21, 0x0A33, 0x0A3C, 0x0A44, 0x0A4A}};
    if (storylib_start_services(cpu, &story8_lib, story8_05d2, &start)) return;
    // MOV word [CS:0],0A52h; RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0A52);
    rt_retf(cpu, 0);
}

void story8_0a52(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events; CALL 0A94h; CALL 0A5Fh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, 0x0A55);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_057d, 0x0A58);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0a94, 0x0A5B);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0a5f, 0x0A5E);
    // RETF (0A5Eh)
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story8_0a5f(CpuState* cpu) {
    // CMP byte [CS:50h],1; JE out
    cpu->cycles += 2;
    cmp_state(cpu, 1);
    if (!rt_je(cpu)) {
        // ADD byte [CS:1EAEh],1; AND byte [CS:1EAEh],1; JNZ y
        cpu->cycles += 3;
        uint8_t b = rt_flags_add8(cpu, cs_byte(cpu, STORY8_SWING), 1);
        b = rt_flags_szp8(cpu, b & 1);
        set_cs_byte(cpu, STORY8_SWING, b);
        if (rt_jz(cpu)) {
            // MOV CX,[CS:4Ch]; XOR DX,DX; MOV AX,9; CALL call_host
            cpu->cycles += 4;
            cpu->cx = cs_word(cpu, STORY8_HOST_CX);
            cpu->dx = rt_flags_szp16(cpu, 0);
            if (service(cpu, 9, 0x0A82)) return;
            // RET
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // y: MOV CX,[CS:4Ch]; MOV DX,[CS:4Eh]; MOV AX,9; CALL call_host
        cpu->cycles += 4;
        cpu->cx = cs_word(cpu, STORY8_HOST_CX);
        cpu->dx = cs_word(cpu, STORY8_HOST_DX);
        if (service(cpu, 9, 0x0A93)) return;
    }
    // out: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story8_0a94(CpuState* cpu) {
    // MOV AX,CS; MOV DS,AX; CALL 0A9Ch
    cpu->cycles += 3;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, story8_0a9c, 0x0A9B);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story8_0a9c(CpuState* cpu) {
    // CMP byte [CS:50h],0; JNE out
    cpu->cycles += 2;
    cmp_state(cpu, 0);
    if (!rt_jne(cpu)) {
        // ADD byte [CS:1EAFh],1; CMP byte [CS:1EAFh],0Bh; JBE phase
        cpu->cycles += 3;
        uint8_t p = rt_flags_add8(cpu, cs_byte(cpu, STORY8_CELL_PHASE), 1);
        set_cs_byte(cpu, STORY8_CELL_PHASE, p);
        rt_flags_cmp8(cpu, p, 0x0B);
        if (!rt_jbe(cpu)) {
            // MOV byte [CS:1EAFh],0
            cpu->cycles += 1;
            set_cs_byte(cpu, STORY8_CELL_PHASE, 0);
        }
        // phase: MOV DL,FFh; MOV BP,0AF8h; MOV CX,31
        cpu->cycles += 3;
        rt_set_lo(&cpu->dx, 0xFF);
        cpu->bp = STORY8_CELLS;
        cpu->cx = 31;
        do {
            // cell: CMP word [CS:BP],FFFFh; JE next
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cs_word(cpu, cpu->bp), 0xFFFF);
            if (!rt_je(cpu)) {
                // MOV BL,[CS:1EAFh]; SHR BL,2; CMP byte [CS:BP],0; JE plain
                cpu->cycles += 4;
                uint8_t bl = (uint8_t)rt_shr8(cpu, cs_byte(cpu, STORY8_CELL_PHASE), 2);
                rt_set_lo(&cpu->bx, bl);
                rt_flags_cmp8(cpu, cs_byte(cpu, cpu->bp), 0);
                if (!rt_je(cpu)) {
                    // NEG BL; ADD BL,2
                    cpu->cycles += 2;
                    bl = rt_flags_neg8(cpu, bl);
                    rt_set_lo(&cpu->bx, rt_flags_add8(cpu, bl, 2));
                }
                // plain: PUSH CX; PUSH DX; PUSH BP; ADD BL,6; ADD BL,[CS:BP+1]; MOV BH,5; MOV AX,36h; CALL call_host
                cpu->cycles += 8;
                story8_push16(cpu, cpu->cx);
                story8_push16(cpu, cpu->dx);
                story8_push16(cpu, cpu->bp);
                bl = rt_flags_add8(cpu, rt_lo(cpu->bx), 6);
                rt_set_lo(&cpu->bx, rt_flags_add8(cpu, bl, cs_byte(cpu, (uint16_t)(cpu->bp + 1))));
                rt_set_hi(&cpu->bx, 5);
                if (service(cpu, 0x36, 0x0AED)) return;
                // POP BP; POP DX; POP CX
                cpu->cycles += 3;
                cpu->bp = story8_pop16(cpu);
                cpu->dx = story8_pop16(cpu);
                cpu->cx = story8_pop16(cpu);
            }
            // next: DEC DL; ADD BP,2; LOOP cell
            cpu->cycles += 3;
            rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
            cpu->bp = story8_add16(cpu, cpu->bp, 2);
            rt_poll(cpu, 0x0AF5);
        } while (--cpu->cx);
    }
    // out: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story8_0b36(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story8_0510, 0x0B39);
    // OR AL,AL; JZ out
    cpu->cycles += 2;
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (!rt_jz(cpu)) {
        // MOV DI,1DC8h
        cpu->cycles += 1;
        cpu->di = STORY8_OBJECTS;
        for (;;) {
            // walk: CMP word [CS:DI],FFFFh; JE out
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cs_word(cpu, cpu->di), 0xFFFF);
            if (rt_je(cpu)) break;
            // MOV CX,[CS:DI+2]; SUB CX,[CS:4Ch]; MOV DX,[CS:DI+4]; SUB DX,[CS:4Eh];
            // ADD DX,0Fh; MOV BX,500h; ADD BX,[CS:DI]; MOV AX,3Dh; CALL call_host
            cpu->cycles += 9;
            cpu->cx = rt_flags_sub16(cpu, cs_word(cpu, (uint16_t)(cpu->di + 2)), cs_word(cpu, STORY8_HOST_CX));
            cpu->dx = rt_flags_sub16(cpu, cs_word(cpu, (uint16_t)(cpu->di + 4)), cs_word(cpu, STORY8_HOST_DX));
            cpu->dx = story8_add16(cpu, cpu->dx, 0x0F);
            cpu->bx = story8_add16(cpu, 0x500, cs_word(cpu, cpu->di));
            if (service(cpu, 0x3D, 0x0B68)) return;
            // ADD DI,6; JMP walk
            cpu->cycles += 2;
            cpu->di = story8_add16(cpu, cpu->di, 6);
            rt_poll(cpu, 0x0B6B);
        }
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The texts: SI, DI, BX, CX, DX of each call of the text service and its
// return point.
const Story8Build story8_japanese_build = {{
    {STORY8_TEXT_1, 0x32, 0x0112, 2, 0x0103, 0x0BE1},
    {STORY8_TEXT_2, 0x14, 0x0111, 4, 0x0305, 0x0C01},
    {STORY8_TEXT_3, 0x32, 0x0211, 4, 0x0103, 0x0C21},
    {STORY8_TEXT_4, 0x14, 0x0410, 6, 0x0303, 0x0C41},
    {STORY8_TEXT_5, 0x32, 0x0312, 2, 0x0103, 0x0C61},
}};

namespace {

// The scene with the running build's texts.
StorySceneLayout scene_of(CpuState* cpu) {
    return {&story8_lib, 0x0B6E, STORY8_TEXT_14_BX, STORY8_TEXT_14_DX, 0x0C7A, 0x10, 0x90, 0,
            story8_build(cpu)->texts, STORY8_TEXTS};
}

}  // namespace

void story8_0b6e(CpuState* cpu) {
    const StorySceneLayout scene = scene_of(cpu);
    storylib_text_scene(cpu, &scene, STORYSCENE_FROM_START);
}
void story8_0c01(CpuState* cpu) {
    const StorySceneLayout scene = scene_of(cpu);
    storylib_text_scene_after_text(cpu, &scene, 2);
}
