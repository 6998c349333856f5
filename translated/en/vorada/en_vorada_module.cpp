// The English build's visual-scene overlay: the Japanese overlay's signature
// and entry table (every code hash is taken from the user's file, so each
// build checks its own bytes), its own name and build record.
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

static_assert((int)EN_VORADA_ENTRY_COUNT == (int)VORADA_ENTRY_COUNT, "one entry set for both builds");

const ModuleDescriptor en_vorada_module = {"en/VORADA.COM", VORADA_IMAGE, vorada_entries,
                                           0xfd1dbf6a00c0cb9dull, &vorada_module,
                                           &vorada_english_build};

// Scripts 1, 4, 5 and 6 at their English offsets; the CG code 1A00h below
// the converted one; all sixteen lines of the single-byte glyph (the space's
// pattern, which the pair path has just fetched); a cell 16 pixels on; the
// pauses after the comma, question mark and full stop and the Japanese ones,
// which the lead 82h never meets.
const VoradaBuild vorada_english_build = {
    {0x0632, 0x143B, 0x1800, 0x1A0D, 0x1E02, 0x2201, 0x2911}, 0x1A00, 16, 2,
    {0x822C, 0x823F, 0x822E, 0x8149, 0x8140}, {0x8142, 0x8144}, vorada_en_char_lead,
    vorada_en_sjis_to_jis};
