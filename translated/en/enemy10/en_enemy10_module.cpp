// The descriptor of "en/ENEMY10.COM": its twin's signature and mask, the
// twin's list expanded for the English build.
#include "translated/en/enemy10/en_enemy10.h"
#include "translated/programs/programs.h"

const ModuleEntry en_enemy10_entries[] = {RT_ENTRY_EN_ROWS(ENEMY10_ENTRIES, enemy10) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
// The enemy library stands at its twin's offsets: the twin's layout.
const ModuleDescriptor en_enemy10_module = {"en/ENEMY10.COM", ENEMY10_IMAGE, en_enemy10_entries,
                                            0x1f3a9958800e4264ull, &enemy10_module,
                                            nullptr, &enemy10_lib};
