// The scene code of "STORY1.COM": the start routine, the two temporary
// main-entry states, the trigger and camera-event handlers, the per-frame
// routine and the scene with texts. Every service goes through the
// overlay's storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story1/story1.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story1_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story1_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { story1_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story1_write16(cpu, cpu->cs, off, v); }

// PUSHA; PUSH DS; PUSH ES and the reverse.
inline void save_all(CpuState* cpu) {
    rt_pusha(cpu);
    story1_push16(cpu, cpu->ds);
    story1_push16(cpu, cpu->es);
}
inline void restore_all(CpuState* cpu) {
    cpu->es = story1_pop16(cpu);
    cpu->ds = story1_pop16(cpu);
    rt_popa(cpu);
}

}  // namespace

void story1_06f2(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story1_0524, 0x06F5);
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story1_0543, 0x06F8);
    // MOV word [CS:0],08ACh; MOV byte [CS:329Eh],0; MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 6;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x08AC);
    set_cs_byte(cpu, STORY1_STEP, 0);
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 9, 0x0711)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story1_0729(CpuState* cpu) {
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story1_0570, 0x072C);
    // MOV word [CS:0],086Fh; MOV byte [CS:329Dh],0; MOV BL,1; MOV AX,0Ah; CALL call_host
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x086F);
    set_cs_byte(cpu, STORY1_FRAME_COUNT, 0);
    rt_set_lo(&cpu->bx, 1);
    if (service(cpu, 0x0A, 0x0741)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

namespace {

// MOV BL,bl; MOV AX,0Ah; CALL call_host; RET
void service_10(CpuState* cpu, uint8_t bl, uint16_t return_ip) {
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, bl);
    if (service(cpu, 0x0A, return_ip)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

}  // namespace

void story1_0742(CpuState* cpu) { service_10(cpu, 1, 0x074A); }
void story1_074b(CpuState* cpu) { service_10(cpu, 0, 0x0753); }

void story1_0754(CpuState* cpu) {
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story1_0570, 0x0757);
    // MOV AX,8; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 8, 0x075D)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story1_075e(CpuState* cpu) {
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story1_0570, 0x0761);
    // MOV AX,0Fh; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x0767)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,0BE6h; MOV CX,3; MOV DX,0BDBh; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ds = cpu->cs;
    cpu->bx = STORY1_CLOSE_14_BX;
    cpu->cx = 3;
    cpu->dx = STORY1_CLOSE_14_DX;
    if (service(cpu, 0x0E, 0x077A)) return;
    // MOV AX,15h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x15, 0x0780)) return;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,0C27h; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story1_push16(cpu, cpu->ds);
    story1_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    cpu->dx = STORY1_CLOSE_17_DX;
    if (service(cpu, 0x11, 0x078F)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story1_pop16(cpu);
    cpu->ds = story1_pop16(cpu);
    if (service(cpu, 0x12, 0x0797)) return;
    // MOV BL,2Fh; MOV BH,0; MOV DL,18h; MOV CX,[CS:60h]; ADD CX,46h; MOV DI,[CS:62h]; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    cpu->bx = 0x2F;
    rt_set_lo(&cpu->dx, 0x18);
    cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY1_HOST_CX), 0x46);
    cpu->di = cs_word(cpu, STORY1_HOST_DX);
    if (service(cpu, 0x10, 0x07B0)) return;
    // PUSH BX; PUSH DX; XOR DH,DH; MOV BX,14h; MOV AX,16h; CALL call_host
    cpu->cycles += 6;
    story1_push16(cpu, cpu->bx);
    story1_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    cpu->bx = 0x14;
    if (service(cpu, 0x16, 0x07BD)) return;
    // POP DX; POP BX; MOV DL,1; MOV AX,6; CALL call_host
    cpu->cycles += 5;
    cpu->dx = story1_pop16(cpu);
    cpu->bx = story1_pop16(cpu);
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 6, 0x07C7)) return;
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x07CF)) return;
    // MOV BX,[CS:60h]; MOV DI,[CS:62h]; MOV CX,4; MOV DX,80h; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY1_HOST_CX);
    cpu->di = cs_word(cpu, STORY1_HOST_DX);
    cpu->cx = 4;
    cpu->dx = 0x80;
    if (service(cpu, 0x1B, 0x07E5)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

namespace {

// CALL save_host_regs; CALL dispatch_camera_events; CALL 0990h: the start
// of every main-entry state (returns nonzero when a call came back elsewhere).
int main_entry_head(CpuState* cpu, uint16_t at) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, story1_0524, (uint16_t)(at + 3))) return 1;
    cpu->cycles += 1;
    if (rt_near_call(cpu, story1_0591, (uint16_t)(at + 6))) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, story1_0990, (uint16_t)(at + 9));
}

}  // namespace

