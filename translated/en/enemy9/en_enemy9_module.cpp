// The descriptor of "en/ENEMY9.COM": its twin's signature and mask, the
// twin's list expanded for the English build.
#include "translated/en/enemy9/en_enemy9.h"
#include "translated/modules/modules.h"

const ModuleEntry en_enemy9_entries[] = {RT_ENTRY_EN_ROWS(ENEMY9_ENTRIES, enemy9) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor en_enemy9_module = {"en/ENEMY9.COM", 0, 0x307c1f3cfdd615e8ull, 0xFFC003FFu, en_enemy9_entries};
