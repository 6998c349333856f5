// The English build's tenth story overlay: the Japanese signature, the
// Japanese rows with 0706h's English hash, its own name and build record.
#include "translated/en/story10/en_story10.h"
#include "translated/programs/programs.h"

const Story10Build story10_english_build = {{
    {STORY10_TEXT_0706, 0x14, 0x0113, 0, 0x0C03, 0x0713},       // 06F0h
    {EN_STORY10_TEXT_0717, 0x14, 0x0210, 6, 0x0303, 0x073A},    // 0717h
    {EN_STORY10_TEXT_073E, 0x14, 0x020F, 8, 0x0303, 0x0761},    // 073Eh
    {EN_STORY10_TEXT_08F5_1, 0x14, 0x020E, 0x0A, 0x0303, 0x0918},  // 08F5h, five texts
    {EN_STORY10_TEXT_08F5_2, 0x32, 0x020B, 0x10, 0x0103, 0x0938},
    {EN_STORY10_TEXT_08F5_3, 0x14, 0x0310, 6, 0x0303, 0x0958},
    {EN_STORY10_TEXT_08F5_4, 0x14, 0x0112, 2, 0x0C03, 0x0978},
    {EN_STORY10_TEXT_08F5_5, 0x14, 0x0112, 2, 0x0303, 0x0998},
}};

static_assert(EN_STORY10_ENTRY_COUNT == 33, "the Japanese rows");

static const ModuleEntry en_story10_entries[] = {RT_ENTRY_EN_ROWS(STORY10_ENTRIES, story10) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story10_module = {"en/STORY10.COM", STORY10_IMAGE, en_story10_entries,
                                            0xcf3daa49d8612a7aull, &story10_module,
                                            &story10_english_build, &story10_lib};
