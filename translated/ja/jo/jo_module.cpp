// The main program's descriptor and its entry table.
#include "translated/ja/jo/jo.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

// All 404 entries in address order.
const ModuleEntry jo_entries[] = {RT_ENTRY_ROWS(JO_ENTRIES, jo) RT_ENTRY_END};

const JoBuild jo_japanese_build = {0x47E0, 4, 4, nullptr};

const JoBuild* jo_build(CpuState* cpu) {
    return (const JoBuild*)rt_program_build(cpu, &jo_module);
}

const ModuleDescriptor jo_module = {"JO.EXE", JO_IMAGE, jo_entries, 0x79af906d79ba33a0ull, nullptr,
                                    &jo_japanese_build};
