// The scene code of "STORY10.COM": the start routine and the camera
// dispatch, the trigger handlers (texts and scene changes), the two closing
// handlers of the camera events, the final scene with its scroll-in, wobble
// and particle routines, the object hooks that the tenth stage's overlay
// far-calls, the finale routine and the ring animation. Every service goes
// through the overlay's storylib_call_host (storylib_service: AX = n, near
// call). The hooks write through CS only, so they work whatever DS the
// caller has.
#include "runtime/core/log.h"
#include "translated/ja/story10/story10.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story10_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return story10_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story10_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { story10_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story10_write16(cpu, cpu->cs, off, v); }

// The plain service forms at this overlay's library.
inline int services(CpuState* cpu, const uint16_t* n, int count, uint16_t at) {
    return storylib_services_in_turn(cpu, &story10_lib, n, count, at);
}

inline int service_byte(CpuState* cpu, uint16_t* reg, uint8_t v, uint16_t n, uint16_t at) {
    return storylib_service_byte(cpu, &story10_lib, reg, v, n, at);
}

inline int service_cx_dx(CpuState* cpu, uint16_t cx, uint16_t dx, uint16_t n, uint16_t at) {
    return storylib_service_cx_dx(cpu, &story10_lib, cx, dx, n, at);
}

// XOR CX,CX; XOR DX,DX; MOV AX,n; CALL call_host (at: the XOR CX)
int service_zero_cx_dx(CpuState* cpu, uint16_t n, uint16_t at) {
    cpu->cycles += 4;
    cpu->cx = 0;
    cpu->dx = rt_flags_szp16(cpu, 0);
    return service(cpu, n, (uint16_t)(at + 0x0A));
}

// MOV DX,dx; MOV AX,n; CALL call_host for services 28, 29 and 30 in turn.
inline int services_28_30(CpuState* cpu, const uint16_t* dx, uint16_t at) {
    return storylib_services_28_on(cpu, &story10_lib, dx, 3, at);
}

// Three times MOV BX; MOV CX; MOV DX; MOV AX,0Eh; CALL call_host (at: the
// first MOV BX).
int services_14(CpuState* cpu, const uint16_t (*boxes)[3], uint16_t at) {
    for (int k = 0; k < 3; k++) {
        cpu->cycles += 5;
        cpu->bx = boxes[k][0];
        cpu->cx = boxes[k][1];
        cpu->dx = boxes[k][2];
        if (service(cpu, 0x0E, (uint16_t)(at + 0x0F * k + 0x0F))) return 1;
    }
    return 0;
}

// MOV [CS:7Ah],CX; MOV [CS:7Ch],DX: the position a service left, the
// overlay's camera copy from then on.
void keep_position(CpuState* cpu) {
    cpu->cycles += 2;
    set_cs_word(cpu, STORY10_CAMERA_X, cpu->cx);
    set_cs_word(cpu, STORY10_CAMERA_Y, cpu->dx);
}

// A spawn at the camera copy: MOV BX,bx (MOV BL where `bl_only`); MOV DL,dl;
// MOV CX,[CS:7Ah]; ADD CX,dx_cx; MOV DI,[CS:7Ch]; ADD DI,dy; MOV AX,10h;
// CALL call_host returning at return_ip.
int spawn(CpuState* cpu, uint16_t bx, uint8_t dl, uint16_t dx_cx, uint16_t dy, uint16_t return_ip) {
    cpu->cycles += 8;
    cpu->bx = bx;
    rt_set_lo(&cpu->dx, dl);
    cpu->cx = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_X), dx_cx);
    cpu->di = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_Y), dy);
    return service(cpu, 0x10, return_ip);
}

// MOV word [ES:DI+44h],hook; MOV [ES:DI+46h],CS: the object hook into the
// record that service 16 returned. When no object was made (DI = FFFFh, ES
// the main program's data) nothing is written, with one log line per hook.
void write_hook(CpuState* cpu, uint16_t hook, bool* logged) {
    cpu->cycles += 2;
    if (cpu->di == 0xFFFF) {
        if (!*logged) {
            *logged = true;
            rt_log("%s: no object made: hook to %04Xh not written", cpu->module->name, hook);
        }
        return;
    }
    story10_write16(cpu, cpu->es, (uint16_t)(cpu->di + STORY10_HOOK_OFFSET), hook);
    story10_write16(cpu, cpu->es, (uint16_t)(cpu->di + STORY10_HOOK_SEGMENT), cpu->cs);
}
bool hook_0f2e_logged, hook_0f43_logged;

// Services 28, 29 and 30 of the scene handler 07DFh and of the finale's
// count 30.
const uint16_t story10_07df_28_30[3] = {0x10D1, 0x10DC, 0x10A4};

// CALL save_host_regs; CALL reset_host_record (at: the first CALL).
void save_and_reset(CpuState* cpu, uint16_t at) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, (uint16_t)(at + 3));
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_055d, (uint16_t)(at + 6));
}

