// The descriptor of "STORY7.COM": the story library's values at this overlay's
// base and its entries.
#include "translated/ja/story7/story7.h"
#include "translated/modules/modules.h"

const StoryLibLayout story7_lib = {
    "STORY7.COM", 0x04D6, 0x0016,
    0x0B8C, 0x0B82, 0x0BC9, 0x0BC0,
    0x0000, 0x0892, 0x089B, 0x06AF, STORYLIB_919_MOV_CX_DX, 0x0730, 0x00C0,
    story7_04d6, story7_04f2, story7_0511, story7_053e, story7_055f,
    nullptr, nullptr, 0x089D, nullptr,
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

const ModuleEntry story7_entries[] = {RT_ENTRY_ROWS(STORY7_ENTRIES, story7) RT_ENTRY_END};

const ModuleDescriptor story7_module = {"STORY7.COM", 0, 0x87f2591fe2652597ull, 0xFFFFFFF0u, story7_entries};
