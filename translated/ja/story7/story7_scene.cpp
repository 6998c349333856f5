// The scene code of "STORY7.COM": the closing camera event, the start
// routine, the per-frame routine with its three-cell animation and the
// scene with four texts. Every service goes through the overlay's
// storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story7/story7.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story7_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story7_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { rt_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { rt_write16(cpu, cpu->cs, off, v); }

inline void save_all(CpuState* cpu) { storylib_save_all(cpu); }
inline void restore_all(CpuState* cpu) { storylib_restore_all(cpu); }
inline int services(CpuState* cpu, const uint16_t (*calls)[2], int n) {
    return storylib_services(cpu, &story7_lib, calls, n);
}

// The five objects of the closing: offsets from service 1's position, and
// the return offset of each call.
const struct {
    uint16_t dx, dy, return_ip;
} closing_spawns[5] = {
    {0x28, 0x78, 0x0744}, {0x10, 0x78, 0x075A}, {0x40, 0x78, 0x0770}, {0x1C, 0x46, 0x0786}, {0x34, 0x46, 0x079C},
};

}  // namespace

void story7_06c7(CpuState* cpu) {
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story7_053e, 0x06CA);
    // XOR BX,BX; XOR CX,CX; MOV DX,0Bh; MOV AX,31h; CALL call_host
    cpu->cycles += 5;
    cpu->bx = 0;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x0B;
    if (service(cpu, 0x31, 0x06D7)) return;
    // MOV CX,0730h; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x0730;
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x06E2)) return;
    // MOV AX,0Fh; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x0F, 0x06E8)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,0B77h; MOV CX,3; MOV DX,0B6Ch; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ds = cpu->cs;
    cpu->bx = STORY7_CLOSE_14_BX;
    cpu->cx = 3;
    cpu->dx = STORY7_CLOSE_14_DX;
    if (service(cpu, 0x0E, 0x06FB)) return;
    // MOV AX,15h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x15, 0x0701)) return;
    // PUSH DS; PUSH DX; MOV DX,0BB8h; MOV AX,CS; MOV DS,AX; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    story7_push16(cpu, cpu->ds);
    story7_push16(cpu, cpu->dx);
    cpu->dx = STORY7_CLOSE_17_DX;
    cpu->ds = cpu->cs;
    if (service(cpu, 0x11, 0x0710)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story7_pop16(cpu);
    cpu->ds = story7_pop16(cpu);
    if (service(cpu, 0x12, 0x0718)) return;
    // MOV AX,1; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 1, 0x071E)) return;
    // MOV [CS:2Eh],CX; MOV [CS:30h],DX; MOV DL,0FFh; MOV BX,402Fh
    cpu->cycles += 4;
    set_cs_word(cpu, STORY7_HOST_CX, cpu->cx);
    set_cs_word(cpu, STORY7_HOST_DX, cpu->dx);
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->bx = 0x402F;
    // Five times, BX and DL as loaded once: MOV CX,[CS:2Eh]; ADD CX,dx;
    // MOV DI,[CS:30h]; ADD DI,dy; MOV AX,10h; CALL call_host
    for (const auto& s : closing_spawns) {
        cpu->cycles += 6;
        cpu->cx = rt_flags_add16(cpu, cs_word(cpu, STORY7_HOST_CX), s.dx);
        cpu->di = rt_flags_add16(cpu, cs_word(cpu, STORY7_HOST_DX), s.dy);
        if (service(cpu, 0x10, s.return_ip)) return;
    }
    // MOV DL,1; MOV AX,6; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 6, 0x07A4)) return;
    // MOV DL,1; MOV AX,4Ch; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x4C, 0x07AC)) return;
    // MOV BX,[CS:2Eh]; MOV DI,[CS:30h]; MOV CX,2Ch; MOV DX,70h; MOV AX,1Bh; CALL call_host
    cpu->cycles += 6;
    cpu->bx = cs_word(cpu, STORY7_HOST_CX);
    cpu->di = cs_word(cpu, STORY7_HOST_DX);
    cpu->cx = 0x2C;
    cpu->dx = 0x70;
    if (service(cpu, 0x1B, 0x07C2)) return;
    // Services 52, 53, 8 and 51
    static const uint16_t last[4][2] = {{0x34, 0x07C8}, {0x35, 0x07CE}, {8, 0x07D4}, {0x33, 0x07DA}};
    if (services(cpu, last, 4)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story7_07db(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events; CALL 089Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story7_04f2, 0x07DE);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story7_055f, 0x07E1);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story7_089d, 0x07E4);
    // XOR DL,DL; MOV [CS:32h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    set_cs_byte(cpu, STORY7_START_BYTE, 0);
    if (service(cpu, 0x27, 0x07F1)) return;
    // MOV BL,1; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 1);
    if (service(cpu, 0x0A, 0x07F9)) return;
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x0802)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x080A)) return;
    // MOV BX,0; MOV CX,7; MOV DX,0Bh; MOV AX,31h; CALL call_host
    cpu->cycles += 5;
    cpu->bx = 0;
    cpu->cx = 7;
    cpu->dx = 0x0B;
    if (service(cpu, 0x31, 0x0819)) return;
    // MOV BX,1; MOV CX,0; MOV DX,3; MOV AX,31h; CALL call_host
    cpu->cycles += 5;
    cpu->bx = 1;
    cpu->cx = 0;
    cpu->dx = 3;
    if (service(cpu, 0x31, 0x0828)) return;
    // MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x0834)) return;
    // XOR CX,CX; MOV DX,0C0h; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0xC0;
    if (service(cpu, 2, 0x083F)) return;
    // MOV CX,FFFFh; MOV DX,0C0h; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xC0;
    if (service(cpu, 9, 0x084B)) return;
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, 0x0851)) return;
    // Services 13, 24, 17, 18 and 0 with the overlay's data
    static const StoryStartServices tail = {
        STORY7_SERVICE_13_DATA, STORY7_START_24_DX, STORY7_START_17_DX,
        STORY7_SERVICE_0_DATA, {0x0861, 0x0873, 0x087C, 0x0884, 0x088A}};
    if (storylib_start_services(cpu, &story7_lib, story7_05b4, &tail)) return;
    // MOV word [CS:0],0892h (the main routine); RETF
    cpu->cycles += 2;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x0892);
    rt_retf(cpu, 0);
}