// One call of the text service from its MOV BX on: MOV BX; MOV DH; MOV DL;
// MOV AX,40h; CALL call_host; POP ES; POP DS; POPA.
int text_from_bx(CpuState* cpu, const StoryTextRow* row) {
    cpu->cycles += 5;
    cpu->bx = row->bx;
    cpu->dx = row->dx;
    if (service(cpu, 0x40, row->return_ip)) return 1;
    cpu->cycles += 3;
    cpu->es = story10_pop16(cpu);
    cpu->ds = story10_pop16(cpu);
    rt_popa(cpu);
    return 0;
}

// The whole call: PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI;
// MOV CX; MOV DI; then as text_from_bx.
int text(CpuState* cpu, const StoryTextRow* row) {
    cpu->cycles += 8;
    rt_pusha(cpu);
    story10_push16(cpu, cpu->ds);
    story10_push16(cpu, cpu->es);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = row->si;
    cpu->cx = row->cx;
    cpu->di = row->di;
    return text_from_bx(cpu, row);
}

}  // namespace

void story10_log_reset() { hook_0f2e_logged = hook_0f43_logged = false; }

// The texts of the four text handlers, in the order of their calls: SI,
// DI, BX, CX, DX and the return point of each.
const Story10Build story10_japanese_build = {{
    {STORY10_TEXT_0706, 0x14, 0x0110, 6, 0x0C03, 0x0713},     // 06F0h
    {STORY10_TEXT_0717, 0x14, 0x0210, 6, 0x0303, 0x073A},     // 0717h
    {STORY10_TEXT_073E, 0x14, 0x020F, 8, 0x0303, 0x0761},     // 073Eh
    {STORY10_TEXT_08F5_1, 0x14, 0x020E, 0x0A, 0x0303, 0x0918},  // 08F5h, five texts
    {STORY10_TEXT_08F5_2, 0x32, 0x020B, 0x10, 0x0103, 0x0938},
    {STORY10_TEXT_08F5_3, 0x14, 0x0310, 6, 0x0303, 0x0958},
    {STORY10_TEXT_08F5_4, 0x14, 0x0112, 2, 0x0C03, 0x0978},
    {STORY10_TEXT_08F5_5, 0x14, 0x0112, 2, 0x0303, 0x0998},
}};

