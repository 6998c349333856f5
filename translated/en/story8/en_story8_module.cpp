// The English build's eighth story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story8/en_story8.h"
#include "translated/programs/programs.h"

const Story8Build story8_english_build = {{
    {STORY8_TEXT_1, 0x32, 0x0112, 2, 0x0103, 0x0BE1},
    {EN_STORY8_TEXT_2, 0x14, 0x0111, 4, 0x0305, 0x0C01},
    {EN_STORY8_TEXT_3, 0x32, 0x0211, 4, 0x0103, 0x0C21},
    {EN_STORY8_TEXT_4, 0x14, 0x0210, 6, 0x0303, 0x0C41},
    {STORY8_TEXT_5, 0x32, 0x0312, 2, 0x0103, 0x0C61},
}};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story8_module = {"en/STORY8.COM", STORY8_IMAGE, story8_entries,
                                           0x86c77bf4a088c521ull, &story8_module,
                                           &story8_english_build, &story8_lib};
