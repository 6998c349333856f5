// The effect driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(ppsdrv)

__attribute__((noinline)) uint8_t ppsdrv_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}

static const ModuleEntry ppsdrv_entries[] = {RT_ENTRY_ROWS(PPSDRV_ENTRIES, ppsdrv) RT_ENTRY_END};

const ModuleDescriptor ppsdrv_module = {"PPSDRV.COM", 0x100, 0xff133e923db167d3ull, 0xFFFFFFFFu,
                                        ppsdrv_entries, 0x89f2fca7301fc729ull};