namespace {

// A one-text handler at `at`: the record disarmed, the text, RETF.
void one_text(CpuState* cpu, uint16_t at, const StoryTextRow* row) {
    save_and_reset(cpu, at);
    if (text(cpu, row)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// 08F5h from the end of its first text: texts 2 to 5, service 19 with
// DL = 7, service 9 at (0, 0), RETF.
void five_texts_tail(CpuState* cpu) {
    for (int i = 4; i < 8; i++)
        if (text(cpu, &story10_build(cpu)->texts[i])) return;
    if (service_byte(cpu, &cpu->dx, 7, 0x13, 0x099B)) return;
    if (service_zero_cx_dx(cpu, 9, 0x09A3)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void story10_06f0(CpuState* cpu) { one_text(cpu, 0x06F0, &story10_build(cpu)->texts[0]); }
void story10_0706(CpuState* cpu) {
    // From the MOV BX of 06F0h's text: SI, CX, DI, DS and the saved frame the caller's.
    if (text_from_bx(cpu, &story10_build(cpu)->texts[0])) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
void story10_0717(CpuState* cpu) { one_text(cpu, 0x0717, &story10_build(cpu)->texts[1]); }
void story10_073e(CpuState* cpu) { one_text(cpu, 0x073E, &story10_build(cpu)->texts[2]); }

void story10_08f5(CpuState* cpu) {
    save_and_reset(cpu, 0x08F5);
    if (text(cpu, &story10_build(cpu)->texts[3])) return;
    five_texts_tail(cpu);
}
void story10_0908(CpuState* cpu) {
    // From the MOV DI of the first text: SI, CX, DS and the saved frame the caller's.
    cpu->cycles += 1;
    const StoryTextRow* first = &story10_build(cpu)->texts[3];
    cpu->di = first->di;
    if (text_from_bx(cpu, first)) return;
    five_texts_tail(cpu);
}

void story10_0765(CpuState* cpu) {
    save_and_reset(cpu, 0x0765);
    // MOV DL,1; MOV [CS:7Eh],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, 1);
    set_cs_byte(cpu, STORY10_LIST_BYTE, 1);
    if (service(cpu, 0x27, 0x0778)) return;
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x077E)) return;
    // MOV AX,CS; MOV DS,AX; MOV DX,10C6h; MOV AX,1Dh; CALL call_host
    cpu->cycles += 5;
    cpu->ds = cpu->cs;
    cpu->dx = STORY10_0765_29_DX;
    if (service(cpu, 0x1D, 0x078B)) return;
    // MOV SI,06E8h; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY10_0765_0_DATA;
    RT_NEAR_CALL(cpu, story10_0600, 0x0791);
    if (service_cx_dx(cpu, 0x40, 0x90, 4, 0x0791)) return;
    // MOV CX,0E8h; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xE8;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x07A8)) return;
    keep_position(cpu);
    if (service_byte(cpu, &cpu->bx, 0, 0x0A, 0x07B2)) return;
    if (service_cx_dx(cpu, 0xFFFF, 1, 0x32, 0x07BA)) return;
    static const uint16_t n[4] = {7, 0x0F, 0x28, 0x21};
    if (services(cpu, n, 4, 0x07C6)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story10_07df(CpuState* cpu) {
    save_and_reset(cpu, 0x07DF);
    // MOV DL,2; MOV [CS:7Eh],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, 2);
    set_cs_byte(cpu, STORY10_LIST_BYTE, 2);
    if (service(cpu, 0x27, 0x07F2)) return;
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x07F8)) return;
    if (service_byte(cpu, &cpu->dx, 7, 0x13, 0x07F8)) return;
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x0806)) return;
    cpu->cycles += 2;
    cpu->ds = cpu->cs;
    if (services_28_30(cpu, story10_07df_28_30, 0x080A)) return;
    static const uint16_t boxes[3][3] = {{0x1173, 3, 0x1165}, {0x118F, 4, 0x1181}, {0x11AB, 5, 0x119D}};
    if (services_14(cpu, boxes, 0x0825)) return;
    if (service_cx_dx(cpu, 0x48, 0x90, 4, 0x0852)) return;
    if (service_cx_dx(cpu, 0x64, 0xC0, 2, 0x085E)) return;
    keep_position(cpu);
    if (service_byte(cpu, &cpu->bx, 0, 0x0A, 0x0874)) return;
    if (service_cx_dx(cpu, 0xFFFF, 0xFFFF, 9, 0x087C)) return;
    {
        static const uint16_t n[4] = {0x32, 7, 0x0F, 0x28};
        if (services(cpu, n, 4, 0x0888)) return;
    }
    // MOV BX,36h; MOV CX,28h; MOV DI,0AFh; MOV DL,FFh; MOV AX,10h; CALL call_host
    cpu->cycles += 6;
    cpu->bx = 0x36;
    cpu->cx = 0x28;
    cpu->di = 0xAF;
    rt_set_lo(&cpu->dx, 0xFF);
    if (service(cpu, 0x10, 0x08B2)) return;
    cpu->cycles += 2;
    if (service(cpu, 0x15, 0x08B8)) return;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,120Eh; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story10_push16(cpu, cpu->ds);
    story10_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    cpu->dx = STORY10_07DF_17_DX;
    if (service(cpu, 0x11, 0x08C7)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story10_pop16(cpu);
    cpu->ds = story10_pop16(cpu);
    if (service(cpu, 0x12, 0x08CF)) return;
    static const uint16_t n[2] = {0x21, 0x1F};
    if (services(cpu, n, 2, 0x08CF)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story10_08dc(CpuState* cpu) {
    save_and_reset(cpu, 0x08DC);
    if (service_byte(cpu, &cpu->dx, 7, 0x13, 0x08E2)) return;
    if (service_zero_cx_dx(cpu, 9, 0x08EA)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

namespace {

// The head of both closing handlers: MOV AX,[CS:7Ah]; OR AX,[CS:7Ch]; JZ go;
// RET (the record stays armed); go: CALL reset_host_record_short; MOV AX,CS;
// MOV DS,AX. Nonzero when the handler returned.
int closing_head(CpuState* cpu, uint16_t at) {
    cpu->cycles += 3;
    cpu->ax = rt_flags_szp16(cpu, cs_word(cpu, STORY10_CAMERA_X) | cs_word(cpu, STORY10_CAMERA_Y));
    if (!rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return 1;
    }
    cpu->cycles += 1;
    if (rt_near_call(cpu, story10_058a, (uint16_t)(at + 0x0F))) return 1;
    cpu->cycles += 2;
    cpu->ax = cpu->ds = cpu->cs;
    return 0;
}

// Service 27 at the camera copy (BX = x, DI = y, CX = 28h, DX = 70h), 21,
// with DS and DX saved service 17 (DX = dx_17), 18 (at: the MOV BX).
int closing_services(CpuState* cpu, uint16_t dx_17, uint16_t at) {
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY10_CAMERA_X);
    cpu->di = cs_word(cpu, STORY10_CAMERA_Y);
    cpu->cx = 0x28;
    cpu->dx = 0x70;
    if (service(cpu, 0x1B, (uint16_t)(at + 0x16))) return 1;
    cpu->cycles += 2;
    if (service(cpu, 0x15, (uint16_t)(at + 0x1C))) return 1;
    // PUSH DS; PUSH DX; MOV DX,dx_17; MOV AX,11h; CALL call_host
    cpu->cycles += 5;
    story10_push16(cpu, cpu->ds);
    story10_push16(cpu, cpu->dx);
    cpu->dx = dx_17;
    if (service(cpu, 0x11, (uint16_t)(at + 0x27))) return 1;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story10_pop16(cpu);
    cpu->ds = story10_pop16(cpu);
    return service(cpu, 0x12, (uint16_t)(at + 0x2F));
}

}  // namespace

void story10_09ae(CpuState* cpu) {
    if (closing_head(cpu, 0x09AE)) return;
    if (service_cx_dx(cpu, 1, 1, 0x32, 0x09C1)) return;
    if (service_byte(cpu, &cpu->dx, 1, 6, 0x09CD)) return;
    if (service_byte(cpu, &cpu->dx, 1, 0x4C, 0x09D5)) return;
    if (closing_services(cpu, STORY10_09AE_17_DX, 0x09DD)) return;
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x0A12)) return;
    if (spawn(cpu, 0x2F, 0xFF, 0x28, 0xAF, 0x0A2E)) return;
    write_hook(cpu, 0x0F2E, &hook_0f2e_logged);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story10_0a43(CpuState* cpu) {
    if (closing_head(cpu, 0x0A43)) return;
    static const uint16_t boxes[3][3] = {{0x111F, 3, 0x1111}, {0x113B, 4, 0x112D}, {0x1157, 5, 0x1149}};
    if (services_14(cpu, boxes, 0x0A56)) return;
    if (service_cx_dx(cpu, 1, 1, 0x32, 0x0A83)) return;
    if (service_byte(cpu, &cpu->dx, 1, 6, 0x0A8F)) return;
    if (closing_services(cpu, STORY10_0A43_17_DX, 0x0A97)) return;
    if (spawn(cpu, 0xC033, 3, 0x44, 0xA0, 0x0AE2)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

namespace {

// The particle routine's finale part from its count test on (`from` the
// inner entry it starts at).
enum FinaleFrom { FROM_COUNT_TEST, FROM_CLAMP };
void particle_finale(CpuState* cpu, FinaleFrom from) {
    if (from == FROM_COUNT_TEST) {
        // CMP word [CS:235Eh],0; JNZ f1; JMP out
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 0);
        if (!rt_jnz(cpu)) {
            cpu->cycles += 2;
            rt_retf(cpu, 0);
            return;
        }
        // f1: CMP word [CS:235Eh],1Ch; JA count
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 0x1C);
        if (rt_ja(cpu)) goto count;
        // PUSHA; PUSH DS; PUSH ES; MOV AX,[CS:235Eh]
        cpu->cycles += 4;
        storylib_save_all(cpu);
        cpu->ax = cs_word(cpu, STORY10_FINALE_COUNT);
    }
    // CMP AX,0Fh; JBE lo; MOV AX,0Fh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0x0F);
    if (!rt_jbe(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0x0F;
    }
    // lo: MOV SI,2360h; ADD SI,AX; MOV DL,[CS:SI]; MOV AX,44h; CALL call_host
    cpu->cycles += 5;
    cpu->si = story10_add16(cpu, STORY10_FADE_TABLE, cpu->ax);
    rt_set_lo(&cpu->dx, cs_byte(cpu, cpu->si));
    if (service(cpu, 0x44, 0x0C21)) return;
    // POP ES; POP DS; POPA
    cpu->cycles += 3;
    storylib_restore_all(cpu);
count:
    // ADD word [CS:235Eh],1; CMP word [CS:235Eh],1Eh; JE c30; JMP c32
    cpu->cycles += 3;
    set_cs_word(cpu, STORY10_FINALE_COUNT, story10_add16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 1));
    rt_flags_cmp16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 0x1E);
    if (rt_je(cpu)) {
        // c30: the camera back at (0, 0) and the main entry to the camera dispatch
        cpu->cycles += 2;
        if (service(cpu, 0x34, 0x0C3A)) return;
        cpu->cycles += 2;
        cpu->ax = cpu->ds = cpu->cs;
        if (services_28_30(cpu, story10_07df_28_30, 0x0C3E)) return;
        if (service_zero_cx_dx(cpu, 2, 0x0C59)) return;
        cpu->cycles += 2;
        if (service(cpu, 9, 0x0C69)) return;
        keep_position(cpu);
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0B69);
    } else {
        cpu->cycles += 1;
    }
    // c32: CMP word [CS:235Eh],20h; JNE c50; MOV AX,33h; CALL call_host
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 0x20);
    if (!rt_jne(cpu)) {
        cpu->cycles += 2;
        if (service(cpu, 0x33, 0x0C88)) return;
    }
    // c50: CMP word [CS:235Eh],32h; JNE out; the last spawn; the count FFFFh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY10_FINALE_COUNT), 0x32);
    if (!rt_jne(cpu)) {
        // MOV DL,FFh; MOV BX,8018h; then the position as in spawn()
        if (spawn(cpu, 0x8018, 0xFF, 0x28, 0x1E, 0x0CAD)) return;
        cpu->cycles += 1;
        set_cs_word(cpu, STORY10_FINALE_COUNT, 0xFFFF);
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The particle pass: each of the 60 records is drawn (service 61) while
// its y is at most 176 and rises by its speed, wrapping below 0 to + 192.
int particle_pass(CpuState* cpu) {
    // MOV DI,2372h; MOV CX,60
    cpu->cycles += 2;
    cpu->di = STORY10_PARTICLES;
    cpu->cx = STORY10_PARTICLE_COUNT;
    do {
        // rec: PUSH CX; MOV BH,3; MOV DH,4; MOV AX,3Eh; CALL call_host
        cpu->cycles += 5;
        story10_push16(cpu, cpu->cx);
        rt_set_hi(&cpu->bx, 3);
        rt_set_hi(&cpu->dx, 4);
        if (service(cpu, 0x3E, 0x0BAA)) return 1;
        // OR DL,DL; JNZ lit; OR BH,F0h
        cpu->cycles += 2;
        rt_flags_szp8(cpu, rt_lo(cpu->dx));
        if (!rt_jnz(cpu)) {
            cpu->cycles += 1;
            rt_set_hi(&cpu->bx, rt_flags_szp8(cpu, (uint8_t)(rt_hi(cpu->bx) | 0xF0)));
        }
        // lit: MOV CX,[CS:DI]; MOV DX,[CS:DI+2]; CMP DX,0B0h; JA move
        cpu->cycles += 4;
        cpu->cx = cs_word(cpu, cpu->di);
        cpu->dx = cs_word(cpu, (uint16_t)(cpu->di + 2));
        rt_flags_cmp16(cpu, cpu->dx, 0xB0);
        if (!rt_ja(cpu)) {
            // MOV BL,[CS:DI+4]; MOV AX,3Dh; CALL call_host
            cpu->cycles += 3;
            rt_set_lo(&cpu->bx, cs_byte(cpu, (uint16_t)(cpu->di + 4)));
            if (service(cpu, 0x3D, 0x0BC8)) return 1;
        }
        // move: MOV CX,18; then 18 times the speed into the fraction and its
        // carry out of the whole y
        cpu->cycles += 1;
        cpu->cx = 18;
        do {
            // step: MOV AX,[CS:DI+5]; ADD [CS:DI+7],AX; JNC nc; DEC word [CS:DI+2]
            cpu->cycles += 3;
            cpu->ax = cs_word(cpu, (uint16_t)(cpu->di + 5));
            set_cs_word(cpu, (uint16_t)(cpu->di + 7), story10_add16(cpu, cs_word(cpu, (uint16_t)(cpu->di + 7)), cpu->ax));
            if (!rt_jnc(cpu)) {
                cpu->cycles += 1;
                set_cs_word(cpu, (uint16_t)(cpu->di + 2), story10_dec16(cpu, cs_word(cpu, (uint16_t)(cpu->di + 2))));
            }
            // nc: LOOP step
            cpu->cycles += 1;
            rt_poll(cpu, 0x0BD9);
        } while (--cpu->cx);
        // MOV AX,[CS:DI+2]; TEST AX,8000h; JZ up; ADD AX,0C0h; MOV [CS:DI+2],AX
        cpu->cycles += 3;
        cpu->ax = cs_word(cpu, (uint16_t)(cpu->di + 2));
        rt_flags_szp16(cpu, cpu->ax & 0x8000);
        if (!rt_jz(cpu)) {
            cpu->cycles += 2;
            cpu->ax = story10_add16(cpu, cpu->ax, 0xC0);
            set_cs_word(cpu, (uint16_t)(cpu->di + 2), cpu->ax);
        }
        // up: ADD DI,9; POP CX; LOOP rec
        cpu->cycles += 3;
        cpu->di = story10_add16(cpu, cpu->di, STORY10_PARTICLE_BYTES);
        cpu->cx = story10_pop16(cpu);
        rt_poll(cpu, 0x0BEF);
    } while (--cpu->cx);
    return 0;
}

}  // namespace

void story10_0b73(CpuState* cpu) {
    // CALL save_host_regs; OR AL,AL; JZ go; JMP out
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, 0x0B76);
    cpu->cycles += 2;
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (!rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // go: MOV AX,[CS:235Eh]; CMP AX,FFFFh; JNE run; JMP out
    cpu->cycles += 3;
    cpu->ax = cs_word(cpu, STORY10_FINALE_COUNT);
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (!rt_jne(cpu)) {
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // run: CMP AX,0; JE pass; TEST AX,1; JZ finale; CMP AX,10h; JA finale
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        rt_flags_szp16(cpu, cpu->ax & 1);
        if (rt_jz(cpu)) goto finale;
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 0x10);
        if (rt_ja(cpu)) goto finale;
    }
    if (particle_pass(cpu)) return;
finale:
    particle_finale(cpu, FROM_COUNT_TEST);
}

void story10_0bf1(CpuState* cpu) { particle_finale(cpu, FROM_COUNT_TEST); }
void story10_0c0b(CpuState* cpu) { particle_finale(cpu, FROM_CLAMP); }

namespace {

// Service 2 at (CX, 0), service 9, then service 55 at the camera copy:
// XOR DX,DX; MOV AX,2; CALL; MOV AX,9; CALL; MOV CX,[CS:7Ah]; MOV DX,[CS:7Ch];
// MOV AX,37h; CALL (at: the XOR).
int scroll_services(CpuState* cpu, uint16_t at) {
    cpu->cycles += 3;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, (uint16_t)(at + 8))) return 1;
    cpu->cycles += 2;
    if (service(cpu, 9, (uint16_t)(at + 0x0E))) return 1;
    cpu->cycles += 4;
    cpu->cx = cs_word(cpu, STORY10_CAMERA_X);
    cpu->dx = cs_word(cpu, STORY10_CAMERA_Y);
    return service(cpu, 0x37, (uint16_t)(at + 0x1E));
}

// MOV BL,50h; MUL BL; the scroll step's x: AX = AL x 50h.
void times_50h(CpuState* cpu) {
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, 0x50);
    rt_mul8(cpu, 0x50);
}

}  // namespace

