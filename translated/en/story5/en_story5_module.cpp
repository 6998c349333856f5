// The English build's fifth story overlay: the Japanese signature, the
// Japanese rows with 0B0Eh's English hash, its own name and build record.
#include "translated/en/story5/en_story5.h"
#include "translated/programs/programs.h"

static_assert(EN_STORY5_ENTRY_COUNT == 30, "the Japanese rows");

const Story5Build story5_english_build = {{
    {STORY5_TEXT_1, 0x14, 0x0213, 0x00, 0x0305, 0x0A8A},
    {EN_STORY5_TEXT_2, 0x32, 0x0105, 0x1C, 0x0103, 0x0AAA},
    {STORY5_TEXT_3, 0x14, 0x0411, 0x04, 0x0303, 0x0ACA},
    {EN_STORY5_TEXT_4, 0x32, 0x0213, 0x00, 0x0103, 0x0AEA},
    {EN_STORY5_TEXT_5, 0x14, 0x030F, 0x08, 0x0303, 0x0B0A},
    {EN_STORY5_TEXT_6, 0x32, 0x0107, 0x18, 0x0103, 0x0B2A},
}};

static const ModuleEntry en_story5_entries[] = {RT_ENTRY_EN_ROWS(STORY5_ENTRIES, story5) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story5_module = {"en/STORY5.COM", STORY5_IMAGE, en_story5_entries,
                                           0x1fdbe5e8004ac582ull, &story5_module,
                                           &story5_english_build, &story5_lib};
