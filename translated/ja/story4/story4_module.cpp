// The descriptor of "STORY4.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story4/story4.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Binds the shared story library to this overlay: one layout record carries the overlay's offsets
// and routine pointers, and thin wrappers pass it to the library code. The record points back at
// several of those wrappers and at the scene code's per-frame routine, so offsets and pointers
// must agree with the entry list. The entry table and the build lookup both hang on the module
// descriptor.
const StoryLibLayout story4_lib = {
    0x04EE, STORY4_CAMERA_EVENT_TABLE,
    STORY4_INTRO_14_BX, STORY4_INTRO_14_DX, STORY4_INTRO_24_DX, STORY4_INTRO_17_DX,
    STORY4_PATTERN_DATA, 0x08A3, 0x08AC, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story4_04ee, story4_050a, story4_0529, story4_0556, story4_0577,
    story4_0696, story4_06a4, 0x08AD, story4_08ad,
};

void story4_04ee(CpuState* cpu) { storylib_call_host(cpu, &story4_lib); }
void story4_050a(CpuState* cpu) { storylib_save_host_regs(cpu, &story4_lib); }
void story4_0529(CpuState* cpu) { storylib_reset_host_record(cpu, &story4_lib); }
void story4_0556(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story4_lib); }
void story4_0577(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story4_lib); }
// Absent from the layout: the start routine hands this wrapper to storylib_start_services as an
// argument.
void story4_05cc(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story4_lib); }
void story4_05d9(CpuState* cpu) { storylib_scene_intro(cpu, &story4_lib, STORYLIB_INTRO_FROM_START); }
void story4_061f(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story4_lib); }
void story4_062c(CpuState* cpu) { storylib_call_service_44(cpu, &story4_lib); }
void story4_0696(CpuState* cpu) { storylib_phase_offset_add(cpu, &story4_lib); }
void story4_06a4(CpuState* cpu) { storylib_phase_offset_sub(cpu, &story4_lib); }
// Start stores 08A3h in the main entry word at CS:0, so this address must stay equal to the
// layout's.
void story4_08a3(CpuState* cpu) { storylib_main_routine(cpu, &story4_lib); }
void story4_08ac(CpuState* cpu) { storylib_far_return(cpu); }

const Story4Build* story4_build(CpuState* cpu) {
    // The cast is unchecked, so each build must register a Story4Build as its record.
    return (const Story4Build*)rt_program_build(cpu, &story4_module);
}

const ModuleEntry story4_entries[] = {RT_ENTRY_ROWS(STORY4_ENTRIES, story4) RT_ENTRY_END};

// Bytes 0-1, the main entry word, do not count in the signature; the event
// entry word, which the overlay never writes, does.
const ModuleDescriptor story4_module = {"STORY4.COM", STORY4_IMAGE, story4_entries,
                                        0x5a8b6861396c2a0bull, nullptr, &story4_japanese_build,
                                        &story4_lib};
