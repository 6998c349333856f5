// The descriptor of "STORY9.COM": the story library's values at this overlay's
// base, the library's entries and the table.
#include "translated/ja/story9/story9.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Binds the shared story library to this overlay. One layout record holds the overlay's data
// offsets, code offsets and entry functions, and the thin wrappers below hand it to the library
// routines, so the scene code and the library work on the same image. The descriptor at the end
// ties together signature, entry table, build record and layout.
const StoryLibLayout story9_lib = {
    0x0508, STORY9_CAMERA_EVENT_TABLE,
    STORY9_INTRO_14_BX, STORY9_INTRO_14_DX, STORY9_INTRO_24_DX, STORY9_INTRO_17_DX,
    STORY9_PATTERN_DATA, 0x0C4B, 0x0C54, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story9_0508, story9_0524, story9_0543, story9_0570, story9_0591,
    story9_06b0, story9_06be, 0x0C55, story9_0c55,
};

// Expects the service number in AX; the start routine's entry at 0C00h calls it with whatever AX
// then holds.
void story9_0508(CpuState* cpu) { storylib_call_host(cpu, &story9_lib); }
void story9_0524(CpuState* cpu) { storylib_save_host_regs(cpu, &story9_lib); }
void story9_0543(CpuState* cpu) { storylib_reset_host_record(cpu, &story9_lib); }
void story9_0570(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story9_lib); }
void story9_0591(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story9_lib); }
void story9_05e6(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story9_lib); }
void story9_05f3(CpuState* cpu) { storylib_scene_intro(cpu, &story9_lib, STORYLIB_INTRO_FROM_START); }
void story9_0639(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story9_lib); }
void story9_0646(CpuState* cpu) { storylib_call_service_44(cpu, &story9_lib); }
void story9_06b0(CpuState* cpu) { storylib_phase_offset_add(cpu, &story9_lib); }
void story9_06be(CpuState* cpu) { storylib_phase_offset_sub(cpu, &story9_lib); }
// The start routine writes 0C4Bh to the word at CS:0, so this offset must agree there, in the
// layout and in the entry list.
void story9_0c4b(CpuState* cpu) { storylib_main_routine(cpu, &story9_lib); }
void story9_0c54(CpuState* cpu) { storylib_far_return(cpu); }

// The cast relies on the descriptor's untyped build pointer being a Story9Build; the closing takes
// its nine text rows from here.
const Story9Build* story9_build(CpuState* cpu) {
    return (const Story9Build*)rt_program_build(cpu, &story9_module);
}

const ModuleEntry story9_entries[] = {RT_ENTRY_ROWS(STORY9_ENTRIES, story9) RT_ENTRY_END};

// Bytes 0-1, the main entry word, do not count in the signature.
const ModuleDescriptor story9_module = {"STORY9.COM", STORY9_IMAGE, story9_entries,
                                        0xf11c4ce92187b8e6ull, nullptr, &story9_japanese_build,
                                        &story9_lib};
