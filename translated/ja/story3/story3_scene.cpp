// The scene code of "STORY3.COM": the two trigger handlers, the closing,
// the start routine and the per-frame routine with its two cell animations
// (the scene with texts is the library's); several of them also entered part-way through. Every
// service goes through the overlay's storylib_call_host (storylib_service:
// AX = n, near call).
#include "translated/ja/story3/story3.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story3_lib, n, return_ip);
}
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story3_read16(cpu, cpu->cs, off); }
// MOV AX,CS; MOV DS,AX
inline void ds_cs(CpuState* cpu) { cpu->ax = cpu->ds = cpu->cs; }
// MOV AX,n; CALL call_host: a block of its own.
inline int plain_service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    cpu->cycles += 2;
    return service(cpu, n, return_ip);
}

// Where a routine with inner entries starts.
enum Start { FROM_START, AT_1, AT_2, AT_3 };

// 06E7h: disarm, service 12, then 22 with its DL; AT_1 = 0700h (the
// service-12 call), AT_2 = 0710h (POP DX), AT_3 = 0711h (POP BX).
void trigger_12_22(CpuState* cpu, Start start) {
    switch (start) {
    case AT_1: goto call_12;
    case AT_2: goto pop_dx;
    case AT_3: goto pop_bx;
    default: break;
    }
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_0500, 0x06EA);
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_051f, 0x06ED);
    // MOV CX,94h; MOV BX,0302h; MOV DX,23h; MOV SI,26h; MOV DI,94h; MOV AX,0Ch
    cpu->cycles += 6;
    cpu->cx = 0x94;
    cpu->bx = 0x0302;
    cpu->dx = 0x23;
    cpu->si = 0x26;
    cpu->di = 0x94;
    cpu->ax = 0x0C;
call_12:
    // CALL call_host
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_04e4, 0x0703);
    // PUSH BX; PUSH DX; MOV BX,16h; XOR DH,DH; MOV AX,16h; CALL call_host
    cpu->cycles += 6;
    story3_push16(cpu, cpu->bx);
    story3_push16(cpu, cpu->dx);
    cpu->bx = 0x16;
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (service(cpu, 0x16, 0x0710)) return;
pop_dx:
    // POP DX
    cpu->cycles += 1;
    cpu->dx = story3_pop16(cpu);
pop_bx:
    // POP BX; RETF
    cpu->cycles += 2;
    cpu->bx = story3_pop16(cpu);
    rt_retf(cpu, 0);
}

