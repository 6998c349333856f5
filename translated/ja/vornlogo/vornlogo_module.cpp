// The logo program's descriptor: its 72 entry addresses, sorted by segment
// and offset. The code hashes known here are stated; the others are taken at
// start-up from the verified program file (RT_CODE_HASH_FROM_FILE).
#include "translated/ja/vornlogo/vornlogo.h"
#include "translated/programs/programs.h"

const ModuleEntry vornlogo_entries[] = {RT_ENTRY_ROWS(VORNLOGO_ENTRIES, vornlogo) RT_ENTRY_END};

const ModuleDescriptor vornlogo_module = {"VORNLOGO.EXE", 0, 0x3220016c1558b02bull, 0xFFFFFFFFu,
                                          vornlogo_entries, 0x1f6b57da976a97fcull};
