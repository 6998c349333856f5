// The descriptor of "STORY3.COM": the story library's values at this
// overlay's base, the library's entries and the table.
#include "translated/ja/story3/story3.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Binds the shared story library to this overlay: thin wrappers hand it the CPU state with a
// constant layout, which holds this image's offsets and the functions it may call back. The entry
// list supplies the table, and the descriptor ties that to the layout and a build record.
const StoryLibLayout story3_lib = {
    0x04E4, STORY3_CAMERA_EVENT_TABLE,
    STORY3_INTRO_14_BX, STORY3_INTRO_14_DX, STORY3_INTRO_24_DX, STORY3_INTRO_17_DX,
    0x0000, 0x0881, 0x088A, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story3_04e4, story3_0500, story3_051f, story3_054c, story3_056d,
    nullptr, nullptr, 0x088B, story3_088b,
};

// 0A14h must match the ring event's row in the entry list; text_scene passes the same offset.
const StoryRingLayout story3_ring = {
    &story3_lib, 0x0A14, 0x28, 0x52, STORY3_SPRITE_X, STORY3_SPRITE_Y, STORY3_SPRITE_STEP, 0xAF,
};

void story3_04e4(CpuState* cpu) { storylib_call_host(cpu, &story3_lib); }
void story3_0500(CpuState* cpu) { storylib_save_host_regs(cpu, &story3_lib); }
void story3_051f(CpuState* cpu) { storylib_reset_host_record(cpu, &story3_lib); }
void story3_054c(CpuState* cpu) { storylib_reset_host_record_short(cpu, &story3_lib); }
void story3_056d(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story3_lib); }
void story3_05c2(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story3_lib); }
void story3_05cf(CpuState* cpu) { storylib_scene_intro(cpu, &story3_lib, STORYLIB_INTRO_FROM_START); }
void story3_0615(CpuState* cpu) { storylib_reset_then_service_7(cpu, &story3_lib); }
// Shares its body with 088Ah, since both entries are a lone RETF.
void story3_0880(CpuState* cpu) { storylib_far_return(cpu); }
// The start routine stores 0881h in the image's word 0, so later calls through that word arrive
// here.
void story3_0881(CpuState* cpu) { storylib_main_routine(cpu, &story3_lib); }
void story3_088a(CpuState* cpu) { storylib_far_return(cpu); }
void story3_0a14(CpuState* cpu) { storylib_ring_event(cpu, &story3_ring); }

// The cast is unchecked, so each build's registered record must be a Story3Build; text_scene
// dereferences the result without a null test.
const Story3Build* story3_build(CpuState* cpu) {
    return (const Story3Build*)rt_program_build(cpu, &story3_module);
}

const ModuleEntry story3_entries[] = {RT_ENTRY_ROWS(STORY3_ENTRIES, story3) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story3_module = {"STORY3.COM", STORY3_IMAGE, story3_entries,
                                        0xe1171d5282f4991cull, nullptr, &story3_japanese_build,
                                        &story3_lib};
