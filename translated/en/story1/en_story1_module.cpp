// The English build's first story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story1/en_story1.h"
#include "translated/programs/programs.h"

const Story1Build story1_english_build = {{
    {STORY1_TEXT_1, 0x14, 0x0110, 6, 0x0305, 0x0A11},
    {EN_STORY1_TEXT_2, 0x32, 0x030F, 8, 0x0103, 0x0A31},
    {STORY1_TEXT_3, 0x14, 0x0311, 4, 0x0303, 0x0A51},
}};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story1_module = {"en/STORY1.COM", STORY1_IMAGE, story1_entries,
                                           0xdd512fe90c34a85cull, &story1_module,
                                           &story1_english_build, &story1_lib};
