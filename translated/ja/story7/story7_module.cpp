// The descriptor of "STORY7.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story7/story7.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

const StoryLibLayout story7_lib = {
    0x04D6, STORY7_CAMERA_EVENT_TABLE,
    STORY7_INTRO_14_BX, STORY7_INTRO_14_DX, STORY7_INTRO_24_DX, STORY7_INTRO_17_DX,
    0x0000, 0x0892, 0x089B, 0x06AF, STORYLIB_919_MOV_CX_DX, 0x0730, 0x00C0,
    story7_04d6, story7_04f2, story7_0511, story7_053e, story7_055f,
    nullptr, nullptr, 0x089D, story7_089d,
};

// The ring's centre is (32h, 52h); its single sprite is picked by service 3.
const StoryRingLayout story7_ring = {
    &story7_lib, 0x09DF, 0x32, 0x52, STORY7_SPRITE_X, STORY7_SPRITE_Y, STORY7_SPRITE_STEP, 0x9F,
};

void story7_04d6(CpuState* cpu) { storylib_call_host(cpu, &story7_lib); }
void story7_04f2(CpuState* cpu) { storylib_save_host_regs(cpu, &story7_lib); }
void story7_0511(CpuState* cpu) { storylib_reset_host_record(cpu, &story7_lib); }
void story7_053e(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story7_lib); }
void story7_055f(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story7_lib); }
void story7_05b4(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story7_lib); }
void story7_05c1(CpuState* cpu) { storylib_scene_intro(cpu, &story7_lib, STORYLIB_INTRO_FROM_START); }
void story7_0607(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story7_lib); }
void story7_06af(CpuState* cpu) { storylib_reset_then_services_9_19(cpu, &story7_lib); }
void story7_0892(CpuState* cpu) { storylib_main_routine(cpu, &story7_lib); }
void story7_089b(CpuState* cpu) { storylib_far_return(cpu); }
void story7_09df(CpuState* cpu) { storylib_ring_event_picked(cpu, &story7_ring); }

const Story7Build* story7_build(CpuState* cpu) {
    return (const Story7Build*)rt_program_build(cpu, &story7_module);
}

const ModuleEntry story7_entries[] = {RT_ENTRY_ROWS(STORY7_ENTRIES, story7) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story7_module = {"STORY7.COM", STORY7_IMAGE, story7_entries,
                                        0x03ab6e8c4aada12bull, nullptr, &story7_japanese_build,
                                        &story7_lib};