void story1_07e6(CpuState* cpu) {
    if (main_entry_head(cpu, 0x07E6)) return;
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x07F8)) return;
    // MOV DL,1; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2B, 0x0800)) return;
    // XOR DL,DL; MOV [CS:64h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY1_START_BYTE, 0);
    if (service(cpu, 0x27, 0x080D)) return;
    // MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0819)) return;
    // XOR CX,CX; MOV DX,0C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0xC0;
    if (service(cpu, 2, 0x0824)) return;
    static const StoryStartServices start = {
        STORY1_SERVICE_13_DATA, STORY1_START_24_DX, STORY1_START_17_DX, STORY1_SERVICE_0_DATA,
        {0x0834, 0x0846, 0x084F, 0x0857, 0x085D}};
    if (storylib_start_services(cpu, &story1_lib, story1_05e6, &start)) return;
    // MOV word [CS:0],0865h; RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0865);
    rt_retf(cpu, 0);
}

void story1_086f(CpuState* cpu) {
    if (main_entry_head(cpu, 0x086F)) return;
    // MOV AL,[CS:329Dh]; SHR AL,2; MOV AH,6; MUL AH; MOV BH,7; MOV BL,6; MOV CX,AX;
    // XOR DX,DX; MOV SI,0Fh; MOV DI,2Eh; MOV AX,0Ch; CALL call_host
    cpu->cycles += 12;
    uint8_t al = (uint8_t)rt_shr8(cpu, cs_byte(cpu, STORY1_FRAME_COUNT), 2);
    cpu->ax = (uint16_t)(0x0600 | al);
    rt_mul8(cpu, 6);
    cpu->bx = 0x0706;
    cpu->cx = cpu->ax;
    cpu->dx = rt_flags_szp16(cpu, 0);
    cpu->si = 0x0F;
    cpu->di = 0x2E;
    if (service(cpu, 0x0C, 0x0897)) return;
    // INC byte [CS:329Dh]; CMP byte [CS:329Dh],8; JBE out
    cpu->cycles += 3;
    uint8_t n = rt_flags_inc8(cpu, cs_byte(cpu, STORY1_FRAME_COUNT));
    set_cs_byte(cpu, STORY1_FRAME_COUNT, n);
    rt_flags_cmp8(cpu, n, 8);
    if (!rt_jbe(cpu)) {
        // MOV word [CS:0],0865h
        cpu->cycles += 1;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0865);
    }
    // out: RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

namespace {

// The two bytes that mark a created object (EnemyObject +11h and +1Ah).
void mark_object(CpuState* cpu) {
    story1_write8(cpu, cpu->es, (uint16_t)(cpu->di + 0x11), 2);
    story1_write8(cpu, cpu->es, (uint16_t)(cpu->di + 0x1A), 2);
}

}  // namespace

void story1_08ac(CpuState* cpu) {
    if (main_entry_head(cpu, 0x08AC)) return;
    // CMP byte [CS:32A1h],1; JE records
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY1_OBJECTS_MADE), 1);
    if (rt_je(cpu)) goto records;
    // CMP byte [CS:329Eh],10h; JB records
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY1_STEP), 0x10);
    if (rt_jb(cpu)) goto records;
    // MOV BH,0C0h; MOV BL,49h; MOV CX,16Eh; MOV DL,0FFh; MOV DI,15Fh; MOV AX,10h; CALL call_host
    cpu->cycles += 7;
    cpu->bx = 0xC049;
    cpu->cx = 0x16E;
    cpu->di = 0x15F;
    rt_set_lo(&cpu->dx, 0xFF);
    if (service(cpu, 0x10, 0x08D7)) return;
    // CMP DI,FFFFh; JE records
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto records;
    // MOV byte [ES:DI+11h],2; MOV byte [ES:DI+1Ah],2; MOV DL,0FFh; MOV DI,15Fh;
    // MOV BH,40h; MOV BL,49h; MOV CX,146h; MOV AX,10h; CALL call_host
    cpu->cycles += 9;
    mark_object(cpu);
    cpu->bx = 0x4049;
    cpu->cx = 0x146;
    cpu->di = 0x15F;
    rt_set_lo(&cpu->dx, 0xFF);
    if (service(cpu, 0x10, 0x08F8)) return;
    // CMP DI,FFFFh; JE records
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto records;
    // MOV byte [ES:DI+11h],2; MOV byte [ES:DI+1Ah],2; MOV byte [CS:32A1h],1
    cpu->cycles += 3;
    mark_object(cpu);
    set_cs_byte(cpu, STORY1_OBJECTS_MADE, 1);
