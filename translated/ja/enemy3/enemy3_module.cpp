// The descriptor of "ENEMY3.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy3/enemy3.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy3_entries[] = {RT_ENTRY_ROWS(ENEMY3_ENTRIES, enemy3) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy3_lib = {0x2D87, 0x3BDD, 0x3311};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy3_module = {"ENEMY3.COM", 0, 0x0f9469c3ca16ec98ull, 0xFFC003FFu,
                                        enemy3_entries, 0xc81400963e619074ull, nullptr, nullptr,
                                        &enemy3_lib};
