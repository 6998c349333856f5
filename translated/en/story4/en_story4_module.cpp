// The English build's fourth story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story4/en_story4.h"
#include "translated/programs/programs.h"

const Story4Build story4_english_build = {
    {{STORY4_TEXT_1, 0x14, 0x020D, 0x0C, 0x0303, 0x079D},
     {EN_STORY4_TEXT_2, 0x32, 0x0112, 0x02, 0x0103, 0x07BD},
     {EN_STORY4_TEXT_3, 0x14, 0x020D, 0x0C, 0x0303, 0x07DD}},
    {EN_STORY4_SCENE_TEXT, 0x32, 0x0109, 0x14, 0x0105, 0x0971},
};

// Bytes 0-1, the main entry word, do not count in the signature.
const ModuleDescriptor en_story4_module = {"en/STORY4.COM", STORY4_IMAGE, story4_entries,
                                           0x1efe7c0952bdecc0ull, &story4_module,
                                           &story4_english_build, &story4_lib};
