// The music driver's descriptor and its entry table.
// No code hash of the driver is known here: every entry's hash and length are
// taken at start-up from the verified "PMDB2.COM" (the instructions up to and
// including the first JMP, RET or IRET, at most 8 bytes).
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

static const ModuleEntry pmdb2_entries[] = {RT_ENTRY_ROWS(PMDB2_ENTRIES, pmdb2) RT_ENTRY_END};

const ModuleDescriptor pmdb2_module = {"PMDB2.COM", 0x100, 0x25c7ae2ab3cde1d2ull, 0xFFFEFFFFu,
                                       pmdb2_entries, 0xf848c7e4f8f81b64ull};
