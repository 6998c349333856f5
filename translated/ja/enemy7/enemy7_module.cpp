// The descriptor of "ENEMY7.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy7/enemy7.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy7_entries[] = {RT_ENTRY_ROWS(ENEMY7_ENTRIES, enemy7) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy7_lib = {0x2BF9, 0x37CF, 0x31B9};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy7_module = {"ENEMY7.COM", 0, 0xade5b9cebbfd9731ull, 0xFFC003FFu,
                                        enemy7_entries, 0x793de526f56eeedfull, nullptr, nullptr,
                                        &enemy7_lib};
