// The descriptor of "ENEMY1.COM" and its entry table.
#include "translated/ja/enemy1/enemy1.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy1_entries[] = {RT_ENTRY_ROWS(ENEMY1_ENTRIES, enemy1) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy1_lib = {0x2F97, 0x42CB, 0x3639};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy1_module = {"ENEMY1.COM", 0, 0x02a535a0288c5963ull, 0xFFC003FFu,
                                        enemy1_entries, 0xdb4b2aaa97a3e3e8ull, nullptr, nullptr,
                                        &enemy1_lib};
