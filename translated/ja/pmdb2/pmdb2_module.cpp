// The music driver's descriptor, its entry table and its out-of-line helpers.
// No code hash of the driver is known here: every entry's hash and length are
// taken at start-up from the verified "PMDB2.COM" (the instructions up to and
// including the first JMP, RET or IRET, at most 8 bytes).
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(pmdb2)

__attribute__((noinline)) void pmdb2_set_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x80);
}
__attribute__((noinline)) void pmdb2_set_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x8000);
}
__attribute__((noinline)) uint8_t pmdb2_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}
__attribute__((noinline)) uint16_t pmdb2_cmp16(CpuState* cpu, uint16_t a, uint16_t b) {
    return rt_flags_sub16(cpu, a, b);
}
__attribute__((noinline)) void pmdb2_sti_poll(CpuState* cpu) { rt_after_sti(cpu); }

static const ModuleEntry pmdb2_entries[] = {RT_ENTRY_ROWS(PMDB2_ENTRIES, pmdb2) RT_ENTRY_END};

const ModuleDescriptor pmdb2_module = {"PMDB2.COM", 0x100, 0x25c7ae2ab3cde1d2ull, 0xFFFEFFFFu,
                                       pmdb2_entries, 0xf848c7e4f8f81b64ull};
