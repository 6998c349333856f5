// The overlay's descriptor, its entry table and its out-of-line helpers.
#include "translated/ja/vorada/vorada.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

__attribute__((noinline)) void vorada_write8_00(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_write8(cpu, seg, off, 0x00);
}
__attribute__((noinline)) void vorada_write8_01(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_write8(cpu, seg, off, 0x01);
}

const ModuleEntry vorada_entries[] = {RT_ENTRY_ROWS(VORADA_ENTRIES, vorada) RT_ENTRY_END};

// The Japanese build: its scene scripts, the JIS code's distance from the CG
// code, the single-byte glyph's last two lines left blank (there the buffer
// holds the character before), a double-byte cell 32 pixels wide, the pause
// codes of the Japanese punctuation.
const VoradaBuild vorada_japanese_build = {
    {0x0632, 0x1462, 0x1800, 0x1A0D, 0x1E30, 0x2230, 0x2940}, 0x2000, 14, 4,
    {0x8141, 0x8143, 0x8145, 0x8149, 0x8140}, {0x8142, 0x8144}, nullptr, nullptr};

const VoradaBuild* vorada_build(CpuState* cpu) {
    return (const VoradaBuild*)rt_program_build(cpu, &vorada_module);
}

const ModuleDescriptor vorada_module = {"VORADA.COM", VORADA_IMAGE, vorada_entries,
                                        0x6edd074a83e8d2f4ull, nullptr, &vorada_japanese_build};
