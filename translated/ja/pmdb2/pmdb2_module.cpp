// The music driver's descriptor, its entry table and its out-of-line helpers.
// No code hash of the driver is known here: every entry's hash and length are
// taken at start-up from the verified "PMDB2.COM" (the instructions up to and
// including the first JMP, RET or IRET, at most 8 bytes).
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/modules/modules.h"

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

#define PMDB2_ROW_E(off, fn) {0, off, fn, RT_CODE_HASH_FROM_FILE, RT_CODE_LEN_FROM_FILE},
#define PMDB2_ROW_R(off, fn, role) PMDB2_ROW_E(off, fn)

static const ModuleEntry pmdb2_entries[] = {
    PMDB2_ENTRIES(PMDB2_ROW_E, PMDB2_ROW_R)
    {0, 0, nullptr, 0, 0},
};

const ModuleDescriptor pmdb2_module = {"PMDB2.COM", 0x100, 0x25c7ae2ab3cde1d2ull, 0xFFFEFFFFu,
                                       pmdb2_entries};
