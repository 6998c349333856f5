// The driver's descriptor and its entry table.
#include "translated/ja/virura/virura.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// Joins the entry table, the image's identity and this build's values in one descriptor, through
// which the running build's record is found.
const ModuleEntry virura_entries[] = {RT_ENTRY_ROWS(VIRURA_ENTRIES, virura) RT_ENTRY_END};

const ViruraBuild virura_build_ja = {{0x1F, 0x7D, 0x20}, 0};

const ViruraBuild* virura_build(const CpuState* cpu) {
    // The cast must match the record type in the descriptor's last field.
    return (const ViruraBuild*)rt_program_build(cpu, &virura_module);
}

const ModuleDescriptor virura_module = {"VIRURA.COM", VIRURA_IMAGE, virura_entries,
                                        0x985be88731ae52eeull, nullptr, &virura_build_ja};
