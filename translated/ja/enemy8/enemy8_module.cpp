// The descriptor of "ENEMY8.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy8/enemy8.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy8_entries[] = {RT_ENTRY_ROWS(ENEMY8_ENTRIES, enemy8) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy8_lib = {0x3113, 0x3EA0, 0x371F};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy8_module = {"ENEMY8.COM", 0, 0x6b93c3f9b673b9ceull, 0xFFC003FFu,
                                        enemy8_entries, 0x74dfa06c4a1a05b6ull, nullptr, nullptr,
                                        &enemy8_lib};
