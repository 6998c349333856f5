// The descriptor of "en/ENEMY4.COM": its twin's signature and mask, the
// twin's list expanded for the English build.
#include "translated/en/enemy4/en_enemy4.h"
#include "translated/modules/modules.h"

const ModuleEntry en_enemy4_entries[] = {RT_ENTRY_EN_ROWS(ENEMY4_ENTRIES, enemy4) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor en_enemy4_module = {"en/ENEMY4.COM", 0, 0x18c470f37a94358cull, 0xFFC003FFu, en_enemy4_entries};
