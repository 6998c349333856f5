// The descriptor of "STORY4.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story4/story4.h"
#include "translated/modules/modules.h"

const StoryLibLayout story4_lib = {
    "STORY4.COM", 0x04EE, 0x0034,
    0x0BA1, 0x0B97, 0x0BC7, 0x0BBE,
    0x0C2F, 0x08A3, 0x08AC, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story4_04ee, story4_050a, story4_0529, story4_0556, story4_0577,
    story4_0696, story4_06a4, 0x08AD, nullptr,
};

void story4_04ee(CpuState* cpu) { storylib_call_host(cpu, &story4_lib); }
void story4_050a(CpuState* cpu) { storylib_save_host_regs(cpu, &story4_lib); }
void story4_0529(CpuState* cpu) { storylib_reset_host_record(cpu, &story4_lib); }
void story4_0556(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story4_lib); }
void story4_0577(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story4_lib); }
void story4_05cc(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story4_lib); }
void story4_05d9(CpuState* cpu) { storylib_scene_intro(cpu, &story4_lib, STORYLIB_INTRO_FROM_START); }
void story4_061f(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story4_lib); }
void story4_062c(CpuState* cpu) { storylib_call_service_44(cpu, &story4_lib); }
void story4_0696(CpuState* cpu) { storylib_phase_offset_add(cpu, &story4_lib); }
void story4_06a4(CpuState* cpu) { storylib_phase_offset_sub(cpu, &story4_lib); }
void story4_08a3(CpuState* cpu) { storylib_main_routine(cpu, &story4_lib); }
void story4_08ac(CpuState* cpu) { storylib_far_return(cpu); }

const ModuleEntry story4_entries[] = {RT_ENTRY_ROWS(STORY4_ENTRIES, story4) RT_ENTRY_END};

const ModuleDescriptor story4_module = {"STORY4.COM", 0, 0x7c29eac96ab97958ull, 0xFFFFFFFCu, story4_entries};
