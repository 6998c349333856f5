// The descriptor of "en/ENEMY9.COM": its twin's signature and mask, the
// twin's list expanded for the English build.
#include "translated/en/enemy9/en_enemy9.h"
#include "translated/programs/programs.h"

const ModuleEntry en_enemy9_entries[] = {RT_ENTRY_EN_ROWS(ENEMY9_ENTRIES, enemy9) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
// The enemy library stands at its twin's offsets: the twin's layout.
const ModuleDescriptor en_enemy9_module = {"en/ENEMY9.COM", ENEMY9_IMAGE, en_enemy9_entries,
                                           0xf4852cdff0254da9ull, &enemy9_module,
                                           nullptr, &enemy9_lib};
