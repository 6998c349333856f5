// The descriptor of "STORY8.COM": the story library's values at this overlay's
// base, the library's entries and the table.
#include "translated/ja/story8/story8.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Binds the shared story library to this overlay. The layout constants carry the overlay's offsets
// and near routines, and the one-line wrappers hand them to the library, so the scene code reaches
// library routines through their story8 offsets. The descriptor joins the image signature, the
// entry table and the Japanese build's record.
const StoryLibLayout story8_lib = {
    0x04F4, STORY8_CAMERA_EVENT_TABLE,
    STORY8_INTRO_14_BX, STORY8_INTRO_14_DX, STORY8_INTRO_24_DX, STORY8_INTRO_17_DX,
    0x0000, 0x0000, 0x0000, 0x0000, STORYLIB_919_NONE, 0x0000, 0x0000,
    story8_04f4, story8_0510, story8_052f, nullptr, story8_057d,
    nullptr, nullptr, 0x0000, nullptr,
};

// Shares story8_lib, so the ring works on the same library base as the scenes; 0x9F is 159, the
// sprite's y limit.
const StoryRingLayout story8_ring = {
    &story8_lib, 0x0C7A, 0x28, 0x52, STORY8_SPRITE_X, STORY8_SPRITE_Y, STORY8_SPRITE_STEP, 0x9F,
};

void story8_04f4(CpuState* cpu) { storylib_call_host(cpu, &story8_lib); }
void story8_0510(CpuState* cpu) { storylib_save_host_regs(cpu, &story8_lib); }
void story8_052f(CpuState* cpu) { storylib_reset_host_record(cpu, &story8_lib); }
void story8_057d(CpuState* cpu) { storylib_dispatch_camera_events(cpu, &story8_lib); }
// SI must be loaded before the call: 0770h passes 06F0h in it.
void story8_05d2(CpuState* cpu) { storylib_service_0_local_ds(cpu, &story8_lib); }
void story8_05df(CpuState* cpu) { storylib_scene_intro(cpu, &story8_lib, STORYLIB_INTRO_FROM_START); }
// The closing stores 0A5Eh as the event entry, so later event calls return at once.
void story8_0a5e(CpuState* cpu) { storylib_far_return(cpu); }
void story8_0c7a(CpuState* cpu) { storylib_ring_event(cpu, &story8_ring); }

// The cast holds only if every build registers a Story8Build record.
const Story8Build* story8_build(CpuState* cpu) {
    return (const Story8Build*)rt_program_build(cpu, &story8_module);
}

const ModuleEntry story8_entries[] = {RT_ENTRY_ROWS(STORY8_ENTRIES, story8) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor story8_module = {"STORY8.COM", STORY8_IMAGE, story8_entries,
                                        0x5f173612cd976e12ull, nullptr, &story8_japanese_build,
                                        &story8_lib};
