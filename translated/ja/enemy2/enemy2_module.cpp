// The descriptor of "ENEMY2.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy2/enemy2.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy2_entries[] = {RT_ENTRY_ROWS(ENEMY2_ENTRIES, enemy2) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy2_lib = {0x3137, 0x3C69, 0x36DF};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy2_module = {"ENEMY2.COM", 0, 0xee7c246b0d2df3f0ull, 0xFFC003FFu,
                                        enemy2_entries, 0x07c03f94b844a31eull, nullptr, nullptr,
                                        &enemy2_lib};
