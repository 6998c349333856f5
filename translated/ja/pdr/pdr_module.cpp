// The PCM driver's descriptor and its entry table.
#include "translated/ja/pdr/pdr.h"
#include "translated/programs/programs.h"

const ModuleEntry pdr_entries[] = {RT_ENTRY_ROWS(PDR_ENTRIES, pdr) RT_ENTRY_END};

const ModuleDescriptor pdr_module = {"PDR.COM", 0x100, 0x00d4c38e4e3e6ee1ull, 0xFFFFFFFFu,
                                     pdr_entries, 0xdaba36d88ea2fd16ull};
