// The descriptor of "ENEMY9.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy9/enemy9.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy9_entries[] = {RT_ENTRY_ROWS(ENEMY9_ENTRIES, enemy9) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy9_lib = {0x2CCF, 0x3DA4, 0x3311};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy9_module = {"ENEMY9.COM", ENEMY9_IMAGE, enemy9_entries,
                                        0xb89112f76e459ec4ull, nullptr, nullptr,
                                        &enemy9_lib};
