// The scene code of "STORY10.COM" translated so far: the two object hooks
// and the finale routine. The hooks are far-called by the tenth stage's
// overlay through the far pointer written into an object record; they
// write through CS only, so they work whatever DS the caller has.
#include "translated/ja/story10/story10.h"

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

static const StoryTextScene story10_finale_layout = {
    &story10_lib, 0x0F4C, STORY10_FINALE_14_BX, STORY10_FINALE_14_DX, 0x0FA3, 0xA0, 0,
};

void story10_0f4c(CpuState* cpu) {
    // The scene with texts up to its texts: services 32, 14, 47, 4, 7, 75,
    // 31, the event entry to the ring and 120 frame waits; then RETF.
    if (storylib_text_scene_head(cpu, &story10_finale_layout)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