void story7_089d(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; CALL 08BAh
    cpu->cycles += 6;
    save_all(cpu);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, story7_08ba, 0x08A7);
    // MOV BL,[089Ch]; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, rt_read8(cpu, cpu->ds, STORY7_FLAG_10));
    if (service(cpu, 0x0A, 0x08B1)) return;
    // XOR byte [089Ch],1; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    rt_write8(cpu, cpu->ds, STORY7_FLAG_10, rt_flags_szp8(cpu, rt_read8(cpu, cpu->ds, STORY7_FLAG_10) ^ 1));
    restore_all(cpu);
    rt_ret(cpu, 0);
}

void story7_08ba(CpuState* cpu) {
    // INC byte [CS:226Bh]; AND byte [CS:226Bh],7; XOR AH,AH; MOV SI,1ADFh;
    // MOV AL,[CS:226Bh]; SHR AX,2; SHL AX,1; MOV DL,0FFh; MOV CX,3
    cpu->cycles += 9;
    set_cs_byte(cpu, STORY7_CELL_PHASE, rt_flags_inc8(cpu, cs_byte(cpu, STORY7_CELL_PHASE)));
    set_cs_byte(cpu, STORY7_CELL_PHASE, rt_flags_szp8(cpu, cs_byte(cpu, STORY7_CELL_PHASE) & 7));
    cpu->si = STORY7_CELLS;
    cpu->ax = cs_byte(cpu, STORY7_CELL_PHASE);
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->cx = 3;
    do {
        // cell: PUSH CX; PUSH AX; PUSH SI; PUSH DX; ADD SI,AX; MOV SI,[CS:SI]; MOV AX,25h; CALL call_host
        cpu->cycles += 8;
        story7_push16(cpu, cpu->cx);
        story7_push16(cpu, cpu->ax);
        story7_push16(cpu, cpu->si);
        story7_push16(cpu, cpu->dx);
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        cpu->si = cs_word(cpu, cpu->si);
        if (service(cpu, 0x25, 0x08E7)) return;
        // POP DX; DEC DL; POP SI; ADD SI,4; POP AX; POP CX; LOOP cell
        cpu->cycles += 7;
        cpu->dx = story7_pop16(cpu);
        rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
        cpu->si = story7_pop16(cpu);
        cpu->si = rt_flags_add16(cpu, cpu->si, 4);
        cpu->ax = story7_pop16(cpu);
        cpu->cx = story7_pop16(cpu);
        rt_poll(cpu, 0x08F0);
    } while (--cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The texts: SI, DI, BX, CX, DX of each call of the text service.
const Story7Build story7_japanese_build = {{
    {STORY7_TEXT_1, 0x14, 0x0109, 0x14, 0x0305, 0x0966},
    {STORY7_TEXT_2, 0x32, 0x0112, 0x02, 0x0103, 0x0986},
    {STORY7_TEXT_3, 0x14, 0x0212, 0x02, 0x0303, 0x09A6},
    {STORY7_TEXT_4, 0x32, 0x0111, 0x04, 0x0103, 0x09C6},
}};

void story7_08f3(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story7_04f2, 0x08F6);
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x08FC)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,0BA2h; MOV CX,0; MOV DX,0B96h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ds = cpu->cs;
    cpu->bx = STORY7_SCENE_14_BX;
    cpu->cx = 0;
    cpu->dx = STORY7_SCENE_14_DX;
    if (service(cpu, 0x0E, 0x090F)) return;
    // MOV word [CS:2],09DFh; MOV DL,1; MOV AX,2Fh; CALL call_host
    cpu->cycles += 4;
    set_cs_word(cpu, STORY_EVENT_ENTRY, 0x09DF);
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2F, 0x091E)) return;
    // MOV CX,14h; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x14;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x092A)) return;
    // Services 7, 75 and 31
    static const uint16_t three[3][2] = {{7, 0x0930}, {0x4B, 0x0936}, {0x1F, 0x093C}};
    if (services(cpu, three, 3)) return;
    if (storylib_wait_frames(cpu, &story7_lib, 0x78, 0x0946, 0x0947)) return;
    if (storylib_texts(cpu, &story7_lib, story7_build(cpu)->texts, STORY7_TEXTS)) return;
    if (storylib_wait_frames(cpu, &story7_lib, 0x14, 0x09D3, 0x09D4)) return;
    // XOR DL,DL; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (service(cpu, 0x2F, 0x09DE)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
