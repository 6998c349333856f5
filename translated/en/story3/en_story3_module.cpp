// The English build's third story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story3/en_story3.h"
#include "translated/programs/programs.h"

const Story3Build story3_english_build = {{
    {STORY3_TEXT_1, 0x14, 0x0112, 2, 0x0305, 0x099B},
    {EN_STORY3_TEXT_2, 0x32, 0x0212, 2, 0x0103, 0x09BB},
    {EN_STORY3_TEXT_3, 0x14, 0x0312, 2, 0x0303, 0x09DB},
    {EN_STORY3_TEXT_4, 0x32, 0x0212, 2, 0x0103, 0x09FB},
}};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story3_module = {"en/STORY3.COM", STORY3_IMAGE, story3_entries,
                                           0x7eef1e4be9fec85full, &story3_module,
                                           &story3_english_build, &story3_lib};
