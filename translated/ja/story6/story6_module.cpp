// The descriptor of "STORY6.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story6/story6.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

const StoryLibLayout story6_lib = {
    0x0512, STORY6_CAMERA_EVENT_TABLE,
    STORY6_INTRO_14_BX, STORY6_INTRO_14_DX, STORY6_INTRO_24_DX, STORY6_INTRO_17_DX,
    0x0000, 0x0970, 0x0979, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story6_0512, story6_052e, story6_054d, nullptr, story6_059b,
    nullptr, nullptr, 0x0A0D, story6_0a0d,
};

// The ring's centre is (28h, 52h); its single sprite falls to y 175.
const StoryRingLayout story6_ring = {
    &story6_lib, 0x0BA5, 0x28, 0x52, STORY6_SPRITE_X, STORY6_SPRITE_Y, STORY6_SPRITE_STEP, 175,
};

void story6_0512(CpuState* cpu) { storylib_call_host(cpu, &story6_lib); }
void story6_052e(CpuState* cpu) { storylib_save_host_regs(cpu, &story6_lib); }
void story6_054d(CpuState* cpu) { storylib_reset_host_record(cpu, &story6_lib); }
void story6_059b(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story6_lib); }
void story6_05f0(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story6_lib); }
void story6_05fd(CpuState* cpu) { storylib_scene_intro(cpu, &story6_lib, STORYLIB_INTRO_FROM_START); }
void story6_0643(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story6_lib); }
void story6_0970(CpuState* cpu) { storylib_main_routine(cpu, &story6_lib); }
void story6_0979(CpuState* cpu) { storylib_far_return(cpu); }
void story6_0ba5(CpuState* cpu) { storylib_ring_event(cpu, &story6_ring); }

const Story6Build* story6_build(CpuState* cpu) {
    return (const Story6Build*)rt_program_build(cpu, &story6_module);
}

const ModuleEntry story6_entries[] = {RT_ENTRY_ROWS(STORY6_ENTRIES, story6) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story6_module = {"STORY6.COM", STORY6_IMAGE, story6_entries,
                                        0x1e08ae8743aa3466ull, nullptr, &story6_japanese_build,
                                        &story6_lib};