// 072Eh, the closing; AT_1 = 0780h (the second service 14's AX load),
// AT_2 = 07E0h (the service-6 call), AT_3 = 07FBh (service 27's AX load).
void closing(CpuState* cpu, Start start) {
    switch (start) {
    case AT_1: goto at_0780;
    case AT_2: goto at_07e0;
    case AT_3: goto at_07fb;
    default: break;
    }
    // CMP word [CS:3Eh],20h; JE x
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY3_HOST_DX), STORY3_CLOSE_Y);
    if (!rt_je(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // x: CMP word [CS:3Ch],258h; JE go
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY3_HOST_CX), STORY3_CLOSE_X);
    if (!rt_je(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // go: CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_054c, 0x0748);
    // MOV BX,0114h; MOV CX,75h; MOV DX,0Bh; MOV SI,0Dh; MOV DI,96h; MOV AX,0Ch; CALL call_host
    cpu->cycles += 7;
    cpu->bx = 0x0114;
    cpu->cx = 0x75;
    cpu->dx = 0x0B;
    cpu->si = 0x0D;
    cpu->di = 0x96;
    if (service(cpu, 0x0C, 0x075E)) return;
    if (plain_service(cpu, 0x0F, 0x0764)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,0B92h; MOV CX,3; MOV DX,0B85h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    ds_cs(cpu);
    cpu->bx = STORY3_CLOSE_14_BX_1;
    cpu->cx = 3;
    cpu->dx = STORY3_CLOSE_14_DX_1;
    if (service(cpu, 0x0E, 0x0777)) return;
    // MOV BX,0BACh; MOV CX,4; MOV DX,0B9Fh
    cpu->cycles += 3;
    cpu->bx = STORY3_CLOSE_14_BX_2;
    cpu->cx = 4;
    cpu->dx = STORY3_CLOSE_14_DX_2;
at_0780:
    // MOV AX,0Eh; CALL call_host
    if (plain_service(cpu, 0x0E, 0x0786)) return;
    // MOV DX,0BB9h; MOV BX,0BC6h; MOV CX,5; MOV AX,0Eh; CALL call_host
    cpu->cycles += 5;
    cpu->dx = STORY3_CLOSE_14_DX_3;
    cpu->bx = STORY3_CLOSE_14_BX_3;
    cpu->cx = 5;
    if (service(cpu, 0x0E, 0x0795)) return;
    if (plain_service(cpu, 0x15, 0x079B)) return;
    // PUSH DS; PUSH DX; MOV DX,0C09h; MOV AX,CS; MOV DS,AX; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story3_push16(cpu, cpu->ds);
    story3_push16(cpu, cpu->dx);
    cpu->dx = STORY3_CLOSE_17_DX;
    ds_cs(cpu);
    if (service(cpu, 0x11, 0x07AA)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story3_pop16(cpu);
    cpu->ds = story3_pop16(cpu);
    if (service(cpu, 0x12, 0x07B2)) return;
    // MOV BX,2Fh; MOV DL,18h; MOV CX,[CS:3Ch]; ADD CX,28h; MOV DI,[CS:3Eh];
    // ADD DI,0B0h; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    cpu->bx = 0x2F;
    rt_set_lo(&cpu->dx, 0x18);
    cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY3_HOST_CX), 0x28);
    cpu->di = rt_flags_add16(cpu, cs_word(cpu, STORY3_HOST_DX), 0xB0);
    if (service(cpu, 0x10, 0x07CF)) return;
    // MOV CX,1; MOV DX,1; MOV AX,32h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 1;
    cpu->dx = 1;
    if (service(cpu, 0x32, 0x07DB)) return;
    // MOV DL,1; MOV AX,6
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 1);
    cpu->ax = 6;
at_07e0:
    // CALL call_host
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_04e4, 0x07E3);
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x07EB)) return;
    // MOV BX,[CS:3Ch]; MOV DI,[CS:3Eh]; MOV CX,24h; MOV DX,80h
    cpu->cycles += 4;
    cpu->bx = cs_word(cpu, STORY3_HOST_CX);
    cpu->di = cs_word(cpu, STORY3_HOST_DX);
    cpu->cx = 0x24;
    cpu->dx = 0x80;
at_07fb:
    // MOV AX,1Bh; CALL call_host
    if (plain_service(cpu, 0x1B, 0x0801)) return;
out:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 0802h, the start routine; AT_1 = 0808h (from the per-frame call), AT_2 =
// 0841h (PUSH DS after the PUSHA), AT_3 = 0845h (MOV DS,SI).
void start_routine(CpuState* cpu, Start start) {
    switch (start) {
    case AT_1: goto at_0808;
    case AT_2: goto at_0841;
    case AT_3: goto at_0845;
    default: break;
    }
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_0500, 0x0805);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_056d, 0x0808);
at_0808:
    // CALL 088Bh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_088b, 0x080B);
    // XOR DL,DL; MOV [CS:40h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    story3_write8(cpu, cpu->cs, STORY3_START_BYTE, 0);
    if (service(cpu, 0x27, 0x0818)) return;
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x0821)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x0829)) return;
    // MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0835)) return;
    // XOR CX,CX; MOV DX,240h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x0240;
    if (service(cpu, 2, 0x0840)) return;
    // PUSHA
    cpu->cycles += 1;
    rt_pusha(cpu);
at_0841:
    // PUSH DS; PUSH ES; MOV SI,CS
    cpu->cycles += 3;
    story3_push16(cpu, cpu->ds);
    story3_push16(cpu, cpu->es);
    cpu->si = cpu->cs;
at_0845:
    // MOV DS,SI; MOV SI,0AF6h; MOV AX,0Dh; CALL call_host
    cpu->cycles += 4;
    cpu->ds = cpu->si;
    cpu->si = STORY3_SERVICE_13_DATA;
    if (service(cpu, 0x0D, 0x0850)) return;
    // POP ES; POP DS; POPA; PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,0C25h; MOV AX,18h; CALL call_host
    cpu->cycles += 10;
    cpu->es = story3_pop16(cpu);
    cpu->ds = story3_pop16(cpu);
    rt_popa(cpu);
    story3_push16(cpu, cpu->ds);
    story3_push16(cpu, cpu->dx);
    ds_cs(cpu);
    cpu->dx = STORY3_START_24_DX;
    if (service(cpu, 0x18, 0x0862)) return;
    // MOV DX,0BFFh; MOV AX,11h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = STORY3_START_17_DX;
    if (service(cpu, 0x11, 0x086B)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story3_pop16(cpu);
    cpu->ds = story3_pop16(cpu);
    if (service(cpu, 0x12, 0x0873)) return;
    // MOV SI,06A8h; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY3_SERVICE_0_DATA;
    RT_NEAR_CALL(cpu, story3_05c2, 0x0879);
    // MOV word [CS:0],0881h (the main routine); RETF
    cpu->cycles += 2;
    story3_write16(cpu, cpu->cs, STORY_MAIN_ENTRY, 0x0881);
    rt_retf(cpu, 0);
}

