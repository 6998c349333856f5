// The descriptor of "STORY5.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story5/story5.h"
#include "translated/modules/modules.h"

const StoryLibLayout story5_lib = {
    "STORY5.COM", 0x0526, 0x006E,
    0x126C, 0x1262, 0x12B5, 0x12AC,
    0x0000, 0x0000, 0x0000, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story5_0526, story5_0542, story5_0561, nullptr, story5_05af,
    nullptr, nullptr, 0x0000, nullptr,
};

void story5_0526(CpuState* cpu) { storylib_call_host(cpu, &story5_lib); }
void story5_0542(CpuState* cpu) { storylib_save_host_regs(cpu, &story5_lib); }
void story5_0561(CpuState* cpu) { storylib_reset_host_record(cpu, &story5_lib); }
void story5_05af(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story5_lib); }
void story5_0604(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story5_lib); }
void story5_0611(CpuState* cpu) { storylib_scene_intro(cpu, &story5_lib, STORYLIB_INTRO_FROM_START); }
void story5_0657(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story5_lib); }
void story5_0a05(CpuState* cpu) { storylib_far_return(cpu); }

const ModuleEntry story5_entries[] = {RT_ENTRY_ROWS(STORY5_ENTRIES, story5) RT_ENTRY_END};

const ModuleDescriptor story5_module = {"STORY5.COM", 0, 0x4f6b609c325a44e9ull, 0xFFFFFFF0u, story5_entries};