void story10_0cb5(CpuState* cpu) {
    // CALL save_host_regs; MOV AH,50h; MOV AL,[CS:2334h]; MUL AH; MOV CX,AX
    // (BX stays as the save left it)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, 0x0CB8);
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, cs_byte(cpu, STORY10_SCROLL_STEP));
    rt_mul8(cpu, 0x50);
    cpu->cycles += 1;
    cpu->cx = cpu->ax;
    if (scroll_services(cpu, 0x0CC2)) return;
    // INC word [CS:2335h]; CMP word [CS:2335h],11Fh; JBE ok; MOV word [CS:2335h],0
    cpu->cycles += 3;
    set_cs_word(cpu, STORY10_WOBBLE_COUNT, story10_inc16(cpu, cs_word(cpu, STORY10_WOBBLE_COUNT)));
    rt_flags_cmp16(cpu, cs_word(cpu, STORY10_WOBBLE_COUNT), 0x11F);
    if (!rt_jbe(cpu)) {
        cpu->cycles += 1;
        set_cs_word(cpu, STORY10_WOBBLE_COUNT, 0);
    }
    // ok: MOV BX,[CS:2335h]; SHR BX,3; MOV AL,[CS:BX+2338h]; ADD [CS:2334h],AL
    cpu->cycles += 4;
    cpu->bx = rt_shr16(cpu, cs_word(cpu, STORY10_WOBBLE_COUNT), 3);
    rt_set_lo(&cpu->ax, cs_byte(cpu, (uint16_t)(cpu->bx + STORY10_WOBBLE_STEPS)));
    uint8_t p = story10_add8(cpu, cs_byte(cpu, STORY10_SCROLL_STEP), rt_lo(cpu->ax));
    set_cs_byte(cpu, STORY10_SCROLL_STEP, p);
    // CMP byte [CS:2334h],2Ch; JB out; CMP byte [CS:2334h],80h; JA neg;
    // SUB byte [CS:2334h],2Ch; JMP out; neg: ADD byte [CS:2334h],2Ch
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, p, 0x2C);
    if (!rt_jb(cpu)) {
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, p, 0x80);
        if (!rt_ja(cpu)) {
            cpu->cycles += 2;
            set_cs_byte(cpu, STORY10_SCROLL_STEP, story10_sub8(cpu, p, 0x2C));
        } else {
            cpu->cycles += 1;
            set_cs_byte(cpu, STORY10_SCROLL_STEP, story10_add8(cpu, p, 0x2C));
        }
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story10_0d2e(CpuState* cpu) {
    // CALL save_host_regs; CMP byte [CS:2334h],1Ah; JB scroll
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, 0x0D31);
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY10_SCROLL_STEP), 0x1A);
    if (!rt_jb(cpu)) {
        // MOV byte [CS:2334h],0; MOV word [CS:0],0CB5h; JMP count
        cpu->cycles += 3;
        set_cs_byte(cpu, STORY10_SCROLL_STEP, 0);
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0CB5);
    } else {
        // scroll: MOV AL,[CS:2334h]; SHR AL,1; MOV BL,50h; MUL BL;
        // ADD AX,0DC0h; MOV CX,AX
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, cs_byte(cpu, STORY10_SCROLL_STEP), 1));
        times_50h(cpu);
        cpu->cycles += 2;
        cpu->ax = story10_add16(cpu, cpu->ax, STORY10_SCROLL_X);
        cpu->cx = cpu->ax;
        if (scroll_services(cpu, 0x0D57)) return;
        // CMP word [CS:235Ch],3Ch; JB count; ADD byte [CS:2334h],1
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, STORY10_COUNTDOWN), 0x3C);
        if (!rt_jb(cpu)) {
            cpu->cycles += 1;
            set_cs_byte(cpu, STORY10_SCROLL_STEP, story10_add8(cpu, cs_byte(cpu, STORY10_SCROLL_STEP), 1));
        }
    }
    // count: INC word [CS:235Ch]; RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY10_COUNTDOWN, story10_inc16(cpu, cs_word(cpu, STORY10_COUNTDOWN)));
    rt_retf(cpu, 0);
}

