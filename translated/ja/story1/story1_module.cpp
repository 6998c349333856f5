// The descriptor of "STORY1.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story1/story1.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Binds the shared story library to this overlay: each thin wrapper passes a layout record to a
// storylib routine, which finds the overlay's offsets there. The record also holds pointers back
// to some of these wrappers, so library code can call them at their addresses here. Values are
// positional: swapping two offsets, such as service 14's BX and DX, would still compile.
const StoryLibLayout story1_lib = {
    0x0508, STORY1_CAMERA_EVENT_TABLE,
    STORY1_INTRO_14_BX, STORY1_INTRO_14_DX, STORY1_INTRO_24_DX, STORY1_INTRO_17_DX,
    STORY1_PATTERN_DATA, 0x0865, 0x086E, 0x0712, STORYLIB_919_XOR_DX, 0x05F0, 0x0000,
    story1_0508, story1_0524, story1_0543, story1_0570, story1_0591,
    story1_06b0, story1_06be, 0x0990, story1_0990,
};

// Its first member links to story1_lib, so the ring routine gets both records through one pointer.
const StoryRingLayout story1_ring = {
    &story1_lib, 0x0A6A, 0x28, 0x52, STORY1_SPRITE_X, STORY1_SPRITE_Y, STORY1_SPRITE_STEP, 175,
};

void story1_0508(CpuState* cpu) { storylib_call_host(cpu, &story1_lib); }
void story1_0524(CpuState* cpu) { storylib_save_host_regs(cpu, &story1_lib); }
void story1_0543(CpuState* cpu) { storylib_reset_host_record(cpu, &story1_lib); }
void story1_0570(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story1_lib); }
void story1_0591(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story1_lib); }
void story1_05e6(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story1_lib); }
void story1_05f3(CpuState* cpu) { storylib_scene_intro(cpu, &story1_lib, STORYLIB_INTRO_FROM_START); }
// Enters the same routine as 05F3h at its service 14 step, so a jump to 0606h skips what comes
// before.
void story1_0606(CpuState* cpu) { storylib_scene_intro(cpu, &story1_lib, STORYLIB_INTRO_FROM_SERVICE_14); }
void story1_0639(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story1_lib); }
void story1_0646(CpuState* cpu) { storylib_call_service_44(cpu, &story1_lib); }
void story1_06b0(CpuState* cpu) { storylib_phase_offset_add(cpu, &story1_lib); }
void story1_06be(CpuState* cpu) { storylib_phase_offset_sub(cpu, &story1_lib); }
void story1_0712(CpuState* cpu) { storylib_reset_then_services_9_19(cpu, &story1_lib); }
void story1_0865(CpuState* cpu) { storylib_main_routine(cpu, &story1_lib); }
void story1_086e(CpuState* cpu) { storylib_far_return(cpu); }
void story1_0a6a(CpuState* cpu) { storylib_ring_event(cpu, &story1_ring); }

const Story1Build* story1_build(CpuState* cpu) {
    // The cast is unchecked: every build's descriptor must carry a Story1Build, as story1_099e
    // reads texts from the result without a null test.
    return (const Story1Build*)rt_program_build(cpu, &story1_module);
}

// Rows expand from STORY1_ENTRIES, so a new row there also needs its story1_ function defined.
const ModuleEntry story1_entries[] = {RT_ENTRY_ROWS(STORY1_ENTRIES, story1) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story1_module = {"STORY1.COM", STORY1_IMAGE, story1_entries,
                                        0x34f7dba2ec13544bull, nullptr, &story1_japanese_build,
                                        &story1_lib};
