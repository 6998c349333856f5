// The driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/virura/virura.h"
#include "runtime/core/registry.h"
#include "translated/modules/modules.h"

RT_DEFINE_PROGRAM_HELPERS(virura)

GRPSVC_DEFINE_FLAG_HELPERS(virura)

const ModuleEntry virura_entries[] = {RT_ENTRY_ROWS(VIRURA_ENTRIES, virura) RT_ENTRY_END};

const ViruraBuild virura_build_ja = {{0x1F, 0x7D, 0x20}};

const ViruraBuild* virura_build(const CpuState* cpu) {
    return rt_build_is_english(cpu, "VIRURA.COM") ? &virura_build_en : &virura_build_ja;
}

const ModuleDescriptor virura_module = {"VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                                        virura_entries};