namespace {

// One particle record (DI) from services 63 and 62: speed = 63's DX +
// 7530h, sprite = 62's DL (DH = 7), x = 62's DL (DH = dh_x) + dx, the whole
// y `y`, the fraction 0 (at: the MOV DX,7530h).
void particle_record(CpuState* cpu, uint8_t dh_x, uint16_t dx, uint16_t y, uint16_t at, int* gone) {
    // MOV DX,7530h; MOV AX,3Fh; CALL call_host; ADD DX,7530h; MOV [CS:DI+5],DX
    cpu->cycles += 3;
    cpu->dx = STORY10_SPEED_BASE;
    if (service(cpu, 0x3F, (uint16_t)(at + 9))) { *gone = 1; return; }
    cpu->cycles += 2;
    cpu->dx = story10_add16(cpu, cpu->dx, STORY10_SPEED_BASE);
    set_cs_word(cpu, (uint16_t)(cpu->di + 5), cpu->dx);
    // MOV DH,7; MOV AX,3Eh; CALL call_host; MOV [CS:DI+4],DL
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 7);
    if (service(cpu, 0x3E, (uint16_t)(at + 0x19))) { *gone = 1; return; }
    cpu->cycles += 1;
    set_cs_byte(cpu, (uint16_t)(cpu->di + 4), rt_lo(cpu->dx));
    // MOV DH,dh_x; MOV AX,3Eh; CALL call_host; MOV DH,0 (ADD DX,14h)
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, dh_x);
    if (service(cpu, 0x3E, (uint16_t)(at + 0x25))) { *gone = 1; return; }
    cpu->cycles += 1;
    rt_set_hi(&cpu->dx, 0);
    if (dx) {
        cpu->cycles += 1;
        cpu->dx = story10_add16(cpu, cpu->dx, dx);
    }
    // MOV [CS:DI],DX; MOV word [CS:DI+2],y; MOV word [CS:DI+7],0; ADD DI,9
    cpu->cycles += 4;
    set_cs_word(cpu, cpu->di, cpu->dx);
    set_cs_word(cpu, (uint16_t)(cpu->di + 2), y);
    set_cs_word(cpu, (uint16_t)(cpu->di + 7), 0);
    cpu->di = story10_add16(cpu, cpu->di, STORY10_PARTICLE_BYTES);
}

