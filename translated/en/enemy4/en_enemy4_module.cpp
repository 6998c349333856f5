// The descriptor of "en/ENEMY4.COM": its twin's signature and mask, the
// twin's list expanded for the English build.
#include "translated/en/enemy4/en_enemy4.h"
#include "translated/programs/programs.h"

const ModuleEntry en_enemy4_entries[] = {RT_ENTRY_EN_ROWS(ENEMY4_ENTRIES, enemy4) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
// The enemy library stands at its twin's offsets: the twin's layout.
const ModuleDescriptor en_enemy4_module = {"en/ENEMY4.COM", ENEMY4_IMAGE, en_enemy4_entries,
                                           0x71b6e2fd8ec59b83ull, &enemy4_module,
                                           nullptr, &enemy4_lib};
