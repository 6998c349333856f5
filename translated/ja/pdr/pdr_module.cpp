// The PCM driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/pdr/pdr.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(pdr)

__attribute__((noinline)) void pdr_set_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x80);
}
__attribute__((noinline)) uint8_t pdr_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}

const ModuleEntry pdr_entries[] = {RT_ENTRY_ROWS(PDR_ENTRIES, pdr) RT_ENTRY_END};

const ModuleDescriptor pdr_module = {"PDR.COM", 0x100, 0x00d4c38e4e3e6ee1ull, 0xFFFFFFFFu,
                                     pdr_entries, 0xdaba36d88ea2fd16ull};