// The final scene from the second spawn's MOV CX on: the second and third
// spawns, the hook to 0F43h, the entry words, the particle records, the
// cell pattern through service 70, services 53 (three times) and 51.
void final_scene_from_second_spawn(CpuState* cpu) {
    // MOV CX,[CS:7Ah]; ADD CX,3Ch; MOV AX,10h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_X), 0x3C);
    if (service(cpu, 0x10, 0x0E1B)) return;
    // MOV BL,32h; the position (x + 28h, y + 32h); MOV AX,10h; CALL call_host
    cpu->cycles += 7;
    rt_set_lo(&cpu->bx, 0x32);
    cpu->cx = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_X), 0x28);
    cpu->di = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_Y), 0x32);
    if (service(cpu, 0x10, 0x0E33)) return;
    write_hook(cpu, 0x0F43, &hook_0f43_logged);
    // MOV byte [CS:2334h],0; MOV word [CS:0],0D2Eh; MOV word [CS:2],0B73h
    cpu->cycles += 3;
    set_cs_byte(cpu, STORY10_SCROLL_STEP, 0);
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0D2E);
    set_cs_word(cpu, STORY_EVENT_ENTRY, 0x0B73);
    // MOV DI,2372h; MOV CX,45; 45 records from y 0480h, then MOV CX,15 and
    // 15 from y 0240h, x 14h further right
    cpu->cycles += 2;
    cpu->di = STORY10_PARTICLES;
    cpu->cx = STORY10_PARTICLES_LOW;
    int gone = 0;
    do {
        particle_record(cpu, 0x50, 0, 0x0480, 0x0E57, &gone);
        if (gone) return;
        cpu->cycles += 1;
        rt_poll(cpu, 0x0E90);
    } while (--cpu->cx);
    cpu->cycles += 1;
    cpu->cx = STORY10_PARTICLE_COUNT - STORY10_PARTICLES_LOW;
    do {
        particle_record(cpu, 0x28, 0x14, 0x0240, 0x0E95, &gone);
        if (gone) return;
        cpu->cycles += 1;
        rt_poll(cpu, 0x0ED1);
    } while (--cpu->cx);
    // XOR CX,CX; XOR DX,DX; MOV AX,CS; MOV DS,AX; MOV SI,1254h
    cpu->cycles += 5;
    cpu->cx = 0;
    cpu->dx = rt_flags_szp16(cpu, 0);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = STORY10_CELLS;
    do {
        // row: PUSH CX
        cpu->cycles += 1;
        story10_push16(cpu, cpu->cx);
        do {
            // col: PUSH CX
            cpu->cycles += 1;
            story10_push16(cpu, cpu->cx);
            do {
                // pass: CMP byte [SI],0; JE skip; MOV BL,[SI]; MOV BH,[SI+0F0h];
                // MOV AX,46h; CALL call_host
                cpu->cycles += 2;
                uint8_t cell = story10_read8(cpu, cpu->ds, cpu->si);
                rt_flags_cmp8(cpu, cell, 0);
                if (!rt_je(cpu)) {
                    cpu->cycles += 4;
                    rt_set_lo(&cpu->bx, cell);
                    rt_set_hi(&cpu->bx, story10_read8(cpu, cpu->ds, (uint16_t)(cpu->si + STORY10_CELL_BYTES)));
                    if (service(cpu, 0x46, 0x0EF1)) return;
                }
                // skip: ADD CX,14h; CMP CX,370h; JB pass
                cpu->cycles += 3;
                cpu->cx = story10_add16(cpu, cpu->cx, STORY10_CELL_COLUMNS);
                rt_flags_cmp16(cpu, cpu->cx, STORY10_CELL_COLUMNS * STORY10_CELL_REPEATS);
                rt_poll(cpu, 0x0EF8);
            } while (rt_jb(cpu));
            // POP CX; INC CX; INC SI; CMP CX,14h; JB col
            cpu->cycles += 5;
            cpu->cx = story10_inc16(cpu, story10_pop16(cpu));
            cpu->si = story10_inc16(cpu, cpu->si);
            rt_flags_cmp16(cpu, cpu->cx, STORY10_CELL_COLUMNS);
            rt_poll(cpu, 0x0F00);
        } while (rt_jb(cpu));
        // POP CX; INC DX; CMP DX,0Ch; JB row
        cpu->cycles += 4;
        cpu->cx = story10_pop16(cpu);
        cpu->dx = story10_inc16(cpu, cpu->dx);
        rt_flags_cmp16(cpu, cpu->dx, STORY10_CELL_ROWS);
        rt_poll(cpu, 0x0F07);
    } while (rt_jb(cpu));
    static const uint16_t n[4] = {0x35, 0x35, 0x35, 0x33};
    if (services(cpu, n, 4, 0x0F09)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void story10_0d89(CpuState* cpu) {
    // CALL save_host_regs; DEC word [CS:235Ch]; JZ go; JMP out
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, 0x0D8C);
    cpu->cycles += 2;
    set_cs_word(cpu, STORY10_COUNTDOWN, story10_dec16(cpu, cs_word(cpu, STORY10_COUNTDOWN)));
    if (!rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // go: MOV AX,34h; CALL call_host; MOV AX,CS; MOV DS,AX; services 28, 29, 30
    cpu->cycles += 2;
    if (service(cpu, 0x34, 0x0D9C)) return;
    cpu->cycles += 2;
    cpu->ax = cpu->ds = cpu->cs;
    static const uint16_t dx[3] = {0x10E7, 0x1103, 0x10F5};
    if (services_28_30(cpu, dx, 0x0DA0)) return;
    // MOV BX,11C7h; MOV CX,3; MOV DX,11B9h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 5;
    cpu->bx = 0x11C7;
    cpu->cx = 3;
    cpu->dx = 0x11B9;
    if (service(cpu, 0x0E, 0x0DCA)) return;
    // MOV CX,0DC0h; XOR DX,DX; MOV AX,2; CALL call_host; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = STORY10_SCROLL_X;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x0DD5)) return;
    cpu->cycles += 2;
    if (service(cpu, 9, 0x0DDB)) return;
    keep_position(cpu);
    if (spawn(cpu, 0x31, 0xFF, 0x12, 0x190, 0x0E02)) return;
    // MOV BL,30h; MOV DI,[CS:7Ch]; ADD DI,0FAh
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 0x30);
    cpu->di = story10_add16(cpu, cs_word(cpu, STORY10_CAMERA_Y), 0xFA);
    final_scene_from_second_spawn(cpu);
}

