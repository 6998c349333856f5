// The English build's sixth story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story6/en_story6.h"
#include "translated/programs/programs.h"

const Story6Build story6_english_build = {{
    {STORY6_TEXT_1, 0x32, 0x0105, 0x1E, 0x0103, 0x0ACC}, {EN_STORY6_TEXT_2, 0x14, 0x0213, 0x00, 0x0305, 0x0AEC},
    {EN_STORY6_TEXT_3, 0x32, 0x020C, 0x0E, 0x0103, 0x0B0C}, {EN_STORY6_TEXT_4, 0x14, 0x0111, 0x04, 0x0303, 0x0B2C},
    {EN_STORY6_TEXT_5, 0x32, 0x0102, 0x24, 0x0103, 0x0B4C}, {EN_STORY6_TEXT_6, 0x14, 0x0212, 0x02, 0x0303, 0x0B6C},
    {EN_STORY6_TEXT_7, 0x32, 0x0312, 0x02, 0x0103, 0x0B8C},
}};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story6_module = {"en/STORY6.COM", STORY6_IMAGE, story6_entries,
                                           0xc28dce289a2f55c2ull, &story6_module,
                                           &story6_english_build, &story6_lib};
