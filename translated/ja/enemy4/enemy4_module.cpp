// The descriptor of "ENEMY4.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy4/enemy4.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy4_entries[] = {RT_ENTRY_ROWS(ENEMY4_ENTRIES, enemy4) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy4_lib = {0x2E59, 0x3EC9, 0x3479};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy4_module = {"ENEMY4.COM", ENEMY4_IMAGE, enemy4_entries,
                                        0x84060e5873322cabull, nullptr, nullptr,
                                        &enemy4_lib};
