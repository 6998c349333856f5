// The scene code of "STORY4.COM": the trigger handler of services 19 and 9,
// the closing, the start routine, the per-frame routine with its two cell
// animations and the scene with a text. Every service goes through the
// overlay's storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story4/story4.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story4_lib, n, return_ip);
}
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story4_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { story4_write8(cpu, cpu->cs, off, v); }
// MOV AX,CS; MOV DS,AX
inline void ds_cs(CpuState* cpu) { cpu->ax = cpu->ds = cpu->cs; }

}  // namespace

void story4_06f1(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_050a, 0x06F4);
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_0529, 0x06F7);
    // MOV DL,7; MOV AX,13h; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 7);
    if (service(cpu, 0x13, 0x06FF)) return;
    // MOV CX,78h; MOV DX,190h; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = STORY4_CLOSE_X;
    cpu->dx = STORY4_CLOSE_Y;
    if (service(cpu, 9, 0x070B)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The texts of the closing and of 094Dh: SI, DI, BX, CX, DX and the return
// point of each call.
const Story4Build story4_japanese_build = {
    {{STORY4_TEXT_1, 0x14, 0x020D, 0x0C, 0x0303, 0x079D},
     {STORY4_TEXT_2, 0x32, 0x0112, 0x02, 0x0103, 0x07BD},
     {STORY4_TEXT_3, 0x14, 0x020D, 0x0C, 0x0303, 0x07DD}},
    {STORY4_SCENE_TEXT, 0x32, 0x0109, 0x14, 0x0105, 0x0971},
};

void story4_070c(CpuState* cpu) {
    // CMP word [CS:46h],78h; JE y
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY4_HOST_CX), STORY4_CLOSE_X);
    if (!rt_je(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // y: CMP word [CS:48h],190h; JE go
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY4_HOST_DX), STORY4_CLOSE_Y);
    if (!rt_je(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // go: CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_0556, 0x0726);
    // services 15 and 8: MOV AX,n; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x072C)) return;
    cpu->cycles += 2;
    if (service(cpu, 8, 0x0732)) return;
    static const StoryClosingBoxes boxes = {
        {{STORY4_CLOSE_14_BX_1, 3, STORY4_CLOSE_14_DX_1},
         {STORY4_CLOSE_14_BX_2, 4, STORY4_CLOSE_14_DX_2},
         {STORY4_CLOSE_14_BX_3, 5, STORY4_CLOSE_14_DX_3}},
        STORY4_CLOSE_17_DX,
        {0x0745, 0x0754, 0x0763, 0x0769, 0x0778, 0x0780}};
    if (storylib_closing_boxes(cpu, &story4_lib, &boxes)) return;
    if (storylib_texts(cpu, &story4_lib, story4_build(cpu)->close_texts, STORY4_CLOSE_TEXTS)) return;
    // MOV DL,18h; MOV BX,402Fh; MOV CX,[CS:46h]; ADD CX,28h; MOV DI,[CS:48h];
    // ADD DI,50h; MOV AX,10h; CALL call_host
    cpu->cycles += 8;
    rt_set_lo(&cpu->dx, 0x18);
    cpu->bx = 0x402F;
    cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY4_HOST_CX), 0x28);
    cpu->di = rt_flags_add16(cpu, cs_word(cpu, STORY4_HOST_DX), 0x50);
    if (service(cpu, 0x10, 0x07FC)) return;
    // MOV DL,1; MOV AX,6; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 6, 0x0804)) return;
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x080C)) return;
    // MOV BX,[CS:46h]; MOV DI,[CS:48h]; MOV CX,24h; MOV DX,80h; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY4_HOST_CX);
    cpu->di = cs_word(cpu, STORY4_HOST_DX);
    cpu->cx = 0x24;
    cpu->dx = 0x80;
    if (service(cpu, 0x1B, 0x0822)) return;
out:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story4_0823(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events; CALL 08ADh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_050a, 0x0826);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_0577, 0x0829);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_08ad, 0x082C);
    // XOR DL,DL; MOV [CS:4Ah],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY4_START_BYTE, 0);
    if (service(cpu, 0x27, 0x0839)) return;
    // MOV DX,FFFFh; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 0xFFFF;
    if (service(cpu, 0x4D, 0x0842)) return;
    // MOV DL,1; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2B, 0x084A)) return;
    // MOV CX,24h; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x24;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0856)) return;
    // MOV CX,78h; MOV DX,6C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x78;
    cpu->dx = 0x06C0;
    if (service(cpu, 2, 0x0862)) return;
    static const StoryStartServices start = {
        STORY4_SERVICE_13_DATA, STORY4_START_24_DX, STORY4_START_17_DX, STORY4_SERVICE_0_DATA,
        {0x0872, 0x0884, 0x088D, 0x0895, 0x089B}};
    if (storylib_start_services(cpu, &story4_lib, story4_05cc, &start)) return;
    // MOV word [CS:0],08A3h (the main routine); RETF
    cpu->cycles += 2;
    story4_write16(cpu, cpu->cs, STORY_MAIN_ENTRY, 0x08A3);
    rt_retf(cpu, 0);
}

void story4_08ad(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; CALL call_service_44
    cpu->cycles += 6;
    rt_pusha(cpu);
    story4_push16(cpu, cpu->ds);
    story4_push16(cpu, cpu->es);
    ds_cs(cpu);
    RT_NEAR_CALL(cpu, story4_062c, 0x08B7);
    // CALL 08C1h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_08c1, 0x08BA);
    // CALL 08F8h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_08f8, 0x08BD);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    cpu->es = story4_pop16(cpu);
    cpu->ds = story4_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

const StoryStripLayout story4_one_cell = {&story4_lib, 0x08C1, STORY4_ONE_PHASE, STORY4_ONE_CELL, 1, 0xF6};
const StoryThreeCellsLayout story4_three_cells = {
    &story4_lib, 0x08F8, STORY4_THREE_PHASE, {STORY4_CELLS_1, STORY4_CELLS_2, STORY4_CELLS_3}, {0xF5, 0xF4, 0xF3}};

void story4_08c1(CpuState* cpu) { storylib_strip_cells(cpu, &story4_one_cell, STORYSTRIP_FROM_START); }
void story4_08f8(CpuState* cpu) { storylib_three_cells(cpu, &story4_three_cells); }

void story4_094d(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story4_050a, 0x0950);
    // MOV AX,CS; MOV DS,AX
    cpu->cycles += 2;
    ds_cs(cpu);
    if (storylib_text(cpu, &story4_lib, &story4_build(cpu)->scene_text)) return;
    // MOV CX,14h
    cpu->cycles += 1;
    cpu->cx = 0x14;
    do {
        // pass: PUSH CX, then four times MOV AX,30h; CALL call_host; MOV DX,d; MOV AX,47h; CALL call_host
        static const uint16_t dx[4] = {8, 0, 4, 2};
        static const uint16_t returns[4][2] = {
            {0x097E, 0x0987}, {0x098D, 0x0996}, {0x099C, 0x09A5}, {0x09AB, 0x09B4}};
        cpu->cycles += 1;
        story4_push16(cpu, cpu->cx);
        for (int i = 0; i < 4; i++) {
            cpu->cycles += 2;
            if (service(cpu, 0x30, returns[i][0])) return;
            cpu->cycles += 3;
            cpu->dx = dx[i];
            if (service(cpu, 0x47, returns[i][1])) return;
        }
        // PUSH BX; PUSH DX; XOR DH,DH; MOV BX,16h; MOV AX,16h; CALL call_host
        cpu->cycles += 6;
        story4_push16(cpu, cpu->bx);
        story4_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
        cpu->bx = 0x16;
        if (service(cpu, 0x16, 0x09C1)) return;
        // POP DX; POP BX; POP CX; LOOP pass
        cpu->cycles += 4;
        cpu->dx = story4_pop16(cpu);
        cpu->bx = story4_pop16(cpu);
        cpu->cx = story4_pop16(cpu);
        rt_poll(cpu, 0x09C4);
    } while (--cpu->cx);
    // MOV DX,0; MOV AX,47h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 0;
    if (service(cpu, 0x47, 0x09CF)) return;
    // XOR DL,DL; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (service(cpu, 0x2F, 0x09D7)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