void story10_0e0d(CpuState* cpu) { final_scene_from_second_spawn(cpu); }

void story10_0aea(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_053e, 0x0AED);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_05ab, 0x0AF0);
    // MOV DX,FFFFh; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 0xFFFF;
    if (service(cpu, 0x4D, 0x0AF9)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x0B01)) return;
    // XOR DL,DL; MOV [CS:7Eh],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    story10_write8(cpu, cpu->cs, STORY10_LIST_BYTE, 0);
    if (service(cpu, 0x27, 0x0B0E)) return;
    // CALL 0F4Bh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story10_0f4b, 0x0B11);
    static const StoryStartServices start = {
        STORY10_START_13_DATA, STORY10_START_24_DX, STORY10_START_17_DX, STORY10_START_0_DATA,
        {0x0B21, 0x0B33, 0x0B3C, 0x0B44, 0x0B4A}};
    if (storylib_start_services(cpu, &story10_lib, story10_0600, &start)) return;
    // MOV word [CS:0],0B69h; MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 5;
    story10_write16(cpu, cpu->cs, STORY_MAIN_ENTRY, 0x0B69);
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0B5D)) return;
    // XOR CX,CX; MOV DX,3C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x3C0;
    if (service(cpu, 2, 0x0B68)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The object hooks. 09AEh and 0D89h store 0F2Eh and 0F43h with CS at
// +44h/+46h of the record service 16 made; the main program only keeps the
// record: it is the tenth stage's overlay that far-calls the hook, from its
// closing routines at 3F3Ch and 3FEDh through the record's words +68/+70,
// with DS = the main program's data. So the hooks keep every register and
// write through CS only.
void story10_0f2e(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV word [CS:235Ch],14h; MOV word [CS:0],0D89h;
    // POP ES; POP DS; POPA; RETF
    cpu->cycles += 9;
    rt_pusha(cpu);
    story10_push16(cpu, cpu->ds);
    story10_push16(cpu, cpu->es);
    story10_write16(cpu, cpu->cs, STORY10_COUNTDOWN, 0x14);
    story10_write16(cpu, cpu->cs, STORY_MAIN_ENTRY, 0x0D89);
    cpu->es = story10_pop16(cpu);
    cpu->ds = story10_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

void story10_0f43(CpuState* cpu) {
    // MOV word [CS:235Eh],1; RETF
    cpu->cycles += 2;
    story10_write16(cpu, cpu->cs, STORY10_FINALE_COUNT, 1);
    rt_retf(cpu, 0);
}

static const StorySceneLayout story10_finale_layout = {
    &story10_lib, 0x0F4C, STORY10_FINALE_14_BX, STORY10_FINALE_14_DX, 0x0FA3, 0x10, 0xA0, 0, nullptr, 0,
};

void story10_0f4c(CpuState* cpu) {
    // The scene with texts up to its texts: services 32, 14, 47, 4, 7, 75,
    // 31, the event entry to the ring and 120 frame waits; then RETF.
    if (storylib_text_scene_head(cpu, &story10_finale_layout)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
