// The driver's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/virura/virura.h"
#include "translated/modules/modules.h"

RT_DEFINE_PROGRAM_HELPERS(virura)

__attribute__((noinline)) void virura_set_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x80);
}
__attribute__((noinline)) void virura_set_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x8000);
}
__attribute__((noinline)) uint8_t virura_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}
__attribute__((noinline)) uint16_t virura_cmp16(CpuState* cpu, uint16_t a, uint16_t b) {
    return rt_flags_sub16(cpu, a, b);
}
__attribute__((noinline)) void virura_cmp8_10h(CpuState* cpu, uint8_t a) {
    rt_flags_sub8(cpu, a, 0x10);
}
__attribute__((noinline)) uint8_t virura_sbb8(CpuState* cpu, uint8_t a, uint8_t b, int carry) {
    return (uint8_t)rt_flags_subw(cpu, a, b, carry ? 1u : 0u, 0x80);
}

const ModuleEntry virura_entries[] = {RT_ENTRY_ROWS(VIRURA_ENTRIES, virura) RT_ENTRY_END};

const ModuleDescriptor virura_module = {"VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                                        virura_entries};
