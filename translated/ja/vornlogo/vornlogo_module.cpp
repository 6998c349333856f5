// The logo program's descriptor: its 72 entry addresses, sorted by segment
// and offset. The code hashes known here are stated; the others are taken at
// start-up from the verified program file (RT_CODE_HASH_FROM_FILE).
#include "translated/ja/vornlogo/vornlogo.h"
#include "translated/modules/modules.h"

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

static const uint64_t FILE_HASH = RT_CODE_HASH_FROM_FILE;

const ModuleEntry vornlogo_entries[] = {
    {0x0000, 0x0000, vornlogo_0000, 0x3e97a7b196714a25ull, 5},
    {0x0000, 0x0002, vornlogo_0002, 0x72147e1c28815f91ull, 3},
    {0x0000, 0x0005, vornlogo_0005, FILE_HASH, 5},
    {0x0000, 0x0007, vornlogo_0007, 0x72147e1c28815f91ull, 3},
    {0x0000, 0x000A, vornlogo_000a, FILE_HASH, 8},
    {0x0000, 0x000E, vornlogo_000e, FILE_HASH, 7},
    {0x0000, 0x0010, vornlogo_0010, FILE_HASH, 5},
    {0x0000, 0x0014, vornlogo_0014, 0xaf64864c86030d6aull, 1},
    {0x0000, 0x0015, vornlogo_0015, FILE_HASH, 8},
    {0x0000, 0x0026, vornlogo_0026, FILE_HASH, 8},
    {0x0000, 0x0028, vornlogo_0028, FILE_HASH, 8},
    {0x0000, 0x0030, vornlogo_0030, FILE_HASH, 3},
    {0x0000, 0x0033, vornlogo_0033, FILE_HASH, 8},
    {0x0000, 0x0042, vornlogo_0042, FILE_HASH, 7},
    {0x0000, 0x005C, vornlogo_005c, FILE_HASH, 8},
    {0x0000, 0x0066, vornlogo_0066, FILE_HASH, 8},
    {0x0000, 0x007F, vornlogo_007f, FILE_HASH, 8},
    {0x0000, 0x0080, vornlogo_0080, FILE_HASH, 8},
    {0x0000, 0x0094, vornlogo_0094, FILE_HASH, 8},
    {0x0000, 0x00AE, vornlogo_00ae, FILE_HASH, 8},
    {0x0000, 0x00C8, vornlogo_00c8, FILE_HASH, 8},
    {0x0000, 0x00D7, vornlogo_00d7, FILE_HASH, 8},
    {0x0000, 0x00DF, vornlogo_00df, FILE_HASH, 8},
    {0x0000, 0x00E6, vornlogo_00e6, FILE_HASH, 8},
    {0x0000, 0x00FF, vornlogo_00ff, FILE_HASH, 5},
    {0x0000, 0x0123, vornlogo_0123, FILE_HASH, 8},
    {0x0000, 0x0140, vornlogo_0140, FILE_HASH, 8},
    {0x0000, 0x0169, vornlogo_0169, FILE_HASH, 8},
    {0x0000, 0x01C3, vornlogo_01c3, FILE_HASH, 8},
    {0x0000, 0x01EC, vornlogo_01ec, FILE_HASH, 8},
    {0x0000, 0x0201, vornlogo_0201, FILE_HASH, 7},
    {0x0000, 0x0210, vornlogo_0210, FILE_HASH, 8},
    {0x0000, 0x02C0, vornlogo_02c0, FILE_HASH, 8},
    {0x0000, 0x03A5, vornlogo_main, 0xe7c74e6ec4f07321ull, 8},
    {0x0000, 0x04A7, vornlogo_04a7, 0x0a70e207b6d36ccaull, 2},
    {0x0000, 0x074F, vornlogo_074f, 0x2a110e0bed04e16dull, 8},
    {0x0000, 0x07BF, vornlogo_07bf, FILE_HASH, 5},
    {0x0000, 0x07C4, vornlogo_07c4, FILE_HASH, 5},
    {0x0000, 0x0819, vornlogo_0819, FILE_HASH, 8},
    {0x0000, 0x0855, vornlogo_0855, FILE_HASH, 8},
    {0x0051, 0x0000, vornlogo_rt_init, 0x19b9bea9f1e2144dull, 8},
    {0x0051, 0x0010, vornlogo_s0051_0010, FILE_HASH, 8},
    {0x0051, 0x0014, vornlogo_s0051_0014, FILE_HASH, 8},
    {0x0051, 0x0028, vornlogo_s0051_0028, FILE_HASH, 8},
    {0x0051, 0x0067, vornlogo_s0051_0067, FILE_HASH, 8},
    {0x0051, 0x0080, vornlogo_s0051_0080, FILE_HASH, 8},
    {0x0051, 0x00AE, vornlogo_s0051_00ae, FILE_HASH, 8},
    {0x0051, 0x00D7, vornlogo_s0051_00d7, FILE_HASH, 8},
    {0x0051, 0x00DF, vornlogo_s0051_00df, FILE_HASH, 7},
    {0x0051, 0x00E6, vornlogo_s0051_00e6, FILE_HASH, 8},
    {0x0051, 0x00E9, vornlogo_rt_halt, 0x24734d8731cf408dull, 8},
    {0x0051, 0x0123, vornlogo_s0051_0123, FILE_HASH, 8},
    {0x0051, 0x01A5, vornlogo_s0051_01a5, FILE_HASH, 8},
    {0x0051, 0x01B3, vornlogo_s0051_01b3, FILE_HASH, 8},
    {0x0051, 0x01BF, vornlogo_s0051_01bf, FILE_HASH, 8},
    {0x0051, 0x01CD, vornlogo_s0051_01cd, FILE_HASH, 8},
    {0x0051, 0x01D4, vornlogo_s0051_01d4, FILE_HASH, 8},
    {0x0051, 0x01DF, vornlogo_s0051_01df, FILE_HASH, 8},
    {0x0051, 0x01E7, vornlogo_s0051_01e7, FILE_HASH, 7},
    {0x0051, 0x023F, vornlogo_s0051_023f, 0x2a110e0bed04e16dull, 8},
    {0x0051, 0x02AF, vornlogo_s0051_02af, FILE_HASH, 5},
    {0x0051, 0x02B4, vornlogo_s0051_02b4, FILE_HASH, 5},
    {0x0051, 0x0309, vornlogo_s0051_0309, FILE_HASH, 8},
    {0x0051, 0x0345, vornlogo_s0051_0345, FILE_HASH, 8},
    {0x0051, 0x0356, vornlogo_s0051_0356, FILE_HASH, 8},
    {0x0051, 0x03D8, vornlogo_s0051_03d8, FILE_HASH, 8},
    {0x0051, 0x0487, vornlogo_s0051_0487, FILE_HASH, 8},
    {0x0051, 0x04A7, vornlogo_s0051_04a7, FILE_HASH, 8},
    {0x0051, 0x04C0, vornlogo_rt_move, 0x687c91a327bc9044ull, 8},
    {0x0051, 0x04DC, vornlogo_rt_long_mul, FILE_HASH, 8},
    {0x0051, 0x04F7, vornlogo_rt_long_div, FILE_HASH, 8},
    {0x0051, 0x058C, vornlogo_rt_move_overlap, 0x687c91a327bc9044ull, 8},
    {0, 0, nullptr, 0, 0},
};

const ModuleDescriptor vornlogo_module = {"VORNLOGO.EXE", 0, 0x3220016c1558b02bull, 0xFFFFFFFFu,
                                          vornlogo_entries};
