// The descriptor of "ENEMY4.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy4/enemy4.h"
#include "translated/programs/programs.h"

const ModuleEntry enemy4_entries[] = {RT_ENTRY_ROWS(ENEMY4_ENTRIES, enemy4) RT_ENTRY_END};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy4_module = {"ENEMY4.COM", ENEMY4_IMAGE, enemy4_entries,
                                        0x84060e5873322cabull};
