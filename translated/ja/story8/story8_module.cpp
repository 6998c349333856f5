// The descriptor of "STORY8.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story8/story8.h"
#include "translated/modules/modules.h"

const StoryLibLayout story8_lib = {
    "STORY8.COM", 0x04F4, 0x003C,
    0x0E75, 0x0E6B, 0x0EB2, 0x0EA9,
    0x0000, 0x0000, 0x0000, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story8_04f4, story8_0510, story8_052f, nullptr, story8_057d,
    nullptr, nullptr, 0x0000, nullptr,
};

void story8_04f4(CpuState* cpu) { storylib_call_host(cpu, &story8_lib); }
void story8_0510(CpuState* cpu) { storylib_save_host_regs(cpu, &story8_lib); }
void story8_052f(CpuState* cpu) { storylib_reset_host_record(cpu, &story8_lib); }
void story8_057d(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story8_lib); }
void story8_05d2(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story8_lib); }
void story8_05df(CpuState* cpu) { storylib_scene_intro(cpu, &story8_lib, STORYLIB_INTRO_FROM_START); }
void story8_0a5e(CpuState* cpu) { storylib_far_return(cpu); }

const ModuleEntry story8_entries[] = {RT_ENTRY_ROWS(STORY8_ENTRIES, story8) RT_ENTRY_END};

const ModuleDescriptor story8_module = {"STORY8.COM", 0, 0x50687562b8edb4e2ull, 0xFFFFFFF0u, story8_entries};
