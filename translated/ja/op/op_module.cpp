// The opening's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/op/op.h"
#include "translated/ja/op/op_second_half_entries.inc"
#include "translated/modules/modules.h"

RT_DEFINE_PROGRAM_HELPERS(op)

__attribute__((noinline)) void op_set_flags8(CpuState* cpu, uint8_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x80);
}
__attribute__((noinline)) void op_set_flags16(CpuState* cpu, uint16_t r) {
    cpu->flags |= rt_flags_zsp(r, 0x8000);
}
__attribute__((noinline)) uint8_t op_cmp8(CpuState* cpu, uint8_t a, uint8_t b) {
    return rt_flags_sub8(cpu, a, b);
}
__attribute__((noinline)) uint16_t op_cmp16(CpuState* cpu, uint16_t a, uint16_t b) {
    return rt_flags_sub16(cpu, a, b);
}

static inline uint16_t string_step(const CpuState* cpu, uint16_t size) {
    return (cpu->flags & RT_DF) ? (uint16_t)-size : size;
}

void op_lodsb(CpuState* cpu) {
    op_set_al(cpu, op_read8(cpu, cpu->ds, cpu->si));
    cpu->si = (uint16_t)(cpu->si + string_step(cpu, 1));
}

void op_lodsw(CpuState* cpu) {
    cpu->ax = op_read16(cpu, cpu->ds, cpu->si);
    cpu->si = (uint16_t)(cpu->si + string_step(cpu, 2));
}

void op_stosb(CpuState* cpu) {
    op_write8(cpu, cpu->es, cpu->di, op_al(cpu));
    cpu->di = (uint16_t)(cpu->di + string_step(cpu, 1));
}

void op_rep_stosw(CpuState* cpu) {
    uint16_t step = string_step(cpu, 2);
    cpu->cycles += cpu->cx;
    for (; cpu->cx; cpu->cx--) {
        op_write16(cpu, cpu->es, cpu->di, cpu->ax);
        cpu->di = (uint16_t)(cpu->di + step);
    }
}

// Word by word in order, so that overlapping areas repeat what was copied.
void op_rep_movsw(CpuState* cpu) {
    uint16_t step = string_step(cpu, 2);
    cpu->cycles += cpu->cx;
    for (; cpu->cx; cpu->cx--) {
        op_write16(cpu, cpu->es, cpu->di, op_read16(cpu, cpu->ds, cpu->si));
        cpu->si = (uint16_t)(cpu->si + step);
        cpu->di = (uint16_t)(cpu->di + step);
    }
}

#define E(off, fn, hash, len) {0, off, fn, hash, len}
#define F RT_CODE_HASH_FROM_FILE

// All 105 entries in address order; the rows of the pictures, text layer
// and scenes come from op_second_half_entries.inc.
static const ModuleEntry op_entries[] = {
    E(0x0100, op_0100, 0x2cc71da7a6606487ull, 8),
    E(0x0277, op_0277, F, 8),
    E(0x0299, op_0299, F, 8),
    E(0x02EB, op_02eb, F, 8),
    E(0x02F3, op_02f3, F, 8),
    E(0x02FB, op_02fb, F, 8),
    E(0x0344, op_0344, F, 8),
    E(0x0367, op_0367, 0xaf64824c8603069eull, 1),
    E(0x0368, op_0368, 0xaf64824c8603069eull, 1),
    E(0x0369, op_0369, 0xaf64824c8603069eull, 1),
    E(0x036B, op_036b, F, 8),
    E(0x03A4, op_03a4, 0xaf64864c86030d6aull, 1),
    E(0x04AE, op_04ae, F, 5),
    E(0x04B3, op_04b3, F, 8),
    E(0x050E, op_050e, F, 8),
    E(0x0572, op_0572, F, 8),
    E(0x057A, op_057a, F, 8),
    E(0x058E, op_058e, F, 8),
    E(0x07CF, op_07cf, F, 8),
    E(0x0834, op_0834, F, 8),
    E(0x0863, op_0863, F, 8),
    E(0x08E9, op_08e9, F, 8),
    E(0x0928, op_0928, F, 8),
    E(0x093C, op_093c, F, 8),
    E(0x0949, op_0949, F, 8),
    E(0x09FE, op_09fe, F, 8),
    E(0x0A48, op_0a48, F, 8),
    E(0x0A67, op_0a67, F, 8),
    E(0x0A78, op_0a78, F, 8),
    OP_ENTRIES_0AEE_0BB0
    E(0x0CFF, op_0cff, F, 8),
    E(0x0D24, op_0d24, F, 8),
    E(0x0D33, op_0d33, F, 8),
    E(0x0D64, op_0d64, F, 8),
    E(0x0D9E, op_0d9e, F, 8),
    E(0x0DAB, op_0dab, F, 8),
    E(0x0E22, op_0e22, F, 8),
    E(0x0E4A, op_0e4a, F, 8),
    E(0x0EBC, op_0ebc, F, 8),
    E(0x0F19, op_0f19, F, 8),
    E(0x0F24, op_0f24, F, 8),
    E(0x0F53, op_0f53, F, 6),
    E(0x0FD2, op_0fd2, 0xbf784e03d73fe5f8ull, 5),
    E(0x0FD7, op_0fd7, F, 8),
    E(0x0FFD, op_0ffd, F, 8),
    E(0x103B, op_103b, F, 8),
    E(0x1043, op_1043, F, 8),
    E(0x1055, op_1055, F, 8),
    E(0x1067, op_1067, F, 8),
    E(0x1072, op_1072, F, 8),
    OP_ENTRIES_10C2_11DD
    E(0x122E, op_122e, F, 8),
    OP_ENTRIES_128C_1788
    E(0x190F, op_190f, F, 8),
    OP_ENTRIES_19C8_21B6
    E(0x2316, op_2316, F, 8),
    OP_ENTRIES_2374_29E8
    E(0x2B10, op_2b10, F, 5),
    OP_ENTRIES_2B34_372C
    E(0x378E, op_378e, F, 8),
    {0, 0, nullptr, 0, 0},
};

#undef E
#undef F

const ModuleDescriptor op_module = {"OP.COM", 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFu,
                                    op_entries};