const StoryStripLayout story3_strip = {&story3_lib, 0x089C, STORY3_STRIP_PHASE, STORY3_STRIP, 12, 0xFE};
const StoryThreeCellsLayout story3_three_cells = {
    &story3_lib, 0x08D3, STORY3_THREE_PHASE, {STORY3_CELLS_1, STORY3_CELLS_2, STORY3_CELLS_3}, {0xFF, 0xF2, 0xF1}};

}  // namespace

// The scene's texts: SI, DI, BX, CX, DX and the return point of each call.
const Story3Build story3_japanese_build = {{
    {STORY3_TEXT_1, 0x14, 0x0112, 2, 0x0305, 0x099B},
    {STORY3_TEXT_2, 0x32, 0x0212, 2, 0x0103, 0x09BB},
    {STORY3_TEXT_3, 0x14, 0x0312, 2, 0x0303, 0x09DB},
    {STORY3_TEXT_4, 0x32, 0x0212, 2, 0x0103, 0x09FB},
}};

void story3_06e7(CpuState* cpu) { trigger_12_22(cpu, FROM_START); }
void story3_0700(CpuState* cpu) { trigger_12_22(cpu, AT_1); }
void story3_0710(CpuState* cpu) { trigger_12_22(cpu, AT_2); }
void story3_0711(CpuState* cpu) { trigger_12_22(cpu, AT_3); }

void story3_0713(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_0500, 0x0716);
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_051f, 0x0719);
    // MOV DL,2; MOV AX,13h; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 2);
    if (service(cpu, 0x13, 0x0721)) return;
    // MOV CX,258h; MOV DX,20h; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = STORY3_CLOSE_X;
    cpu->dx = STORY3_CLOSE_Y;
    if (service(cpu, 9, 0x072D)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story3_072e(CpuState* cpu) { closing(cpu, FROM_START); }
void story3_0780(CpuState* cpu) { closing(cpu, AT_1); }
void story3_07e0(CpuState* cpu) { closing(cpu, AT_2); }
void story3_07fb(CpuState* cpu) { closing(cpu, AT_3); }

void story3_0802(CpuState* cpu) { start_routine(cpu, FROM_START); }
void story3_0808(CpuState* cpu) { start_routine(cpu, AT_1); }
void story3_0841(CpuState* cpu) { start_routine(cpu, AT_2); }
void story3_0845(CpuState* cpu) { start_routine(cpu, AT_3); }

void story3_088b(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; CALL 089Ch
    cpu->cycles += 6;
    rt_pusha(cpu);
    story3_push16(cpu, cpu->ds);
    story3_push16(cpu, cpu->es);
    ds_cs(cpu);
    RT_NEAR_CALL(cpu, story3_089c, 0x0895);
    // CALL 08D3h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story3_08d3, 0x0898);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    cpu->es = story3_pop16(cpu);
    cpu->ds = story3_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

void story3_089c(CpuState* cpu) { storylib_strip_cells(cpu, &story3_strip, STORYSTRIP_FROM_START); }
void story3_08c0(CpuState* cpu) { storylib_strip_cells(cpu, &story3_strip, STORYSTRIP_FROM_LOOP); }
void story3_08d3(CpuState* cpu) { storylib_three_cells(cpu, &story3_three_cells); }

namespace {

// The scene with texts from `start`, with the running build's texts.
void text_scene(CpuState* cpu, StorySceneStart start) {
    const StorySceneLayout scene = {
        &story3_lib, 0x0928, STORY3_SCENE_14_BX, STORY3_SCENE_14_DX, 0x0A14, 0x10, 0xA0, 0,
        story3_build(cpu)->texts, STORYSCENE_TEXTS,
    };
    storylib_text_scene(cpu, &scene, start);
}

}  // namespace

void story3_0928(CpuState* cpu) { text_scene(cpu, STORYSCENE_FROM_START); }
void story3_09e8(CpuState* cpu) { text_scene(cpu, STORYSCENE_LAST_TEXT_AFTER_SI); }
void story3_0a01(CpuState* cpu) { text_scene(cpu, STORYSCENE_LAST_WAITS); }
