// The driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/virura/virura.h"
#include "translated/modules/modules.h"

RT_DEFINE_PROGRAM_HELPERS(virura)

GRPSVC_DEFINE_FLAG_HELPERS(virura)

const ModuleEntry virura_entries[] = {RT_ENTRY_ROWS(VIRURA_ENTRIES, virura) RT_ENTRY_END};

const ModuleDescriptor virura_module = {"VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                                        virura_entries};
