// The English build's ninth story overlay: the Japanese signature and table
// (every row the Japanese function and hash), its own name and build record.
#include "translated/en/story9/en_story9.h"
#include "translated/programs/programs.h"

const Story9Build story9_english_build = {{
    {0x32AA, 0x14, 0x010D, 0x12, 0x0C03, 0x0A86},
    {EN_STORY9_TEXT_2, 0x14, 0x0112, 2, 0x0303, 0x0AA6},
    {EN_STORY9_TEXT_3, 0x32, 0x0113, 0, 0x0103, 0x0AC6},
    {EN_STORY9_TEXT_4, 0x14, 0x0212, 2, 0x0303, 0x0AE6},
    {EN_STORY9_TEXT_5, 0x32, 0x0103, 0x1C, 0x0103, 0x0B06},
    {EN_STORY9_TEXT_6, 0x14, 0x0311, 4, 0x0303, 0x0B26},
    {EN_STORY9_TEXT_7, 0x32, 0x0103, 0x20, 0x0103, 0x0B46},
    {EN_STORY9_TEXT_8, 0x14, 0x0312, 2, 0x0303, 0x0B66},
    {EN_STORY9_TEXT_9, 0x14, 0x010B, 0x10, 0x0303, 0x0B86},
}};

// Bytes 0-1, the main entry word, do not count in the signature.
const ModuleDescriptor en_story9_module = {"en/STORY9.COM", STORY9_IMAGE, story9_entries,
                                           0x6a41819139002b02ull, &story9_module,
                                           &story9_english_build, &story9_lib};
