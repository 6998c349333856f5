// The English build's seventh story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story7/en_story7.h"
#include "translated/programs/programs.h"

const Story7Build story7_english_build = {{
    {STORY7_TEXT_1, 0x14, 0x0109, 0x14, 0x0305, 0x0966},
    {EN_STORY7_TEXT_2, 0x32, 0x0112, 0x02, 0x0103, 0x0986},
    {EN_STORY7_TEXT_3, 0x14, 0x0212, 0x02, 0x0303, 0x09A6},
    {EN_STORY7_TEXT_4, 0x32, 0x0111, 0x04, 0x0103, 0x09C6},
}};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story7_module = {"en/STORY7.COM", STORY7_IMAGE, story7_entries,
                                           0xa0518798a81c0144ull, &story7_module,
                                           &story7_english_build, &story7_lib};
