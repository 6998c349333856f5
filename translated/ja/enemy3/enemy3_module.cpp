// The descriptor of "ENEMY3.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy3/enemy3.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy3_entries[] = {RT_ENTRY_ROWS(ENEMY3_ENTRIES, enemy3) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy3_module = {"ENEMY3.COM", 0, 0x0f9469c3ca16ec98ull, 0xFFC003FFu,
                                        enemy3_entries, 0xc81400963e619074ull};
