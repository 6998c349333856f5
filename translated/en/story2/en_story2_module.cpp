// The English build's second story overlay: the Japanese signature, the
// Japanese rows and hashes with the two English-only rows (their hashes
// from the English file), its own name and build record.
#include "translated/en/story2/en_story2.h"
#include "translated/programs/programs.h"

static_assert(EN_STORY2_ENTRY_COUNT == 41, "the Japanese rows and 0920h, 0D2Eh");

const Story2Build story2_english_build = {{
    {STORY2_TEXT_1, 0x14, 0x0210, 6, 0x0305, 0x0CC0},
    {EN_STORY2_TEXT_2, 0x32, 0x0211, 4, 0x0103, 0x0CE0},
    {EN_STORY2_TEXT_3, 0x14, 0x0310, 6, 0x0303, 0x0D00},
    {EN_STORY2_TEXT_4, 0x32, 0x0212, 2, 0x0103, 0x0D20},
}};

// The closing entered at its service-16 call: the registers the arriving
// code set up for it.
void en_story2_0920(CpuState* cpu) { story2_at_0920(cpu); }
// The scene's last wait entered at its LOOP, with the CX it finds.
void en_story2_0d2e(CpuState* cpu) { story2_text_scene(cpu, STORYSCENE_AT_LAST_LOOP); }

static const ModuleEntry en_story2_entries[] = {RT_ENTRY_EN_ROWS(STORY2_ENTRIES, story2) RT_ENTRY_END};

// Bytes 0-3, the two entry words, do not count in the signature.
const ModuleDescriptor en_story2_module = {"en/STORY2.COM", STORY2_IMAGE, en_story2_entries,
                                           0x0654d112e913c543ull, &story2_module,
                                           &story2_english_build, &story2_lib};
