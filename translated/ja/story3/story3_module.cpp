// The descriptor of "STORY3.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story3/story3.h"
#include "translated/modules/modules.h"

const StoryLibLayout story3_lib = {
    "STORY3.COM", 0x04E4, 0x002A,
    0x0BDD, 0x0BD3, 0x0C1A, 0x0C11,
    0x0000, 0x0881, 0x088A, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story3_04e4, story3_0500, story3_051f, story3_054c, story3_056d,
    nullptr, nullptr, 0x088B, nullptr,
};

void story3_04e4(CpuState* cpu) { storylib_call_host(cpu, &story3_lib); }
void story3_0500(CpuState* cpu) { storylib_save_host_regs(cpu, &story3_lib); }
void story3_051f(CpuState* cpu) { storylib_reset_host_record(cpu, &story3_lib); }
void story3_054c(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story3_lib); }
void story3_056d(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story3_lib); }
void story3_05c2(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story3_lib); }
void story3_05cf(CpuState* cpu) { storylib_scene_intro(cpu, &story3_lib, STORYLIB_INTRO_FROM_START); }
void story3_0615(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story3_lib); }
void story3_0880(CpuState* cpu) { storylib_far_return(cpu); }
void story3_0881(CpuState* cpu) { storylib_main_routine(cpu, &story3_lib); }
void story3_088a(CpuState* cpu) { storylib_far_return(cpu); }

const ModuleEntry story3_entries[] = {RT_ENTRY_ROWS(STORY3_ENTRIES, story3) RT_ENTRY_END};

const ModuleDescriptor story3_module = {"STORY3.COM", 0, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0u, story3_entries};
