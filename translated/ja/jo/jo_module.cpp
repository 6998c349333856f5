// The main program's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/jo/jo.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(jo)

__attribute__((noinline)) uint8_t jo_set_flags8(CpuState* cpu, uint8_t r) {
    uint16_t f = rt_flags_zsp(r, 0x80);
    cpu->flags |= f;
    return (uint8_t)(f & RT_PF);
}
__attribute__((noinline)) uint8_t jo_set_flags16(CpuState* cpu, uint16_t r) {
    uint16_t f = rt_flags_zsp(r, 0x8000);
    cpu->flags |= f;
    return (uint8_t)(f & RT_PF);
}
__attribute__((noinline)) uint16_t jo_adc8(CpuState* cpu, uint8_t a, uint8_t b, uint8_t carry) {
    uint16_t sum = (uint16_t)(a + b + (carry ? 1 : 0));
    rt_flags_addw(cpu, a, b, carry ? 1 : 0, 0x80);
    return sum;
}
__attribute__((noinline)) uint8_t jo_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}
__attribute__((noinline)) uint16_t jo_cmp16(CpuState* cpu, uint16_t a, uint16_t b) {
    return rt_flags_sub16(cpu, a, b);
}

// All 404 entries in address order.
const ModuleEntry jo_entries[] = {RT_ENTRY_ROWS(JO_ENTRIES, jo) RT_ENTRY_END};

const JoBuild jo_japanese_build = {0x47E0, 4, 4, nullptr};

const JoBuild* jo_build(CpuState* cpu) {
    return (const JoBuild*)rt_program_build(cpu, &jo_module);
}

const ModuleDescriptor jo_module = {"JO.EXE", JO_IMAGE, jo_entries, 0x79af906d79ba33a0ull, nullptr,
                                    &jo_japanese_build};
