// The logo program's descriptor: its 72 entry addresses, sorted by segment
// and offset. The code hashes known here are stated; the others are taken at
// start-up from the verified program file (RT_CODE_HASH_FROM_FILE).
#include "translated/ja/vornlogo/vornlogo.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(vornlogo)

__attribute__((noinline)) void vornlogo_set_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags = (uint16_t)((cpu->flags & ~(RT_ZF | RT_SF | RT_PF)) | rt_flags_zsp(r, 0x8000));
}

__attribute__((noinline)) uint16_t vornlogo_add16(CpuState* cpu, uint16_t a, uint16_t b,
                                                  unsigned carry_in) {
    return (uint16_t)rt_flags_addw(cpu, a, b, carry_in ? 1 : 0, 0x8000);
}

__attribute__((noinline)) uint16_t vornlogo_cmp16(CpuState* cpu, uint16_t a, uint16_t b) {
    return rt_flags_sub16(cpu, a, b);
}

__attribute__((noinline)) uint16_t vornlogo_add16_4(CpuState* cpu, uint16_t a) {
    return rt_flags_add16(cpu, a, 4);
}

const ModuleEntry vornlogo_entries[] = {RT_ENTRY_ROWS(VORNLOGO_ENTRIES, vornlogo) RT_ENTRY_END};

const ModuleDescriptor vornlogo_module = {"VORNLOGO.EXE", 0, 0x3220016c1558b02bull, 0xFFFFFFFFu,
                                          vornlogo_entries, 0x1f6b57da976a97fcull};
