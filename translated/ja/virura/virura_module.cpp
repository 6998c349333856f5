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

static inline uint16_t string_step(const CpuState* cpu, uint16_t size) {
    return (cpu->flags & RT_DF) ? (uint16_t)-size : size;
}

// Word by word in order, so that an overlapping move repeats what it copied.
void virura_rep_movsw(CpuState* cpu) {
    uint16_t step = string_step(cpu, 2);
    cpu->cycles += cpu->cx;
    for (; cpu->cx; cpu->cx--) {
        virura_write16(cpu, cpu->es, cpu->di, virura_read16(cpu, cpu->ds, cpu->si));
        cpu->si = (uint16_t)(cpu->si + step);
        cpu->di = (uint16_t)(cpu->di + step);
    }
}

#define F RT_CODE_HASH_FROM_FILE
#define VIRURA_ROW_(off, fn, role, hash, len) {0, off, fn, hash, len},
const ModuleEntry virura_entries[] = {
    VIRURA_ENTRY_LIST(VIRURA_ROW_)
    {0, 0, nullptr, 0, 0},
};
#undef VIRURA_ROW_
#undef F

const ModuleDescriptor virura_module = {"VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFu,
                                        virura_entries};