records:
    // MOV SI,3292h; MOV AX,[CS:329Fh]; CMP AX,FFFFh; JE steps
    cpu->cycles += 4;
    cpu->si = STORY1_PATH;
    cpu->ax = cs_word(cpu, STORY1_PATH_INDEX);
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // SHL AX,2; ADD SI,AX; INC word [CS:329Fh]; MOV CX,[CS:SI]; MOV DX,[CS:SI+2]; CMP CX,8000h; JNE call45
        cpu->cycles += 7;
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        set_cs_word(cpu, STORY1_PATH_INDEX, rt_flags_inc16(cpu, cs_word(cpu, STORY1_PATH_INDEX)));
        cpu->cx = cs_word(cpu, cpu->si);
        cpu->dx = cs_word(cpu, (uint16_t)(cpu->si + 2));
        rt_flags_cmp16(cpu, cpu->cx, 0x8000);
        if (!rt_jne(cpu)) {
            // MOV word [CS:329Fh],0; MOV SI,3292h; MOV CX,[CS:SI]; MOV DX,[CS:SI+2]
            cpu->cycles += 4;
            set_cs_word(cpu, STORY1_PATH_INDEX, 0);
            cpu->si = STORY1_PATH;
            cpu->cx = cs_word(cpu, cpu->si);
            cpu->dx = cs_word(cpu, (uint16_t)(cpu->si + 2));
        }
        // call45: MOV AX,2Dh; CALL call_host
        cpu->cycles += 2;
        if (service(cpu, 0x2D, 0x0947)) return;
        // PUSH BX; PUSH DX; XOR DH,DH; MOV BX,16h; MOV AX,16h; CALL call_host
        cpu->cycles += 6;
        story1_push16(cpu, cpu->bx);
        story1_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
        cpu->bx = 0x16;
        if (service(cpu, 0x16, 0x0954)) return;
        // POP DX; POP BX
        cpu->cycles += 2;
        cpu->dx = story1_pop16(cpu);
        cpu->bx = story1_pop16(cpu);
    }
    {
        // steps: MOV AX,CS; MOV DS,AX; MOV AL,[CS:329Eh]; MOV AH,0; SHR AX,1; SHL AX,1;
        // MOV SI,31D2h; ADD SI,AX; MOV SI,[CS:SI]; CMP SI,FFFFh; JNE more
        cpu->cycles += 11;
        cpu->ds = cpu->cs;
        cpu->ax = rt_shr16(cpu, cs_byte(cpu, STORY1_STEP), 1);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->si = rt_flags_add16(cpu, STORY1_STEP_TABLE, cpu->ax);
        cpu->si = cs_word(cpu, cpu->si);
        rt_flags_cmp16(cpu, cpu->si, 0xFFFF);
    }
    if (!rt_jne(cpu)) {
        // MOV word [CS:0],0865h; XOR CX,CX; XOR DX,DX; MOV AX,2Dh; CALL call_host
        cpu->cycles += 5;
        set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0865);
        cpu->cx = 0;
        cpu->dx = rt_flags_szp16(cpu, 0);
        if (service(cpu, 0x2D, 0x0982)) return;
        // JMP out; out: RETF
        cpu->cycles += 2;
        rt_retf(cpu, 0);
        return;
    }
    // more: MOV AX,2Ah; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x2A, 0x098A)) return;
    // INC byte [CS:329Eh]; out: RETF
    cpu->cycles += 2;
    set_cs_byte(cpu, STORY1_STEP, rt_flags_inc8(cpu, cs_byte(cpu, STORY1_STEP)));
    rt_retf(cpu, 0);
}

void story1_0990(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; CALL call_service_44
    cpu->cycles += 6;
    save_all(cpu);
    cpu->ds = cpu->cs;
    RT_NEAR_CALL(cpu, story1_0646, 0x099A);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    restore_all(cpu);
    rt_ret(cpu, 0);
}

// The texts: SI, DI, BX, CX, DX of each call of the text service and its
// return point.
const Story1Build story1_japanese_build = {{
    {STORY1_TEXT_1, 0x14, 0x0110, 6, 0x0305, 0x0A11},
    {STORY1_TEXT_2, 0x32, 0x030F, 8, 0x0103, 0x0A31},
    {STORY1_TEXT_3, 0x14, 0x0311, 4, 0x0303, 0x0A51},
}};

void story1_099e(CpuState* cpu) {
    const StorySceneLayout scene = {
        &story1_lib, 0x099E, STORY1_SCENE_14_BX, STORY1_SCENE_14_DX, 0x0A6A, 0x10, 0xA0, 0,
        story1_build(cpu)->texts, STORY1_TEXTS,
    };
    storylib_text_scene(cpu, &scene, STORYSCENE_FROM_START);
}
