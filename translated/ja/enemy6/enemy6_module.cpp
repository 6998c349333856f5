// The descriptor of "ENEMY6.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy6/enemy6.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy6_entries[] = {RT_ENTRY_ROWS(ENEMY6_ENTRIES, enemy6) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy6_lib = {0x2D2B, 0x3D66, 0x3303};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy6_module = {"ENEMY6.COM", 0, 0xff114e7c9f7ddc70ull, 0xFFC003FFu,
                                        enemy6_entries, 0xf96a28d530624af9ull, nullptr, nullptr,
                                        &enemy6_lib};
