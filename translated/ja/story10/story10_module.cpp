// The descriptor of "STORY10.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story10/story10.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

const StoryLibLayout story10_lib = {
    0x0522, STORY10_CAMERA_EVENT_TABLE,
    0x11DF, 0x11D5, 0x123A, 0x122E,
    0x0000, 0x0B69, 0x0B72, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story10_0522, story10_053e, story10_055d, story10_058a, story10_05ab,
    nullptr, nullptr, 0x0F4B, story10_0f4b,
};

const StoryRingLayout story10_ring = {
    &story10_lib, 0x0FA3, 0x28, 0x52, STORY10_SPRITE_X, STORY10_SPRITE_Y, STORY10_SPRITE_STEP, 0xAF,
};

void story10_0522(CpuState* cpu) { storylib_call_host(cpu, &story10_lib); }
void story10_053e(CpuState* cpu) { storylib_save_host_regs(cpu, &story10_lib); }
void story10_055d(CpuState* cpu) { storylib_reset_host_record(cpu, &story10_lib); }
void story10_058a(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story10_lib); }
void story10_05ab(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story10_lib); }
void story10_0600(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story10_lib); }
void story10_060d(CpuState* cpu) { storylib_scene_intro(cpu, &story10_lib, STORYLIB_INTRO_FROM_START); }
void story10_0652(CpuState* cpu) { storylib_near_return(cpu); }
// The main routine's callee is 0F4Bh, a lone near return (the start
// routine calls it as well): CALL 0F4Bh is E8 D9 03 at 0B6Fh, which gives
// 0B69h its stated hash with E8 D2 F9 E8 3C FA E8 D9.
void story10_0b69(CpuState* cpu) { storylib_main_routine(cpu, &story10_lib); }
void story10_0f4b(CpuState* cpu) { storylib_near_return(cpu); }
void story10_0fa3(CpuState* cpu) { storylib_ring_event(cpu, &story10_ring); }

const Story10Build* story10_build(CpuState* cpu) {
    return (const Story10Build*)rt_program_build(cpu, &story10_module);
}

const ModuleEntry story10_entries[] = {RT_ENTRY_ROWS(STORY10_ENTRIES, story10) RT_ENTRY_END};

const ModuleDescriptor story10_module = {"STORY10.COM", STORY10_IMAGE, story10_entries,
                                         0x57ece8f2326a7483ull, nullptr, &story10_japanese_build,
                                         &story10_lib};
