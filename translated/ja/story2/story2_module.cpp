// The descriptor of "STORY2.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story2/story2.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Each wrapper below that needs overlay values hands this record to the shared library. Its
// function pointers lead back to those same wrappers, so a service requested by the scene code
// arrives at story2_0544 with this layout again. The initialisers are positional: offsets and
// functions must keep the order of StoryLibLayout's fields.
const StoryLibLayout story2_lib = {
    0x0544, STORY2_CAMERA_EVENT_TABLE,
    STORY2_INTRO_14_BX, STORY2_INTRO_14_DX, STORY2_INTRO_24_DX, STORY2_INTRO_17_DX,
    STORY2_PATTERN_DATA, 0x09E0, 0x09E9, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story2_0544, story2_0560, story2_057f, story2_05ac, story2_05cd,
    story2_06ec, story2_06fa, 0x0C01, story2_0c01,
};

// Holds a pointer to story2_lib, so the ring code needs only this record. 9Fh is the upper limit
// of the sprite's y word.
const StoryRingLayout story2_ring = {
    &story2_lib, 0x0D39, 0x28, 0x52, STORY2_SPRITE_X, STORY2_SPRITE_Y, STORY2_SPRITE_STEP, 0x9F,
};

void story2_0544(CpuState* cpu) { storylib_call_host(cpu, &story2_lib); }
void story2_0560(CpuState* cpu) { storylib_save_host_regs(cpu, &story2_lib); }
void story2_057f(CpuState* cpu) { storylib_reset_host_record(cpu, &story2_lib); }
void story2_05ac(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story2_lib); }
void story2_05cd(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story2_lib); }
void story2_0622(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story2_lib); }
void story2_062f(CpuState* cpu) { storylib_scene_intro(cpu, &story2_lib, STORYLIB_INTRO_FROM_START); }
void story2_0682(CpuState* cpu) { storylib_call_service_44(cpu, &story2_lib); }
void story2_06ec(CpuState* cpu) { storylib_phase_offset_add(cpu, &story2_lib); }
void story2_06fa(CpuState* cpu) { storylib_phase_offset_sub(cpu, &story2_lib); }
// The library's main routine with this overlay's callee 0C01h.
void story2_09e0(CpuState* cpu) { storylib_main_routine(cpu, &story2_lib); }
// Takes no layout because a bare RETF uses no overlay data; 0BB6h ends on this same instruction
// but performs it inline.
void story2_0c00(CpuState* cpu) { storylib_far_return(cpu); }
void story2_0d39(CpuState* cpu) { storylib_ring_event(cpu, &story2_ring); }

// The cast is unchecked, so a build's record must be a Story2Build. story2_text_scene dereferences
// the result without a null test, relying on the fatal stop for an unknown program.
const Story2Build* story2_build(CpuState* cpu) {
    return (const Story2Build*)rt_program_build(cpu, &story2_module);
}

const ModuleEntry story2_entries[] = {RT_ENTRY_ROWS(STORY2_ENTRIES, story2) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story2_module = {"STORY2.COM", STORY2_IMAGE, story2_entries,
                                        0xcf36ee33274aaae4ull, nullptr, &story2_japanese_build,
                                        &story2_lib};
