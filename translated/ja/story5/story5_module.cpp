// The descriptor of "STORY5.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story5/story5.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// No library main routine: the main entry word names the overlay's own 09A5h.
const StoryLibLayout story5_lib = {
    0x0526, STORY5_CAMERA_EVENT_TABLE,
    STORY5_INTRO_14_BX, STORY5_INTRO_14_DX, STORY5_INTRO_24_DX, STORY5_INTRO_17_DX,
    0x0000, 0x0000, 0x0000, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story5_0526, story5_0542, story5_0561, nullptr, story5_05af,
    nullptr, nullptr, 0x0000, nullptr,
};

// The ring's centre is (28h, 52h); its single sprite falls to y 9Fh.
const StoryRingLayout story5_ring = {
    &story5_lib, 0x0B43, 0x28, 0x52, STORY5_SPRITE_X, STORY5_SPRITE_Y, STORY5_SPRITE_STEP, 0x9F,
};

void story5_0526(CpuState* cpu) { storylib_call_host(cpu, &story5_lib); }
void story5_0542(CpuState* cpu) { storylib_save_host_regs(cpu, &story5_lib); }
void story5_0561(CpuState* cpu) { storylib_reset_host_record(cpu, &story5_lib); }
void story5_05af(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story5_lib); }
void story5_0604(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story5_lib); }
void story5_0611(CpuState* cpu) { storylib_scene_intro(cpu, &story5_lib, STORYLIB_INTRO_FROM_START); }
void story5_0657(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story5_lib); }
void story5_0a05(CpuState* cpu) { storylib_far_return(cpu); }
void story5_0b43(CpuState* cpu) { storylib_ring_event(cpu, &story5_ring); }
void story5_0c09(CpuState* cpu) { storylib_ring_fall(cpu, &story5_ring); }

const Story5Build* story5_build(CpuState* cpu) {
    return (const Story5Build*)rt_program_build(cpu, &story5_module);
}

const ModuleEntry story5_entries[] = {RT_ENTRY_ROWS(STORY5_ENTRIES, story5) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story5_module = {"STORY5.COM", STORY5_IMAGE, story5_entries,
                                        0x37c3e811641ed361ull, nullptr, &story5_japanese_build,
                                        &story5_lib};
