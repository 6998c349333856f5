// The descriptor of "ENEMY5.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy5/enemy5.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy5_entries[] = {RT_ENTRY_ROWS(ENEMY5_ENTRIES, enemy5) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy5_lib = {0x30A3, 0x43D0, 0x37B5};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy5_module = {"ENEMY5.COM", 0, 0xf3de1d0237d4bc85ull, 0xFFC003FFu,
                                        enemy5_entries, 0xf88c6fc95171a95eull, nullptr, nullptr,
                                        &enemy5_lib};
