// The scene code of "STORY10.COM" translated so far: the start routine,
// the two object hooks and the finale routine. The hooks are far-called by the tenth stage's
// overlay through the far pointer written into an object record; they
// write through CS only, so they work whatever DS the caller has.
#include "translated/ja/story10/story10.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story10_lib, n, return_ip);
}

}  // namespace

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
