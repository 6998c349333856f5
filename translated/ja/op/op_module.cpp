// The opening's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

RT_DEFINE_PROGRAM_HELPERS(op)

__attribute__((noinline)) void op_set_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x80);
}
__attribute__((noinline)) void op_set_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x8000);
}

// All 105 entries in address order.
static const ModuleEntry op_entries[] = {RT_ENTRY_ROWS(OP_ENTRIES, op) RT_ENTRY_END};
static_assert(RT_ENTRY_COUNT(OP_ENTRIES) == 105, "the Japanese table");

const ModuleDescriptor op_module = {"OP.COM", OP_IMAGE, op_entries, 0xe45d942869dc9594ull};
