// The effect driver's descriptor and its entry table.
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

static const ModuleEntry ppsdrv_entries[] = {RT_ENTRY_ROWS(PPSDRV_ENTRIES, ppsdrv) RT_ENTRY_END};

const ModuleDescriptor ppsdrv_module = {"PPSDRV.COM", 0x100, 0xff133e923db167d3ull, 0xFFFFFFFFu,
                                        ppsdrv_entries, 0x89f2fca7301fc729ull};
